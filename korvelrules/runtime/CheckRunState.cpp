/*
 * Stores the values of one validation run and answers whether an occurrence of a field or
 * container has a value, is marked as erroneous, or can be used. Adding a value appends an entry
 * and then registers it in the semantic index table, the maxima, the occurrences per USB number
 * and the slot of its name. Lookups go from the name or field number to the slot, and from the
 * slot to an entry position, so both sides must choose slots in the same order. Formal errors are
 * first collected with external identifiers; uebernehmeFormalFehler turns them into marks, and
 * status queries see them as marks from then on. Identifiers with a semantic index are resolved to
 * plain indices before their value is looked up.
 */
#include "korvelrules/runtime/CheckRunState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <boost/any.hpp>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/IndexPaths.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/FormatDefinitionString.h"
#include "korvelrules/formats/IFormatDefinition.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/RunIdentifiers.h"

namespace korvelrules_51_0 {

namespace {

// Getters that return a reference need a text that outlives the call when there is no entry; the
// static one serves them all.
const std::string& leererText()
{
    static const std::string leer;
    return leer;
}

// Equal names; field names have eight characters, compared as one word without a call.
bool gleicherName(const std::string& a, const std::string& b)
{
    // Equal sizes are a precondition for what follows: both the eight-byte read and the memcmp
    // over a.size() would otherwise run past the shorter text.
    if (a.size() != b.size()) {
        return false;
    }
    if (a.size() == 8) {
        // Copying into integers with memcpy avoids the alignment and aliasing trouble of reading
        // the characters through an integer pointer.
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a.data(), 8);
        std::memcpy(&y, b.data(), 8);
        return x == y;
    }
    return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Gives the place of the first open semantic index, or the number of indices when none is open.
// For {2, open, 1} the result is 1; for {2, 3} it is 2, which callers recognise by comparing with
// the size.
std::size_t positionOffen(const std::vector<int>& indices)
{
    return static_cast<std::size_t>(std::find(indices.begin(), indices.end(), kIndexSemantischOffen) - indices.begin());
}

} // namespace

// The semantic index and the attribute do not enter the hash. Identifiers that differ in nothing
// else therefore get the same hash value, and telling them apart is left to the comparison of the
// keys.
std::size_t WertSchluesselHash::operator()(const RtInternalIdentifier& id) const
{
    // The name eight bytes at a time (field names have eight characters): cheaper than the
    // library's string hash, which is an out-of-line call per lookup.
    const std::string& name = id.getName();
    // The length goes into the start value, because the last word of a name is padded with zero
    // bytes and would not by itself show where the name ends.
    std::uint64_t h = 0xCBF29CE484222325ull ^ name.size();
    const auto nimm = [&h](std::uint64_t wort) {
        h = (h ^ wort) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    // An eight-character name is finished here: i becomes 8, so neither the loop nor the remainder
    // below runs.
    if (name.size() == 8) {
        std::uint64_t wort;
        std::memcpy(&wort, name.data(), 8);
        nimm(wort);
        i = 8;
    }
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t wort;
        std::memcpy(&wort, name.data() + i, 8);
        nimm(wort);
    }
    // The remaining one to seven bytes are packed into one word, the first byte lowest. A name of
    // eleven characters takes one full word above and here three bytes, shifted by 0, 8 and 16
    // bits.
    if (i < name.size()) {
        std::uint64_t wort = 0;
        for (std::size_t k = 0; i + k < name.size(); ++k) {
            wort |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i + k])) << (8 * k);
        }
        nimm(wort);
    }
    // Then the USB number with the index count, and the indices two to a word.
    const auto wort = [](int wert) { return static_cast<std::uint64_t>(static_cast<unsigned>(wert)); };
    const auto& indices = id.getIndices();
    // The conversion through unsigned keeps a negative USB number within the lower 32 bits; sign
    // extension would overwrite the index count held in the upper half.
    nimm(wort(id.getUsb()) | (static_cast<std::uint64_t>(indices.size()) << 32));
    std::size_t k = 0;
    // With three indices the loop mixes in the first two as one word and the last one follows
    // alone below.
    for (; k + 2 <= indices.size(); k += 2) {
        nimm(wort(indices[k]) | (wort(indices[k + 1]) << 32));
    }
    if (k < indices.size()) {
        nimm(wort(indices[k]));
    }
    return static_cast<std::size_t>(h);
}

// Works with any metadata implementation. When the metadata are not a MetaDataValidierungIntern,
// intern_ is null, the number tables stay unset and lookups go by name.
CheckRunState::CheckRunState(IMetaDataValidierung* metaDaten, const ValidierungsModus* modus,
                             const DarstellungsOptionen* darstellung)
    : metaDaten_(metaDaten), intern_(dynamic_cast<const MetaDataValidierungIntern*>(metaDaten)), modus_(modus),
      darstellung_(darstellung), usbNumbering_(metaDaten), semanticTable_(metaDaten)
{
    if (intern_ != nullptr) {
        const std::vector<const MetaFeld*>& felder = intern_->getApp().getFelderNachLaufnummer();
        if (!felder.empty()) {
            // nummernSlots_ has one element per field number, holding the slot's position plus
            // one. The zeros it starts with mean that the field has no slot yet.
            nummern_ = &felder;
            nummernSlots_.resize(felder.size());
            const std::vector<Namenswort>& namen = intern_->getApp().getNamenNachLaufnummer();
            const std::vector<const IFormatDefinition*>& formate = intern_->getApp().getFormateNachLaufnummer();
            // nummerTrifft checks a number against nummernSlots_ alone and then indexes these
            // tables with it. They are therefore used only when both have exactly one element per
            // field; otherwise name and format are read from the field itself.
            if (namen.size() == felder.size() && formate.size() == felder.size()) {
                namen_ = &namen;
                formate_ = &formate;
            }
        }
    }
}

void CheckRunState::setApplikationsBedingungen(const ApplikationsBedingungen& bedingungen)
{
    applikationsBedingungen_ = bedingungen;
}

// An unknown name gives null, which callers have to expect.
IApplikationsBed* CheckRunState::getApplikationsBedingung(const std::string& name) const
{
    const auto it = applikationsBedingungen_.find(name);
    return it == applikationsBedingungen_.end() ? nullptr : it->second;
}

// Gives null for a name that does not denote exactly one field. In the fallback it is also null
// when the metadata's field object is not a MetaFeld, so callers must be able to go on without the
// field.
const MetaFeld* CheckRunState::eindeutigesFeld(const std::string& name) const
{
    if (intern_ != nullptr) {
        return intern_->getApp().getFeldEindeutig(name);
    }
    if (!metaDaten_->istFeldEindeutigDefiniert(name)) {
        return nullptr;
    }
    return dynamic_cast<const MetaFeld*>(metaDaten_->getMetaFeld(metaDaten_->getPfadName(name)));
}

// With the field at hand its own path is returned, which saves the metadata a lookup by name.
std::string CheckRunState::metaPfad(const std::string& name, const MetaFeld* feld) const
{
    return feld != nullptr ? feld->getPfadName() : metaDaten_->getPfadName(name);
}

