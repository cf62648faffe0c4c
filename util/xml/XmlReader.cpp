#include "util/xml/XmlReader.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/util/BinInputStream.hpp>

#include "platform/xerces/ParseMemory.h"
#include "util/Number.h"
#include "util/xml/Transcode.h"
#include "util/xml/TransformationTable.h"
#include "util/xml/TagCursor.h"
#include "util/xml/WellFormednessReader.h"
#include "util/xml/XPath.h"
#include "util/xml/XmlEncodingHandler.h"

namespace tavo::util::xml {

namespace {

namespace xc = tavoxerces;

// Nothing is declared (DOCTYPE is refused), so no expansion is legitimate; the limit guards
// against a parser path that might still get there.
constexpr XMLSize_t kEntityExpansionLimit = 100;
constexpr char kDoctypeRefused[] = "DOCTYPE-Deklarationen sind in den XML-Daten nicht zulaessig";
constexpr char kTextBeforeRoot[] = "Text ausserhalb des Wurzelelements ist nicht zulaessig.";
// A tag where the parser reported none; the parser checks every tag, so this would be a fault of
// the scan, which then refuses to answer with places it cannot vouch for.
constexpr char kTagsLost[] = "Die Lage der Tags in den XML-Daten ist nicht bestimmbar";
// No delivery nests anywhere near this deep; the limit keeps the cost of a hostile document (the
// path match at every tag grows with the depth) bounded before it grows.
constexpr std::size_t kMaxDepth = kMaxElementDepth;

struct StartRecord
{
    std::size_t contentStart;
    std::size_t elementStart;
};

// Children seen so far under one open element, by local name. The few names most elements have
// are looked up in a short list, which needs neither a hash nor a node per name; beyond that a hash
// keeps the count cheap however many distinct names the siblings have.
class SiblingCounter
{
public:
    int count(const std::string& name)
    {
        if (many_.empty()) {
            for (std::pair<std::string, int>& entry : few_) {
                if (entry.first == name) {
                    return ++entry.second;
                }
            }
            if (few_.size() < kFew) {
                few_.emplace_back(name, 1);
                return 1;
            }
            for (std::pair<std::string, int>& entry : few_) {
                many_.emplace(std::move(entry.first), entry.second);
            }
            few_.clear();
        }
        return ++many_[name];
    }

    // The list keeps its memory for the next element at the level. A hash is replaced rather than
    // cleared: clearing costs its bucket count, which would be paid again for every later element
    // at that level.
    void clear()
    {
        few_.clear();
        if (!many_.empty()) {
            many_ = std::unordered_map<std::string, int>();
        }
    }

private:
    static constexpr std::size_t kFew = 16;
    std::vector<std::pair<std::string, int>> few_;
    std::unordered_map<std::string, int> many_;
};

// The sibling counters of the open elements as a stack whose levels keep their memory when they
// are popped, so a level is not allocated anew for every element.
class SiblingCounterStack
{
public:
    SiblingCounterStack() : levels_(1) {}

    void reset()
    {
        levels_.assign(1, SiblingCounter());
        depth_ = 1;
    }
    int count(const std::string& name) { return levels_[depth_ - 1].count(name); }
    void push()
    {
        if (depth_ == levels_.size()) {
            levels_.emplace_back();
        }
        levels_[depth_++].clear();
    }
    void pop()
    {
        if (depth_ > 1) {
            --depth_;
        }
    }

private:
    std::vector<SiblingCounter> levels_;
    std::size_t depth_ = 1;
};

// The handler's own failure; the handler as it stands raises none, but a read reports it apart.
class XmlReaderHandlerException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A stretch of the parser's input: bytes of the source, or the one space that stands for a skipped
// content. sourceStart is where the stretch begins in the source.
struct StreamPiece
{
    const char* bytes;
    std::size_t length;
    std::size_t streamStart;
    std::size_t sourceStart;
    bool skipped;
};

// The parser's input when contents are skipped: the pieces one after the other.
class PiecesStream : public xc::BinInputStream
{
public:
    explicit PiecesStream(const std::vector<StreamPiece>& pieces) : pieces_(pieces) {}
    ~PiecesStream() override;

    XMLFilePos curPos() const override { return position_; }
    XMLSize_t readBytes(XMLByte* const to, const XMLSize_t maximum) override
    {
        XMLSize_t done = 0;
        while (done < maximum && current_ < pieces_.size()) {
            const StreamPiece& piece = pieces_[current_];
            const std::size_t count = std::min<std::size_t>(piece.length - inPiece_, maximum - done);
            std::memcpy(to + done, piece.bytes + inPiece_, count);
            done += count;
            inPiece_ += count;
            if (inPiece_ == piece.length) {
                ++current_;
                inPiece_ = 0;
            }
        }
        position_ += done;
        return done;
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    const std::vector<StreamPiece>& pieces_;
    std::size_t current_ = 0;
    std::size_t inPiece_ = 0;
    XMLFilePos position_ = 0;
};

PiecesStream::~PiecesStream() = default;

class PiecesInputSource : public xc::InputSource
{
public:
    explicit PiecesInputSource(const std::vector<StreamPiece>& pieces) : pieces_(pieces) {}
    ~PiecesInputSource() override;

    xc::BinInputStream* makeStream() const override { return new PiecesStream(pieces_); }

private:
    const std::vector<StreamPiece>& pieces_;
};

PiecesInputSource::~PiecesInputSource() = default;

constexpr char kSkippedContent[] = " ";

bool isNamespaceDeclaration(const XMLCh* qName)
{
    return xc::XMLString::startsWith(qName, u"xmlns") && (qName[5] == 0 || qName[5] == u':');
}

// The attributes of a handed-on element as a parser that does not report namespace declarations
// shows them: the same list with the declarations left out.
class DeclarationFreeAttributes : public xc::Attributes
{
public:
    DeclarationFreeAttributes(const xc::Attributes& all, std::vector<XMLSize_t>& kept) : all_(all), kept_(kept)
    {
        kept_.clear();
        for (XMLSize_t k = 0; k < all.getLength(); ++k) {
            if (!isNamespaceDeclaration(all.getQName(k))) {
                kept_.push_back(k);
            }
        }
    }
    ~DeclarationFreeAttributes() override;

