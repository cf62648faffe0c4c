#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavo::util {

/// A 16-bit code point of the Basic Multilingual Plane; 0xFFFF stands for no valid character.
using CodePoint = std::uint16_t;
inline constexpr CodePoint kInvalidCodePoint = 0xFFFF;

/// One permitted character with its classification.
struct CharacterRecord {
    CodePoint code;          ///< 0xFFFF in an empty slot and in the terminator
    std::int32_t group;      ///< 0 control, 2 numbers, 4 punctuation, 5 letters, 8 symbols, 14 space, 20 empty
    std::int32_t category;   ///< mapped general category (6 upper-case, 7 lower-case letter, ...), 20 empty
    std::uint16_t iso885915; ///< the character's ISO-8859-15 byte, 0 when it has none
    std::uint16_t strict;    ///< 1 when the character belongs to the strict set
    CodePoint casePartner;   ///< the code point of the other case, 0 when there is none
};

inline constexpr std::size_t kCharacterTableSize = 650;
/// Records below this code point are addressed by index; above it the table holds a sorted run.
inline constexpr std::size_t kIndexedCharacters = 512;

/// The whole table: 512 indexed records, the sorted records above U+01FF, a terminator.
const std::array<CharacterRecord, kCharacterTableSize>& characterTable();

/// The record of a character; a record with code 0xFFFF when the character is not permitted.
const CharacterRecord& lookupCharacter(CodePoint c);

} // namespace tavo::util
