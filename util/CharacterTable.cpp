/*
 * Finds character records in one static table, by index below U+0200 and by linear scan above.
 */
#include "util/CharacterTable.h"

#include "util/CharacterTableData.h"

namespace tavo::util {

const std::array<CharacterRecord, kCharacterTableSize>& characterTable()
{
    return detail::kCharacterTableData;
}

const CharacterRecord& lookupCharacter(CodePoint c)
{
    const auto& table = detail::kCharacterTableData;
    if (c < kIndexedCharacters) {
        return table[c];
    }
    // The terminator's code 0xFFFF stops the scan, so i stays inside the table.
    std::size_t i = kIndexedCharacters;
    while (table[i].code != kInvalidCodePoint && table[i].code < c) {
        ++i;
    }
    return table[i].code == c ? table[i] : table[kCharacterTableSize - 1];
}

} // namespace tavo::util
