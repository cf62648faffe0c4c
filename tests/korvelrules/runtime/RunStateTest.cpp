// The run state of one validation and its index structures: registration, maxima,
// formal-error marks, semantic indexes, USB numbering and the occurrence index.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include <boost/any.hpp>
#include <boost/lexical_cast.hpp>

#include "RuntimeFixture.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/CheckRunState.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/OccurrenceIndex.h"
#include "korvelrules/runtime/RunIdentifiers.h"
#include "korvelrules/runtime/SemanticIndexTable.h"
#include "korvelrules/runtime/UsbNumbering.h"

namespace runtimetest {
namespace {

// A form with index fields and USB numbers: the group /G/Pos repeats 9 times under the
// root /G (USB numbers up to 9) and is told apart by its number-format index field Nr;
// /G/Pos/Sub holds the field Wert. /H repeats its index field HNr's group /H/Zeile,
// whose index field has the standard value "1".
const MetaAppDef& indexApp()
{
    // The lambda runs once, on the first call; the copy keeps fixtureApp()'s own definition as it
    // is while the annotations are switched off here.
    static const MetaAppDef app = [] {
        MetaAppDef a = fixtureApp();
        a.annotationen = nullptr;
        return a;
    }();
    return app;
}

// The fourth column is the USB level: 9 for /G and -1 for /H, which is why
// UsbNumbersBecomeConsecutive may expect HText to keep its number 5. The table is handed over
// without a length, so the row with the null path has to stay last.
const MetaContainerDef kIndexContainer[] = {
    {"/G", 1, nullptr, 9, nullptr, nullptr},
    {"/G/Pos", 9, "Nr", -1, nullptr, nullptr},
    {"/H", 1, nullptr, -1, nullptr, nullptr},
    {"/H/Zeile", 5, "HNr", -1, nullptr, nullptr},
    {nullptr, -1, nullptr, -1, nullptr, nullptr},
};
const FormatDefZahl kNummer{{}, true, true, true, 5, -1, 3, -1, 1, -1, 8, 0, "", ""};
// The array has to be static: the record takes the address of its first element, and a local array
// would be gone once the lambda returns. A null pointer ends the value list. The "1" near the end
// is the standard value that RegistersTheStandardValueOfAMissingIndexField reads back.
const FormatDefEnumeration kHNrFormat = [] {
    static const char* const werte[] = {"1", "2", nullptr};
    return FormatDefEnumeration{{}, "", werte, nullptr, nullptr, nullptr, "1", 0};
}();

// Returned by value so that each test owns its table. The numbers 0 to 3 follow the order in the
// returned list, and the empty record at its end closes the table, because init() gets a bare
// pointer without a length.
std::vector<MetaFeldDef> indexFelder()
{
    MetaFeldDef nr = feldRecord(0, "Nr", "/G/Pos/Nr", 1, FORMAT_ZAHL, &kNummer);
    // The flag makes Nr the field by which a repetition of /G/Pos is found; its path and the name
    // in the container table have to agree with it.
    nr.indexFeld = true;
    MetaFeldDef wert = feldRecord(1, "Wert", "/G/Pos/Wert", 1, FORMAT_STRING, &textFormat());
    MetaFeldDef hnr = feldRecord(2, "HNr", "/H/Zeile/HNr", 1, FORMAT_ENUMERATION, &kHNrFormat);
    hnr.indexFeld = true;
    MetaFeldDef htext = feldRecord(3, "HText", "/H/Zeile/HText", 1, FORMAT_STRING, &textFormat());
    return {nr, wert, hnr, htext, MetaFeldDef{}};
}

// Loads the index form into a fresh application per test. The application works on pointers into
// the members, so the members have to stay in place while a test runs.
class RunStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        felder_ = indexFelder();
        // data() is taken after the assignment to felder_; assigning or growing the vector later
        // would leave this pointer dangling.
        tabellen_[0] = felder_.data();
        app_.init(indexApp(), tabellen_, kIndexContainer, nullptr);
    }

    IMetaDataValidierung* meta() { return app_.getRegelmengenMeta(); }

    // Declared before app_, so it is destroyed after it: the tables outlive the application that
    // was given their address.
    std::vector<MetaFeldDef> felder_;
    // One table and a null entry that ends the list, so the second element must stay null.
    const MetaFeldDef* tabellen_[2] = {nullptr, nullptr};
    MetaDatenartVZApp app_;
    ValidierungsModus modus_;
};

