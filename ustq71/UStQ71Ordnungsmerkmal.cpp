/*
 * Builds an ordering key for a declaration from its recipient, a short form of the entrepreneur's
 * name, the end of the period and the tele number. The name is reduced by buildNameKey to a fixed
 * number of letters, and the parts are joined only if all of them are there. Otherwise each gap is
 * logged and the result is empty.
 */
#include "ustq71/UStQ71Ordnungsmerkmal.h"

#include <cstring>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXAErklDaten.h"
#include "util/Logging.h"
#include "util/TextRewrite.h"
#include "util/TextSearch.h"
#include "util/Utf8.h"

namespace tavo::ustq71 {

namespace {

// Searched in this order; each occurrence becomes one blank.
const char* const kNamensworte[] = {
    "& PARTNER", "& SÖHNE", "AKTIENGESELLSCHAFT", "ARBEITSGEMEINSCHAFT", "ARCHITEKTENGEMEINSCHAFT", "ARGE",
    "AUTOHAUS", "BAVARIA", "BGB-GESELLSCHAFT", "DRES.", "DR.", "ERBENGEMEINSCHAFT", "FIRMA", "FONDS", "FOND",
    "GBR", "GDBR", "GEBR.", "GEBRÜDER", "GEMEINDE", "GMBH & CO KG", "GMBH", "GRUNDSTÜCKSGEMEINSCHAFT",
    "HAUSGEMEINSCHAFT", "HAUSVERWALTUNG", "IMMOBILIENFOND", "IMMOBILIENGESELLSCHAFT", "KANZLEI", "KG", "KLINIKUM",
    "LABORGEMEINSCHAFT", "MARKT", "MIETPOOLGESELLSCHAFT", "MODERNISIERUNG", "NORDBAYERISCHE", "NORDDEUTSCHE",
    "OBJEKTGESELLSCHAFT", "RADIO", "SANIERUNGSOBJEKT", "SANIERUNG", "SOZIETÄT", "STADT", "STEUERBERATER",
    "STEUERBERATUNGSGESELLSCHAFT", "STUDIO", "SÜDBAYERISCHE", "SÜDDEUTSCHE", "SÜDMILCH", "TERRAPLAN", "TERRA",
    "THESAURUS", "UNIVERSAL", "UNIVERSA", "UNI", "VEREIN DER", "VEREIN FÜR", "VERLAG", "VERMIETUNGSPOOL",
    "VERMÖGENSVERWALTUNG", "VERWALTUNGSGESELLSCHAFT", "WOHNBAU", "WOHNUNGSEIGENTÜMERGEMEINSCHAFT",
    "WOHNUNGSEIGENTÜMER-GEMEINSCHAFT", "ZWECKBAU", "ZWECKVERBAND", "AG", "BAYERISCHE", "GEMEINSCHAFT",
};

// Y has to be in this set, because it stands for SCH by the time the letters are picked.
constexpr const char* kKonsonanten = "BCDFGHJKLMNPQRSTVWXYZ";
constexpr const char* kVokale = "AEIOU";

bool isIn(char c, const char* set)
{
    // strchr also finds the terminating null, so that character is ruled out first. The bytes of
    // an umlaut match neither set and are skipped.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

void logFehlt(const char* text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(4, text);
    }
}

}  // namespace

// Takes consonants from the front, then vowels from the back, then X, up to n letters. With n = 4,
// "Schulz GmbH" becomes "YULZ" and gives "YLZU", "Meier" gives "MREI" and "Bo" gives "BOXX".
std::string buildNameKey(const std::string& name, std::size_t n)
{
    std::string text = util::toUpper(name);
    for (const char* wort : kNamensworte) {
        // Each pass works on the result of the one before: "GMBH & CO KG" comes before "GMBH" and
        // "KG", or its "CO" would stay behind and put a C into the key.
        text = util::replaceAll(text, wort, " ");
    }
    // Only now, since entries such as "DR." and "VEREIN DER" need their dots and blanks to be
    // found.
    text = util::removeChar(util::removeChar(util::removeChar(text, ' '), '-'), '.');
    text = util::replaceAll(text, "SCH", "Y");
    std::string key;
    for (char c : text) {
        if (isIn(c, kKonsonanten)) {
            key += c;
        }
    }
    for (auto it = text.rbegin(); key.size() < n && it != text.rend(); ++it) {
        if (isIn(*it, kVokale)) {
            key += *it;
        }
    }
    if (key.size() < n) {
        key.append(n - key.size(), 'X');
    }
    // All consonants were collected, so there may be more than n: "BRANDT" yields BRNDT and is cut
    // to "BRND".
    return key.substr(0, n);
}

UStQ71Ordnungsmerkmal::UStQ71Ordnungsmerkmal(const korvelrules_51_0::IMetaDatenartVZApp* meta) : meta_(meta) {}

UStQ71Ordnungsmerkmal::~UStQ71Ordnungsmerkmal() = default;

std::string UStQ71Ordnungsmerkmal::createOrdnungsbegriff(plugin2::iface::IControlData* /*control*/,
                                                         const oxa2::OXAErklDaten& erklaerung,
                                                         oxa2::ProcessingContext* /*context*/) const
{
    // A flag instead of an early return, so that one call logs everything that is missing.
    bool vollstaendig = true;
    const std::string& empfaenger = erklaerung.getEmpfaenger();
    if (empfaenger.empty()) {
        logFehlt("Ordnungsmerkmal: Kein Empfaenger angegeben");
        vollstaendig = false;
    }
    std::string name;
    // Without metadata the name stays empty and is reported as missing.
    if (meta_ != nullptr) {
        const oxa2::OXAIdentifier feld = oxa2::createIdentifierByName(*meta_, "E3000901");
        name = erklaerung.getWert(&feld);
    }
    if (name.empty()) {
        logFehlt("Ordnungsmerkmal: Name des Unternehmers nicht angegeben");
        vollstaendig = false;
    }
    const std::string zeitraum = erklaerung.getZeitraum();
    if (util::utf8Length(zeitraum) != 4) {
        logFehlt("Ordnungsmerkmal: Zeitraum ist nicht 4 Zeichen lang");
        vollstaendig = false;
    }
    const std::string& tele = erklaerung.getTeleNummer();
    if (tele.empty()) {
        logFehlt("Ordnungsmerkmal: Telenummer wurde nicht generiert");
        vollstaendig = false;
    }
    if (!vollstaendig) {
        return std::string();
    }
    // Recipient "9999", name "Meier", period "1234" and tele number "T1" give "9999MREI34T1".
    return empfaenger + buildNameKey(name, 4) + util::rightChars(zeitraum, 2) + tele;
}

}  // namespace tavo::ustq71
