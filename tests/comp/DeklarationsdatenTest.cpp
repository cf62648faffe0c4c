// The in-memory model of a delivery: identifiers, blocks, tax returns, lists.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>


#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/OXAMurnDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/PfadTexte.h"
#include "host/HostLogger.h"

namespace tavo::oxa2 {
namespace {

using Indices = OXAIdentifier::Indices;

// An identifier of another type than the block's own, as the payload reader hands them in.
class FremderIdentifier final : public korvelrules_51_0::IIdentifier {
public:
    FremderIdentifier(std::string name, Indices indices, int usb) : name_(std::move(name)), indices_(std::move(indices)), usb_(usb) {}
    // Takes the three parts through the getters and stores them by value, so the object stays
    // usable after id is destroyed.
    explicit FremderIdentifier(const OXAIdentifier& id) : FremderIdentifier(id.getName(), id.getIndices(), id.getUsb()) {}
    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return usb_; }
    // The caller owns the returned object, as the interface hands it out as a raw pointer.
    IIdentifier* clone() const override { return new FremderIdentifier(*this); }

private:
    std::string name_;
    Indices indices_;
    int usb_;
};

// The address of a temporary identifier, valid for the full expression.
const OXAIdentifier* ptr(const OXAIdentifier& id)
{
    return &id;
}

// The USB number weighs more than the indices: "/B" with {2} at USB 0 sorts before "/B" with {1}
// at USB 1. Among index lists a prefix comes first, so {1} < {1, 1} < {2}.
TEST(OXAIdentifierTest, OrdersByNameThenUsbThenIndices)
{
    // Each identifier sorts before the next one.
    const std::vector<OXAIdentifier> ordered = {
        OXAIdentifier("/A", Indices{2}),
        OXAIdentifier("/B", Indices{1}, -2),
        OXAIdentifier("/B", Indices{1}, 0),
        OXAIdentifier("/B", Indices{1, 1}, 0),
        OXAIdentifier("/B", Indices{2}, 0),
        OXAIdentifier("/B", Indices{1}, 1),
    };
    // Neighbours are compared in both directions, because a strict order must answer true one way
    // and false the other. Pairs further apart follow in the nested loop below.
    for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_TRUE(ordered[i] < ordered[i + 1]) << "position " << i;
        EXPECT_FALSE(ordered[i + 1] < ordered[i]) << "position " << i;
        EXPECT_NE(ordered[i], ordered[i + 1]);
    }
    EXPECT_EQ(OXAIdentifier("/B", Indices{1, 1}, 0), OXAIdentifier("/B", Indices{1, 1}, 0));

    // The order answers alike whichever side is seen as OXAIdentifier and which as any identifier
    // (as the engine's are).
    struct Fremd : korvelrules_51_0::IIdentifier {
        explicit Fremd(const OXAIdentifier& id) : name(id.getName()), indices(id.getIndices()), usb(id.getUsb()) {}
        const std::string& getName() const override { return name; }
        const std::vector<long>& getIndices() const override { return indices; }
        int getUsb() const override { return usb; }
        IIdentifier* clone() const override { return new Fremd(*this); }
        std::string name;
        std::vector<long> indices;
        int usb;
    };
    // One comparator object takes both identifier types on either side, so a sorted container of
    // OXAIdentifier can be searched with a foreign identifier without converting it first.
    const IdentifierLess less;
    for (const OXAIdentifier& a : ordered) {
        for (const OXAIdentifier& b : ordered) {
            const Fremd fa(a);
            const Fremd fb(b);
            // The list is in order, so its positions give the answer.
            const bool ab = less(a, b);
            // Both references point into the same vector, so comparing their addresses compares
            // their positions. When a and b are the same element the answer is false, which also
            // covers that nothing sorts before itself.
            EXPECT_EQ(ab, &a < &b) << a.getName() << " " << b.getName();
            EXPECT_EQ(less(fa, fb), ab);
            EXPECT_EQ(less(a, fb), ab);
            EXPECT_EQ(less(fa, b), ab);
            // The cast hides the static type of a, so the overload for any identifier is chosen
            // although the object is an OXAIdentifier.
            EXPECT_EQ(less(static_cast<const korvelrules_51_0::IIdentifier&>(a), b), ab);
        }
    }
}