TEST(CheckRunState, EmptyRunAnswersNeutralValues)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    // Index maxima start at 1, row and USB maxima at 0. Level 7 lies deeper than anything
    // registered and still gives 1 instead of failing.
    EXPECT_EQ(1, state.getMaxIndex(0));
    EXPECT_EQ(1, state.getMaxIndex(7));
    EXPECT_EQ(0, state.getMaxZeile());
    EXPECT_EQ(0, state.getMaxUsb());
    for (const char* entity : {"USt2A", "Vorsatz", "UN", "FV"}) {
        EXPECT_FALSE(state.hasVorkommen(entity)) << entity;
        EXPECT_EQ(0, state.countVorkommen(entity, -2));
    }
    EXPECT_EQ(0, state.getHoechsteUsb({"USt2A", "UN"}));
    // A missing value reads as an empty string, so hasWert() is needed to tell it from a
    // registered empty one.
    EXPECT_EQ("", state.getWert(RtInternalIdentifier("ID", {1, 1}, -2)));
    EXPECT_EQ(nullptr, state.getApplikationsBedingung("Freigabe"));
}

// Follows two fields through addWert(): what is stored under the key, and how its indices spread
// over the level maxima, the row maximum and the occurrence counts.
TEST(CheckRunState, RegistersValuesMaximaAndOccurrences)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    // Index levels 0 to 2 are 1, 1 and 3; the final 1 is the row.
    const RtInternalIdentifier pos("E3100201", {1, 1, 3, 1}, -2);
    state.addWert(pos, "roh", "wert");
    // The same key again: the first value stays, as the reads of "wert" and "roh" below show.
    state.addWert(pos, "zweiter", "zweiter");
    // A different field raises level 1 to 4, as the level maxima are shared by the fields of the
    // run.
    state.addWert(RtInternalIdentifier("E3100101", {1, 4, 1}, -2), "7", "7");
    EXPECT_EQ("wert", state.getWert(pos));
    EXPECT_EQ("roh", state.getRohwert(pos));
    EXPECT_TRUE(state.hasWert(pos));
    // The last index is the row: it enters maxZeile, not maxIndex.
    EXPECT_EQ(1, state.getMaxIndex(0));
    EXPECT_EQ(4, state.getMaxIndex(1));
    EXPECT_EQ(3, state.getMaxIndex(2));
    EXPECT_EQ(1, state.getMaxIndex(3));
    EXPECT_EQ(1, state.getMaxZeile());
    // Counted along the layer indices, the USB number is position 0, so position 2 is index level
    // 1 with its maximum 4, not level 2 with its 3.
    EXPECT_EQ(4, state.getMaxIndexOderUsb(2));
    // The key is the USB number followed by the indices without the row, here {-2, 1, 1, 3}; the
    // mapped 1 is the highest row seen under it.
    EXPECT_EQ((std::map<std::vector<int>, int>{{{-2, 1, 1, 3}, 1}}), state.getZeilenMaxima().at("E3100201"));
    EXPECT_TRUE(state.hasVorkommen("USt2A"));
    EXPECT_EQ(1, state.countVorkommen("USt2A", -2));
    // Names the form does not know as fields take every level.
    state.addWert(RtInternalIdentifier("/USt2A/Liste", {1, 12}, -2), "X", "X");
    EXPECT_EQ(12, state.getMaxIndex(1));
}

// The attribute is applied on reading: "BBB" is registered once without one, and an identifier
// that names an attribute still finds that entry. "Art" turns it into "drei", an unknown attribute
// gives an empty string, and the raw value ignores the attribute.
TEST(CheckRunState, AttributeReadsGiveTheEnumerationAttribute)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    state.addWert(RtInternalIdentifier("E3000801", {1, 1, 1}, -2), "BBB", "BBB");
    const auto mitAttribut = [](const std::string& attribut) {
        return RtInternalIdentifier("E3000801", {1, 1, 1}, -2, SemanticIndexSpec(), attribut);
    };
    EXPECT_EQ("drei", state.getWert(mitAttribut("Art")));
    EXPECT_EQ("", state.getWert(mitAttribut("Nichts")));
    EXPECT_EQ("BBB", state.getWert(mitAttribut("")));
    EXPECT_EQ("BBB", state.getRohwert(mitAttribut("Art")));
}

TEST(CheckRunState, ExternalIdentifierCarriesThePath)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    const CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    // The name is replaced by the full path; indices, row included, and USB number go over
    // unchanged.
    const RtExternalIdentifier ext = state.toExternalIdentifier(RtInternalIdentifier("E3100101", {1, 4, 1}, -2));
    EXPECT_EQ("/USt2A/Liste/E3100101", ext.getName());
    EXPECT_EQ((std::vector<long>{1, 4, 1}), ext.getIndices());
    EXPECT_EQ(-2, ext.getUsb());
}

