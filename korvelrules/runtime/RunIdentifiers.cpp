/*
 * Turns identifiers into the internal form and into layer vectors, and cuts paths and index lists
 * into their parts. The functions keep no state; parseIndexList builds on splitText and entityName
 * on entityNameView.
 */
#include "korvelrules/runtime/RunIdentifiers.h"

#include <boost/lexical_cast.hpp>

#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/IMetaDataValidierung.h"

namespace korvelrules_51_0 {

RtInternalIdentifier toInternalIdentifier(const IMetaDataValidierung& meta, const IIdentifier& id)
{
    const auto& indices = id.getIndices();
    return RtInternalIdentifier(meta.getEindeutigenNamen(id.getName()), std::vector<int>(indices.begin(), indices.end()),
                                id.getUsb());
}

void containerLayerIndices(const RtInternalIdentifier& id, std::vector<int>& out)
{
    // out is not cleared, so a caller that reuses a vector has to empty it first.
    out.push_back(id.getUsb());
    const auto& indices = id.getIndices();
    if (!indices.empty()) {
        out.insert(out.end(), indices.begin(), indices.end() - 1);
    }
}

void layerIndices(const RtInternalIdentifier& id, std::vector<int>& out)
{
    out.push_back(id.getUsb());
    out.insert(out.end(), id.getIndices().begin(), id.getIndices().end());
}

int lastIndex(const RtInternalIdentifier& id) { return id.getIndices().empty() ? 0 : id.getIndices().back(); }

bool isAbsoluteName(const std::string& name) { return !name.empty() && name[0] == '/'; }

std::vector<int> parseIndexList(const std::string& text)
{
    std::vector<int> indices;
    // An empty text yields one empty piece, which lexical_cast refuses, so it throws instead of
    // giving an empty list; a blank after a comma throws too.
    for (const auto& teil : splitText(text, ',')) {
        indices.push_back(boost::lexical_cast<int>(teil));
    }
    return indices;
}

bool equalIndicesFrom(const std::vector<int>& a, const std::vector<int>& b, std::size_t position)
{
    // Equal sizes keep the iterators of b in range. A position at the very end is refused, so two
    // empty tails do not count as equal.
    return a.size() == b.size() && position < a.size() && std::equal(a.begin() + position, a.end(), b.begin() + position);
}

std::string entityName(const std::string& pfad) { return std::string(entityNameView(pfad)); }

std::string_view entityNameView(const std::string& pfad)
{
    const std::size_t anfang = isAbsoluteName(pfad) ? 1 : 0;
    const auto ende = pfad.find('/', anfang);
    // The view is valid only as long as pfad, so it must not outlive a temporary argument.
    return std::string_view(pfad).substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
}

std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> teile;
    std::size_t anfang = 0;
    while (true) {
        const auto pos = text.find(separator, anfang);
        // The piece is stored before the end is tested, so the last one is kept: "1,,2" gives "1",
        // "" and "2".
        teile.push_back(text.substr(anfang, pos == std::string::npos ? std::string::npos : pos - anfang));
        if (pos == std::string::npos) {
            return teile;
        }
        anfang = pos + 1;
    }
}

} // namespace korvelrules_51_0