// With true the constructor writes a 1 for each path segment: "/Vorsatz/Rueck/Art" has three,
// giving {1, 1, 1}. With false it writes two ones whatever the depth, as the default constructor
// does.
TEST(OXAIdentifierTest, ConstructorsFillIndicesAsDocumented)
{
    EXPECT_EQ(OXAIdentifier().getIndices(), (Indices{1, 1}));
    EXPECT_EQ(OXAIdentifier().getUsb(), -2);
    EXPECT_EQ(OXAIdentifier("/Vorsatz/Rueck/Art", true).getIndices(), (Indices{1, 1, 1}));
    EXPECT_EQ(OXAIdentifier("/Vorsatz/Rueck/Art", false).getIndices(), (Indices{1, 1}));
    // A name without a slash has no segments to count, so the list stays empty. Such an identifier
    // can be built but is refused later, see RefusesEmptyIndices.
    EXPECT_TRUE(OXAIdentifier("ohneSchraegstrich", true).getIndices().empty());
    // The cast picks the constructor for print identifiers, since a bare nullptr names no type. A
    // null source gives the same identifier as the default constructor.
    EXPECT_EQ(OXAIdentifier(static_cast<const plugin2::iface::IPrintIdentifier*>(nullptr)),
              OXAIdentifier());
    EXPECT_EQ(OXAIdentifier("DEFAULT", false).getGruppe(), "DEFAULT");

    const OXAIdentifier original("/X/Y", Indices{3, 4}, 7);
    // The round trip through clone and the interface constructor must keep name, indices and USB
    // number; the unique_ptr takes over the clone.
    std::unique_ptr<korvelrules_51_0::IIdentifier> copy(original.clone());
    EXPECT_EQ(OXAIdentifier(*copy), original);
}

// Lists of ones are shared between identifiers, other lists are their own: every way of making,
// copying, moving and assigning an identifier keeps its indices, also after the source is gone,
// and the order and equality do not depend on which kind of list an identifier holds.
TEST(OXAIdentifierTest, CopiesMovesAndAssignmentsKeepTheIndices)
{
    // The lists cover ones in several lengths, lists that leave the ones at the first, second or
    // last place, and a negative index. Indices(16, 1) with parentheses means sixteen ones; braces
    // would mean the two values 16 and 1.
    const std::vector<Indices> listen = {
        {1}, {1, 1}, {1, 2}, {2, 1}, {1, 1, -5}, Indices(16, 1), Indices(17, 1), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
    };
    for (const Indices& indices : listen) {
        // Adds the current list to the failure messages inside the loop, which otherwise would not
        // tell which list failed.
        SCOPED_TRACE(::testing::PrintToString(indices));
        // Lives on the heap so that it can be destroyed before the checks, while the objects made
        // from it stay in scope.
        auto quelle = std::make_unique<OXAIdentifier>("/Gruppe/Untergruppe/Feld", indices, 3);
        const OXAIdentifier kopie(*quelle);
        // The two assignment targets start differently, here with a list of its own ({7, 7}) and
        // below with a list of ones ({1}), so assigning has to replace either kind by either kind.
        OXAIdentifier zugewiesen("/X", Indices{7, 7});
        zugewiesen = *quelle;
        // The move gets its own copy as source, because a moved-from identifier must not be read
        // again and quelle is still needed below.
        OXAIdentifier bewegtQuelle(*quelle);
        const OXAIdentifier bewegt(std::move(bewegtQuelle));
        OXAIdentifier bewegtZugewiesenQuelle(*quelle);
        OXAIdentifier bewegtZugewiesen("/Y", Indices{1});
        bewegtZugewiesen = std::move(bewegtZugewiesenQuelle);
        OXAIdentifier selbst(*quelle);
        const OXAIdentifier& selbstReferenz = selbst;
        // Self-assignment must not release the list before copying it. The detour over a reference
        // keeps compilers from warning about the plain form.
        selbst = selbstReferenz;
        const OXAIdentifier ausSchnittstelle(static_cast<const korvelrules_51_0::IIdentifier&>(*quelle));
        const FremderIdentifier fremd(quelle->getName(), indices, 3);
        const OXAIdentifier ausFremdem(static_cast<const korvelrules_51_0::IIdentifier&>(fremd));
        // From here on a result that still pointed into the source would read freed memory.
        quelle.reset();
        for (const OXAIdentifier* id : std::vector<const OXAIdentifier*>{&kopie, &zugewiesen, &bewegt, &bewegtZugewiesen, &selbst, &ausSchnittstelle, &ausFremdem}) {
            EXPECT_EQ(id->getIndices(), indices);
            EXPECT_EQ(id->getName(), "/Gruppe/Untergruppe/Feld");
            EXPECT_EQ(id->getUsb(), 3);
            EXPECT_TRUE(*id == kopie);
            // Neither side being less than the other is how an ordered container recognises equal
            // keys, so this has to agree with operator== for the foreign identifier as well.
            EXPECT_FALSE(IdentifierLess()(*id, kopie));
            EXPECT_FALSE(IdentifierLess()(kopie, *id));
            EXPECT_FALSE(IdentifierLess()(static_cast<const korvelrules_51_0::IIdentifier&>(fremd), *id));
            EXPECT_FALSE(IdentifierLess()(*id, static_cast<const korvelrules_51_0::IIdentifier&>(fremd)));
        }
    }
    // The order of the index lists is that of std::vector, whichever kind of list each side holds.
    for (const Indices& a : listen) {
        for (const Indices& b : listen) {
            const OXAIdentifier links("/F", a);
            const OXAIdentifier rechts("/F", b);
            // The USB number has to match the one links gets by default; otherwise it would decide
            // before the indices are looked at.
            const FremderIdentifier fremd("/F", b, OXAIdentifier::kKeinUsb);
            EXPECT_EQ(IdentifierLess()(links, rechts), a < b);
            EXPECT_EQ(IdentifierLess()(links, static_cast<const korvelrules_51_0::IIdentifier&>(fremd)), a < b);
            // IdentifierTeile is a third form of key the comparator takes. It is tried on the left
            // and on the right, since each side needs its own overload.
            EXPECT_EQ(IdentifierLess()(IdentifierTeile(fremd), links), b < a);
            EXPECT_EQ(IdentifierLess()(links, IdentifierTeile(fremd)), a < b);
            EXPECT_EQ(links == rechts, a == b);
        }
    }
}

