#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavo::util::xml {

/// A range of the caller's source buffer by offset.
struct SourceRange
{
    std::size_t offset = 0;
    std::size_t length = 0;

    bool operator==(const SourceRange& other) const { return offset == other.offset && length == other.length; }
};

/// One step of an element path by local name; first: only the first equally named child counts.
struct ContentPathStep
{
    std::string name;
    bool first = false;
};

/// Finds the contents of the elements at path (the root element is the first step) by a light scan
/// of the markup, in document order. The scan checks none of what a parser checks; it only answers
/// true when the text looks like plain well-formed XML 1.0 throughout, so that its ranges are the
/// ones a parser would find: no document type, no "<!" other than a comment or a character data
/// section, no nesting deeper than maxDepth, every end tag closing the open element, every found
/// content non-empty. A caller that trusts the ranges has the text parsed all the same.
bool findElementContents(const char* source, std::size_t length, const std::vector<ContentPathStep>& path,
                         std::size_t maxDepth, std::vector<SourceRange>& contents);

} // namespace tavo::util::xml
