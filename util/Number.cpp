/*
 * Converts between numbers and texts and reshapes number texts, with the comma as the usual
 * decimal sign. Output runs through streams fixed to the classic locale. The strict parsers take
 * the whole text or throw, and their variants with a default turn that exception into the default.
 * The lenient parsers first test the text with isInteger or isDecimalNumber, or read as far as
 * digits go. The text helpers build on each other: trim, take off one sign, supply a missing zero,
 * put the sign back.
 */
#include "util/Number.h"

#include "util/TextRewrite.h"
#include "util/TextSearch.h"
#include "util/Utf8.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace tavo::util {

namespace {

std::ostringstream classicStream()
{
    std::ostringstream os;
    // The classic locale has no thousands grouping, so a global locale that groups digits cannot
    // get into the result.
    os.imbue(std::locale::classic());
    os.exceptions(std::ios::badbit);
    return os;
}

template <typename T>
std::string classicText(T value)
{
    std::ostringstream os = classicStream();
    os << value;
    return os.str();
}

template <typename T>
std::string generalWithComma(T value, int precision)
{
    std::ostringstream os = classicStream();
    os << std::setprecision(precision) << value;
    // Large values switch to exponent form: 123456 with precision 4 is written as 1.235e+05 and
    // becomes "1,235e+05".
    return replaceAll(os.str(), ".", ",");
}

template <typename T>
std::string hexText(T value, int width, bool upper)
{
    std::ostringstream os = classicStream();
    os << std::hex << std::setw(width) << std::setfill('0');
    if (upper) {
        os << std::uppercase;
    }
    // Without the cast an 8-bit value would be written as a character. The width applies to this
    // one output, so 5 with width 2 gives "05".
    os << static_cast<std::uint64_t>(value);
    return os.str();
}

template <typename T>
[[noreturn]] void failParse()
{
    // bad_lexical_cast derives from std::bad_cast, which is what withDefault catches.
    throw boost::bad_lexical_cast(typeid(std::string), typeid(T));
}

bool allDigits(const char* first, const char* last)
{
    // An empty range is refused explicitly, because all_of would answer true for it.
    return first != last && std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; });
}

/// Whole-text integer conversion: an optional sign and digits, in range. Independent of every locale,
/// also of a global locale with thousands grouping.
template <typename T>
T parseIntegral(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // One sign has been taken off by now, so "+-5" fails on its second sign. An unsigned type
    // refuses every '-', even in "-0".
    if (!allDigits(first, last) || (negative && !std::numeric_limits<T>::is_signed)) {
        failParse<T>();
    }
    // Parse with the sign so that the type's lowest value fits.
    std::string digits = negative ? "-" + std::string(first, last) : std::string(first, last);
    T value{};
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A value out of range is reported through ec: for a 32-bit int, "-2147483648" is accepted and
    // "2147483648" fails.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        failParse<T>();
    }
    return value;
}

template <typename T>
T parseFloating(const std::string& text)
{
    // from_chars knows neither a leading '+' nor the decimal comma, so both are removed first: "
    // +,5" becomes "0,5" and then "0.5". "nan" turns into "0nan" and fails, because parsing stops
    // after the zero. "1.234,5" fails at its second point.
    const std::string normalized = replaceAll(normalizeDecimalText(text), ",", ".");
    const char* first = normalized.data();
    const char* last = first + normalized.size();
    T value{};
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (normalized.empty() || ec != std::errc() || ptr != last) {
        failParse<T>();
    }
    return value;
}

template <typename T, typename Parse>
T withDefault(Parse parse, const std::string& text, T defaultValue)
{
    try {
        return parse(text);
    } catch (const std::bad_cast&) {
        return defaultValue;
    }
}

std::int32_t clampToInt32(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

bool beginsWith(const std::string& text, char c)
{
    return !text.empty() && text.front() == c;
}

} // namespace

std::string toString(short value) { return classicText(value); }
std::string toString(unsigned short value) { return classicText(value); }
std::string toString(int value) { return classicText(value); }
std::string toString(unsigned int value) { return classicText(value); }
std::string toString(long value) { return classicText(value); }
std::string toString(unsigned long value) { return classicText(value); }
std::string toString(long long value) { return classicText(value); }
std::string toString(unsigned long long value) { return classicText(value); }

std::string toString(bool value)
{
    std::ostringstream os = classicStream();
    os << std::boolalpha << value;
    return os.str();
}

std::string toString(float value) { return generalWithComma(value, 4); }
std::string toString(double value) { return generalWithComma(value, 13); }
std::string toString(const void* address) { return classicText(address); }

std::string toHex(std::uint8_t value, bool upper) { return hexText(value, 2, upper); }
std::string toHex(std::uint16_t value, bool upper) { return hexText(value, 4, upper); }
std::string toHex(std::uint32_t value, bool upper) { return hexText(value, 8, upper); }
std::string toHex(std::uint64_t value, bool upper) { return hexText(value, 16, upper); }

