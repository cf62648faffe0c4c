#include "korvelrules/formats/FormatFactory.h"

#include "korvelrules/engine/ITableCache.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace formattest;

namespace {

// The format records of the annual VAT return, as its field table holds them.
const FormatDefJa F01{{}, "1"};
const FormatDefString F02{{}, -1, 999, 1, 999, "", "", false, false};
const FormatDefString F03{{}, -1, 4, 1, 4, "[0-9]+", "Das Feld '$Feld$' darf nur Ziffern enthalten.", false, false};
const FormatDefString F04{{}, -1, 6, 1, 6, "", "", false, false};
const FormatDefString F05{{}, -1, 25, 1, 25, "", "", false, false};
const FormatDefString F06{{}, 5, 5, 5, 5, "\\d+",
                          "Das Feld '$Feld$' zum Postfach des Unternehmens wurde nicht 5-stellig numerisch angegeben.",
                          false, false};
const FormatDefString F07{{}, -1, 6, 1, 6, "[0-9]+", "Das Feld '$Feld$' darf nur Ziffern enthalten.", false, false};
const FormatDefDatumBereich F08{{}, "dd.MM", true, "-", 0};
const char* const kF09Werte[] = {"1", "2", "3", nullptr};
const char* const kF09Anzeige[] = {
    "vereinbarten Entgelten (§ 16 Absatz 1 Satz 1 UStG)", "vereinnahmten Entgelten (§ 20 UStG)",
    "vereinnahmten Entgelten nur für einzelne Unternehmensteile (§ 20 Satz 1 Nummer 2 in Verbindung mit Satz 2 oder "
    "§ 20 Satz 1 Nummer 3 UStG)",
    nullptr};
const FormatDefEnumeration F09{{},
                               "Bitte wählen Sie im Feld '$Feld$' einen zulässigen Wert aus. Es sind die Werte \"1\", "
                               "\"2\" oder \"3\" erlaubt.",
                               kF09Werte, kF09Anzeige, nullptr, nullptr, "", 0};
const FormatDefString F10{{}, -1, 55, 1, 55, "", "", false, false};
const FormatDefString F11{{}, -1, 60, 1, 60, "", "", false, false};
const FormatDefZahl F12{{}, true, true, false, 5, 0, 0, 1, 1, 5, 5, 1, "", "22000"};
const FormatDefZahl F13{{}, true, true, false, 12, 0, 0, -1, 1, -1, 13, 1, "", ""};
const FormatDefZahl F14{{}, true, true, false, 12, 2, 2, -1, 4, -1, 16, 1, "", ""};
const FormatDefZahl F15{{}, false, true, false, 12, 0, 0, -1, 1, -1, 12, 1, "", ""};
const FormatDefZahl F16{{}, false, true, false, 12, 2, 2, -1, 4, -1, 15, 1, "", ""};
const FormatDefDatum F17{{}, "dd.MM.yyyy", true, 0};
const FormatDefZahl F18{{}, false, true, false, -1, 2, 2, -1, 4, -1, 16, 0, "", ""};
const FormatDefJa F19{{}, "X"};
const FormatDefString F22{{}, -1, 10, 1, 10, "[0-9]+[0-9. -]*",
                          "Die Kontonummer im Feld $Feld$ muss mindestens eine Ziffer enthalten. Bei der Angabe der "
                          "Kontonummer sind nur die Ziffern 0 bis 9, der Punkt, das Leerzeichen und der Bindestrich "
                          "zulässig.",
                          false, false};
const FormatDefJaNein F23{{}, "1", "2"};
const FormatDefString F24{{}, -1, 14, 1, 14, "", "", false, false};
const FormatDefString F25{{}, 2, 2, 2, 2, "50",
                          "Bei der Umsatzsteuererklärung ist die Unterfallart \"50\" im Feld '$Feld$' anzugeben.",
                          false, false};
const char* const kF26Werte[] = {"01", nullptr};
const char* const kF26Anzeige[] = {"Veranlagung", nullptr};
const FormatDefEnumeration F26{{}, "Bei der Umsatzsteuererklärung ist im Feld '$Feld$' nur der Wert \"01\" zulässig.",
                               kF26Werte, kF26Anzeige, nullptr, nullptr, "", 0};
const FormatDefString F28{{}, 13, 13, 13, 13, "", "", false, false};
const FormatDefString F30{{}, 4, 4, 4, 4, "[0-9]+",
                          "Der Veranlagungszeitraum ist im Feld '$Feld$' als 4-stellige Jahreszahl im Format JJJJ "
                          "anzugeben.",
                          false, false};
const FormatDefString F31{{}, -1, 45, 1, 45, "", "", false, false};
const FormatDefString F32{{}, -1, 30, 1, 30, "", "", false, false};
const FormatDefString F33{{}, -1, 5, 5, 5, "[0-9]{5}",
                          "Die Angabe der Absenderangabe \"Postleitzahl\" im Feld '$Feld$' ist 5-stellig numerisch "
                          "vorzunehmen. Bei Auslandspostleitzahlen lassen Sie bitte gegebenenfalls die Angabe der "
                          "Postleitzahl in diesem Feld weg und nehmen Sie die Postleitzahl in die Angabe des "
                          "Absenderortes mit auf.",
                          false, false};
const FormatDefString F34{{}, -1, 29, 1, 29, "", "", false, false};
const FormatDefString F35{{}, -1, 50, 1, 50, "", "", false, false};
const FormatDefString F36{{}, 3, 3, 3, 3, "([A-Z]|[0-9]){3}",
                          "Der angegebene Wert im Feld $Feld$ entspricht keiner gültigen Telenummer.", false, false};
const FormatDefString F37{{}, 1, 1, 1, 1, "S|O",
                          "Aktuell werden nur die Werte \"S\" für Steuernummer und \"O\" für Ordnungsbegriff "
                          "(Beantragung neuer Steuernummer, sogenannte Neuaufnahme) im Feld '$Feld$' unterstützt.",
                          false, false};
const FormatDefString F39{{}, 1, 10, 1, 10, "", "", false, false};
const FormatDefString F40{{}, 1, 2997, 1, 2997, "", "", false, false};

struct Satz {
    const char* name;
    int typ;
    const FormatDef* record;
    std::string gueltig;
    std::string ungueltig;
    const char* key;
    const char* text;
};

std::string zeichen(std::size_t n)
{
    return std::string(n, 'a');
}

const char* const kZuLang = "Das Feld '$/F$' darf maximal %s Zeichen enthalten.";

std::string zuLang(int n)
{
    std::string text = kZuLang;
    return text.replace(text.find("%s"), 2, std::to_string(n));
}

} // namespace

