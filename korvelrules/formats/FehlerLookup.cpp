/*
 * Turns error numbers into message texts. The entry table is first written out as a JSON document,
 * which the catalogue parses back into two maps: one from runtime error number to text, the other
 * from error key and id to text, with the placeholders renamed on the way in. Loading happens on
 * the first lookup with a non-zero number, and the lookup classes and free functions share a
 * single catalogue for the process. The number 0 gives the empty text without loading anything,
 * and an unknown number throws.
 */
#include "korvelrules/formats/FehlerLookup.h"

#include "korvelrules/formats/FehlerKatalog.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cctype>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace korvelrules_51_0 {

IFeldtypVordefiniertFehlerIds::~IFeldtypVordefiniertFehlerIds() = default;
IFormaleFehlerConstants::~IFormaleFehlerConstants() = default;

namespace {

// The catalogue lookups hand out references, so the empty text needs an object that outlives the
// call.
const std::string& leererText()
{
    static const std::string leer;
    return leer;
}

void schreibeJsonText(std::ostream& out, const char* text)
{
    // Null becomes the bare JSON literal, which keeps it apart from an empty text, written as two
    // quotes.
    if (text == nullptr) {
        out << "null";
        return;
    }
    out << '"';
    for (const char* p = text; *p != '\0'; ++p) {
        // Without the cast, the bytes of a UTF-8 umlaut may be negative as plain char and would
        // then pass for control characters below 0x20.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out << '\\' << *p;
        } else if (c < 0x20) {
            out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << static_cast<int>(c) << std::dec;
        } else {
            out << *p;
        }
    }
    out << '"';
}

void schreibeEintrag(std::ostream& out, const KatalogEintrag& e)
{
    out << "    {\n";
    // An entry of any other kind gets no id member, and loadFehlertexte then passes over it, as it
    // looks for one of these two names.
    if (e.idArt == KatalogIdArt::Laufzeit) {
        out << "      \"runtimeFormalError\": " << e.id << ",\n";
    } else if (e.idArt == KatalogIdArt::Feldtyp) {
        out << "      \"feldTypVordefiniertFehlerId\": " << e.id << ",\n";
    }
    out << "      \"fieldtype\": ";
    schreibeJsonText(out, e.fieldtype);
    out << ",\n      \"errorKey\": ";
    schreibeJsonText(out, e.errorKey);
    out << ",\n      \"description\": \"\",\n      \"errorText\": ";
    schreibeJsonText(out, e.errorText);
    out << "\n    }";
}

std::runtime_error initialisierungsFehler(const std::string& text)
{
    return std::runtime_error("Fehler beim Initialisieren der Fehlertexte: " + text);
}

// The local static is built on first use, so the catalogue also works for callers that run while
// other globals are still being set up. Its constructor only stores the function; the JSON is
// built later, by the first load.
FehlerKatalog& prozessKatalog()
{
    static FehlerKatalog katalog(&buildFehlerkatalogJson);
    return katalog;
}

} // namespace

