#pragma once
// A text as a rule value (UTF-8 bytes as the declaration stores them); the empty text
// means no content.

#include <string>

#include "korvelrules/runtime/OXAValue.h"

namespace korvelrules_51_0 {

class OXAString : public OXAValue {
public:
    OXAString(std::string text, bool unbekannt, bool fehlerhaft);
    OXAString(const OXAString&) = default;
    OXAString& operator=(const OXAString&) = default;
    ~OXAString() override;

    bool isFehlerhaft() const override { return fehlerhaft_; }
    bool isUnbekannt() const override { return unbekannt_; }
    bool hasWert() const override { return !text_.empty(); }

    const std::string& getText() const { return text_; }

    // This text followed by the other's: unknown when both are, erroneous when either is.
    OXAString verkette(const OXAString& other) const;
    // This text followed by a plain text: unknown when this is and the text is empty.
    OXAString verkette(const std::string& text) const;

    // Equality and byte-wise order of the texts alone, as the sets of texts need them.
    bool operator==(const OXAString& other) const;
    bool operator!=(const OXAString& other) const { return !(*this == other); }
    bool operator<(const OXAString& other) const { return text_ < other.text_; }

    // The empty text erroneous / unknown.
    static const OXAString& fehlerhafterText();
    static const OXAString& unbekannterText();

private:
    std::string text_;
    bool unbekannt_;
    bool fehlerhaft_;
};

} // namespace korvelrules_51_0
