#pragma once
// Everything one validation run knows about the declaration after the formal check:
// values and formal errors by occurrence, repetition maxima, the occurrences per
// top-level entity, unknown field names and the caller's application conditions.
// Filled once by the formal check, then only read by the rules of the same run.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/RtInternalIdentifier.h"
#include "korvelrules/runtime/Kurzkennung.h"
#include "korvelrules/runtime/OccurrenceIndex.h"
#include "korvelrules/runtime/SemanticIndexTable.h"
#include "korvelrules/runtime/UsbNumbering.h"

namespace korvelrules_51_0 {

class DarstellungsOptionen;
class IApplikationsBed;
class IDaten;
class IFormatDefinition;
class IIdentifier;
class IMetaDataValidierung;
class MetaContainer;
class MetaDataValidierungIntern;
class MetaFeld;
class ValidierungsModus;

// The run state's hash of identifiers: name, USB number and indices (the semantic index
// is left out, equal keys still hash alike). The identifiers' own hash walks the name byte
// by byte. Not noexcept on purpose: the standard library then keeps each node's hash code,
// so that lookups compare only keys of the same hash and growing the map does not hash again.
struct WertSchluesselHash {
    std::size_t operator()(const RtInternalIdentifier& id) const;
};

class CheckRunState {
public:
    using ApplikationsBedingungen = std::map<std::string, IApplikationsBed*>;
    // USB number -> the first repetition indices seen under it.
    using VorkommenProUsb = std::map<int, std::set<int>>;

    // The three objects are not owned and outlive the run state.
    CheckRunState(IMetaDataValidierung* metaDaten, const ValidierungsModus* modus,
                  const DarstellungsOptionen* darstellung);
    CheckRunState(const CheckRunState&) = delete;
    CheckRunState& operator=(const CheckRunState&) = delete;

    // Set-up.
    void setDaten(IDaten* daten) { daten_ = daten; }
    IDaten* getDaten() const { return daten_; }
    void setApplikationsBedingungen(const ApplikationsBedingungen& bedingungen);
    // Null when absent.
    IApplikationsBed* getApplikationsBedingung(const std::string& name) const;

    // Filling, by the formal check only. The first registration of an occurrence wins.
    void addWert(const RtInternalIdentifier& id, const std::string& rohwert, const std::string& wert);
    // The same with the field's metadata already at hand (null for a container).
    void addWert(const RtInternalIdentifier& id, const std::string& rohwert, const std::string& wert,
                 const MetaFeld* feld);
    // The same taking over the texts, with the metadata of the field or of the container at
    // hand (both null: looked up by name). The entry keeps the identifier's parts, not it.
    void addWert(RtInternalIdentifier&& id, std::string&& rohwert, std::string&& wert, const MetaFeld* feld,
                 const MetaContainer* container);
    // The same with the identifier given by its parts (no semantic index, no attribute):
    // no identifier is built for it.
    void addWert(const std::string& name, const int* indices, std::size_t anzahl, int usb, std::string&& rohwert,
                 std::string&& wert, const MetaFeld* feld, const MetaContainer* container);
    // Room for this many more values, so that a batch of additions does not rehash.
    void reserveWerte(std::size_t anzahl);
    void addFormalFehler(const IIdentifier* id);
    void addUnbekanntesFeld(const IIdentifier* id);
    // Turns the formal errors into marked occurrences and marked enclosing containers.
    void uebernehmeFormalFehler();
    // Registers standard values of index fields a declaration left out.
    void ergaenzeIndexStandardwerte();
    UsbNumbering& getUsbNumbering() { return usbNumbering_; }