std::string buildFehlerkatalogJson()
{
    std::ostringstream out;
    // A global locale with digit grouping could write the id 1001 as 1.001, which would not read
    // back as that number.
    out.imbue(std::locale::classic());
    out << "\n{\n  \"formalErrors\": [\n";
    bool erster = true;
    for (const KatalogEintrag& e : kFehlerKatalogEintraege) {
        if (!erster) {
            out << ",\n";
        }
        erster = false;
        schreibeEintrag(out, e);
    }
    out << "\n  ],\n  \"parameters\": [\n";
    erster = true;
    // loadFehlertexte reads only the formalErrors list, so these entries do not reach its maps.
    for (const KatalogParameter& p : kFehlerKatalogParameter) {
        if (!erster) {
            out << ",\n";
        }
        erster = false;
        out << "    {\n      \"name\": ";
        schreibeJsonText(out, p.name);
        out << ",\n      \"replacement\": ";
        schreibeJsonText(out, p.replacement);
        out << "\n    }";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

// Applies the pairs one after another to the whole text, so a pair sees the result of those before
// it. Placeholders without a pair stay as they are. For example "$<MinLaenge>$" becomes
// "$<minLength>$" and keeps its dollar signs, whereas "$<KontextName>$" loses them and becomes
// "<groupName>".
std::string translatePlaceholders(const std::string& text)
{
    // The string format puts the field name into this one text itself.
    if (text == "Das Feld '$<FeldName>$' enthält einen ungültigen Wert.") {
        // Returning here keeps this text away from the pairs below, which would turn its
        // placeholder into "$<fieldName>$".
        return "Das Feld '$Feld$' enthält einen ungültigen Wert.";
    }
    struct Ersetzung {
        const char* suche;
        const char* ersatz;
    };
    // Order matters: the ".Wert" form must go before the plain field name.
    static constexpr Ersetzung kErsetzungen[] = {
        {"$<FeldName>.Wert$", "$<fieldName>.Value$"},
        {"$<FeldName>$", "$<fieldName>$"},
        {"$<FeldSchluessel>$", "$<fieldName>$"},
        {"$<FeldPfadname>$", "<fieldPathName>"},
        {"$<KontextName>$", "<groupName>"},
        {"<AnzahlIndicesAngegeben>", "<numberOfIndicesSpecified>"},
        {"<AnzahlIndicesErwartet>", "<numberOfIndicesExpected>"},
        {"<KontextIndexAngegeben>", "<groupIndexSpecified>"},
        {"<MaxKontextIndex>", "<maxGroupIndex>"},
        {"<MinLaenge>", "<minLength>"},
        {"<MaxLaenge>", "<maxLength>"},
        {"<MinWert>", "<minValue>"},
        {"<MaxWert>", "<maxValue>"},
        {"<AnzahlVorkommastellen>", "<numberOfDigitsBeforeDecimalPoint>"},
        {"<AnzahlNachkommastellen>", "<numberOfDecimalPlaces>"},
        {"<AnzahlNachkommastellenBis>", "<maxNumberOfDecimalPlaces>"},
        {"<WahrWert>", "<trueValue>"},
        {"<FalschWert>", "<falseValue>"},
        {"<Datumformat>", "<dateFormat>"},
        {"<Datumsbereichsformat>", "<timeIntervalFormat>"},
        {"0<DezimalTrenner>00", "0<decimalSeparator>00"},
        {"0<DezimalTrenner><Nullen>", "0<decimalSeparator><zeros>"},
        {"<DezimalTrennerFalsch>", "<decimalSeparatorInvalid>"},
        {"<NullWert>", "0"},
    };
    std::string result = text;
    for (const Ersetzung& e : kErsetzungen) {
        boost::algorithm::replace_all(result, e.suche, e.ersatz);
    }
    return result;
}

FehlerKatalog::FehlerKatalog(std::function<std::string()> dokumentQuelle)
    : dokumentQuelle_(std::move(dokumentQuelle))
{
}

void FehlerKatalog::ensureLoaded()
{
    // call_once leaves the flag unset when the load throws: the next lookup retries.
    std::call_once(geladen_, [this] { loadFehlertexte(); });
}

void FehlerKatalog::loadFehlertexte()
{
    feldtypTexte_.clear();
    formaleTexte_.clear();
    try {
        std::istringstream dokument(dokumentQuelle_());
        boost::property_tree::ptree baum;
        try {
            boost::property_tree::read_json(dokument, baum);
        } catch (const boost::property_tree::json_parser_error& e) {
            // This is not a ptree_error, so the catch-all at the end clears the maps and passes it
            // on with the prefix added just once.
            throw initialisierungsFehler(e.what());
        }
        int anzahlLaufzeitFehler = 0;
        for (const auto& kind : baum.get_child("formalErrors")) {
            const boost::property_tree::ptree& eintrag = kind.second;
            const std::string errorKey = eintrag.get<std::string>("errorKey", "");
            const std::string errorText = eintrag.get<std::string>("errorText", "");
            // get_optional yields nothing when the member is missing or is not an integer. An
            // entry with neither id is skipped without an error.
            const boost::optional<int> feldtypId = eintrag.get_optional<int>("feldTypVordefiniertFehlerId");
            const boost::optional<int> laufzeitId = eintrag.get_optional<int>("runtimeFormalError");
            if (feldtypId) {
                FehlerIdZuFehlertextMap& texte = feldtypTexte_[errorKey];
                if (texte.count(*feldtypId) != 0) {
                    throw initialisierungsFehler("Mehrmals verwendete feldTypVordefiniertFehlerId "
                                                 + std::to_string(*feldtypId));
                }
                // The id -1 tolerates no neighbour under its key, whichever comes first: 101
                // followed by -1 fails because the map is not empty, and -1 followed by 101 fails
                // on the count. A second -1 has already been refused as a duplicate.
                const bool keineIdsVerletzt
                    = (*feldtypId == IFeldtypVordefiniertFehlerIds::ERRORKEY_VERWENDET_KEINE_FEHLERIDS) ? !texte.empty()
                                                                             : texte.count(-1) != 0;
                if (keineIdsVerletzt) {
                    throw initialisierungsFehler("feldTypVordefiniertFehlerId ERRORKEY_VERWENDET_KEINE_FEHLERIDS "
                                                 "muß einziger Eintrag in der FehlerIdZuFehlertextMap sein");
                }
                texte[*feldtypId] = translatePlaceholders(errorText);
            } else if (laufzeitId) {
                if (formaleTexte_.count(*laufzeitId) != 0) {
                    throw initialisierungsFehler("Mehrmals verwendeter runtimeFormalError "
                                                 + std::to_string(*laufzeitId));
                }
                ++anzahlLaufzeitFehler;
                formaleTexte_[*laufzeitId] = translatePlaceholders(errorText);
            }
        }
        // Duplicates were refused above, so this counts distinct ids. The number equals the last
        // value of RuntimeFormalErrorEnum; a new catalogue entry of this kind needs a higher
        // number here, or the load fails.
        if (anzahlLaufzeitFehler != 88) {
            throw initialisierungsFehler("Nicht für alle RuntimeFormalErrorEnum ist ein Eintrag vorhanden.");
        }
    } catch (const boost::property_tree::ptree_error& e) {
        // A document without the formalErrors list ends up here, since get_child throws a path
        // error.
        feldtypTexte_.clear();
        formaleTexte_.clear();
        throw initialisierungsFehler(e.what());
    } catch (...) {
        feldtypTexte_.clear();
        formaleTexte_.clear();
        throw;
    }
}

// The returned reference points into the map. The map no longer changes after a successful load,
// so the reference stays valid as long as the catalogue does.
const std::string& FehlerKatalog::getFormalErrorText(int id)
{
    if (id == 0) {
        return leererText();
    }
    ensureLoaded();
    const auto it = formaleTexte_.find(id);
    if (it == formaleTexte_.end()) {
        throw std::runtime_error("Unbekannte fehlerId '" + std::to_string(id) + "'\n");
    }
    return it->second;
}

const std::string& FehlerKatalog::getFieldTypeErrorText(const std::string& errorKey, int fehlerId)
{
    if (fehlerId == 0) {
        return leererText();
    }
    ensureLoaded();
    const auto texte = feldtypTexte_.find(errorKey);
    if (texte != feldtypTexte_.end()) {
        // The text that covers all ids is tried first. If a key holds only -1, a lookup with 101
        // gets that text; the asked id itself is searched only when -1 is absent.
        auto it = texte->second.find(-1);
        if (it == texte->second.end()) {
            it = texte->second.find(fehlerId);
        }
        if (it != texte->second.end()) {
            return it->second;
        }
    }
    throw std::runtime_error("Unbekannte Kombination aus errorKey '" + errorKey + "' und fehlerId '"
                             + std::to_string(fehlerId) + "'\n");
}

DefaultFehlerLookup::~DefaultFehlerLookup() = default;

std::string DefaultFehlerLookup::getFieldTypeErrorText(const std::string& errorKey, int fehlerId) const
{
    return prozessKatalog().getFieldTypeErrorText(errorKey, fehlerId);
}

std::string DefaultFehlerLookup::getFormalErrorText(int id) const
{
    return prozessKatalog().getFormalErrorText(id);
}

UtilFehlerLookup::~UtilFehlerLookup() = default;

std::string UtilFehlerLookup::getFieldTypeErrorText(const std::string& errorKey, int fehlerId) const
{
    std::string text = DefaultFehlerLookup::getFieldTypeErrorText(errorKey, fehlerId);
    // For a text shorter than four characters compare simply reports a difference; it does not
    // throw.
    if (text.compare(0, 4, "Feld") != 0) {
        return text;
    }
    // The cut is at the first colon: "Feld 'Konto': Wert fehlt" becomes "Wert fehlt". A text
    // without a colon is returned whole.
    const std::size_t doppelpunkt = text.find(':');
    if (doppelpunkt == std::string::npos) {
        return text;
    }
    std::size_t anfang = doppelpunkt + 1;
    while (anfang < text.size() && std::isspace(static_cast<unsigned char>(text[anfang])) != 0) {
        ++anfang;
    }
    // When nothing but spaces follows the colon, anfang equals the length and substr returns the
    // empty text.
    return text.substr(anfang);
}

namespace {
// Built while the library loads; it has no state of its own.
const DefaultFehlerLookup kProzessLookup;
} // namespace

// The number 0 gives the empty text, which FormatDefinitionDatum::check relies on to recognise a
// date that passed.
std::string formalErrorText(int id)
{
    return kProzessLookup.getFormalErrorText(id);
}

std::string fieldTypeErrorText(const std::string& errorKey, int fehlerId)
{
    return kProzessLookup.getFieldTypeErrorText(errorKey, fehlerId);
}

} // namespace korvelrules_51_0
