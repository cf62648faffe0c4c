/*
 * Checks Punycode in three layers: the bare coder on whole texts, the label functions that add or
 * remove the "xn--" prefix, and the e-mail functions that convert the domain label by label.
 * Failures change form on the way up: the bare coder throws PunycodeException, while the e-mail
 * functions return false and leave a defined output. Unicode texts are UTF-8 throughout.
 */
#include "util/Punycode.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavo::util::utf8str;

TEST(Punycode, EncodesAndDecodesTheRfc3492Samples)
{
    struct Case {
        const char* name;
        const char* unicode;
        const char* punycode;
    };
    // The ASCII characters come first in the encoded text, then a hyphen, then the digits for the
    // rest; without ASCII characters that hyphen is missing. Decoding splits at the last hyphen,
    // so hyphens of the text itself survive, as in sample N. Sample S is all ASCII and just gains
    // the closing hyphen.
    const Case cases[] = {
        {"A Arabic",
         "\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631\u0628\u064A"
         "\u061F",
         "egbpdaj6bu4bxfgehfvwxn"},
        {"B Chinese", "\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
        {"C Chinese traditional", "\u4ED6\u5011\u7232\u4EC0\u9EBD\u4E0D\u8AAA\u4E2D\u6587",
         "ihqwctvzc91f659drss3x8bo0yb"},
        {"D Czech", "Pro\u010Dprost\u011Bnemluv\u00ED\u010Desky", "Proprostnemluvesky-uyb24dma41a"},
        {"E Hebrew",
         "\u05DC\u05DE\u05D4\u05D4\u05DD\u05E4\u05E9\u05D5\u05D8\u05DC\u05D0\u05DE\u05D3\u05D1\u05E8\u05D9"
         "\u05DD\u05E2\u05D1\u05E8\u05D9\u05EA",
         "4dbcagdahymbxekheh6e0a7fei0b"},
        {"F Hindi",
         "\u092F\u0939\u0932\u094B\u0917\u0939\u093F\u0928\u094D\u0926\u0940\u0915\u094D\u092F\u094B\u0902"
         "\u0928\u0939\u0940\u0902\u092C\u094B\u0932\u0938\u0915\u0924\u0947\u0939\u0948\u0902",
         "i1baa7eci9glrd9b2ae1bj0hfcgg6iyaf8o0a1dig0cd"},
        {"G Japanese",
         "\u306A\u305C\u307F\u3093\u306A\u65E5\u672C\u8A9E\u3092\u8A71\u3057\u3066\u304F\u308C\u306A\u3044"
         "\u306E\u304B",
         "n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa"},
        {"H Korean",
         "\uC138\uACC4\uC758\uBAA8\uB4E0\uC0AC\uB78C\uB4E4\uC774\uD55C\uAD6D\uC5B4\uB97C\uC774\uD574\uD55C"
         "\uB2E4\uBA74\uC5BC\uB9C8\uB098\uC88B\uC744\uAE4C",
         "989aomsvi5e83db1d2a355cv1e0vak1dwrv93d5xbh15a0dt30a5jpsd879ccm6fea98c"},
        {"I Russian",
         "\u043F\u043E\u0447\u0435\u043C\u0443\u0436\u0435\u043E\u043D\u0438\u043D\u0435\u0433\u043E\u0432"
         "\u043E\u0440\u044F\u0442\u043F\u043E\u0440\u0443\u0441\u0441\u043A\u0438",
         "b1abfaaepdrnnbgefbadotcwatmq2g4l"},
        {"J Spanish", "Porqu\u00E9nopuedensimplementehablarenEspa\u00F1ol",
         "PorqunopuedensimplementehablarenEspaol-fmd56a"},
        {"K Vietnamese", "T\u1EA1isaoh\u1ECDkh\u00F4ngth\u1EC3ch\u1EC9n\u00F3iti\u1EBFngVi\u1EC7t",
         "TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g"},
        {"L", "3\u5E74B\u7D44\u91D1\u516B\u5148\u751F", "3B-ww4c5e180e575a65lsy2b"},
        {"M", "\u5B89\u5BA4\u5948\u7F8E\u6075-with-SUPER-MONKEYS", "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
        {"N", "Hello-Another-Way-\u305D\u308C\u305E\u308C\u306E\u5834\u6240",
         "Hello-Another-Way--fc4qua05auwb3674vfr0b"},
        {"O", "\u3072\u3068\u3064\u5C4B\u6839\u306E\u4E0B2", "2-u9tlzr9756bt3uc0v"},
        {"P", "Maji\u3067Koi\u3059\u308B5\u79D2\u524D", "MajiKoi5-783gue6qz075azm5e"},
        {"Q", "\u30D1\u30D5\u30A3\u30FCde\u30EB\u30F3\u30D0", "de-jg4avhby1noc0d"},
        {"R", "\u305D\u306E\u30B9\u30D4\u30FC\u30C9\u3067", "d9juau41awczczp"},
        {"S", "-> $1.00 <-", "-> $1.00 <--"},
    };
    for (const auto& c : cases) {
        // Each row is checked in both directions, so an error that encoder and decoder share can't
        // cancel itself out.
        EXPECT_EQ(encodePunycode(c.unicode), c.punycode) << c.name;
        EXPECT_EQ(decodePunycode(c.punycode), c.unicode) << c.name;
    }
    // Digits are read in either case, as in the sample's mixed-case form.
    EXPECT_EQ(decodePunycode("b1abfaaepdrnnbgefbaDotcwatmq2g4l"), decodePunycode("b1abfaaepdrnnbgefbadotcwatmq2g4l"));
}

TEST(Punycode, RefusesMalformedAndUnwritableInput)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Each row breaks one rule: a non-ASCII byte before the last hyphen, a character that is no
    // digit, a number left open, a value too large, and two code points the decoder refuses. In
    // "abc-9" the digit stands for 35, which is above every possible threshold, so another digit
    // would have to follow.
    const Case cases[] = {
        {"\xC3\xA4-abc", "Punycode decoding: Non-basic code points in source string"},
        {"abc-!", "Punycode decoding: Invalid source string"},
        {"abc-9", "Punycode decoding: Invalid source string"}, // ends inside an integer
        {"99999999999", "Punycode decoding: Overflow"},
        {"e28h", "Punycode decoding: Invalid source string"}, // U+1F600, beyond the 16-bit texts
        {"ib9b", "Punycode decoding: Invalid source string"}, // U+D800, a surrogate
    };
    for (const auto& c : cases) {
        try {
            decodePunycode(c.text);
            // ADD_FAILURE, unlike FAIL, doesn't leave the function, so the remaining rows are
            // still tried.
            ADD_FAILURE() << c.text << ": no exception";
        } catch (const PunycodeException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // FF is not valid UTF-8, so there is no code point to encode.
    EXPECT_THROW(encodePunycode("a\xFF"), PunycodeException);
}

TEST(PunycodeLabels, EncodeOnlyNonAsciiAndDecodeOnlyTheLowerCasePrefix)
{
    // The capital M comes out in lower case, which happens only when a label is really encoded;
    // "Berlin" below stays as it is. In "3ya" the digits 29, 24 and 0 give 29 + 24 * 35 = 869.
    // Divided by the new length 7 that is 124, remainder 1: code point 128 + 124 = 252, the u with
    // two dots, at position 1.
    EXPECT_EQ(encodeLabel("M\u00FCnchen"), "xn--mnchen-3ya");
    EXPECT_EQ(encodeLabel("Berlin"), "Berlin");
    EXPECT_EQ(encodeLabel(""), "");
    EXPECT_EQ(decodeLabel("xn--mnchen-3ya"), "m\u00FCnchen");
    // The prefix is compared with its case, so an upper-case one leaves the label untouched.
    EXPECT_EQ(decodeLabel("XN--mnchen-3ya"), "XN--mnchen-3ya");
    EXPECT_EQ(decodeLabel("de"), "de");
}

TEST(EmailAddress, DecodesAndEncodesTheDomainLabels)
{
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    // The domain starts after the last @, and an address without one is treated as all domain. If
    // a label can't be decoded, the result is false and the output is the unchanged input.
    const Case decodes[] = {
        {"info@xn--mnchen-3ya.de", true, "info@m\u00FCnchen.de"},
        {"a@b@xn--mnchen-3ya.de", true, "a@b@m\u00FCnchen.de"},
        {"info@XN--mnchen-3ya.de", true, "info@XN--mnchen-3ya.de"},
        {"info@xn--!.de", false, "info@xn--!.de"},
        {"xn--mnchen-3ya.de", true, "m\u00FCnchen.de"},
        {"info@", true, "info@"},
        {"info@xn--e28h.de", false, "info@xn--e28h.de"},
    };
    for (const auto& c : decodes) {
        std::string out;
        EXPECT_EQ(decodeEmailAddress(c.in, out), c.ok) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::string out;
    EXPECT_TRUE(encodeEmailAddress("Info@M\u00FCnchen.de", out));
    // Only the encoded label is lowered; the part before the @ keeps its capital.
    EXPECT_EQ(out, "Info@xn--mnchen-3ya.de");
    EXPECT_FALSE(encodeEmailAddress("a@\xFF.de", out));
    // A failed encoding empties the output, whereas a failed decoding hands the input back.
    EXPECT_EQ(out, "");

    // The address may be its own output.
    std::string same = "info@M\u00FCnchen.de";
    EXPECT_TRUE(encodeEmailAddress(same, same));
    EXPECT_EQ(same, "info@xn--mnchen-3ya.de");
    EXPECT_TRUE(decodeEmailAddress(same, same));
    EXPECT_EQ(same, "info@m\u00FCnchen.de");
    // Input and output are the same string here, so clearing the output before reading the input
    // would lose the address that a failure must preserve.
    same = "info@xn--e28h.de";
    EXPECT_FALSE(decodeEmailAddress(same, same));
    EXPECT_EQ(same, "info@xn--e28h.de");
}