    XMLSize_t getLength() const override { return kept_.size(); }
    const XMLCh* getURI(const XMLSize_t index) const override { return at(index, &xc::Attributes::getURI); }
    const XMLCh* getLocalName(const XMLSize_t index) const override
    {
        return at(index, &xc::Attributes::getLocalName);
    }
    const XMLCh* getQName(const XMLSize_t index) const override { return at(index, &xc::Attributes::getQName); }
    const XMLCh* getType(const XMLSize_t index) const override { return at(index, &xc::Attributes::getType); }
    const XMLCh* getValue(const XMLSize_t index) const override { return at(index, &xc::Attributes::getValue); }
    bool getIndex(const XMLCh* const uri, const XMLCh* const localPart, XMLSize_t& index) const override
    {
        XMLSize_t found = 0;
        return all_.getIndex(uri, localPart, found) && ownIndex(found, index);
    }
    int getIndex(const XMLCh* const uri, const XMLCh* const localPart) const override
    {
        XMLSize_t index = 0;
        return getIndex(uri, localPart, index) ? static_cast<int>(index) : -1;
    }
    bool getIndex(const XMLCh* const qName, XMLSize_t& index) const override
    {
        XMLSize_t found = 0;
        return all_.getIndex(qName, found) && ownIndex(found, index);
    }
    int getIndex(const XMLCh* const qName) const override
    {
        XMLSize_t index = 0;
        return getIndex(qName, index) ? static_cast<int>(index) : -1;
    }
    // An index of -1 (not found) converts to one beyond every list, for which at() answers null.
    const XMLCh* getType(const XMLCh* const uri, const XMLCh* const localPart) const override
    {
        return at(static_cast<XMLSize_t>(getIndex(uri, localPart)), &xc::Attributes::getType);
    }
    const XMLCh* getType(const XMLCh* const qName) const override
    {
        return at(static_cast<XMLSize_t>(getIndex(qName)), &xc::Attributes::getType);
    }
    const XMLCh* getValue(const XMLCh* const uri, const XMLCh* const localPart) const override
    {
        return at(static_cast<XMLSize_t>(getIndex(uri, localPart)), &xc::Attributes::getValue);
    }
    const XMLCh* getValue(const XMLCh* const qName) const override
    {
        return at(static_cast<XMLSize_t>(getIndex(qName)), &xc::Attributes::getValue);
    }

private:
    const XMLCh* at(XMLSize_t index, const XMLCh* (xc::Attributes::*get)(XMLSize_t) const) const
    {
        return index < kept_.size() ? (all_.*get)(kept_[index]) : nullptr;
    }
    bool ownIndex(XMLSize_t found, XMLSize_t& index) const
    {
        const auto it = std::lower_bound(kept_.begin(), kept_.end(), found);
        if (it == kept_.end() || *it != found) {
            return false;
        }
        index = static_cast<XMLSize_t>(it - kept_.begin());
        return true;
    }

    const xc::Attributes& all_;
    std::vector<XMLSize_t>& kept_;
};

DeclarationFreeAttributes::~DeclarationFreeAttributes() = default;

// What a scan does beyond queryXml: contents to read as one space each, or contents to hand on.
struct ScanOptions
{
    const std::vector<SourceRange>* skipped = nullptr;
    const std::vector<SourceRange>* forwarded = nullptr;
    // Instead of ranges: the path of the elements to hand on, and where their contents go.
    const std::vector<ContentPathStep>* forwardedPath = nullptr;
    std::vector<SourceRange>* forwardedContents = nullptr;
    XmlContentForwarding* target = nullptr;
    bool fast = false;
    // Set by the scan itself: the places of the tags come from a TagCursor, not from the parser's
    // source offsets.
    bool tagPlaces = false;
};

} // namespace

XmlContentForwarding::~XmlContentForwarding() = default;

struct XmlReaderState
{
    XmlReaderState() : transcoder(makeTranscoder("UTF-8")), namespaceStack(1)
    {
        securityManager.setEntityExpansionLimit(kEntityExpansionLimit);
    }

    ~XmlReaderState() { endScan(); }

    XmlReaderState(const XmlReaderState&) = delete;
    XmlReaderState& operator=(const XmlReaderState&) = delete;

    // Lets the parser drop a scan that did not run to its end.
    void endScan()
    {
        if (hasParser() && started && more) {
            try {
                parseReset();
            } catch (...) {
                // Nothing of the old scan is used again.
            }
        }
    }

    // Starts a fresh scan on the next call.
    void restart()
    {
        endScan();
        started = false;
        more = true;
        lastOffset = 0;
        siblingCounters.reset();
        startRecords.clear();
        documentPath = XPath();
        documentEncoding = "UTF-8";
        namespaceStack.assign(1, NamespaceMap());
        source.reset();
        pieces.clear();
        sourceBytes = nullptr;
        sourceLength = 0;
        baseOffset = 0;
    }

    // A call goes on with the scan only for the buffer it was started on, and only while there is
    // more to scan.
    bool continues(const char* bytes, std::size_t length) const
    {
        return started && more && bytes == sourceBytes && length == sourceLength;
    }

    // The parser's memory; declared first, for everything the parser holds lives in it.
    tavo::xerces::ParseMemory memory;
    XmlResultSet::Transcoder transcoder;
    // Declared before the parser so that they outlive it.
    xc::SecurityManager securityManager;
    std::unique_ptr<xc::InputSource> source;
    // Set when contents are skipped: the parser's input piece by piece, in stream order.
    std::vector<StreamPiece> pieces;
    // The caller's buffer the scan runs on, and where in it the parser's text begins (after a
    // byte-order mark, which the parser never sees).
    const char* sourceBytes = nullptr;
    std::size_t sourceLength = 0;
    std::size_t baseOffset = 0;
    // The parser: the full SAX2 reader, or for a scan that only checks well-formedness the lean one.
    std::unique_ptr<xc::SAX2XMLReader> parser;
    std::unique_ptr<WellFormednessReader> leanParser;
    xc::XMLPScanToken token;

