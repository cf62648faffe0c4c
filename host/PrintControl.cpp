/*
 * Reads transfer details out of a delivery by text search and copies a caller's print wishes into
 * the control settings. The transfer header is cut out first and the single values are taken from
 * that piece. Elements of the same name elsewhere in the delivery are therefore not picked up.
 */
#include "host/PrintControl.h"

#include <utility>

namespace tavo::host {

namespace {

// The five predefined entities; the header's values hold nothing else.
std::string entschluessele(std::string text)
{
    // The ampersand entity has to stay last: "&amp;lt;" then ends as the text "&lt;", while
    // decoding it first would go on to make "<" of it.
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [von, nach] : kEntities) {
        const std::string v(von);
        // The search resumes one past the inserted character, so a decoded "&" is not read again:
        // "&amp;amp;" gives "&amp;".
        for (std::size_t pos = text.find(v); pos != std::string::npos; pos = text.find(v, pos + 1)) {
            text.replace(pos, v.size(), nach);
        }
    }
    return text;
}

// The text of the first element of that name inside the header; empty when
// absent or when it has markup inside.
std::string elementText(const std::string& kopf, const std::string& name)
{
    const std::string auf = "<" + name + ">";
    const std::string zu = "</" + name + ">";
    const std::size_t start = kopf.find(auf);
    if (start == std::string::npos) {
        return std::string();
    }
    const std::size_t ende = kopf.find(zu, start + auf.size());
    if (ende == std::string::npos) {
        return std::string();
    }
    const std::string wert = kopf.substr(start + auf.size(), ende - start - auf.size());
    return wert.find('<') == std::string::npos ? entschluessele(wert) : std::string();
}

}  // namespace

std::unique_ptr<Uebertragungsdaten> leseUebertragungsdaten(const std::string& lieferung)
{
    // The tag is searched without its closing ">", so a header element with attributes is found as
    // well.
    const std::size_t start = lieferung.find("<TransferHeader");
    if (start == std::string::npos) {
        return nullptr;
    }
    const std::size_t ende = lieferung.find("</TransferHeader>", start);
    if (ende == std::string::npos) {
        return nullptr;
    }
    const std::string kopf = lieferung.substr(start, ende - start);
    auto daten = std::make_unique<Uebertragungsdaten>();
    daten->herstellerId = elementText(kopf, "HerstellerID");
    daten->testmerker = elementText(kopf, "Testmerker");
    daten->versandart = elementText(kopf, "Vorgang");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    daten->authentifiziert = daten->versandart.rfind("send-Auth", 0) == 0;
    daten->uebertragungszeitpunkt = elementText(kopf, "EingangsDatum");
    return daten;
}

void setzeDruckwunsch(ControlSettings& settings, const DruckWunsch& wunsch)
{
    // A request without a file counts as a print too, so an empty path alone does not switch
    // printing off.
    settings.pdfAusdruck = !wunsch.pdfPfad.empty() || wunsch.ohnePdfDatei;
    settings.pdfPfad = wunsch.pdfPfad;
    settings.vorschau = wunsch.vorschau;
    settings.ohnePdfDatei = wunsch.ohnePdfDatei;
}

}  // namespace tavo::host