// The table finds each of its texts, always the same one, and nothing else: not names that
// share its texts' ends, middles or lengths (which its hash reads), nor prefixes, extensions or
// texts with a NUL.
TEST(PfadTexteTest, FindsEachPathAndNothingElse)
{
    // "/Vorsatz/StNr" is listed twice on purpose, and the empty text is a regular entry that must
    // be found.
    std::vector<std::string> pfade = {"/A", "/Vorsatz/StNr", "/USt2A/Allg/Unternehmen/E3000901",
                                      "/USt2A/Umsaetze/Tabelle/Ums_allg/E3003303", "/Vorsatz/StNr", ""};
    for (int k = 0; k < 5000; ++k) {
        // The number of the group follows from k: k = 51 gives "/Gruppe1/Untergruppe/E3000051".
        // The last name is E3004999 in group 49.
        pfade.push_back("/Gruppe" + std::to_string(k % 50) + "/Untergruppe/E" + std::to_string(3000000 + k));
    }
    const PfadTexte texte(pfade);
    // Of the 5006 texts 5005 are distinct, because the repeated one is stored once.
    EXPECT_EQ(texte.size(), pfade.size() - 1);
    for (const std::string& pfad : pfade) {
        const std::string* gefunden = texte.finde(pfad);
        ASSERT_NE(gefunden, nullptr) << pfad;
        EXPECT_EQ(*gefunden, pfad);
        // Searching with a fresh copy shows that the content decides and not the address. The
        // returned pointer must be the same as before, so callers can compare the table's texts by
        // pointer.
        EXPECT_EQ(texte.finde(std::string(pfad)), gefunden);
    }
    // "/Vorsatz/StNr" has 13 characters, so length 14 takes in the NUL, which the constructor
    // without a length would cut off. E3000002 exists in group 2 but not in group 1, and E3005000
    // is one past the last generated number.
    const std::vector<std::string> fehlen = {
        "/B", "/Vorsatz/StN", "/Vorsatz/StNrX", "/vorsatz/StNr", "X/USt2A/Allg/Unternehmen/E3000901",
        "/USt2A/Allg/Unternehmer/E3000901", "/USt2B/Umsaetze/Tabelle/Ums_allg/E3003303",
        std::string("/Vorsatz/StNr\0", 14), "/Gruppe1/Untergruppe/E3000002", "/Gruppe0/Untergruppe/E3005000"};
    for (const std::string& name : fehlen) {
        EXPECT_EQ(texte.finde(name), nullptr) << name;
    }
    // In an empty table even the empty text is missing, while the filled one above finds it. The
    // lookup must cope with having no entries at all.
    const PfadTexte leer({});
    EXPECT_EQ(leer.finde(""), nullptr);
    EXPECT_EQ(leer.finde("/A"), nullptr);
}

TEST(OXAIdentifierTest, RefusesEmptyIndices)
{
    // Caught by hand rather than with EXPECT_THROW because the message is compared too. FAIL
    // leaves the test by returning, so the catch block does not swallow it.
    try {
        OXAIdentifier("/X", Indices{});
        FAIL() << "empty indices were accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Es muss immer mindestens ein Index angegeben werden");
    }
    // The bool constructor is the way to get an identifier without indices. Converting it through
    // the interface, reading with it and writing with it all have to refuse it.
    const OXAIdentifier ohneIndex("ohneSchraegstrich", true);
    EXPECT_THROW(OXAIdentifier{static_cast<const korvelrules_51_0::IIdentifier&>(ohneIndex)}, std::invalid_argument);
    OXADaten block("");
    EXPECT_THROW(block.getWert(&ohneIndex), std::invalid_argument);
    EXPECT_THROW(block.addWert(&ohneIndex, "x"), std::invalid_argument);
}

// One row of the path table: the identifier's parts and the two texts expected for it, indiziert
// with an index at each segment and kurz with the last segment and its outer indices.
struct PfadFall {
    const char* name;
    Indices indices;
    int usb;
    const char* indiziert;
    const char* kurz;
};

