/*
 * Assembles complete print templates as XML strings and gives tests the means to look at an
 * outcome: a file that removes itself, one flat string of all printed texts and a search in the
 * log. baueVorlage() sets the fragments of a Vorlagenteile into a fixed frame, and feld() and
 * block() make fragments to go into it. The "zeile" and "ueberschrift" they refer to are part of
 * that frame; "blockEbene_1" is not among its three vorlagen.
 */
#pragma once

// Small templates and helpers shared by the engine's tests.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/HostLogger.h"
#include "platform/print2/PrintService.h"

namespace testprint {

// The engine's element registrations, as every template carries them.
inline std::string registrierungen()
{
    std::string r;
    for (const char* k : {"XMLHaruDruckText", "XMLHaruDruckTextFrei", "XMLHaruDruckZeile", "XMLHaruLaufdatenbereich",
                          "XMLHaruDruckRechteck", "XMLHaruDruckLinie", "XMLHaruDruckTrennlinie",
                          "XMLHaruErstelleDokument", "XMLHaruTabellenZeile", "XMLHaruDruckSpalte",
                          "XMLHaruDruckSpalteDef"}) {
        // k + 3 skips the leading "XML", so "XMLHaruDruckText" is registered for the element
        // "HaruDruckText".
        r += std::string("<registrierklasse klassenname=\"") + k + "\" elementname=\"" + (k + 3) + "\"/>";
    }
    return r;
}

struct Vorlagenteile {
    std::string konfiguration;  // content of the "swhersteller" configuration
    std::string fixierungen;
    std::string globale;
    std::string ausgaben;
    std::string laufdaten;
    std::string formatvorlagen;
};

inline std::string baueVorlage(const Vorlagenteile& t)
{
    // The parts go in as raw markup, so the caller has to escape special characters. An empty part
    // just leaves its element empty.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tavoprint template=\"test\">" + registrierungen() +
           "<konfigurationen><konfiguration name=\"swhersteller\" klienten=\"swhersteller\" typ=\"pdf\">" +
           t.konfiguration + "</konfiguration></konfigurationen><fixierungen typ=\"PDF\">" + t.fixierungen +
           "</fixierungen><globalevariablen>" + t.globale + "</globalevariablen>" + t.ausgaben + "<laufdaten>" +
           t.laufdaten + "</laufdaten><formatvorlagen typ=\"PDF\">" +
           "<vorlage id=\"zeile\"><HaruDruckText xpos=\"0\" breite=\"100\" inhalt=\"${feldtext}\"/>"
           "<HaruDruckText xpos=\"120\" breite=\"50\" inhalt=\"${feld.wert}\"/></vorlage>"
           "<vorlage id=\"ueberschrift\"><HaruDruckText fett=\"ja\" inhalt=\"${block.text}\"/></vorlage>"
           "<vorlage id=\"keinDruck\"/>" +
           t.formatvorlagen + "</formatvorlagen></tavoprint>";
}

inline std::string feld(const std::string& id, const std::string& text, const std::string& vorlage = "zeile")
{
    return "<feld id=\"" + id + "\" vorlageRef=\"" + vorlage + "\"><textvariable varname=\"feldtext\" varstringwert=\"" +
           text + "\"/></feld>";
}

inline std::string block(const std::string& name, const std::string& ueberschrift, const std::string& inhalt)
{
    return "<block name=\"" + name + "\" vorlageRef=\"blockEbene_1\"><statischerinhalt vorlageRef=\"ueberschrift\">"
           "<textvariable varname=\"block.text\" varstringwert=\"" + ueberschrift + "\"/></statischerinhalt>" + inhalt +
           "</block>";
}

// A file name in the test's working folder, removed when the object goes.
class TempDatei {
public:
    // Removing the file first keeps a leftover of an aborted run from satisfying existiert(). A
    // copy would remove the same file when it goes, so hand the object on by reference.
    explicit TempDatei(const std::string& name) : pfad_("print2_" + name) { std::remove(pfad_.c_str()); }
    ~TempDatei() { std::remove(pfad_.c_str()); }
    const std::string& pfad() const { return pfad_; }
    bool existiert() const { return std::ifstream(pfad_).good(); }
    std::string inhalt() const
    {
        // Binary mode keeps the bytes as written; a missing file reads as an empty string.
        std::ifstream in(pfad_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string pfad_;
};

// All texts of a protocol, page by page, joined with '|'.
inline std::string alleTexte(const tavo::print2::DruckProtokoll& p)
{
    // Pages {a, b} and {c} give "a|b|#c|#": each text ends in '|' and each page in '#', so an
    // empty page still shows.
    std::string s;
    for (const auto& seite : p.seiten) {
        for (const auto& t : seite) {
            s += t + "|";
        }
        s += "#";
    }
    return s;
}

inline bool hatZeile(const tavo::host::HostLogger& logger, const std::string& teil)
{
    for (const auto& l : logger.lines()) {
        if (l.find(teil) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace testprint
