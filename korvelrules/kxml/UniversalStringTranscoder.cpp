#include "korvelrules/kxml/UniversalStringTranscoder.h"

#include <stdexcept>

#include <xercesc/framework/XMLRecognizer.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

namespace korvelrules_51_0 {

namespace {

constexpr XMLSize_t kBlockSize = 4096;

} // namespace

UniversalStringTranscoder::UniversalStringTranscoder()
{
    try {
        tavoxerces::XMLTransService::Codes code = tavoxerces::XMLTransService::Ok;
        // By the encoding's number rather than its name: the same intrinsic UTF-8 transcoder,
        // without transcoding and looking up the name (a handler, and so this, is made per payload).
        transcoder_.reset(tavoxerces::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(
            tavoxerces::XMLRecognizer::UTF_8, code, kBlockSize));
    } catch (const tavoxerces::OutOfMemoryException&) {
        throw std::runtime_error("Could not create transcoder: Out of memory");
    }
    if (!transcoder_) {
        throw std::runtime_error("Could not create UTF-8-std::string transcoder.");
    }
}

UniversalStringTranscoder::~UniversalStringTranscoder() = default;

std::string UniversalStringTranscoder::toUtf8(const XMLCh* text) const
{
    std::string out;
    if (text != nullptr) {
        toUtf8(text, tavoxerces::XMLString::stringLen(text), out);
    }
    return out;
}

void UniversalStringTranscoder::toUtf8(const XMLCh* text, std::size_t laenge, std::string& out) const
{
    out.clear();
    if (laenge == 0) {
        return;
    }
    // Names and most values are ASCII, which needs no transcoder: copied unit by unit until the
    // first that is not.
    out.resize(laenge);
    char* const ziel = &out[0];
    std::size_t ascii = 0;
    while (ascii < laenge && text[ascii] < 0x80) {
        ziel[ascii] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    if (ascii == laenge) {
        return;
    }
    // The rest from the first unit that is not ASCII (the units before it stand as they are). A
    // UTF-16 unit never needs more than three bytes, a surrogate pair (two units) four.
    out.resize(ascii + 4 * (laenge - ascii) + 1);
    std::size_t gelesen = ascii;
    std::size_t geschrieben = ascii;
    while (gelesen < laenge) {
        XMLSize_t verbraucht = 0;
        const XMLSize_t neu = transcoder_->transcodeTo(
            text + gelesen, laenge - gelesen, reinterpret_cast<XMLByte*>(&out[geschrieben]),
            out.size() - geschrieben, verbraucht, tavoxerces::XMLTranscoder::UnRep_Throw);
        if (verbraucht == 0) {
            // A lone surrogate at the end: the parser never hands out such a text.
            throw std::runtime_error("Der Text enthaelt ein unvollstaendiges UTF-16-Ersatzzeichenpaar.");
        }
        gelesen += verbraucht;
        geschrieben += neu;
    }
    out.resize(geschrieben);
}

XMLCh* UniversalStringTranscoder::fromUtf8(const std::string& text) const
{
    tavoxerces::TranscodeFromStr converted(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                           transcoder_.get());
    return converted.adopt();
}

} // namespace korvelrules_51_0