class PathTextTest : public ::testing::TestWithParam<PfadFall> {};

TEST_P(PathTextTest, WritesIndexedAndShortPaths)
{
    const PfadFall& fall = GetParam();
    const OXAIdentifier id(fall.name, fall.indices, fall.usb);
    EXPECT_EQ(textOfIdentifierIndexed(id), fall.indiziert);
    EXPECT_EQ(textOfIdentifier(id), fall.kurz);
}

// The indexed path gives the first index to the first segment and the last to the last; with too
// few indices a middle segment gets [*], as in "/A[2]/B[*]/C[3]", and a negative index becomes 0.
// The short path shows the first and last index, so {1, 2, 3} gives 1.3 and {-5} gives -5.-5. USB
// -2 adds no suffix, 4 adds @4, and the smallest int is written as @-2. That value is spelled as a
// subtraction because 2147483648 does not fit into an int.
INSTANTIATE_TEST_SUITE_P(
    Tables, PathTextTest,
    ::testing::Values(PfadFall{"/Vorsatz/StNr", {1, 1}, -2, "/Vorsatz[1]/StNr[1]", "StNr/1.1"},
                      PfadFall{"/A/B/C", {2, 3}, -2, "/A[2]/B[*]/C[3]", "C/2.3"},
                      PfadFall{"/A/B/C", {1, 2, 3}, 4, "/A[1]/B[2]/C[3]", "C/1.3@4"},
                      PfadFall{"/A/B", {-5, 2}, -2147483647 - 1, "/A[0]/B[2]", "B/-5.2@-2"},
                      PfadFall{"/A", {-5}, 0, "/A[0]", "A/-5.-5@0"},
                      PfadFall{"kein", {1}, -2, "", "kein/1.1"}));

// The first segment is the text between the first and second slash, so "/Vorsatz" with its single
// slash has none. The short name is what follows the last slash, or the whole name if there is no
// slash.
TEST(OXAIdentifierTest, KurznameAndFirstSegment)
{
    EXPECT_EQ(getKurzname(OXAIdentifier("/Vorsatz/StNr", false)), "StNr");
    EXPECT_EQ(getKurzname(OXAIdentifier("StNr", false)), "StNr");
    EXPECT_EQ(getErstesSegment(OXAIdentifier("/Vorsatz/StNr", false)), "Vorsatz");
    EXPECT_EQ(getErstesSegment(OXAIdentifier("/Vorsatz", false)), "");
}

TEST(OXADatenTest, StoresLooksUpAndIteratesInIdentifierOrder)
{
    OXADaten block("/Korvel[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]");
    const OXAIdentifier b("/B", Indices{1});
    const OXAIdentifier a2("/A", Indices{2});
    const OXAIdentifier a1("/A", Indices{1});
    // The values go in as B, A2, A1, so the order read back below has to come from the block and
    // not from the insertion.
    block.addWert(&b, "b");
    block.addWert(&a2, "erst");
    // A second addWert for the same identifier replaces the value, and a null identifier stores
    // nothing.
    block.addWert(&a2, "a2");
    block.addWert(&a1, "a1");
    block.addWert(nullptr, "ignoriert");

    EXPECT_EQ(block.getWert(&a2), "a2");
    EXPECT_EQ(block.getWert(nullptr), "");
    // A missing value reads as an empty text, just like the null identifier, so getWert does not
    // tell a missing field from an empty one.
    EXPECT_EQ(block.getWert(ptr(OXAIdentifier("/C", Indices{1}))), "");

    std::vector<std::string> werte;
    // The caller owns the iterator. It starts on the first value, which is why the loop tests
    // isValid before it reads.
    std::unique_ptr<korvelrules_51_0::IDatenIterator> it(block.createIterator());
    for (; it->isValid(); it->next()) {
        werte.push_back(it->getIdentifier()->getName() + "=" + it->getWert());
    }
    EXPECT_EQ(werte, (std::vector<std::string>{"/A=a1", "/A=a2", "/B=b"}));
    // Past the end the identifier is null, so it may be dereferenced only while isValid holds.
    EXPECT_EQ(it->getIdentifier(), nullptr);

    std::unique_ptr<plugin2::iface::IPrintDatenIterator> print(block.createPrintDatenIterator());
    ASSERT_TRUE(print->isValid());
    EXPECT_EQ(print->getIdentifier()->getIndices(), (Indices{1}));
    EXPECT_EQ(print->getWert(), "a1");

    // Unlike addWert, insertWert keeps a value that is already there and reports by its result
    // whether it stored the new one.
    EXPECT_TRUE(block.insertWert(ptr(OXAIdentifier("/C", Indices{1})), "erst"));
    EXPECT_FALSE(block.insertWert(ptr(OXAIdentifier("/C", Indices{1})), "zweit"));
    EXPECT_EQ(block.getWert(ptr(OXAIdentifier("/C", Indices{1}))), "erst");

    // The block's own path is put before the indexed path of the identifier. A null identifier
    // gives an empty text, without the block path.
    EXPECT_EQ(block.getPfad(ptr(OXAIdentifier("/Vorsatz/StNr", Indices{1, 1}))),
              "/Korvel[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]/Vorsatz[1]/StNr[1]");
    EXPECT_EQ(block.getPfad(ptr(OXAIdentifier("/A/B", Indices{-5, 1}))),
              "/Korvel[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]/A[0]/B[1]");
    EXPECT_EQ(block.getPfad(nullptr), "");
}

