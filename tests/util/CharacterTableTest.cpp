// The generated table against two independent sources: PCRE2's Unicode properties and glibc's
// ISO-8859-15 converter.
#include "util/CharacterTable.h"
#include "util/Matcher.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <string>

using namespace tavo::util;

namespace {

// Encodes one code point as UTF-8, the form in which both the regex and iconv take their input.
std::string utf8Of(CodePoint c)
{
    std::string s;
    writeCodePoint(s, c);
    return s;
}

// Asks PCRE2 whether a code point has a Unicode property. The anchors make the pattern cover the
// whole one-character subject, and the subject is a named local so that it outlives the matcher.
bool hasProperty(CodePoint c, const std::string& property)
{
    const Pattern p("^\\p{" + property + "}$", true);
    const std::string subject = utf8Of(c);
    Matcher m(p, subject);
    return m.find();
}

/// The ISO-8859-15 byte of c through iconv, 0 when it has none.
unsigned isoByteOf(CodePoint c)
{
    iconv_t cd = iconv_open("ISO-8859-15", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no ISO-8859-15";
        return 0;
    }
    std::string in = utf8Of(c);
    char out[8] = {};
    // iconv moves these pointers forward and lowers the counts as it converts, so it works on
    // copies; out itself stays put for measuring the output.
    char* inPtr = in.data();
    char* outPtr = out;
    std::size_t inLeft = in.size();
    std::size_t outLeft = sizeof(out);
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // A result counts only if iconv reports no error and wrote exactly one byte.
    return rc == static_cast<std::size_t>(-1) || outPtr - out != 1 ? 0u : static_cast<unsigned char>(out[0]);
}

// Translates the table's category numbers into Unicode property names. Categories 0 and 7 are
// absent because each covers several properties and is checked separately.
const std::map<int, const char*> kCategoryProperty = {
    {1, "Cc"}, {3, "Nd"}, {6, "Lu"}, {9, "Sk"}, {10, "Sm"}, {11, "Pi"}, {12, "Pf"}, {13, "Sc"},
    {15, "Zs"}, {16, "Ps"}, {17, "Pe"}, {18, "Pd"}, {19, "Pc"}};

} // namespace

// The table has two parts: slots below kIndexedCharacters, where a used slot holds its own index
// as code, and a part sorted by code. Unused slots carry 20 as group and category.
TEST(CharacterTable, HasTheLayoutAndCountsOfThePermittedSet)
{
    const auto& table = characterTable();
    std::size_t characters = 0;
    std::size_t sorted = 0;
    std::size_t strict = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CharacterRecord& r = table[i];
        if (r.code == kInvalidCodePoint) {
            EXPECT_EQ(r.group, 20);
            EXPECT_EQ(r.category, 20);
            continue;
        }
        ++characters;
        strict += r.strict;
        if (i < kIndexedCharacters) {
            EXPECT_EQ(r.code, i);
        } else {
            ++sorted;
            // Codes must rise strictly, which also rules out duplicates. The first sorted record
            // is compared with the last indexed slot.
            EXPECT_GT(r.code, table[i - 1].code) << "sorted part out of order at " << i;
        }
    }
    // Of the 481 characters, 137 are in the sorted part, which leaves 344 in the indexed one.
    EXPECT_EQ(characters, 481u);
    EXPECT_EQ(sorted, 137u);
    EXPECT_EQ(strict, 186u);
    EXPECT_EQ(table.back().code, kInvalidCodePoint);
    EXPECT_EQ(lookupCharacter(0x20AC).code, 0x20AC);
    // A character outside the set yields a record with the invalid code, not an error.
    EXPECT_EQ(lookupCharacter(0x1E9F).code, kInvalidCodePoint);
    EXPECT_EQ(lookupCharacter(0xFFFE).code, kInvalidCodePoint);
}

TEST(CharacterTable, AgreesWithUnicodeCategoriesAndCasePairs)
{
    for (const CharacterRecord& r : characterTable()) {
        if (r.code == kInvalidCodePoint) {
            continue;
        }
        const auto named = kCategoryProperty.find(r.category);
        if (named != kCategoryProperty.end()) {
            EXPECT_TRUE(hasProperty(r.code, named->second)) << std::hex << r.code;
        } else if (r.category == 7) {
            // Category 7 also takes letters without case, such as U+00AA, which Unicode lists as
            // Lo.
            EXPECT_TRUE(hasProperty(r.code, "Ll") || hasProperty(r.code, "Lo")) << std::hex << r.code;
        } else {
            ASSERT_EQ(r.category, 0) << std::hex << r.code;
            EXPECT_TRUE(hasProperty(r.code, "Po") || hasProperty(r.code, "So") || hasProperty(r.code, "No"))
                << std::hex << r.code;
        }
        // Case partners must point at each other and match under PCRE2's caseless comparison.
        // U+1E9E is left out because its link runs one way: it names U+00DF, which names no
        // partner.
        if (r.casePartner != 0 && r.code != 0x1E9E) {
            const CharacterRecord& partner = lookupCharacter(r.casePartner);
            EXPECT_EQ(partner.casePartner, r.code) << std::hex << r.code;
            const Pattern caseless("^(?i)" + utf8Of(r.code) + "$", true);
            const std::string subject = utf8Of(r.casePartner);
            Matcher m(caseless, subject);
            EXPECT_TRUE(m.find()) << std::hex << r.code;
        }
    }
    EXPECT_EQ(lookupCharacter(0x1E9E).casePartner, 0xDF);
    EXPECT_EQ(lookupCharacter(0xDF).casePartner, 0);
    // These have no partner within a one-to-one pairing; U+0149, for instance, becomes two
    // characters in upper case.
    for (CodePoint none : {0x0130, 0x0131, 0x0149, 0x00AA, 0x00BA, 0x00B5}) {
        EXPECT_EQ(lookupCharacter(none).casePartner, 0) << std::hex << none;
    }
    EXPECT_EQ(lookupCharacter(0xA7).group, 8);
    EXPECT_EQ(lookupCharacter(0xB6).group, 8);
}

TEST(CharacterTable, AgreesWithIso885915)
{
    for (const CharacterRecord& r : characterTable()) {
        if (r.code == kInvalidCodePoint) {
            continue;
        }
        EXPECT_EQ(r.iso885915, isoByteOf(r.code)) << std::hex << r.code;
        // Strict characters are those with an ISO-8859-15 byte, minus TAB, LF, CR and U+00A9,
        // U+00B6 and U+00B7.
        const bool strictExpected
            = r.iso885915 != 0 && r.code != '\t' && r.code != '\n' && r.code != '\r' && r.code != 0xA9
              && r.code != 0xB6 && r.code != 0xB7;
        EXPECT_EQ(r.strict == 1, strictExpected) << std::hex << r.code;
    }
    // Every ISO-8859-15 character is in the table, except controls other than TAB, LF, CR, NBSP and SHY.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form, so they must not reach
        // iconv.
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0) {
            continue;
        }
        // ASCII maps to itself and U+0080 to U+009F count as having no byte; the converter is
        // asked for the rest.
        const unsigned iso = c < 0x80 ? c : (c < 0xA0 ? 0 : isoByteOf(static_cast<CodePoint>(c)));
        if (iso == 0 || c == 0xA0 || c == 0xAD || (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            continue;
        }
        EXPECT_EQ(lookupCharacter(static_cast<CodePoint>(c)).code, c) << std::hex << c;
        if (c >= 0x2200) {
            break; // past U+20AC no ISO-8859-15 character remains
        }
    }
}