void CheckRunState::addWert(const RtInternalIdentifier& id, const std::string& rohwert, const std::string& wert)
{
    addWert(id, rohwert, wert, eindeutigesFeld(id.getName()));
}

// The variant for callers that keep their texts: both are copied here, since registering moves
// them into the entry.
void CheckRunState::addWert(const RtInternalIdentifier& id, const std::string& rohwert, const std::string& wert,
                            const MetaFeld* feld)
{
    // The path is only needed, and only looked up, for an occurrence with indices.
    const std::string pfad = id.getIndices().empty() ? std::string() : metaPfad(id.getName(), feld);
    aufnehmen(id, std::string(rohwert), std::string(wert), feld, pfad, nullptr);
}

void CheckRunState::addWert(RtInternalIdentifier&& id, std::string&& rohwert, std::string&& wert, const MetaFeld* feld,
                            const MetaContainer* container)
{
    aufnehmen(id, std::move(rohwert), std::move(wert), feld, container);
}

// Picks the cheapest source of the path: the field, then the container, and a lookup by name when
// neither is given. A given field wins over a given container, which is then not passed on.
void CheckRunState::aufnehmen(const RtInternalIdentifier& id, std::string&& rohwert, std::string&& wert,
                              const MetaFeld* feld, const MetaContainer* container)
{
    if (feld != nullptr) {
        aufnehmen(id, std::move(rohwert), std::move(wert), feld, feld->getPfadName(), nullptr);
    } else if (container != nullptr) {
        aufnehmen(id, std::move(rohwert), std::move(wert), nullptr, container->getPfadName(), container);
    } else {
        const std::string pfad = id.getIndices().empty() ? std::string() : metaPfad(id.getName(), nullptr);
        aufnehmen(id, std::move(rohwert), std::move(wert), nullptr, pfad, nullptr);
    }
}

// arbeit_ is a working identifier overwritten by each call, so registering must copy whatever it
// wants to keep from it. That is why the entry gets its own name pointer and its own indices in
// indexListe_.
void CheckRunState::addWert(const std::string& name, const int* indices, std::size_t anzahl, int usb,
                            std::string&& rohwert, std::string&& wert, const MetaFeld* feld,
                            const MetaContainer* container)
{
    // The identifier only serves registering; the entry keeps its parts.
    arbeit_.setze(name, indices, anzahl, usb, SemanticIndexSpec(), leererText());
    aufnehmen(arbeit_, std::move(rohwert), std::move(wert), feld, container);
}

// Call this before adding a known number of values. It affects memory and speed, not results:
// adding without it, or adding more than announced, just makes the lists grow.
void CheckRunState::reserveWerte(std::size_t anzahl)
{
    eintraege_.reserve(eintraege_.size() + anzahl);
    // A usual value has up to three indices; more only makes the list grow once or twice.
    indexListe_.reserve(indexListe_.size() + 3 * anzahl);
    zeilenQuellen_.reserve(zeilenQuellen_.size() + anzahl);
    // Applies while no slot memory exists. With 100 values and a form of 5000 fields, room is made
    // for min(116, 5032) = 116 slots.
    if (slots_.capacity() == 0) {
        // A slot per name: never more than values, and a few for the names of formal errors
        // marked later. The whole form's room would be several times that for a usual
        // declaration, and so large a block costs the allocator much more.
        slots_.reserve(std::min(anzahl + 16, nummernSlots_.size() + 32));
    }
}

// Returns a text whose address stays put, because entries keep the pointer. The metadata's own
// text is used when it equals the name, so the metadata must outlive this state; any other name is
// copied.
const std::string* CheckRunState::namenstext(const std::string& name, const MetaFeld* feld,
                                             const MetaContainer* container)
{
    if (feld != nullptr && gleicherName(feld->getUniqueName(), name)) {
        return &feld->getUniqueName();
    }
    if (container != nullptr && gleicherName(container->getPfadName(), name)) {
        return &container->getPfadName();
    }
    // Each copy is a separate heap object, so growth of the vector moves the owning pointers but
    // not the texts that entries point to.
    eigeneNamen_.push_back(std::make_unique<std::string>(name));
    return eigeneNamen_.back().get();
}

// The first value registered for a key stays. A later one with the same key is appended,
// recognised by eintragen and removed again, but it still counts for the maxima, the occurrences
// and the semantic table.
void CheckRunState::aufnehmen(const RtInternalIdentifier& id, std::string&& rohwert, std::string&& wert,
                              const MetaFeld* feld, const std::string& pfad, const MetaContainer* container)
{
    // The entry is appended first, so that its texts are moved once; it is taken back with
    // its indices and name when its key turns out to be known, or when registering fails.
    struct Ruecknahme {
        CheckRunState& zustand;
        std::size_t eintraege;
        std::size_t indices;
        std::size_t namen;
        bool aktiv = true;
        ~Ruecknahme()
        {
            // The sizes recorded before the entry was appended are restored. This works because
            // registering appends to these three lists nowhere else, so everything beyond the old
            // sizes belongs to this entry.
            if (aktiv) {
                zustand.eintraege_.resize(eintraege);
                zustand.indexListe_.resize(indices);
                zustand.eigeneNamen_.resize(namen);
            }
        }
    } ruecknahme{*this, eintraege_.size(), indexListe_.size(), eigeneNamen_.size()};
    const auto& indices = id.getIndices();
    const std::string* name = namenstext(id.getName(), feld, container);
    indexListe_.insert(indexListe_.end(), indices.begin(), indices.end());
    // The entry stores where its indices begin instead of a pointer, since indexListe_ may move
    // when it grows. If the list held 40 numbers and three were added, the entry starts at 40 and
    // has a count of 3.
    eintraege_.push_back(Eintrag{name, static_cast<std::uint32_t>(ruecknahme.indices),
                                 static_cast<std::uint32_t>(indices.size()), id.getUsb(), std::move(rohwert),
                                 std::move(wert)});
    // The rollback is switched off only when the new entry itself became the holder of the key.
    ruecknahme.aktiv = !eintragen(id, feld, pfad, container);
}

