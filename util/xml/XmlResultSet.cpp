/*
 * Holds what one XML read found for a set of queries and turns the raw byte spans into text on
 * demand. Lookups by path go through indexOf to the index variant, where entry() checks the range,
 * so an unknown path and a bad index get the same answer. Raw accessors hand out spans of the
 * source buffer, while getValue and getValues pass them to decode, which walks the bytes once and
 * leaves references to decodeReference and marked sections to passSection. Child rows become
 * result sets of their own that share the transcoder and start with error code 0.
 */
#include "util/xml/XmlResultSet.h"

#include <algorithm>
#include <cstring>

#include <xercesc/util/TransService.hpp>

#include "util/LogText.h"
#include "util/Utf8.h"
#include "util/xml/Transcode.h"

namespace tavo::util::xml {

namespace {

// Enough for any code point with leading zeros; more digits are a malformed reference.
constexpr std::size_t kMaxReferenceDigits = 32;
// Upper limit of source bytes quoted in an error message, so that a stray '&' before a long text
// does not drag all of it in.
constexpr std::size_t kReferenceExcerpt = 16;
constexpr char kReferenceError[] = "Fehler beim Aufloesen einer XML-Entitaet: ";

// Needs at <= length, as the unsigned difference would wrap otherwise. The length is tested first
// so that memcmp stays inside the span.
bool startsWithAt(const char* data, std::size_t length, std::size_t at, const char* marker)
{
    const std::size_t n = std::strlen(marker);
    return length - at >= n && std::memcmp(data + at, marker, n) == 0;
}

// A marker cut off by the end of the span counts as not found (npos). Comparing the first byte up
// front spares a memcmp at most positions.
std::size_t findFrom(const char* data, std::size_t length, std::size_t from, const char* marker)
{
    const std::size_t n = std::strlen(marker);
    for (std::size_t at = from; at + n <= length; ++at) {
        if (data[at] == marker[0] && std::memcmp(data + at, marker, n) == 0) {
            return at;
        }
    }
    return std::string::npos;
}

// The excerpt is clipped to what is left of the span. The exception has no path yet; firstValue
// adds it on the way out of getValue.
[[noreturn]] void throwMalformed(const char* data, std::size_t length, std::size_t at)
{
    const std::size_t n = std::min(kReferenceExcerpt, length - at);
    throw XmlResultSet::ParseException(std::string(kReferenceError) + "ungueltige Referenz bei " +
                                       escapeControlChars(std::string(data + at, n)));
}

// The -1 ends the digit loop of decodeCharacterReference. Letters count in hexadecimal alone, so
// "&#4A;" stops at the 'A' and is refused because no ';' stands there.
int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes the character reference at data[at] ("&#..."); returns the offset after its ';'.
std::size_t decodeCharacterReference(const char* data, std::size_t length, std::size_t at, std::string& out)
{
    std::size_t j = at + 2;
    // XML allows the lower-case 'x' alone: "&#X41;" is read as decimal, finds no digit and is
    // malformed.
    const bool hex = j < length && data[j] == 'x';
    if (hex) {
        ++j;
    }
    const std::size_t firstDigit = j;
    char32_t value = 0;
    // For "&#x41;" at offset 0 the digits start at 3, value becomes 4 and then 4 * 16 + 1 = 65, j
    // stops on the ';' at 5, "A" is appended and 6 returned. Even the capped value times 16 plus
    // 15 fits into 32 bits, so the product cannot overflow.
    for (int d = 0; j < length && (d = digitValue(data[j], hex)) >= 0; ++j) {
        if (j - firstDigit >= kMaxReferenceDigits) {
            throwMalformed(data, length, at);
        }
        // Saturate above the greatest code point: the value is refused below anyway.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(d), 0x110000);
    }
    // "&#;" and "&#x;" are reported as a character that is not allowed. The test has to precede
    // the next one, which would report them as malformed.
    if (j == firstDigit && j < length && data[j] == ';') {
        throw XmlResultSet::ParseException(std::string(kReferenceError) + "Zeichen #0 nicht zulaessig bei ");
    }
    if (j == firstDigit || j >= length || data[j] != ';') {
        throwMalformed(data, length, at);
    }
    // Zero, the surrogates and values beyond Unicode are no XML characters. Here j stands on the
    // ';', so the message for "&#xD800;" names "#xD800" and then quotes the whole reference.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        throw XmlResultSet::ParseException(std::string(kReferenceError) + "Zeichen #" +
                                           std::string(data + at + 2, j - at - 2) + " nicht zulaessig bei " +
                                           std::string(data + at, j + 1 - at));
    }
    appendUtf8(out, value);
    return j + 1;
}

