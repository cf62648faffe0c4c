/*
 * Checks parsing, comparing and printing of four-part versions. A text is read as runs of digits,
 * whatever stands between them; comparison works on the numbers, and printing joins them with a
 * comma and a blank, except that a version read from an empty or null text prints as nothing.
 */
#include "util/Version.h"

#include <gtest/gtest.h>

#include <sstream>

using tavo::util::Version;

TEST(Version, ParsesEveryRunOfDigitsAsAComponent)
{
    struct Case {
        const char* text;
        int components[4];
        // True once four runs of digits were read; a fifth is ignored. The size of a number plays
        // no part: 99999 is capped at 32767.
        bool complete;
    };
    const Case cases[] = {
        {"41, 2, 4, 0", {41, 2, 4, 0}, true}, {"41.2.4.0", {41, 2, 4, 0}, true}, {"v41-2-4-0", {41, 2, 4, 0}, true},
        {"41.2", {41, 2, 0, 0}, false},       {"", {0, 0, 0, 0}, false},        {"1.2.3.4.5", {1, 2, 3, 4}, true},
        {"99999.1", {32767, 1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        const Version v(c.text);
        EXPECT_EQ(v.getMajor(), c.components[0]) << c.text;
        EXPECT_EQ(v.getMinor(), c.components[1]) << c.text;
        EXPECT_EQ(v.getBuild(), c.components[2]) << c.text;
        EXPECT_EQ(v.getRevision(), c.components[3]) << c.text;
        EXPECT_EQ(v.isComplete(), c.complete) << c.text;
    }
    EXPECT_EQ(Version(static_cast<const char*>(nullptr)).toString(), "");
}

TEST(Version, ComparesNumbersAndPrints)
{
    // As text, "10" would sort before "4".
    EXPECT_LT(Version("41, 2, 4, 0"), Version("41, 2, 10, 0"));
    EXPECT_EQ(Version("1.2.3.4.5"), Version("1, 2, 3, 4"));
    EXPECT_GE(Version(2, 0, 0, 0), Version(1, 9, 9, 9));
    EXPECT_NE(Version(1, 0, 0, 0), Version(1, 0, 0, 1));
    // Completeness belongs to a parsed text: four numbers given directly leave it false.
    EXPECT_FALSE(Version(1, 2, 3, 4).isComplete());
    EXPECT_EQ(Version("").toString(), "");
    EXPECT_EQ(Version("3").toString(), "3, 0, 0, 0");
    Version v;
    v.setBuild(7);
    std::ostringstream out;
    out << v;
    EXPECT_EQ(out.str(), "0, 0, 7, 0");
}

TEST(Version, CarriesTheLibraryVersions)
{
    EXPECT_EQ(tavo::util::getCompatibilityVersion(), "39.2.0.0");
    EXPECT_EQ(Version::productVersion()->toString(), "2024, 41, 2, 4");
    EXPECT_EQ(Version::fileVersion()->toString(), "41, 2, 4, 0");
}
