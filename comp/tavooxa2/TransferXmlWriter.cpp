#include "comp/tavooxa2/TransferXmlWriter.h"

#include <map>
#include <stdexcept>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/runtime/IXMLWriter.h"
#include "util/LogText.h"
#include "util/Logging.h"
#include "util/xml/XmlStreamWriter.h"

namespace tavo::oxa2 {

namespace {

void log(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

// Closes what it opened even when writing a child fails.
class ElementScope {
public:
    ElementScope(util::xml::XmlStreamWriter& writer, const std::string& name) : writer_(writer)
    {
        writer_.writeStartElement(getTransferNamespace(), name);
    }
    ~ElementScope()
    {
        // While another failure unwinds, a second one must not end the process.
        try {
            writer_.writeEndElement();
        } catch (...) {
        }
    }
    ElementScope(const ElementScope&) = delete;
    ElementScope& operator=(const ElementScope&) = delete;

private:
    util::xml::XmlStreamWriter& writer_;
};

void writeNutzdatenHeader(const OXADaten& block, util::xml::XmlStreamWriter& writer)
{
    const std::string& ns = getTransferNamespace();
    ElementScope header(writer, "NutzdatenHeader");
    writer.writeAttribute("version", block.getHeaderVersion());
    writer.writeTextElement(ns, "NutzdatenTicket", block.getNutzdatenTicket());
    {
        ElementScope empfaenger(writer, "Empfaenger");
        writer.writeAttribute("id", block.getEmpfaengerId());
        writer.writeCharacters(block.getEmpfaenger());
    }
    if (!block.getProduktName().empty() || !block.getProduktVersion().empty()) {
        ElementScope hersteller(writer, "Hersteller");
        if (!block.getProduktName().empty()) {
            writer.writeTextElement(ns, "ProduktName", block.getProduktName());
        }
        if (!block.getProduktVersion().empty()) {
            writer.writeTextElement(ns, "ProduktVersion", block.getProduktVersion());
        }
    }
    if (!block.getDatenLieferant().empty()) {
        writer.writeTextElement(ns, "DatenLieferant", block.getDatenLieferant());
    }
    if (!block.getZusatzInfos().empty()) {
        ElementScope zusatz(writer, "Zusatz");
        for (const std::string& info : block.getZusatzInfos()) {
            writer.writeTextElement(ns, "Info", info);
        }
    }
}

}  // namespace

const std::string& getTransferNamespace()
{
    static const std::string ns = "http://www.example.invalid/korvelxml/schema/v11";
    return ns;
}

int writeNutzdaten(plugin2::iface::IHostContext* hostContext, const korvelrules_51_0::IMetaDatenartVZApp* meta,
                   OXANutzdatenListe* liste, std::string& output, bool withMurnDaten)
{
    output.clear();
    if (liste == nullptr || liste->size() == 0) {
        log(4, "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor");
        return code::kInkonsistenterZustand;
    }
    const auto progress = createProgress(hostContext);
    const korvelrules_51_0::IXMLWriter* writer = getXmlWriter(meta);
    if (writer == nullptr) {
        log(4, "XML-Writer konnte nicht gefunden werden");
        return code::kValidatorFehler;
    }
    const int n = static_cast<int>(liste->size());
    for (int i = 0; i < n; ++i) {
        reportProgress(progress.get(), plugin2::iface::IProgress::kSchreiben, i, n);
        OXADaten& block = liste->at(static_cast<std::size_t>(i));
        const int code = writeNutzdatenblock(hostContext, *writer, block, output, withMurnDaten);
        if (code != code::kOk) {
            return code;
        }
    }
    reportProgress(progress.get(), plugin2::iface::IProgress::kSchreiben, n, n);
    return code::kOk;
}

int writeNutzdatenblock(plugin2::iface::IHostContext* /*hostContext*/, const korvelrules_51_0::IXMLWriter& writer,
                        OXADaten& block, std::string& output, bool withMurnDaten)
{
    try {
        util::xml::XmlStreamWriter xml(output, "UTF-8", true);
        xml.setDefaultNamespace(getTransferNamespace());
        xml.setDefaultNamespaceDeclared(true);
        xml.writeStartElement(getTransferNamespace(), "Nutzdatenblock");
        writeNutzdatenHeader(block, xml);
        xml.writeStartElement(getTransferNamespace(), "Nutzdaten");
        const std::map<std::string, std::string> zusatzDaten;
        korvelrules_51_0::XMLWriterModus modus;
        modus.escapeValues = true;
        const std::string nutzdaten =
            writer.write(&block, &zusatzDaten, withMurnDaten ? &block.getMurnDaten() : nullptr, modus, 0);
        // The payload and the closing tags in one growth of the output rather than several.
        constexpr std::size_t kSchluss = 64;
        output.reserve(output.size() + nutzdaten.size() + kSchluss);
        xml.writeRaw(nutzdaten);
        xml.writeEndDocument();
    } catch (const korvelrules_51_0::XMLException& e) {
        log(4, std::string("Fehler beim Erstellen der Nutzdaten: ") + util::escapeControlChars(e.what()));
        return code::kValidatorFehler;
    } catch (const std::invalid_argument& e) {
        // The payload writer refuses occurrences the form does not model (a payload may carry them; the
        // formal check reports them as unknown fields): the payload cannot be written.
        log(4, std::string("Fehler beim Erstellen der Nutzdaten: ") + util::escapeControlChars(e.what()));
        return code::kValidatorFehler;
    }
    return code::kOk;
}

}  // namespace tavo::oxa2
