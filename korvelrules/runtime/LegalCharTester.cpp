#include "korvelrules/runtime/LegalCharTester.h"

#include "korvelrules/formats/Utf8Text.h"
#include "korvelrules/runtime/TrieNode.h"

namespace korvelrules_51_0 {

LegalCharTester::LegalCharTester(const std::unordered_set<unsigned>* erlaubteZeichen, const TrieNode* sequenzen,
                                 const AsciiAntworten* asciiAntworten)
    : erlaubteZeichen_(erlaubteZeichen), sequenzen_(sequenzen)
{
    if (asciiAntworten != nullptr && erlaubteZeichen != nullptr) {
        ascii_ = *asciiAntworten;
    }
}

LegalCharTester::~LegalCharTester() = default;

bool LegalCharTester::isLegal(const std::string& value) const
{
    const bool mitSequenzen = sequenzen_ != nullptr && !sequenzen_->istLeer();
    // Kept in locals: the answers written by istErlaubt could otherwise alias the text.
    const char* const daten = value.data();
    const std::size_t laenge = value.size();
    unsigned position = 0;
    while (position < laenge) {
        // Without sequences a single ASCII byte is a character of its own: a run of them,
        // the usual text, is checked in this tight loop.
        if (!mitSequenzen) {
            unsigned char byte;
            while (position < laenge && (byte = static_cast<unsigned char>(daten[position])) < 0x80) {
                if (ascii_[byte] <= 0 && !istErlaubt(byte)) {
                    return false;
                }
                ++position;
            }
            if (position >= laenge) {
                break;
            }
        }
        if (mitSequenzen) {
            // Greedy walk along the trie; no stepping back to a shorter terminal prefix.
            const TrieNode* knoten = sequenzen_;
            unsigned ende = position;
            while (ende < value.size()) {
                unsigned naechste = ende;
                const int zeichen = nextUtf8CodePoint(naechste, value);
                if (zeichen == kKeinCodepoint) {
                    return false;
                }
                const TrieNode* kind = knoten->getKind(static_cast<unsigned>(zeichen));
                if (kind == nullptr) {
                    break;
                }
                knoten = kind;
                ende = naechste;
            }
            if (knoten != sequenzen_ && knoten->istEnde()) {
                position = ende;
                continue;
            }
        }
        const int zeichen = nextUtf8CodePoint(position, value);
        if (zeichen == kKeinCodepoint || !istErlaubt(static_cast<unsigned>(zeichen))) {
            return false;
        }
    }
    return true;
}

bool LegalCharTester::istErlaubt(unsigned zeichen) const
{
    if (erlaubteZeichen_ == nullptr) {
        return false;
    }
    if (zeichen >= ascii_.size()) {
        return erlaubteZeichen_->count(zeichen) != 0;
    }
    signed char& antwort = ascii_[zeichen];
    if (antwort == 0) {
        antwort = erlaubteZeichen_->count(zeichen) != 0 ? 1 : -1;
    }
    return antwort > 0;
}

} // namespace korvelrules_51_0