    bool hasParser() const { return parser || leanParser; }
    bool parseFirst() { return leanParser ? leanParser->parseFirst(*source, token) : parser->parseFirst(*source, token); }
    bool parseNext() { return leanParser ? leanParser->parseNext(token) : parser->parseNext(token); }
    void parseReset() { leanParser ? leanParser->parseReset(token) : parser->parseReset(token); }
    XMLFilePos getSrcOffset() const { return leanParser ? leanParser->getSrcOffset() : parser->getSrcOffset(); }
    std::size_t lastOffset = 0;
    SiblingCounterStack siblingCounters;
    std::vector<StartRecord> startRecords;
    XPath documentPath;
    std::string documentEncoding = "UTF-8";
    bool more = true;
    std::vector<NamespaceMap> namespaceStack;
    bool started = false;
};

XmlReader::XmlReader() : state_(std::make_unique<XmlReaderState>()) {}

XmlReader::~XmlReader() = default;

namespace {

// The compiled form of one query.
struct QueryNode
{
    XPath fullPath;
    // No "//" in the full path: it matches only documents paths of its own length or longer, step
    // by step, so the steps a matching parent covered need no second look.
    bool plain = true;
    std::shared_ptr<const std::string> pathText;
    int limit = -1;
    std::vector<QueryNode> children;
    QueryNode* parent = nullptr;
    std::size_t index = 0;
};

void compile(QueryNode& node, const XmlQuery& query, const XPath& parentPath, bool& allLimited, bool& attributes)
{
    node.fullPath = parentPath;
    node.fullPath.append(XPath::parse(query.getPath()));
    node.pathText = std::make_shared<const std::string>(query.getPath());
    for (const XPathStep& step : node.fullPath.steps()) {
        node.plain = node.plain && step.kind != XPathStep::kDescendant;
    }
    node.limit = query.getMaxCount();
    if (!node.fullPath.empty() && node.limit < 0) {
        allLimited = false;
    }
    // Only a path ending in an attribute step or in "//" can match an attribute of the document.
    const std::vector<XPathStep>& steps = node.fullPath.steps();
    if (!steps.empty() && steps.back().kind != XPathStep::kElement) {
        attributes = true;
    }
    node.children.resize(query.getChildren().size());
    for (std::size_t k = 0; k < node.children.size(); ++k) {
        compile(node.children[k], query.getChildren()[k], node.fullPath, allLimited, attributes);
    }
}

// Parent links only once every vector has its final size.
void link(QueryNode& node)
{
    for (std::size_t k = 0; k < node.children.size(); ++k) {
        node.children[k].parent = &node;
        node.children[k].index = k;
        link(node.children[k]);
    }
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// A query tree compiled for scanning. It stays where it was built: its nodes point at their parents.
struct CompiledXmlQuery
{
    explicit CompiledXmlQuery(const XmlQuery& query)
    {
        compile(root, query, XPath(), allLimited, hasAttributeQueries);
        link(root);
    }
    CompiledXmlQuery(const CompiledXmlQuery&) = delete;
    CompiledXmlQuery& operator=(const CompiledXmlQuery&) = delete;

    QueryNode root;
    bool allLimited = true;
    bool hasAttributeQueries = false;
};

namespace {

class ReaderHandler : public xc::DefaultHandler
{
public:
    ReaderHandler(XmlReaderState& state, const char* source, std::size_t length, const CompiledXmlQuery& query,
                  const std::string& stopPath, TransformationTable& transformations, std::string* output,
                  const ScanOptions& options)
        : state_(state), source_(source), length_(length), root_(query.root), stopPath_(XPath::parse(stopPath)),
          allLimited_(query.allLimited), hasAttributeQueries_(query.hasAttributeQueries),
          transformations_(transformations), output_(output), forwarded_(options.forwarded),
          forwardedPath_(options.forwardedPath), forwardedContents_(options.forwardedContents),
          forwarding_(options.forwarded != nullptr || options.forwardedPath != nullptr ? options.target : nullptr),
          tagPlaces_(options.tagPlaces)
    {
        for (std::size_t k = 0; k < transformations.size(); ++k) {
            transformPaths_.push_back(XPath::parse(transformations.getPath(k)));
        }
    }

    void scan(XmlEncodingHandler& encoding)
    {
        lastOffset_ = state_.lastOffset;
        if (tagPlaces_) {
            cursor_.emplace(source_, length_, state_.baseOffset);
        }
        if (!state_.started) {
            state_.started = true;
            state_.more = state_.parseFirst();
            state_.documentEncoding = encoding.getFoundEncoding();
        }
        bool more = state_.more;
        while (more) {
            if (!cursor_) {
                state_.lastOffset = lastOffset_ = currentOffset();
            }
            more = state_.parseNext();
            if (stop_) {
                break;
            }
        }
        state_.more = more;
        if (output_ != nullptr && copied_ < length_) {
            output_->append(source_ + copied_, length_ - copied_);
            copied_ = length_;
        }
    }

    bool hasRootRow() const { return !rootEntry_.childRows.empty(); }
    XmlResultRow takeRootRow() { return hasRootRow() ? std::move(rootEntry_.childRows.front()) : XmlResultRow(); }

    void setDocumentLocator(const xc::Locator* const locator) override { locator_ = locator; }

    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName,
                      const xc::Attributes& attributes) override
    {
        if (target_ != nullptr) {
            forwardStart(uri, localName, qName, attributes);
            return;
        }
        if (cursor_) {
            placeStartTag(qName);
        }
        startOwnElement(localName, attributes);
        // The element of the next handed-on content goes to the target with all it holds.
        if (forwarding_ != nullptr && isForwarded()) {
            target_ = &forwarding_->beginContent(nextForwarded_);
            target_->setDocumentLocator(locator_);
            forwardedDepth_ = 0;
            declaredPrefixes_.clear();
            target_->startElement(uri, localName, qName, DeclarationFreeAttributes(attributes, keptAttributes_));
        }
    }

    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        if (target_ != nullptr) {
            target_->characters(chars, length);
        }
    }

    void warning(const xc::SAXParseException& exception) override
    {
        if (target_ != nullptr) {
            failForwarded(exception);
        }
    }

    void error(const xc::SAXParseException& exception) override
    {
        if (target_ != nullptr) {
            failForwarded(exception);
        }
    }

    void startOwnElement(const XMLCh* const localName, const xc::Attributes& attributes)
    {
        toUtf8(localName, name_);
        if (state_.startRecords.size() >= kMaxDepth) {
            refuse("Die XML-Daten sind tiefer als " + std::to_string(kMaxDepth) + " Ebenen verschachtelt");
        }
        const int position = state_.siblingCounters.count(name_);
        state_.documentPath.push(XPathStep{name_, position, XPathStep::kElement});
        state_.siblingCounters.push();
        const std::size_t current = currentOffset();
        state_.startRecords.push_back(StartRecord{current, lastOffset_});
        if (!stopPath_.empty() && stopPath_.match(state_.documentPath) == XPath::kMatch) {
            stop_ = true;
            state_.namespaceStack.emplace_back();
            return;
        }
        if (hasAttributeQueries_ && attributes.getLength() > 0 && scanAttributes(attributes, lastOffset_, current)) {
            return;
        }
        state_.namespaceStack.emplace_back();
        // Matches inside an element whose content is being replaced go with that content.
        if (output_ != nullptr && replacingDepth_ == 0) {
            for (const XPath& path : transformPaths_) {
                if (path.match(state_.documentPath) == XPath::kMatch) {
                    if (copied_ < current) {
                        output_->append(source_ + copied_, current - copied_);
                        copied_ = current;
                    }
                    replacingDepth_ = state_.documentPath.size();
                    break;
                }
            }
        }
    }

    void endElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qualifiedName) override
    {
        if (cursor_ && (target_ == nullptr || forwardedDepth_ == 0)) {
            placeEndTag(qualifiedName);
        }
        if (target_ != nullptr) {
            if (forwardedDepth_ > 0) {
                while (!declaredPrefixes_.empty() && declaredPrefixes_.back().second == forwardedDepth_) {
                    declaredPrefixes_.pop_back();
                }
                --forwardedDepth_;
                target_->endElement(uri, localName, qualifiedName);
                return;
            }
            target_->endElement(uri, localName, qualifiedName);
            target_ = nullptr;
            if (forwardedContents_ != nullptr && !state_.startRecords.empty()) {
                // The content as the element's value spans it.
                const std::size_t start = state_.startRecords.back().contentStart;
                forwardedContents_->push_back(SourceRange{start, lastOffset_ > start ? lastOffset_ - start : 0});
            }
            forwarding_->endContent(nextForwarded_++);
        }
        if (state_.startRecords.empty()) {
            return;
        }
        const StartRecord record = state_.startRecords.back();
        const std::size_t current = currentOffset();
        const XmlSpan value{source_ + record.contentStart,
                            lastOffset_ > record.contentStart ? lastOffset_ - record.contentStart : 0};
        const XmlSpan raw{source_ + record.elementStart,
                          current > record.elementStart ? current - record.elementStart : 0};
        if (state_.namespaceStack.size() > 1) {
            state_.namespaceStack.pop_back();
        }
        if (evaluate(root_, value, raw) && allLimited_ && isComplete(root_)) {
            stop_ = true;
        }
        state_.startRecords.pop_back();
        if (output_ != nullptr && replacingDepth_ == state_.documentPath.size()) {
            transformAtEnd(current, qualifiedName);
            replacingDepth_ = 0;
        }
        state_.documentPath.pop();
        state_.siblingCounters.pop();
    }

    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override
    {
        // The declaration belongs to the element that starts next.
        if (target_ != nullptr) {
            declaredPrefixes_.emplace_back(prefix, forwardedDepth_ + 1);
        }
        state_.namespaceStack.back()[toUtf8(prefix)] = toUtf8(uri);
    }