// Registers the entry just appended, so eintraege_ must already end with it. Returns true when its
// key was new, and false when an earlier entry holds the key and the caller must drop the new one.
bool CheckRunState::eintragen(const RtInternalIdentifier& id, const MetaFeld* feld, const std::string& pfad,
                              const MetaContainer* container)
{
    const auto position = static_cast<std::uint32_t>(eintraege_.size() - 1);
    // An index field's value is what semantic indices are later matched against, so the table gets
    // the value; for other occurrences it is given just the identifier.
    if (feld != nullptr && feld->isIndexFeld()) {
        semanticTable_.addIndexWert(id, eintraege_.back().wert);
    } else {
        semanticTable_.addWiederholungen(id);
    }

    const auto& indices = id.getIndices();
    // A field's last index is its row and is tracked apart from the repetition levels. A field
    // with {2, 3, 5} raises maxZeile_ to at least 5 and the first two levels to at least 2 and 3;
    // for a container with {2, 3} both indices are levels.
    std::size_t ebenen = indices.size();
    const bool mitZeile = feld != nullptr && !indices.empty();
    if (mitZeile) {
        maxZeile_ = std::max(maxZeile_, indices.back());
        ebenen = indices.size() - 1;
    }
    if (maxIndex_.size() < ebenen) {
        // New levels start at 1, the same value getMaxIndex gives for a level not seen.
        maxIndex_.resize(ebenen, 1);
    }
    for (std::size_t i = 0; i < ebenen; ++i) {
        maxIndex_[i] = std::max(maxIndex_[i], indices[i]);
    }

    maxUsb_ = std::max(maxUsb_, id.getUsb());
    // Depends on whether the metadata permit a USB number, not on whether this value has one. Once
    // set the flag stays set, which spares later values the metadata query.
    if (!usesUsb_) {
        const int maxUsbDesFelds = feld != nullptr        ? feld->getMaxUsb()
                                   : container != nullptr ? container->getMaxUsb()
                                                          : metaDaten_->getMaxUsb(id.getName());
        usesUsb_ = maxUsbDesFelds != kKeineUsb;
    }

    // The first index is the repetition of the outermost container, so it is the one counted as an
    // occurrence of the entity. Without indices there is no repetition to note, and the path may
    // then be empty.
    if (!indices.empty()) {
        const MetaContainer* eigener = feld != nullptr ? feld->getContainer() : container;
        merkeVorkommen(pfad, eigener != nullptr ? eigener->getWurzel() : nullptr, id.getUsb(), indices.front());
    }
    occurrenceIndex_.add(id);
    const std::uint32_t gefunden = trageEin(id, feld, container);
    if (mitZeile) {
        // Stores the position of the entry that stays. For a repeated key the new entry is removed
        // on return, so its own position would then point at nothing or at the next value.
        zeilenQuellen_.push_back(gefunden);
    }
    return gefunden == position;
}

// Decides whether a name is kept by field number; null sends the caller to the container or name
// slots. A given field counts only when its unique name equals the name, else the metadata are
// asked.
const MetaFeld* CheckRunState::nummernFeld(const std::string& name, const MetaFeld* feld) const
{
    // Paths name containers: their slots are kept by name.
    if (nummern_ == nullptr || name.empty() || name.front() == '/') {
        return nullptr;
    }
    if (feld != nullptr && feld->getUniqueName() == name) {
        return feld;
    }
    return eindeutigesFeld(name);
}

// The reading counterpart of slotFuer: field number first, then container, then name. The two must
// keep the same order, or a value would be filed in one place and searched for in another.
[[gnu::noinline]] const CheckRunState::Feldslot* CheckRunState::slotNachName(const std::string& name) const
{
    if (const MetaFeld* feld = nummernFeld(name, nullptr)) {
        // Numbers are stored one higher than the slot's position: 7 means slots_[6] and 0 means no
        // slot. Container and name slots below hold the plain position.
        const std::uint32_t slot = nummernSlots_[static_cast<std::size_t>(feld->getNummer())];
        return slot == 0 ? nullptr : &slots_[slot - 1];
    }
    if (const MetaContainer* container = containerVon(name, nullptr)) {
        for (const auto& eintrag : containerSlots_) {
            if (eintrag.first == container) {
                return &slots_[eintrag.second];
            }
        }
        return nullptr;
    }
    if (namensSlots_.empty()) {
        return nullptr;
    }
    const auto it = namensSlots_.find(name);
    return it == namensSlots_.end() ? nullptr : &slots_[it->second];
}

// Without number tables nummernSlots_ is empty, so every number fails the range check and the null
// nummern_ is not reached.
inline bool CheckRunState::nummerTrifft(int nummer, const std::string& name) const
{
    // The number counts only when the field of that number has the name.
    if (nummer < 0 || static_cast<std::size_t>(nummer) >= nummernSlots_.size() || name.empty() || name.front() == '/') {
        return false;
    }
    // The form's short names from the dense table, without reaching the field.
    if (namen_ != nullptr && name.size() <= 8) {
        return (*namen_)[static_cast<std::size_t>(nummer)] == Namenswort::von(name);
    }
    return gleicherName((*nummern_)[static_cast<std::size_t>(nummer)]->getUniqueName(), name);
}

inline const MetaFeld* CheckRunState::nummerntreffer(int nummer, const std::string& name) const
{
    return nummerTrifft(nummer, name) ? (*nummern_)[static_cast<std::size_t>(nummer)] : nullptr;
}

const MetaFeld* CheckRunState::feldMitNummer(int nummer, const std::string& name) const
{
    return nummerntreffer(nummer, name);
}

// Returns null when the number does not belong to the name, so a null result does not show that
// the field lacks a format.
const IFormatDefinition* CheckRunState::formatMitNummer(int nummer, const std::string& name) const
{
    if (!nummerTrifft(nummer, name)) {
        return nullptr;
    }
    const auto stelle = static_cast<std::size_t>(nummer);
    return formate_ != nullptr ? (*formate_)[stelle] : (*nummern_)[stelle]->getFormatDefinition();
}

// The hot path of every lookup, inlined into them; the lookup by name stays apart.
inline const CheckRunState::Feldslot* CheckRunState::slotVon(const RtInternalIdentifier& id) const
{
    // A missing or wrong field number costs time but not correctness, because the name is then
    // looked up instead.
    const int nummer = id.getFeldNummer();
    if (nummerTrifft(nummer, id.getName())) {
        const std::uint32_t slot = nummernSlots_[static_cast<std::size_t>(nummer)];
        return slot == 0 ? nullptr : &slots_[slot - 1];
    }
    return slotNachName(id.getName());
}

// Paths are recognised by the leading slash. A container handed in is used when its path is the
// one asked for, which avoids the search; otherwise the metadata are asked.
const MetaContainer* CheckRunState::containerVon(const std::string& name, const MetaContainer* container) const
{
    if (intern_ == nullptr || name.empty() || name.front() != '/') {
        return nullptr;
    }
    if (container != nullptr && gleicherName(container->getPfadName(), name)) {
        return container;
    }
    return intern_->getApp().getContainerNachPfad(name);
}

