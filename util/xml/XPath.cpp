#include "util/xml/XPath.h"

#include <algorithm>

#include "util/Number.h"

namespace tavo::util::xml {

XPath XPath::parse(const std::string& text)
{
    XPath path;
    std::size_t start = !text.empty() && text[0] == '/' ? 1 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string piece = text.substr(start, end - start);
        XPathStep step;
        if (piece.empty()) {
            step.kind = XPathStep::kDescendant;
        } else if (piece[0] == '@') {
            step.kind = XPathStep::kAttribute;
            step.name = piece.substr(1);
        } else {
            const std::size_t open = piece.find('[');
            const std::size_t close = open == std::string::npos ? open : piece.find(']', open + 1);
            if (close != std::string::npos) {
                step.name = piece.substr(0, open);
                step.index = toInt(piece.substr(open + 1, close - open - 1));
            } else {
                step.name = piece;
            }
        }
        path.steps_.push_back(std::move(step));
        start = end + 1;
    }
    return path;
}

int XPath::match(const XPath& document) const
{
    return matchFrom(0, document, 0);
}

int XPath::matchFrom(std::size_t q, const XPath& document, std::size_t d) const
{
    const std::vector<XPathStep>& doc = document.steps_;
    for (;; ++q, ++d) {
        if (q == steps_.size()) {
            return d == doc.size() ? kMatch : kInside;
        }
        if (d == doc.size()) {
            return kNoMatch;
        }
        const XPathStep& step = steps_[q];
        if (step.kind == XPathStep::kDescendant) {
            // Any number of levels: the rest of the query against every remaining suffix, the best
            // answer wins. A loop rather than recursion per level, so deep documents cost no stack.
            int best = kNoMatch;
            for (std::size_t k = d; k <= doc.size() && best != kMatch; ++k) {
                best = std::max(best, matchFrom(q + 1, document, k));
            }
            return best;
        }
        const XPathStep& at = doc[d];
        if (step.kind != at.kind || step.name != at.name ||
            (step.index != -1 && at.index != -1 && step.index != at.index)) {
            return kNoMatch;
        }
    }
}

std::string XPath::toString() const
{
    std::string text;
    for (const XPathStep& step : steps_) {
        if (step.kind == XPathStep::kDescendant) {
            text += '/';
            continue;
        }
        text += step.kind == XPathStep::kAttribute ? "/@" : "/";
        text += step.name;
        if (step.kind == XPathStep::kElement && step.index != -1) {
            text += '[' + std::to_string(step.index) + ']';
        }
    }
    return text;
}

void XPath::append(const XPath& other)
{
    steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
}

} // namespace tavo::util::xml
