// Iteration domains, field references written as text and resolved against states, and
// value references bound to states.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvelrules/runtime/FieldReference.h"
#include "korvelrules/runtime/IterationDomain.h"
#include "korvelrules/runtime/OccurrenceIndex.h"
#include "korvelrules/runtime/ValueReference.h"

namespace korvelrules_51_0 {
namespace {

using Lagen = std::vector<std::vector<int>>;

// Collects the index vectors in the order of the walk. One state object is overwritten by each
// next(), so its indices are copied out before the following step.
Lagen alleZustaende(const IterationDomain& domain)
{
    Lagen ergebnis;
    IterationState state;
    for (IterationStateIterator it = domain.iterator(); it.hasNext();) {
        it.next(state);
        ergebnis.push_back(state.getIndices());
    }
    return ergebnis;
}

// Position 0 holds the USB number and the indices follow. The walk runs like an odometer: for
// {1..2, 1..3} the last position goes through 1, 2, 3 before the first moves from 1 to 2, which
// gives 2 * 3 = 6 states.
TEST(IterationDomainTest, EnumerationOrderLastPositionFastest)
{
    EXPECT_EQ(alleZustaende(IterationDomain({-2, 1, 1}, {-2, 1, 1})), (Lagen{{-2, 1, 1}}));
    EXPECT_EQ(alleZustaende(IterationDomain({-2, 1, 1, 1, 1}, {-2, 1, 1, 3, 1})),
              (Lagen{{-2, 1, 1, 1, 1}, {-2, 1, 1, 2, 1}, {-2, 1, 1, 3, 1}}));
    EXPECT_EQ(alleZustaende(IterationDomain({1, 1}, {2, 3})),
              (Lagen{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    // An empty range at any position: no state at all.
    EXPECT_EQ(alleZustaende(IterationDomain({-2, 1, 2}, {-2, 1, 1})), Lagen{});
    // A domain without positions has its one empty state.
    EXPECT_EQ(alleZustaende(IterationDomain({}, {})), (Lagen{{}}));
}

// Stepping on asks the index whether an occurrence with that prefix exists. The only one known is
// {1, 1, 3, 1}: the walk starts at row 1 unasked, skips row 2 because the prefix 1, 1, 2 is
// unknown, and takes row 3.
TEST(IterationDomainTest, OccurrenceFilterSkipsAbsentPrefixesOnlyWhenSteppingOn)
{
    OccurrenceIndex vorkommen;
    vorkommen.add(RtInternalIdentifier("E", {1, 1, 3, 1}, -2));
    IterationDomain domain({-2, 1, 1, 1, 1}, {-2, 1, 1, 3, 1}, &vorkommen, -1);
    // The first value is taken while descending, unfiltered.
    EXPECT_EQ(alleZustaende(domain), (Lagen{{-2, 1, 1, 1, 1}, {-2, 1, 1, 3, 1}}));

    OccurrenceIndex leer;
    // With nothing in the index, the unfiltered first state remains and the values 2 to 4 are
    // dropped.
    EXPECT_EQ(alleZustaende(IterationDomain({-2, 1, 1}, {-2, 1, 4}, &leer, -1)), (Lagen{{-2, 1, 1}}));
    // A wildcard level: position level + 1 may differ from the stored prefixes, except
    // where it is the prefix's last element.
    OccurrenceIndex zwei;
    zwei.add(RtInternalIdentifier("E", {7, 5}, -2));
    // With level 0 the stored 7 need not match the 1 at position 1 while position 2 is stepping,
    // so the stored 5 lets {-2, 1, 5} through. When position 1 itself steps to 2, it is the last
    // element of its prefix and has to equal 7, so nothing follows.
    EXPECT_EQ(alleZustaende(IterationDomain({-2, 1, 1}, {-2, 2, 6}, &zwei, 0)), (Lagen{{-2, 1, 1}, {-2, 1, 5}}));
}

// Callers have to ask hasNext() first. A step beyond the end is reported as an exception and not
// as an empty state.
TEST(IterationDomainTest, NextAfterTheLastStateThrows)
{
    IterationDomain domain({-2, 1}, {-2, 1});
    IterationStateIterator it = domain.iterator();
    IterationState state;
    it.next(state);
    EXPECT_FALSE(it.hasNext());
    try {
        it.next(state);
        FAIL() << "expected NoSuchElement";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NoSuchElement");
    }
}

// Given indices are matched from position 1 on, behind the USB number. A match narrows that
// position to the single value: after {2}, the range 1..99 is 2..2. Both an index 0 and an empty
// list are accepted and leave the range open.
TEST(IterationDomainTest, IsIndexGueltigNarrowsInPlace)
{
    IterationDomain domain({-2, 1, 1}, {-2, 99, 1});
    EXPECT_TRUE(domain.isIndexGueltig({0}));
    EXPECT_EQ(domain.getBis()[1], 99);
    EXPECT_TRUE(domain.isIndexGueltig({}));
    EXPECT_TRUE(domain.isIndexGueltig({2}));
    EXPECT_EQ(alleZustaende(domain), (Lagen{{-2, 2, 1}}));

    IterationDomain zuGross({-2, 1, 1}, {-2, 99, 1});
    EXPECT_FALSE(zuGross.isIndexGueltig({100}));
    EXPECT_EQ(zuGross.getBis()[1], 99);
    // Positions fixed before the failing one stay fixed.
    IterationDomain teilweise({-2, 1, 1}, {-2, 99, 3});
    // Position 1 accepts 5 and is fixed to it, then position 2 refuses 4 because its range ends at
    // 3. After a false result the domain may therefore be partly narrowed and should not be taken
    // for the original one.
    EXPECT_FALSE(teilweise.isIndexGueltig({5, 4}));
    EXPECT_EQ(teilweise.getVon()[1], 5);
    EXPECT_EQ(teilweise.getBis()[1], 5);
    // More indices than the domain has positions.
    EXPECT_FALSE(IterationDomain({-2, 1}, {-2, 1}).isIndexGueltig({1, 1}));
}

TEST(IterationDomainTest, SizesNarrowingAndFirstState)
{
    IterationDomain domain({-2, 1, 1, 1}, {-2, 1, 99, 1});
    // The count is the product of the widths, here 1 * 1 * 99 * 1.
    EXPECT_EQ(domain.getAnzahl(), 99);
    EXPECT_FALSE(domain.isGross());
    EXPECT_FALSE(domain.restrictBis(0, -5)) << "a single value is no range";
    // The return value tells whether the upper bound really changed. Lowering 99 to 3 does, a
    // later 7 does not, and -1 is raised to the lower bound 1, which is still a change.
    EXPECT_TRUE(domain.restrictBis(2, 3));
    EXPECT_EQ(domain.getBis()[2], 3);
    EXPECT_FALSE(domain.restrictBis(2, 7)) << "never raised";
    EXPECT_TRUE(domain.restrictBis(2, -1));
    EXPECT_EQ(domain.getBis()[2], 1) << "never below the lower bound";
    // 11 * 10 = 110 combinations exceed the limit, which lies at 100 as the pair of domains
    // further down shows.
    EXPECT_TRUE(IterationDomain({1, 1}, {11, 10}).isGross());
    // The second position has the width 1 - 5 + 1 = -3 and is left out, so 50 remain. With a third
    // position of width 3, the next case reaches 150 and is large.
    EXPECT_FALSE(IterationDomain({1, 5}, {50, 1}).isGross()) << "non-positive widths are left out";
    EXPECT_TRUE(IterationDomain({1, 5, 1}, {50, 1, 3}).isGross());
    EXPECT_EQ(IterationDomain({}, {}).getAnzahl(), 1);

    OccurrenceIndex vorkommen;
    IterationDomain klein({-2, 1}, {-2, 100});
    // The index is taken over for large domains and silently dropped for others: 100 combinations
    // keep the null pointer, 101 keep the index.
    klein.setOccurrences(&vorkommen);
    EXPECT_EQ(klein.getOccurrences(), nullptr) << "100 combinations are not large";
    IterationDomain gross({-2, 1}, {-2, 101});
    gross.setOccurrences(&vorkommen);
    EXPECT_EQ(gross.getOccurrences(), &vorkommen);

    IterationState erster;
    IterationDomain({-2, 1, 3}, {-2, 1, 2}).getIterationState(erster);
    EXPECT_EQ(erster.getIndices(), (std::vector<int>{-2, 1, 3})) << "an empty domain names its lower bounds";
    // A -6 at the first position comes out as 1 in the first state.
    IterationDomain({-6, 4}, {-6, 4}).getIterationState(erster);
    EXPECT_EQ(erster.getIndices(), (std::vector<int>{1, 4}));
}

// ---- references ------------------------------------------------------------------

std::string intervalle(const FieldReference& ref)
{
    // Writes a reference as "from:to" pairs, the USB number first and then the indices, so one
    // string comparison covers all positions.
    std::string s = std::to_string(ref.getUsb().von) + ":" + std::to_string(ref.getUsb().bis);
    for (const auto& i : ref.getIndices()) {
        s += " " + std::to_string(i.von) + ":" + std::to_string(i.bis);
    }
    return s;
}

// The parts between the '@' signs are name, USB number and indices. A part "e" stands for the
// current index of the state and is kept as the interval -1:-1 until it is resolved.
TEST(FieldReferenceTest, ParsesTheReferenceTextSyntax)
{
    const FieldReference ref = parseFieldReference("E3300201@-2@1@1@e@1");
    EXPECT_EQ(ref.getName(), "E3300201");
    EXPECT_EQ(intervalle(ref), "-2:-2 1:1 1:1 -1:-1 1:1");
    EXPECT_FALSE(ref.isRepeatable());
    EXPECT_EQ(ref.getArt(), FieldReference::kContainer) << "parsed references keep the field flag 0";

    // Blanks around the text are dropped. The range 1-3 is what makes the reference repeatable;
    // the marker -6 is a single value.
    const FieldReference bereich = parseFieldReference("  E1@-2@1-3@-6  ");
    EXPECT_EQ(bereich.getName(), "E1");
    EXPECT_EQ(intervalle(bereich), "-2:-2 1:3 -6:-6");
    EXPECT_TRUE(bereich.isRepeatable());

    // The attribute follows "->" and the template for the semantic index follows "#". In quotes it
    // is a plain text, and the quotes are not part of it.
    const FieldReference attribut = parseFieldReference("E2@-2@1->kurz#\"DE\"");
    EXPECT_EQ(attribut.getName(), "E2");
    EXPECT_EQ(attribut.getAttribute(), "kurz");
    EXPECT_EQ(attribut.getTemplate().getKind(), SemanticIndexTemplate::kSemantischerIndex);
    EXPECT_EQ(attribut.getTemplate().getSemantischerIndex().getText(), "DE");

    // Without quotes, the text after "#" is read as a reference of its own. An empty rest counts
    // as a semantic index and not as a reference.
    const FieldReference vorlage = parseFieldReference("E3@-2@-4#E9@-2@e");
    EXPECT_EQ(vorlage.getTemplate().getKind(), SemanticIndexTemplate::kReferenz);
    EXPECT_EQ(vorlage.getTemplate().getReference().getName(), "E9");
    EXPECT_EQ(parseFieldReference("E4#").getTemplate().getKind(), SemanticIndexTemplate::kSemantischerIndex);
    // A name alone is enough; the USB number then defaults to -2.
    EXPECT_EQ(parseFieldReference("E5").getUsb().von, -2);

    // A letter other than the marker, a range without an end, a number too large for an int and an
    // empty part all throw.
    for (const char* kaputt : {"E@x", "E@-2@1-", "E@-2@99999999999", "E@-2@@"}) {
        EXPECT_THROW(parseFieldReference(kaputt), std::runtime_error) << kaputt;
    }
}

// Signs and leading zeros are accepted. "3-1" is kept as written, which makes an empty range, and
// of "1-2-3" the first and the last number count.
TEST(FieldReferenceTest, ReadsEachIntervalTextAsANumberOrARange)
{
    const struct {
        const char* teil;
        const char* intervall;
    } faelle[] = {
        {"7", "7:7"},
        {"007", "7:7"},
        {"123456789", "123456789:123456789"},
        {"1234567890", "1234567890:1234567890"},
        {"+5", "5:5"},
        {"1-99", "1:99"},
        {"3-1", "3:1"},
        {"1-2-3", "1:3"},
        {"-4", "-4:-4"},
        {"e", "-1:-1"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(intervalle(parseFieldReference(std::string("E@-2@") + fall.teil)), std::string("-2:-2 ") + fall.intervall)
            << fall.teil;
    }
    // The minus is taken for the separator of a range, so the part before it is empty. That is the
    // '' named in the message.
    try {
        parseFieldReference("E@-2@-5");
        FAIL() << "a negative number other than -2, -4 and -6 is no interval";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Ungueltige Feldreferenz <E@-2@-5>: '' ist keine Zahl");
    }
}

TEST(FieldReferenceTest, BuilderDerivesRepeatableAndKind)
{
    FieldReference ref;
    // build(ref) fills an object the caller already has, while build() without an argument returns
    // a new one.
    FieldReferenceBuilder().setName("AbsName").setIstFeld(1).setUsb(-2).addIndex(1).addIndex(1).build(ref);
    EXPECT_EQ(intervalle(ref), "-2:-2 1:1 1:1");
    EXPECT_TRUE(ref.isFeld());
    EXPECT_FALSE(ref.isRepeatable());
    const FieldReference gruppe =
        FieldReferenceBuilder().setName("/FV").setIstFeld(0).setUsbBereich(1, 2).addIndex(1).build();
    // All indices are single values here; the USB range 1..2 alone is enough to make the reference
    // repeatable.
    EXPECT_EQ(gruppe.getArt(), FieldReference::kContainer);
    EXPECT_TRUE(gruppe.isRepeatable());
    // Deeper than usual: every level kept in order, a range on the tenth one counts.
    FieldReferenceBuilder tief;
    tief.setName("E9").setIstFeld(1).setUsb(-2);
    for (int i = 1; i <= 9; ++i) {
        tief.addIndex(i);
    }
    tief.addIndexBereich(1, 3).addIndex(11);
    tief.build(ref);
    EXPECT_EQ(intervalle(ref), "-2:-2 1:1 2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 1:3 11:11");
    EXPECT_TRUE(ref.isRepeatable());
    // The same output rebuilt from a shorter builder holds only that builder's levels.
    FieldReferenceBuilder().setName("E1").setIstFeld(1).setUsb(-2).addIndex(4).build(ref);
    EXPECT_EQ(intervalle(ref), "-2:-2 4:4");
    EXPECT_FALSE(ref.isRepeatable());
    const FieldReference leer;
    EXPECT_EQ(leer.getArt(), FieldReference::kLeer);
    // Copies own their template.
    FieldReference kopie = parseFieldReference("E3@-2@-4#\"x\"");
    // Overwriting the source with an empty reference must not touch the template of the copy made
    // before.
    const FieldReference zweite = kopie;
    kopie = FieldReference();
    EXPECT_EQ(zweite.getTemplate().getSemantischerIndex().getText(), "x");
}

TEST(FieldReferenceTest, ResolvesAgainstAState)
{
    const IterationState state({-2, 1, 1, 7, 1}, "");
    const RtInternalIdentifier fest = resolveReference(parseFieldReference("AbsName@-2@1@1"), state);
    EXPECT_EQ(fest, RtInternalIdentifier("AbsName", {1, 1}, -2));
    // The position in the reference decides which value of the state is taken. "e" is the third
    // index, so it reads position 3 of {-2, 1, 1, 7, 1}, which is 7. The fixed parts ignore the
    // state.
    const RtInternalIdentifier laufend = resolveReference(parseFieldReference("E3300201@-2@1@1@e@1"), state);
    EXPECT_EQ(laufend, RtInternalIdentifier("E3300201", {1, 1, 7, 1}, -2));
    // "e" works for the USB number as well and then reads position 0 of the state.
    const RtInternalIdentifier usb = resolveReference(parseFieldReference("E@e@1"), IterationState({3, 1}, ""));
    EXPECT_EQ(usb.getUsb(), 3);

    // A semantic position does not become a row number: the index turns into -4, and the text "DE"
    // of the state becomes the semantic index of the identifier.
    const RtInternalIdentifier semantisch =
        resolveReference(parseFieldReference("E@-2@1@-6"), IterationState({-2, 1, -6}, "DE"));
    EXPECT_EQ(semantisch.getIndices(), (std::vector<int>{1, -4}));
    EXPECT_EQ(semantisch.getSemanticIndex(), SemanticIndexSpec(std::string("DE")));

    const RtInternalIdentifier ueberVorlage =
        resolveReference(parseFieldReference("E@-2@1@-6#I@-2@e"), IterationState({-2, 5}, ""));
    ASSERT_TRUE(ueberVorlage.getSemanticIndex().isIdentifier());
    EXPECT_EQ(*ueberVorlage.getSemanticIndex().getIdentifier(), RtInternalIdentifier("I", {5}, -2));

    try {
        resolveReference(parseFieldReference("E@-2@1-3"), state);
        FAIL() << "a range cannot name one occurrence";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Internal error: the method must not be called for repeatable templates!");
    }
    try {
        // The first "e" finds the 1, the second one asks for position 2 of a state that ends at
        // position 1.
        resolveReference(parseFieldReference("E@-2@e@e"), IterationState({-2, 1}, ""));
        FAIL() << "the state is too short";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "given iteration state is insufficient to resolve all iterations in given layer spec");
    }
}

// A reference that names one occurrence whatever the state keeps it resolved; every other
// one resolves against the state.
TEST(FieldReferenceTest, KeepsTheOccurrenceOnlyWhenNoStateCanChangeIt)
{
    // The flag is true where USB number and indices are fixed single values and no template
    // follows. An attribute does not prevent it, as it does not depend on the state.
    struct Fall {
        const char* text;
        bool fest;
    };
    const Fall faelle[] = {
        {"AbsName@-2@1@1", true},
        {"E@3@1@2->att", true},
        {"/FV@-2@1", true},
        {"E3300201@-2@1@1@e@1", false},
        {"E@e@1", false},
        {"E@-2@1@-6", false},
        {"E@-2@1-3", false},
        {"E@1-2@1", false},
        {"E@-2@1#\"DE\"", false},
        {"E@-2@1#I@-2@e", false},
    };
    // An empty state, one with other indices, and one with another USB number and a semantic text:
    // the kept occurrence has to come out the same for all of them.
    const IterationState zustaende[] = {IterationState(), IterationState({-2, 4, 5}, ""),
                                        IterationState({3, 1, 2}, "DE")};
    for (const Fall& fall : faelle) {
        const FieldReference ref = parseFieldReference(fall.text);
        ASSERT_EQ(ref.getFesteKennung() != nullptr, fall.fest) << fall.text;
        if (!fall.fest) {
            continue;
        }
        const FieldReference kopie = ref;
        // Compared by address, so copying a reference does not build the occurrence again.
        EXPECT_EQ(kopie.getFesteKennung(), ref.getFesteKennung()) << "copies share it";
        for (const IterationState& state : zustaende) {
            const RtInternalIdentifier aufgeloest = resolveReference(ref, state);
            EXPECT_EQ(aufgeloest, *ref.getFesteKennung()) << fall.text;
            EXPECT_EQ(aufgeloest.getAttribute(), ref.getAttribute()) << fall.text;
            EXPECT_EQ(aufgeloest.hash(), ref.getFesteKennung()->hash()) << fall.text;
        }
    }
    struct Filter : IterationFilter {
        // Refuses all states. Were the occurrence kept in spite of a filter, resolving could go
        // past this answer.
        bool akzeptiert(const IterationState&) const override { return false; }
    } filter;
    EXPECT_EQ(FieldReferenceBuilder().setName("E").setIstFeld(1).setUsb(-2).addIndex(1).setFilterKennung(&filter)
                  .build()
                  .getFesteKennung(),
              nullptr)
        << "a filter may refuse the occurrence";
}

TEST(FieldReferenceTest, ResolvingIntoAUsedIdentifierLeavesNothingOfItsPast)
{
    // The target starts with more indices than the references below have, and with a semantic
    // index and an attribute. Remains of any of them would show up in the comparison with a fresh
    // identifier.
    RtInternalIdentifier ziel("AlterName", {9, 9, 9, 9, 9, 9, 9}, 5, SemanticIndexSpec(std::string("alt")), "att");
    // Asks for the hash before the content changes. A value remembered from the old content would
    // differ from the fresh one below.
    ziel.hash();
    const IterationState state({-2, 1, 3, -6}, "DE");
    for (const char* text : {"E3300201@-2@1@e@1", "E@e@-6", "/FV@-2@1", "E2@-2@1@1->kurz", "E3@-2@e#I@-2@e"}) {
        const FieldReference ref = parseFieldReference(text);
        resolveReference(ref, state, ziel);
        const RtInternalIdentifier frisch = resolveReference(ref, state);
        EXPECT_EQ(ziel, frisch) << text;
        EXPECT_EQ(ziel.getAttribute(), frisch.getAttribute()) << text;
        EXPECT_EQ(ziel.hash(), frisch.hash()) << text;
    }
    // The fourth "e" needs position 4, but the state ends at position 3. The target is used again
    // afterwards, so a failed call must not spoil later ones either.
    EXPECT_THROW(resolveReference(parseFieldReference("E@-2@e@e@e@e"), state, ziel), std::runtime_error);

    // The same for the occurrence of a field in a state.
    const struct {
        IterationState state;
        SemanticIndexSpec semantisch;
        const char* attribut;
    } faelle[] = {
        {IterationState({-2, 1, 3, -6}, "DE"), SemanticIndexSpec(), ""},
        {IterationState({4, 2}, ""), SemanticIndexSpec(std::string("x")), "kurz"},
        {IterationState(), SemanticIndexSpec(), ""},
        {IterationState({-2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7}, ""), SemanticIndexSpec(), ""},
    };
    for (const auto& fall : faelle) {
        occurrenceInState("E9", fall.state, fall.semantisch, fall.attribut, ziel);
        const RtInternalIdentifier frisch = occurrenceInState("E9", fall.state, fall.semantisch, fall.attribut);
        EXPECT_EQ(ziel, frisch);
        EXPECT_EQ(ziel.getIndices(), frisch.getIndices());
        EXPECT_EQ(ziel.getAttribute(), fall.attribut);
        EXPECT_EQ(ziel.hash(), frisch.hash());
    }
}

// Turning an identifier into a reference makes each index a single-value interval. Nothing depends
// on a state any more, so even the empty one resolves it back to the same identifier. A name
// starting with a slash does not yield a field.
TEST(FieldReferenceTest, FieldReferenceOfAnIdentifierRoundTrips)
{
    const RtInternalIdentifier id("E1", {1, 2, 3}, -2, SemanticIndexSpec(std::string("v")), "att");
    const FieldReference ref = fieldReferenceOf(id);
    EXPECT_EQ(intervalle(ref), "-2:-2 1:1 2:2 3:3");
    EXPECT_TRUE(ref.isFeld());
    EXPECT_EQ(resolveReference(ref, IterationState()), id);
    EXPECT_FALSE(fieldReferenceOf(RtInternalIdentifier("/FV", {1}, -2)).isFeld());
}

// ---- value references ---------------------------------------------------------------

std::vector<RtInternalIdentifier> alleVorkommen(const ValueReference& referenz)
{
    std::vector<RtInternalIdentifier> ergebnis;
    // The iterator writes into this one object, and push_back keeps a copy of each occurrence.
    RtInternalIdentifier id("", {}, -2);
    for (ValueReferenceIterator it = referenz.iterator(); it.hasNext();) {
        it.next(id);
        ergebnis.push_back(id);
    }
    return ergebnis;
}

TEST(ValueReferenceTest, BindsTheCurrentIndicesOfTheState)
{
    // "e" is replaced by the state's 4 when the value reference is built. From then on the domain
    // holds plain numbers, here {-2, 1, 4, 1}.
    const ValueReference fest(parseFieldReference("E@-2@1@e@1"), IterationState({-2, 1, 4}, ""));
    EXPECT_EQ(fest.getDomain().getVon(), (std::vector<int>{-2, 1, 4, 1}));
    EXPECT_EQ(alleVorkommen(fest), (std::vector<RtInternalIdentifier>{RtInternalIdentifier("E", {1, 4, 1}, -2)}));

    ValueReference bereich(parseFieldReference("E@-2@1@1-99@1"), IterationState({-2, 1, 1, 1}, ""));
    EXPECT_EQ(bereich.getAnzahl(), 99);
    EXPECT_TRUE(bereich.isBereich(2));
    EXPECT_FALSE(bereich.isUsbBereich());
    // Positions count from the USB number at 0, so 2 is the range 1-99. Cutting it to 3 leaves the
    // three occurrences checked next.
    EXPECT_TRUE(bereich.restrictBis(2, 3));
    const auto vorkommen = alleVorkommen(bereich);
    ASSERT_EQ(vorkommen.size(), 3u);
    EXPECT_EQ(vorkommen.back(), RtInternalIdentifier("E", {1, 3, 1}, -2));
    // A copy walks on its own.
    ValueReference kopie = bereich;
    kopie.fixPosition(2, 2);
    EXPECT_EQ(alleVorkommen(kopie).size(), 1u);
    EXPECT_EQ(alleVorkommen(bereich).size(), 3u);

    RtInternalIdentifier erster("", {}, -2);
    // Gives the first occurrence directly, without an iterator.
    bereich.first(erster);
    EXPECT_EQ(erster, RtInternalIdentifier("E", {1, 1, 1}, -2));
    // A state that is too short is refused when the value reference is built, not at the first
    // step of the walk.
    EXPECT_THROW(ValueReference(parseFieldReference("E@-2@e@e"), IterationState({-2, 1}, "")), std::runtime_error);
}

// The occurrences of a value reference are those of its domain's states, each with the
// reference's name, semantic index and attribute: with ranges of rows and of USB numbers,
// a semantic position, and a state deeper than the reference.
TEST(ValueReferenceTest, OccurrencesAreThoseOfTheDomainsStates)
{
    // The expected numbers of occurrences are 3, 3 * 2 = 6, 2 and 4. In the last case the state
    // has two positions more than the reference, and these must not reach the occurrences.
    const std::vector<std::pair<const char*, IterationState>> faelle = {
        {"E@-2@1@1-3@1", IterationState({-2, 1, 1, 1}, "")},
        {"E@1-3@1-2@2", IterationState({-2, 1, 1, 1}, "")},
        {"E@-2@1@-6@1-2", IterationState({-2, 1, -6, 1}, "Wert")},
        {"E@-2@e@1-4", IterationState({5, 7, 2, 9, 9}, "x")},
    };
    // Notes whether a semantic text turned up at all. Without this, the comparison of texts could
    // pass on empty strings in all cases.
    bool semantisch = false;
    for (const auto& [text, state] : faelle) {
        const ValueReference referenz(parseFieldReference(text), state);
        std::vector<RtInternalIdentifier> soll;
        IterationState schritt;
        for (IterationStateIterator it = referenz.getDomain().iterator(); it.hasNext();) {
            it.next(schritt);
            // Builds the expected identifier the slow way, from the state, the template and the
            // attribute, so that the iterator is checked against an independent path.
            soll.push_back(occurrenceInState(referenz.getName(), schritt,
                                             referenz.getTemplate().instantiate(&referenz.getState()),
                                             referenz.getAttribute()));
        }
        const std::vector<RtInternalIdentifier> ist = alleVorkommen(referenz);
        ASSERT_FALSE(soll.empty()) << text;
        ASSERT_EQ(ist.size(), soll.size()) << text;
        for (std::size_t i = 0; i < ist.size(); ++i) {
            EXPECT_EQ(ist[i], soll[i]) << text << " " << i;
            EXPECT_TRUE(ist[i].getSemanticIndex() == soll[i].getSemanticIndex()) << text << " " << i;
            EXPECT_EQ(ist[i].getSemanticIndex().getText(), soll[i].getSemanticIndex().getText()) << text << " " << i;
            semantisch = semantisch || !ist[i].getSemanticIndex().getText().empty();
        }
    }
    EXPECT_TRUE(semantisch);
}

TEST(FieldReferenceTest, TheFieldNumberReachesEveryOccurrenceOfTheReference)
{
    const IterationState state({-2, 1, 4}, "");
    // Takes the builder by value, so each chain of calls below is finished on a copy of its own.
    const auto mitNummer = [](FieldReferenceBuilder builder) { return builder.setFeldNummer(17).build(); };
    const FieldReference fest = mitNummer(FieldReferenceBuilder().setName("E1").setUsb(-2).addIndex(1).addIndex(2));
    // The index -1 is what "e" means in reference texts, so this one resolves to {1, 4} with the
    // state above.
    const FieldReference aktuell = mitNummer(FieldReferenceBuilder().setName("E1").setUsb(-2).addIndex(1).addIndex(-1));
    const FieldReference bereich =
        mitNummer(FieldReferenceBuilder().setName("E1").setUsb(-2).addIndex(1).addIndexBereich(1, 3));
    ASSERT_NE(fest.getFesteKennung(), nullptr);
    EXPECT_EQ(fest.getFesteKennung()->getFeldNummer(), 17);
    EXPECT_EQ(FieldReference(fest).getFesteKennung()->getFeldNummer(), 17);
    // Starts without a field number. Resolving into it has to bring the 17 along with the new
    // name.
    RtInternalIdentifier id("E2", {1}, -2);
    resolveReference(aktuell, state, id);
    EXPECT_EQ(id.getFeldNummer(), 17);
    EXPECT_EQ(resolveReference(aktuell, state).getFeldNummer(), 17);
    const ValueReference wert(bereich, state);
    for (const RtInternalIdentifier& vorkommen : alleVorkommen(wert)) {
        EXPECT_EQ(vorkommen.getFeldNummer(), 17);
    }
    wert.first(id);
    EXPECT_EQ(id.getFeldNummer(), 17);
    EXPECT_EQ(fieldReferenceOf(id).getFeldNummer(), 17);
    // A number given with one name is dropped with it; it takes no part in comparing.
    id.setze("E3", nullptr, 0, -2, SemanticIndexSpec(), "");
    EXPECT_EQ(id.getFeldNummer(), -1);
    // Same name, indices and USB number but no field number: it still equals the numbered
    // identifier and has the same hash, so both find the same entry in a hash table.
    RtInternalIdentifier ohne("E1", {1, 2}, -2);
    EXPECT_EQ(ohne, *fest.getFesteKennung());
    EXPECT_EQ(ohne.hash(), fest.getFesteKennung()->hash());
    EXPECT_EQ(parseFieldReference("E1@-2@1@2").getFeldNummer(), -1);
}

// For each repetition of the outer reference, the inner ones are walked one after the other with
// their first index bound to it. With 1 this gives A11, A12, then B11, and with 2 it gives A21,
// A22, then B21.
TEST(JointIterationTest, WalksReferencesInStepPerOuterRepetition)
{
    FieldReference aussen = parseFieldReference("/G@-2@1-2");
    JointIteration gemeinsam(aussen, {parseFieldReference("A@-2@1-2@1-2"), parseFieldReference("B@-2@1-2@1")},
                             IterationState());
    std::vector<std::string> folge;
    RtInternalIdentifier id("", {}, -2);
    // Eight calls for six occurrences: past the end, next() does not throw but delivers an
    // identifier with an empty name and no indices. Callers recognise the end by that name.
    for (int i = 0; i < 8; ++i) {
        gemeinsam.next(id);
        std::string s = id.getName();
        for (int index : id.getIndices()) {
            s += std::to_string(index);
        }
        folge.push_back(s);
    }
    EXPECT_EQ(folge, (std::vector<std::string>{"A11", "A12", "B11", "A21", "A22", "B21", "", ""}));
    EXPECT_EQ(id.getUsb(), -2);
}

} // namespace
} // namespace korvelrules_51_0