TEST(OXADatenTest, CopyIsDeep)
{
    OXADaten block("/p");
    block.setNutzdatenTicket("T1");
    block.addZusatzInfo("Info");
    const OXAIdentifier id("/A", Indices{1});
    block.addWert(&id, "1");
    block.getMurnDaten().setMurnId("M");
    // The original is changed after the copy, in its values and in its nested data, so anything
    // shared between the two would show up as "2" or "N" in the copy.
    OXADaten copy(block);
    block.addWert(&id, "2");
    block.getMurnDaten().setMurnId("N");
    EXPECT_EQ(copy.getWert(&id), "1");
    EXPECT_EQ(copy.getMurnDaten().getMurnId(), "M");
    EXPECT_EQ(copy.getNutzdatenTicket(), "T1");
    EXPECT_EQ(copy.getZusatzInfos(), std::vector<std::string>{"Info"});
}


// Many values, far more than a first buffer holds, in a scrambled order with repeats and
// identifiers that differ only in their USB number or in one index: the block answers as an
// ordered map of the same identifiers does (the last addWert wins, the first insertWert stays),
// and a copy keeps answering after the original is gone.
TEST(OXADatenTest, ManyScrambledValuesAnswerAsAnOrderedMap)
{
    // The reference model: the same operations go into this map, ordered by the same comparator,
    // and the block must agree with it in the end.
    std::map<OXAIdentifier, std::string, IdentifierLess> erwartet;
    auto block = std::make_unique<OXADaten>("/p");
    block->setVersion("V");
    block->setAnhaengeVersion("2");
    unsigned zufall = 12345;
    for (int k = 0; k < 5000; ++k) {
        // A fixed start value makes each run draw the same sequence, so a failure can be repeated.
        // The arithmetic is unsigned because it is meant to wrap around.
        zufall = zufall * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after few steps, so they are shifted out.
        // 5000 draws from 400 values bring each identifier back many times.
        const unsigned z = (zufall >> 8) % 400;
        // z fixes all parts of the identifier. For z = 39 that is "/Feld2/Unterfeld" with indices
        // {5, 1} and, as 39 is odd, USB 39 % 4 = 3; an even z gets no USB number.
        const OXAIdentifier id("/Feld" + std::to_string(z % 37) + "/Unterfeld", Indices{z % 5 + 1, z % 3 + 1},
                               z % 2 == 0 ? OXAIdentifier::kKeinUsb : static_cast<int>(z % 4));
        const std::string wert = "w" + std::to_string(k);
        if (k % 7 == 0) {
            // emplace leaves an existing entry alone and returns true in second when it added one,
            // which is the contract insertWert is held to.
            EXPECT_EQ(block->insertWert(&id, wert), erwartet.emplace(id, wert).second);
        } else if (k % 3 == 0) {
            const FremderIdentifier fremd(id);  // as the payload reader hands them in
            block->addWert(&fremd, wert);
            erwartet[id] = wert;
        } else {
            block->addWert(&id, wert);
            erwartet[id] = wert;
        }
    }
    const OXADaten copy(*block);
    block.reset();

    EXPECT_EQ(copy.getVersion(), "V");
    EXPECT_EQ(copy.getAnhaengeVersion(), "2");
    // Has to stop the test on failure: soll runs in step with the block's iterator below and would
    // pass the end of the map if the sizes differed.
    ASSERT_EQ(copy.getWerte().size(), erwartet.size());
    auto soll = erwartet.begin();
    std::unique_ptr<korvelrules_51_0::IDatenIterator> it(copy.createIterator());
    for (; it->isValid(); it->next(), ++soll) {
        // The cast is unchecked and relies on the block handing out its own OXAIdentifier objects,
        // whatever type they were added with.
        ASSERT_TRUE(*static_cast<const OXAIdentifier*>(it->getIdentifier()) == soll->first);
        EXPECT_EQ(it->getWert(), soll->second);
        EXPECT_EQ(copy.getWert(&soll->first), soll->second);
        EXPECT_EQ(copy.getWert(it->getIdentifier()), soll->second);  // the block's own identifier
        const FremderIdentifier fremd(soll->first);
        EXPECT_EQ(copy.getWert(&fremd), soll->second);
    }
    // Neighbours of stored occurrences that are not stored themselves, in both identifier types.
    for (const OXAIdentifier& fehlt : {OXAIdentifier("/Feld1/Unterfeld", Indices{9, 1}),
                                       OXAIdentifier("/Feld1/Unterfeld", Indices{1, 1}, 7),
                                       OXAIdentifier("/Feld1/Unterfeld", Indices{1, 1, 1}),
                                       OXAIdentifier("/Feld1/Unterfel", Indices{1, 1})}) {
        // None of these can have been stored: first indices end at 5, USB numbers are 1, 3 or
        // none, lists have two entries, and each name ends in "Unterfeld".
        EXPECT_EQ(copy.getWert(&fehlt), "");
        const FremderIdentifier fremd(fehlt);
        EXPECT_EQ(copy.getWert(&fremd), "");
    }
}