TEST(FormatFactory, EveryRecordOfTheFormBuildsAndChecks)
{
    const Satz saetze[] = {
        {"F01", 4, &F01, "1", "X", "feldJaFalsch", "'$/F$': Unzulässiges Zeichen: Es darf nur '1' (für Ja) eingetragen werden."},
        {"F02", 1, &F02, zeichen(999), zeichen(1000), "stringZuLang", nullptr},
        {"F03", 1, &F03, "1234", "12a", "stringFalschesMuster", "Das Feld '$/F$' darf nur Ziffern enthalten."},
        {"F04", 1, &F04, "123456", "1234567", "stringZuLang", nullptr},
        {"F05", 1, &F05, zeichen(25), zeichen(26), "stringZuLang", nullptr},
        {"F06", 1, &F06, "12345", "1234", "stringZuKurz", "Das Feld '$/F$' muss mindestens 5 Zeichen enthalten."},
        {"F07", 1, &F07, "123456", "12 34", "stringFalschesMuster", "Das Feld '$/F$' darf nur Ziffern enthalten."},
        {"F08", 3, &F08, "01.01-30.06", "30.06-01.01", "datumBereichNichtGueltig", nullptr},
        {"F09", 7, &F09, "3", "4", "stringFalschesMuster",
         "Bitte wählen Sie im Feld '$/F$' einen zulässigen Wert aus. Es sind die Werte \"1\", \"2\" oder \"3\" "
         "erlaubt."},
        {"F10", 1, &F10, zeichen(55), zeichen(56), "stringZuLang", nullptr},
        {"F11", 1, &F11, zeichen(60), zeichen(61), "stringZuLang", nullptr},
        {"F12", 0, &F12, "22000", "22001", "zahlZuGross",
         "Der im Feld '$/F$' eingegebene Wert muss kleiner oder gleich 22000 sein."},
        {"F13", 0, &F13, "-123", "0123", "zahlHatFuehrendeNullen", nullptr},
        {"F14", 0, &F14, "-1,50", "1,5", "zahlFalscheAnzahlNachkommastellen", nullptr},
        {"F15", 0, &F15, "123", "-123", "zahlMitVorzeichen", nullptr},
        {"F16", 0, &F16, "1,50", "-1,50", "zahlMitVorzeichen", nullptr},
        {"F17", 2, &F17, "31.12.2023", "31.12.1899", "datumFalsch", nullptr},
        {"F18", 0, &F18, "1,50", "1", "zahlOhneDezimalTrenner", nullptr},
        {"F19", 4, &F19, "X", "1", "feldJaFalsch", nullptr},
        {"F22", 1, &F22, "123.45-6", "-1", "stringFalschesMuster",
         "Die Kontonummer im Feld $/F$ muss mindestens eine Ziffer enthalten. Bei der Angabe der Kontonummer sind nur "
         "die Ziffern 0 bis 9, der Punkt, das Leerzeichen und der Bindestrich zulässig."},
        {"F23", 5, &F23, "2", "0", "feldJaNeinFalsch", nullptr},
        {"F24", 1, &F24, zeichen(14), zeichen(15), "stringZuLang", nullptr},
        {"F25", 1, &F25, "50", "51", "stringFalschesMuster",
         "Bei der Umsatzsteuererklärung ist die Unterfallart \"50\" im Feld '$/F$' anzugeben."},
        {"F26", 7, &F26, "01", "02", "stringFalschesMuster",
         "Bei der Umsatzsteuererklärung ist im Feld '$/F$' nur der Wert \"01\" zulässig."},
        {"F28", 1, &F28, zeichen(13), zeichen(12), "stringZuKurz", nullptr},
        {"F30", 1, &F30, "2023", "23", "stringZuKurz", nullptr},
        {"F31", 1, &F31, zeichen(45), zeichen(46), "stringZuLang", nullptr},
        {"F32", 1, &F32, zeichen(30), zeichen(31), "stringZuLang", nullptr},
        {"F33", 1, &F33, "12345", "1234", "stringFalschesMuster", nullptr},
        {"F34", 1, &F34, zeichen(29), zeichen(30), "stringZuLang", nullptr},
        {"F35", 1, &F35, zeichen(50), zeichen(51), "stringZuLang", nullptr},
        {"F36", 1, &F36, "A1B", "a1b", "stringFalschesMuster",
         "Der angegebene Wert im Feld $/F$ entspricht keiner gültigen Telenummer."},
        {"F37", 1, &F37, "O", "X", "stringFalschesMuster", nullptr},
        {"F39", 1, &F39, "1", zeichen(11), "stringZuLang", nullptr},
        {"F40", 1, &F40, zeichen(2997), zeichen(2998), "stringZuLang", nullptr},
    };
    for (const Satz& satz : saetze) {
        const std::unique_ptr<IFormatDefinition> format(createFormatDefinition(satz.typ, satz.record, nullptr));
        ASSERT_NE(format, nullptr) << satz.name;
        Pruefung pruefung;
        EXPECT_EQ(pruefung.pruefe(*format, satz.gueltig), 0) << satz.name << ": " << pruefung.text();
        EXPECT_EQ(pruefung.pruefe(*format, satz.ungueltig), 1) << satz.name;
        EXPECT_EQ(pruefung.key(), satz.key) << satz.name;
        if (satz.text != nullptr) {
            EXPECT_EQ(pruefung.text(), satz.text) << satz.name;
        }
        if (std::string(satz.key) == "stringZuLang") {
            const auto maxLaenge = static_cast<const FormatDefString*>(satz.record)->maxLaenge;
            EXPECT_EQ(pruefung.text(), zuLang(maxLaenge)) << satz.name;
        }
    }
}

