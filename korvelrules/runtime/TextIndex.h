#pragma once
// A map from texts (paths and names of the metadata) to small values, for lookups that run
// several times per value of every delivery. The standard hash map spends most of such a
// lookup on a byte-wise hash, a division by a prime and two or three dependent loads (bucket,
// node, the key's own buffer); here the slots lie in one array indexed by a cheap word-wise
// hash masked to a power of two, and each slot holds its key (short keys inline) and the
// key's full hash, so that a miss mostly costs one load. Filled while the metadata are built;
// concurrent lookups afterwards need no lock, as nothing changes any more.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvelrules_51_0 {

// The hash of the index: eight bytes at a time, mixed by multiplication. Inline, and
// without a memcpy of variable length, so that a lookup costs a few dozen instructions.
inline std::uint64_t textIndexHash(std::string_view text)
{
    constexpr std::uint64_t kFaktor = 0x9E3779B97F4A7C15ull;
    const char* daten = text.data();
    const std::size_t laenge = text.size();
    std::uint64_t hash = laenge * kFaktor;
    std::size_t position = 0;
    for (; position + 8 <= laenge; position += 8) {
        std::uint64_t wort;
        std::memcpy(&wort, daten + position, 8);
        hash = (hash ^ wort) * kFaktor;
    }
    if (position < laenge) {
        std::uint64_t wort = 0;
        if (laenge >= 8) {
            // The last eight bytes, overlapping the word before: still a function of the text.
            std::memcpy(&wort, daten + laenge - 8, 8);
        } else {
            for (std::size_t i = 0; i < laenge; ++i) {
                wort |= std::uint64_t{static_cast<unsigned char>(daten[i])} << (8 * i);
            }
        }
        hash = (hash ^ wort) * kFaktor;
    }
    // The slot is taken from the low bits: fold the high ones in.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    return hash ^ (hash >> 32);
}

template <class T>
class TextIndex {
public:
    // Adds the pair unless the key is present; true when added (std::map::emplace).
    bool einfuegen(std::string_view schluessel, T wert) { return setze(schluessel, std::move(wert), false); }
    // Adds the pair or replaces the value of a present key (std::map::operator[]).
    void ersetze(std::string_view schluessel, T wert) { setze(schluessel, std::move(wert), true); }

    // Null when the key is absent.
    const T* finde(std::string_view schluessel) const { return finde(schluessel, textIndexHash(schluessel)); }
    // The same with the key's textIndexHash computed by the caller, who asks several
    // indexes for one key.
    const T* finde(std::string_view schluessel, std::uint64_t hash) const
    {
        if (slots_.empty()) {
            return nullptr;
        }
        const std::size_t maske = slots_.size() - 1;
        for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
            const Slot& slot = slots_[i];
            if (!slot.belegt) {
                return nullptr;
            }
            if (slot.hash == hash && slot.schluessel == schluessel) {
                return &slot.wert;
            }
        }
    }

    std::size_t size() const { return anzahl_; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::string schluessel;
        T wert{};
        bool belegt = false;
    };

    bool setze(std::string_view schluessel, T wert, bool ersetzen)
    {
        // At most half full, so that probe runs stay short.
        if (2 * (anzahl_ + 1) > slots_.size()) {
            wachse();
        }
        const std::uint64_t hash = textIndexHash(schluessel);
        const std::size_t maske = slots_.size() - 1;
        for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
            Slot& slot = slots_[i];
            if (!slot.belegt) {
                slot.hash = hash;
                slot.schluessel.assign(schluessel.data(), schluessel.size());
                slot.wert = std::move(wert);
                slot.belegt = true;
                ++anzahl_;
                return true;
            }
            if (slot.hash == hash && slot.schluessel == schluessel) {
                if (ersetzen) {
                    slot.wert = std::move(wert);
                }
                return false;
            }
        }
    }

    void wachse()
    {
        std::vector<Slot> alt(slots_.empty() ? 16 : 2 * slots_.size());
        alt.swap(slots_);
        const std::size_t maske = slots_.size() - 1;
        for (Slot& slot : alt) {
            if (!slot.belegt) {
                continue;
            }
            std::size_t i = slot.hash & maske;
            while (slots_[i].belegt) {
                i = (i + 1) & maske;
            }
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t anzahl_ = 0;
};

} // namespace korvelrules_51_0
