/*
 * Chains several memory buffers into one input for the parser. The source keeps one Xerces buffer
 * source per added text and sums their lengths. makeStream opens a stream on each and hands them,
 * in the order added, to a sequence stream, which reads them one after another and reports a
 * single running position. Buffers must be added before makeStream, since a stream already made
 * sees neither later ones nor the new total.
 */
#include "korvelrules/kxml/MemBufSequenceInputSource.h"

#include <algorithm>
#include <utility>

#include <xercesc/util/XMLString.hpp>

namespace korvelrules_51_0 {

BinMemSequenceInputStream::BinMemSequenceInputStream(
    std::vector<std::unique_ptr<tavoxerces::BinInputStream>> streams, XMLFilePos gesamtLaenge)
    : streams_(std::move(streams)), gesamtLaenge_(gesamtLaenge)
{
}

BinMemSequenceInputStream::~BinMemSequenceInputStream() = default;

XMLSize_t BinMemSequenceInputStream::readBytes(XMLByte* const ziel, const XMLSize_t maximum)
{
    // position_ never passes gesamtLaenge_, so the difference cannot go negative; with 10 bytes in
    // total, 8 read and maximum 4, this asks for 2.
    const XMLSize_t gewollt =
        static_cast<XMLSize_t>(std::min<XMLFilePos>(maximum, gesamtLaenge_ - position_));
    XMLSize_t geliefert = 0;
    while (geliefert < gewollt && aktuell_ < streams_.size()) {
        const XMLSize_t neu = streams_[aktuell_]->readBytes(ziel + geliefert, gewollt - geliefert);
        // Zero means only that this buffer is used up; returning it would tell the parser that the
        // whole input has ended.
        if (neu == 0) {
            ++aktuell_;
            continue;
        }
        geliefert += neu;
    }
    position_ += geliefert;
    return geliefert;
}

MemBufSequenceInputSource::MemBufSequenceInputSource(const std::string& systemId)
{
    if (!systemId.empty()) {
        XMLCh* id = tavoxerces::XMLString::transcode(systemId.c_str());
        setSystemId(id);
        tavoxerces::XMLString::release(&id);
    }
}

MemBufSequenceInputSource::~MemBufSequenceInputSource() = default;

void MemBufSequenceInputSource::addBuffer(const char* bytes, std::size_t laenge)
{
    auto buffer = std::make_unique<tavoxerces::MemBufInputSource>(reinterpret_cast<const XMLByte*>(bytes), laenge,
                                                                  getSystemId(), false);
    // Together with setEncoding this makes the order of the two calls irrelevant.
    if (getEncoding() != nullptr) {
        buffer->setEncoding(getEncoding());
    }
    buffers_.push_back(std::move(buffer));
    gesamtLaenge_ += laenge;
}

void MemBufSequenceInputSource::setEncoding(const XMLCh* const encoding)
{
    InputSource::setEncoding(encoding);
    for (const auto& buffer : buffers_) {
        buffer->setEncoding(encoding);
    }
}

tavoxerces::BinInputStream* MemBufSequenceInputSource::makeStream() const
{
    std::vector<std::unique_ptr<tavoxerces::BinInputStream>> streams;
    streams.reserve(buffers_.size());
    for (const auto& buffer : buffers_) {
        streams.emplace_back(buffer->makeStream());
    }
    return new BinMemSequenceInputStream(std::move(streams), gesamtLaenge_);
}

} // namespace korvelrules_51_0