// As many values as a hostile payload brings: distinct names in falling order (each one lands
// before all stored so far) and one name repeated with rising indices, some of it twice. The block
// holds each occurrence once, with its last value, in identifier order.
TEST(OXADatenTest, HundredThousandValuesInFallingOrderAndRepeats)
{
    OXADaten block("/p");
    for (int k = 100000; k > 0; --k) {
        // Adding 1000000 keeps all numbers seven digits long, from Z1000001 to Z1100000, so the
        // order as text is also the order by number and k falling means names falling.
        const FremderIdentifier id("/Vorsatz/Z" + std::to_string(1000000 + k), Indices{1, 1}, OXAIdentifier::kKeinUsb);
        block.addWert(&id, "z" + std::to_string(k));
    }
    // The second round meets each identifier again and replaces its value, so it adds no entries:
    // 100000 + 10000 = 110000, and index 10000 ends with "1-10000".
    for (int runde = 0; runde < 2; ++runde) {
        for (long k = 1; k <= 10000; ++k) {
            const FremderIdentifier id("/Vorsatz/StNr", Indices{1, k}, OXAIdentifier::kKeinUsb);
            block.addWert(&id, std::to_string(runde) + "-" + std::to_string(k));
        }
    }
    ASSERT_EQ(block.getWerte().size(), 110000u);
    EXPECT_EQ(block.getWert(ptr(OXAIdentifier("/Vorsatz/Z1000001", Indices{1, 1}))), "z1");
    EXPECT_EQ(block.getWert(ptr(OXAIdentifier("/Vorsatz/Z1100000", Indices{1, 1}))), "z100000");
    EXPECT_EQ(block.getWert(ptr(OXAIdentifier("/Vorsatz/StNr", Indices{1, 10000}))), "1-10000");
    EXPECT_EQ(block.getWert(ptr(OXAIdentifier("/Vorsatz/StNr", Indices{1, 10001}))), "");
    const OXAIdentifier* vorher = nullptr;
    // Bound by reference so that id is the stored element and its address stays valid for the next
    // step; with a copy vorher would dangle.
    for (const auto& [id, wert] : block.getWerte()) {
        if (vorher != nullptr) {
            // Strictly less between neighbours shows both the order and that no identifier is held
            // twice.
            ASSERT_TRUE(IdentifierLess()(*vorher, id));
        }
        vorher = &id;
    }
}

TEST(OXADatenTest, DumpLogsStructureButNoValue)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    OXADaten block("");
    // All values share the text GEHEIM, so a single search over the log lines finds any value that
    // was written.
    block.addWert(ptr(OXAIdentifier("/A/B", Indices{1, 2}, 3)), "GEHEIM1");
    block.addWert(ptr(OXAIdentifier("/A/C", Indices{1, 1})), "GEHEIM2");
    block.addWert(ptr(OXAIdentifier("/D", Indices{4})), "GEHEIM3");
    block.dump();
    const std::vector<std::string> lines = logger.lines();
    // One line for the block and one for each of the three fields. A field without a USB number is
    // logged with -2.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1 OXADaten  Nutzdaten mit 3 Feldern.");
    EXPECT_EQ(lines[1], "1 OXADaten  /A/B (1, 2), Usb: 3, Index Lieferung: DEFAULT");
    EXPECT_EQ(lines[3], "1 OXADaten  /D (4), Usb: -2, Index Lieferung: DEFAULT");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("GEHEIM"), std::string::npos) << line;
    }

    // The same logger is used again, so the lines of the block's dump have to go first.
    logger.clear();
    // With the filter at 2 the list's line, which carries a 2, is the whole log; lines with a 1,
    // as the block's dump writes them, must not appear.
    host::HostLogFilter filter(2);
    host::ScopedLogging gefiltert(&logger, &filter);
    OXANutzdatenListe liste;
    liste.add(std::make_unique<OXAEErklDaten>());
    liste.dump();
    EXPECT_EQ(logger.lines(), std::vector<std::string>{"2 OXANutzdatenListe  Nutzdatenliste mit 1 Nutzdatensaetzen"});
}