    void endPrefixMapping(const XMLCh* const prefix) override { state_.namespaceStack.back().erase(toUtf8(prefix)); }

    // A parse error at the scan's position: the read fails with code 3, line and column.
    [[noreturn]] void refuse(const std::string& text) const
    {
        const XmlChText message = transcodeFromUtf8(text, state_.transcoder.get());
        if (locator_ != nullptr) {
            throw xc::SAXParseException(message.get(), *locator_);
        }
        throw xc::SAXParseException(message.get(), nullptr, nullptr, 0, 0);
    }

    void fatalError(const xc::SAXParseException& exception) override { throw xc::SAXParseException(exception); }

private:
    // The places of the tag the parser has just read, in place of the offsets before and after it:
    // the scan then only asks where its own tags stand, not where every character does. Inside a
    // handed-on element no place is needed: its end tag is found when it comes.
    void placeStartTag(const XMLCh* qName)
    {
        TagCursor::Tag tag;
        if (!cursor_->nextStart(qName, tag)) {
            throw XmlReaderHandlerException(kTagsLost);
        }
        lastOffset_ = tag.start;
        tagEnd_ = tag.end;
        emptyTagOpen_ = tag.empty;
    }

    void placeEndTag(const XMLCh* qName)
    {
        // An empty-element tag ends the element it starts, at the same places.
        if (emptyTagOpen_) {
            emptyTagOpen_ = false;
            return;
        }
        TagCursor::Tag tag;
        const bool found = target_ != nullptr ? cursor_->skipContent(qName, tag) : cursor_->nextEnd(qName, tag);
        if (!found) {
            throw XmlReaderHandlerException(kTagsLost);
        }
        lastOffset_ = tag.start;
        tagEnd_ = tag.end;
    }

    // Whether the element just started is the next to hand on: by its content's offset, or by its path.
    bool isForwarded() const
    {
        if (state_.startRecords.empty()) {
            return false;
        }
        if (forwardedPath_ == nullptr) {
            return nextForwarded_ < forwarded_->size() &&
                   state_.startRecords.back().contentStart == (*forwarded_)[nextForwarded_].offset;
        }
        const std::vector<XPathStep>& steps = state_.documentPath.steps();
        if (steps.size() != forwardedPath_->size()) {
            return false;
        }
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const ContentPathStep& step = (*forwardedPath_)[k];
            if ((step.first && steps[k].index != 1) || steps[k].name != step.name) {
                return false;
            }
        }
        return true;
    }

    void forwardStart(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName,
                      const xc::Attributes& attributes)
    {
        ++forwardedDepth_;
        // The handed-on elements count towards the depth the scan accepts.
        if (state_.startRecords.size() + forwardedDepth_ > kMaxDepth) {
            refuse("Die XML-Daten sind tiefer als " + std::to_string(kMaxDepth) + " Ebenen verschachtelt");
        }
        // A name without a prefix comes as the local name itself; with the full reader, or with a
        // prefix, the name is looked at.
        if (qName != localName) {
            checkPrefix(qName);
        }
        bool declarations = false;
        for (XMLSize_t k = 0; k < attributes.getLength(); ++k) {
            const XMLCh* const name = attributes.getQName(k);
            if (isNamespaceDeclaration(name)) {
                declarations = true;
            } else {
                checkPrefix(name);
            }
        }
        if (declarations) {
            target_->startElement(uri, localName, qName, DeclarationFreeAttributes(attributes, keptAttributes_));
        } else {
            target_->startElement(uri, localName, qName, attributes);
        }
    }

    // Read alone the element would not know a prefix bound only around it.
    void checkPrefix(const XMLCh* qName) const
    {
        const int colon = xc::XMLString::indexOf(qName, u':');
        if (colon < 0) {
            return;
        }
        const std::u16string_view prefix(qName, static_cast<std::size_t>(colon));
        if (prefix == u"xml") {
            return;
        }
        for (const auto& declared : declaredPrefixes_) {
            if (declared.first == prefix) {
                return;
            }
        }
        refuse("Das Praefix ist ausserhalb des weitergegebenen Elements gebunden");
    }

    [[noreturn]] void failForwarded(const xc::SAXParseException& exception) const
    {
        throw XmlReaderHandlerException(transcodeToUtf8(exception.getMessage(), -1, state_.transcoder.get(),
                                                        TranscodeFailure::kFallback));
    }

    std::string toUtf8(const XMLCh* text) const
    {
        return transcodeToUtf8(text, -1, state_.transcoder.get(), TranscodeFailure::kFallback);
    }

    // The same into a buffer that keeps its memory: names are nearly always ASCII, which is copied
    // in one pass without the transcoder.
    void toUtf8(const XMLCh* text, std::string& out) const
    {
        out.clear();
        if (text == nullptr) {
            return;
        }
        for (const XMLCh* at = text; *at != 0; ++at) {
            if (*at >= 128) {
                out = toUtf8(text);
                return;
            }
            out += static_cast<char>(*at);
        }
    }

    std::size_t currentOffset() const
    {
        if (cursor_) {
            return tagEnd_;
        }
        try {
            const XMLFilePos offset = state_.getSrcOffset();
            if (!state_.pieces.empty()) {
                return sourceOffset(static_cast<std::size_t>(offset));
            }
            const std::size_t base = state_.baseOffset;
            return offset < length_ - base ? static_cast<std::size_t>(offset) + base : length_;
        } catch (const xc::XMLException&) {
            return length_;
        }
    }

