/*
 * Seeds a Mersenne Twister and draws integers and texts from it. The constructor without arguments
 * takes its seed from makeRandomSeed, while a given seed makes the sequence repeatable. Each draw
 * advances the same engine_, so the order of calls determines the results.
 */
#include "util/RandomGenerator.h"

#include "util/MD5.h"
#include "util/TavoDate.h"
#include "util/TextRewrite.h"

#include <ctime>
#include <limits>
#include <stdexcept>
#include <unistd.h>

namespace tavo::util {

namespace {

// Feeds the low bytes of value, lowest first, so the digest input does not depend on the host's
// byte order. bytes must not exceed 8, the size of the buffer.
template <typename T>
void feedLittleEndian(digest::MD5& md5, T value, std::size_t bytes)
{
    std::uint8_t buffer[8] = {};
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < bytes; ++i) {
        buffer[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    md5.update(buffer, 0, bytes);
}

// Enough for any honest exclusion set; only a set that rules out every text comes near it.
constexpr std::size_t kDrawsPerCharacter = 1000;

} // namespace

std::uint32_t makeRandomSeed()
{
    digest::MD5 md5;
    feedLittleEndian(md5, TavoDate().toMillis(), 8);
    feedLittleEndian(md5, static_cast<std::uint32_t>(::getpid()), 4);
    feedLittleEndian(md5, static_cast<std::uint32_t>(std::clock()), 4);
    const digest::MD5::Digest d = md5.digest();
    // The first four digest bytes form the seed, d[0] being the lowest.
    return static_cast<std::uint32_t>(d[0]) | (static_cast<std::uint32_t>(d[1]) << 8)
           | (static_cast<std::uint32_t>(d[2]) << 16) | (static_cast<std::uint32_t>(d[3]) << 24);
}

RandomGenerator::RandomGenerator() : engine_(makeRandomSeed()) {}

RandomGenerator::RandomGenerator(std::uint32_t seed) : engine_(seed) {}

int RandomGenerator::nextInt(int min, int max)
{
    if (min >= max) {
        throw std::range_error("Zufallszahl im ungueltigen Intervall angefordert: min ist nicht kleiner max");
    }
    // The distribution includes both ends, hence max - 1; min < max ensures that this cannot
    // overflow.
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

int RandomGenerator::nextInt()
{
    return std::uniform_int_distribution<int>(0, std::numeric_limits<int>::max())(engine_);
}

std::string RandomGenerator::randomString(std::size_t length, const std::set<std::string>& excluded)
{
    std::string text;
    if (length == 0) {
        return text;
    }
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    // The bound turns an unsatisfiable exclusion set into an exception instead of an endless loop:
    // length 8 allows 8000 draws.
    const std::size_t maxDraws = kDrawsPerCharacter * length;
    for (std::size_t draw = 0; draw < maxDraws; ++draw) {
        text += kAlphabet[pick(engine_)];
        if (text.size() < length) {
            continue;
        }
        // Removal can only shorten the text, so a full length afterwards proves that no excluded
        // text was found. With length 3 and "AB" excluded, "1AB" shrinks to "1" and two more
        // characters are drawn.
        for (const std::string& part : excluded) {
            text = removeAll(text, part);
        }
        if (text.size() == length) {
            return text;
        }
    }
    throw std::runtime_error("Zufallstext: die ausgeschlossenen Texte lassen keinen Text der Laenge "
                             + std::to_string(length) + " zu");
}

std::string RandomGenerator::randomString(std::size_t length)
{
    return randomString(length, {});
}

} // namespace tavo::util