    // Queries.
    // A copy with a semantic index replaced by the repetition it stands for (-5 when none).
    RtInternalIdentifier resolve(const RtInternalIdentifier& id) const;
    bool hasWert(const RtInternalIdentifier& id) const;
    const std::string& getRohwert(const RtInternalIdentifier& id) const;
    // The stored form, or with an attribute the attribute of it; the empty text when absent.
    const std::string& getWert(const RtInternalIdentifier& id) const;
    bool isMarkiert(const RtInternalIdentifier& id, bool withContainers) const;
    // Whether the rules may use the occurrence.
    bool isVerwendbar(const RtInternalIdentifier& id, bool withContainers) const;
    // The metadata's field that a field number stands for, when it is the field of that
    // name; null otherwise (then the name has to be looked up).
    const MetaFeld* feldMitNummer(int nummer, const std::string& name) const;
    const MetaFeld* feldMitNummer(const RtInternalIdentifier& id) const
    {
        return feldMitNummer(id.getFeldNummer(), id.getName());
    }
    // The format of that field (feldMitNummer(...)->getFormatDefinition()), without reaching
    // the field; null when the number does not stand for the name.
    const IFormatDefinition* formatMitNummer(int nummer, const std::string& name) const;
    // kVerwendbarMitWert, kVerwendbarOhneWert or kNichtVerwendbar: isVerwendbar, then hasWert,
    // in one lookup.
    static constexpr int kVerwendbarMitWert = 0;
    static constexpr int kVerwendbarOhneWert = 1;
    static constexpr int kNichtVerwendbar = 2;
    int getFeldStatus(const RtInternalIdentifier& id, bool withContainers) const;
    // The same for an occurrence given also by its compact key (Kurzkennung::von(id)): found
    // through the key alone where it can be, else through the identifier.
    int getFeldStatus(const Kurzkennung& kurz, const RtInternalIdentifier& id, bool withContainers) const;
    // The field state of that occurrence in status, and its stored form (getWert) when the
    // state is kVerwendbarMitWert, else the empty text: one lookup for both.
    const std::string& getWert(const Kurzkennung& kurz, const RtInternalIdentifier& id, bool withContainers,
                               int& status) const;
    RtExternalIdentifier toExternalIdentifier(const RtInternalIdentifier& id) const;
    // The same into out, reusing out's storage (one per finding otherwise costs two allocations).
    void toExternalIdentifier(const RtInternalIdentifier& id, RtExternalIdentifier& out) const;
    // Pointers valid while the run state lives.
    void getFormalFehlerIdentifiers(std::set<const IIdentifier*>& out) const;
    // maxIndex[level], 1 beyond its end.
    int getMaxIndex(unsigned level) const;
    // Level 0 gives the highest USB number, other levels getMaxIndex(level - 1).
    int getMaxIndexOderUsb(int level) const;
    int getMaxZeile() const { return maxZeile_; }
    int getMaxUsb() const;
    // Null when the entity has no occurrences.
    const VorkommenProUsb* getVorkommen(const std::string& entityName) const;
    bool hasVorkommen(const std::string& entityName) const;
    int countVorkommen(const std::string& entityName, int usb) const;
    int getHoechsteUsb(const std::vector<std::string>& entityNamen) const;
    int getHoechsteUsbVon(const std::string& entityName) const;
    // The repetition of the top-level group "/" + groupName whose index field has the value, -5 when none.
    int resolveGroupIndex(const std::string& groupName, const std::string& indexWert) const;
    OccurrenceIndex* getOccurrenceIndex() { return &occurrenceIndex_; }
    const SemanticIndexTable& getSemanticTable() const { return semanticTable_; }
    const UsbNumbering& getUsbNumbering() const { return usbNumbering_; }
    IMetaDataValidierung* getMetaDaten() const { return metaDaten_; }
    const ValidierungsModus* getModus() const { return modus_; }
    const DarstellungsOptionen* getDarstellung() const { return darstellung_; }
    const std::map<std::string, RtExternalIdentifier>& getUnbekannteFelder() const { return unbekannteFelder_; }
    const std::set<RtInternalIdentifier>& getFehlerhafteFelder() const { return fehlerhafteFelder_; }
    // Field unique name -> (USB number, indices without the last) -> highest last index.
    const std::map<std::string, std::map<std::vector<int>, int>>& getZeilenMaxima() const;

private:
    const MetaFeld* eindeutigesFeld(const std::string& name) const;
    std::string metaPfad(const std::string& name, const MetaFeld* feld) const;
    // Appends an entry for the occurrence id and registers it; the entry is taken back when
    // its key is known already (the first registration wins) or when registering fails.
    // pfad is the metadata path of the field or container; container, when not null, its
    // metadata.
    void aufnehmen(const RtInternalIdentifier& id, std::string&& rohwert, std::string&& wert, const MetaFeld* feld,
                   const std::string& pfad, const MetaContainer* container);
    // The same with the path taken from the field or the container (both null: looked up
    // by name).
    void aufnehmen(const RtInternalIdentifier& id, std::string&& rohwert, std::string&& wert, const MetaFeld* feld,
                   const MetaContainer* container);
    // Registers the entry just appended for id; false when its key was known already.
    bool eintragen(const RtInternalIdentifier& id, const MetaFeld* feld, const std::string& pfad,
                   const MetaContainer* container);
    // The text an entry of that name points at: the field's or the container's own when it
    // has that name, else a copy kept in eigeneNamen_.
    const std::string* namenstext(const std::string& name, const MetaFeld* feld, const MetaContainer* container);
    // wurzel, when not null, is the root container of pfad.
    void merkeVorkommen(const std::string& pfad, const MetaContainer* wurzel, int usb, int wiederholung);
    void markiereContainer(const RtInternalIdentifier& id, const std::string& pfad);

