/*
 * Lays out one small form as constant tables and loads it into a MetaDatenartVZApp that the
 * run-time tests share. baueFelder ties formats, annotations and code tables to field records,
 * which keep pointers to these constants, so the constants need static storage. felder and
 * fixtureFeldTabellen hold the finished records in the null-ended shape that init is given.
 * ladeFixture loads a fresh app and then sets its permitted characters, while fixture keeps a
 * single loaded one for the whole process.
 */
#include "RuntimeFixture.h"

#include <algorithm>
#include <unordered_set>

#include "korvelrules/formats/FormatDef.h"
#include "support/MetaFeldRecord.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/TrieNode.h"

namespace runtimetest {

namespace {

// A row may carry a name with a null value, as here, so the end of such a list shows in the null
// name and not in the null value.
const AnnotationDef kUnfillable[] = {{"A12_TDG_UNFILLABLE_OK", nullptr}, {nullptr, nullptr}};
const AnnotationDef kAppAnnotation[] = {{"Murn_DV", "ja"}, {nullptr, nullptr}};
const AnnotationDef kListeAnnotation[] = {{"Gruppe", "Liste"}, {nullptr, nullptr}};

const MetaAppDef kApp{"51.0.0", ',',  "Q71", 2023, 2023, "2023", "tavo", "10.0", "", true, false, "Q71", "2.0",
                      "http://example.invalid/korvel/korvelerklaerung/ust/q71/v2023", "1",
                      "http://example.invalid/korvel/anhaenge/complex/v1", true, kAppAnnotation, 0};

// The second column limits the instances: 99 for /USt2A/Liste, so number 100 is an error, and 0
// for /Anh means no limit. The fourth column is the highest USB number, with -1 for a container
// that takes none. The row with the null path ends the table.
const MetaContainerDef kContainer[] = {
    {"/Vorsatz", 1, nullptr, -1, nullptr, nullptr},
    {"/USt2A", 1, "", -1, "", nullptr},
    {"/USt2A/Allg", 1, nullptr, -1, nullptr, nullptr},
    {"/USt2A/Liste", 99, nullptr, -1, nullptr, kListeAnnotation},
    {"/USt2A/Liste/Pos", 1, nullptr, -1, nullptr, nullptr},
    {"/Anh", 0, nullptr, -1, nullptr, nullptr},
    {"/UN", 1, nullptr, 5, nullptr, nullptr},
    {nullptr, -1, nullptr, -1, nullptr, nullptr},
};

// text: min, max, min (metadata), max (metadata), pattern, error text, line breaks, unchecked
const FormatDefString kText20{{}, 1, 20, 1, 20, "", "", false, false};
const FormatDefString kTextZeilen{{}, 1, 200, 1, 200, "", "", true, false};
// Only the last flag differs from kText20. It switches the value checks off, and the run state
// then holds "X" for the field instead of the text sent.
const FormatDefString kUngeprueft{{}, 1, 20, 1, 20, "", "", false, true};
// negative, zero, leading zeros, integer digits, decimals, max decimals, lengths, kind, min, max
const FormatDefZahl kBetrag{{}, true, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const FormatDefZahl kGanzzahl{{}, false, true, false, 5, -1, -1, -1, 1, -1, 5, 0, "", ""};
const FormatDefDatum kDatum{{}, "dd.MM.yyyy", false, 0};
// The third value is the UTF-8 form of two umlauts, four bytes but two code points, so counting
// bytes and counting characters give different lengths for it.
const char* const kEnumWerte[] = {"A", "BBB", "\xC3\x84\xC3\x96", nullptr};
const char* const kEnumAttribute[] = {"Art", nullptr};
const char* const kEnumAttributWerte[] = {"eins", "drei", "umlaut", nullptr};
const FormatDefEnumeration kEnum{{}, "", kEnumWerte, nullptr, kEnumAttribute, kEnumAttributWerte, "", 0};
const FormatDefVordefiniert kIdNr{{}, 11, 11, "IDNr"};
const FormatDefVordefiniert kSteuernummer{{}, 10, 13, "Steuernummer"};
const FormatDefJa kJa{{}, "X"};

const SbKzDef kSbKzBetrag[] = {{-1, -1, -1, -1, -1, "11", "110"}};
const SbKzDef kSbKzPosition[] = {{1, -1, -1, -1, -1, "13", "130"}, {2, -1, -1, -1, -1, "13", "131"}};
const std::int32_t kErsteEbene[] = {1};
// Has rows for 1 and 3 but none for 2. E3100301 uses it together with the index field E3000801.
const SbKzDef kSbKzNachArt[] = {{1, -1, -1, -1, -1, "14", "140"}, {3, -1, -1, -1, -1, "14", "142"}};
const SbKzDef kSbKzListe[] = {{1, -1, -1, -1, -1, "12", "120"}, {2, -1, -1, -1, -1, "12", "121"},
                              {2, -1, -1, -1, -1, "12", "122"}};


} // namespace

MetaFeldDef feldRecord(std::int32_t nr, const char* name, const char* pfad, std::int32_t max, std::int32_t typ,
                       const FormatDef* format)
{
    return q71test::feldRecord(nr, name, pfad, max, typ, format);
}

const FormatDefString& textFormat() { return kText20; }

namespace {

MetaFeldDef feld(std::int32_t nr, const char* name, const char* pfad, std::int32_t max, std::int32_t typ,
                 const FormatDef* format)
{
    return feldRecord(nr, name, pfad, max, typ, format);
}

// Field numbers run from 0 to 15 in the order of the push_back calls, so a record's number is also
// its position in the vector. Keep both in step when adding a field. The sbKzAnzahl values must
// match the array lengths, since those arrays have no end row.
std::vector<MetaFeldDef> baueFelder()
{
    std::vector<MetaFeldDef> felder;
    MetaFeldDef id = feld(0, "ID", "/Vorsatz/ID", 1, FORMAT_STRING, &kText20);
    id.annotationen = kUnfillable;
    felder.push_back(id);
    MetaFeldDef ehefrau = feld(1, "IDEhefrau", "/Vorsatz/IDEhefrau", 1, FORMAT_STRING, &kText20);
    ehefrau.annotationen = kUnfillable;
    felder.push_back(ehefrau);
    felder.push_back(feld(2, "Unterschrift", "/Vorsatz/Unterschrift", 1, FORMAT_STRING, &kUngeprueft));
    MetaFeldDef betrag = feld(3, "E3000601", "/UUx9T/Zhor/A6954606", 1, FORMAT_ZAHL, &kBetrag);
    betrag.sbKzAnzahl = 1;
    betrag.sbKz = kSbKzBetrag;
    betrag.vordruckZeilennummer = "3";
    betrag.eingefuegtKennzeichen = "E";
    felder.push_back(betrag);
    felder.push_back(feld(4, "E3000701", "/UQt0G/Seag/J5902174", 1, FORMAT_DATUM, &kDatum));
    felder.push_back(feld(5, "E3000801", "/UIp5Q/Fvbb/W3401216", 1, FORMAT_ENUMERATION, &kEnum));
    felder.push_back(feld(6, "E3000901", "/UWm1W/Vulk/B6191196", 1, FORMAT_VORDEFINIERT, &kIdNr));
    felder.push_back(feld(7, "E3001001", "/UYj4A/Tgie/O2583979", 1, FORMAT_JA, &kJa));
    felder.push_back(feld(8, "E3001101", "/UFp3R/Mbsf/J7359089", 1, FORMAT_VORDEFINIERT, &kSteuernummer));
    MetaFeldDef pflicht = feld(9, "E3001201", "/UIr1F/Uido/M3874389", 1, FORMAT_STRING, &kTextZeilen);
    // This mandatory field has no error text of its own, while the next one brings a text with the
    // $Feld$ marker. The formal check does not report their absence: the ValidationCommand tests
    // expect a single finding on data that lack both.
    pflicht.explizitPflicht = true;
    felder.push_back(pflicht);
    MetaFeldDef pflichtMitText = feld(10, "E3001301", "/UMz4R/Znkz/B9601140", 1, FORMAT_STRING, &kText20);
    pflichtMitText.explizitPflicht = true;
    pflichtMitText.pflichtFehlertext = "Bitte $Feld$ angeben.";
    felder.push_back(pflichtMitText);
    MetaFeldDef liste = feld(11, "E3100101", "/UTw3V/Hccgl/T8964005", 1, FORMAT_ZAHL, &kGanzzahl);
    liste.sbKzAnzahl = 3;
    liste.sbKz = kSbKzListe;
    felder.push_back(liste);
    MetaFeldDef position = feld(12, "E3100201", "/UOu5G/Uvdfc/Zpo/S8932868", 1, FORMAT_STRING, &kText20);
    position.sbKzAnzahl = 2;
    position.sbKz = kSbKzPosition;
    position.sbKzRepetition1Anzahl = 1;
    position.sbKzRepetition1 = kErsteEbene;
    felder.push_back(position);
    felder.push_back(feld(13, "E3200101", "/Anh/E3200101", 3, FORMAT_STRING, &kText20));
    felder.push_back(feld(14, "E4000101", "/UN/E4000101", 2, FORMAT_STRING, &kText20));
    MetaFeldDef nachArt = feld(15, "E3100301", "/UOe8P/Zstlx/Y0049194", 1, FORMAT_STRING, &kText20);
    nachArt.sbKzIndexFeld = "E3000801";
    nachArt.sbKzAnzahl = 2;
    nachArt.sbKz = kSbKzNachArt;
    felder.push_back(nachArt);
    // The zero-initialised record closes the table, as readers get a bare pointer without a
    // length.
    MetaFeldDef ende{};
    felder.push_back(ende);
    return felder;
}

const std::vector<MetaFeldDef>& felder()
{
    // Built on the first call and constant afterwards, so the pointer taken with data() stays
    // valid until the process ends.
    static const std::vector<MetaFeldDef> tabelle = baueFelder();
    return tabelle;
}

} // namespace

const MetaAppDef& fixtureApp() { return kApp; }

const MetaFeldDef* const* fixtureFeldTabellen()
{
    static const MetaFeldDef* const tabellen[] = {felder().data(), nullptr};
    return tabellen;
}

const MetaContainerDef* fixtureContainer() { return kContainer; }

std::unique_ptr<MetaDatenartVZApp> ladeFixture()
{
    auto app = std::make_unique<MetaDatenartVZApp>();
    // The tables must be loaded first, because the character sets below are put on the metadata
    // object that the app hands out afterwards.
    app->init(kApp, fixtureFeldTabellen(), kContainer, nullptr);
    std::unordered_set<unsigned> erlaubt{10, 13};
    for (unsigned c = 32; c <= 126; ++c) {
        erlaubt.insert(c);
    }
    // Code points, not bytes: the German umlauts in both cases, the sharp s and the euro sign.
    // Other characters outside ASCII, such as an emoji, are reported.
    for (unsigned c : {0xC4u, 0xD6u, 0xDCu, 0xDFu, 0xE4u, 0xF6u, 0xFCu, 0x20ACu}) {
        erlaubt.insert(c);
    }
    app->getRegelmengenMeta()->setErlaubteCodepoints(erlaubt);
    app->getRegelmengenMeta()->setErlaubteZeichen(TrieNode());
    return app;
}

const MetaDatenartVZApp& fixture()
{
    // The language guarantees that this is initialised once even when several threads make the
    // first call. Callers get a const reference to shared data, so a test that needs to change the
    // form should call ladeFixture instead.
    static const std::unique_ptr<MetaDatenartVZApp> app = ladeFixture();
    return *app;
}

bool RecordingLogger::enthaelt(const std::string& zeile) const
{
    // Compares whole lines, so the level prefix belongs to the search text, as in "info: Starte
    // alleRegeln".
    return std::find(zeilen.begin(), zeilen.end(), zeile) != zeilen.end();
}

} // namespace runtimetest
