#pragma once
// Declarations filled from the form's field table for the benchmarks of the rule phase and
// the tests that pin its findings: typical (every other field of the main form and the
// header, about 150 values), maximal (every field) and error-heavy (the typical fields
// with values at fault), the entrepreneurs' group repeated as often as asked.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"
#include "XmlNesting.h"

namespace q71test {

using korvelrules_51_0::FormatDef;
using korvelrules_51_0::MetaFeldDef;

// A formally valid value per format id.
inline const std::map<std::string, std::string> kGueltig = {
    {"F01", "1"}, {"F02", "Text"}, {"F03", "12"}, {"F04", "a"}, {"F05", "Text"}, {"F06", "12345"},
    {"F07", "123"}, {"F08", "01.01-31.12"}, {"F09", "1"}, {"F10", "Text"}, {"F11", "Text"}, {"F12", "18000"},
    {"F13", "1000"}, {"F14", "100,00"}, {"F15", "1000"}, {"F16", "100,00"}, {"F17", "01.02.2023"},
    {"F18", "1,00"}, {"F19", "X"}, {"F20", "DE89370400440532013000"}, {"F21", "DEUTDEFF"}, {"F22", "123456"},
    {"F23", "2"}, {"F24", "Text"}, {"F25", "50"}, {"F26", "01"}, {"F27", "1121081508150"},
    {"F28", "1121081508150"}, {"F29", "12345678995"}, {"F30", "2023"}, {"F31", "Text"}, {"F32", "Text"},
    {"F33", "10115"}, {"F34", "Text"}, {"F35", "Text"}, {"F36", "ABC"}, {"F37", "S"}, {"F38", "1121"},
    {"F39", "Text"}, {"F40", "Text"}, {"F41", "info@example.invalid"}};

inline const std::string& formatId(const MetaFeldDef& feld)
{
    static const std::string keins;
    for (std::size_t i = 0; i < tavo_q71_2023::kFormatAnzahl; ++i) {
        if (tavo_q71_2023::kFormate[i].format == feld.format) {
            static std::map<const FormatDef*, std::string> ids;
            return ids.emplace(feld.format, tavo_q71_2023::kFormate[i].id).first->second;
        }
    }
    return keins;
}

// The value of a field in a declaration of the given kind, or empty to leave it out.
enum class Art { Typisch, Maximal, Fehlerhaft };

inline std::string wert(const MetaFeldDef& feld, int nummer, Art art)
{
    const std::string& id = formatId(feld);
    const auto gueltig = kGueltig.find(id);
    if (gueltig == kGueltig.end()) {
        return {};
    }
    // The typical declaration fills every other field of the main form and its header.
    const bool typisch = std::strncmp(feld.pfad, "/USt2A/", 7) != 0 || nummer % 2 == 0;
    if (art == Art::Maximal) {
        return gueltig->second;
    }
    if (!typisch || std::strncmp(feld.pfad, "/UN/", 4) == 0) {
        return {};
    }
    if (art == Art::Fehlerhaft) {
        // Numbers that add up nowhere, texts too long or not of their pattern.
        if (feld.formatTyp == 0) {
            return nummer % 3 == 0 ? "-7" : "7";
        }
        if (id == "F03" || id == "F06" || id == "F07" || id == "F33") {
            return "x";
        }
    }
    return gueltig->second;
}

// The payload's content: the fields in table order under their containers; the
// entrepreneurs' group repeated the given number of times (the last one without its
// total in the error-heavy declaration).
inline std::string erklaerung(Art art, int unternehmer)
{
    std::string out;
    std::vector<std::string> offen;
    int nummer = 0;
    const MetaFeldDef* felder = tavo_q71_2023::kFelder;
    for (const MetaFeldDef* feld = felder; feld->pfad != nullptr;) {
        std::string pfad = feld->pfad;
        const std::string behaelter = pfad.substr(0, pfad.rfind('/'));
        std::vector<std::string> teile;
        for (std::size_t von = 1, bis; von < behaelter.size(); von = bis + 1) {
            bis = behaelter.find('/', von);
            if (bis == std::string::npos) {
                bis = behaelter.size();
            }
            teile.push_back(behaelter.substr(von, bis - von));
        }
        const bool wiederholt = teile.back() == "Einz";
        if (wiederholt) {
            teile.pop_back();
        }
        // The fields of this container.
        const MetaFeldDef* ende = feld;
        std::string inhalt;
        while (ende->pfad != nullptr && std::string(ende->pfad).compare(0, behaelter.size() + 1, behaelter + "/") == 0 &&
               std::strchr(ende->pfad + behaelter.size() + 1, '/') == nullptr) {
            const std::string w = ende->transient ? std::string() : wert(*ende, nummer++, art);
            if (!w.empty()) {
                const char* name = std::strrchr(ende->pfad, '/') + 1;
                inhalt += std::string("<") + name + ">" + w + "</" + name + ">";
            }
            ++ende;
        }
        feld = ende;
        if (inhalt.empty()) {
            continue;
        }
        wechsleZu(out, offen, teile);
        if (!wiederholt) {
            out += inhalt;
            continue;
        }
        for (int i = 1; i <= unternehmer; ++i) {
            std::string einz = inhalt;
            if (art == Art::Fehlerhaft && i % 2 == 0) {
                const auto von = einz.find("<E3300204>");
                einz.erase(von, einz.find("</E3300204>") + 11 - von);
            }
            out += "<Einz>" + einz + "</Einz>";
        }
    }
    schliesseAlle(out, offen);
    return "<Q71 xmlns=\"http://www.example.invalid/korvel/korvelerklaerung/ust/q71/v2023\" version=\"2023\">" + out +
           "</Q71>";
}

} // namespace q71test
