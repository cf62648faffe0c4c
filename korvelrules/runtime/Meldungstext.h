#pragma once
// The text of a rule's finding, cut once into its pieces: the text between the '$' and the
// placeholders, where a placeholder that names one fixed occurrence of a field carries that
// occurrence ready. Rule texts are fixed, so the rules build theirs once when the library
// loads; reporting a finding then neither searches its text nor parses a reference. Read
// only after construction: runs on any thread share one.

#include <cstddef>
#include <string>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

class Meldungstext {
public:
    struct Stueck {
        enum Art {
            // Text as it stands.
            kText,
            // A placeholder expanded when the finding is reported, from its raw text.
            kPlatzhalter,
            // A placeholder of a field's fixed occurrence: its printable path between '$'.
            kFeldstelle,
        };
        Art art;
        // The piece in the text: the text, or the placeholder between its '$'.
        std::size_t anfang;
        std::size_t laenge;
        // The occurrence of a kFeldstelle piece.
        RtInternalIdentifier kennung;
    };

    explicit Meldungstext(std::string text);
    Meldungstext(const Meldungstext&) = default;
    Meldungstext& operator=(const Meldungstext&) = default;

    const std::string& getText() const { return text_; }
    // Whether the text holds a '$'; only then are the pieces read.
    bool hatPlatzhalter() const { return hatPlatzhalter_; }
    const std::vector<Stueck>& getStuecke() const { return stuecke_; }

private:
    std::string text_;
    bool hatPlatzhalter_;
    std::vector<Stueck> stuecke_;
};

} // namespace korvelrules_51_0
