#include "korvelrules/runtime/TextIndex.h"

namespace korvelrules_51_0 {

std::uint64_t textIndexHash(std::string_view text)
{
    constexpr std::uint64_t kFaktor = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = text.size() * kFaktor;
    std::size_t position = 0;
    for (; position + 8 <= text.size(); position += 8) {
        std::uint64_t wort;
        std::memcpy(&wort, text.data() + position, 8);
        hash = (hash ^ wort) * kFaktor;
    }
    if (position < text.size()) {
        std::uint64_t wort = 0;
        std::memcpy(&wort, text.data() + position, text.size() - position);
        hash = (hash ^ wort) * kFaktor;
    }
    // The slot is taken from the low bits: fold the high ones in.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    return hash ^ (hash >> 32);
}

} // namespace korvelrules_51_0
