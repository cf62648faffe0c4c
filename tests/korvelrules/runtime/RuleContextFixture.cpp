/*
 * Builds one small form definition and runs rule bodies against it. lade() passes the static app,
 * container and field tables to a MetaDatenartVZApp and sets its permitted characters; form()
 * creates that object on first use and shares it afterwards. A Lauf fills its data from path,
 * index and value entries, and pruefe() wraps the rules in a Regelmenge and executes a
 * ValidationCommand, so findings collect in befunde and log lines in logger. The reference and
 * state helpers use the same USB -2 as the Lauf constructor, which lets rules address the values
 * stored there.
 */
#include "RuleContextFixture.h"

#include <algorithm>
#include <unordered_set>

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/TrieNode.h"
#include "korvelrules/runtime/ValidationCommand.h"
#include "support/MetaFeldRecord.h"

namespace ctxtest {

namespace {

const MetaAppDef kApp{"51.0.0", ',',  "Q71", 2023, 2023, "2023", "tavo", "10.0", "", true, false, "Q71", "2.0",
                      "http://example.invalid/q71/v2023", "1", "http://example.invalid/anhaenge/v1", true, nullptr, 0};

// Passed to init() without a length, so the row with the null path has to stay last. The second
// column is the repetition count: 99 for /FV/Liste, 1 for the other containers.
const MetaContainerDef kContainer[] = {
    {"/Vorsatz", 1, nullptr, -1, nullptr, nullptr},   {"/USt2A", 1, nullptr, -1, nullptr, nullptr},
    {"/USt2A/Allg", 1, nullptr, -1, nullptr, nullptr}, {"/FV", 1, nullptr, -1, nullptr, nullptr},
    {"/FV/Liste", 99, nullptr, -1, nullptr, nullptr},  {"/UN", 1, nullptr, -1, nullptr, nullptr},
    {nullptr, -1, nullptr, -1, nullptr, nullptr},
};

const FormatDefString kText{{}, 1, 200, 1, 200, "", "", false, false};
const FormatDefString kLangerText{{}, 1, 99999, 1, 99999, "", "", false, false};
// Differs from kBetragMinus only in the first flag, which permits negative amounts.
const FormatDefZahl kBetrag{{}, false, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const FormatDefZahl kBetragMinus{{}, true, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const FormatDefDatum kDatum{{}, "dd.MM.yyyy", false, 0};
const FormatDefDatum kDatumTeilbekannt{{}, "dd.MM.yyyy", false, 1};
const FormatDefDatumBereich kBereich{{}, "dd.MM.yyyy", false, "-", 0};
const FormatDefDatumBereich kMonatsBereich{{}, "MM.yyyy", false, "-", 0};

MetaFeldDef feldDef(std::int32_t nr, const char* name, const char* pfad, std::int32_t typ, const FormatDef* format)
{
    return q71test::feldRecord(nr, name, pfad, 1, typ, format);
}

// Row numbers run from 0 in table order, and the default MetaFeldDef closes the table. The static
// vector is not changed after construction, so the data() pointer taken in lade() stays valid.
const std::vector<MetaFeldDef>& felder()
{
    static const std::vector<MetaFeldDef> tabelle = {
        feldDef(0, "AbsName", "/Vorsatz/AbsName", FORMAT_STRING, &kText),
        feldDef(1, "E3000601", "/UUx9T/Zhor/A6954606", FORMAT_ZAHL, &kBetrag),
        feldDef(2, "E3000602", "/UNo4L/Jvfe/B6876370", FORMAT_ZAHL, &kBetragMinus),
        feldDef(3, "E3000701", "/UQt0G/Seag/J5902174", FORMAT_DATUM, &kDatum),
        feldDef(4, "E3000801", "/UIp5Q/Fvbb/W3401216", FORMAT_STRING, &kText),
        feldDef(5, "E3000901", "/UWm1W/Vulk/B6191196", FORMAT_DATUM_BEREICH, &kBereich),
        feldDef(6, "E3001001", "/UYj4A/Tgie/O2583979", FORMAT_DATUM, &kDatumTeilbekannt),
        feldDef(7, "E3300201", "/FV/Liste/E3300201", FORMAT_ZAHL, &kBetrag),
        feldDef(8, "E3300202", "/FV/Liste/E3300202", FORMAT_STRING, &kText),
        feldDef(9, "E4000101", "/UN/E4000101", FORMAT_STRING, &kText),
        feldDef(10, "E3000811", "/UMm7W/Qzpf/V3320300", FORMAT_STRING, &kLangerText),
        feldDef(11, "E3001101", "/UFp3R/Mbsf/J7359089", FORMAT_DATUM_BEREICH, &kMonatsBereich),
        MetaFeldDef{},
    };
    return tabelle;
}

std::unique_ptr<MetaDatenartVZApp> lade()
{
    // A list of field tables that itself ends with a null pointer; static, so it outlives this
    // call just as the tables do.
    static const MetaFeldDef* const tabellen[] = {felder().data(), nullptr};
    auto app = std::make_unique<MetaDatenartVZApp>();
    app->init(kApp, tabellen, kContainer, nullptr);
    // Line feed and carriage return, then printable ASCII from the loop below.
    std::unordered_set<unsigned> erlaubt{10, 13};
    for (unsigned c = 32; c <= 126; ++c) {
        erlaubt.insert(c);
    }
    // German umlauts, sharp s, the euro sign, and U+1F600, which lies above U+FFFF and so takes
    // four bytes in UTF-8 while counting as one code point.
    for (unsigned c : {0xC4u, 0xD6u, 0xDCu, 0xDFu, 0xE4u, 0xF6u, 0xFCu, 0x20ACu, 0x1F600u}) {
        erlaubt.insert(c);
    }
    app->getRegelmengenMeta()->setErlaubteCodepoints(erlaubt);
    app->getRegelmengenMeta()->setErlaubteZeichen(TrieNode());
    return app;
}

// Findings own their identifier by value. A finding without a field gets an empty path, no indices
// and USB -2, so Befund needs no null case.
RtExternalIdentifier kopie(const IIdentifier* feld)
{
    return feld != nullptr ? RtExternalIdentifier(feld) : RtExternalIdentifier("", {}, -2);
}

// Level numbers start at 0. With ebenen 3, ebene 1 and the interval 1 to 99, the indices are 1,
// 1..99, 1. An ebene of -1 matches no level, so each one gets index 1; ebenen 0 adds none.
FieldReference baue(const char* name, int istFeld, int ebenen, int ebene, int von, int bis)
{
    FieldReferenceBuilder builder;
    builder.setName(name).setIstFeld(istFeld).setUsb(-2);
    for (int i = 0; i < ebenen; ++i) {
        if (i == ebene) {
            builder.addIndexBereich(von, bis);
        } else {
            builder.addIndex(1);
        }
    }
    FieldReference ref;
    builder.build(ref);
    return ref;
}

} // namespace

const MetaDatenartVZApp& form()
{
    static const std::unique_ptr<MetaDatenartVZApp> app = lade();
    return *app;
}

Befunde::~Befunde() = default;

void Befunde::addInfo(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                      const std::string& text)
{
    alle.push_back({2, regelPfad, regelId, kopie(feld), text});
}

void Befunde::addHinweis(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                         const std::string& text)
{
    alle.push_back({1, regelPfad, regelId, kopie(feld), text});
}

void Befunde::addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                        const std::string& text)
{
    alle.push_back({0, regelPfad, regelId, kopie(feld), text});
}

// Counts errors of the formal check too, unlike regelBefunde(), which leaves out its findings of
// every kind.
int Befunde::getAnzahlFehler() const
{
    return static_cast<int>(std::count_if(alle.begin(), alle.end(), [](const Befund& b) { return b.art == 0; }));
}

std::vector<Befund> Befunde::regelBefunde() const
{
    std::vector<Befund> ergebnis;
    std::copy_if(alle.begin(), alle.end(), std::back_inserter(ergebnis),
                 [](const Befund& b) { return b.regelPfad != "formalePruefung"; });
    return ergebnis;
}

StillerLogger::~StillerLogger() = default;

Regelmenge::~Regelmenge() = default;

// Rules run in list order, and an exception from one keeps the later ones from running.
void Regelmenge::pruefeRegeln(RuntimeController* controller, const ValidierungsModus*)
{
    for (const auto& regel : regeln_) {
        regel(*controller);
    }
}

Lauf::Lauf(const std::vector<Wert>& werte)
{
    for (const auto& w : werte) {
        const RtExternalIdentifier id(w.pfad, w.indices, -2);
        daten.addWert(&id, w.text);
    }
    // A fixed reference time keeps results independent of the day the tests run.
    modus.bezugszeitpunkt = boost::posix_time::ptime(boost::gregorian::date(2024, 3, 15),
                                                     boost::posix_time::time_duration(14, 30, 0));
}

// The rule set and the command last only for this call, while befunde and logger belong to the
// Lauf: a second call appends to the findings of the first.
void Lauf::pruefe(std::vector<Regelmenge::Regel> regeln)
{
    Regelmenge regelmenge(std::move(regeln));
    ValidationCommand command(&regelmenge, &modus, form().getRegelmengenMeta(), &logger);
    command.execute(&daten, {}, &befunde);
}

FieldReference feld(const char* name, int ebenen)
{
    return baue(name, 1, ebenen, -1, 0, 0);
}

FieldReference feldBereich(const char* name, int ebenen, int ebene, int von, int bis)
{
    return baue(name, 1, ebenen, ebene, von, bis);
}

FieldReference container(const char* pfad, int ebenen)
{
    return baue(pfad, 0, ebenen, -1, 0, 0);
}

// Slot 0 holds the USB and the levels follow, so zustand(2) gives {-2, 1, 1}. ebenen must not be
// negative, because slot 0 is written in any case.
IterationState zustand(int ebenen)
{
    std::vector<int> lagen(static_cast<std::size_t>(ebenen) + 1, 1);
    lagen[0] = -2;
    return IterationState(lagen, std::string());
}

const char* name(ValidType v)
{
    return v == WAHR ? "WAHR" : v == FALSCH ? "FALSCH" : "UNBESTIMMT";
}

// Flags are appended in the fixed order f, g, k, o, so results can be compared as literal strings;
// without flags the brackets stay empty, as in "5[]".
std::string zahl(const OXARationalNumber& z)
{
    std::string s = z.getZahl().toBruchString() + "[";
    if (z.isFehlerhaft()) s += 'f';
    if (z.isKannGroesserSein()) s += 'g';
    if (z.isKannKleinerSein()) s += 'k';
    if (z.isOhneWert()) s += 'o';
    return s + "]";
}

} // namespace ctxtest