// The name must be given in lower case, as the data alone is lowered. With at equal to length no
// bytes are left and the answer is false.
bool equalsIgnoringCase(const char* data, std::size_t length, std::size_t at, const char* name)
{
    const std::size_t n = std::strlen(name);
    if (length - at < n) {
        return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (asciiLower(data[at + k]) != name[k]) {
            return false;
        }
    }
    return true;
}

// Appends one character and returns the offset after the ';', or throws. Nothing is passed through
// undecoded, so a reference such as "&foo;" ends in a ParseException even if a DTD declares it.
std::size_t decodeReference(const char* data, std::size_t length, std::size_t at, std::string& out)
{
    if (at + 1 < length && data[at + 1] == '#') {
        return decodeCharacterReference(data, length, at, out);
    }
    struct Named {
        const char* name;
        char replacement;
    };
    // The names include their ';', so "&ampx" matches none of them. Case is ignored: "&LT;" at
    // offset 0 appends '<' and returns 0 + 1 + 3 = 4.
    static constexpr Named kNamed[] = {{"amp;", '&'}, {"apos;", '\''}, {"gt;", '>'}, {"lt;", '<'}, {"quot;", '"'}};
    for (const Named& named : kNamed) {
        if (equalsIgnoringCase(data, length, at + 1, named.name)) {
            out += named.replacement;
            return at + 1 + std::strlen(named.name);
        }
    }
    throwMalformed(data, length, at);
}

// Copies or skips the markup section that starts at data[at] and ends with endMarker; an
// unterminated one runs to the end.
std::size_t passSection(const char* data, std::size_t length, std::size_t at, std::size_t markerLength,
                        const char* endMarker, bool keep, bool contentOnly, std::string& out)
{
    // The search starts behind the opening marker, so that its own characters cannot count as the
    // end: "<!-->" is an unterminated comment.
    const std::size_t end = findFrom(data, length, at + markerLength, endMarker);
    const std::size_t stop = end == std::string::npos ? length : end + std::strlen(endMarker);
    // contentOnly takes precedence over keep and strips both markers. For "<![CDATA[a&b]]>" at
    // offset 0 the end is found at 12, the 3 bytes from offset 9 are appended and 15 is returned.
    if (contentOnly) {
        const std::size_t contentEnd = end == std::string::npos ? length : end;
        out.append(data + at + markerLength, contentEnd - at - markerLength);
    } else if (keep) {
        out.append(data + at, stop - at);
    }
    return stop;
}

} // namespace

XmlResultSet::ParseException::ParseException(const std::string& message) : std::runtime_error(message) {}

XmlResultSet::ParseException::~ParseException() = default;

// An empty result with code 0: hasError() is false although no path can be found in it.
XmlResultSet::XmlResultSet() = default;

XmlResultSet::XmlResultSet(XmlResultRow entries, const std::string& encoding, bool encodingDeclared)
    : entries_(std::move(entries)), encodingDeclared_(encodingDeclared)
{
    // A missing transcoder sets the error but leaves the entries in place. Since decode does not
    // use the transcoder, their values can still be read.
    transcoder_ = makeTranscoder(encoding);
    if (!transcoder_) {
        errorCode_ = 1;
        errorMessage_ = "Konnte Transcoder fuer \"" + encoding + "\" nicht initialisieren";
    }
}

XmlResultSet::XmlResultSet(XmlResultRow entries, Transcoder transcoder, bool encodingDeclared)
    : entries_(std::move(entries)), transcoder_(std::move(transcoder)), encodingDeclared_(encodingDeclared)
{
}

XmlResultSet::XmlResultSet(int code, const std::string& message, bool encodingDeclared)
    : errorMessage_(message), errorCode_(code), encodingDeclared_(encodingDeclared)
{
}

XmlResultSet::XmlResultSet(int code, const std::string& message, XmlResultRow entries, const std::string& encoding,
                           bool encodingDeclared)
    : XmlResultSet(std::move(entries), encoding, encodingDeclared)
{
    // Assigned after the delegated constructor has run, so the code and message of the read
    // replace a code 1 set there for a missing transcoder.
    errorCode_ = code;
    errorMessage_ = message;
}

