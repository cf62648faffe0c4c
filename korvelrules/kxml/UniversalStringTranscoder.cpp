#include "korvelrules/kxml/UniversalStringTranscoder.h"

#include <stdexcept>

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

namespace korvelrules_51_0 {

namespace {

constexpr XMLSize_t kBlockSize = 4096;

bool isAscii(const XMLCh* text, std::size_t laenge)
{
    for (std::size_t k = 0; k < laenge; ++k) {
        if (text[k] >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

UniversalStringTranscoder::UniversalStringTranscoder()
{
    try {
        tavoxerces::XMLTransService::Codes code = tavoxerces::XMLTransService::Ok;
        transcoder_.reset(
            tavoxerces::XMLPlatformUtils::fgTransService->makeNewTranscoderFor("UTF-8", code, kBlockSize));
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
    // Names and most values are ASCII, which needs no transcoder.
    if (isAscii(text, laenge)) {
        out.resize(laenge);
        for (std::size_t k = 0; k < laenge; ++k) {
            out[k] = static_cast<char>(text[k]);
        }
        return;
    }
    // A UTF-16 unit never needs more than three bytes, a surrogate pair (two units) four.
    out.resize(4 * laenge + 1);
    std::size_t gelesen = 0;
    std::size_t geschrieben = 0;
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
