#pragma once

// Stored value tables of a form, decoded into columns of texts that the
// enumeration formats look up by table name and column name.

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvelrules_51_0 {

class ITableCache {
public:
    using Spalte = std::vector<std::string>;
    // Column name (header cell) -> the column's values in line order.
    using Tabelle = std::map<std::string, Spalte>;

    ITableCache() = default;
    explicit ITableCache(std::map<std::string, Tabelle> tabellen) : tabellen_(std::move(tabellen)) {}
    virtual ~ITableCache() = default;

    // Throws std::out_of_range "invalid map<K, T> key" for a name that is not stored.
    const Tabelle& getTable(const std::string& name) const
    {
        const auto it = tabellen_.find(name);
        if (it == tabellen_.end()) {
            throw std::out_of_range("invalid map<K, T> key");
        }
        return it->second;
    }

protected:
    std::map<std::string, Tabelle> tabellen_;
};

} // namespace korvelrules_51_0