TEST(FormatFactory, TypeCodesSelectTheFormatKind)
{
    const std::unique_ptr<IFormatDefinition> zahl(createFormatDefinition(0, &F14, nullptr));
    const std::unique_ptr<IFormatDefinition> datum(createFormatDefinition(2, &F17, nullptr));
    const std::unique_ptr<IFormatDefinition> bereich(createFormatDefinition(3, &F08, nullptr));
    const std::unique_ptr<IFormatDefinition> jaNein(createFormatDefinition(5, &F23, nullptr));
    EXPECT_EQ(zahl->getFormatTyp(), IFormatDefinition::ZAHL);
    EXPECT_EQ(datum->getFormatTyp(), IFormatDefinition::DATUM);
    EXPECT_EQ(bereich->getFormatTyp(), IFormatDefinition::DATUM_BEREICH);
    EXPECT_EQ(jaNein->getFormatTyp(), IFormatDefinition::JA_NEIN);
    EXPECT_EQ(createFormatDefinition(10, &F01, nullptr), nullptr);
    EXPECT_EQ(createFormatDefinition(-1, &F01, nullptr), nullptr);
    EXPECT_THROW(createFormatDefinition(1, nullptr, nullptr), std::invalid_argument);

    const char* const offen[] = {"a", "b", nullptr};
    const FormatDefOffeneEnumeration f8{{}, 5, offen};
    const std::unique_ptr<IFormatDefinition> offeneListe(createFormatDefinition(8, &f8, nullptr));
    EXPECT_EQ(boost::any_cast<std::string>(*offeneListe->getParameter("Feldtyp")), "NichtAbgeschlosseneEnumeration");
}

