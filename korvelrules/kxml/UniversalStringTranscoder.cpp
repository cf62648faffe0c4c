#include "korvelrules/kxml/UniversalStringTranscoder.h"

#include <stdexcept>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

namespace {

// Copies the ASCII units at the start of text to ziel, as far as the first that is not; answers
// how many it copied.
std::size_t kopiereAscii(const XMLCh* text, std::size_t laenge, char* ziel)
{
    std::size_t ascii = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Eight units at a time where the processor has vector instructions (every x86-64 one does):
    // a block with no unit above 0x7F is narrowed to its eight bytes at once; the rest one by one.
    constexpr std::size_t kBlock = 8;
    const __m128i ueberAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i null = _mm_setzero_si128();
    while (ascii + kBlock <= laenge) {
        const __m128i einheiten = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + ascii));
        const __m128i ascii16 = _mm_cmpeq_epi16(_mm_and_si128(einheiten, ueberAscii), null);
        if (_mm_movemask_epi8(ascii16) != 0xFFFF) {
            break;
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(ziel + ascii), _mm_packus_epi16(einheiten, einheiten));
        ascii += kBlock;
    }
#endif
    while (ascii < laenge && text[ascii] < 0x80) {
        ziel[ascii] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    return ascii;
}

// Texts up to this length are narrowed on the stack and copied once: resizing the result
// first (which fills it) costs more than the narrowing of a name or a typical value.
constexpr std::size_t kKurzerText = 256;

} // namespace

void UniversalStringTranscoder::toUtf8(const XMLCh* text, std::size_t laenge, std::string& out) const
{
    // Names and most values are ASCII, which needs no transcoder.
    std::size_t ascii = 0;
    if (laenge <= kKurzerText) {
        char puffer[kKurzerText];
        ascii = kopiereAscii(text, laenge, puffer);
        out.assign(puffer, ascii);
        if (ascii == laenge) {
            return;
        }
    } else {
        out.clear();
        out.resize(laenge);
        ascii = kopiereAscii(text, laenge, &out[0]);
        if (ascii == laenge) {
            return;
        }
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
