#pragma once
// Feeds the parser from several memory buffers in a row, as if they were one, so
// that a payload can be parsed between added texts without being copied.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>

#include "platform/xerces/XercesAlias.h"

namespace korvelrules_51_0 {

// The streams of the buffers one after the other.
class BinMemSequenceInputStream : public tavoxerces::BinInputStream {
public:
    explicit BinMemSequenceInputStream(std::vector<std::unique_ptr<tavoxerces::BinInputStream>> streams,
                                       XMLFilePos gesamtLaenge);
    ~BinMemSequenceInputStream() override;

    XMLFilePos curPos() const override { return position_; }
    // Fills up to maximum bytes, moving to the next buffer whenever one is used up; 0 at the end.
    XMLSize_t readBytes(XMLByte* const ziel, const XMLSize_t maximum) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    std::vector<std::unique_ptr<tavoxerces::BinInputStream>> streams_;
    XMLFilePos gesamtLaenge_;
    XMLFilePos position_ = 0;
    std::size_t aktuell_ = 0;
};

class MemBufSequenceInputSource : public tavoxerces::InputSource {
public:
    explicit MemBufSequenceInputSource(const std::string& systemId);
    ~MemBufSequenceInputSource() override;
    MemBufSequenceInputSource(const MemBufSequenceInputSource&) = delete;
    MemBufSequenceInputSource& operator=(const MemBufSequenceInputSource&) = delete;

    // The bytes are not copied: the caller keeps them alive until the parse ends.
    void addBuffer(const char* bytes, std::size_t laenge);
    void setEncoding(const XMLCh* const encoding) override;
    tavoxerces::BinInputStream* makeStream() const override;

private:
    std::vector<std::unique_ptr<tavoxerces::MemBufInputSource>> buffers_;
    XMLFilePos gesamtLaenge_ = 0;
};

} // namespace korvelrules_51_0
