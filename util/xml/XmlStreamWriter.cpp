/*
 * Builds an XML text piece by piece at the end of the caller's string. A start or empty tag is
 * left without its closing bracket, noted in pendingTag_, so that attributes can follow; the next
 * write of content, another tag or an end closes it. The stack of open elements supplies the end
 * tag names and the indentation depth. Namespaces used by URI must be registered before the
 * element or attribute that names them, and writeEndDocument has to come last so that a pending
 * tag and all open elements are completed.
 */
#include "util/xml/XmlStreamWriter.h"

#include <cstring>
#include <utility>

namespace tavo::util::xml {

XmlStreamWriterException::XmlStreamWriterException(const std::string& message) : std::runtime_error(message) {}

XmlStreamWriterException::~XmlStreamWriterException() = default;

XmlStreamWriter::XmlStreamWriter(std::string& output, const std::string& encoding, bool indent)
    : encoding_(encoding), output_(&output), indent_(indent)
{
    // Documents nest a few levels deep as a rule: one allocation for the stack of open elements.
    openElements_.reserve(8);
}

// To be set before the first element: declareDefaultNamespace runs once and does not declare a
// later change. resolvePrefix does use the new value at once.
void XmlStreamWriter::setDefaultNamespace(const std::string& uri)
{
    defaultNamespace_ = uri;
}

void XmlStreamWriter::setDefaultNamespaceDeclared(bool declared)
{
    defaultNamespaceDeclared_ = declared;
}

// Keyed by URI, so a second prefix for the same URI replaces the first. This just feeds
// resolvePrefix; the declaration itself is written by writeNamespace.
void XmlStreamWriter::setPrefix(const std::string& prefix, const std::string& uri)
{
    prefixes_[uri] = prefix;
}

void XmlStreamWriter::append(const char* text, std::size_t length)
{
    output_->append(text, length);
    written_ = true;
}

void XmlStreamWriter::append(const std::string& text)
{
    append(text.data(), text.size());
}

void XmlStreamWriter::appendEscaped(const std::string& text, bool attribute)
{
    appendXmlEscaped(*output_, text, attribute);
    // The escaper writes to the output directly, past append(), so the flag has to be set here.
    written_ = true;
}

// Does nothing without a pending tag, so any writer may call it first. Content written without it
// would land inside the tag.
void XmlStreamWriter::closePendingTag()
{
    if (pendingTag_ == kStartTag) {
        append(">", 1);
    } else if (pendingTag_ == kEmptyTag) {
        append("/>", 2);
    }
    pendingTag_ = kNoTag;
}

void XmlStreamWriter::lineBreak()
{
    // written_ refers to this writer's own output, so the first tag gets no line break even if the
    // caller's string already holds text.
    if (indent_ && written_) {
        append("\r\n", 2);
    }
}

// The depth is the number of open elements at the time of the call. Start tags call it before
// their push and end tags after their pop, which puts both at the same depth.
void XmlStreamWriter::indentation()
{
    if (indent_ && written_ && !openElements_.empty()) {
        output_->append(openElements_.size(), '\t');
    }
}

// The caller must set pendingTag_ afterwards, or attributes are refused and the bracket is never
// closed.
void XmlStreamWriter::openTag(const std::string& qualifiedName)
{
    closePendingTag();
    lineBreak();
    indentation();
    append("<", 1);
    append(qualifiedName);
}

void XmlStreamWriter::declareDefaultNamespace()
{
    if (defaultNamespaceDeclared_) {
        return;
    }
    if (!defaultNamespace_.empty()) {
        const PendingTag pending = pendingTag_;
        // writeAttribute insists on a pending tag, so one is set for the call. The saved state is
        // put back so that an empty tag still ends in "/>".
        pendingTag_ = kStartTag;
        writeAttribute("xmlns", defaultNamespace_);
        pendingTag_ = pending;
    }
    // Set even if no default namespace was given: the first element settles the matter for the
    // whole writer.
    defaultNamespaceDeclared_ = true;
}

void XmlStreamWriter::requireOpenTag() const
{
    if (pendingTag_ == kNoTag) {
        throw XmlStreamWriterException("Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist");
    }
}

// A URI registered with an empty prefix counts as unknown and throws. An empty URI gives no prefix
// as long as no default namespace is set.
std::string XmlStreamWriter::resolvePrefix(const std::string& uri) const
{
    if (uri == defaultNamespace_) {
        return std::string();
    }
    const auto it = prefixes_.find(uri);
    if (it == prefixes_.end() || it->second.empty()) {
        throw XmlStreamWriterException("Namensraum nicht gefunden");
    }
    return it->second;
}

std::string XmlStreamWriter::qualified(const std::string& prefix, const std::string& name)
{
    return prefix.empty() ? name : prefix + ":" + name;
}

// Belongs before any other output, since XML allows the declaration at the very start of a
// document only.
void XmlStreamWriter::writeStartDocument()
{
    writeStartDocument("1.0");
}

void XmlStreamWriter::writeStartDocument(const std::string& version)
{
    writeProcessingInstruction("xml", "version=\"" + version + "\" encoding=\"" + encoding_ + "\"");
}

void XmlStreamWriter::writeStartElement(const std::string& name)
{
    openTag(name);
    pendingTag_ = kStartTag;
    declareDefaultNamespace();
    openElements_.push_back(name);
    // Nothing has ended inside the new element yet; if that stays so, its end tag follows the text
    // on the same line.
    childEnded_ = false;
}

void XmlStreamWriter::writeStartElement(const std::string& uri, const std::string& name)
{
    // Resolved before anything is written, so an unknown namespace throws with the output
    // unchanged and the previous tag still open for attributes.
    const std::string prefix = resolvePrefix(uri);
    if (prefix.empty()) {
        writeStartElement(name);
        return;
    }
    writeStartElement(prefix, name, uri);
}

// The URI is ignored: it is neither checked nor declared. Mind the order of the arguments, as
// writeEmptyElement takes the URI second and the name last.
void XmlStreamWriter::writeStartElement(const std::string& prefix, const std::string& name, const std::string&)
{
    const std::string qualifiedName = qualified(prefix, name);
    openTag(qualifiedName);
    pendingTag_ = kStartTag;
    declareDefaultNamespace();
    openElements_.push_back(qualifiedName);
    childEnded_ = false;
}

void XmlStreamWriter::writeEmptyElement(const std::string& name)
{
    openTag(name);
    pendingTag_ = kEmptyTag;
    declareDefaultNamespace();
    // An empty element is not pushed and needs no writeEndElement. For its parent it is a finished
    // child, so the parent's end tag goes on a new line.
    childEnded_ = true;
}

void XmlStreamWriter::writeEmptyElement(const std::string& uri, const std::string& name)
{
    // Closes the previous tag before the lookup, so that tag is complete even if the namespace is
    // unknown and this throws.
    closePendingTag();
    const std::string prefix = resolvePrefix(uri);
    writeEmptyElement(prefix, uri, name);
}

void XmlStreamWriter::writeEmptyElement(const std::string& prefix, const std::string&, const std::string& name)
{
    writeEmptyElement(qualified(prefix, name));
}

void XmlStreamWriter::writeEndElement()
{
    // An element without content thus becomes "<a></a>"; the short form comes from
    // writeEmptyElement.
    closePendingTag();
    if (openElements_.empty()) {
        throw XmlStreamWriterException("Fehler beim schreiben eines Elementendes: Es gibt kein offenes Element.");
    }
    const std::string name = std::move(openElements_.back());
    openElements_.pop_back();
    // With indentation, a holding b with text x gives "<a>", a line break, a tab, "<b>x</b>", a
    // line break and "</a>": b had no child, a had one.
    if (childEnded_) {
        lineBreak();
        indentation();
    }
    append("</", 2);
    append(name);
    append(">", 1);
    childEnded_ = true;
}

void XmlStreamWriter::writeEndDocument()
{
    // Needed apart from the loop for a document whose root is an empty element, as the stack is
    // empty then and the tag still lacks its "/>".
    closePendingTag();
    while (!openElements_.empty()) {
        writeEndElement();
    }
    childEnded_ = true;
}

// Works after a start or an empty tag until the next content. The name goes out unescaped and
// duplicates are not detected.
void XmlStreamWriter::writeAttribute(const std::string& name, const std::string& value)
{
    requireOpenTag();
    append(" ", 1);
    append(name);
    append("=\"", 2);
    appendEscaped(value, true);
    append("\"", 1);
}

void XmlStreamWriter::writeAttribute(const std::string& uri, const std::string& name, const std::string& value)
{
    // Checked ahead of the lookup, so a missing tag is reported before an unknown namespace.
    requireOpenTag();
    writeAttribute(qualified(resolvePrefix(uri), name), value);
}

void XmlStreamWriter::writeAttribute(const std::string& prefix, const std::string&, const std::string& name,
                                     const std::string& value)
{
    writeAttribute(qualified(prefix, name), value);
}

// Writes the declaration alone; to name the namespace by URI the prefix must also be registered
// with setPrefix.
void XmlStreamWriter::writeNamespace(const std::string& prefix, const std::string& uri)
{
    writeAttribute("xmlns:" + prefix, uri);
}

// Leaves defaultNamespace_ as it is, so resolvePrefix does not learn of this URI.
void XmlStreamWriter::writeDefaultNamespace(const std::string& uri)
{
    writeAttribute("xmlns", uri);
}

// Even an empty text closes the pending tag, after which attributes are refused.
void XmlStreamWriter::writeCharacters(const std::string& text)
{
    closePendingTag();
    appendEscaped(text, false);
}

void XmlStreamWriter::writeTextElement(const std::string& name, const std::string& text)
{
    if (text.empty()) {
        writeEmptyElement(name);
        return;
    }
    writeStartElement(name);
    writeCharacters(text);
    writeEndElement();
}

void XmlStreamWriter::writeTextElement(const std::string& uri, const std::string& name, const std::string& text)
{
    if (text.empty()) {
        writeEmptyElement(uri, name);
        return;
    }
    writeStartElement(uri, name);
    writeCharacters(text);
    writeEndElement();
}

// For an empty text nothing is written at all, so a pending tag stays open for further attributes.
void XmlStreamWriter::writeOptionalTextElement(const std::string& name, const std::string& text)
{
    if (!text.empty()) {
        writeTextElement(name, text);
    }
}

void XmlStreamWriter::writeOptionalTextElement(const std::string& uri, const std::string& name,
                                               const std::string& text)
{
    if (!text.empty()) {
        writeTextElement(uri, name, text);
    }
}

void XmlStreamWriter::writeRaw(const std::string& text)
{
    closePendingTag();
    append(text);
}

void XmlStreamWriter::writeCData(const std::string& text)
{
    closePendingTag();
    append("<![CDATA[", 9);
    std::size_t done = 0;
    // The text "a]]>b" comes out as "<![CDATA[a]]]]><![CDATA[>b]]>": the end marker is split over
    // two sections, and a reader joins them to the original text.
    for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", at + 2)) {
        // The "]]" stays in this section, the '>' opens the next one.
        append(text.data() + done, at + 2 - done);
        append("]]><![CDATA[", 12);
        done = at + 2;
    }
    append(text.data() + done, text.size() - done);
    append("]]>", 3);
}

