#pragma once

#include <string>
#include <vector>

namespace tavo::util::xml {

/// One step of a path: an element (index -1: any position), an attribute, or "//" (any number of
/// element levels, none included).
struct XPathStep
{
    static constexpr int kElement = 0;
    static constexpr int kAttribute = 1;
    static constexpr int kDescendant = 2;

    std::string name;
    int index = -1;
    int kind = kElement;
};

/// A sequence of steps: the path of a query, or the position of the scan in a document.
class XPath
{
public:
    /// Answers of `match`.
    static constexpr int kNoMatch = 0;
    static constexpr int kInside = 1;
    static constexpr int kMatch = 2;

    XPath() = default;

    /// Splits at '/': "A/B[2]/@id", "//" for any levels; a leading '/' is ignored. An index that is no
    /// number throws the conversion error of the number parsing.
    static XPath parse(const std::string& text);

    /// 2 when document is a match of this path, 1 when it lies inside a match, 0 otherwise.
    int match(const XPath& document) const;

    /// "/A[1]//B/@id".
    std::string toString() const;

    void append(const XPath& other);
    void push(XPathStep step) { steps_.push_back(std::move(step)); }
    void pop() { steps_.pop_back(); }
    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }
    const std::vector<XPathStep>& steps() const { return steps_; }

private:
    int matchFrom(std::size_t queryStep, const XPath& document, std::size_t documentStep) const;

    std::vector<XPathStep> steps_;
};

} // namespace tavo::util::xml
