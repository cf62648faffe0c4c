#pragma once
// Reader of a declaration payload in the KXML convention: every leaf element is one
// field value, named by the path of element names below the root, with one
// occurrence index per path step.

#include <memory>
#include <string>

#include "korvelrules/kxml/KXMLNutzdatenHandler.h"
#include "korvelrules/runtime/IXMLReader.h"

namespace korvelrules_51_0 {

class KXMLReader : public IXMLReader {
public:
    // wrapNutzdaten is kept as the form configures it, but every payload is read
    // between an added "<Nutzdaten>" and "</Nutzdaten>": a payload with attachments
    // has two top-level elements and is no document on its own.
    KXMLReader(std::string rootElementName, std::string rootGroupName, bool rootInPath, std::string rootPathName,
               bool wrapNutzdaten, bool readMurnData);
    ~KXMLReader() override;

    // Throws std::runtime_error for an empty payload, std::invalid_argument for a
    // context without data or control information, and XMLException for a payload
    // that cannot be parsed (values added before the failure stay).
    void read(const std::string& nutzdaten, KXMLReadContext* context, ILogger* logger,
              KXMLMeldungen& meldungen) const override;

    const KXMLReaderKonfiguration& getKonfiguration() const { return konfiguration_; }
    bool isWrapNutzdaten() const { return wrapNutzdaten_; }

private:
    friend class KXMLLeser;
    friend class KXMLEingebetteterLeser;

    KXMLReaderKonfiguration konfiguration_;
    bool wrapNutzdaten_;
    std::string systemId_;
};

// Reads payloads the way its reader does, with one parser built at the first read and kept for the
// next, so that a delivery of many payloads builds it once. Each read answers exactly what the
// reader's own read answers. For one thread at a time; the reader must outlive it.
class KXMLLeser : public IXMLReader {
public:
    explicit KXMLLeser(const KXMLReader& reader);
    ~KXMLLeser() override;
    KXMLLeser(const KXMLLeser&) = delete;
    KXMLLeser& operator=(const KXMLLeser&) = delete;

    void read(const std::string& nutzdaten, KXMLReadContext* context, ILogger* logger,
              KXMLMeldungen& meldungen) const override;

private:
    struct Parser;

    const KXMLReader& reader_;
    mutable std::unique_ptr<Parser> parser_;
};

// Reads one payload whose parse events come from the parser of the text around it: that parser hands
// the handler the start of the element holding the payload (named like the added wrapper), every
// event inside it and its end, as a parser of the payload alone would report them. Then finish
// answers what the reader's own read of the payload answers, unless the events were not those of a
// payload the reader's parser accepts. For one payload; the reader and the context must outlive it.
class KXMLEingebetteterLeser {
public:
    KXMLEingebetteterLeser(const KXMLReader& reader, KXMLReadContext& context, ILogger* logger,
                           KXMLMeldungen& meldungen);
    ~KXMLEingebetteterLeser();
    KXMLEingebetteterLeser(const KXMLEingebetteterLeser&) = delete;
    KXMLEingebetteterLeser& operator=(const KXMLEingebetteterLeser&) = delete;

    tavoxerces::ContentHandler& handler() { return handler_; }
    // After the element's end: throws XMLException when the payload had no element.
    void finish() const;

private:
    KXMLReadContext& context_;
    ILogger* logger_;
    KXMLNutzdatenHandler handler_;
};

// The debug view of an identifier: "/[" usb "]" and one "/" step "[" index "]" per
// step ("/[]/A[1]/B[2]" for /A/B with 1, 2).
std::string druckbarerPfad(const IIdentifier& identifier);

} // namespace korvelrules_51_0