// Returns a position, not a reference: adding a slot can move all of them, so references to slots
// obtained earlier must not be used afterwards.
std::uint32_t CheckRunState::neuerSlot()
{
    if (slots_.capacity() == 0) {
        // Room for every field of the form and a few containers, unless the formal check
        // said how many values come: growing moves every slot.
        slots_.reserve(nummernSlots_.size() + 32);
    }
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

// Finds the slot of a name and creates it when there is none. The returned reference holds until
// the next slot is created, so it should be used at once and not kept.
CheckRunState::Feldslot& CheckRunState::slotFuer(const std::string& name, const MetaFeld* feld,
                                                 const MetaContainer* container)
{
    if (const MetaFeld* nummernfeld = nummernFeld(name, feld)) {
        // This reference points into nummernSlots_, which does not grow here, so it remains valid
        // while neuerSlot enlarges slots_.
        std::uint32_t& slot = nummernSlots_[static_cast<std::size_t>(nummernfeld->getNummer())];
        if (slot == 0) {
            slot = neuerSlot() + 1;
        }
        return slots_[slot - 1];
    }
    // A container of the metadata: its slot by the metadata, which the formal check hands
    // over with the value (a form has few containers; the last one first, the values of a
    // container mostly come together).
    if (const MetaContainer* metaContainer = containerVon(name, container)) {
        for (auto it = containerSlots_.rbegin(); it != containerSlots_.rend(); ++it) {
            if (it->first == metaContainer) {
                return slots_[it->second];
            }
        }
        if (containerSlots_.empty()) {
            containerSlots_.reserve(16);
        }
        containerSlots_.emplace_back(metaContainer, neuerSlot());
        return slots_[containerSlots_.back().second];
    }
    // The 0 is a placeholder until the slot exists; eintrag.second tells a new name from a known
    // one whose slot is at position 0.
    const auto eintrag = namensSlots_.try_emplace(name, 0);
    if (eintrag.second) {
        eintrag.first->second = neuerSlot();
    }
    return slots_[eintrag.first->second];
}

// Copies at most kKurz indices but stores the full count. Comparisons see from the count that a
// key is longer and fetch the rest from its entry, so the entry must hold its indices before the
// key is compared.
CheckRunState::Schluessel CheckRunState::schluesselVon(const RtInternalIdentifier& id, std::uint32_t eintrag) const
{
    Schluessel schluessel;
    schluessel.eintrag = eintrag;
    schluessel.usb = id.getUsb();
    const auto& indices = id.getIndices();
    schluessel.anzahl = static_cast<std::uint32_t>(indices.size());
    std::copy_n(indices.begin(), std::min(indices.size(), kKurz), schluessel.indices);
    return schluessel;
}

// Orders by USB number, then by the number of indices, then by the indices from left to right.
// With equal USB numbers {9} thus comes before {1, 2}. The sorted vectors and their binary
// searches rely on this one order.
int CheckRunState::vergleiche(const Schluessel& schluessel, const RtInternalIdentifier& id) const
{
    if (schluessel.usb != id.getUsb()) {
        return schluessel.usb < id.getUsb() ? -1 : 1;
    }
    const auto& indices = id.getIndices();
    if (schluessel.anzahl != indices.size()) {
        return schluessel.anzahl < indices.size() ? -1 : 1;
    }
    const std::size_t kurz = std::min<std::size_t>(schluessel.anzahl, kKurz);
    for (std::size_t i = 0; i < kurz; ++i) {
        if (schluessel.indices[i] != indices[i]) {
            return schluessel.indices[i] < indices[i] ? -1 : 1;
        }
    }
    // The counts are equal here, so the entry's count is also a valid limit for the identifier's
    // indices; the first kKurz of them are already known to match.
    if (schluessel.anzahl > kKurz) {
        const Eintrag& eintrag = eintraege_[schluessel.eintrag];
        const int* lang = indicesVon(eintrag);
        for (std::size_t i = kKurz; i < eintrag.anzahl; ++i) {
            if (lang[i] != indices[i]) {
                return lang[i] < indices[i] ? -1 : 1;
            }
        }
    }
    return 0;
}

// Files the last entry under its key and returns the position that holds the key: the new one, or
// the earlier one if the key is known.
std::uint32_t CheckRunState::trageEin(const RtInternalIdentifier& id, const MetaFeld* feld,
                                      const MetaContainer* container)
{
    const auto position = static_cast<std::uint32_t>(eintraege_.size() - 1);
    // Identifiers with a semantic index are keyed as a whole, since their plain indices alone do
    // not tell them apart.
    if (!id.getSemanticIndex().isNone()) {
        return mitSemantik_.try_emplace(id, position).first->second;
    }
    Feldslot& slot = slotFuer(id.getName(), feld, container);
    std::vector<Schluessel>& mehrere = slot.mehrere;
    // A long list becomes a map once a key arrives that belongs before its end, because inserting
    // into the middle would move many keys each time. Values in ascending order can be appended,
    // so their list stays a vector at any length.
    if (slot.gross == nullptr && mehrere.size() >= kGrossAb && vergleiche(mehrere.back(), id) > 0) {
        slot.gross = std::make_unique<std::map<std::pair<int, std::vector<int>>, std::uint32_t>>();
        for (const Schluessel& schluessel : mehrere) {
            const Eintrag& vorhanden = eintraege_[schluessel.eintrag];
            const int* vorhandeneIndices = indicesVon(vorhanden);
            // The map needs complete index lists, so they are read from the entries; a slot key
            // may hold only the first kKurz of them.
            slot.gross->emplace(std::make_pair(vorhanden.usb, std::vector<int>(vorhandeneIndices,
                                                                               vorhandeneIndices + vorhanden.anzahl)),
                                schluessel.eintrag);
        }
        // The swap also releases the memory, which clear would keep. From here on an empty vector
        // does not mean a single occurrence: gross has to be checked as well.
        std::vector<Schluessel>().swap(mehrere);
    }
    if (slot.gross != nullptr) {
        return slot.gross->try_emplace(std::make_pair(id.getUsb(), id.getIndices()), position).first->second;
    }
    if (mehrere.empty()) {
        // A name with one occurrence needs no vector. The second different key moves both into
        // mehrere, and from then on einzel is no longer consulted.
        if (slot.einzel.eintrag == kKeinEintrag) {
            slot.einzel = schluesselVon(id, position);
        } else {
            const int vergleich = vergleiche(slot.einzel, id);
            if (vergleich == 0) {
                return slot.einzel.eintrag;
            }
            mehrere.reserve(4);
            mehrere.push_back(slot.einzel);
            // The two keys must end up sorted. If {2} is present and {1} arrives with the same USB
            // number, vergleich is positive and {1} goes to the front.
            mehrere.insert(vergleich > 0 ? mehrere.begin() : mehrere.end(), schluesselVon(id, position));
        }
    } else if (vergleiche(mehrere.back(), id) < 0) {
        // Values come mostly in key order.
        mehrere.push_back(schluesselVon(id, position));
    } else {
        // lower_bound finds the first key not less than the new one. If that is equal, the value
        // is a repetition and the earlier entry is returned; if not, it is exactly where the new
        // key has to be inserted.
        const auto stelle = std::lower_bound(
            mehrere.begin(), mehrere.end(), id,
            [this](const Schluessel& schluessel, const RtInternalIdentifier& k) { return vergleiche(schluessel, k) < 0; });
        if (stelle != mehrere.end() && vergleiche(*stelle, id) == 0) {
            return stelle->eintrag;
        }
        mehrere.insert(stelle, schluesselVon(id, position));
    }
    return position;
}

inline bool CheckRunState::gleich(const Schluessel& schluessel, const RtInternalIdentifier& id) const
{
    const auto& indices = id.getIndices();
    if (schluessel.usb != id.getUsb() || schluessel.anzahl != indices.size()) {
        return false;
    }
    const std::size_t kurz = std::min<std::size_t>(schluessel.anzahl, kKurz);
    for (std::size_t i = 0; i < kurz; ++i) {
        if (schluessel.indices[i] != indices[i]) {
            return false;
        }
    }
    // Short keys are settled by the loop above; longer ones still need the indices kept with the
    // entry.
    return schluessel.anzahl <= kKurz || vergleiche(schluessel, id) == 0;
}

// The fallback when the neighbouring keys did not match. Besides finding the entry it notes the
// place in slot.zuletzt, so even this const lookup writes to the slot.
[[gnu::noinline]] std::uint32_t CheckRunState::sucheImSlot(const Feldslot& slot, const RtInternalIdentifier& id) const
{
    if (slot.gross != nullptr) {
        const auto it = slot.gross->find(std::make_pair(id.getUsb(), id.getIndices()));
        return it == slot.gross->end() ? kKeinEintrag : it->second;
    }
    const std::vector<Schluessel>& mehrere = slot.mehrere;
    const auto stelle = std::lower_bound(
        mehrere.begin(), mehrere.end(), id,
        [this](const Schluessel& schluessel, const RtInternalIdentifier& k) { return vergleiche(schluessel, k) < 0; });
    if (stelle == mehrere.end() || !gleich(*stelle, id)) {
        return kKeinEintrag;
    }
    slot.zuletzt = static_cast<std::uint32_t>(stelle - mehrere.begin());
    return stelle->eintrag;
}

// The common cases inline: the one occurrence, or the last one found or the next.
template <typename Kennung>
inline std::uint32_t CheckRunState::findeNahe(const Feldslot& slot, const Kennung& kennung) const
{
    // Rules tend to be quick here when they walk through occurrences in key order: after a hit on
    // row 1, row 2 is the next key and needs no binary search. zuletzt is a hint that insertions
    // may have shifted, so range and key are checked before use. With a map the vector is empty,
    // both checks fail and the full search runs.
    const std::vector<Schluessel>& mehrere = slot.mehrere;
    if (mehrere.empty() && slot.gross == nullptr) {
        // An empty slot's key has no entry: equal or not, the answer is its entry.
        return gleich(slot.einzel, kennung) ? slot.einzel.eintrag : kKeinEintrag;
    }
    const std::size_t zuletzt = slot.zuletzt;
    if (zuletzt < mehrere.size() && gleich(mehrere[zuletzt], kennung)) {
        return mehrere[zuletzt].eintrag;
    }
    if (zuletzt + 1 < mehrere.size() && gleich(mehrere[zuletzt + 1], kennung)) {
        slot.zuletzt = static_cast<std::uint32_t>(zuletzt + 1);
        return mehrere[zuletzt + 1].eintrag;
    }
    return sucheImSlot(slot, kennung);
}

inline std::uint32_t CheckRunState::findeImSlot(const Feldslot& slot, const RtInternalIdentifier& id) const
{
    return findeNahe(slot, id);
}

// An identifier that still carries a semantic index is searched as it stands. Callers that want
// the occurrence it refers to resolve it first, as hasWert and getWert do.
std::uint32_t CheckRunState::findePosition(const RtInternalIdentifier& id) const
{
    if (!id.getSemanticIndex().isNone()) {
        if (mitSemantik_.empty()) {
            return kKeinEintrag;
        }
        const auto it = mitSemantik_.find(id);
        return it == mitSemantik_.end() ? kKeinEintrag : it->second;
    }
    const Feldslot* slot = slotVon(id);
    return slot == nullptr ? kKeinEintrag : findeImSlot(*slot, id);
}

// The pointer leads into eintraege_ and is good only until further values are added.
const CheckRunState::Eintrag* CheckRunState::finde(const RtInternalIdentifier& id) const
{
    const std::uint32_t position = findePosition(id);
    return position == kKeinEintrag ? nullptr : &eintraege_[position];
}

// Notes that a repetition of an entity occurs under a USB number. Values of one container usually
// follow each other, so the cache remembers the last USB number, its set and the last repetition,
// and a run of such values inserts once.
void CheckRunState::merkeVorkommen(const std::string& pfad, const MetaContainer* wurzel, int usb, int wiederholung)
{
    // By the root container where the metadata give it, else by the entity's name.
    auto cache = vorkommenCache_.end();
    if (wurzel != nullptr) {
        cache = std::find_if(vorkommenCache_.begin(), vorkommenCache_.end(),
                             [&](const VorkommenCache& c) { return c.wurzel == wurzel; });
    }
    if (cache == vorkommenCache_.end()) {
        const std::string_view entity = entityNameView(pfad);
        cache = std::find_if(vorkommenCache_.begin(), vorkommenCache_.end(),
                             [&](const VorkommenCache& c) { return c.entity == entity; });
        // An entry first made without metadata gets its root container now, so that later values
        // find it by pointer instead of comparing names.
        if (cache != vorkommenCache_.end() && cache->wurzel == nullptr) {
            cache->wurzel = wurzel;
        }
    }
    if (cache == vorkommenCache_.end()) {
        std::string name(entityNameView(pfad));
        // The map element is fetched before the name is moved into the cache entry. The cache
        // keeps pointers to the element and to its set for the USB number, so neither may be
        // removed while the cache exists.
        VorkommenProUsb* vorkommen = &vorkommen_[name];
        vorkommenCache_.push_back(
            VorkommenCache{wurzel, std::move(name), vorkommen, usb, &(*vorkommen)[usb], std::nullopt});
        cache = vorkommenCache_.end() - 1;
    } else if (cache->usb != usb) {
        // The last repetition must be forgotten together with the old USB number. After repetition
        // 1 under USB 1, repetition 1 under USB 2 would otherwise look already noted and be left
        // out.
        cache->usb = usb;
        cache->wiederholungen = &(*cache->vorkommen)[usb];
        cache->wiederholung.reset();
    }
    if (cache->wiederholung != wiederholung) {
        cache->wiederholungen->insert(wiederholung);
        cache->wiederholung = wiederholung;
    }
}

// The maxima are built on demand. zeilenVerarbeitet_ remembers how far the sources were processed,
// so a call handles what was added since the last one, and a run that does not ask pays nothing
// beyond the list of positions.
const std::map<std::string, std::map<std::vector<int>, int>>& CheckRunState::getZeilenMaxima() const
{
    std::vector<int> schicht;
    for (; zeilenVerarbeitet_ < zeilenQuellen_.size(); ++zeilenVerarbeitet_) {
        // A field occurrence with indices: the layer vector of its container, then its row.
        const Eintrag& eintrag = eintraege_[zeilenQuellen_[zeilenVerarbeitet_]];
        const int* indices = indicesVon(eintrag);
        // The layer is the USB number followed by all indices but the row. A field with USB 1 and
        // {2, 3, 5} raises the maximum of layer {1, 2, 3} to at least 5. Sources have at least one
        // index, so the subtraction cannot go below zero.
        schicht.assign(1, eintrag.usb);
        schicht.insert(schicht.end(), indices, indices + eintrag.anzahl - 1);
        int& zeile = zeilenMaxima_[*eintrag.name][schicht];
        zeile = std::max(zeile, indices[eintrag.anzahl - 1]);
    }
    return zeilenMaxima_;
}

// Just collects the error. Status queries do not see it until uebernehmeFormalFehler has run.
void CheckRunState::addFormalFehler(const IIdentifier* id)
{
    if (id != nullptr) {
        formalFehler_.insert(RtExternalIdentifier(id));
    }
}

void CheckRunState::addUnbekanntesFeld(const IIdentifier* id)
{
    if (id != nullptr) {
        unbekannteFelder_.emplace(id->getName(), RtExternalIdentifier(id));
    }
}

// Marks the enclosing containers from the inside out. The walk may stop at one already marked,
// since the pass that marked it went on to everything around it. Three errors in one container
// thus climb to the top once.
void CheckRunState::markiereContainer(const RtInternalIdentifier& id, const std::string& pfad)
{
    auto container = containerOf(id, pfad);
    while (container && fehlerhafteContainer_.insert(*container).second) {
        // The slot's flag has to go with the set: lookups check the flag first and skip the set
        // when it is missing.
        slotFuer(container->getName(), nullptr, nullptr).containerMarke = true;
        const std::string containerPfad = container->getName();
        container = containerOf(*container, containerPfad);
    }
}

// Turns the collected errors into marks on fields and containers. Creating the slots here matters
// even for fields without a value, because a name without a slot counts as unmarked.
void CheckRunState::uebernehmeFormalFehler()
{
    for (const RtExternalIdentifier& fehler : formalFehler_) {
        const std::string& name = metaDaten_->getEindeutigenNamen(fehler.getName());
        const auto& indices = fehler.getIndices();
        RtInternalIdentifier id(name, std::vector<int>(indices.begin(), indices.end()), fehler.getUsb());
        // The identifier is built with the external USB number first, as the conversion takes it
        // from there. The marks need the internal number, since queries use that one.
        id.setUsb(usbNumbering_.toInternal(id));
        fehlerhafteFelder_.insert(id);
        const MetaFeld* feld = eindeutigesFeld(name);
        slotFuer(name, feld, nullptr).feldMarke = true;
        markiereContainer(id, metaPfad(name, feld));
        // The semantic table must know about faulty index fields too: isVerwendbar asks it when a
        // semantic index finds no match.
        if (feld != nullptr ? feld->isIndexFeld() : metaDaten_->istIndexFeld(name)) {
            semanticTable_.markiereFehlerhaft(id);
        }
    }
}

// Registers the format's default for index fields that the table reports as missing, so that
// semantic indices can match them. Fields without a format are left out.
void CheckRunState::ergaenzeIndexStandardwerte()
{
    for (const RtInternalIdentifier& id : semanticTable_.fehlendeIndexFelder()) {
        IFormatDefinition* format = metaDaten_->getFormatDefinition(id.getName());
        if (format == nullptr) {
            continue;
        }
        // Here the value comes first and the raw value is derived from it by the format. Both then
        // take the normal way through addWert, so the default also counts in the maxima and
        // occurrences.
        const std::string wert = boost::any_cast<std::string>(*format->getParameter(keys::SValue));
        const std::string rohwert =
            format->convert(wert, *darstellung_, true, modus_ != nullptr ? modus_->defdatenSteuernummer : nullptr);
        addWert(id, rohwert, wert);
    }
}

// Replaces the first open index by the one whose index field has the wanted value. For {2, open,
// 1} the place is 1, the parents are {2}, and the group is the container path at level 1. Without
// a semantic index or an open place the identifier comes back unchanged.
RtInternalIdentifier CheckRunState::resolve(const RtInternalIdentifier& id) const
{
    const SemanticIndexSpec& semantisch = id.getSemanticIndex();
    if (semantisch.isNone()) {
        return id;
    }
    const auto position = positionOffen(id.getIndices());
    if (position == id.getIndices().size()) {
        return id;
    }
    const std::string gruppe = containerPathAtLevel(metaDaten_->getPfadName(id.getName()), static_cast<int>(position));
    const std::vector<int> eltern(id.getIndices().begin(), id.getIndices().begin() + static_cast<std::ptrdiff_t>(position));
    std::string text;
    if (semantisch.isIdentifier() && semantisch.getIdentifier() != nullptr) {
        // The wanted text is itself a value of this run. getWert resolves that identifier in turn
        // if it has a semantic index of its own, and gives an empty text if there is no value.
        text = getWert(*semantisch.getIdentifier());
    } else if (semantisch.isText()) {
        text = semantisch.getText();
    }
    RtInternalIdentifier aufgeloest = id;
    id.withIndex(aufgeloest, static_cast<int>(position), semanticTable_.resolve(gruppe, eltern, text));
    return aufgeloest;
}

bool CheckRunState::hasWert(const RtInternalIdentifier& id) const
{
    if (id.getSemanticIndex().isNone()) {
        return findePosition(id) != kKeinEintrag;
    }
    return findePosition(resolve(id)) != kKeinEintrag;
}

const std::string& CheckRunState::getRohwert(const RtInternalIdentifier& id) const
{
    // The common case without a semantic index avoids the copy that resolve makes. The result
    // refers to the entry or to the shared empty text, so check hasWert where the two must be told
    // apart.
    const Eintrag* eintrag = id.getSemanticIndex().isNone() ? finde(id) : finde(resolve(id));
    return eintrag == nullptr ? leererText() : eintrag->rohwert;
}

// Without an attribute this is the entry's value. With one it is the attribute that the string
// format's enumeration holds for that value, or an empty text when the field has no such format.
const std::string& CheckRunState::getWert(const RtInternalIdentifier& id) const
{
    const Eintrag* eintrag = id.getSemanticIndex().isNone() ? finde(id) : finde(resolve(id));
    if (eintrag == nullptr) {
        return leererText();
    }
    if (id.getAttribute().empty()) {
        return eintrag->wert;
    }
    const auto* format = dynamic_cast<const FormatDefinitionString*>(metaDaten_->getFormatDefinition(id.getName()));
    std::string attribut =
        format != nullptr ? format->getEnumerationAttribut(eintrag->wert, id.getAttribute()) : std::string();
    // eintrag points into the contiguous eintraege_, so the difference is its position. Unlike the
    // pointer it remains a valid key when the entries move.
    const auto position = static_cast<std::uint32_t>(eintrag - eintraege_.data());
    // The attribute is kept because the function returns a reference. Asking again for the same
    // entry and attribute computes it anew and overwrites the same element.
    auto& gespeichert = attributWerte_[std::make_pair(position, id.getAttribute())];
    gespeichert = std::move(attribut);
    return gespeichert;
}

// The slot's flags only say that some occurrence of the name is marked; the sets decide about this
// one. Names without a flag are thus settled without searching a set.
inline bool CheckRunState::markiertImSlot(const Feldslot& slot, const RtInternalIdentifier& id,
                                          bool withContainers) const
{
    if (slot.feldMarke && fehlerhafteFelder_.count(id) != 0) {
        return true;
    }
    return withContainers && slot.containerMarke && fehlerhafteContainer_.count(id) != 0;
}

bool CheckRunState::isMarkiert(const RtInternalIdentifier& id, bool withContainers) const
{
    // A run without marks ends here, before even the slot is looked up.
    if (fehlerhafteFelder_.empty() && fehlerhafteContainer_.empty()) {
        return false;
    }
    // Most occurrences the rules ask about have a name without any mark: the slot tells.
    const Feldslot* slot = slotVon(id);
    return slot != nullptr && markiertImSlot(*slot, id, withContainers);
}

// A mark outweighs a value: a marked occurrence is kNichtVerwendbar even when an entry exists.
// Without a semantic index a single slot lookup answers both questions.
int CheckRunState::getFeldStatus(const RtInternalIdentifier& id, bool withContainers) const
{
    if (!id.getSemanticIndex().isNone()) {
        if (!isVerwendbar(id, withContainers)) {
            return kNichtVerwendbar;
        }
        return hasWert(id) ? kVerwendbarMitWert : kVerwendbarOhneWert;
    }
    // Every name with a value or a mark has a slot.
    const Feldslot* slot = slotVon(id);
    if (slot == nullptr) {
        return kVerwendbarOhneWert;
    }
    if (markiertImSlot(*slot, id, withContainers)) {
        return kNichtVerwendbar;
    }
    return findeImSlot(*slot, id) != kKeinEintrag ? kVerwendbarMitWert : kVerwendbarOhneWert;
}

// Must order exactly as the comparison with a full identifier does, since it searches vectors that
// were sorted by that one.
int CheckRunState::vergleiche(const Schluessel& schluessel, const Kurzkennung& kurz)
{
    if (schluessel.usb != kurz.usb) {
        return schluessel.usb < kurz.usb ? -1 : 1;
    }
    if (schluessel.anzahl != kurz.anzahl) {
        return schluessel.anzahl < kurz.anzahl ? -1 : 1;
    }
    // Equal counts of at most kKurz: the slot's key holds every index.
    for (std::size_t i = 0; i < kurz.anzahl; ++i) {
        if (schluessel.indices[i] != kurz.indices[i]) {
            return schluessel.indices[i] < kurz.indices[i] ? -1 : 1;
        }
    }
    return 0;
}

inline bool CheckRunState::gleich(const Schluessel& schluessel, const Kurzkennung& kurz)
{
    // USB number, count and the six indices as one block of 32 bytes: both keys leave the
    // indices beyond their count at 0 (a slot's key of more than six has another count).
    static_assert(offsetof(Schluessel, anzahl) == offsetof(Schluessel, usb) + 4 &&
                      offsetof(Schluessel, indices) == offsetof(Schluessel, usb) + 8 &&
                      offsetof(Kurzkennung, anzahl) == offsetof(Kurzkennung, usb) + 4 &&
                      offsetof(Kurzkennung, indices) == offsetof(Kurzkennung, usb) + 8 &&
                      sizeof(Schluessel::indices) == sizeof(Kurzkennung::indices),
                  "both keys hold USB number, count and indices in the same layout");
    // The comparison starts at the USB number, so the position of the entry in the slot's key does
    // not take part.
    return std::memcmp(&schluessel.usb, &kurz.usb, 8 + sizeof(kurz.indices)) == 0;
}

// sucheImSlot for a slot kept as one key or a sorted vector (not as a map).
[[gnu::noinline]] std::uint32_t CheckRunState::sucheImSlot(const Feldslot& slot, const Kurzkennung& kurz) const
{
    // Does not look into slot.gross, so callers must rule out a map first, as findeKurz does.
    const std::vector<Schluessel>& mehrere = slot.mehrere;
    const auto stelle =
        std::lower_bound(mehrere.begin(), mehrere.end(), kurz,
                         [](const Schluessel& schluessel, const Kurzkennung& k) { return vergleiche(schluessel, k) < 0; });
    if (stelle == mehrere.end() || !gleich(*stelle, kurz)) {
        return kKeinEintrag;
    }
    slot.zuletzt = static_cast<std::uint32_t>(stelle - mehrere.begin());
    return stelle->eintrag;
}

inline std::uint32_t CheckRunState::findeKurz(const Kurzkennung& kurz, bool withContainers, int& status) const
{
    static_assert(Kurzkennung::kIndices == kKurz, "a compact key fits a slot's key");
    // The key alone serves a numbered field whose slot holds neither marks nor a map: the
    // identifier, its indices and the field's metadata stay untouched.
    status = kNachKennung;
    // The number must be in range and the name in the table must match the key's. Otherwise status
    // stays kNachKennung, which tells the caller to ask again with the full identifier.
    const int nummer = kurz.feldNummer;
    if (namen_ == nullptr || nummer < 0 || static_cast<std::size_t>(nummer) >= namen_->size() ||
        !kurz.hatNamen((*namen_)[static_cast<std::size_t>(nummer)])) {
        return kKeinEintrag;
    }
    const std::uint32_t position = nummernSlots_[static_cast<std::size_t>(nummer)];
    // No slot means neither a value nor a mark, so the answer is already final.
    if (position == 0) {
        status = kVerwendbarOhneWert;
        return kKeinEintrag;
    }
    const Feldslot& slot = slots_[position - 1];
    // These cases need the full identifier: a mark has to be checked for the exact occurrence, and
    // a map is searched with a complete index list. A container mark is no obstacle when the
    // caller ignores containers.
    if (slot.feldMarke || (withContainers && slot.containerMarke) || slot.gross != nullptr) {
        return kKeinEintrag;
    }
    const std::uint32_t eintrag = findeNahe(slot, kurz);
    status = eintrag != kKeinEintrag ? kVerwendbarMitWert : kVerwendbarOhneWert;
    return eintrag;
}

// kurz and id must describe the same occurrence, because either of them may end up giving the
// answer.
int CheckRunState::getFeldStatus(const Kurzkennung& kurz, const RtInternalIdentifier& id, bool withContainers) const
{
    int status = kNachKennung;
    findeKurz(kurz, withContainers, status);
    return status != kNachKennung ? status : getFeldStatus(id, withContainers);
}

// Delivers value and status in one lookup. The text is empty both without a value and for an
// unusable occurrence, so callers need status to tell these apart.
const std::string& CheckRunState::getWert(const Kurzkennung& kurz, const RtInternalIdentifier& id,
                                          bool withContainers, int& status) const
{
    const std::uint32_t eintrag = findeKurz(kurz, withContainers, status);
    if (status == kNachKennung) {
        status = getFeldStatus(id, withContainers);
        return status == kVerwendbarMitWert ? getWert(id) : leererText();
    }
    return eintrag != kKeinEintrag ? eintraege_[eintrag].wert : leererText();
}

// With a semantic index more than the occurrence itself can be faulty: the identifier supplying
// the wanted text, the index field that is searched, and the occurrence finally found are each
// checked.
bool CheckRunState::isVerwendbar(const RtInternalIdentifier& id, bool withContainers) const
{
    const SemanticIndexSpec& semantisch = id.getSemanticIndex();
    if (semantisch.isNone()) {
        return !isMarkiert(id, withContainers);
    }
    if (semantisch.isIdentifier() && semantisch.getIdentifier() != nullptr &&
        isMarkiert(*semantisch.getIdentifier(), withContainers)) {
        return false;
    }
    const auto& indices = id.getIndices();
    const auto position = positionOffen(indices);
    bool indexFeldFehlerhaft = false;
    if (position < indices.size()) {
        const std::string gruppe =
            containerPathAtLevel(metaDaten_->getPfadName(id.getName()), static_cast<int>(position));
        const auto& indexFelder = metaDaten_->getIndexFelder(gruppe);
        if (!indexFelder.empty()) {
            // Builds the index field's own identifier at the open level. For {2, open, 4} the open
            // place is 1, the slice limit is 3, and the last index is then set to 1 as the row.
            std::vector<int> feldIndices = slice(indices, 0, static_cast<unsigned>(position + 2));
            feldIndices.back() = 1;
            const RtInternalIdentifier indexFeld(
                boost::any_cast<const std::string&>(indexFelder.front()->getWert(keys::UniqueName)), feldIndices,
                kKeineUsb);
            if (isMarkiert(indexFeld, withContainers)) {
                return false;
            }
            // Does not decide anything yet. Faulty index fields matter only if the search finds no
            // match, because the wanted one may then be among them.
            indexFeldFehlerhaft = semanticTable_.isFehlerhaft(indexFeld);
        }
    }
    const RtInternalIdentifier aufgeloest = resolve(id);
    const auto& aufgeloesteIndices = aufgeloest.getIndices();
    const bool nichtGefunden = std::find(aufgeloesteIndices.begin(), aufgeloesteIndices.end(),
                                         kIndexSemantischNichtGefunden) != aufgeloesteIndices.end();
    // An index value that was not found normally leaves the occurrence usable, just without a
    // value. With a faulty index field that conclusion would be unfounded, so it counts as not
    // usable.
    if (nichtGefunden && indexFeldFehlerhaft) {
        return false;
    }
    return !isMarkiert(aufgeloest, withContainers);
}

RtExternalIdentifier CheckRunState::toExternalIdentifier(const RtInternalIdentifier& id) const
{
    RtExternalIdentifier out(std::string(), std::vector<long>(), kKeineUsb);
    toExternalIdentifier(id, out);
    return out;
}

// Writes into an object of the caller, which can be reused from one finding to the next. Name and
// path come from the original identifier, indices and USB number from the resolved one.
void CheckRunState::toExternalIdentifier(const RtInternalIdentifier& id, RtExternalIdentifier& out) const
{
    // Every finding asks for this; most occurrences have no semantic index and need no
    // resolved copy.
    // The path by the field number when it names the field, so without a lookup of the name.
    const auto extern_ = [this, &id, &out](const RtInternalIdentifier& aufgeloest) {
        const MetaFeld* feld = nummerntreffer(id.getFeldNummer(), id.getName());
        out.setze(feld != nullptr ? feld->getPfadName() : metaDaten_->getPfadName(id.getName()),
                  aufgeloest.getIndices(), usbNumbering_.toExternal(aufgeloest));
    };
    if (id.getSemanticIndex().isNone()) {
        extern_(id);
    } else {
        extern_(resolve(id));
    }
}

// The pointers lead to elements of formalFehler_, which keeps ownership; they must not be used
// after this state is gone.
void CheckRunState::getFormalFehlerIdentifiers(std::set<const IIdentifier*>& out) const
{
    for (const RtExternalIdentifier& fehler : formalFehler_) {
        out.insert(&fehler);
    }
}

int CheckRunState::getMaxIndex(unsigned level) const { return level < maxIndex_.size() ? maxIndex_[level] : 1; }

// Level 0 stands for the USB number and the container levels follow shifted by one, so level 2
// reads maxIndex_[1].
int CheckRunState::getMaxIndexOderUsb(int level) const
{
    return level == 0 ? maxUsb_ : getMaxIndex(static_cast<unsigned>(level - 1));
}

// Where the metadata name USB index fields, the numbers come from usbNumbering_ and its count
// applies; otherwise it is the highest number seen. If no registered field or container permits a
// USB number the result is 0.
int CheckRunState::getMaxUsb() const
{
    if (!usesUsb_) {
        return 0;
    }
    if (!metaDaten_->getUsbIndexFeldNamen().empty()) {
        return usbNumbering_.getAnzahl();
    }
    return maxUsb_;
}

// Null means that no occurrence with indices was registered for the entity; values without indices
// leave no trace here.
const CheckRunState::VorkommenProUsb* CheckRunState::getVorkommen(const std::string& entityName) const
{
    const auto it = vorkommen_.find(entityName);
    return it == vorkommen_.end() ? nullptr : &it->second;
}

bool CheckRunState::hasVorkommen(const std::string& entityName) const
{
    const VorkommenProUsb* vorkommen = getVorkommen(entityName);
    return vorkommen != nullptr && !vorkommen->empty();
}

// Counts the repetitions noted, not the highest one: if 1 and 3 were given under a USB number, the
// result is 2.
int CheckRunState::countVorkommen(const std::string& entityName, int usb) const
{
    const VorkommenProUsb* vorkommen = getVorkommen(entityName);
    if (vorkommen == nullptr) {
        return 0;
    }
    const auto it = vorkommen->find(usb);
    return it == vorkommen->end() ? 0 : static_cast<int>(it->second.size());
}

// The result is 0 for an empty list or when none of the entities occurs.
int CheckRunState::getHoechsteUsb(const std::vector<std::string>& entityNamen) const
{
    int hoechste = 0;
    for (const auto& name : entityNamen) {
        hoechste = std::max(hoechste, getHoechsteUsbVon(name));
    }
    return hoechste;
}

int CheckRunState::getHoechsteUsbVon(const std::string& entityName) const
{
    const VorkommenProUsb* vorkommen = getVorkommen(entityName);
    // The map is ordered by USB number, so its last key is the highest. A negative key is raised
    // to 0.
    return vorkommen != nullptr && !vorkommen->empty() ? std::max(0, vorkommen->rbegin()->first) : 0;
}

// Serves groups at the top level: the path is the name with a leading slash, and there are no
// parent indices to narrow the search.
int CheckRunState::resolveGroupIndex(const std::string& groupName, const std::string& indexWert) const
{
    return semanticTable_.resolve("/" + groupName, std::vector<int>(), indexWert);
}

} // namespace korvelrules_51_0