TEST(CheckRunState, TracksUnknownFieldsAndFormalErrors)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    const RtExternalIdentifier erstes("/X/Y", {1, 2}, -2);
    const RtExternalIdentifier zweites("/X/Y", {3}, 4);
    // Unknown fields are kept by name alone: the second identifier has other indices and another
    // USB number, yet the first stays the one on record. A null pointer is ignored.
    state.addUnbekanntesFeld(&erstes);
    state.addUnbekanntesFeld(&zweites);
    state.addUnbekanntesFeld(nullptr);
    ASSERT_EQ(1u, state.getUnbekannteFelder().size());
    EXPECT_EQ(erstes, state.getUnbekannteFelder().at("/X/Y"));

    const RtExternalIdentifier fehler("/USt2A/Liste/Pos/E3100201", {1, 2, 1, 1}, -2);
    state.addFormalFehler(&fehler);
    // Errors are first collected and then taken in as marks, so the marks are asked for after this
    // call.
    state.uebernehmeFormalFehler();
    const RtInternalIdentifier intern("E3100201", {1, 2, 1, 1}, -2);
    EXPECT_TRUE(state.isMarkiert(intern, false));
    EXPECT_FALSE(state.isVerwendbar(intern, false));
    // The containers above the faulty field, each with the leading part of its indices {1, 2, 1,
    // 1}. With false they count as unmarked, since the error is not their own; with true the error
    // beneath them counts.
    for (const RtInternalIdentifier& container :
         {RtInternalIdentifier("/USt2A/Liste/Pos", {1, 2, 1}, -2), RtInternalIdentifier("/USt2A/Liste", {1, 2}, -2),
          RtInternalIdentifier("/USt2A", {1}, -2)}) {
        EXPECT_FALSE(state.isMarkiert(container, false)) << container.getName();
        EXPECT_TRUE(state.isMarkiert(container, true)) << container.getName();
    }
    // The neighbouring repetition 3 has no error beneath it, so the mark must not spread over the
    // whole container.
    EXPECT_FALSE(state.isMarkiert(RtInternalIdentifier("/USt2A/Liste", {1, 3}, -2), true));
    std::set<const IIdentifier*> ids;
    // Gives back the errors as they were reported, with their paths; the containers marked through
    // them are not listed, hence the size of 1.
    state.getFormalFehlerIdentifiers(ids);
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ("/USt2A/Liste/Pos/E3100201", (*ids.begin())->getName());
}

// Marks asked for before and after more formal errors come in, and occurrences that differ
// from a marked one in a single part.
TEST(CheckRunState, MarksFollowTheFormalErrorsTakenIn)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    const RtInternalIdentifier erster("E3100201", {1, 2, 1, 1}, -2);
    const RtInternalIdentifier zweiter("E3100201", {1, 3, 1, 1}, -2);
    // Asked before any error is in: an answer remembered from here would make the check after the
    // first uebernehmeFormalFehler() fail.
    EXPECT_FALSE(state.isMarkiert(erster, true));
    const RtExternalIdentifier fehler("/USt2A/Liste/Pos/E3100201", {1, 2, 1, 1}, -2);
    state.addFormalFehler(&fehler);
    state.uebernehmeFormalFehler();
    EXPECT_TRUE(state.isMarkiert(erster, false));
    EXPECT_FALSE(state.isMarkiert(zweiter, true));
    const RtExternalIdentifier weiterer("/USt2A/Liste/Pos/E3100201", {1, 3, 1, 1}, -2);
    state.addFormalFehler(&weiterer);
    state.uebernehmeFormalFehler();
    // The second round adds to the marks and does not replace those of the first.
    EXPECT_TRUE(state.isMarkiert(erster, false));
    EXPECT_TRUE(state.isMarkiert(zweiter, false));
    EXPECT_TRUE(state.isMarkiert(RtInternalIdentifier("/USt2A/Liste", {1, 3}, -2), true));
    // Near misses, each off in one respect: another repetition, another row, one index fewer, USB
    // number 1 instead of -2, another field number, a name that is the beginning of a marked one,
    // an unmarked repetition of the container, a path cut inside its last element, and an empty
    // identifier. Names must match whole, not by their first characters.
    for (const RtInternalIdentifier& daneben :
         {RtInternalIdentifier("E3100201", {1, 4, 1, 1}, -2), RtInternalIdentifier("E3100201", {1, 2, 1, 2}, -2),
          RtInternalIdentifier("E3100201", {1, 2, 1}, -2), RtInternalIdentifier("E3100201", {1, 2, 1, 1}, 1),
          RtInternalIdentifier("E3100202", {1, 2, 1, 1}, -2), RtInternalIdentifier("E310020", {1, 2, 1, 1}, -2),
          RtInternalIdentifier("/USt2A/Liste", {1, 4}, -2), RtInternalIdentifier("/USt2A/Liste/Po", {1, 2, 1}, -2),
          RtInternalIdentifier("", {}, -2)}) {
        EXPECT_FALSE(state.isMarkiert(daneben, true)) << daneben.getName();
        EXPECT_TRUE(state.isVerwendbar(daneben, true)) << daneben.getName();
    }
}