    // Where a stream offset stands in the source. An offset where a piece begins belongs to that
    // piece: the space of a skipped content maps to the content's start, the offset after it to the
    // content's end.
    std::size_t sourceOffset(std::size_t offset) const
    {
        const std::vector<StreamPiece>& pieces = state_.pieces;
        const auto after = std::upper_bound(pieces.begin(), pieces.end(), offset,
                                            [](std::size_t o, const StreamPiece& p) { return o < p.streamStart; });
        const StreamPiece& piece = after == pieces.begin() ? pieces.front() : *(after - 1);
        const std::size_t inPiece = offset > piece.streamStart ? offset - piece.streamStart : 0;
        const std::size_t mapped = piece.skipped ? piece.sourceStart : piece.sourceStart + inPiece;
        return std::min(mapped, length_);
    }

    // Finds each attribute's value between its quotes, never leaving the start tag.
    bool scanAttributes(const xc::Attributes& attributes, std::size_t tagStart, std::size_t tagEnd)
    {
        std::size_t at = tagStart;
        while (at < tagEnd && source_[at] != '<') {
            ++at;
        }
        ++at;
        while (at < tagEnd && !isWhiteSpace(source_[at]) && source_[at] != '>' && source_[at] != '/') {
            ++at;
        }
        for (XMLSize_t k = 0; k < attributes.getLength(); ++k) {
            while (at < tagEnd && isWhiteSpace(source_[at])) {
                ++at;
            }
            while (at < tagEnd && source_[at] != '=' && !isWhiteSpace(source_[at])) {
                ++at;
            }
            while (at < tagEnd && source_[at] != '"' && source_[at] != '\'') {
                ++at;
            }
            if (at >= tagEnd) {
                return false;
            }
            const char quote = source_[at];
            const std::size_t valueStart = at + 1;
            std::size_t close = valueStart;
            while (close < tagEnd && source_[close] != quote) {
                ++close;
            }
            if (close >= tagEnd) {
                return false;
            }
            state_.documentPath.push(XPathStep{toUtf8(attributes.getLocalName(k)), -1, XPathStep::kAttribute});
            const bool recorded = evaluate(root_, XmlSpan{source_ + valueStart, close - valueStart}, XmlSpan{source_, 0});
            state_.documentPath.pop();
            at = close + 1;
            if (recorded && allLimited_ && isComplete(root_)) {
                stop_ = true;
                return true;
            }
        }
        return false;
    }

    // known: the number of leading document steps already found equal to the node's full path.
    bool evaluate(const QueryNode& node, const XmlSpan& value, const XmlSpan& raw, std::size_t known = 0)
    {
        bool recorded = false;
        const std::size_t depth = state_.documentPath.size();
        for (const QueryNode& child : node.children) {
            if (child.plain && child.children.empty() && child.fullPath.size() != depth) {
                continue;  // neither a match nor anything to descend into
            }
            const int result = child.plain ? matchPlain(child.fullPath, known) : child.fullPath.match(state_.documentPath);
            if (result == XPath::kMatch) {
                recorded = record(child, value, raw) || recorded;
            } else if (result == XPath::kInside && !child.children.empty()) {
                recorded = evaluate(child, value, raw, child.plain ? child.fullPath.size() : 0) || recorded;
            }
        }
        return recorded;
    }

    // XPath::match for a path without "//", skipping the first known steps.
    int matchPlain(const XPath& query, std::size_t known) const
    {
        const std::vector<XPathStep>& q = query.steps();
        const std::vector<XPathStep>& d = state_.documentPath.steps();
        if (d.size() < q.size()) {
            return XPath::kNoMatch;
        }
        for (std::size_t k = known; k < q.size(); ++k) {
            const XPathStep& step = q[k];
            const XPathStep& at = d[k];
            if (step.kind != at.kind || (step.index != -1 && at.index != -1 && step.index != at.index) ||
                step.name != at.name) {
                return XPath::kNoMatch;
            }
        }
        return d.size() == q.size() ? XPath::kMatch : XPath::kInside;
    }

    // A row's entries stay small (see XmlResultEntry): glibc consolidates all its freed small blocks
    // at the first request of 1 KB or more, and the header query's row has eight of them.
    static XmlResultRow newRow(const QueryNode& node) { return XmlResultRow(node.children.size()); }

    // The entry of node within the current match of its parent, created on the way.
    XmlResultEntry& entryFor(const QueryNode& node)
    {
        XmlResultEntry& parentEntry = node.parent == &root_ ? rootEntry_ : entryFor(*node.parent);
        if (parentEntry.childRows.empty() || !parentEntry.rowOpen) {
            parentEntry.childRows.push_back(newRow(*node.parent));
            parentEntry.rowOpen = true;
        }
        return parentEntry.childRows.back()[node.index];
    }

    // The entry without creating anything; null when there is none.
    const XmlResultEntry* findEntry(const QueryNode& node) const
    {
        const XmlResultEntry* parentEntry = node.parent == &root_ ? &rootEntry_ : findEntry(*node.parent);
        if (parentEntry == nullptr || parentEntry->childRows.empty()) {
            return nullptr;
        }
        return &parentEntry->childRows.back()[node.index];
    }

    bool record(const QueryNode& node, const XmlSpan& value, const XmlSpan& raw)
    {
        XmlResultEntry& entry = entryFor(node);
        if (entry.matches.size() >= static_cast<std::size_t>(static_cast<unsigned int>(node.limit))) {
            return false;
        }
        if (!entry.queryPath) {
            entry.queryPath = node.pathText;
        }
        entry.matches.push_back(XmlMatch{value, raw, state_.namespaceStack.back()});
        if (!node.children.empty()) {
            // Every recorded match owns one row: the one its children filled, or an empty one.
            if (!entry.rowOpen) {
                entry.childRows.push_back(newRow(node));
            }
            entry.rowOpen = false;
        }
        return true;
    }

    bool isComplete(const QueryNode& node) const
    {
        for (const QueryNode& child : node.children) {
            if (!isComplete(child)) {
                return false;
            }
        }
        if (node.fullPath.empty()) {
            return true;
        }
        const XmlResultEntry* entry = findEntry(node);
        return entry != nullptr &&
               entry->matches.size() >= static_cast<std::size_t>(static_cast<unsigned int>(node.limit));
    }

