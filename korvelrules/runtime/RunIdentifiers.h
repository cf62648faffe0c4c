#pragma once
// Identifier functions of a validation run over internal identifiers and index vectors.

#include <string>
#include <string_view>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

class IIdentifier;
class IMetaDataValidierung;

// The identifier's indices and USB number with the metadata's unique name of its name.
RtInternalIdentifier toInternalIdentifier(const IMetaDataValidierung& meta, const IIdentifier& id);

// Appends the USB number followed by all indices but the last.
void containerLayerIndices(const RtInternalIdentifier& id, std::vector<int>& out);
// Appends the USB number followed by all indices.
void layerIndices(const RtInternalIdentifier& id, std::vector<int>& out);
// The last index; 0 when there is none.
int lastIndex(const RtInternalIdentifier& id);
bool isAbsoluteName(const std::string& name);
// Integers separated by ','; throws boost::bad_lexical_cast for a piece that is not one.
std::vector<int> parseIndexList(const std::string& text);
// Same length, position inside both, equal from the position to the end.
bool equalIndicesFrom(const std::vector<int>& a, const std::vector<int>& b, std::size_t position);

// The top-level entity of a path: its first component without the leading '/'
// ("/FV/Aufst/E1" gives "FV").
std::string entityName(const std::string& pfad);
// The same as a view into pfad.
std::string_view entityNameView(const std::string& pfad);

// The text cut at every occurrence of the separator; empty pieces are kept.
std::vector<std::string> splitText(const std::string& text, char separator);

} // namespace korvelrules_51_0
