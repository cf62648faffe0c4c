#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavo::util {

// Number to text, always in the classic locale.
std::string toString(short value);
std::string toString(unsigned short value);
std::string toString(int value);
std::string toString(unsigned int value);
std::string toString(long value);
std::string toString(unsigned long value);
std::string toString(long long value);
std::string toString(unsigned long long value);
std::string toString(bool value);
/// General notation with 4 significant digits, decimal comma.
std::string toString(float value);
/// General notation with 13 significant digits, decimal comma.
std::string toString(double value);
std::string toString(const void* address);

/// Hexadecimal digits padded to the width of the type (2, 4, 8, 16), no prefix.
std::string toHex(std::uint8_t value, bool upper);
std::string toHex(std::uint16_t value, bool upper);
std::string toHex(std::uint32_t value, bool upper);
std::string toHex(std::uint64_t value, bool upper);

// Text to number. An optional sign and decimal digits only, within the type's range; everything else
// throws boost::bad_lexical_cast. The forms with a default return it instead.
int toInt(const std::string& text);
int toInt(const std::string& text, int defaultValue);
/// A 32-bit long, as on the platform the library's texts were laid down for.
std::int32_t toLong(const std::string& text);
std::int32_t toLong(const std::string& text, std::int32_t defaultValue);
std::int64_t toLongLong(const std::string& text);
std::int64_t toLongLong(const std::string& text, std::int64_t defaultValue);
/// A '-' before the first non-blank fails; leading blanks fail too.
unsigned int toUnsigned(const std::string& text);
unsigned int toUnsigned(const std::string& text, unsigned int defaultValue);
/// Decimal comma or point; a sign alone reads as zero.
double toDouble(const std::string& text);
double toDouble(const std::string& text, double defaultValue);
float toFloat(const std::string& text);
float toFloat(const std::string& text, float defaultValue);
/// true, yes, ja, ok, 1 / false, no, nein, 0, in any case; no trimming.
bool toBool(const std::string& text);
bool toBool(const std::string& text, bool defaultValue);

/// true, yes, ja, ok in any case, or 1; never throws.
bool isTrueWord(const std::string& text);
/// A decimal-comma number read through the global locale's decimal point; 0.0 for other texts.
double parseLocaleDecimal(const std::string& text);
/// parseLocaleDecimal narrowed to float; beyond the float range an infinity.
float parseLocaleFloat(const std::string& text);
/// The integer (part) of a number text, clamped to the 64-bit range; 0 for other texts.
std::int64_t parseInteger64(const std::string& text);
/// Leading blanks, sign and digits as far as they go, clamped to the 32-bit range; 0 when none.
std::int32_t parseIntC(const std::string& text);
std::int32_t parseLongC(const std::string& text);

// Number texts.
std::string stripSign(const std::string& text);
std::string unsignedPart(const std::string& text);
std::string signedIntegerText(const std::string& text);
std::string normalizeDecimalText(const std::string& text);
std::string padZeros(const std::string& text, std::size_t width);
/// The width does not count a leading '-'.
std::string padZerosSigned(const std::string& text, std::size_t width);
bool isInteger(const std::string& text);
bool isDecimalNumber(const std::string& text);
bool hasTwoDecimalPlaces(const std::string& text);
/// Trimmed, '+' dropped, leading zeros removed: " -007,50 " gives "-7,50".
std::string normalizeNumber(const std::string& text);
/// '.' after every third character of the integer part, counted leftwards from the last ','.
std::string groupThousands(const std::string& text);
/// printf "%.*f" with a decimal comma.
std::string formatFixed(double value, int decimals);
int digitSum(const std::string& text);

} // namespace tavo::util