TEST(OXADatenTest, DumpEscapesControlCharactersOfFieldNames)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    OXADaten block("");
    block.addWert(ptr(OXAIdentifier("/A\nB", Indices{1})), "x");
    block.dump();
    // A line break inside the field name must not split the entry: one line for the block, one for
    // the field, with the break written as a backslash and n.
    ASSERT_EQ(logger.lines().size(), 2u);
    EXPECT_EQ(logger.lines()[1], "1 OXADaten  /A\\nB (1), Usb: -2, Index Lieferung: DEFAULT");
}

TEST(OXAMurnDatenTest, IsEmptyUntilAnIdOrValueIsSet)
{
    OXAMurnDaten murn;
    EXPECT_TRUE(murn.isLeer());
    murn.setVerifikationsId("V");
    EXPECT_FALSE(murn.isLeer());
    OXAMurnDaten mitWert;
    // A value without any id is enough to make the data count as not empty.
    mitWert.addWert(ptr(OXAIdentifier("/A", Indices{1})), "R");
    EXPECT_FALSE(mitWert.isLeer());
    EXPECT_EQ(mitWert.getAnzahl(), 1u);
    EXPECT_EQ(mitWert.getWert(ptr(OXAIdentifier("/A", Indices{1}))), "R");
    EXPECT_EQ(mitWert.getWert(nullptr), "");
    std::unique_ptr<korvelrules_51_0::IMurnDatenIterator> it(mitWert.createIterator());
    ASSERT_TRUE(it->isValid());
    EXPECT_EQ(it->getWert(), "R");
    // No id was set on this object, so removing the values makes it empty again.
    mitWert.clearWerte();
    EXPECT_TRUE(mitWert.isLeer());
}

