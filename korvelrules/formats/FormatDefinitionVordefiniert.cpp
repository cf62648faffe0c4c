/*
 * Checks, converts and compares values of a named predefined type by handing the type-specific
 * work to info_. A form check runs through check, which asks info_ first and then turns a
 * finding's id into an error key, a text and a report; an accepted value of type "EMail" still has
 * to pass the length limits. checkWert is the shorter path that yields only a number. All members
 * are set at construction and the methods here only read them.
 */
#include "korvelrules/formats/FormatDefinitionVordefiniert.h"

#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatReporting.h"
#include "korvelrules/formats/Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace korvelrules_51_0 {
namespace {

// The search resumes behind the inserted text, so a replacement that contains the search text is
// not replaced again. suche must not be empty, because an empty text is found at every position.
std::string ersetze(std::string text, const std::string& suche, const std::string& ersatz) {
    for (std::size_t pos = text.find(suche); pos != std::string::npos; pos = text.find(suche, pos + ersatz.size()))
        text.replace(pos, suche.size(), ersatz);
    return text;
}

} // namespace

// A null type name becomes an empty string, since a std::string must not be built from a null
// pointer.
FormatDefinitionVordefiniert::FormatDefinitionVordefiniert(const FormatDefVordefiniert& record)
    : FormatDefinitionVordefiniert(record.minLaenge, record.maxLaenge, record.typName ? record.typName : "") {}

// Each limit is kept in three forms: the int for the comparison, the boost::any that getParameter
// can point to, and the text for the message. Every member is initialised from a parameter, not
// from another member, so the declaration order does not matter.
FormatDefinitionVordefiniert::FormatDefinitionVordefiniert(int minLaenge, int maxLaenge, const std::string& typName)
    : feldtyp_(typName), minLaenge_(minLaenge), minLaengeParameter_(minLaenge), maxLaenge_(maxLaenge),
      maxLaengeParameter_(maxLaenge), minLaengeText_(std::to_string(minLaenge)),
      maxLaengeText_(std::to_string(maxLaenge)), typName_(typName), info_(typName) {}

FormatDefinitionVordefiniert::~FormatDefinitionVordefiniert() = default;

std::string FormatDefinitionVordefiniert::errorKeyOrThrow(int fehlerId) const {
    const std::string key = info_.getErrorKey(fehlerId);
    // Both an empty key and the literal text "null" count as having no key.
    if (key.empty() || key == "null")
        throw std::runtime_error("Der vordefinierte Feldtyp '" + typName_ + "' wird nicht unterstuetzt.");
    return key;
}

int FormatDefinitionVordefiniert::check(const FormatCheckContext& context, const IMetaDataValidierung*) const {
    const VordefiniertPruefErgebnis ergebnis = info_.check(context);
    // A result that does not come from a verifier is already the final return code and is passed
    // on without a report.
    if (!ergebnis.isVerifierErgebnis)
        return ergebnis.result;
    // Id 0 means no finding. The length is tested only after that, so an address gets either the
    // verifier's finding or a length finding, not both.
    if (ergebnis.fehlerId == 0)
        return typName_ == "EMail" ? checkEMailLaenge(context) : 0;
    // The key is resolved before anything is reported, so a type without one throws and leaves no
    // finding behind.
    const std::string key = errorKeyOrThrow(ergebnis.fehlerId);
    return reportFormatError(key, fieldTypeErrorText(key, ergebnis.fehlerId), context);
}

// Addresses are the one predefined type whose length the form limits.
int FormatDefinitionVordefiniert::checkEMailLaenge(const FormatCheckContext& context) const {
    const unsigned laenge = utf8Length(context.getValue());
    // A limit of 0 or less switches its test off. That has to be asked before the cast, because -1
    // as unsigned would be a huge minimum that refuses every value.
    if (minLaenge_ > 0 && laenge < static_cast<unsigned>(minLaenge_)) {
        const std::string text =
            ersetze(replaceFieldName(formalErrorText(46), context.getDaten(), context.getField()), "<minLength>",
                    minLaengeText_);
        // Calls reportFormalError directly because the field name is already filled in;
        // reportFormatError would run that replacement again.
        return reportFormalError(context.getErgebnis(), "stringZuKurz", context.getField(), text,
                                 context.isSuppress());
    }
    if (maxLaenge_ > 0 && laenge > static_cast<unsigned>(maxLaenge_)) {
        const std::string text =
            ersetze(replaceFieldName(formalErrorText(47), context.getDaten(), context.getField()), "<maxLength>",
                    maxLaengeText_);
        return reportFormalError(context.getErgebnis(), "stringZuLang", context.getField(), text,
                                 context.isSuppress());
    }
    return 0;
}

int FormatDefinitionVordefiniert::checkWert(const std::string& value, IDefdatenSteuernummer* definitionData) const {
    const VordefiniertPruefErgebnis ergebnis = info_.checkPlain(value, definitionData);
    if (!ergebnis.isVerifierErgebnis)
        return ergebnis.result;
    if (ergebnis.fehlerId == 0)
        return 0;
    // Called only for its exception: an id without a key raises an error here too, instead of
    // passing as an invalid value.
    errorKeyOrThrow(ergebnis.fehlerId);
    return 1;
}

// The returned pointers refer to members and are valid only as long as this object lives.
const boost::any* FormatDefinitionVordefiniert::getParameter(const std::string& key) const {
    if (key == "MinLaenge")
        return &minLaengeParameter_;
    if (key == "MaxLaenge")
        return &maxLaengeParameter_;
    if (key == "Feldtyp")
        return &feldtyp_;
    return IFormatDefinition::getParameter(key);
}

int FormatDefinitionVordefiniert::getFormatTyp() const { return VORDEFINIERT; }

std::string FormatDefinitionVordefiniert::convert(const std::string& value, const DarstellungsOptionen& options,
                                                  bool toDisplay, IDefdatenSteuernummer* definitionData) const {
    return info_.convert(value, options, toDisplay, definitionData).first;
}

int FormatDefinitionVordefiniert::compare(const std::string& a, const std::string& b) const {
    // The cast is needed because std::toupper is undefined for negative char values. The
    // comparison works byte by byte, so a multi-byte character is not folded as a unit.
    const auto gross = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = gross(a[i]);
        const int y = gross(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "ab" against "ABC" gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace korvelrules_51_0