TEST_F(RunStateTest, MetadataWithIndexFieldsSayHaveThem)
{
    // Answered from the loaded tables without a key lookup: the same as the key says.
    EXPECT_TRUE(meta()->hatIndexFelder());
    // any_cast throws if the key holds another type than bool, so the type of the answer is tested
    // along with its value.
    EXPECT_TRUE(boost::any_cast<bool>(app_.getWert("IndexFields")));
    EXPECT_EQ(boost::any_cast<bool>(app_.getWert("VZbasiert")), meta()->isVZbasiert());
}

TEST_F(RunStateTest, ResolvesSemanticIndexesByNormalisedValue)
{
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(meta(), &modus_, &darstellung);
    // Values of the index field Nr fill the semantic index: repetition 3 stands for -10, 5 for 1,5
    // and 6 for 0, each with USB number 1.
    state.addWert(RtInternalIdentifier("Nr", {1, 3, 1}, 1), "-0010", "-0010");
    state.addWert(RtInternalIdentifier("Nr", {1, 5, 1}, 1), "1,50", "1,50");
    state.addWert(RtInternalIdentifier("Nr", {1, 6, 1}, 1), "000", "000");
    state.addWert(RtInternalIdentifier("Wert", {1, 3, 1}, 1), "drei", "drei");
    // The placeholder at level 1 says that the repetition is still to be found; the text in the
    // specification is the Nr value to look for.
    const auto semantisch = [](const std::string& text) {
        return RtInternalIdentifier("Wert", {1, kIndexSemantischOffen, 1}, 1, SemanticIndexSpec(text), "");
    };
    const struct {
        const char* text;
        int wiederholung;
    } faelle[] = {{"-10", 3}, {"-0010", 3}, {"1,5", 5}, {"01,500", 5}, {"0", 6}, {"7", -5}, {"", -5}};
    // Both sides are compared in normalised form. "01,500" and the registered "1,50" both come
    // down to 1,5 and give repetition 5; "0" meets "000" at repetition 6. "7" and the empty text
    // match no registered value and give -5.
    for (const auto& fall : faelle) {
        EXPECT_EQ(fall.wiederholung, state.resolve(semantisch(fall.text)).getIndices()[1]) << fall.text;
    }
    // Reads resolve the semantic index themselves: "-10" leads to repetition 3 and from there to
    // the value "drei".
    EXPECT_EQ("drei", state.getWert(semantisch("-10")));
    EXPECT_TRUE(state.hasWert(semantisch("-10")));
    EXPECT_FALSE(state.hasWert(semantisch("7")));
    // A semantic index given by another field's occurrence takes that field's value.
    state.addWert(RtInternalIdentifier("HText", {1, 1, 1}, -2), "1,5", "1,5");
    // HText is a text field of another group with another USB number. Its value "1,5" is read
    // first and then looked up among the Nr values, which again gives repetition 5.
    const RtInternalIdentifier ueberFeld("Wert", {1, kIndexSemantischOffen, 1}, 1,
                                         SemanticIndexSpec(RtInternalIdentifier("HText", {1, 1, 1}, -2)), "");
    EXPECT_EQ(5, state.resolve(ueberFeld).getIndices()[1]);
    // Unresolvable indexes stay -5 towards the outside.
    EXPECT_EQ((std::vector<long>{1, -5, 1}), state.toExternalIdentifier(semantisch("9")).getIndices());
    // The value -10 was registered under other leading indices than {2}: a match is sought only
    // within the given surroundings.
    EXPECT_EQ(-5, state.getSemanticTable().resolve("/G/Pos", {2}, "-10"));
}

// A group whose index value is faulty could be the one that is sought, so a semantic reference
// that finds no match cannot simply count as missing.
TEST_F(RunStateTest, AnErroneousIndexValueMakesItsGroupUnusable)
{
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(meta(), &modus_, &darstellung);
    state.addWert(RtInternalIdentifier("Wert", {1, 2, 1}, 1), "x", "x");
    const RtExternalIdentifier fehler("/G/Pos/Nr", {1, 2, 1}, 1);
    state.addFormalFehler(&fehler);
    state.uebernehmeFormalFehler();
    // No Nr with the value 4 is registered; the unreadable Nr of repetition 2 leaves open whether
    // it would have matched.
    const RtInternalIdentifier semantisch("Wert", {1, kIndexSemantischOffen, 1}, 1, SemanticIndexSpec("4"), "");
    // The error came in with USB number 1 and is found here with -2.
    EXPECT_TRUE(state.getSemanticTable().isFehlerhaft(RtInternalIdentifier("Nr", {1, 2, 1}, -2)));
    EXPECT_FALSE(state.isVerwendbar(semantisch, false));
    // The plain index 2 needs no lookup by Nr, so the same field stays usable.
    EXPECT_TRUE(state.isVerwendbar(RtInternalIdentifier("Wert", {1, 2, 1}, 1), false));
}