TEST(OXANutzdatenListeTest, AtOutsideTheListThrows)
{
    OXANutzdatenListe liste;
    liste.add(std::make_unique<OXADaten>("/a"));
    EXPECT_EQ(liste.at(0).getBlockPfad(), "/a");
    try {
        liste.at(1);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        // The text is compared in full because it belongs to the expected behaviour; what
        // std::vector::at itself would say depends on the standard library.
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
}

struct StNrFall {
    const char* ordNrArt;  // null: not set
    const char* stNr;
    const char* ordnungsbegriff;
    const char* erwartet;
};

class GetStNrTest : public ::testing::TestWithParam<StNrFall> {};

TEST_P(GetStNrTest, ChoosesTaxNumberOrOrderKeyByOrdNrArt)
{
    const StNrFall& fall = GetParam();
    OXAEErklDaten erkl;
    // A null leaves the setter uncalled, so the table can tell a field that was not set from one
    // with a text.
    if (fall.ordNrArt != nullptr) {
        erkl.setOrdNrArt(fall.ordNrArt);
    }
    if (fall.stNr != nullptr) {
        erkl.setStNr(fall.stNr);
    }
    if (fall.ordnungsbegriff != nullptr) {
        // The order key is stored as an ordinary value; false gives its path the two indices {1,
        // 1} under which getStNr looks for it.
        erkl.addWert(ptr(OXAIdentifier("/Vorsatz/Ordnungsbegriff", false)), fall.ordnungsbegriff);
    }
    EXPECT_EQ(erkl.getStNr(), fall.erwartet);
}

// Only an exact "S" selects the tax number. Anything else here, also a lower-case "s" or no entry,
// selects the order key, and if that is missing the result is empty rather than the tax number.
INSTANTIATE_TEST_SUITE_P(Tables, GetStNrTest,
                         ::testing::Values(StNrFall{"S", "2181508150", "O1", "2181508150"},
                                           StNrFall{"O", "2181508150", "O1", "O1"},
                                           StNrFall{nullptr, "2181508150", "O1", "O1"},
                                           StNrFall{"s", "2181508150", nullptr, ""},
                                           StNrFall{nullptr, "2181508150", nullptr, ""}));

TEST(OXAErklDatenTest, HeaderFieldsLiveUnderTheirPaths)
{
    OXAEErklDaten kxml;
    kxml.setZeitraum("2023");
    EXPECT_EQ(kxml.getWert(ptr(OXAIdentifier("/Vorsatz/Zeitraum", false))), "2023");
    // A block created without a path adds no prefix, so this is just the indexed path of the
    // identifier.
    EXPECT_EQ(kxml.getPfad(ptr(OXAIdentifier("/Vorsatz/StNr", false))), "/Vorsatz[1]/StNr[1]");
    // The blocks share the header fields' identifiers, never their values.
    OXAEErklDaten zweite;
    zweite.setZeitraum("2022");
    // Taken between the two changes of kxml, so the copy must stay at 2023 while the original
    // moves on to 2021.
    const OXAEErklDaten kopie(kxml);
    kxml.setZeitraum("2021");
    EXPECT_EQ(zweite.getWert(ptr(OXAIdentifier("/Vorsatz/Zeitraum", false))), "2022");
    EXPECT_EQ(kopie.getWert(ptr(OXAIdentifier("/Vorsatz/Zeitraum", false))), "2023");
    EXPECT_EQ(kxml.getWert(ptr(OXAIdentifier("/Vorsatz/Zeitraum", false))), "2021");

    // This type keeps the header fields under another root, and its getPfad gives the short form,
    // "StNr/1.1" instead of "/Vorsatz[1]/StNr[1]".
    OXAErklDaten alt;
    alt.setAbsOrt("Bonn");
    EXPECT_EQ(alt.getWert(ptr(OXAIdentifier("/Vorsatzdat/Vorsatzdaten/AbsOrt", false))), "Bonn");
    EXPECT_EQ(alt.getAbsOrt(), "Bonn");
    EXPECT_EQ(alt.getPfad(ptr(OXAIdentifier("/Vorsatz/StNr", false))), "StNr/1.1");
    EXPECT_EQ(alt.getPfad(nullptr), "");
}

TEST(OXAErklDatenTest, SecondPrivateNumberThrowsAndKeepsTheFirst)
{
    OXAEErklDaten erkl;
    const OXAIdentifier id("/USt2A/Feld", Indices{1, 1});
    erkl.setPrivateKennnummer(id, "K1");
    try {
        // The second call must throw without touching the stored number. The message names the
        // path without its indices.
        erkl.setPrivateKennnummer(id, "K2");
        FAIL() << "second number accepted";
    } catch (const PrivateKennnummerFehler& e) {
        EXPECT_STREQ(e.what(), "Unter /USt2A/Feld ist bereits eine private Kennnummer hinterlegt worden");
    }
    EXPECT_EQ(erkl.getPrivateKennnummer(id), "K1");
    EXPECT_EQ(erkl.getPrivateKennnummer(OXAIdentifier("/X", Indices{1})), "");
}

TEST(OXAErklDatenTest, TeleNummerAvoidsExcludedTexts)
{
    std::set<std::string> gezogen;
    for (int i = 0; i < 50; ++i) {
        // The list holds texts that must not occur in the result, which has three characters.
        const std::string tele = fillTeleNummerField({"A", "1"});
        ASSERT_EQ(tele.size(), 3u);
        EXPECT_EQ(tele.find_first_of("A1"), std::string::npos) << tele;
        gezogen.insert(tele);
    }
    // The draws of a thread go on from call to call; they do not start over.
    EXPECT_GT(gezogen.size(), 40u);
}

// Threads started at once draw apart.
TEST(OXAErklDatenTest, TeleNummernOfThreadsDiffer)
{
    std::vector<std::vector<std::string>> folgen(8);
    std::vector<std::thread> threads;
    for (auto& folge : folgen) {
        // folge refers to an element of folgen, so the captured reference outlives the loop step.
        // Each thread writes to its own element and folgen is not resized meanwhile, so no lock is
        // needed.
        threads.emplace_back([&folge] {
            for (int i = 0; i < 10; ++i) {
                folge.push_back(fillTeleNummerField({}));
            }
        });
    }
    // Joining before folgen is read makes the threads' writes visible here, and a std::thread
    // destroyed unjoined would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Whole sequences are compared: a single text may occur in two threads, but two equal
    // sequences would collapse into one entry.
    const std::set<std::vector<std::string>> verschieden(folgen.begin(), folgen.end());
    EXPECT_EQ(verschieden.size(), folgen.size());
}

// A forked process must not repeat the references its parent draws next.
TEST(OXAErklDatenTest, TeleNummernOfAForkedProcessDifferFromItsParents)
{
    // Eight draws of three characters give the 24 bytes that the parent expects from the pipe.
    const auto folge = [] {
        std::string texte;
        for (int i = 0; i < 8; ++i) {
            texte += fillTeleNummerField({});
        }
        return texte;
    };
    (void)folge();  // the parent's generator exists before the fork
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    // The child leaves with _exit, so it neither goes on with the remaining tests nor flushes
    // output buffers inherited from the parent. Its exit status tells whether the whole text was
    // written.
    if (kind == 0) {
        const std::string texte = folge();
        const bool geschrieben = ::write(rohr[1], texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
        ::_exit(geschrieben ? 0 : 1);
    }
    ::close(rohr[1]);
    std::string vomKind(24, '\0');
    std::size_t gelesen = 0;
    // read may deliver less than asked for, hence the loop. The parent has closed its own write
    // end, so a child that ends early leads to a result of 0 instead of waiting forever.
    while (gelesen < vomKind.size()) {
        const ssize_t n = ::read(rohr[0], &vomKind[gelesen], vomKind.size() - gelesen);
        if (n <= 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(n);
    }
    ::close(rohr[0]);
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(gelesen, vomKind.size());
    // The parent draws only now, from the state it had at the fork. A child that merely went on
    // with the inherited state would have sent exactly this text.
    EXPECT_NE(vomKind, folge());
}

}  // namespace
}  // namespace tavo::oxa2