    void transformAtEnd(std::size_t current, const XMLCh* qualifiedName)
    {
        const std::size_t contentEnd = lastOffset_;
        for (std::size_t k = 0; k < transformPaths_.size(); ++k) {
            if (transformPaths_[k].match(state_.documentPath) != XPath::kMatch) {
                continue;
            }
            const std::string old =
                copied_ < contentEnd ? std::string(source_ + copied_, contentEnd - copied_) : std::string();
            const std::string replacement = transformations_.getFunction(k)->apply(old);
            if (copied_ <= contentEnd) {
                transformations_.addResult(k, output_->size(), replacement.size());
                output_->append(replacement);
                copied_ = contentEnd;
                continue;
            }
            const bool emptyTag = output_->size() >= 2 && output_->compare(output_->size() - 2, 2, "/>") == 0;
            if (replacement.empty() || !emptyTag) {
                transformations_.addResult(k, output_->size(), 0);
                continue;
            }
            // "<x/>" was copied whole: reopen it as "<x>" + content + "</x>".
            output_->resize(output_->size() - 2);
            *output_ += '>';
            transformations_.addResult(k, output_->size(), replacement.size());
            *output_ += replacement;
            *output_ += "</" + toUtf8(qualifiedName) + ">";
            copied_ = std::max(copied_, current);
        }
    }

    XmlReaderState& state_;
    const char* source_;
    std::size_t length_;
    const QueryNode& root_;
    XmlResultEntry rootEntry_;
    XPath stopPath_;
    bool stop_ = false;
    const bool allLimited_;
    const bool hasAttributeQueries_;
    std::size_t lastOffset_ = 0;
    const xc::Locator* locator_ = nullptr;
    TransformationTable& transformations_;
    std::string* output_;
    std::vector<XPath> transformPaths_;
    std::size_t copied_ = 0;
    // The depth of the element whose content is being replaced; 0 when none is.
    std::size_t replacingDepth_ = 0;
    std::string name_;
    // The contents handed on, the next of them, and while one is open its target, the depth
    // inside it and the prefixes declared inside it with the depth of their element.
    const std::vector<SourceRange>* forwarded_;
    const std::vector<ContentPathStep>* forwardedPath_;
    std::vector<SourceRange>* forwardedContents_;
    XmlContentForwarding* forwarding_;
    std::size_t nextForwarded_ = 0;
    xc::ContentHandler* target_ = nullptr;
    std::size_t forwardedDepth_ = 0;
    std::vector<std::pair<std::u16string, std::size_t>> declaredPrefixes_;
    std::vector<XMLSize_t> keptAttributes_;
    // With tag places: the cursor, the end of the latest tag (the start is lastOffset_), and
    // whether it was an empty-element tag whose end event is still to come.
    const bool tagPlaces_;
    std::optional<TagCursor> cursor_;
    std::size_t tagEnd_ = 0;
    bool emptyTagOpen_ = false;
};

// Outside XML never brings a document type. The parser tells the lexical handler of one only when
// it has a subset; the scanner's own notice comes for every one, before a subset is read, so no
// entity is ever declared, expanded or fetched.
class DoctypeRefusingReader : public xc::SAX2XMLReaderImpl
{
public:
    explicit DoctypeRefusingReader(xc::MemoryManager* memory) : xc::SAX2XMLReaderImpl(memory) {}
    ~DoctypeRefusingReader() override;

    void doctypeDecl(const xc::DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool,
                     const bool) override
    {
        if (const auto* handler = dynamic_cast<const ReaderHandler*>(getContentHandler())) {
            handler->refuse(kDoctypeRefused);
        }
        // Only a reader without the call's handler gets here; the text is ASCII.
        const XmlChText message(xc::XMLString::transcode(kDoctypeRefused, xc::XMLPlatformUtils::fgMemoryManager));
        throw xc::SAXParseException(message.get(), nullptr, nullptr, 0, 0);
    }
};

DoctypeRefusingReader::~DoctypeRefusingReader() = default;

void createParser(XmlReaderState& state, bool fast, bool sourceOffsets)
{
    if (fast) {
        // Only checks well-formedness, which is all a scan without validation needs.
        state.leanParser = std::make_unique<WellFormednessReader>(&state.memory, &state.securityManager, sourceOffsets);
        return;
    }
    state.parser.reset(new DoctypeRefusingReader(&state.memory));
    xc::SAX2XMLReader& parser = *state.parser;
    parser.setFeature(xc::XMLUni::fgXercesCalculateSrcOfs, true);
    parser.setFeature(xc::XMLUni::fgXercesSchema, false);
    parser.setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    parser.setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
    parser.setFeature(xc::XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    parser.setFeature(xc::XMLUni::fgXercesLoadSchema, false);
    parser.setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    parser.setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    parser.setProperty(xc::XMLUni::fgXercesSecurityManager, &state.securityManager);
}

// Installs the call's handlers and detaches them however the call ends.
class HandlerInstallation
{
public:
    HandlerInstallation(XmlReaderState& state, ReaderHandler& handler, XmlEncodingHandler& encoding)
        : state_(state), encoding_(encoding)
    {
        if (state.leanParser) {
            state.leanParser->setContentHandler(&handler);
            state.leanParser->setErrorHandler(&handler);
            state.leanParser->setLexicalHandler(&handler);
            state.leanParser->setDeclarationHandler(&encoding);
            return;
        }
        xc::SAX2XMLReader& parser = *state.parser;
        parser.setContentHandler(&handler);
        parser.setErrorHandler(&handler);
        // With a lexical handler the parser hands the scanner's document-type notices to the
        // reader, which refuses them.
        parser.setLexicalHandler(&handler);
        parser.installAdvDocHandler(&encoding);
    }
    ~HandlerInstallation()
    {
        if (state_.leanParser) {
            state_.leanParser->setDeclarationHandler(nullptr);
            state_.leanParser->setLexicalHandler(nullptr);
            state_.leanParser->setErrorHandler(nullptr);
            state_.leanParser->setContentHandler(nullptr);
            return;
        }
        xc::SAX2XMLReader& parser = *state_.parser;
        parser.removeAdvDocHandler(&encoding_);
        parser.setLexicalHandler(nullptr);
        parser.setErrorHandler(nullptr);
        parser.setContentHandler(nullptr);
    }
    HandlerInstallation(const HandlerInstallation&) = delete;
    HandlerInstallation& operator=(const HandlerInstallation&) = delete;

private:
    XmlReaderState& state_;
    XmlEncodingHandler& encoding_;
};

std::string parseErrorMessage(const xc::SAXParseException& e, xc::XMLTranscoder* transcoder)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "Fehler beim Einlesen der XML-Daten in Zeile " << e.getLineNumber() << " Spalte " << e.getColumnNumber()
         << ". Nachricht: \"" << transcodeToUtf8(e.getMessage(), -1, transcoder, TranscodeFailure::kFallback)
         << "\"";
    return text.str();
}

std::string parserErrorMessage(int code, const XMLCh* message, xc::XMLTranscoder* transcoder)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "Fehler beim Einlesen der XML-Daten. Code: " << code << " Nachricht: \""
         << transcodeToUtf8(message, -1, transcoder, TranscodeFailure::kFallback) << "\"";
    return text.str();
}

std::runtime_error readError(const std::string& path, const std::string& message)
{
    return std::runtime_error("Fehler beim Lesen der XML-Daten (XPath: " + path + "): " + message);
}