TEST_F(RunStateTest, RegistersTheStandardValueOfAMissingIndexField)
{
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(meta(), &modus_, &darstellung);
    state.addWert(RtInternalIdentifier("HText", {1, 1, 1}, -2), "a", "a");
    // Called after the values are in, because the number of repetitions present decides whether
    // the standard value is filled in. Here HText shows one repetition of /H/Zeile without HNr,
    // which gets "1".
    state.ergaenzeIndexStandardwerte();
    EXPECT_EQ("1", state.getWert(RtInternalIdentifier("HNr", {1, 1, 1}, -2)));
    // Two repetitions: no standard value.
    CheckRunState zwei(meta(), &modus_, &darstellung);
    zwei.addWert(RtInternalIdentifier("HText", {1, 1, 1}, -2), "a", "a");
    zwei.addWert(RtInternalIdentifier("HText", {1, 2, 1}, -2), "b", "b");
    zwei.ergaenzeIndexStandardwerte();
    EXPECT_FALSE(zwei.hasWert(RtInternalIdentifier("HNr", {1, 1, 1}, -2)));
}

// Internal numbers are handed out in the order in which external ones first appear, not by size: 7
// becomes 1, 3 becomes 2, 9 becomes 3, and the second 3 gets its 2 again. toInternal() thus
// changes the state, and the order of its calls matters.
TEST_F(RunStateTest, UsbNumbersBecomeConsecutive)
{
    UsbNumbering numbering(meta());
    const int externe[] = {7, 3, 9, 3};
    const int interne[] = {1, 2, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(interne[i], numbering.toInternal(RtInternalIdentifier("Wert", {1, 1, 1}, externe[i])));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(externe[i], numbering.toExternal(RtInternalIdentifier("Wert", {1, 1, 1}, interne[i])));
    }
    // 42 was never handed out as an internal number; the answer is then 1, not the number passed
    // in.
    EXPECT_EQ(1, numbering.toExternal(RtInternalIdentifier("Wert", {1, 1, 1}, 42)));
    // -2 and 0 are passed through and use up no number.
    EXPECT_EQ(-2, numbering.toInternal(RtInternalIdentifier("Wert", {1, 1, 1}, -2)));
    EXPECT_EQ(0, numbering.toInternal(RtInternalIdentifier("Wert", {1, 1, 1}, 0)));
    // A field whose root has no USB level keeps its number.
    EXPECT_EQ(5, numbering.toInternal(RtInternalIdentifier("HText", {1, 1, 1}, 5)));
    // Counts distinct renumbered values: the repeated 3 counts once, and -2, 0 and the 5 of HText
    // do not count.
    EXPECT_EQ(3, numbering.getAnzahl());
    EXPECT_FALSE(numbering.hatKonflikt());
}

TEST_F(RunStateTest, MaxUsbCountsTheRegisteredNumbers)
{
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(meta(), &modus_, &darstellung);
    state.addWert(RtInternalIdentifier("Wert", {1, 1, 1}, 4), "a", "a");
    state.addWert(RtInternalIdentifier("Wert", {1, 1, 1}, 2), "b", "b");
    // The highest number, not how many there are: 4 and 2 give 4, and the smaller one added later
    // does not lower it.
    EXPECT_EQ(4, state.getMaxUsb());
    EXPECT_EQ(4, state.getMaxIndexOderUsb(0));
    // Takes the highest number over the named entities; H has no occurrence here and does not
    // disturb the result.
    EXPECT_EQ(4, state.getHoechsteUsb({"G", "H"}));
    EXPECT_EQ(1, state.countVorkommen("G", 4));
}

TEST(CheckRunState, RowMaximaFollowLaterValues)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    state.addWert(RtInternalIdentifier("E3100101", {1, 4, 1}, -2), "7", "7");
    // Read between two additions on purpose: the later rows must still show up in the next call.
    EXPECT_EQ((std::map<std::vector<int>, int>{{{-2, 1, 4}, 1}}), state.getZeilenMaxima().at("E3100101"));
    state.addWert(RtInternalIdentifier("E3100101", {1, 4, 3}, -2), "8", "8");
    state.addWert(RtInternalIdentifier("E3100101", {1, 2, 2}, -2), "9", "9");
    // A container has no row.
    state.addWert(RtInternalIdentifier("/USt2A/Liste", {1, 5}, -2), "X", "X");
    // Rows are grouped by the indices before them: {1, 4} had rows 1 and 3, {1, 2} had row 2.
    // getMaxZeile() below is the highest over these groups.
    EXPECT_EQ((std::map<std::vector<int>, int>{{{-2, 1, 2}, 2}, {{-2, 1, 4}, 3}}),
              state.getZeilenMaxima().at("E3100101"));
    EXPECT_EQ(1u, state.getZeilenMaxima().size());
    EXPECT_EQ(3, state.getMaxZeile());
}

