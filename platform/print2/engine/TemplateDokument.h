#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/print2/Print2Export.h"

namespace tavo::print2 {

// One element of a print template: name, attributes in document order,
// child elements and the element's own text.
struct PRINT2_EXPORT TemplateKnoten {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attribute;
    std::vector<std::unique_ptr<TemplateKnoten>> kinder;
    std::string text;

    // The attribute's value; empty when absent.
    const std::string& attribut(const std::string& attributName) const;
    bool hatAttribut(const std::string& attributName) const;
    // The first child of that name; null when none.
    const TemplateKnoten* kind(const std::string& kindName) const;
};

// A parsed print template. The text is parsed with DTDs refused: a
// DOCTYPE, NUL bytes, a text that is not well-formed, nesting deeper than the
// engine allows or a root other than "tavoprint" are errors.
class PRINT2_EXPORT TemplateDokument {
public:
    // Parses the text; on failure fehler() says why and wurzel() is null.
    explicit TemplateDokument(const std::string& text);
    ~TemplateDokument();

    const TemplateKnoten* wurzel() const { return wurzel_.get(); }
    const std::string& fehler() const { return fehler_; }

    static constexpr std::size_t kMaxTiefe = 200;

private:
    std::unique_ptr<TemplateKnoten> wurzel_;
    std::string fehler_;
};

}  // namespace tavo::print2
