/*
 * Collects the proposed values of open enumerations from the form metadata and appends them as one
 * XML document to the caller's string. getSelectList drives a request: collect looks up one field
 * or walks the container tree and fills the writer's map, then finish writes that map out. Whether
 * the string grew decides between an answer and the code for no lists. The metadata pointer is
 * fetched once, at construction, and may stay null for the life of the service.
 */
#include "comp/tavooxa2/SelectListService.h"

#include <exception>

#include <boost/any.hpp>

#include "korvelrules/engine/IQYValidator.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "util/LogText.h"
#include "util/Logging.h"
#include "util/TraceScope.h"

namespace tavo::oxa2 {

namespace meta = korvelrules_51_0;

const char* const kAuswahlListenNamespace = "http://www.example.invalid/TavoXML/1.0/TavoGetAuswahlListen";

namespace {

// Covers both an unknown field id and a request whose fields include no open enumeration.
constexpr int kKeineAuswahlListen = 610001008;
constexpr int kMetadatenFehler = 610001032;
constexpr int kAllgemeinerFehler = 610001001;

const char* const kOffeneEnumeration = "NichtAbgeschlosseneEnumeration";

void log(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

const std::string* textWert(const boost::any& wert)
{
    // The pointer form of any_cast gives null for an empty any or another type instead of
    // throwing. The result points into wert and is valid only as long as wert is.
    return boost::any_cast<std::string>(&wert);
}

template <typename T>
const std::vector<const T*>* listenWert(const boost::any& wert)
{
    return boost::any_cast<std::vector<const T*>>(&wert);
}

void addWennOffen(const meta::IMetaFeld& feld, const std::string& feldId, AuswahlListenWriter& builder)
{
    if (getFeldtyp(feld) != kOffeneEnumeration) {
        return;
    }
    const auto* werte = boost::any_cast<std::vector<std::string>>(&feld.getWert("EnumerationWerte"));
    // An open enumeration without a readable value list is still entered, with no values, so it
    // counts as an answer.
    builder.addListe(feldId, werte != nullptr ? *werte : std::vector<std::string>());
}

// The validator's metadata, null when it cannot give them: the service is
// made anyway and answers every request with the metadata failure.
const meta::IMetaDatenartVZApp* metaOf(const meta::IQYValidator& validator) noexcept
{
    // Runs in the constructor's initializer list, so an exception let through here would keep the
    // service from being made.
    try {
        return validator.getMeta();
    } catch (const std::exception& e) {
        log(4, "Die Metadaten der Datenart sind nicht verfuegbar: " + util::escapeControlChars(e.what()));
    } catch (...) {
        log(4, "Die Metadaten der Datenart sind nicht verfuegbar: unbekannte Ausnahme");
    }
    return nullptr;
}

}  // namespace

AuswahlListenWriter::AuswahlListenWriter(std::string& output) : writer_(output, "UTF-8", true)
{
    writer_.setDefaultNamespace(kAuswahlListenNamespace);
}

void AuswahlListenWriter::addListe(const std::string& feldId, const std::vector<std::string>& werte)
{
    listen_.emplace(feldId, werte);
}

void AuswahlListenWriter::finish()
{
    if (finished_) {
        return;
    }
    // Set before writing, so that a second finish after a failed write does not append another
    // document.
    finished_ = true;
    if (!listen_.empty()) {
        write();
    }
}

void AuswahlListenWriter::write()
{
    writer_.writeStartDocument("1.0");
    writer_.writeStartElement("TavoGetAuswahlListen");
    for (const auto& [feldId, werte] : listen_) {
        writer_.writeStartElement("AuswahlListe");
        writer_.writeTextElement("Feldkennung", feldId);
        for (const std::string& wert : werte) {
            writer_.writeTextElement("ListenElement", wert);
        }
        writer_.writeEndElement();
    }
    // The root element gets no writeEndElement of its own; closing it is left to this call.
    writer_.writeEndDocument();
}

std::string getFeldtyp(const meta::IMetaFeld& feld)
{
    const std::string* typ = textWert(feld.getWert("Feldtyp"));
    return typ != nullptr ? *typ : std::string();
}

void walkMetaContainer(const meta::IMetaContainer& container, std::vector<const meta::IMetaFeld*>& felder)
{
    if (const auto* eigene = listenWert<meta::IMetaFeld>(container.getWert("FelderListe"))) {
        // Null field pointers are copied along and are dealt with in collect, whereas null child
        // containers are skipped below.
        felder.insert(felder.end(), eigene->begin(), eigene->end());
    }
    if (const auto* kinder = listenWert<meta::IMetaContainer>(container.getWert("ContainerListe"))) {
        for (const meta::IMetaContainer* kind : *kinder) {
            if (kind != nullptr) {
                walkMetaContainer(*kind, felder);
            }
        }
    }
}

SelectListService::SelectListService(const meta::IQYValidator& validator, plugin2::iface::IHostContext* hostContext)
    : BasePluginService(hostContext), meta_(metaOf(validator))
{
}

SelectListService::~SelectListService() = default;

int SelectListService::getSelectList(const std::string& feldId, std::string& xml)
{
    try {
        const util::TraceScope trace(2, "tavo::oxa2::SelectListService::getSelectList");
        // The answer is appended: what the caller's text held before is not an answer.
        const std::size_t vorher = xml.size();
        AuswahlListenWriter builder(xml);
        const int rc = collect(feldId, builder);
        // Runs before rc is checked, so lists collected ahead of a failure are still written.
        builder.finish();
        if (rc != 0) {
            return rc;
        }
        // A field that exists but is no open enumeration gives rc 0 and an empty map: a text of 10
        // characters is still 10 long, and the answer is 610001008.
        if (xml.size() == vorher) {
            log(2, "Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden.");
            return kKeineAuswahlListen;
        }
        return 0;
    } catch (const std::exception& e) {
        log(4, "Fehler beim Erstellen der Auswahllisten: " + util::escapeControlChars(e.what()));
    } catch (...) {
        log(4, "Fehler beim Erstellen der Auswahllisten: unbekannte Ausnahme");
    }
    return kAllgemeinerFehler;
}

int SelectListService::collect(const std::string& feldId, AuswahlListenWriter& builder) const
{
    if (meta_ == nullptr) {
        log(4, "Keine Metadaten der Datenart vorhanden");
        return kMetadatenFehler;
    }
    if (!feldId.empty()) {
        // Held in a local because the pointer taken from it below points into it.
        const boost::any gefunden = meta_->getWertParams("MetaFeld", {boost::any(feldId)});
        const auto* const* feld = boost::any_cast<const meta::IMetaFeld*>(&gefunden);
        // The outer null means the any holds another type, the inner one that it holds a null
        // field pointer.
        if (feld == nullptr || *feld == nullptr) {
            log(1, "Keine Informationen zu Feld " + util::escapeControlChars(feldId) + " gefunden.");
            return kKeineAuswahlListen;
        }
        addWennOffen(**feld, feldId, builder);
        return 0;
    }
    const auto* a12dv = boost::any_cast<bool>(&meta_->getWert("A12DV"));
    // Only a bool that is true selects "PfadName"; a missing value, another type or false selects
    // "Name".
    const char* const idSchluessel = a12dv != nullptr && *a12dv ? "PfadName" : "Name";
    std::vector<const meta::IMetaFeld*> felder;
    if (const auto* container = listenWert<meta::IMetaContainer>(meta_->getWert("ContainerListe"))) {
        for (const meta::IMetaContainer* c : *container) {
            if (c != nullptr) {
                walkMetaContainer(*c, felder);
            }
        }
    }
    for (const meta::IMetaFeld* feld : felder) {
        const std::string* id = feld != nullptr ? textWert(feld->getWert(idSchluessel)) : nullptr;
        // The id is read before the field type is tested, so one field without an id fails the
        // whole request even if it is no open enumeration.
        if (id == nullptr) {
            log(4, "Keine Informationen zu Feld Feldkennung gefunden.");
            return kMetadatenFehler;
        }
        addWennOffen(*feld, *id, builder);
    }
    return 0;
}

}  // namespace tavo::oxa2
