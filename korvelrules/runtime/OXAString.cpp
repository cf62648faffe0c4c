/*
 * Joins and compares texts and supplies the two flagged empty texts; joining builds a new value
 * and leaves both operands as they are.
 */
#include "korvelrules/runtime/OXAString.h"

#include <utility>

namespace korvelrules_51_0 {

OXAString::OXAString(std::string text, bool unbekannt, bool fehlerhaft)
    : text_(std::move(text)), unbekannt_(unbekannt), fehlerhaft_(fehlerhaft)
{
}

OXAString::~OXAString() = default;

OXAString OXAString::verkette(const OXAString& other) const
{
    // One known part makes the whole known: "12" followed by the unknown text is a known "12".
    return OXAString(text_ + other.text_, unbekannt_ && other.unbekannt_, fehlerhaft_ || other.fehlerhaft_);
}

OXAString OXAString::verkette(const std::string& text) const
{
    return OXAString(text_ + text, unbekannt_ && text.empty(), fehlerhaft_);
}

bool OXAString::operator==(const OXAString& other) const
{
    // Flags are left out, so the erroneous and the unknown text compare equal.
    return text_ == other.text_;
}

const OXAString& OXAString::fehlerhafterText()
{
    static const OXAString wert(std::string(), false, true);
    return wert;
}

const OXAString& OXAString::unbekannterText()
{
    static const OXAString wert(std::string(), true, false);
    return wert;
}

} // namespace korvelrules_51_0