namespace {

// What a form's application object offers the factory.
struct Anwendung {
    ITableCache* getTableCache() const
    {
        if (cache == nullptr) {
            throw std::runtime_error("kein Tabellenspeicher");
        }
        return cache;
    }
    ITableCache* cache = nullptr;
};

} // namespace

TEST(FormatFactory, StoredTableListsAskTheApplicationForItsTables)
{
    ITableCache cache(std::map<std::string, ITableCache::Tabelle>{{"T", {{"K", {"a", "b"}}}}});
    const FormatDefTabellenEnumeration f9{{}, "", "T", "K", nullptr};
    Anwendung mitTabellen{&cache};
    const std::unique_ptr<IFormatDefinition> format(createFormatDefinition(9, &f9, &mitTabellen));
    Pruefung pruefung;
    EXPECT_EQ(pruefung.pruefe(*format, "b"), 0);
    EXPECT_EQ(pruefung.pruefe(*format, "c"), 1);

    Anwendung ohneTabellen;
    EXPECT_THROW(createFormatDefinition(9, &f9, &ohneTabellen), std::runtime_error);
    // Other kinds never ask for the tables.
    const std::unique_ptr<IFormatDefinition> text(createFormatDefinition(1, &F02, &ohneTabellen));
    EXPECT_NE(text, nullptr);
    EXPECT_THROW(createFormatDefinition(9, &f9, nullptr), std::runtime_error);
}
