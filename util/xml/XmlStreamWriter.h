#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavo::util::xml {

/// Failure of the XML writer (unbalanced end tag, attribute without open tag, unknown namespace).
class XmlStreamWriterException : public std::runtime_error
{
public:
    explicit XmlStreamWriterException(const std::string& message);
    ~XmlStreamWriterException() override;
};

/// Writes XML forward only, appending to a text that belongs to the caller. It checks no names and
/// converts no encodings: the caller's bytes are appended as they are, the encoding text only goes
/// into the XML declaration. With indentation each tag starts on a new line ("\r\n"), indented by
/// one tab per open element.
class XmlStreamWriter
{
public:
    /// output must outlive the writer; nothing is written or cleared here.
    XmlStreamWriter(std::string& output, const std::string& encoding, bool indent);

    void setDefaultNamespace(const std::string& uri);
    /// true when the enclosing text already declares the default namespace.
    void setDefaultNamespaceDeclared(bool declared);
    void setPrefix(const std::string& prefix, const std::string& uri);

    void writeStartDocument();
    void writeStartDocument(const std::string& version);
    void writeStartElement(const std::string& name);
    void writeStartElement(const std::string& uri, const std::string& name);
    void writeStartElement(const std::string& prefix, const std::string& name, const std::string& uri);
    void writeEmptyElement(const std::string& name);
    void writeEmptyElement(const std::string& uri, const std::string& name);
    void writeEmptyElement(const std::string& prefix, const std::string& uri, const std::string& name);
    void writeEndElement();
    void writeEndDocument();
    void writeAttribute(const std::string& name, const std::string& value);
    void writeAttribute(const std::string& uri, const std::string& name, const std::string& value);
    void writeAttribute(const std::string& prefix, const std::string& uri, const std::string& name,
                        const std::string& value);
    void writeNamespace(const std::string& prefix, const std::string& uri);
    void writeDefaultNamespace(const std::string& uri);
    void writeCharacters(const std::string& text);
    void writeTextElement(const std::string& name, const std::string& text);
    void writeTextElement(const std::string& uri, const std::string& name, const std::string& text);
    void writeOptionalTextElement(const std::string& name, const std::string& text);
    void writeOptionalTextElement(const std::string& uri, const std::string& name, const std::string& text);
    /// Closes an open tag and appends text unescaped.
    void writeRaw(const std::string& text);
    void writeCData(const std::string& text);
    void writeComment(const std::string& text);
    void writeDTD(const std::string& text);
    void writeProcessingInstruction(const std::string& target);
    void writeProcessingInstruction(const std::string& target, const std::string& data);

private:
    enum PendingTag { kNoTag = 0, kEmptyTag = 1, kStartTag = 2 };

    void append(const std::string& text);
    void append(const char* text, std::size_t length);
    void appendEscaped(const std::string& text, bool attribute);
    void closePendingTag();
    void lineBreak();
    void indentation();
    void openTag(const std::string& qualifiedName);
    void declareDefaultNamespace();
    void requireOpenTag() const;
    /// The prefix of a namespace; empty for the default namespace.
    std::string resolvePrefix(const std::string& uri) const;
    static std::string qualified(const std::string& prefix, const std::string& name);

    std::string encoding_;
    std::string* output_;
    std::vector<std::string> openElements_;
    std::map<std::string, std::string> prefixes_;
    std::string defaultNamespace_;
    bool defaultNamespaceDeclared_ = false;
    PendingTag pendingTag_ = kNoTag;
    bool indent_;
    bool written_ = false;
    bool childEnded_ = false;
};

/// Appends text with "&", "<" and ">" (and '"' for an attribute value) written as entity
/// references: the one escaper of XML content of the library.
void appendXmlEscaped(std::string& out, const std::string& text, bool attribute);

} // namespace tavo::util::xml