// Names play no part in this index, only the USB number and the indices. {1, 2, 1} with -2 has to
// answer for {-2}, {-2, 1}, {-2, 1, 2} and {-2, 1, 2, 1}.
TEST(OccurrenceIndex, HoldsEveryPrefixOfOccurrencesAddedInAnyOrder)
{
    // Neighbours that share a prefix, then differ in USB number, length or an early index.
    const RtInternalIdentifier occurrences[] = {
        {"F", {1, 2, 1}, -2}, {"F", {1, 2, 2}, -2}, {"G", {1, 3}, -2}, {"F", {1, 2, 1}, 1},
        {"H", {}, -2},        {"F", {2, 2, 1}, -2}, {"K", {1, 2, 1, 4}, -2}, {"F", {1, 2, 1}, -2},
    };
    OccurrenceIndex index;
    for (const auto& id : occurrences) {
        index.add(id);
    }
    for (const auto& id : occurrences) {
        const std::vector<int> layer = id.toLayerIndices();
        for (std::size_t laenge = 1; laenge <= layer.size(); ++laenge) {
            const std::vector<int> prefix(layer.begin(), layer.begin() + static_cast<std::ptrdiff_t>(laenge));
            EXPECT_TRUE(index.contains(prefix, -1)) << id.getName() << " prefix length " << laenge;
        }
    }
    // Each of these mixes parts of several occurrences. {1, 3} would need USB number 1 before
    // index 3, and {-2, 1, 2, 2, 4} joins the row of one entry to the last index of another.
    EXPECT_FALSE(index.contains({1, 3}, -1));
    EXPECT_FALSE(index.contains({-2, 2, 3}, -1));
    EXPECT_FALSE(index.contains({-2, 1, 2, 2, 4}, -1));
}

TEST(CheckRunState, KeysThatDifferOnlyInOrderOrLevelKeepTheirOwnValues)
{
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    // Swapped indices, the USB number against an index, one index fewer, a container of the same indices.
    const std::pair<RtInternalIdentifier, const char*> werte[] = {
        {{"E3100101", {1, 2, 1}, -2}, "a"}, {{"E3100101", {1, 1, 2}, -2}, "b"}, {{"E3100101", {2, 1, 1}, -2}, "c"},
        {{"E3100101", {1, 2, 1}, 1}, "d"},  {{"E3100101", {-2, 2, 1}, 1}, "e"}, {{"E3100101", {1, 2}, -2}, "f"},
        {{"/USt2A/Liste", {1, 2, 1}, -2}, "g"},
    };
    // All values go in before the first read. As a repeated key keeps its first value, two keys
    // taken for one would show as the letter of the earlier one.
    for (const auto& [id, wert] : werte) {
        state.addWert(id, wert, wert);
    }
    for (const auto& [id, wert] : werte) {
        EXPECT_EQ(wert, state.getWert(id)) << id.getName() << " usb " << id.getUsb();
    }
    EXPECT_FALSE(state.hasWert(RtInternalIdentifier("E3100101", {1, 2, 2}, -2)));
    EXPECT_FALSE(state.hasWert(RtInternalIdentifier("E3100102", {1, 2, 1}, -2)));
}

