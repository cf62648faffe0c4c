/*
 * Checks Base64 decoding through its three entry points: returning a string, filling a raw buffer
 * and appending to a string. Valid texts must give the same bytes by the first two routes, with
 * line breaks skipped. For bad input, the first two report by exception, while the appending one
 * returns false and leaves its target alone.
 */
#include "util/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace tavo::util;

TEST(Base64, DecodesTheRfc4648Vectors)
{
    struct Case {
        const char* encoded;
        const char* decoded;
    };
    const Case cases[] = {
        {"", ""},         {"Zg==", "f"},         {"Zm8=", "fo"},         {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"}, {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"}, {"TWFu", "Man"},
        {"TWE=", "Ma"},   {"TQ==", "M"},         {"TW\r\nFu", "Man"},    {"TWFu\nTWFu\r\n", "ManMan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeBase64(c.encoded), c.decoded) << c.encoded;
        const std::string source = c.encoded;
        // Rounds the length up to a multiple of 4, since decodedSizeBase64 throws otherwise:
        // "TW\r\nFu" has 6 characters, counts as 8 and gets room for 6 bytes. The extra byte keeps
        // the buffer from being empty for "".
        std::vector<unsigned char> buffer(decodedSizeBase64(4 * ((source.size() + 3) / 4)) + 1);
        const std::size_t n = decodeBase64Buffer(buffer.data(), source.data(), source.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(n)), c.decoded) << c.encoded;
    }
    EXPECT_EQ(decodeBase64("//79"), "\xFF\xFE\xFD");
}

TEST(Base64, RefusesBadLengthsCharactersAndPadding)
{
    const auto messageOf = [](const std::string& text) {
        try {
            decodeBase64(text);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf("TWF"), "Invalid source, size is not a multiple of 4");
    // Each text is four or eight bytes long, so the length check passes and the characters or the
    // padding must cause the refusal.
    for (const char* bad : {"TW*u", "T\xC3\xA4u", "TW\x80u", "=WFu", "T=Fu", "TQ=u", "TQ==TWFu", "TWE=TWFu", "T==="}) {
        EXPECT_NE(messageOf(bad), "no error") << testing::PrintToString(std::string(bad));
        std::string out = "keep";
        EXPECT_FALSE(decodeBase64Into(bad, std::string(bad).size(), out));
        EXPECT_EQ(out, "keep");
    }
    std::string out = "x";
    // A null source counts as success and adds nothing, so the next call appends to "x".
    EXPECT_TRUE(decodeBase64Into(nullptr, 4, out));
    EXPECT_TRUE(decodeBase64Into("TWFu", 4, out));
    EXPECT_EQ(out, "xMan");

    unsigned char buffer[3];
    EXPECT_THROW(decodeBase64Buffer(nullptr, "TWFu", 4), std::runtime_error);
    EXPECT_THROW(decodeBase64Buffer(buffer, nullptr, 4), std::runtime_error);
    EXPECT_THROW(decodeBase64Buffer(buffer, "TW*u", 4), std::runtime_error);
    EXPECT_EQ(decodedSizeBase64(8), 6u);
    EXPECT_THROW(decodedSizeBase64(5), std::runtime_error);
}
