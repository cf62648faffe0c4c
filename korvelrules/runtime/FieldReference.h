#pragma once
// The fields a rule reads: a name, a USB interval and one index interval per level.
// An interval is a fixed number, a range, the current iteration value (-1) or a
// semantic placeholder (-6). The same syntax written as text ("E3300201@-2@1@1@e@1")
// names fields in the placeholders of rule messages.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"
#include "korvelrules/runtime/Kurzkennung.h"

namespace korvelrules_51_0 {

class IterationFilter;
class IterationState;
class SemanticIndexTemplate;

struct IndexIntervall {
    int von;
    int bis;

    bool operator==(const IndexIntervall& other) const { return von == other.von && bis == other.bis; }
    bool operator<(const IndexIntervall& other) const
    {
        return von != other.von ? von < other.von : bis < other.bis;
    }
};

// Aligned to a cache line: the presence tests of the rules read a fixed reference through
// its first 64 bytes alone (the fixed occurrence and its compact key), which then share
// one line also in the arrays of a rule's references.
class alignas(64) FieldReference {
public:
    static constexpr int kLeer = 0;
    static constexpr int kFeld = 1;
    static constexpr int kContainer = 2;

    // The empty reference (kind 0, no name, no levels, USB -2).
    FieldReference();
    FieldReference(const FieldReference& other);
    FieldReference(FieldReference&& other) noexcept;
    FieldReference& operator=(const FieldReference& other);
    FieldReference& operator=(FieldReference&& other) noexcept;
    ~FieldReference();

    const std::string& getName() const { return name_; }
    const IndexIntervall& getUsb() const { return usb_; }
    const std::vector<IndexIntervall>& getIndices() const { return indices_; }
    // The semantic index template; kind 0 when none was given (then shared, not owned).
    const SemanticIndexTemplate& getTemplate() const;
    const std::string& getAttribute() const { return attribute_; }
    // Some interval is a range.
    bool isRepeatable() const { return repeatable_; }
    // Not null when the reference's walk may leave out occurrences.
    const IterationFilter* getFilterKennung() const { return filterKennung_; }
    int getArt() const { return art_; }
    bool isFeld() const { return art_ == kFeld; }
    bool isUseParent() const { return useParent_; }
    // The field's number in the form's metadata, -1 when not given; the occurrences the
    // reference resolves to carry it (see RtInternalIdentifier::getFeldNummer).
    int getFeldNummer() const { return feldNummer_; }
    // The one occurrence the reference names whatever the state, when it names one: no
    // range, no position taken from the state or a semantic index, no template and no
    // filter. Null otherwise. Resolving it in any state gives this identifier.
    const RtInternalIdentifier* getFesteKennung() const { return festeKennung_.get(); }
    // The compact key of that occurrence (Kurzkennung::von of it), not usable when there is
    // none.
    const Kurzkennung& getFesteKurzkennung() const { return festeKurzkennung_; }

    bool operator<(const FieldReference& other) const;

private:
    friend class FieldReferenceBuilder;

    // Built with the reference and never changed, so copies share it; most references
    // are built once and resolved on every rule call.
    std::shared_ptr<const RtInternalIdentifier> festeKennung_;
    Kurzkennung festeKurzkennung_;
    // The rest ordered by size, so that the reference takes three lines.
    std::string name_;
    std::string attribute_;
    std::vector<IndexIntervall> indices_;
    std::unique_ptr<SemanticIndexTemplate> template_;
    const IterationFilter* filterKennung_;
    IndexIntervall usb_;
    int art_;
    int feldNummer_ = -1;
    bool repeatable_;
    bool useParent_;
};

// Where the semantic index of a reference comes from: nowhere, the value of another
// field occurrence, or a fixed semantic index.
class SemanticIndexTemplate {
public:
    static constexpr int kKeiner = 0;
    static constexpr int kReferenz = 1;
    static constexpr int kSemantischerIndex = 2;

    SemanticIndexTemplate();
    explicit SemanticIndexTemplate(const FieldReference& referenz);
    explicit SemanticIndexTemplate(const SemanticIndexSpec& semantischerIndex);
    SemanticIndexTemplate(const SemanticIndexTemplate&) = default;
    SemanticIndexTemplate& operator=(const SemanticIndexTemplate&) = default;
    virtual ~SemanticIndexTemplate();