TEST(CheckRunState, RepeatedKeysTakenBackLeaveTheOtherEntriesWhole)
{
    // Every key comes twice (the first value wins), long keys differ only beyond the sixth
    // index, and falling rows turn a name's keys into a map: a taken-back repeat must leave
    // the names, indices and texts of the entries around it as they were.
    const ValidierungsModus modus;
    const DarstellungsOptionen darstellung(',', DarstellungsInformation(), 2023);
    CheckRunState state(fixture().getRegelmengenMeta(), &modus, &darstellung);
    const std::string lang = "/USt2A/Liste"; // a container, handed over without its metadata
    std::map<RtInternalIdentifier, std::string> erwartet;
    for (int i = 80; i >= 1; --i) {
        // Eight indices with the same first seven; the last alone tells the 80 keys apart.
        const std::vector<int> langeIndices = {1, 1, 1, 1, 1, 1, 2, i};
        const RtInternalIdentifier feld("E3100101", {1, 2, i}, -2);
        for (const char* runde : {"erst", "zweit"}) {
            const std::string wert = std::string(runde) + std::to_string(i);
            // The strings are handed over as temporaries, so wert itself stays intact for the
            // calls below.
            state.addWert(lang, langeIndices.data(), langeIndices.size(), -2, std::string(wert), std::string(wert),
                          nullptr, nullptr);
            state.addWert(feld, wert, wert);
            // emplace() leaves an existing entry alone, so the expectation follows the same rule
            // as the state: for i = 80 it keeps "erst80" and drops "zweit80".
            erwartet.emplace(RtInternalIdentifier(lang, langeIndices, -2), wert);
            erwartet.emplace(feld, wert);
        }
    }
    for (const auto& [id, wert] : erwartet) {
        ASSERT_EQ(wert, state.getWert(id)) << id.getName() << " " << id.getIndices().back();
        ASSERT_EQ(wert, state.getRohwert(id)) << id.getName();
    }
    EXPECT_FALSE(state.hasWert(RtInternalIdentifier(lang, {1, 1, 1, 1, 1, 1, 3, 1}, -2)));
    EXPECT_FALSE(state.hasWert(RtInternalIdentifier(lang, {1, 1, 1, 1, 1, 1, 2}, -2)));
    // Row 80 comes first and the falling rows after it must not lower the maximum.
    EXPECT_EQ((std::map<std::vector<int>, int>{{{-2, 1, 2}, 80}}), state.getZeilenMaxima().at("E3100101"));
    EXPECT_EQ(1u, state.getZeilenMaxima().size());
}

// The single occurrence is held as {-2, 3, 5, 1}. A level of -1 asks for an exact prefix; level n
// frees position n + 1, since position 0 is the USB number.
TEST(OccurrenceIndex, FindsPrefixesExactlyOrWithOneWildcard)
{
    OccurrenceIndex index;
    index.add(RtInternalIdentifier("F", {3, 5, 1}, -2));
    EXPECT_TRUE(index.contains({-2}, -1));
    EXPECT_TRUE(index.contains({-2, 3}, -1));
    EXPECT_TRUE(index.contains({-2, 3, 5, 1}, -1));
    EXPECT_FALSE(index.contains({-2, 1, 5}, -1));
    // Level 0 makes position 1 a wildcard.
    EXPECT_TRUE(index.contains({-2, 1, 5}, 0));
    EXPECT_FALSE(index.contains({-2, 1, 6}, 0));
    // The wildcard position would be the last element: tested exactly.
    EXPECT_FALSE(index.contains({-2, 3, 6}, 1));
    EXPECT_TRUE(index.contains({-2, 3, 5}, 1));
    // A query longer than the occurrence is not a prefix of it, and the empty query matches
    // nothing.
    EXPECT_FALSE(index.contains({-2, 3, 5, 1, 1}, -1));
    EXPECT_FALSE(index.contains({}, -1));
}

// The index as it was built first, one set of vectors per prefix length: what the table of
// fixed records has to answer alike.
class PrefixSetsIndex {
public:
    void add(const RtInternalIdentifier& id)
    {
        const std::vector<int> layer = id.toLayerIndices();
        if (ebenen_.size() < layer.size()) {
            ebenen_.resize(layer.size());
        }
        for (std::size_t k = 0; k < layer.size(); ++k) {
            ebenen_[k].insert(std::vector<int>(layer.begin(), layer.begin() + static_cast<std::ptrdiff_t>(k) + 1));
        }
    }
    bool contains(const std::vector<int>& prefix, int level)
    {
        if (level < 0) {
            return enthaelt(prefix);
        }
        const auto position = static_cast<std::size_t>(level) + 1;
        // The wildcard copies for a position are made once, on its first query. Occurrences added
        // after that get no copies for it, so a wildcard query at that level does not find them
        // through a copy; the index under test has to answer the same way.
        if (erweitert_.insert(position).second) {
            // Starts at k = position because ebenen_[k] holds prefixes of length k + 1, the
            // shortest that have an element there.
            for (std::size_t k = position; k < ebenen_.size(); ++k) {
                // Elements of a set cannot be changed in place, so the copies are altered in a
                // vector and then inserted beside the originals.
                std::vector<std::vector<int>> platzhalter(ebenen_[k].begin(), ebenen_[k].end());
                for (auto& p : platzhalter) {
                    p[position] = kIndexSemantischOffen;
                }
                ebenen_[k].insert(platzhalter.begin(), platzhalter.end());
            }
        }
        // With {-2, 3, 6} and level 1 the wildcard would fall on the last element, position 2, and
        // the prefix is looked up as it stands. A level beyond the prefix ends here too, which
        // keeps the write to muster[position] in range.
        if (position + 1 >= prefix.size()) {
            return enthaelt(prefix);
        }
        std::vector<int> muster = prefix;
        muster[position] = kIndexSemantischOffen;
        return enthaelt(muster);
    }

private:
    bool enthaelt(const std::vector<int>& prefix) const
    {
        // The order of the tests matters: for an empty prefix size() - 1 would wrap around, and a
        // prefix longer than any added one has no set to look in.
        return !prefix.empty() && prefix.size() <= ebenen_.size() && ebenen_[prefix.size() - 1].count(prefix) != 0;
    }
    // ebenen_[k] holds the prefixes of length k + 1.
    std::vector<std::set<std::vector<int>>> ebenen_;
    std::set<std::size_t> erweitert_;
};

