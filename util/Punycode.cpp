/*
 * Translates domain labels between UTF-8 and Punycode (RFC 3492) and applies this to the domain of
 * an e-mail address. An address is cut into labels, each label goes through the label function,
 * and that calls the codec when the label needs it. Encoder and decoder share the digit thresholds
 * and the bias adaptation, and must update their state in the same order, or one could not read
 * the other's output. The codec reports bad input by exception, which the address functions turn
 * into false.
 */
#include "util/Punycode.h"

#include "util/TextSearch.h"
#include "util/Utf8.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace tavo::util::utf8str {

namespace {

// These parameters are part of the format: changing one makes the output unreadable for other
// Punycode decoders.
constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 128;
constexpr char kDelimiter = '-';
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

const char kNonBasic[] = "Punycode decoding: Non-basic code points in source string";
const char kInvalid[] = "Punycode decoding: Invalid source string";
const char kDecodeOverflow[] = "Punycode decoding: Overflow";
const char kEncodeOverflow[] = "Punycode encoding: Overflow";
// The encoder has no failure text of its own for this: the e-mail functions test the text first,
// so only a direct call meets it.
const char kInvalidLabel[] = "Punycode encoding: Label is not valid UTF-8";

// Derives the next bias from the last delta, so that numbers of similar size need few digits. The
// first delta is damped far more: 745 with 6 points gives 745 / 700 = 1 and a bias of 36 / 39 = 0.
std::uint32_t adapt(std::uint32_t delta, std::uint32_t numPoints, bool firstTime)
{
    delta = firstTime ? delta / kDamp : delta / 2;
    delta += delta / numPoints;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

char encodeDigit(std::uint32_t d)
{
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

std::uint32_t decodeDigit(char c)
{
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint32_t>(c - 'a');
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::uint32_t>(c - 'A');
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0' + 26);
    }
    // One above the highest digit value, which the decoder takes as "not a digit".
    return kBase;
}

std::uint32_t threshold(std::uint32_t k, std::uint32_t bias)
{
    // With bias 72 the thresholds are 1 at k = 36 and 72, then 26 at 108. The subtraction is
    // reached only when k exceeds the bias, so it cannot wrap.
    return k <= bias ? kTMin : (k >= bias + kTMax ? kTMax : k - bias);
}

bool isAscii(const std::string& label)
{
    for (char c : label) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string encodePunycode(const std::string& label)
{
    if (!isValidUtf8(label)) {
        throw PunycodeException(kInvalidLabel);
    }
    std::vector<std::uint32_t> input;
    for (std::size_t pos = 0; pos < label.size();) {
        input.push_back(readCodePoint(pos, label));
    }
    std::string out;
    for (std::uint32_t c : input) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        }
    }
    // Counted before the delimiter goes in, because the delimiter is not a character of the label.
    const std::uint32_t basic = static_cast<std::uint32_t>(out.size());
    if (basic > 0) {
        out += kDelimiter;
    }
    std::uint32_t n = kInitialN;
    std::uint32_t delta = 0;
    std::uint32_t bias = kInitialBias;
    std::uint32_t handled = basic;
    const auto total = static_cast<std::uint32_t>(input.size());
    while (handled < total) {
        // Finds the smallest code point not yet written. There is one, since handled is still
        // below total.
        std::uint32_t m = kMax;
        for (std::uint32_t c : input) {
            if (c >= n && c < m) {
                m = c;
            }
        }
        // Dividing first tests for overflow without causing it.
        if (m - n > (kMax - delta) / (handled + 1)) {
            throw PunycodeException(kEncodeOverflow);
        }
        // Each skipped code point value stands for handled + 1 possible insert positions.
        delta += (m - n) * (handled + 1);
        n = m;
        for (std::uint32_t c : input) {
            if (c < n && ++delta == 0) {
                throw PunycodeException(kEncodeOverflow);
            }
            if (c != n) {
                continue;
            }
            // Writes delta as a variable-length number whose last digit is the one below its
            // threshold. For "bücher" delta is 124 * 6 + 1 = 745, which gives the digits 10, 21, 0
            // and the text "bcher-kva".
            std::uint32_t q = delta;
            for (std::uint32_t k = kBase;; k += kBase) {
                const std::uint32_t t = threshold(k, bias);
                if (q < t) {
                    break;
                }
                out += encodeDigit(t + (q - t) % (kBase - t));
                q = (q - t) / (kBase - t);
            }
            out += encodeDigit(q);
            bias = adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return out;
}

std::string decodePunycode(const std::string& text)
{
    // The last hyphen is the delimiter, since the plain characters before it may contain hyphens
    // themselves.
    const std::size_t delimiter = text.rfind(kDelimiter);
    const std::size_t basicEnd = delimiter == std::string::npos ? 0 : delimiter;
    std::vector<std::uint32_t> output;
    for (std::size_t i = 0; i < basicEnd; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            throw PunycodeException(kNonBasic);
        }
        output.push_back(c);
    }
    std::uint32_t n = kInitialN;
    std::uint32_t i = 0;
    std::uint32_t bias = kInitialBias;
    for (std::size_t in = delimiter == std::string::npos ? 0 : delimiter + 1; in < text.size();) {
        const std::uint32_t oldi = i;
        std::uint32_t w = 1;
        for (std::uint32_t k = kBase;; k += kBase) {
            if (in >= text.size()) {
                throw PunycodeException(kInvalid);
            }
            const std::uint32_t digit = decodeDigit(text[in++]);
            if (digit >= kBase) {
                throw PunycodeException(kInvalid);
            }
            // Both this test and the one on w below divide first, so that neither the sum nor the
            // weight can wrap.
            if (digit > (kMax - i) / w) {
                throw PunycodeException(kDecodeOverflow);
            }
            i += digit * w;
            const std::uint32_t t = threshold(k, bias);
            if (digit < t) {
                break;
            }
            if (w > kMax / (kBase - t)) {
                throw PunycodeException(kDecodeOverflow);
            }
            w *= kBase - t;
        }
        const auto count = static_cast<std::uint32_t>(output.size() + 1);
        bias = adapt(i - oldi, count, oldi == 0);
        if (i / count > kMax - n) {
            throw PunycodeException(kDecodeOverflow);
        }
        // The quotient advances the code point and the remainder is the position. For "bcher-kva"
        // i is 745 and count 6, so n becomes 128 + 124 = 252 ('ü') at position 1.
        n += i / count;
        i %= count;
        // The library's texts hold 16-bit code points only; a wider one, or a surrogate, is no text
        // the source can stand for, rather than one cut to its low bits.
        if (n > 0xFFFF || (n >= 0xD800 && n <= 0xDFFF)) {
            throw PunycodeException(kInvalid);
        }
        output.insert(output.begin() + i, n);
        ++i;
    }
    std::string out;
    for (std::uint32_t c : output) {
        writeCodePoint(out, static_cast<CodePoint>(c));
    }
    return out;
}

std::string encodeLabel(const std::string& label)
{
    // Lower-casing applies to labels with non-ASCII characters; a pure ASCII label keeps its case.
    return isAscii(label) ? label : kAcePrefix + encodePunycode(toLower(label));
}

std::string decodeLabel(const std::string& label)
{
    return startsWith(label, kAcePrefix) ? decodePunycode(label.substr(kAcePrefix.size())) : label;
}

std::string mapEmailDomain(const std::string& address, const std::function<std::string(const std::string&)>& f)
{
    // Without an '@' the whole text is treated as a domain.
    const std::size_t at = address.rfind('@');
    std::string out = at == std::string::npos ? std::string() : address.substr(0, at + 1);
    const std::string domain = at == std::string::npos ? address : address.substr(at + 1);
    const std::vector<std::string> labels = split(domain, ".");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) {
            out += '.';
        }
        out += f(labels[i]);
    }
    return out;
}

// Both build the result apart and assign it last, so that address and output may be one string.
bool encodeEmailAddress(const std::string& address, std::string& output)
{
    std::string encoded;
    // Tested up front because encodeLabel lower-cases a label before encodePunycode makes its own
    // check.
    bool ok = isValidUtf8(address);
    if (ok) {
        try {
            encoded = mapEmailDomain(address, encodeLabel);
        } catch (const PunycodeException&) {
            encoded.clear();
            ok = false;
        }
    }
    output = std::move(encoded);
    return ok;
}

bool decodeEmailAddress(const std::string& address, std::string& output)
{
    std::string decoded;
    try {
        decoded = mapEmailDomain(address, decodeLabel);
    } catch (const PunycodeException&) {
        output = address;
        return false;
    }
    // Labels without the prefix pass through undecoded, so invalid bytes in them, or in the local
    // part, are first noticed here.
    if (!isValidUtf8(decoded)) {
        output = address;
        return false;
    }
    output = std::move(decoded);
    return true;
}

} // namespace tavo::util::utf8str
