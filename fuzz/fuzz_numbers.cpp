// Number reading and number texts over hostile bytes: the strict readers accept only what they
// can give back as the same number, the lenient ones never fail.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include "FuzzSupport.h"
#include "util/Number.h"

// The first byte sets the number of decimals and the rest is the text that goes to each function.
// Strict readers run inside try blocks that accept bad_lexical_cast alone; the calls after them
// stand outside, so whatever they throw ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo::util;
    q71fuzz::Input input(data, size);
    // Gives 0 to 23; byte 30 becomes 6.
    const unsigned decimals = input.byte() % 24;
    const std::string text = input.rest();
    try {
        const int value = toInt(text);
        // Compares the numbers and not the texts, so a spelling that toString would write
        // differently is still allowed.
        Q71_FUZZ_CHECK(toInt(toString(value)) == value);
    } catch (const boost::bad_lexical_cast&) {
    }
    try {
        const std::int64_t value = toLongLong(text);
        // std::int64_t is long on some platforms and long long on others; the cast settles which
        // toString overload is called.
        Q71_FUZZ_CHECK(toLongLong(toString(static_cast<long long>(value))) == value);
    } catch (const boost::bad_lexical_cast&) {
    }
    try {
        const std::int32_t value = toLong(text);
        Q71_FUZZ_CHECK(toLong(toString(value)) == value);
    } catch (const boost::bad_lexical_cast&) {
    }
    try {
        const unsigned value = toUnsigned(text);
        Q71_FUZZ_CHECK(toUnsigned(toString(value)) == value);
    } catch (const boost::bad_lexical_cast&) {
    }
    try {
        formatFixed(toDouble(text), static_cast<int>(decimals));
        toFloat(text);
    } catch (const boost::bad_lexical_cast&) {
    }
    try {
        toBool(text);
    } catch (const boost::bad_lexical_cast&) {
    }
    toInt(text, 0);
    toDouble(text, 0.0);
    isTrueWord(text);
    formatFixed(parseLocaleDecimal(text), static_cast<int>(decimals));
    parseLocaleFloat(text);
    parseInteger64(text);
    parseIntC(text);
    parseLongC(text);
    stripSign(text);
    unsignedPart(text);
    signedIntegerText(text);
    normalizeDecimalText(text);
    // The decimals value serves here as the padding width.
    padZeros(text, decimals);
    padZerosSigned(text, decimals);
    isInteger(text);
    isDecimalNumber(text);
    hasTwoDecimalPlaces(text);
    groupThousands(normalizeNumber(text));
    digitSum(text);
    return 0;
}
