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

// The envelope of a block is the same every time but for its texts: its tags go into the
// output as literal runs, each on a line of its own ("\r\n", one tab per open element),
// with the texts escaped as the stream writer escapes them. The stream writer took some
// hundred calls for the dozen elements of a header.
void haengeAn(std::string& out, const std::string& text, bool attribut)
{
    util::xml::appendXmlEscaped(out, text, attribut);
}

// An element that holds a text; an empty text gives the empty element.
void schreibeTextElement(std::string& out, const char* einzug, const char* name, const std::string& text)
{
    out += "\r\n";
    out += einzug;
    out += '<';
    out += name;
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    haengeAn(out, text, false);
    out += "</";
    out += name;
    out += '>';
}

void writeNutzdatenHeader(const OXADaten& block, std::string& out)
{
    out += "\r\n\t<NutzdatenHeader version=\"";
    haengeAn(out, block.getHeaderVersion(), true);
    out += "\">";
    schreibeTextElement(out, "\t\t", "NutzdatenTicket", block.getNutzdatenTicket());
    out += "\r\n\t\t<Empfaenger id=\"";
    haengeAn(out, block.getEmpfaengerId(), true);
    out += "\">";
    haengeAn(out, block.getEmpfaenger(), false);
    out += "</Empfaenger>";
    if (!block.getProduktName().empty() || !block.getProduktVersion().empty()) {
        out += "\r\n\t\t<Hersteller>";
        if (!block.getProduktName().empty()) {
            schreibeTextElement(out, "\t\t\t", "ProduktName", block.getProduktName());
        }
        if (!block.getProduktVersion().empty()) {
            schreibeTextElement(out, "\t\t\t", "ProduktVersion", block.getProduktVersion());
        }
        out += "\r\n\t\t</Hersteller>";
    }
    if (!block.getDatenLieferant().empty()) {
        schreibeTextElement(out, "\t\t", "DatenLieferant", block.getDatenLieferant());
    }
    if (!block.getZusatzInfos().empty()) {
        out += "\r\n\t\t<Zusatz>";
        for (const std::string& info : block.getZusatzInfos()) {
            schreibeTextElement(out, "\t\t\t", "Info", info);
        }
        out += "\r\n\t\t</Zusatz>";
    }
    out += "\r\n\t</NutzdatenHeader>";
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
        // The envelope's tags take some 300 bytes, its texts what they hold (more where
        // escaped): room for both at once rather than growing step by step.
        constexpr std::size_t kUmschlag = 384;
        std::size_t texte = block.getHeaderVersion().size() + block.getNutzdatenTicket().size() +
                            block.getEmpfaengerId().size() + block.getEmpfaenger().size() +
                            block.getProduktName().size() + block.getProduktVersion().size() +
                            block.getDatenLieferant().size();
        for (const std::string& info : block.getZusatzInfos()) {
            texte += info.size() + 32;
        }
        output.reserve(output.size() + kUmschlag + texte);
        // The default namespace is the envelope's, declared by the host: no declaration here.
        output += "<Nutzdatenblock>";
        writeNutzdatenHeader(block, output);
        // Closed once the payload is there, so that a failing payload leaves the open tag.
        output += "\r\n\t<Nutzdaten";
        const std::map<std::string, std::string> zusatzDaten;
        korvelrules_51_0::XMLWriterModus modus;
        modus.escapeValues = true;
        const std::string nutzdaten =
            writer.write(&block, &zusatzDaten, withMurnDaten ? &block.getMurnDaten() : nullptr, modus, 0);
        constexpr char kSchluss[] = "</Nutzdaten>\r\n</Nutzdatenblock>";
        // The payload and the closing tags in one growth of the output rather than several.
        output.reserve(output.size() + 1 + nutzdaten.size() + sizeof kSchluss);
        output += '>';
        output += nutzdaten;
        output += kSchluss;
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
