#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/xerces/XercesAlias.h"
#include "util/xml/ElementContents.h"
#include "util/xml/XmlQuery.h"
#include "util/xml/XmlResultSet.h"

XERCES_CPP_NAMESPACE_BEGIN
class ContentHandler;
XERCES_CPP_NAMESPACE_END

namespace tavo::util::xml {

class TransformationTable;
struct XmlReaderState;

/// Keeps the parser and the scan position between calls of `queryXml`: a call with a stop path ends
/// at the first element matching it, and the next call with the same reader and the same source
/// buffer goes on from there. A call with another buffer, or after the scan reached the end, starts
/// afresh.
class XmlReader
{
public:
    XmlReader();
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    XmlReaderState& state() { return *state_; }

private:
    std::unique_ptr<XmlReaderState> state_;
};

/// The deepest nesting of elements that a scan accepts.
constexpr std::size_t kMaxElementDepth = 256;

/// Scans source once and fills result for the query tree. Failures of the text are reported in the
/// result (codes 1 to 4), not thrown. DOCTYPE declarations are refused (code 3), so no entity is
/// ever declared, expanded or loaded; so is nesting deeper than 256 elements. Spans count from the
/// first byte of source, a UTF-8 byte-order mark included; a text in UTF-16, UTF-32 or EBCDIC, or
/// with a UTF-8 mark against another expected encoding, is refused (code 1). expectedEncoding (such as "UTF-8") is the encoding the text is
/// decoded with and that its XML declaration must name, if it names one; empty checks nothing.
void queryXml(XmlResultSet& result, const char* source, std::size_t length, const XmlQuery& root,
              const std::string& stopPath, XmlReader* reader, const std::string& expectedEncoding);

/// The scan itself; with an output text it also copies the source there, replacing the content of
/// the elements the table names.
void queryXmlDocument(XmlResultSet& result, const char* source, std::size_t length, const XmlQuery& root,
                      TransformationTable& transformations, std::string* output, const std::string& stopPath,
                      XmlReader* reader, const std::string& expectedEncoding);

struct CompiledXmlQuery;

/// A query tree compiled once for many scans. Its results share the plan's path texts, so a plan may
/// serve several threads; one plan per thread spares them contention on those texts.
class XmlQueryPlan
{
public:
    explicit XmlQueryPlan(const XmlQuery& root);
    ~XmlQueryPlan();
    XmlQueryPlan(const XmlQueryPlan&) = delete;
    XmlQueryPlan& operator=(const XmlQueryPlan&) = delete;

    const CompiledXmlQuery& compiled() const { return *compiled_; }

private:
    std::unique_ptr<const CompiledXmlQuery> compiled_;
};

/// The scan of queryXml with the given contents left to another reader: the parser reads each
/// skipped range (the content of an element, as findElementContents finds them; ascending, not
/// empty) as one space, so nothing inside it is checked or matched. Values and spans still point into
/// source, a skipped content being its element's value. The result stands for the whole text only
/// when the skipped contents are parsed otherwise and prove well-formed. Ranges out of order, empty
/// or beyond the text throw std::invalid_argument.
void queryXmlSkipping(XmlResultSet& result, const char* source, std::size_t length, const XmlQuery& root,
                      const std::vector<SourceRange>& skipped, const std::string& expectedEncoding);
void queryXmlSkipping(XmlResultSet& result, const char* source, std::size_t length, const XmlQueryPlan& plan,
                      const std::vector<SourceRange>& skipped, const std::string& expectedEncoding);

/// Takes the parse events of the elements whose contents a scan hands on (see queryXmlForwarding).
class XmlContentForwarding
{
public:
    virtual ~XmlContentForwarding();
    /// The element of the k-th handed-on content begins: the answered handler receives that
    /// element's own start and end and every start, end and text inside it.
    virtual tavoxerces::ContentHandler& beginContent(std::size_t k) = 0;
    /// The element of the k-th content has ended.
    virtual void endContent(std::size_t k) = 0;
};

/// The scan of queryXml with the given contents (ascending, as findElementContents finds them) parsed
/// in the same pass and handed on: the element whose content starts at a range's offset goes, with
/// everything in it, to the target instead of being matched. The target sees the events as a parser
/// of that element alone would report them: without the attributes that declare namespaces, with
/// the locator of the whole text. A prefix that only the text around the element binds, and any
/// warning or error of the parser inside it, fail the scan (code 3 or 4): the element read alone
/// would not be what the target saw. Ranges that match no element are not handed on; the caller
/// compares the values with its ranges. fast picks the parser's scanner that only checks
/// well-formedness; a document type is refused all the same.
void queryXmlForwarding(XmlResultSet& result, const char* source, std::size_t length, const XmlQueryPlan& plan,
                        const std::vector<SourceRange>& forwarded, XmlContentForwarding& target,
                        const std::string& expectedEncoding, bool fast);

/// The same with the elements to hand on chosen in the pass: every element at path, by local names,
/// the root element first; a step marked first takes only the first child of its name. contents
/// receives the content of each handed-on element, as its value spans it, in document order; an
/// element that holds nothing gets an empty range. The handed-on elements count towards the
/// nesting limit.
void queryXmlForwarding(XmlResultSet& result, const char* source, std::size_t length, const XmlQueryPlan& plan,
                        const std::vector<ContentPathStep>& path, XmlContentForwarding& target,
                        std::vector<SourceRange>& contents, const std::string& expectedEncoding, bool fast);

/// The decoded first match of path; std::runtime_error when the text cannot be read or decoded.
std::string readXmlValue(const std::string& xml, const std::string& path);
std::string readXmlValue(const char* xml, std::size_t length, const std::string& path);
/// The raw bytes of the first match, "" when there is none.
std::string readXmlRawValue(const std::string& xml, const std::string& path);
std::string readXmlRawValue(const char* xml, std::size_t length, const std::string& path);

} // namespace tavo::util::xml
