/*
 * Turns texts and identifiers into field references and resolves these against an iteration state
 * to concrete identifiers. Text goes through parseFieldReference into FieldReferenceBuilder, whose
 * build() also precomputes the identifier when no state can change it; resolveReference answers
 * with that one at once and otherwise takes the current positions from the state. A semantic index
 * template can hold another reference, so parsing, converting and resolving recurse through
 * SemanticIndexTemplate. In a state's index list position 0 is the USB and the levels start at
 * position 1.
 */
#include "korvelrules/runtime/FieldReference.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <boost/lexical_cast.hpp>

#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/TextFunctions.h"
#include "korvelrules/runtime/IterationState.h"

namespace korvelrules_51_0 {

namespace {

// A reference counts as repeatable as soon as one interval has different ends: 2-4 does, 3-3 does
// not.
bool hatBereich(const IndexIntervall& usb, const std::vector<IndexIntervall>& indices)
{
    if (usb.von != usb.bis) {
        return true;
    }
    for (const auto& intervall : indices) {
        if (intervall.von != intervall.bis) {
            return true;
        }
    }
    return false;
}

// A position that the state or a semantic index fills in.
bool vomZustand(int index)
{
    return index == kIndexAktuell || index == kIndexSemantischerPlatzhalter;
}

// The identifier resolveReference gives for the reference in every state, or null when
// the state can change it.
std::shared_ptr<const RtInternalIdentifier> festeKennungVon(const FieldReference& ref)
{
    // Ranges are ruled out first, so from here on von alone stands for each interval. For example,
    // USB 1 with indices 2 and 3 gives a fixed identifier, while a single "e" among them gives
    // null.
    if (ref.isRepeatable() || ref.getFilterKennung() != nullptr ||
        ref.getTemplate().getKind() != SemanticIndexTemplate::kKeiner || vomZustand(ref.getUsb().von)) {
        return nullptr;
    }
    std::vector<int> indices;
    indices.reserve(ref.getIndices().size());
    for (const IndexIntervall& intervall : ref.getIndices()) {
        if (vomZustand(intervall.von)) {
            return nullptr;
        }
        indices.push_back(intervall.von);
    }
    auto fest = std::make_shared<RtInternalIdentifier>(ref.getName(), std::move(indices), ref.getUsb().von,
                                                       SemanticIndexSpec(), ref.getAttribute());
    // The field number is not a constructor argument, so it is set separately, and before the
    // identifier becomes const for its users.
    fest->setFeldNummer(ref.getFeldNummer());
    // Hashed now, while only this thread sees it: a reference may be shared between runs.
    fest->hash();
    return fest;
}

// One shared object, so getTemplate can return a reference even when a FieldReference stores no
// template.
const SemanticIndexTemplate& keineVorlage()
{
    static const SemanticIndexTemplate vorlage;
    return vorlage;
}

// The whole reference is passed along only to name it in the error message.
int zahlAusText(const std::string& text, const std::string& referenz)
{
    try {
        return boost::lexical_cast<int>(text);
    } catch (const boost::bad_lexical_cast&) {
        throw std::runtime_error("Ungueltige Feldreferenz <" + referenz + ">: '" + text + "' ist keine Zahl");
    }
}

// The value of one to nine ASCII digits, or -1 for any other text; such a text reads the
// same with lexical_cast, which the parts of message placeholders mostly are.
int ziffernWert(const char* anfang, const char* ende)
{
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop needs no overflow
    // check. Longer numbers go the slow way through lexical_cast, which reports an overflow.
    if (anfang == ende || ende - anfang > 9) {
        return -1;
    }
    int wert = 0;
    for (const char* c = anfang; c != ende; ++c) {
        if (*c < '0' || *c > '9') {
            return -1;
        }
        wert = wert * 10 + (*c - '0');
    }
    return wert;
}

// Reads "4" as 4 to 4 and "3-5" as 3 to 5 on the fast path, without an allocation. "e" and a few
// negative numbers are special forms; whatever remains is split at the dashes and must consist of
// numbers, or zahlAusText throws.
IndexIntervall intervallAusText(const std::string& text, const std::string& referenz)
{
    const char* anfang = text.data();
    const char* ende = anfang + text.size();
    const char* strich = std::find(anfang, ende, '-');
    const int von = ziffernWert(anfang, strich);
    const int bis = strich == ende ? von : ziffernWert(strich + 1, ende);
    if (von >= 0 && bis >= 0) {
        return {von, bis};
    }
    if (text == "e") {
        return {kIndexAktuell, kIndexAktuell};
    }
    // These have to be matched as a whole, because the dash otherwise separates two bounds: in
    // "-2" the part before the dash is empty, so the fast path has already given -1 for von.
    if (text == "-2" || text == "-4" || text == "-6") {
        const int wert = zahlAusText(text, referenz);
        return {wert, wert};
    }
    std::vector<std::string> teile;
    split(text, '-', teile);
    return {zahlAusText(teile.front(), referenz), zahlAusText(teile.back(), referenz)};
}

} // namespace

// ---- FieldReference --------------------------------------------------------------

static_assert(sizeof(std::shared_ptr<const RtInternalIdentifier>) + sizeof(Kurzkennung) <= 64,
              "the fixed occurrence and its key fill the reference's first cache line");

FieldReference::FieldReference()
    : filterKennung_(nullptr), usb_{kKeineUsb, kKeineUsb}, art_(kLeer), repeatable_(false), useParent_(false)
{
}

// Written out because template_ is a unique_ptr: the copy gets its own template, or none. The
// fixed identifier is immutable and is therefore shared, not copied.
FieldReference::FieldReference(const FieldReference& other)
    : festeKennung_(other.festeKennung_), festeKurzkennung_(other.festeKurzkennung_), name_(other.name_),
      attribute_(other.attribute_), indices_(other.indices_),
      template_(other.template_ ? std::make_unique<SemanticIndexTemplate>(*other.template_) : nullptr),
      filterKennung_(other.filterKennung_), usb_(other.usb_), art_(other.art_), feldNummer_(other.feldNummer_),
      repeatable_(other.repeatable_), useParent_(other.useParent_)
{
}

FieldReference::FieldReference(FieldReference&& other) noexcept = default;

FieldReference& FieldReference::operator=(const FieldReference& other)
{
    if (this != &other) {
        // The copy is made before anything is overwritten, so if it throws, this reference keeps
        // its old contents.
        FieldReference kopie(other);
        *this = std::move(kopie);
    }
    return *this;
}

FieldReference& FieldReference::operator=(FieldReference&& other) noexcept = default;

FieldReference::~FieldReference() = default;

// Lets callers ask for the kind without a null test: without a stored template they get the shared
// one of kind kKeiner.
const SemanticIndexTemplate& FieldReference::getTemplate() const
{
    return template_ ? *template_ : keineVorlage();
}

bool FieldReference::operator<(const FieldReference& other) const
{
    if (std::tie(name_, usb_, indices_, attribute_, art_) != std::tie(other.name_, other.usb_, other.indices_,
                                                                      other.attribute_, other.art_)) {
        return std::tie(name_, usb_, indices_, attribute_, art_) <
               std::tie(other.name_, other.usb_, other.indices_, other.attribute_, other.art_);
    }
    return getTemplate() < other.getTemplate();
}

// ---- SemanticIndexTemplate -------------------------------------------------------

SemanticIndexTemplate::SemanticIndexTemplate() : kind_(kKeiner) {}

SemanticIndexTemplate::SemanticIndexTemplate(const FieldReference& referenz) : kind_(kReferenz), referenz_(referenz)
{
}

SemanticIndexTemplate::SemanticIndexTemplate(const SemanticIndexSpec& semantischerIndex)
    : kind_(kSemantischerIndex), semantischerIndex_(semantischerIndex)
{
}

SemanticIndexTemplate::~SemanticIndexTemplate() = default;

// Reads what follows the '#'. Text in quotes is taken literally, so "abc" in quotes gives abc, and
// without a closing quote the rest of the text counts. Anything else is a reference of its own. An
// empty text still gives a template with an empty index text, unlike a reference without '#',
// which has kind kKeiner.
SemanticIndexTemplate SemanticIndexTemplate::parse(const std::string& text)
{
    if (text.empty()) {
        return SemanticIndexTemplate(SemanticIndexSpec(std::string()));
    }
    if (text.front() == '"') {
        const std::size_t ende = text.find('"', 1);
        return SemanticIndexTemplate(SemanticIndexSpec(text.substr(1, ende == std::string::npos ? ende : ende - 1)));
    }
    return SemanticIndexTemplate(parseFieldReference(text));
}

// The way back from a resolved index to a template. An identifier becomes a reference through
// fieldReferenceOf, which calls this method again for that identifier's own semantic index.
SemanticIndexTemplate SemanticIndexTemplate::templateOf(const SemanticIndexSpec& semantischerIndex)
{
    if (semantischerIndex.isText()) {
        return SemanticIndexTemplate(semantischerIndex);
    }
    if (semantischerIndex.isIdentifier() && semantischerIndex.getIdentifier() != nullptr) {
        return SemanticIndexTemplate(fieldReferenceOf(*semantischerIndex.getIdentifier()));
    }
    return SemanticIndexTemplate();
}

SemanticIndexSpec SemanticIndexTemplate::instantiate(const IterationState* state) const
{
    if (kind_ == kSemantischerIndex) {
        return semantischerIndex_;
    }
    // A reference needs positions to resolve against, so with a null or empty state the result is
    // the default spec. The inner reference is resolved against the state passed in; if it uses
    // the parent, it goes up from there.
    if (kind_ == kReferenz && state != nullptr && !state->isEmpty()) {
        return SemanticIndexSpec(resolveReference(referenz_, *state));
    }
    return SemanticIndexSpec();
}

bool SemanticIndexTemplate::operator<(const SemanticIndexTemplate& other) const
{
    if (kind_ != other.kind_) {
        return kind_ < other.kind_;
    }
    if (semantischerIndex_ != other.semantischerIndex_) {
        return semantischerIndex_ < other.semantischerIndex_;
    }
    return referenz_ < other.referenz_;
}

// ---- FieldReferenceBuilder -------------------------------------------------------

FieldReferenceBuilder::FieldReferenceBuilder()
    : usb_{kKeineUsb, kKeineUsb}, kurz_(), anzahl_(0), istFeld_(0), filterKennung_(nullptr), useParent_(false)
{
}

// The first indices go into the fixed array. When that is full, all of them move to lang_ in order
// and later ones follow there; from then on anzahl_ stands still, and a filled lang_ tells build()
// which store to read.
void FieldReferenceBuilder::fuegeIndexHinzu(const IndexIntervall& intervall)
{
    if (lang_.empty() && anzahl_ < kurz_.size()) {
        kurz_[anzahl_++] = intervall;
        return;
    }
    if (lang_.empty()) {
        lang_.assign(kurz_.begin(), kurz_.end());
    }
    lang_.push_back(intervall);
}

FieldReferenceBuilder& FieldReferenceBuilder::setName(const char* name)
{
    // Null counts as the empty name, since assigning a null pointer to a std::string is undefined.
    name_ = name != nullptr ? name : "";
    return *this;
}

// Only the value 1 makes build() choose kFeld; every other one, including the initial 0, gives
// kContainer.
FieldReferenceBuilder& FieldReferenceBuilder::setIstFeld(int istFeld)
{
    istFeld_ = istFeld;
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setUsb(int usb)
{
    // A single number is stored as an interval with equal ends, so hatBereich does not take it for
    // a range.
    usb_ = {usb, usb};
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setUsbBereich(int von, int bis)
{
    usb_ = {von, bis};
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::addIndex(int index)
{
    fuegeIndexHinzu({index, index});
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::addIndexBereich(int von, int bis)
{
    fuegeIndexHinzu({von, bis});
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setAttribute(const std::string& attribute)
{
    attribute_ = attribute;
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setTemplate(const SemanticIndexTemplate& vorlage)
{
    template_ = vorlage;
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setFilterKennung(const IterationFilter* filter)
{
    filterKennung_ = filter;
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setUseParent(bool useParent)
{
    useParent_ = useParent;
    return *this;
}

FieldReferenceBuilder& FieldReferenceBuilder::setFeldNummer(int nummer)
{
    feldNummer_ = nummer;
    return *this;
}

// Sets every member of out, so a reference can be reused for several builds without keeping
// anything from the last one, and its strings and vectors can keep their memory. The builder
// itself stays unchanged and can build again.
void FieldReferenceBuilder::build(FieldReference& out) const
{
    out.name_ = name_;
    out.usb_ = usb_;
    if (lang_.empty()) {
        out.indices_.assign(kurz_.begin(), kurz_.begin() + static_cast<std::ptrdiff_t>(anzahl_));
    } else {
        out.indices_ = lang_;
    }
    // A reference without a semantic index shares the one empty template: most references
    // are built per rule call, so this saves an allocation per build and per copy.
    out.template_ = template_.getKind() == SemanticIndexTemplate::kKeiner
                        ? nullptr
                        : std::make_unique<SemanticIndexTemplate>(template_);
    out.attribute_ = attribute_;
    // Reads out.indices_, so it has to come after they are filled above.
    out.repeatable_ = hatBereich(usb_, out.indices_);
    out.filterKennung_ = filterKennung_;
    out.art_ = istFeld_ == 1 ? FieldReference::kFeld : FieldReference::kContainer;
    out.useParent_ = useParent_;
    out.feldNummer_ = feldNummer_;
    // Must come after all the other members: festeKennungVon reads out through its getters and
    // would otherwise judge half-filled or old values. The short key is derived from the result
    // and stays at its default when there is none.
    out.festeKennung_ = festeKennungVon(out);
    out.festeKurzkennung_ = out.festeKennung_ ? Kurzkennung::von(*out.festeKennung_) : Kurzkennung();
}

FieldReference FieldReferenceBuilder::build() const
{
    FieldReference ergebnis;
    build(ergebnis);
    return ergebnis;
}

// ---- free functions --------------------------------------------------------------

FieldReference parseFieldReference(const std::string& text)
{
    std::string referenz = text;
    FieldReferenceBuilder builder;
    // The '#' part is cut off first because it may contain "->" and '@' of its own. Example:
    // "A@1@2->x#B@e" gives the template B@e, then the attribute x, and leaves "A@1@2", that is
    // name A, USB 1 and index 2.
    const std::size_t raute = referenz.find('#');
    if (raute != std::string::npos) {
        builder.setTemplate(SemanticIndexTemplate::parse(referenz.substr(raute + 1)));
        referenz.erase(raute);
    }
    const std::size_t pfeil = referenz.find("->");
    if (pfeil != std::string::npos) {
        builder.setAttribute(referenz.substr(pfeil + 2));
        referenz.erase(pfeil);
    }
    // The parts between the '@': the name, the USB interval, then one interval per level.
    const std::string getrimmt = trimWith(referenz, " ");
    std::string teil;
    std::size_t nummer = 0;
    for (std::size_t anfang = 0;; ++nummer) {
        // The last part has no '@' after it and ends the loop, so the body runs at least once. A
        // text without '@' sets just the name and leaves the USB at kKeineUsb.
        const std::size_t ende = getrimmt.find('@', anfang);
        teil.assign(getrimmt, anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
        if (nummer == 0) {
            builder.setName(teil.c_str());
        } else if (nummer == 1) {
            // Passes the uncut text, so that an error message shows the reference as the caller
            // wrote it.
            const IndexIntervall usb = intervallAusText(teil, text);
            builder.setUsbBereich(usb.von, usb.bis);
        } else {
            const IndexIntervall intervall = intervallAusText(teil, text);
            builder.addIndexBereich(intervall.von, intervall.bis);
        }
        if (ende == std::string::npos) {
            break;
        }
        anfang = ende + 1;
    }
    return builder.build();
}

// Here the kind comes from the name: a leading '/' means a container, anything else a field. USB
// and indices become intervals with equal ends, so the result is never repeatable.
FieldReference fieldReferenceOf(const RtInternalIdentifier& id)
{
    FieldReferenceBuilder builder;
    builder.setName(id.getName().c_str())
        .setIstFeld(startsWith(id.getName(), "/") ? 0 : 1)
        .setUsb(id.getUsb())
        .setAttribute(id.getAttribute())
        .setTemplate(SemanticIndexTemplate::templateOf(id.getSemanticIndex()))
        .setFeldNummer(id.getFeldNummer());
    for (int index : id.getIndices()) {
        builder.addIndex(index);
    }
    return builder.build();
}

// Returns a copy of the fixed identifier if there is one and otherwise fills a fresh one through
// the overload below.
RtInternalIdentifier resolveReference(const FieldReference& ref, const IterationState& zustand)
{
    if (const RtInternalIdentifier* fest = ref.getFesteKennung()) {
        return *fest;
    }
    RtInternalIdentifier id(std::string(), std::vector<int>(), kKeineUsb);
    resolveReference(ref, zustand, id);
    return id;
}

// Overwrites out completely, so a caller in a loop can pass the same object again. A reference
// with a range cannot be resolved to one identifier and has to be expanded before the call.
void resolveReference(const FieldReference& ref, const IterationState& zustand, RtInternalIdentifier& out)
{
    if (const RtInternalIdentifier* fest = ref.getFesteKennung()) {
        out = *fest;
        return;
    }
    const IterationState* state = &zustand;
    // The parent is used only if the reference asks for it and there is one; otherwise the given
    // state serves.
    if (ref.isUseParent() && !zustand.isEmpty() && zustand.getParent() != nullptr) {
        state = zustand.getParent();
    }
    const std::vector<int>& lagen = state->getIndices();
    // Turns one position into its number. With the state's list 2, 5, 7 the reference A@e@e@3
    // gives USB 2 and the indices 5 and 3: "e" takes the number at its own position, the 3 stays.
    // An "e" beyond the end of the list throws.
    auto aufgeloest = [&](int von, std::size_t position, bool& semantisch) {
        if (von == kIndexSemantischerPlatzhalter) {
            semantisch = true;
            return kIndexSemantischOffen;
        }
        if (von == kIndexAktuell) {
            if (position >= lagen.size()) {
                zustandZuKurz();
            }
            return lagen[position];
        }
        return von;
    };
    // The form's deepest fields have six levels: the indices are gathered without an
    // allocation up to sixteen, in lang beyond.
    const std::vector<IndexIntervall>& intervalle = ref.getIndices();
    std::array<int, 16> kurz;
    std::vector<int> lang;
    int* indices = kurz.data();
    if (intervalle.size() > kurz.size()) {
        lang.resize(intervalle.size());
        indices = lang.data();
    }
    bool semantisch = false;
    for (std::size_t k = 0; k < intervalle.size(); ++k) {
        const IndexIntervall& intervall = intervalle[k];
        if (intervall.von != intervall.bis) {
            throw std::runtime_error("Internal error: the method must not be called for repeatable templates!");
        }
        // The offset of one skips the USB, which holds position 0 of the state's list.
        indices[k] = aufgeloest(intervall.von, k + 1, semantisch);
    }
    // A flag of its own, so that a placeholder in the USB does not bring in the state's semantic
    // value; only one among the indices does.
    bool usbSemantisch = false;
    const int usb = aufgeloest(ref.getUsb().von, 0, usbSemantisch);
    SemanticIndexSpec semantic;
    if (ref.getTemplate().getKind() != SemanticIndexTemplate::kKeiner) {
        semantic = ref.getTemplate().instantiate(state);
    }
    // The template's own index takes precedence. The state's semantic text fills in only when an
    // index was left open and the template gave nothing.
    if (semantisch && semantic.isNone()) {
        semantic = SemanticIndexSpec(state->getSemanticWert());
    }
    // setze gets a pointer and a count, so it takes the indices from either buffer alike.
    out.setze(ref.getName(), indices, intervalle.size(), usb, std::move(semantic), ref.getAttribute());
    out.setFeldNummer(ref.getFeldNummer());
}

// Always throws; resolveReference calls it when the state has fewer positions than the reference
// needs.
void zustandZuKurz()
{
    throw std::runtime_error("given iteration state is insufficient to resolve all iterations in given layer spec");
}

RtInternalIdentifier occurrenceInState(const std::string& name, const IterationState& state,
                                       SemanticIndexSpec semantic, const std::string& attribute)
{
    RtInternalIdentifier id(std::string(), std::vector<int>(), kKeineUsb);
    occurrenceInState(name, state, std::move(semantic), attribute, id);
    return id;
}

// Splits the state into its index list and semantic text for the overload below, which also works
// without a state object.
void occurrenceInState(const std::string& name, const IterationState& state, SemanticIndexSpec semantic,
                       const std::string& attribute, RtInternalIdentifier& out)
{
    occurrenceInState(name, state.getIndices(), state.getSemanticWert(), std::move(semantic), attribute, out);
}

// Copies the positions as they are, with no reference to match them against: the list 1, 4, 2
// gives USB 1 and the indices 4 and 2. An empty list gives kKeineUsb and no indices.
void occurrenceInState(const std::string& name, const std::vector<int>& lagen, const std::string& semanticWert,
                       SemanticIndexSpec semantic, const std::string& attribute, RtInternalIdentifier& out)
{
    // The USB is not an index, hence one less; the test for an empty list keeps the unsigned
    // subtraction from wrapping around.
    const std::size_t anzahl = lagen.empty() ? 0 : lagen.size() - 1;
    // Gathered without an allocation up to sixteen levels, in lang beyond.
    std::array<int, 16> kurz;
    std::vector<int> lang;
    int* indices = kurz.data();
    if (anzahl > kurz.size()) {
        lang.resize(anzahl);
        indices = lang.data();
    }
    bool semantisch = false;
    for (std::size_t i = 1; i < lagen.size(); ++i) {
        if (lagen[i] == kIndexSemantischerPlatzhalter) {
            semantisch = true;
            indices[i - 1] = kIndexSemantischOffen;
        } else {
            indices[i - 1] = lagen[i];
        }
    }
    // A semantic index passed by the caller wins; semanticWert is used only when a level was left
    // open and none was given.
    if (semantisch && semantic.isNone()) {
        semantic = SemanticIndexSpec(semanticWert);
    }
    const int usb = lagen.empty() ? kKeineUsb : lagen.front();
    out.setze(name, indices, anzahl, usb, std::move(semantic), attribute);
}

} // namespace korvelrules_51_0