TEST(OccurrenceIndex, AnswersAsOneSetOfPrefixesPerLength)
{
    // Random runs of additions and queries: shallow and deep occurrences (beyond the fixed
    // records), repeats, wildcard values in the data, queries before and after additions.
    std::mt19937 zufall(7);
    const auto zahl = [&zufall](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    for (int lauf = 0; lauf < 40; ++lauf) {
        OccurrenceIndex index;
        PrefixSetsIndex erwartet;
        for (int schritt = 0; schritt < 400; ++schritt) {
            // Every fourth run goes up to 11 indices, the others up to 6; 0 leaves an occurrence
            // with just its USB number.
            std::vector<int> werte(static_cast<std::size_t>(zahl(0, lauf % 4 == 0 ? 11 : 6)));
            for (int& w : werte) {
                // About one value in ten is the wildcard itself. The others come from 1 to 3, a
                // range small enough that prefixes often coincide and queries find matches.
                w = zahl(0, 9) == 0 ? kIndexSemantischOffen : zahl(1, 3);
            }
            const int usb = zahl(0, 3) == 0 ? 1 : -2;
            if (zahl(0, 2) == 0) {
                const RtInternalIdentifier id("F", werte, usb);
                index.add(id);
                erwartet.add(id);
                continue;
            }
            // A query needs the USB number in front, the form toLayerIndices() gives; the
            // identifier above carries it separately.
            werte.insert(werte.begin(), usb);
            // -1 asks exactly; levels up to 4 may also lie at or beyond the end of a short prefix,
            // which tests the exact fallback.
            const int ebene = zahl(-1, 4);
            ASSERT_EQ(erwartet.contains(werte, ebene), index.contains(werte, ebene))
                << "lauf " << lauf << " schritt " << schritt << " ebene " << ebene << " laenge " << werte.size();
        }
    }
}

} // namespace
} // namespace runtimetest

namespace runtimetest {
namespace {

TEST(RunIdentifiers, IndexHelpers)
{
    EXPECT_EQ((std::vector<int>{1, 2, -3}), parseIndexList("1,2,-3"));
    // A bad or empty element throws instead of being skipped, so a typing error cannot shift the
    // later indices.
    EXPECT_THROW(parseIndexList("1,x"), boost::bad_lexical_cast);
    EXPECT_THROW(parseIndexList("1,,2"), boost::bad_lexical_cast);
    EXPECT_TRUE(equalIndicesFrom({1, 2, 3}, {9, 2, 3}, 1));
    EXPECT_FALSE(equalIndicesFrom({1, 2, 3}, {9, 2, 3}, 0));
    // Starting at the end leaves nothing to compare, and that counts as unequal. Vectors of
    // different length are unequal as well, even where one begins with the other.
    EXPECT_FALSE(equalIndicesFrom({1, 2}, {1, 2}, 2));
    EXPECT_FALSE(equalIndicesFrom({1, 2}, {1, 2, 3}, 0));
    const RtInternalIdentifier id("F", {4, 5, 6}, 7);
    std::vector<int> schicht;
    // USB number first, then the indices without the last: {4, 5, 6} with 7 gives {7, 4, 5}, the
    // key under which rows are grouped.
    containerLayerIndices(id, schicht);
    EXPECT_EQ((std::vector<int>{7, 4, 5}), schicht);
    schicht.clear();
    layerIndices(id, schicht);
    EXPECT_EQ((std::vector<int>{7, 4, 5, 6}), schicht);
    EXPECT_EQ(6, lastIndex(id));
    // The first path element without its slash, the form that hasVorkommen() and countVorkommen()
    // are given.
    EXPECT_EQ("FV", entityName("/FV/Aufst_aller_vertr_Unt/Einz/E3300201"));
    EXPECT_EQ("USt2A", entityName("/USt2A"));
    const RtExternalIdentifier extern_("/USt2A/Allg/E3000601", {1, 1, 1}, -2);
    // The way back from toExternalIdentifier(): the path shrinks to the field name, while indices
    // and USB number stay.
    EXPECT_EQ(RtInternalIdentifier("E3000601", {1, 1, 1}, -2),
              toInternalIdentifier(*fixture().getRegelmengenMeta(), extern_));
}

} // namespace
} // namespace runtimetest