void XmlStreamWriter::writeComment(const std::string& text)
{
    closePendingTag();
    // "-->" is written "--&gt;"; as a comment may hold neither "--" nor end with '-', a blank then
    // goes between such dashes, so the text can never close the comment early.
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '-' && !safe.empty() && safe.back() == '-') {
            safe += ' ';
        }
        // Looks at the source text, because safe already has a blank between the two dashes. So
        // "-->" ends up as "- -&gt;" and "a--b" as "a- -b".
        if (c == '>' && at >= 2 && text.compare(at - 2, 2, "--") == 0) {
            safe += "&gt;";
            continue;
        }
        safe += c;
    }
    if (!safe.empty() && safe.back() == '-') {
        safe += ' ';
    }
    append("<!--", 4);
    append(safe);
    append("-->", 3);
}

// The text is appended unescaped and has to hold the root name and whatever follows it in the
// declaration.
void XmlStreamWriter::writeDTD(const std::string& text)
{
    closePendingTag();
    append("<!DOCTYPE ", 10);
    append(text);
    append(">", 1);
}

void XmlStreamWriter::writeProcessingInstruction(const std::string& target)
{
    closePendingTag();
    lineBreak();
    indentation();
    append("<?", 2);
    append(target);
    append("?>", 2);
}

void XmlStreamWriter::writeProcessingInstruction(const std::string& target, const std::string& data)
{
    closePendingTag();
    lineBreak();
    indentation();
    append("<?", 2);
    append(target);
    append(" ", 1);
    std::size_t done = 0;
    // An end marker inside the data would close the instruction early, so "a?>b" is written
    // "a?&gt;b". Parsers do not expand references here, so a reader gets the replacement as it
    // stands.
    for (std::size_t at = data.find("?>"); at != std::string::npos; at = data.find("?>", at + 2)) {
        append(data.data() + done, at - done);
        append("?&gt;", 5);
        done = at + 2;
    }
    append(data.data() + done, data.size() - done);
    append("?>", 2);
}

// For "x<y" the '<' at 1 makes it append "x" and "&lt;" and set done to 2; the last append adds
// "y". A '"' is replaced for attributes alone, which writeAttribute puts in double quotes, so an
// apostrophe can stay. out must not be the same string as text, which is read while out grows.
void appendXmlEscaped(std::string& out, const std::string& text, bool attribute)
{
    // One pass over the characters; the runs between replacements are appended whole.
    std::size_t done = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char* replacement = nullptr;
        switch (text[at]) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '"':
            replacement = attribute ? "&quot;" : nullptr;
            break;
        default:
            break;
        }
        if (replacement != nullptr) {
            out.append(text, done, at - done);
            out += replacement;
            done = at + 1;
        }
    }
    // done may equal the size of the text when the last character was replaced; append accepts
    // that position and adds nothing.
    out.append(text, done, std::string::npos);
}

} // namespace tavo::util::xml
