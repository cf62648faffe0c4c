#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace tavo::util {

/// Seed from an MD5 digest over the current date-time value, the process id and the processor clock.
std::uint32_t makeRandomSeed();

/// Random integers and short reference texts over an alphabet without easily confused characters.
class RandomGenerator
{
public:
    /// "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ": no 0 and no O.
    inline static const std::string kAlphabet = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";

    RandomGenerator();
    /// Seeded with the given value.
    explicit RandomGenerator(std::uint32_t seed);

    /// Uniform from min up to max - 1; std::range_error unless min < max.
    int nextInt(int min, int max);
    /// Uniform from 0 up to 2147483647.
    int nextInt();
    /// A text of length characters of the alphabet in which none of the excluded texts occurs.
    /// Throws std::runtime_error when no such text turns up within a bounded number of draws.
    std::string randomString(std::size_t length, const std::set<std::string>& excluded);
    std::string randomString(std::size_t length);

private:
    std::mt19937 engine_;
};

} // namespace tavo::util
