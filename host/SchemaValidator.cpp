/*
 * Validates XML with Xerces against schemas that are held in memory in compressed form.
 * SchemaValidator::resolve turns a schema location into text, from its cache, the host's base
 * schemas or the plug-in, and Impl feeds these texts to the parser whenever a schema includes or
 * imports another. Loading happens once and leaves the grammar cached in the parser, and later
 * validations reuse it. Problems gather in two lists, failures for locations that could not be
 * resolved and the collector's findings for what the parser reports; either one makes loading
 * fail.
 */
#include "host/SchemaValidator.h"

#include <zlib.h>

#include <sstream>
#include <stdexcept>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "host/EmbeddedBaseSchemas.h"
#include "platform/xerces/XercesAlias.h"

namespace tavo::host {

namespace xc = tavoxerces;

namespace {

// Where plug-in schemas find the host's base schemas, relative to their own.
const std::string kBaseSchemaFolder = "../../../KorvelBasisSchema/Schema/";

std::string toUtf8(const XMLCh* text)
{
    if (text == nullptr) {
        return std::string();
    }
    // The transcoder owns the converted bytes and frees them on return, so they are copied out
    // with their explicit length.
    const xc::TranscodeToStr utf8(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

std::map<std::string, std::string> inflateBaseSchemas()
{
    std::map<std::string, std::string> schemas;
    // The arrays run in parallel and the data array ends with a null pointer; name, packed size
    // and plain size of a schema must stand at the same index.
    for (std::size_t i = 0; kBasisSchemaDaten[i] != nullptr; ++i) {
        schemas.emplace(kBasisSchemaNamen[i],
                        inflateZlib(kBasisSchemaDaten[i], kBasisSchemaGroessenGepackt[i], kBasisSchemaGroessen[i]));
    }
    return schemas;
}

// Thrown from the handler to end a parse early; the reason is already a finding.
struct ParseAborted {};

// Transfer XML nests a handful of levels; the parser's cost grows steeply with
// depth, so a document far deeper is refused early.
constexpr int kMaxDepth = 256;

// Collects what the parser reports; warnings are not findings.
class FindingCollector : public xc::DefaultHandler {
public:
    ~FindingCollector() override;

    void warning(const xc::SAXParseException&) override {}
    void error(const xc::SAXParseException& e) override { add(e); }
    void fatalError(const xc::SAXParseException& e) override { add(e); }
    // No document type is declared in transfer XML, so none is read.
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        findings.push_back("a DOCTYPE declaration is not allowed");
        throw ParseAborted();
    }
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const, const xc::Attributes&) override
    {
        // The root element is level 1, so level 256 is still accepted and the start of level 257
        // ends the parse.
        if (++depth > kMaxDepth) {
            findings.push_back("the elements nest deeper than " + std::to_string(kMaxDepth) + " levels");
            throw ParseAborted();
        }
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { --depth; }
    // An aborted parse leaves elements open without their endElement calls, so the count has to
    // restart with each document.
    void startDocument() override { depth = 0; }

    std::vector<std::string> findings;

private:
    int depth = 0;

    void add(const xc::SAXParseException& e)
    {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << "line " << e.getLineNumber() << ", column " << e.getColumnNumber() << ": " << toUtf8(e.getMessage());
        findings.push_back(text.str());
    }
};

FindingCollector::~FindingCollector() = default;

}  // namespace

std::string inflateZlib(const unsigned char* data, unsigned int packedSize, unsigned int plainSize)
{
    // One byte of room beyond the recorded size tells a longer stream from an exact one.
    std::string plain(static_cast<std::size_t>(plainSize) + 1, '\0');
    // length and consumed go in as capacities and come back as the bytes actually written and
    // read. For a recorded size of 100 the buffer holds 101: a stream of 101 bytes inflates and
    // fails the size check below, a longer one already fails with a zlib error.
    uLongf length = static_cast<uLongf>(plain.size());
    uLong consumed = packedSize;
    const int rc = uncompress2(reinterpret_cast<Bytef*>(&plain[0]), &length, data, &consumed);
    if (rc != Z_OK) {
        throw std::runtime_error("the zlib stream cannot be inflated (zlib code " + std::to_string(rc) + ")");
    }
    // The consumed check also refuses a stream that ends before packedSize, that is, one with
    // extra bytes behind it.
    if (length != plainSize || consumed != packedSize) {
        throw std::runtime_error("the zlib stream of " + std::to_string(consumed) + " bytes inflates to " +
                                 std::to_string(length) + " bytes, not " + std::to_string(packedSize) + " to " +
                                 std::to_string(plainSize) + " as recorded");
    }
    // Drops the spare byte, so the text has exactly the recorded size.
    plain.resize(length);
    return plain;
}

const std::string* findBaseSchema(const std::string& fileName)
{
    // Inflates all base schemas on the first call and keeps them for the rest of the program, so
    // the returned pointers stay valid. If one of them is damaged the exception leaves this
    // function, and the next call tries again.
    static const std::map<std::string, std::string> schemas = inflateBaseSchemas();
    const auto it = schemas.find(fileName);
    return it == schemas.end() ? nullptr : &it->second;
}

// Connects the parser to the owner: it holds a reference to the validator and resolves through it,
// so it must not outlive it. The validator owns it through impl_.
class SchemaValidator::Impl : public xc::XMLEntityResolver {
public:
    explicit Impl(SchemaValidator& owner) : owner_(owner) {}
    ~Impl() override;