    // The values: every registered occurrence once, in order of registration, and per name
    // (field or container) a slot with the positions of its occurrences in key order. The
    // rules ask several hundred times per declaration for occurrences, mostly of a field with
    // one occurrence or none: the slot of a field is found by its number in the metadata,
    // which the occurrence carries as a hint, and the occurrence among few of the same name
    // without hashing a text.
    // An entry keeps the occurrence's parts, not a whole identifier: a field's name points
    // at the metadata's text, the indices stand in one list shared by all entries, and the
    // texts are moved in. Building and dropping an identifier per value cost an index vector
    // (and for a container path a name) to allocate and to free.
    struct Eintrag {
        const std::string* name;  // the metadata's text, or one of eigeneNamen_
        std::uint32_t indexStart; // the indices: indexListe_[indexStart, indexStart + anzahl)
        std::uint32_t anzahl;
        int usb;
        std::string rohwert;
        std::string wert;
    };
    const int* indicesVon(const Eintrag& eintrag) const { return indexListe_.data() + eintrag.indexStart; }
    static constexpr std::uint32_t kKeinEintrag = 0xFFFFFFFFu;
    // An occurrence's key within its name, kept in the slot so that a lookup compares in
    // place without reaching the entry: USB number, index count and the first kKurz indices
    // (the form's deepest fields have six); indices beyond are compared through the entry.
    static constexpr std::size_t kKurz = 6;
    struct Schluessel {
        std::uint32_t eintrag = kKeinEintrag;
        int usb = 0;
        std::uint32_t anzahl = 0;
        int indices[kKurz] = {};
    };
    struct Feldslot {
        // The one occurrence while the name has only one; with more, all are in mehrere,
        // in key order (USB number, index count, indices), or in gross.
        Schluessel einzel;
        bool feldMarke = false;      // some marked occurrence has this name
        bool containerMarke = false; // some marked container has this name
        // Where in mehrere the last lookup found its key: rules mostly walk repetitions in
        // order, so the next lookup often asks for that key or the next one.
        mutable std::uint32_t zuletzt = 0;
        std::vector<Schluessel> mehrere;
        // Instead of mehrere once a name with many occurrences got one out of key order:
        // inserting into the middle of a long vector would make a sender's reversed
        // repetitions cost quadratic time. Key: USB number and indices.
        std::unique_ptr<std::map<std::pair<int, std::vector<int>>, std::uint32_t>> gross;
    };
    // mehrere with this many keys turns into gross at an insertion out of key order.
    static constexpr std::size_t kGrossAb = 64;
    // The field whose slot a name has by number: feld when it has that name, else the
    // metadata's field of that name; null when the name's slot is kept by name.
    const MetaFeld* nummernFeld(const std::string& name, const MetaFeld* feld) const;
    // The metadata's container of a path: container when it has that path.
    const MetaContainer* containerVon(const std::string& name, const MetaContainer* container) const;
    // The metadata's field of that number when it has that name, else null.
    const MetaFeld* nummerntreffer(int nummer, const std::string& name) const;
    // Whether the metadata's field of that number has that name.
    bool nummerTrifft(int nummer, const std::string& name) const;
    // The same as vergleiche and gleich for a compact key (at most kKurz indices).
    static int vergleiche(const Schluessel& schluessel, const Kurzkennung& kurz);
    static bool gleich(const Schluessel& schluessel, const Kurzkennung& kurz);
    // For a slot without a map.
    std::uint32_t sucheImSlot(const Feldslot& slot, const Kurzkennung& kurz) const;
    // The position of the entry of a compact key's occurrence (kKeinEintrag when it has no
    // value), with status set as getFeldStatus answers; status kNachKennung when the key
    // cannot answer and the identifier has to be asked.
    static constexpr int kNachKennung = -1;
    std::uint32_t findeKurz(const Kurzkennung& kurz, bool withContainers, int& status) const;
    // findeImSlot for either kind of key.
    template <typename Kennung>
    std::uint32_t findeNahe(const Feldslot& slot, const Kennung& kennung) const;
    // The slot of the identifier's name, null when the run has none for it.
    const Feldslot* slotVon(const RtInternalIdentifier& id) const;
    const Feldslot* slotNachName(const std::string& name) const;
    // The slot of a name, created when missing; feld or container, when not null, is the
    // field or the container of that name at hand.
    Feldslot& slotFuer(const std::string& name, const MetaFeld* feld, const MetaContainer* container);
    std::uint32_t neuerSlot();
    Schluessel schluesselVon(const RtInternalIdentifier& id, std::uint32_t eintrag) const;
    // Negative, zero or positive as the key is before, equal to or after the identifier's.
    int vergleiche(const Schluessel& schluessel, const RtInternalIdentifier& id) const;
    bool gleich(const Schluessel& schluessel, const RtInternalIdentifier& id) const;
    // The position of the occurrence's entry, kKeinEintrag when it has no value.
    std::uint32_t findePosition(const RtInternalIdentifier& id) const;
    std::uint32_t findeImSlot(const Feldslot& slot, const RtInternalIdentifier& id) const;
    std::uint32_t sucheImSlot(const Feldslot& slot, const RtInternalIdentifier& id) const;
    // The same for an identifier without a semantic index, as an entry (null when none).
    const Eintrag* finde(const RtInternalIdentifier& id) const;
    bool markiertImSlot(const Feldslot& slot, const RtInternalIdentifier& id, bool withContainers) const;
    // The position of the entry of the last entry's key (id's): the last entry's own for a
    // new key, else the one registered first.
    std::uint32_t trageEin(const RtInternalIdentifier& id, const MetaFeld* feld, const MetaContainer* container);

