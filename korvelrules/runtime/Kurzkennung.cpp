/*
 * Builds the compact key of an occurrence from its identifier, or hands back a default key, marked
 * unusable by feldNummer -1, when the identifier does not fit.
 */
#include "korvelrules/runtime/Kurzkennung.h"

#include <algorithm>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

Kurzkennung Kurzkennung::von(const RtInternalIdentifier& id)
{
    Kurzkennung kennung;
    const std::string& name = id.getName();
    const auto& indices = id.getIndices();
    if (id.getFeldNummer() < 0 || name.empty() || name.size() > 8 || name.front() == '/' ||
        !id.getSemanticIndex().isNone() || !id.getAttribute().empty() || indices.size() > kIndices) {
        return kennung;
    }
    const Namenswort wort = Namenswort::von(name);
    kennung.nameWort = wort.wort;
    kennung.nameLaenge = static_cast<std::uint32_t>(wort.laenge);
    kennung.feldNummer = id.getFeldNummer();
    kennung.usb = id.getUsb();
    kennung.anzahl = static_cast<std::uint32_t>(indices.size());
    // The test above has limited the count to kIndices, so the copy stays within the array; places
    // from anzahl on keep 0.
    std::copy(indices.begin(), indices.end(), kennung.indices);
    return kennung;
}

} // namespace korvelrules_51_0
