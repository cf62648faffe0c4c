#pragma once
// Whether two reads of one buffer recorded the same: every value and element span (by address),
// the namespaces and the rows of every query. Shared by the XML reader tests and fuzz targets.

#include <cstddef>
#include <vector>

#include "util/xml/XmlResultSet.h"

namespace q71support {

inline bool sameSpan(const tavo::util::xml::XmlSpan& a, const tavo::util::xml::XmlSpan& b)
{
    return a.data == b.data && a.length == b.length;
}

inline bool sameMatches(const std::vector<tavo::util::xml::XmlMatch>& a,
                        const std::vector<tavo::util::xml::XmlMatch>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (!sameSpan(a[k].value, b[k].value) || !sameSpan(a[k].rawElement, b[k].rawElement) ||
            a[k].namespaces != b[k].namespaces) {
            return false;
        }
    }
    return true;
}

inline bool sameRows(const tavo::util::xml::XmlResultRow& a, const tavo::util::xml::XmlResultRow& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        const tavo::util::xml::XmlResultEntry& x = a[k];
        const tavo::util::xml::XmlResultEntry& y = b[k];
        if (!sameMatches(x.matches, y.matches) || x.childRows.size() != y.childRows.size() ||
            (x.queryPath == nullptr) != (y.queryPath == nullptr)) {
            return false;
        }
        for (std::size_t r = 0; r < x.childRows.size(); ++r) {
            if (!sameRows(x.childRows[r], y.childRows[r])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace q71support
