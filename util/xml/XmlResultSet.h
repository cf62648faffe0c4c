#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/xerces/XercesAlias.h"

XERCES_CPP_NAMESPACE_BEGIN
class XMLTranscoder;
XERCES_CPP_NAMESPACE_END

namespace tavo::util::xml {

/// A byte range of the caller's source buffer.
struct XmlSpan
{
    const char* data = nullptr;
    std::size_t length = 0;
};

using NamespaceMap = std::map<std::string, std::string>;

struct XmlResultEntry;
/// One entry per child query, in addChild order.
using XmlResultRow = std::vector<XmlResultEntry>;

/// One recorded match of a query.
struct XmlMatch
{
    /// The raw content (element) or the raw value between the quotes.
    XmlSpan value;
    /// The matched element from its '<' to the end of its end tag; empty for attributes.
    XmlSpan rawElement;
    /// The namespace declarations made on the matched element itself.
    NamespaceMap namespaces;
};

/// What one query recorded within one match of its parent. Kept small: a row is one block of
/// entries, and a row of eight must stay below the 1 KB at which glibc's malloc consolidates every
/// small block freed so far (the envelope's header query has eight children).
struct XmlResultEntry
{
    /// The query's relative path; null while the query has not matched within this parent match.
    std::shared_ptr<const std::string> queryPath;
    /// One per recorded match, in document order: one block for all a match records.
    std::vector<XmlMatch> matches;
    /// One row per recorded match of a query that has children.
    std::vector<XmlResultRow> childRows;
    /// Whether the last child row still collects the children of the current match.
    bool rowOpen = false;
};

/// The result of one XML read for one query node. Spans point into the caller's buffer, which must
/// outlive every result set of the read. Accessors taking an index also take the query's path text
/// (the first entry whose path equals it); an index out of range answers 0, false, "" or empty.
class XmlResultSet
{
public:
    /// A value could not be decoded; carries the path text of the query.
    class ParseException : public std::runtime_error
    {
    public:
        explicit ParseException(const std::string& message);
        ~ParseException() override;
        const std::string& getPath() const { return path_; }
        void setPath(const std::string& path) { path_ = path; }

    private:
        std::string path_;
    };

    using Transcoder = std::shared_ptr<tavoxerces::XMLTranscoder>;

    XmlResultSet();
    /// A read's top-level result; code 1 when the parser has no transcoder for the encoding.
    XmlResultSet(XmlResultRow entries, const std::string& encoding, bool encodingDeclared);
    XmlResultSet(XmlResultRow entries, Transcoder transcoder, bool encodingDeclared);
    XmlResultSet(int code, const std::string& message, bool encodingDeclared);
    /// A failed read that still delivers what it found.
    XmlResultSet(int code, const std::string& message, XmlResultRow entries, const std::string& encoding,
                 bool encodingDeclared);

    bool hasError() const { return errorCode_ != 0; }
    int getErrorCode() const { return errorCode_; }
    const std::string& getErrorMessage() const { return errorMessage_; }
    bool hasEncodingDeclaration() const { return encodingDeclared_; }
    const XmlResultRow& getEntries() const { return entries_; }
    const Transcoder& getTranscoder() const { return transcoder_; }

    /// -1 when no entry has that path text.
    int indexOf(const std::string& path) const;

    bool hasValue(int index) const;
    bool hasValue(const std::string& path) const;
    std::size_t getValueCount(int index) const;
    std::size_t getValueCount(const std::string& path) const;
    bool getRawValue(int index, const char*& data, std::size_t& length) const;
    bool getRawValue(const std::string& path, const char*& data, std::size_t& length) const;
    std::vector<XmlSpan> getRawValues(int index) const;
    std::vector<XmlSpan> getRawValues(const std::string& path) const;
    bool getRawElement(int index, std::size_t valueIndex, const char*& data, std::size_t& length) const;
    bool getRawElement(const std::string& path, std::size_t valueIndex, const char*& data,
                       std::size_t& length) const;
    /// The first value, references decoded, comments and processing instructions left out, character
    /// data sections taken literally. Throws ParseException for a malformed reference.
    std::string getValue(int index) const;
    std::string getValue(const std::string& path) const;
    /// Every value decoded; comments and processing instructions are kept as written.
    std::vector<std::string> getValues(int index) const;
    std::vector<std::string> getValues(const std::string& path) const;
    std::vector<NamespaceMap> getNamespaces(int index) const;
    std::vector<NamespaceMap> getNamespaces(const std::string& path) const;
    /// The children of the first match; code 5 "No results" when there is none.
    XmlResultSet getResultSet(int index) const;
    XmlResultSet getResultSet(const std::string& path) const;
    /// One result set per match, in document order.
    std::vector<XmlResultSet> getResultSets(int index) const;
    std::vector<XmlResultSet> getResultSets(const std::string& path) const;
    /// The same as getResultSets, with the rows moved out instead of copied: this result then
    /// answers that query's children as if it had matched without any.
    std::vector<XmlResultSet> takeResultSets(int index);

    /// Decodes one raw span (see getValue and getValues).
    static std::string decode(const char* data, std::size_t length, bool dropMarkup);

private:
    const XmlResultEntry* entry(int index) const;
    std::string firstValue(const XmlResultEntry* found, const std::string& path) const;

    XmlResultRow entries_;
    std::string errorMessage_;
    int errorCode_ = 0;
    Transcoder transcoder_;
    bool encodingDeclared_ = false;
};

} // namespace tavo::util::xml