int toInt(const std::string& text) { return parseIntegral<int>(text); }
int toInt(const std::string& text, int defaultValue)
{
    return withDefault<int>(parseIntegral<int>, text, defaultValue);
}

std::int32_t toLong(const std::string& text) { return parseIntegral<std::int32_t>(text); }
std::int32_t toLong(const std::string& text, std::int32_t defaultValue)
{
    return withDefault<std::int32_t>(parseIntegral<std::int32_t>, text, defaultValue);
}

std::int64_t toLongLong(const std::string& text) { return parseIntegral<std::int64_t>(text); }
std::int64_t toLongLong(const std::string& text, std::int64_t defaultValue)
{
    return withDefault<std::int64_t>(parseIntegral<std::int64_t>, text, defaultValue);
}

unsigned int toUnsigned(const std::string& text)
{
    for (char c : text) {
        if (c == '-') {
            failParse<unsigned int>();
        }
        if (c != ' ') {
            break;
        }
    }
    return parseIntegral<unsigned int>(text);
}

unsigned int toUnsigned(const std::string& text, unsigned int defaultValue)
{
    // toUnsigned is overloaded and its name alone would not tell the template which one is meant;
    // the lambda picks the form that throws.
    return withDefault<unsigned int>([](const std::string& t) { return toUnsigned(t); }, text, defaultValue);
}

double toDouble(const std::string& text) { return parseFloating<double>(text); }
double toDouble(const std::string& text, double defaultValue)
{
    return withDefault<double>(parseFloating<double>, text, defaultValue);
}

float toFloat(const std::string& text) { return parseFloating<float>(text); }
float toFloat(const std::string& text, float defaultValue)
{
    return withDefault<float>(parseFloating<float>, text, defaultValue);
}

bool toBool(const std::string& text)
{
    const std::string lower = toLower(text);
    for (const char* word : {"true", "yes", "ja", "ok", "1"}) {
        if (lower == word) {
            return true;
        }
    }
    for (const char* word : {"false", "no", "nein", "0"}) {
        if (lower == word) {
            return false;
        }
    }
    failParse<bool>();
}

bool toBool(const std::string& text, bool defaultValue)
{
    return withDefault<bool>([](const std::string& t) { return toBool(t); }, text, defaultValue);
}

bool isTrueWord(const std::string& text)
{
    if (text == "1") {
        return true;
    }
    const std::string lower = toLower(text);
    return lower == "true" || lower == "yes" || lower == "ja" || lower == "ok";
}

double parseLocaleDecimal(const std::string& text)
{
    if (!isDecimalNumber(text) && !isInteger(text)) {
        return 0.0;
    }
    // The stream below takes on the global locale when it is built, so the comma must become
    // exactly that locale's decimal point.
    const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    std::string normalized = normalizeDecimalText(text);
    std::replace(normalized.begin(), normalized.end(), ',', point);
    std::istringstream in(normalized);
    in.exceptions(std::ios::badbit);
    double value = 0.0;
    in >> value;
    return value;
}

float parseLocaleFloat(const std::string& text)
{
    const double value = parseLocaleDecimal(text);
    // Narrowing an out-of-range double is undefined; the float's infinity is the answer instead.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        const float inf = std::numeric_limits<float>::infinity();
        return std::signbit(value) ? -inf : inf;
    }
    return static_cast<float>(value);
}

std::int64_t parseInteger64(const std::string& text)
{
    // strtoll clamps at the 64-bit limits instead of overflowing.
    if (isInteger(text)) {
        // signedIntegerText closes a gap between sign and digits, at which strtoll would stop: "-
        // 5" is read as -5.
        return std::strtoll(signedIntegerText(text).c_str(), nullptr, 10);
    }
    if (isDecimalNumber(text)) {
        // The fraction is cut off, not rounded: "-12,75" gives -12.
        return std::strtoll(signedIntegerText(substringBefore(text, ",")).c_str(), nullptr, 10);
    }
    return 0;
}

std::int32_t parseIntC(const std::string& text)
{
    // The value is clamped twice, by strtoll to its own range and then to 32 bits: "3000000000"
    // gives 2147483647. Reading stops at the first character that does not fit, so "12abc" gives
    // 12.
    return clampToInt32(std::strtoll(text.c_str(), nullptr, 10));
}

std::int32_t parseLongC(const std::string& text)
{
    return clampToInt32(std::strtoll(text.c_str(), nullptr, 10));
}

std::string stripSign(const std::string& text)
{
    std::string t = trim(text);
    // Just one sign goes, along with the blanks behind it: "- 5" gives "5", but "--5" gives "-5",
    // which the digit checks then refuse.
    if (beginsWith(t, '+') || beginsWith(t, '-')) {
        t = trim(t.substr(1));
    }
    return t;
}

