/*
 * Pins down how identifiers are compared, ordered, hashed, copied and refilled, and how index
 * lists and container paths are cut. The ordering and equality tests belong together, since
 * identifiers serve as keys in sorted and hashed sets, where both must agree. The later tests
 * follow an identifier from a field up through its containers, one path segment and one index at a
 * time.
 */
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <cstdint>

#include "korvelrules/engine/IndexPaths.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {
namespace {

// Two results with the same name differ in the text of their semantic index alone, which isolates
// that part in the tests below.
RtInternalIdentifier mitText(const std::string& name, const std::string& text) {
    return RtInternalIdentifier(name, {1}, -2, SemanticIndexSpec(text), "");
}

TEST(RtInternalIdentifierOrder, ComparesLengthsAndCountsBeforeValues) {
    // A shorter name first even when it sorts later alphabetically.
    EXPECT_LT(RtInternalIdentifier("ZZ", {1}, -2), RtInternalIdentifier("AAA", {1}, -2));
    // Also tried the other way round, since a comparison that always says yes would pass the first
    // check.
    EXPECT_FALSE(RtInternalIdentifier("AAA", {1}, -2) < RtInternalIdentifier("ZZ", {1}, -2));
    // The number of indices before their values.
    EXPECT_LT(RtInternalIdentifier("F", {1, 2}, -2), RtInternalIdentifier("F", {1, 1, 1}, -2));
    // The USB number comes before the index values: 1 before 2 decides, although index 9 is larger
    // than 1.
    EXPECT_LT(RtInternalIdentifier("F", {9}, 1), RtInternalIdentifier("F", {1}, 2));
    EXPECT_LT(RtInternalIdentifier("F", {1, 1}, 1), RtInternalIdentifier("F", {1, 2}, 1));
    // With equal name lengths the letters decide.
    EXPECT_LT(RtInternalIdentifier("AB", {1}, 1), RtInternalIdentifier("AC", {1}, 1));
}

// With name, indices and USB number equal, the semantic index is compared, first by kind (0 for
// none, 1 for an identifier, 2 for a text) and then by content.
TEST(RtInternalIdentifierOrder, SemanticIndexDecidesLast) {
    const RtInternalIdentifier a = mitText("F", "a");
    const RtInternalIdentifier b = mitText("F", "b");
    EXPECT_NE(a, b);
    EXPECT_LT(a, b);
    EXPECT_FALSE(b < a);
    const RtInternalIdentifier ohne("F", {1}, -2);
    EXPECT_LT(ohne, a) << "kind 0 before kind 2";
    const RtInternalIdentifier perId("F", {1}, -2, SemanticIndexSpec(RtInternalIdentifier("I", {1}, -2)), "");
    EXPECT_LT(perId, a) << "kind 1 before kind 2";
    EXPECT_LT(ohne, perId);
}

TEST(RtInternalIdentifierEquality, EqualIdentifiersHashAlikeAndWorkAsKeys) {
    const RtInternalIdentifier innen("Idx", {2}, 1);
    const RtInternalIdentifier a("E1", {1, 3}, 1, SemanticIndexSpec(innen), "");
    const RtInternalIdentifier b("E1", {1, 3}, 1, SemanticIndexSpec(innen), "");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(mitText("F", "x").hash(), mitText("F", "x").hash());

    // Three different keys: one with an inner identifier, one with a text, and one equal to the
    // first except for its missing semantic index. The lookup then uses b, a separate object equal
    // to a.
    std::unordered_set<RtInternalIdentifier> menge = {a, mitText("F", "x"), RtInternalIdentifier("E1", {1, 3}, 1)};
    EXPECT_EQ(menge.size(), 3u);
    EXPECT_EQ(menge.count(b), 1u);
    EXPECT_EQ(menge.count(RtInternalIdentifier("E1", {1, 3}, 2)), 0u);
    // The sorted set finds keys through the less-than operator alone, so this checks that ordering
    // and equality agree.
    std::set<RtInternalIdentifier> geordnet(menge.begin(), menge.end());
    EXPECT_EQ(geordnet.count(b), 1u);
}

// Identifiers that differ in one part only are unequal, and the attribute plays no part.
TEST(RtInternalIdentifierEquality, EveryPartButTheAttributeCounts) {
    const RtInternalIdentifier basis("E3000601", {1, 2, 3}, 1);
    EXPECT_EQ(basis, RtInternalIdentifier("E3000601", {1, 2, 3}, 1, SemanticIndexSpec(), "Attr"));
    // Each neighbour departs from the base in the name, the indices, the USB number or the
    // semantic index. Among them is an empty text as semantic index, which must not count as none.
    const RtInternalIdentifier daneben[] = {
        RtInternalIdentifier("E3000602", {1, 2, 3}, 1), RtInternalIdentifier("F3000601", {1, 2, 3}, 1),
        RtInternalIdentifier("E300060", {1, 2, 3}, 1),  RtInternalIdentifier("E3000601", {1, 2, 4}, 1),
        RtInternalIdentifier("E3000601", {2, 2, 3}, 1), RtInternalIdentifier("E3000601", {1, 2}, 1),
        RtInternalIdentifier("E3000601", {1, 2, 3, 1}, 1), RtInternalIdentifier("E3000601", {1, 2, 3}, -2),
        RtInternalIdentifier("E3000601", {1, 2, 3}, 1, SemanticIndexSpec(std::string()), ""),
        RtInternalIdentifier("E3000601", {1, 2, 3}, 1, SemanticIndexSpec(RtInternalIdentifier("I", {1}, -2)), ""),
        RtInternalIdentifier("E3000601x", {1, 2, 3}, 1), RtInternalIdentifier("", {}, 1)};
    for (const RtInternalIdentifier& anderer : daneben) {
        EXPECT_FALSE(basis == anderer) << anderer.getName();
        EXPECT_FALSE(anderer == basis) << anderer.getName();
        // Unequal identifiers must be ordered one way or the other; if neither came first,
        // std::set would treat them as the same key and drop one.
        EXPECT_TRUE(basis < anderer || anderer < basis) << anderer.getName();
    }
    EXPECT_EQ(RtInternalIdentifier("", {}, -2), RtInternalIdentifier("", {}, -2));
    EXPECT_EQ(RtInternalIdentifier("/USt2A/Allg/E3000601", {1}, -2), RtInternalIdentifier("/USt2A/Allg/E3000601", {1}, -2));
    EXPECT_NE(RtInternalIdentifier("/USt2A/Allg/E3000601", {1}, -2), RtInternalIdentifier("/USt2A/Allg/E3000602", {1}, -2));
    EXPECT_EQ(mitText("F", "x"), mitText("F", "x"));
}

// One identifier refilled in turn equals a fresh one of the same contents after each step,
// whatever name, attribute and semantic index it held before.
TEST(RtInternalIdentifierEquality, RefillingGivesTheNewContentsOnly) {
    struct Inhalt {
        std::string name;
        std::vector<int> indices;
        int usb;
        std::string attribut;
        bool semantisch;
    };
    // The order of the steps matters: the name grows, shrinks and becomes empty, the index list
    // goes from three entries to none, and an attribute or a semantic index is followed by a step
    // without one, so leftovers would show.
    const Inhalt schritte[] = {
        {"E3000601", {1, 2}, -2, "", false},  {"E3000602", {1, 3}, -2, "", false},
        {"E30006", {1}, 1, "Attr", false},    {"E3000603", {1, 2, 3}, 2, "", true},
        {"E3000604", {}, -2, "", false},      {"/USt2A/Allg/E3000601", {1}, -2, "B", false},
        {"E3000605", {7}, -2, "", false},     {"", {}, -2, "", false},
        {"Ä€𝄞x", {1}, -2, "", false},        {"E3000606", {1}, -2, "", false},
    };
    // Starts with each part filled, so the first step already has something to clear.
    RtInternalIdentifier id("Anfang", {9, 9, 9}, 5, SemanticIndexSpec(std::string("s")), "A");
    for (const Inhalt& schritt : schritte) {
        const SemanticIndexSpec index = schritt.semantisch ? SemanticIndexSpec(std::string("v")) : SemanticIndexSpec();
        // A temporary copy of the index is passed, which leaves the original unchanged for the
        // fresh identifier below.
        id.setze(schritt.name, schritt.indices.data(), schritt.indices.size(), schritt.usb, SemanticIndexSpec(index),
                 schritt.attribut);
        const RtInternalIdentifier frisch(schritt.name, schritt.indices, schritt.usb, index, schritt.attribut);
        EXPECT_EQ(id, frisch) << schritt.name;
        EXPECT_EQ(id.getName(), schritt.name);
        // Needs its own check because equality ignores the attribute.
        EXPECT_EQ(id.getAttribute(), schritt.attribut) << schritt.name;
        EXPECT_EQ(id.getSemanticIndex().isNone(), !schritt.semantisch) << schritt.name;
        EXPECT_EQ(id.hash(), frisch.hash()) << schritt.name;
    }
}

TEST(RtInternalIdentifierEquality, AKeptHashFollowsAChangedUsbNumber) {
    // The hash is kept after the first call: a key whose USB number changes afterwards must
    // still be found under its new number, and no longer under the old one.
    RtInternalIdentifier id("E1", {1, 3}, -2);
    // This call fills the kept hash; without it the change of the USB number would have nothing
    // outdated to replace.
    const std::uint32_t vorher = id.hash();
    id.setUsb(4);
    EXPECT_EQ(id.hash(), RtInternalIdentifier("E1", {1, 3}, 4).hash());
    EXPECT_NE(id.hash(), vorher);
    std::unordered_set<RtInternalIdentifier> menge = {RtInternalIdentifier("E1", {1, 3}, 4)};
    EXPECT_EQ(menge.count(id), 1u);
    RtInternalIdentifier zugewiesen("X", {9}, 1);
    // Called for its effect alone: the old hash must be in place before the assignment.
    zugewiesen.hash();
    zugewiesen = RtInternalIdentifier("E1", {1, 3}, 4);
    EXPECT_EQ(menge.count(zugewiesen), 1u) << "an assignment takes the new identifier's hash";
}

TEST(RtInternalIdentifierEquality, CopyOwnsItsOwnInnerIdentifier) {
    auto quelle = std::make_unique<RtInternalIdentifier>(
        "E1", std::vector<int>{1}, -2, SemanticIndexSpec(RtInternalIdentifier("Idx", {4}, -2)), "");
    const RtInternalIdentifier kopie(*quelle);
    EXPECT_EQ(kopie, *quelle);
    ASSERT_NE(kopie.getSemanticIndex().getIdentifier(), nullptr);
    // Different addresses show that the inner identifier was copied and is not shared.
    EXPECT_NE(kopie.getSemanticIndex().getIdentifier(), quelle->getSemanticIndex().getIdentifier());
    // Destroying the source first makes the next line fail if the copy still depended on it.
    quelle.reset();
    EXPECT_EQ(kopie.getSemanticIndex().getIdentifier()->getIndices(), std::vector<int>{4});

    SemanticIndexSpec zugewiesen;
    zugewiesen = kopie.getSemanticIndex();
    EXPECT_EQ(zugewiesen, kopie.getSemanticIndex());
    EXPECT_NE(zugewiesen.getIdentifier(), kopie.getSemanticIndex().getIdentifier());

    // A moved-from SemanticIndexSpec is of kind 0, never kind 1 without its identifier.
    SemanticIndexSpec verschoben(std::move(zugewiesen));
    EXPECT_EQ(verschoben, kopie.getSemanticIndex());
    EXPECT_TRUE(zugewiesen.isNone());
    EXPECT_EQ(zugewiesen, SemanticIndexSpec());
}

TEST(RtInternalIdentifierEquality, WithIndexResolvesTheSemanticIndex) {
    const RtInternalIdentifier id = mitText("F", "DE");
    RtInternalIdentifier aufgeloest("x", {}, 0);
    // Position 0 of the indices becomes 7 and the semantic index is dropped, so {1} turns into
    // {7}; name and USB number stay. The identifier has one index, so position 1 is out of range.
    id.withIndex(aufgeloest, 0, 7);
    EXPECT_EQ(aufgeloest, RtInternalIdentifier("F", {7}, -2));
    EXPECT_TRUE(aufgeloest.getSemanticIndex().isNone());
    EXPECT_THROW(id.withIndex(aufgeloest, 1, 7), std::out_of_range);
    // The USB number goes in front of the indices: 5 with {2, 3} gives {5, 2, 3}.
    EXPECT_EQ(RtInternalIdentifier("F", {2, 3}, 5).toLayerIndices(), (std::vector<int>{5, 2, 3}));
}

// The order differs from that of the internal identifiers: here the USB number is compared before
// the number of indices. The value -2 sorts before 1 like any smaller number.
TEST(RtExternalIdentifierOrder, ByNameThenUsbThenIndices) {
    const RtExternalIdentifier ohneUsb("/FV", {1}, -2);
    const RtExternalIdentifier mitUsb("/FV", {1}, 1);
    EXPECT_LT(ohneUsb, mitUsb);
    EXPECT_FALSE(mitUsb < ohneUsb);
    EXPECT_LT(RtExternalIdentifier("/FV", {1}, 1), RtExternalIdentifier("/FV", {1, 1}, 1));
    // The name decides although both the index and the USB number of the first are larger.
    EXPECT_LT(RtExternalIdentifier("/FV", {2}, 1), RtExternalIdentifier("/UN", {1}, -2));

    // clone hands out a new object that the caller must delete, hence the unique_ptr. An
    // identifier can be rebuilt from the interface pointer, and a null pointer is refused with an
    // exception.
    std::unique_ptr<IIdentifier> kopie(mitUsb.clone());
    EXPECT_EQ(RtExternalIdentifier(kopie.get()), mitUsb);
    EXPECT_THROW(RtExternalIdentifier(static_cast<const IIdentifier*>(nullptr)), std::invalid_argument);
}

TEST(IndexPaths, SlicePadsAndRefusesIncompatibleBounds) {
    const std::vector<int> quelle = {4, 5, 6};
    // The upper bound is exclusive: positions 1 to 4 are asked for, 5 and 6 exist, and the two
    // positions past the end are filled with 0.
    EXPECT_EQ(slice(quelle, 1, 5), (std::vector<int>{5, 6, 0, 0}));
    EXPECT_EQ(slice(quelle, 0, 2), (std::vector<int>{4, 5}));
    // Starting exactly at the size is allowed and gives an empty result, without padding; starting
    // one further, at 4, throws.
    EXPECT_TRUE(slice(quelle, 3, 5).empty());
    EXPECT_TRUE(slice(quelle, 1, 1).empty());
    try {
        slice(quelle, 4, 5);
        FAIL() << "from beyond the size must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Value for params i_from (4), i_to (5) and the size of input vector i_source (3) are "
                               "incompatible.");
    }
    EXPECT_THROW(slice(quelle, 2, 1), std::invalid_argument);
}