// Linear scan. Entries with a null path are skipped, so a query that has not matched gives -1 just
// like an unknown path.
int XmlResultSet::indexOf(const std::string& path) const
{
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        if (entries_[k].queryPath && *entries_[k].queryPath == path) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// Null for a negative index, which includes the -1 of indexOf, and for one past the end. The
// pointer leads into entries_ and holds as long as that vector is not changed.
const XmlResultEntry* XmlResultSet::entry(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < entries_.size() ? &entries_[index] : nullptr;
}

// Tells whether there is a match, not whether there is text: an element with empty content counts
// as a value.
bool XmlResultSet::hasValue(int index) const
{
    const XmlResultEntry* found = entry(index);
    return found != nullptr && !found->matches.empty();
}

bool XmlResultSet::hasValue(const std::string& path) const
{
    return hasValue(indexOf(path));
}

std::size_t XmlResultSet::getValueCount(int index) const
{
    const XmlResultEntry* found = entry(index);
    return found != nullptr ? found->matches.size() : 0;
}

std::size_t XmlResultSet::getValueCount(const std::string& path) const
{
    return getValueCount(indexOf(path));
}

// On false, data and length keep what the caller had in them. On true they describe undecoded
// bytes without a terminating zero.
bool XmlResultSet::getRawValue(int index, const char*& data, std::size_t& length) const
{
    const XmlResultEntry* found = entry(index);
    if (found == nullptr || found->matches.empty()) {
        return false;
    }
    data = found->matches.front().value.data;
    length = found->matches.front().value.length;
    return true;
}

bool XmlResultSet::getRawValue(const std::string& path, const char*& data, std::size_t& length) const
{
    return getRawValue(indexOf(path), data, length);
}

std::vector<XmlSpan> XmlResultSet::getRawValues(int index) const
{
    std::vector<XmlSpan> values;
    const XmlResultEntry* found = entry(index);
    if (found != nullptr) {
        values.reserve(found->matches.size());
        for (const XmlMatch& match : found->matches) {
            values.push_back(match.value);
        }
    }
    return values;
}

std::vector<XmlSpan> XmlResultSet::getRawValues(const std::string& path) const
{
    return getRawValues(indexOf(path));
}

// valueIndex counts the matches from 0. True says that the match exists; its rawElement may still
// be empty.
bool XmlResultSet::getRawElement(int index, std::size_t valueIndex, const char*& data, std::size_t& length) const
{
    const XmlResultEntry* found = entry(index);
    if (found == nullptr || valueIndex >= found->matches.size()) {
        return false;
    }
    data = found->matches[valueIndex].rawElement.data;
    length = found->matches[valueIndex].rawElement.length;
    return true;
}

bool XmlResultSet::getRawElement(const std::string& path, std::size_t valueIndex, const char*& data,
                                 std::size_t& length) const
{
    return getRawElement(indexOf(path), valueIndex, data, length);
}

std::string XmlResultSet::firstValue(const XmlResultEntry* found, const std::string& path) const
{
    if (found == nullptr || found->matches.empty()) {
        return std::string();
    }
    try {
        return decode(found->matches.front().value.data, found->matches.front().value.length, true);
    } catch (ParseException& e) {
        // Caught by reference and rethrown with a bare throw, so the caller receives the same
        // exception with its message and the path added.
        e.setPath(path);
        throw;
    }
}

std::string XmlResultSet::getValue(int index) const
{
    const XmlResultEntry* found = entry(index);
    // The path serves the exception alone; without an entry firstValue returns before it could be
    // needed.
    return firstValue(found, found != nullptr && found->queryPath ? *found->queryPath : std::string());
}

std::string XmlResultSet::getValue(const std::string& path) const
{
    return firstValue(entry(indexOf(path)), path);
}

std::vector<std::string> XmlResultSet::getValues(int index) const
{
    std::vector<std::string> values;
    const XmlResultEntry* found = entry(index);
    if (found == nullptr) {
        return values;
    }
    values.reserve(found->matches.size());
    for (const XmlMatch& match : found->matches) {
        // A malformed reference in one value throws out of the loop, and the values decoded before
        // it are lost with the list.
        values.push_back(decode(match.value.data, match.value.length, false));
    }
    return values;
}

std::vector<std::string> XmlResultSet::getValues(const std::string& path) const
{
    return getValues(indexOf(path));
}

std::vector<NamespaceMap> XmlResultSet::getNamespaces(int index) const
{
    std::vector<NamespaceMap> namespaces;
    const XmlResultEntry* found = entry(index);
    if (found != nullptr) {
        namespaces.reserve(found->matches.size());
        for (const XmlMatch& match : found->matches) {
            namespaces.push_back(match.namespaces);
        }
    }
    return namespaces;
}

std::vector<NamespaceMap> XmlResultSet::getNamespaces(const std::string& path) const
{
    return getNamespaces(indexOf(path));
}

// The child row is copied, but its spans still point into the source buffer, so the copy does not
// lift the lifetime rule.
XmlResultSet XmlResultSet::getResultSet(int index) const
{
    const XmlResultEntry* found = entry(index);
    if (found == nullptr || found->childRows.empty()) {
        return XmlResultSet(5, "No results", encodingDeclared_);
    }
    return XmlResultSet(found->childRows.front(), transcoder_, encodingDeclared_);
}

XmlResultSet XmlResultSet::getResultSet(const std::string& path) const
{
    return getResultSet(indexOf(path));
}

std::vector<XmlResultSet> XmlResultSet::getResultSets(int index) const
{
    std::vector<XmlResultSet> sets;
    const XmlResultEntry* found = entry(index);
    // An unknown index yields an empty vector here, whereas getResultSet answers with an error
    // result.
    if (found == nullptr) {
        return sets;
    }
    sets.reserve(found->childRows.size());
    for (const XmlResultRow& row : found->childRows) {
        sets.emplace_back(row, transcoder_, encodingDeclared_);
    }
    return sets;
}

std::vector<XmlResultSet> XmlResultSet::getResultSets(const std::string& path) const
{
    return getResultSets(indexOf(path));
}

std::vector<XmlResultSet> XmlResultSet::takeResultSets(int index)
{
    std::vector<XmlResultSet> sets;
    // The range check of entry() is repeated because that method returns a const entry and the
    // rows are to be modified.
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return sets;
    }
    std::vector<XmlResultRow>& rows = entries_[static_cast<std::size_t>(index)].childRows;
    sets.reserve(rows.size());
    for (XmlResultRow& row : rows) {
        sets.emplace_back(std::move(row), transcoder_, encodingDeclared_);
    }
    // Without this the moved-from rows would still be handed out as children by later calls. The
    // matches stay, so hasValue and getValue answer as before.
    rows.clear();
    return sets;
}