// The encoding family that a byte-order mark, or the first bytes of "<" or "<?", give away, and
// the length of the mark. The scan records byte spans of an ASCII-compatible text, so only a
// UTF-8 mark is acceptable; it is kept from the parser, whose offsets would otherwise leave it
// out.
struct Signature
{
    const char* encoding = nullptr;
    std::size_t markLength = 0;
};

Signature detectSignature(const char* source, std::size_t length)
{
    struct Known
    {
        std::string_view bytes;
        const char* encoding;
        bool mark;
    };
    using namespace std::string_view_literals;
    static const Known kKnown[] = {
        {"\x00\x00\xFE\xFF"sv, "UTF-32BE", true}, {"\xFF\xFE\x00\x00"sv, "UTF-32LE", true},
        {"\xEF\xBB\xBF"sv, "UTF-8", true},         {"\xFE\xFF"sv, "UTF-16BE", true},
        {"\xFF\xFE"sv, "UTF-16LE", true},           {"\x00\x00\x00\x3C"sv, "UTF-32BE", false},
        {"\x3C\x00\x00\x00"sv, "UTF-32LE", false}, {"\x00\x3C\x00\x3F"sv, "UTF-16BE", false},
        {"\x3C\x00\x3F\x00"sv, "UTF-16LE", false}, {"\x4C\x6F\xA7\x94"sv, "EBCDIC", false},
    };
    const std::string_view start(source, length);
    for (const Known& known : kKnown) {
        if (start.substr(0, known.bytes.size()) == known.bytes) {
            return Signature{known.encoding, known.mark ? known.bytes.size() : 0};
        }
    }
    return Signature();
}

bool isUtf8Name(const std::string& encoding)
{
    const std::string name = normalizedEncodingName(encoding);
    return name == "utf-8" || name == "utf8";
}

// Fails a text whose signature does not fit the expected encoding; answers the length of a UTF-8
// byte-order mark to skip.
std::size_t checkSignature(const char* source, std::size_t length, const std::string& expectedEncoding)
{
    const Signature signature = detectSignature(source, length);
    if (signature.encoding == nullptr) {
        return 0;
    }
    const std::string found = signature.encoding;
    if (found == "UTF-8" && (expectedEncoding.empty() || isUtf8Name(expectedEncoding))) {
        return signature.markLength;
    }
    if (expectedEncoding.empty()) {
        throw WrongEncodingException("Nicht unterstuetztes Encoding der XML-Daten: \"" + found + "\"");
    }
    throw WrongEncodingException("Falsches Encoding der XML-Daten: \"" + found + "\". Erwartetes Encoding ist \"" +
                                 expectedEncoding + "\"");
}

XmlResultSet readFirst(const char* xml, std::size_t length, const std::string& path)
{
    XmlQuery root;
    root.addChild(XmlQuery(path, 1));
    XmlResultSet result;
    queryXml(result, xml, length, root, std::string(), nullptr, std::string());
    if (result.hasError() && !result.hasValue(0)) {
        throw readError(path, result.getErrorMessage());
    }
    return result;
}


// Whether a document type stands before the root element. The scanner that only checks
// well-formedness passes over a document type without a word, so a scan with it looks for one first.
bool hasDocumentType(const char* text, std::size_t length)
{
    const std::string_view rest(text, length);
    std::size_t at = 0;
    while (at < rest.size()) {
        if (isWhiteSpace(rest[at])) {
            ++at;
        } else if (rest.compare(at, 2, "<?") == 0) {
            at = rest.find("?>", at + 2);
            at = at == std::string_view::npos ? rest.size() : at + 2;
        } else if (rest.compare(at, 4, "<!--") == 0) {
            at = rest.find("-->", at + 4);
            at = at == std::string_view::npos ? rest.size() : at + 3;
        } else {
            return rest.compare(at, 2, "<!") == 0;
        }
    }
    return false;
}

// The parser's input for a scan that skips the given contents; false when they are not ascending,
// disjoint, non-empty ranges after the byte-order mark.
bool buildPieces(const char* source, std::size_t length, std::size_t base, const std::vector<SourceRange>& skipped,
                 std::vector<StreamPiece>& pieces)
{
    pieces.clear();
    std::size_t from = base;
    std::size_t stream = 0;
    for (const SourceRange& range : skipped) {
        if (range.offset < from || range.offset > length || range.length == 0 || range.length > length - range.offset) {
            pieces.clear();
            return false;
        }
        pieces.push_back(StreamPiece{source + from, range.offset - from, stream, from, false});
        stream += range.offset - from;
        pieces.push_back(StreamPiece{kSkippedContent, 1, stream, range.offset, true});
        stream += 1;
        from = range.offset + range.length;
    }
    pieces.push_back(StreamPiece{source + from, length - from, stream, from, false});
    return true;
}