    xc::InputSource* resolveEntity(xc::XMLResourceIdentifier* identifier) override
    {
        const std::string location = toUtf8(identifier->getSystemId());
        try {
            const std::string& text = owner_.resolve(location);
            // The parser takes over the input source but not the bytes behind it. They belong to
            // the owner's text map, whose entries stay in place when others are added.
            return new xc::MemBufInputSource(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                             location.c_str(), false);
        } catch (const std::exception& e) {
            // Default resolution is off: the parser reports the location as not found.
            failures.push_back(e.what());
            return nullptr;
        }
    }

    void load(const std::string& mainName, const std::string& mainText)
    {
        // The implementation class, because only it takes a resolver of schema locations.
        parser = std::make_unique<xc::SAX2XMLReaderImpl>();
        xc::SAX2XMLReaderImpl& p = *parser;
        p.setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
        p.setFeature(xc::XMLUni::fgSAX2CoreValidation, true);
        // With dynamic validation off, a document is validated even if it names no schema itself.
        p.setFeature(xc::XMLUni::fgXercesDynamic, false);
        p.setFeature(xc::XMLUni::fgXercesSchema, true);
        p.setFeature(xc::XMLUni::fgXercesSchemaFullChecking, true);
        p.setFeature(xc::XMLUni::fgXercesHandleMultipleImports, true);
        // Works together with the last argument of loadGrammar below, which puts the grammar into
        // the cache; without both, validate() would parse with no grammar.
        p.setFeature(xc::XMLUni::fgXercesUseCachedGrammarInParse, true);
        // Only the grammar loaded here counts, never a location the document names.
        p.setFeature(xc::XMLUni::fgXercesLoadSchema, false);
        p.setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
        p.setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        // The reader keeps plain pointers to the security manager, the resolver and the handlers
        // and owns none of them.
        p.setProperty(xc::XMLUni::fgXercesSecurityManager, &securityManager);
        p.setXMLEntityResolver(this);
        p.setErrorHandler(&collector);
        p.setLexicalHandler(&collector);
        p.setContentHandler(&collector);

        const xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(mainText.data()), mainText.size(),
                                           mainName.c_str(), false);
        const xc::Grammar* grammar = nullptr;
        try {
            grammar = p.loadGrammar(source, xc::Grammar::SchemaGrammarType, true);
        } catch (const xc::XMLException& e) {
            collector.findings.push_back(toUtf8(e.getMessage()));
        } catch (const xc::SAXParseException&) {
            // Already collected.
        } catch (const ParseAborted&) {
            // Already collected.
        }
        // Each of the three signs is enough. Resolver failures are checked separately because the
        // collector drops warnings, so an unresolved include need not leave a finding.
        if (grammar == nullptr || !collector.findings.empty() || !failures.empty()) {
            std::string text = "the schema " + mainName + " cannot be loaded";
            for (const std::string& f : failures) {
                text += "; " + f;
            }
            for (const std::string& f : collector.findings) {
                text += "; " + f;
            }
            throw std::runtime_error(text);
        }
    }