// With dropMarkup "a&lt;<!--x-->b" becomes "a<b", without it "a<<!--x-->b". Decoded characters go
// straight to out and are not scanned again, so "&amp;lt;" gives "&lt;".
std::string XmlResultSet::decode(const char* data, std::size_t length, bool dropMarkup)
{
    std::string out;
    if (data == nullptr || length == 0) {
        return out;
    }
    // Enough for the whole result: references shrink when decoded and the rest is copied at most
    // once.
    out.reserve(length);
    std::size_t at = 0;
    while (at < length) {
        const char c = data[at];
        if (c == '&') {
            at = decodeReference(data, length, at, out);
            continue;
        }
        if (c == '<') {
            // Markup is passed on the raw bytes, before any reference is decoded, so that a '&'
            // inside it is no reference and an escaped "&lt;!--" stays text.
            if (startsWithAt(data, length, at, "<!--")) {
                at = passSection(data, length, at, 4, "-->", !dropMarkup, false, out);
                continue;
            }
            if (startsWithAt(data, length, at, "<![CDATA[")) {
                // The keep argument has no effect here, as contentOnly is set: character data is
                // part of the value whatever dropMarkup says.
                at = passSection(data, length, at, 9, "]]>", true, true, out);
                continue;
            }
            if (startsWithAt(data, length, at, "<?")) {
                at = passSection(data, length, at, 2, "?>", !dropMarkup, false, out);
                continue;
            }
        }
        // Starts one past at, since data[at] may be the '<' of an ordinary tag. That tag is copied
        // as text, and the loop moves on by at least one byte.
        std::size_t run = at + 1;
        while (run < length && data[run] != '&' && data[run] != '<') {
            ++run;
        }
        out.append(data + at, run - at);
        at = run;
    }
    return out;
}

} // namespace tavo::util::xml