std::string unsignedPart(const std::string& text)
{
    std::string t = stripSign(text);
    // The result is never empty, so callers can put a sign before it or pad it: a blank text or a
    // lone sign gives "0".
    return t.empty() ? "0" : t;
}

std::string signedIntegerText(const std::string& text)
{
    const std::string t = trim(text);
    // A '+' is dropped and a '-' kept: "+7" gives "7", "- 7" gives "-7", and "-" gives "-0".
    return (beginsWith(t, '-') ? "-" : "") + unsignedPart(t);
}

std::string normalizeDecimalText(const std::string& text)
{
    std::string t = trim(text);
    if (t.empty()) {
        return t;
    }
    const bool negative = beginsWith(t, '-');
    if (negative || beginsWith(t, '+')) {
        t = trim(t.substr(1));
    }
    // The zero goes in after the sign is off and before it returns, so " -,5" becomes "-0,5" and a
    // lone "-" becomes "-0". A blank text has already been returned as empty.
    if (t.empty() || !isAsciiDigit(static_cast<unsigned char>(t.front()))) {
        t.insert(0, "0");
    }
    return negative ? "-" + t : t;
}

std::string padZeros(const std::string& text, std::size_t width)
{
    return padLeft(unsignedPart(text), width, '0');
}

std::string padZerosSigned(const std::string& text, std::size_t width)
{
    const std::string t = trim(text);
    // padZeros drops the sign, so the '-' is set in front of the padded digits: "-7" with width 3
    // gives "-007".
    return beginsWith(t, '-') ? "-" + padZeros(t, width) : padZeros(t, width);
}

bool isInteger(const std::string& text)
{
    const std::string t = stripSign(trim(text));
    return allDigits(t.data(), t.data() + t.size());
}

bool isDecimalNumber(const std::string& text)
{
    const std::string trimmed = trim(text);
    // Checked before the sign is removed, so a blank text is refused while a lone sign passes.
    if (trimmed.empty()) {
        return false;
    }
    const std::string t = stripSign(trimmed);
    const bool onlyDigitsAndCommas
        = std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == ','; });
    // One comma may stand anywhere, also first or last, and a point is not accepted: ",5" and "5,"
    // pass, "1.5" does not.
    return onlyDigitsAndCommas && std::count(t.begin(), t.end(), ',') <= 1;
}

bool hasTwoDecimalPlaces(const std::string& text)
{
    const std::string t = trim(text);
    // The comma must be the third character from the end: "3,50" and ",50" qualify, "3,5" does
    // not. The size check keeps the index from going below zero.
    return isDecimalNumber(text) && t.size() >= 3 && t[t.size() - 3] == ',';
}

std::string normalizeNumber(const std::string& text)
{
    const std::string t = trim(text);
    const char* sign = beginsWith(t, '-') ? "-" : "";
    std::string digits = unsignedPart(t);
    if (beginsWith(digits, '0')) {
        // For zeros only, find_first_not_of answers npos, which min cuts to the length, so
        // everything is erased. The step below then restores one zero: "000" gives "0", and "00,5"
        // gives "0,5".
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        if (digits.empty() || digits.front() == ',') {
            digits.insert(0, "0");
        }
    }
    return sign + digits;
}

std::string groupThousands(const std::string& text)
{
    if (text.empty()) {
        return text;
    }
    const std::size_t comma = text.rfind(',');
    bool inFraction = comma != std::string::npos;
    std::string reversed;
    int sinceSeparator = 0;
    // The text is built backwards because groups are counted from the right: "-1234567,89" is
    // collected as "98,765.432.1-" and turned round at the end into "-1.234.567,89".
    for (std::size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (inFraction) {
            reversed += c;
            inFraction = i != comma;
            continue;
        }
        // Tested before the separator is written, so "-123" does not become "-.123".
        if (c == '+' || c == '-') {
            reversed += c;
            break;
        }
        // The point is written only when a further character follows, so "123" stays without one.
        if (sinceSeparator == 3) {
            reversed += '.';
            sinceSeparator = 0;
        }
        reversed += c;
        ++sinceSeparator;
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string formatFixed(double value, int decimals)
{
    // This first call only measures. The size it returns leaves out the closing zero byte, hence
    // the extra byte in the buffer and the explicit length of the string.
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (size <= 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    std::string out(buffer.data(), static_cast<std::size_t>(size));
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

int digitSum(const std::string& text)
{
    int sum = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // readCodePoint moves pos on; the loop has no step of its own. Characters other than ASCII
        // digits add nothing, so "a1b23" gives 6.
        const CodePoint c = readCodePoint(pos, text);
        if (isAsciiDigit(c)) {
            sum += c - '0';
        }
    }
    return sum;
}

} // namespace tavo::util