TEST(IndexPaths, ContainerPathsByLevel) {
    const std::string pfad = "/FV/Aufst_aller_vertr_Unt/Einz/E3300201";
    // Level 0 is the outermost container, and a level past the last segment returns the whole
    // path. The depth is the level of the last segment, so four segments give 3.
    EXPECT_EQ(containerPathAtLevel(pfad, 0), "/FV");
    EXPECT_EQ(containerPathAtLevel(pfad, 1), "/FV/Aufst_aller_vertr_Unt");
    EXPECT_EQ(containerPathAtLevel(pfad, 2), "/FV/Aufst_aller_vertr_Unt/Einz");
    EXPECT_EQ(containerPathAtLevel(pfad, 3), pfad);
    EXPECT_EQ(containerPathAtLevel(pfad, 9), pfad);
    EXPECT_EQ(parentPath(pfad), "/FV/Aufst_aller_vertr_Unt/Einz");
    // A path with one segment has no parent, with or without the leading slash.
    EXPECT_EQ(parentPath("/FV"), "");
    EXPECT_EQ(parentPath("FV"), "");
    EXPECT_EQ(pathDepth(pfad), 3);
    EXPECT_EQ(pathDepth("/FV"), 0);
}

TEST(IndexPaths, ContainerOfWalksUpToTheOutermostContainer) {
    // The field carries its short name, so its full path is passed separately. The four indices
    // match the four path segments.
    std::optional<RtInternalIdentifier> id = RtInternalIdentifier("E3300201", {1, 1, 3, 1}, -2);
    std::string pfad = "/FV/Aufst_aller_vertr_Unt/Einz/E3300201";
    const std::vector<RtInternalIdentifier> erwartet = {
        RtInternalIdentifier("/FV/Aufst_aller_vertr_Unt/Einz", {1, 1, 3}, -2),
        RtInternalIdentifier("/FV/Aufst_aller_vertr_Unt", {1, 1}, -2),
        RtInternalIdentifier("/FV", {1}, -2)};
    // Each step drops the last path segment and the last index: {1, 1, 3, 1} becomes {1, 1, 3},
    // then {1, 1}, then {1}.
    for (const auto& stufe : erwartet) {
        id = containerOf(*id, pfad);
        ASSERT_TRUE(id.has_value()) << "expected " << stufe.getName();
        EXPECT_EQ(*id, stufe);
        // A container is named by its full path, so its name serves as the path for the next step.
        pfad = id->getName();
    }
    // The outermost container has nothing above it, which ends the walk with an empty optional.
    EXPECT_FALSE(containerOf(*id, pfad).has_value());
}

} // namespace
} // namespace korvelrules_51_0
