/*
 * Compares digests of known messages with their expected hex text, then checks that asking for a
 * digest leaves the object open for more input. Each message goes through one object whole and
 * through fresh objects in pieces, so the buffering between updates is tested along with the hash
 * itself.
 */
#include "util/MD5.h"
#include "util/Number.h"

#include <gtest/gtest.h>

#include <string>

using tavo::digest::MD5;

namespace {
std::string hexOf(const MD5::Digest& d)
{
    std::string out;
    for (std::uint8_t b : d) {
        out += tavo::util::toHex(b, false);
    }
    return out;
}
} // namespace

TEST(MD5, GivesTheRfc1321TestSuiteDigests)
{
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        MD5 whole;
        whole.update(c.message);
        EXPECT_EQ(hexOf(whole.digest()), c.digest) << '"' << c.message << '"';

        // Fed in pieces of every size, the digest is the same.
        for (std::size_t piece = 1; piece <= 65; piece += 7) {
            // A fresh object is needed for each size because updates accumulate. The sizes run 1,
            // 8, 15 up to 64, the last being exactly one MD5 block.
            MD5 streamed;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.message.data());
            for (std::size_t at = 0; at < c.message.size(); at += piece) {
                // The last piece is cut to what is left: 80 bytes in pieces of 57 go in as 57 and
                // 23. The empty message never enters this loop, so its digest comes from an object
                // that was never fed.
                streamed.update(bytes, at, std::min(piece, c.message.size() - at));
            }
            EXPECT_EQ(hexOf(streamed.digest()), c.digest) << '"' << c.message << "\" in pieces of " << piece;
        }
    }
}

TEST(MD5, DigestFinalisesACopySoFeedingGoesOn)
{
    MD5 md5;
    md5.update("ab");
    const MD5::Digest early = md5.digest();
    // Padding the live state instead of a copy would make this second digest differ.
    EXPECT_EQ(md5.digest(), early);
    md5.update("c");
    EXPECT_EQ(hexOf(md5.digest()), "900150983cd24fb0d6963f7d28e17f72");

    MD5 other;
    other.update("abc");
    EXPECT_TRUE(md5 == other);
    MD5 empty;
    EXPECT_TRUE(md5 != empty);
    // For two different digests exactly one of the two orderings may hold.
    EXPECT_EQ(md5 < empty, !(empty < md5));
}