void scanXml(XmlResultSet& result, const char* source, std::size_t length, const CompiledXmlQuery& root,
             TransformationTable& transformations, std::string* output, const std::string& stopPath,
             XmlReader* reader, const std::string& expectedEncoding, const ScanOptions& givenOptions)
{
    ScanOptions options = givenOptions;
    const std::vector<SourceRange>* const skipped = options.skipped;
    // The lean parser's scan takes its places from the tags where the bytes are UTF-8, which writes
    // markup as ASCII, and where the scan runs in one call from the first byte to the end.
    options.tagPlaces = options.fast && reader == nullptr && (skipped == nullptr || skipped->empty()) &&
                        !expectedEncoding.empty() && isUtf8Name(expectedEncoding);
    std::unique_ptr<XmlReaderState> ownState;
    if (reader == nullptr) {
        ownState = std::make_unique<XmlReaderState>();
    }
    XmlReaderState& state = reader != nullptr ? reader->state() : *ownState;
    if (!state.hasParser()) {
        createParser(state, options.fast, !options.tagPlaces);
    }
    if (!state.continues(source, length)) {
        state.restart();
    }
    if (output != nullptr) {
        output->reserve(output->size() + length);
    }
    ReaderHandler handler(state, source, length, root, stopPath, transformations, output, options);
    XmlEncodingHandler encoding(state.transcoder, expectedEncoding);
    xc::XMLTranscoder* const transcoder = state.transcoder.get();
    try {
        if (!state.started) {
            state.sourceBytes = source;
            state.sourceLength = length;
            state.baseOffset = checkSignature(source, length, expectedEncoding);
            if (skipped != nullptr && !skipped->empty()) {
                if (!buildPieces(source, length, state.baseOffset, *skipped, state.pieces)) {
                    throw std::invalid_argument("Die ausgelassenen Bereiche der XML-Daten sind ungueltig");
                }
                state.source = std::make_unique<PiecesInputSource>(state.pieces);
                state.source->setSystemId(u"XML Document");
            } else {
                // The parser reads the caller's bytes in place, through a stream made in its memory.
                auto bytes = std::make_unique<xc::MemBufInputSource>(
                    reinterpret_cast<const XMLByte*>(source + state.baseOffset), length - state.baseOffset,
                    "XML Document", false, &state.memory);
                bytes->setCopyBufToStream(false);
                state.source = std::move(bytes);
            }
            if (!expectedEncoding.empty()) {
                const XmlChText name = transcodeFromUtf8(expectedEncoding, state.transcoder.get());
                state.source->setEncoding(name.get());
            }
        }
        if (options.fast && !state.started &&
            hasDocumentType(source + state.baseOffset, length - state.baseOffset)) {
            handler.refuse(kDoctypeRefused);
        }
        // A second mark is a character before the root element, which XML does not allow. The parser
        // would take it for a mark of its own and leave it out of its offsets, so every range it gives
        // would start three bytes early and a transformation would cut the text in the wrong places.
        if (!state.started && state.baseOffset > 0 && length - state.baseOffset >= state.baseOffset &&
            std::memcmp(source, source + state.baseOffset, state.baseOffset) == 0) {
            handler.refuse(kTextBeforeRoot);
        }
        HandlerInstallation installation(state, handler, encoding);
        handler.scan(encoding);
        // A UTF-8 text's values are decoded by the scan's own UTF-8 transcoder, which the parser made
        // alike; only another encoding needs one of its own.
        result = state.documentEncoding == "UTF-8" && state.transcoder
                     ? XmlResultSet(handler.takeRootRow(), state.transcoder, encoding.isEncodingDeclared())
                     : XmlResultSet(handler.takeRootRow(), state.documentEncoding, encoding.isEncodingDeclared());
        // The state ends with this call. A finished UTF-8 scan of the lean parser leaves nothing in
        // its scanner but parser memory, which goes in one piece instead of object by object.
        if (options.tagPlaces && !state.more && state.leanParser) {
            state.leanParser->leaveScannerToMemory();
        }
        return;
    } catch (const WrongEncodingException& e) {
        result = XmlResultSet(1, e.what(), encoding.isEncodingDeclared());
    } catch (const XmlReaderHandlerException& e) {
        result = XmlResultSet(4, e.what(), encoding.isEncodingDeclared());
    } catch (const xc::SAXParseException& e) {
        const std::string message = parseErrorMessage(e, transcoder);
        result = handler.hasRootRow() ? XmlResultSet(3, message, handler.takeRootRow(), state.documentEncoding,
                                                     encoding.isEncodingDeclared())
                                      : XmlResultSet(3, message, encoding.isEncodingDeclared());
    } catch (const xc::OutOfMemoryException&) {
        state.restart();
        throw std::bad_alloc();
    } catch (const xc::XMLException& e) {
        result = XmlResultSet(2, parserErrorMessage(static_cast<int>(e.getCode()), e.getMessage(), transcoder),
                              encoding.isEncodingDeclared());
    } catch (const xc::SAXException& e) {
        result = XmlResultSet(2, parserErrorMessage(0, e.getMessage(), transcoder), encoding.isEncodingDeclared());
    } catch (...) {
        state.restart();
        throw;
    }
    // A failed scan cannot go on; a reader starts afresh on its next call.
    state.restart();
}

} // namespace

void queryXmlDocument(XmlResultSet& result, const char* source, std::size_t length, const XmlQuery& root,
                      TransformationTable& transformations, std::string* output, const std::string& stopPath,
                      XmlReader* reader, const std::string& expectedEncoding)
{
    const CompiledXmlQuery compiled(root);
    scanXml(result, source, length, compiled, transformations, output, stopPath, reader, expectedEncoding,
            ScanOptions());
}

void queryXmlSkipping(XmlResultSet& result, const char* source, std::size_t length, const XmlQuery& root,
                      const std::vector<SourceRange>& skipped, const std::string& expectedEncoding)
{
    queryXmlSkipping(result, source, length, XmlQueryPlan(root), skipped, expectedEncoding);
}

void queryXmlSkipping(XmlResultSet& result, const char* source, std::size_t length, const XmlQueryPlan& plan,
                      const std::vector<SourceRange>& skipped, const std::string& expectedEncoding)
{
    TransformationTable none;
    ScanOptions options;
    options.skipped = &skipped;
    scanXml(result, source, length, plan.compiled(), none, nullptr, std::string(), nullptr, expectedEncoding, options);
}

void queryXmlForwarding(XmlResultSet& result, const char* source, std::size_t length, const XmlQueryPlan& plan,
                        const std::vector<SourceRange>& forwarded, XmlContentForwarding& target,
                        const std::string& expectedEncoding, bool fast)
{
    TransformationTable none;
    ScanOptions options;
    options.forwarded = &forwarded;
    options.target = &target;
    options.fast = fast;
    scanXml(result, source, length, plan.compiled(), none, nullptr, std::string(), nullptr, expectedEncoding, options);
}

void queryXmlForwarding(XmlResultSet& result, const char* source, std::size_t length, const XmlQueryPlan& plan,
                        const std::vector<ContentPathStep>& path, XmlContentForwarding& target,
                        std::vector<SourceRange>& contents, const std::string& expectedEncoding, bool fast)
{
    TransformationTable none;
    ScanOptions options;
    options.forwardedPath = &path;
    options.forwardedContents = &contents;
    options.target = &target;
    options.fast = fast;
    contents.clear();
    scanXml(result, source, length, plan.compiled(), none, nullptr, std::string(), nullptr, expectedEncoding, options);
}

XmlQueryPlan::XmlQueryPlan(const XmlQuery& root) : compiled_(std::make_unique<CompiledXmlQuery>(root)) {}

XmlQueryPlan::~XmlQueryPlan() = default;

void queryXml(XmlResultSet& result, const char* source, std::size_t length, const XmlQuery& root,
              const std::string& stopPath, XmlReader* reader, const std::string& expectedEncoding)
{
    TransformationTable none;
    queryXmlDocument(result, source, length, root, none, nullptr, stopPath, reader, expectedEncoding);
}

std::string readXmlValue(const std::string& xml, const std::string& path)
{
    return readXmlValue(xml.data(), xml.size(), path);
}

std::string readXmlValue(const char* xml, std::size_t length, const std::string& path)
{
    const XmlResultSet result = readFirst(xml, length, path);
    try {
        return result.getValue(0);
    } catch (const XmlResultSet::ParseException& e) {
        throw readError(path, e.what());
    }
}

std::string readXmlRawValue(const std::string& xml, const std::string& path)
{
    return readXmlRawValue(xml.data(), xml.size(), path);
}

std::string readXmlRawValue(const char* xml, std::size_t length, const std::string& path)
{
    const XmlResultSet result = readFirst(xml, length, path);
    const char* data = nullptr;
    std::size_t size = 0;
    return result.getRawValue(0, data, size) ? std::string(data, size) : std::string();
}

} // namespace tavo::util::xml
