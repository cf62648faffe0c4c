#pragma once
// Compact keys for the run state's lookups of fixed occurrences. Most field references of
// the rules name one occurrence whatever the state; the rules ask several hundred times
// per declaration whether it has a value. Each lookup that goes through the identifier
// object and its heap-held indices, and checks the field number against the name kept in
// the field's metadata, reaches three or four cache lines that the parse of the next
// delivery has pushed out again. These keys hold what that lookup needs, in place.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace korvelrules_51_0 {

class RtInternalIdentifier;

// A name's first eight bytes as one word (zero-padded), with its length: names of up to
// eight bytes (the form's field names have eight) are equal exactly when both are.
struct Namenswort {
    std::uint64_t wort = 0;
    std::uint64_t laenge = 0;

    static Namenswort von(const std::string& name)
    {
        Namenswort ergebnis;
        if (name.size() >= 8) {
            std::memcpy(&ergebnis.wort, name.data(), 8);
        } else {
            std::memcpy(&ergebnis.wort, name.data(), name.size());
        }
        ergebnis.laenge = name.size();
        return ergebnis;
    }
    bool operator==(const Namenswort& other) const { return wort == other.wort && laenge == other.laenge; }
};

// An occurrence's key for the run state: its field number in the metadata, its name as a
// word, USB number and indices. Usable only when the identifier carries a field number,
// its name has one to eight bytes and does not begin with '/', it has no semantic index,
// no attribute and at most kIndices indices; otherwise feldNummer is -1 and the run state takes the
// identifier itself. The number stays a hint: the run state trusts it only when the
// metadata's field of that number has this name.
struct Kurzkennung {
    static constexpr std::size_t kIndices = 6;

    // The name's Namenswort, in two members so that the key takes 48 bytes.
    std::uint64_t nameWort = 0;
    std::uint32_t nameLaenge = 0;
    int feldNummer = -1;
    int usb = 0;
    std::uint32_t anzahl = 0;
    int indices[kIndices] = {};

    static Kurzkennung von(const RtInternalIdentifier& id);
    bool isNutzbar() const { return feldNummer >= 0; }
    bool hatNamen(const Namenswort& name) const { return nameWort == name.wort && nameLaenge == name.laenge; }
};

} // namespace korvelrules_51_0