    // Empty: a fixed empty text; "\"v\"": the fixed text v; anything else a field reference.
    static SemanticIndexTemplate parse(const std::string& text);
    // The template that gives back the semantic index (kind 1 names its identifier as a reference).
    static SemanticIndexTemplate templateOf(const SemanticIndexSpec& semantischerIndex);

    int getKind() const { return kind_; }
    const SemanticIndexSpec& getSemantischerIndex() const { return semantischerIndex_; }
    const FieldReference& getReference() const { return referenz_; }

    // The semantic index for a state: the fixed one, the occurrence the reference names in
    // the state, or none (also for a reference without a state).
    SemanticIndexSpec instantiate(const IterationState* state) const;

    bool operator<(const SemanticIndexTemplate& other) const;

private:
    int kind_;
    SemanticIndexSpec semantischerIndex_;
    FieldReference referenz_;
};

class FieldReferenceBuilder {
public:
    FieldReferenceBuilder();

    FieldReferenceBuilder& setName(const char* name);
    // 1 field, 0 container.
    FieldReferenceBuilder& setIstFeld(int istFeld);
    FieldReferenceBuilder& setUsb(int usb);
    FieldReferenceBuilder& setUsbBereich(int von, int bis);
    FieldReferenceBuilder& addIndex(int index);
    FieldReferenceBuilder& addIndexBereich(int von, int bis);
    FieldReferenceBuilder& setAttribute(const std::string& attribute);
    FieldReferenceBuilder& setTemplate(const SemanticIndexTemplate& vorlage);
    // The filter is not owned and must outlive every reference built with it.
    FieldReferenceBuilder& setFilterKennung(const IterationFilter* filter);
    FieldReferenceBuilder& setUseParent(bool useParent);
    // The field's number in the form's metadata: a hint that spares the run state a
    // lookup of the name; a wrong number costs that lookup, never a wrong answer.
    FieldReferenceBuilder& setFeldNummer(int nummer);

    void build(FieldReference& out) const;
    FieldReference build() const;

private:
    void fuegeIndexHinzu(const IndexIntervall& intervall);

    std::string name_;
    IndexIntervall usb_;
    // A builder serves one reference, mostly built per rule call: up to eight levels (the
    // form's deepest fields have six) are kept without an allocation, more in lang_, which
    // then holds them all.
    std::array<IndexIntervall, 8> kurz_;
    std::size_t anzahl_;
    std::vector<IndexIntervall> lang_;
    SemanticIndexTemplate template_;
    int istFeld_;
    std::string attribute_;
    const IterationFilter* filterKennung_;
    bool useParent_;
    int feldNummer_ = -1;
};

// The reference text syntax: name "@" usb "@" index ..., each part "e", a number, a range
// "a-b", or "-2", "-4", "-6"; "->" attribute and "#" template may follow. Throws
// std::runtime_error for a part that is not a number.
FieldReference parseFieldReference(const std::string& text);

// The single occurrence an identifier names, as a reference.
FieldReference fieldReferenceOf(const RtInternalIdentifier& id);

// The occurrence a single-valued reference names in a state: -1 takes the state's value,
// -6 becomes a semantic position (-4). Throws std::runtime_error for a reference with a
// range and for a state too short for the reference.
RtInternalIdentifier resolveReference(const FieldReference& ref, const IterationState& state);
// The same into out, reusing its storage.
void resolveReference(const FieldReference& ref, const IterationState& state, RtInternalIdentifier& out);

// Throws the std::runtime_error of a state with fewer positions than a reference needs.
[[noreturn]] void zustandZuKurz();

// The occurrence of a field in a state: the state's indices after the USB number, -6
// turned into -4 with the state's semantic value (unless semantic already names one),
// the state's USB number (-2 for an empty state).
RtInternalIdentifier occurrenceInState(const std::string& name, const IterationState& state,
                                       SemanticIndexSpec semantic, const std::string& attribute);
// The same into out, reusing its storage.
void occurrenceInState(const std::string& name, const IterationState& state, SemanticIndexSpec semantic,
                       const std::string& attribute, RtInternalIdentifier& out);
// The same for a state given by its indices and semantic value.
void occurrenceInState(const std::string& name, const std::vector<int>& lagen, const std::string& semanticWert,
                       SemanticIndexSpec semantic, const std::string& attribute, RtInternalIdentifier& out);

} // namespace korvelrules_51_0