    std::vector<Eintrag> eintraege_;
    std::vector<int> indexListe_;
    // Names of entries that are neither a field's unique name nor a container's path of the
    // metadata at hand; a unique_ptr each, so that their texts stay where entries point.
    std::vector<std::unique_ptr<std::string>> eigeneNamen_;
    // The identifier of a value given by its parts, refilled for each such value without
    // allocating again.
    RtInternalIdentifier arbeit_{std::string(), std::vector<int>(), 0};
    // The slots, found for the metadata's fields by number (when its numbering allows:
    // position + 1, 0 for none yet), for its containers by their metadata, for every other
    // name by the name.
    std::vector<Feldslot> slots_;
    const std::vector<const MetaFeld*>* nummern_ = nullptr;
    // The unique names of nummern_ as words, null when the metadata has none.
    const std::vector<Namenswort>* namen_ = nullptr;
    // Their formats, null with namen_.
    const std::vector<const IFormatDefinition*>* formate_ = nullptr;
    std::vector<std::uint32_t> nummernSlots_;
    std::unordered_map<std::string, std::uint32_t> namensSlots_;
    std::vector<std::pair<const MetaContainer*, std::uint32_t>> containerSlots_;
    // Occurrences registered with a semantic index (equal only to identifiers with the same
    // one), to their entry.
    std::unordered_map<RtInternalIdentifier, std::uint32_t, WertSchluesselHash> mitSemantik_;
    // Built on request from the field occurrences recorded in zeilenQuellen_ (entry
    // positions); zeilenVerarbeitet_ of them are in already.
    mutable std::map<std::string, std::map<std::vector<int>, int>> zeilenMaxima_;
    std::vector<std::uint32_t> zeilenQuellen_;
    mutable std::size_t zeilenVerarbeitet_ = 0;
    std::set<RtInternalIdentifier> fehlerhafteFelder_;
    std::set<RtExternalIdentifier> formalFehler_;
    std::map<std::string, RtExternalIdentifier> unbekannteFelder_;
    int maxZeile_ = 0;
    std::map<std::string, VorkommenProUsb> vorkommen_;
    // Per entity its entry of vorkommen_, with the USB set and repetition it took last:
    // a form has few entities, and the values of one come mostly together.
    struct VorkommenCache {
        const MetaContainer* wurzel; // the entity's root container, null without metadata
        std::string entity;
        VorkommenProUsb* vorkommen;
        int usb;
        std::set<int>* wiederholungen;
        std::optional<int> wiederholung;
    };
    std::vector<VorkommenCache> vorkommenCache_;
    IDaten* daten_ = nullptr;
    ApplikationsBedingungen applikationsBedingungen_;
    IMetaDataValidierung* metaDaten_;
    const MetaDataValidierungIntern* intern_;
    const ValidierungsModus* modus_;
    const DarstellungsOptionen* darstellung_;
    UsbNumbering usbNumbering_;
    int maxUsb_ = 0;
    bool usesUsb_ = false;
    SemanticIndexTable semanticTable_;
    std::set<RtInternalIdentifier> fehlerhafteContainer_;
    std::vector<int> maxIndex_{1};
    OccurrenceIndex occurrenceIndex_;
    // Attribute texts handed out by reference, by entry position and attribute; one run uses
    // one thread.
    mutable std::map<std::pair<std::uint32_t, std::string>, std::string> attributWerte_;
};

} // namespace korvelrules_51_0
