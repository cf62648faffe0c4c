#pragma once
// Value tables that a form ships compressed inside the library, decoded once into
// columns of texts.

#include <cstdint>
#include <string>

#include "korvelrules/engine/ITableCache.h"

namespace korvelrules_51_0 {

// One stored table; an array of them ends with a record whose data pointer is null.
struct StoredTableDef {
    const char* name;
    std::uint32_t plainSize;      // bytes of the decoded text
    std::uint32_t compressedSize; // bytes of the zlib stream
    const unsigned char* data;    // a zlib stream
};

// A table text: lines separated by line feeds, the first one the header; every line is
// split at ';' and every cell trimmed. Throws std::runtime_error when zlib fails, the
// decoded size is not the stored one, or a line has another number of cells than the header.
ITableCache::Tabelle decodeStoredTable(const StoredTableDef& tabelle);

class StoredTableCache : public ITableCache {
public:
    // Decodes every table of the array; a later table with a name already present is dropped.
    // A failure in any table aborts the construction.
    explicit StoredTableCache(const StoredTableDef* tabellen);
    ~StoredTableCache() override;
};

} // namespace korvelrules_51_0