    std::vector<std::string> validate(const std::string& xml)
    {
        // Findings of an earlier document must not reach this result; the move at the end also
        // leaves the list in an unspecified state.
        collector.findings.clear();
        const xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "document",
                                           false);
        try {
            parser->parse(source);
        } catch (const xc::SAXParseException&) {
            // Already collected.
        } catch (const ParseAborted&) {
            // Already collected.
        } catch (const xc::XMLException& e) {
            collector.findings.push_back(toUtf8(e.getMessage()));
        }
        return std::move(collector.findings);
    }

    std::vector<std::string> failures;

private:
    SchemaValidator& owner_;
    // Declared before the parser so that they outlive it.
    xc::SecurityManager securityManager;
    FindingCollector collector;
    std::unique_ptr<xc::SAX2XMLReaderImpl> parser;
};

SchemaValidator::Impl::~Impl() = default;

SchemaValidator::SchemaValidator(const plugin2::iface::ISchemaResolverService& resolver) : resolver_(resolver) {}

SchemaValidator::~SchemaValidator() = default;

const std::string& SchemaValidator::resolve(const std::string& location)
{
    // The key is the location as written, so './a.xsd' and 'a.xsd' become two entries with the
    // same text.
    const auto known = texts_.find(location);
    if (known != texts_.end()) {
        return known->second;
    }
    // What follows the folder is the base schema's file name: the folder plus 'x.xsd' looks up
    // 'x.xsd'. Such a location is never passed to the plug-in, even when the host lacks the file.
    if (location.compare(0, kBaseSchemaFolder.size(), kBaseSchemaFolder) == 0) {
        const std::string* base = findBaseSchema(location.substr(kBaseSchemaFolder.size()));
        if (base == nullptr) {
            throw std::runtime_error("the host has no base schema " + location);
        }
        return texts_.emplace(location, *base).first->second;
    }
    // One leading './' is dropped, and what remains must be a bare file name: './a.xsd' asks the
    // plug-in for 'a.xsd', while 'sub/a.xsd' or '../a.xsd' is refused.
    const std::string name = location.compare(0, 2, "./") == 0 ? location.substr(2) : location;
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
        throw std::runtime_error("the schema location " + location + " is neither the host's nor the plug-in's");
    }
    const unsigned char* daten = nullptr;
    unsigned int groesse = 0;
    unsigned int groesseGepackt = 0;
    if (!resolver_.resolveSchema(name, daten, groesse, groesseGepackt)) {
        throw std::runtime_error("the plug-in resolves no schema " + name);
    }
    // Inflating comes first, so a damaged stream throws without leaving an entry behind.
    return texts_.emplace(location, inflateZlib(daten, groesseGepackt, groesse)).first->second;
}

void SchemaValidator::load()
{
    if (!impl_) {
        std::string mainName;
        if (!resolver_.getMainSchemaName(mainName)) {
            throw std::runtime_error("the plug-in names no main schema");
        }
        auto impl = std::make_unique<Impl>(*this);
        impl->load(mainName, resolve(mainName));
        // Stored only after loading succeeded, so a failed load is tried afresh on the next call,
        // though with the texts resolved so far still cached.
        impl_ = std::move(impl);
    }
}

const std::map<std::string, std::string>& SchemaValidator::resolvedSchemas() const
{
    return texts_;
}

std::vector<std::string> SchemaValidator::validate(const std::string& xml)
{
    load();
    return impl_->validate(xml);
}

}  // namespace tavo::host
