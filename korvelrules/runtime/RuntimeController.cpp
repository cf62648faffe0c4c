/*
 * Gives the rules their access to a validation run: it finds the occurrences a field reference
 * names, reads them as typed values, and tests or aggregates them. A reference and an iteration
 * state become an identifier or a walk over a range; the run state answers with usability and
 * stored text, from which a flagged number, date or text is made. Presence tests need only the
 * field states, aggregations feed a combiner, and comparisons and date arithmetic go on to free
 * functions. Const methods still write the scratch identifier kennung_ and the cached
 * mitContainerMarken_, so concurrent calls on one controller would disturb each other.
 */
#include "korvelrules/runtime/RuntimeController.h"

#include <algorithm>
#include <optional>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/DatumBereich.h"
#include "korvelrules/formats/FormatDefinitionDatum.h"
#include "korvelrules/formats/TeilbekanntesDatum.h"
#include "korvelrules/formats/Utf8Text.h"
#include "korvelrules/runtime/CheckRunState.h"
#include "korvelrules/runtime/DatumsOperationen.h"
#include "korvelrules/runtime/KonstantesDatum.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/ValueReference.h"
#include "korvelrules/runtime/Vergleiche.h"

namespace korvelrules_51_0 {

namespace {

using boost::posix_time::not_a_date_time;
using boost::posix_time::ptime;

// Visits the occurrences one reference names in a state, handing besuche the field state of
// each (getFeldStatus with mitContainern), until besuche answers true; a reference with a
// range is bound as a value reference (narrowed to the run state when asked). Answers
// whether the visit was stopped.
template <typename Besuch>
bool besucheVorkommen(const RuntimeController& ctx, const IterationState& state, const FieldReference& ref,
                      bool binden, bool mitVorkommen, bool mitContainern, Besuch besuche)
{
    // A fixed reference brings its identifier and short key along, so neither the state nor the
    // scratch identifier is touched. binden and mitVorkommen matter only for the walk over a range
    // further down.
    if (const RtInternalIdentifier* fest = ref.getFesteKennung()) {
        return besuche(ctx.getFeldStatus(ref.getFesteKurzkennung(), *fest, mitContainern));
    }
    if (!ref.isRepeatable()) {
        return besuche(ctx.getFeldStatus(ctx.kennungIn(state, ref), mitContainern));
    }
    ValueReference wert(ref, state);
    // Without this step and the next, the walk covers the whole range the reference states,
    // including repetitions beyond the run state's highest. isLeer and isAlleAngegeben depend on
    // that.
    if (binden) {
        ctx.bindeAnLaufzustand(wert);
    }
    if (mitVorkommen) {
        wert.useOccurrences(*ctx.getCheckRunState());
    }
    ValueReferenceIterator it = wert.iterator();
    // One identifier is refilled by each step of the walk instead of being built anew for each
    // occurrence.
    RtInternalIdentifier id(std::string(), std::vector<int>(), kKeineUsb);
    while (it.hasNext()) {
        it.next(id);
        if (besuche(ctx.getFeldStatus(id, mitContainern))) {
            return true;
        }
    }
    // This is also the answer for a range that yields no occurrence, where besuche was not called
    // at all.
    return false;
}

bool mitFilter(const FieldReference& ref)
{
    // A fixed reference has no range, so no filter: asking it first keeps the test of a
    // fixed reference within the reference's first cache line.
    return ref.getFesteKennung() == nullptr && ref.isRepeatable() && ref.getFilterKennung() != nullptr;
}

bool nurZiffern(const std::string& text)
{
    // Signs, separators and blanks are refused; the empty text passes, as there is nothing to
    // refuse in it.
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

OXARationalNumber zahlOhneFlags(std::int64_t wert)
{
    return OXARationalNumber(RationalNumber(wert), false, false, false, false);
}

// The top-level entity of a path: the text from its second character to the next '/'.
std::string entityAusPfad(const std::string& pfad)
{
    // The first character is skipped unread, so the path has to start with '/'. In "/FV/E1" the
    // next '/' is at 3, which leaves the two characters "FV"; a lone "/" gives the empty text.
    if (pfad.size() < 2) {
        return std::string();
    }
    const std::size_t ende = pfad.find('/', 1);
    return pfad.substr(1, ende == std::string::npos ? std::string::npos : ende - 1);
}

} // namespace

// Without a mode the reference time is not_a_date_time, and getHeute then answers with the empty
// date. kennung_ starts as an empty identifier and gets its content from kennungIn.
RuntimeController::RuntimeController(IErgebnis* ergebnis, CheckRunState* laufzustand, ValidationLogger* logger,
                                     const ValidierungsModus* modus, IMetaDataValidierung* meta)
    : meta_(meta), ergebnis_(ergebnis), logger_(logger), modus_(modus), laufzustand_(laufzustand),
      bezugszeitpunkt_(modus != nullptr ? modus->bezugszeitpunkt : ptime(not_a_date_time)),
      kennung_(std::string(), std::vector<int>(), kKeineUsb)
{
}

RuntimeController::~RuntimeController() = default;

void RuntimeController::addMeldung(const std::string& feldName, const IterationState& state,
                                   const std::string& regelId, const Meldungstext& text)
{
    addMeldung(feldName, state, regelId, text.getText());
}

void RuntimeController::addMeldung(const std::string& feldName, int feldNummer, const IterationState& state,
                                   const std::string& regelId, const Meldungstext& text)
{
    (void)feldNummer;
    addMeldung(feldName, state, regelId, text);
}

// ---- accessors and forwarders ------------------------------------------------------

int RuntimeController::getMaxWiederholung(int ebene) const
{
    // The negative level is caught before the cast, which would turn -1 into a huge level.
    return ebene < 0 ? 1 : laufzustand_->getMaxIndex(static_cast<unsigned>(ebene));
}

OccurrenceIndex* RuntimeController::getIndexPrefixRegister() const
{
    return laufzustand_->getOccurrenceIndex();
}

RtInternalIdentifier RuntimeController::createIdentifier(const IterationState& state, const FieldReference& ref) const
{
    // Returns an identifier of its own that a caller may keep, unlike the reference kennungIn
    // gives out.
    return resolveReference(ref, state);
}

// Unless the reference is fixed, the result is the shared scratch identifier: the next such call
// overwrites it and it then names another occurrence. It has to be used up at once or copied, and
// two results must not be held side by side.
const RtInternalIdentifier& RuntimeController::kennungIn(const IterationState& state, const FieldReference& ref) const
{
    if (const RtInternalIdentifier* fest = ref.getFesteKennung()) {
        return *fest;
    }
    resolveReference(ref, state, kennung_);
    return kennung_;
}

ValidationLogger::Zeitpunkt RuntimeController::getStartzeit() const
{
    return logger_->getStartzeit();
}

void RuntimeController::logLaufzeit(const std::string& name, int index, ValidationLogger::Zeitpunkt start) const
{
    logger_->logLaufzeit(name, index, start);
}

bool RuntimeController::isVerwendbar(const RtInternalIdentifier& id, bool mitContainern) const
{
    // mitContainerMarken_ is negative until the metadata has been asked, then 0 or 1. The question
    // is put at most once, and only when a caller wants containers taken into account.
    if (mitContainern && mitContainerMarken_ < 0) {
        mitContainerMarken_ = meta_->istOhneA12DV() ? 0 : 1;
    }
    return laufzustand_->isVerwendbar(id, mitContainern && mitContainerMarken_ == 1);
}

int RuntimeController::getFeldStatus(const RtInternalIdentifier& id, bool mitContainern) const
{
    // The run state's answer is passed on untranslated, so both sets of constants must have the
    // same values.
    static_assert(kMitWert == CheckRunState::kVerwendbarMitWert && kOhneWert == CheckRunState::kVerwendbarOhneWert &&
                      kNichtVerwendbar == CheckRunState::kNichtVerwendbar,
                  "the run state answers with the field states of the rule context");
    if (mitContainern && mitContainerMarken_ < 0) {
        mitContainerMarken_ = meta_->istOhneA12DV() ? 0 : 1;
    }
    return laufzustand_->getFeldStatus(id, mitContainern && mitContainerMarken_ == 1);
}

int RuntimeController::getFeldStatus(const Kurzkennung& kurz, const RtInternalIdentifier& id,
                                     bool mitContainern) const
{
    // The mark is settled here as well, since this overload may be the first to be called.
    if (mitContainern && mitContainerMarken_ < 0) {
        mitContainerMarken_ = meta_->istOhneA12DV() ? 0 : 1;
    }
    return laufzustand_->getFeldStatus(kurz, id, mitContainern && mitContainerMarken_ == 1);
}

bool RuntimeController::bindeAnLaufzustand(ValueReference& ref) const
{
    const std::size_t positionen = ref.getPositionen();
    // A reference without positions has no range to narrow, so the search for its path is spared
    // too.
    if (positionen == 0) {
        return false;
    }
    const std::string& name = ref.getName();
    const MetaFeld* feld = feldMitNummer(ref.getFeldNummer(), name);
    // The entity name is cut from a path. A name starting with '/' already is one; otherwise the
    // field found by its number supplies it, and the metadata is asked by name only as a last
    // resort.
    const std::string& pfad = !name.empty() && name.front() == '/' ? name
                              : feld != nullptr                     ? feld->getPfadName()
                                                                    : meta_->getPfadName(name);
    // Position 0 is the USB number, limited by the highest one of this entity; later positions are
    // limited by the run state's highest index there. A field's last position is kept out of the
    // loop and handled by restrictZeile: with 4 positions the loop narrows 1 and 2.
    bool geaendert = ref.restrictBis(0, laufzustand_->getHoechsteUsbVon(entityAusPfad(pfad)));
    const std::size_t ende = ref.isFeld() ? positionen - 1 : positionen;
    for (std::size_t i = 1; i < ende; ++i) {
        // The call stands to the left of ||: the other way round, an earlier narrowing would
        // short-circuit it and leave this position wide.
        geaendert = ref.restrictBis(i, laufzustand_->getMaxIndexOderUsb(static_cast<int>(i))) || geaendert;
    }
    if (ref.isFeld()) {
        geaendert = ref.restrictZeile(*laufzustand_) || geaendert;
    }
    return geaendert;
}

// ---- presence tests ----------------------------------------------------------------

ValidType RuntimeController::isLeer(const IterationState& state, const std::vector<FieldReference>& refs) const
{
    // An empty list has no occurrence that could be empty, whereas isAlleLeer and isAlleAngegeben
    // answer WAHR for it.
    if (refs.empty()) {
        return FALSCH;
    }
    // The first occurrence without a usable value decides, and an unusable one counts as such. The
    // range is not bound to the run state, so repetitions past its end are asked for as well. When
    // no occurrence is empty, a filtered reference leaves the answer open, because its filter
    // chose what was looked at.
    bool unsicher = false;
    for (const auto& ref : refs) {
        unsicher = unsicher || mitFilter(ref);
        const bool leer =
            besucheVorkommen(*this, state, ref, false, false, false, [](int status) { return status != kMitWert; });
        if (leer) {
            return WAHR;
        }
    }
    return unsicher ? UNBESTIMMT : FALSCH;
}

// Everything except a usable occurrence without value counts as present, so an unusable occurrence
// satisfies the test just as a value does. When nothing is found the answer is UNBESTIMMT; this
// method does not return FALSCH.
ValidType RuntimeController::isAngegeben(const IterationState& state, const std::vector<FieldReference>& refs) const
{
    for (const auto& ref : refs) {
        const bool angegeben =
            besucheVorkommen(*this, state, ref, true, false, true, [](int status) { return status != kOhneWert; });
        if (angegeben) {
            return WAHR;
        }
    }
    return UNBESTIMMT;
}

// The first usable value ends the walk, and its reference alone decides the answer: FALSCH, or
// UNBESTIMMT when a filter picked the occurrence. Unusable occurrences are passed over as if
// empty, although isAngegeben takes them as present.
ValidType RuntimeController::isAlleLeer(const IterationState& state, const std::vector<FieldReference>& refs) const
{
    for (const auto& ref : refs) {
        const bool angegeben =
            besucheVorkommen(*this, state, ref, true, true, false, [](int status) { return status == kMitWert; });
        if (angegeben) {
            return mitFilter(ref) ? UNBESTIMMT : FALSCH;
        }
    }
    return WAHR;
}

// One usable occurrence without value is enough for UNBESTIMMT. As the range is not bound, a
// reference to repetitions 1 to 5 also asks for 4 and 5 when the run state ends at 3. Unusable
// occurrences do not stop the walk.
ValidType RuntimeController::isAlleAngegeben(const IterationState& state,
                                             const std::vector<FieldReference>& refs) const
{
    for (const auto& ref : refs) {
        const bool leer =
            besucheVorkommen(*this, state, ref, false, false, true, [](int status) { return status == kOhneWert; });
        if (leer) {
            return UNBESTIMMT;
        }
    }
    return WAHR;
}

ValidType RuntimeController::isGemeinsamAngegeben(const IterationState& state,
                                                  const std::vector<FieldReference>& refs) const
{
    // Both tests pass over unusable occurrences, so the usable ones decide: a value beside an
    // unusable occurrence meets the second test, an empty field beside it the first. Only a
    // mixture of values and empty fields fails both.
    if (isAlleLeer(state, refs) == WAHR || isAlleAngegeben(state, refs) == WAHR) {
        return WAHR;
    }
    return UNBESTIMMT;
}

ValidType RuntimeController::isHoechstensEinerAngegeben(const IterationState& state,
                                                        const std::vector<FieldReference>& refs) const
{
    // The count runs on across the references, so one value each in the first and the third makes
    // two, and the walk stops there.
    int anzahl = 0;
    bool unsicher = false;
    for (const auto& ref : refs) {
        const bool zweiter = besucheVorkommen(*this, state, ref, true, false, false, [&](int status) {
            if (status != kMitWert) {
                return false;
            }
            // Noted before the count is judged, so the filter of the second hit matters as much as
            // that of the first: two values give FALSCH only when neither came through a filtered
            // reference.
            unsicher = unsicher || mitFilter(ref);
            return ++anzahl > 1;
        });
        if (zweiter) {
            return unsicher ? UNBESTIMMT : FALSCH;
        }
    }
    return WAHR;
}

ValidType RuntimeController::isGenauEinerAngegeben(const IterationState& state,
                                                   const std::vector<FieldReference>& refs) const
{
    // The second test alone would also accept no value at all, so presence is asked first. An
    // unusable occurrence can satisfy this test without being counted by the next one.
    if (isAngegeben(state, refs) != WAHR) {
        return UNBESTIMMT;
    }
    return isHoechstensEinerAngegeben(state, refs);
}

// The two special indices name a group repetition by a semantic value instead of a number. The
// placeholder is looked up with the state's value, the open index with what the reference's
// template yields. Where there is nothing to look up, the index comes back unchanged and is then
// compared as it stands.
int RuntimeController::resolveContainerIndex(const std::string& name, int index, const IterationState& state,
                                             const FieldReference& ref) const
{
    if (index == kIndexSemantischerPlatzhalter) {
        return state.isEmpty() ? index : laufzustand_->resolveGroupIndex(name, state.getSemanticWert());
    }
    if (index != kIndexSemantischOffen || ref.getArt() == FieldReference::kLeer) {
        return index;
    }
    // The template yields nothing, a text, or the identifier of a field; in the last case the
    // field's stored value is the text to look up.
    const SemanticIndexSpec semantischerIndex = ref.getTemplate().instantiate(&state);
    if (semantischerIndex.isNone()) {
        return index;
    }
    if (semantischerIndex.isText()) {
        return laufzustand_->resolveGroupIndex(name, semantischerIndex.getText());
    }
    return laufzustand_->resolveGroupIndex(name, laufzustand_->getWert(*semantischerIndex.getIdentifier()));
}

// WAHR means absent, and 0 leaves the index or the USB number open. With occurrences 1 and 2 under
// USB 1 and occurrence 1 under USB 3, index 2 with USB 0 gives FALSCH, index 2 with USB 3 gives
// WAHR, and index 0 with USB 2 gives WAHR.
ValidType RuntimeController::isContainerNichtVorhanden(const std::string& name, int index, int usb,
                                                       const IterationState& state, const FieldReference& ref) const
{
    const CheckRunState::VorkommenProUsb* vorkommen = laufzustand_->getVorkommen(name);
    if (vorkommen == nullptr || vorkommen->empty()) {
        return WAHR;
    }
    if (index == 0 && usb == 0) {
        return FALSCH;
    }
    if (index == 0) {
        return vorkommen->count(usb) != 0 ? FALSCH : WAHR;
    }
    if (usb == 0) {
        for (const auto& eintrag : *vorkommen) {
            if (eintrag.second.count(index) != 0) {
                return FALSCH;
            }
        }
        return WAHR;
    }
    // Special indices are resolved only on this path, where index and USB number are both given;
    // the branches above compare the index as it stands.
    const auto eintrag = vorkommen->find(usb);
    if (eintrag == vorkommen->end()) {
        return WAHR;
    }
    return eintrag->second.count(resolveContainerIndex(name, index, state, ref)) != 0 ? FALSCH : WAHR;
}

ValidType RuntimeController::isContainerNichtVorhanden(const std::string& name, int index, int usb) const
{
    return isContainerNichtVorhanden(name, index, usb, IterationState(), FieldReference());
}

ValidType RuntimeController::isContainerVerfuegbar(const std::string& name, int index, int usb,
                                                   const IterationState& state, const FieldReference& ref) const
{
    // A container that is present is settled here. For an absent one usability decides: UNBESTIMMT
    // when it may be used, WAHR when not, so FALSCH is not among the answers.
    if (isContainerNichtVorhanden(name, index, usb, state, ref) != WAHR) {
        return WAHR;
    }
    // The run state is asked with an identifier, so the bare name gets its leading '/' and the
    // index is resolved once more; the test above does not hand its resolved index out.
    const RtInternalIdentifier container("/" + name, {resolveContainerIndex(name, index, state, ref)}, usb);
    return isVerwendbar(container, true) ? UNBESTIMMT : WAHR;
}

ValidType RuntimeController::isContainerVerfuegbar(const std::string& name, int index, int usb,
                                                   const FieldReference& ref) const
{
    return isContainerVerfuegbar(name, index, usb, IterationState(), ref);
}

// ---- reading values ----------------------------------------------------------------

const IFormatDefinition* RuntimeController::formatVon(const std::string& name) const
{
    return meta_->getFormatDefinition(name);
}

const MetaFeld* RuntimeController::feldMitNummer(int nummer, const std::string& name) const
{
    // The run state knows the fields by number of its own metadata only.
    if (nummer < 0 || laufzustand_->getMetaDaten() != meta_) {
        // Null sends the caller back to a search by name.
        return nullptr;
    }
    return laufzustand_->feldMitNummer(nummer, name);
}

const IFormatDefinition* RuntimeController::formatMitNummer(int nummer, const std::string& name) const
{
    // As feldMitNummer(nummer, name)->getFormatDefinition(): every field has a format.
    if (nummer < 0 || laufzustand_->getMetaDaten() != meta_) {
        return nullptr;
    }
    return laufzustand_->formatMitNummer(nummer, name);
}

const IFormatDefinition* RuntimeController::formatVon(const RtInternalIdentifier& id) const
{
    // The number is tried first and spares the search by name. The name still serves identifiers
    // without a number and run states that work on other metadata.
    const IFormatDefinition* format = formatMitNummer(id.getFeldNummer(), id.getName());
    return format != nullptr ? format : formatVon(id.getName());
}

const IFormatDefinition* RuntimeController::formatVon(const FieldReference& ref) const
{
    const IFormatDefinition* format = formatMitNummer(ref.getFeldNummer(), ref.getName());
    return format != nullptr ? format : formatVon(ref.getName());
}

std::string RuntimeController::getWertText(const RtInternalIdentifier& id) const
{
    // An unusable occurrence gives the same empty text as an empty one; a caller that has to tell
    // them apart needs the flags of getString.
    return isVerwendbar(id, false) ? laufzustand_->getWert(id) : std::string();
}

// Expects that usability has been settled: an empty text comes out as unknown, and an unusable
// occurrence could not be recognised from its text alone.
OXAString RuntimeController::gespeicherterText(const std::string& wert) const
{
    if (wert.empty()) {
        return OXAString::unbekannterText();
    }
    return OXAString(wert, false, false);
}

OXARationalNumber RuntimeController::gespeicherteZahl(const std::string& wert, const IFormatDefinition* format) const
{
    // Caught before parsing: an empty text becomes a 0 whose directions depend on the field's
    // format.
    if (wert.empty()) {
        return OXARationalNumber::unbekannteZahl(format);
    }
    // A known text without fault: its number alone, no flag set.
    return OXARationalNumber(RationalNumber(wert), false, false, false, false);
}

OXAString RuntimeController::getString(const RtInternalIdentifier& id) const
{
    // Usability goes before content: an unusable occurrence is erroneous whatever text is stored
    // for it.
    if (!isVerwendbar(id, false)) {
        return OXAString::fehlerhafterText();
    }
    return gespeicherterText(laufzustand_->getWert(id));
}

OXAString RuntimeController::getString(const IterationState& state, const FieldReference& ref) const
{
    return getString(kennungIn(state, ref));
}

OXAString RuntimeController::getString(const FieldReference& ref, const IterationState& state) const
{
    return getString(state, ref);
}

OXAString RuntimeController::alsText(const std::string& text) const
{
    return OXAString(text, false, false);
}

OXARationalNumber RuntimeController::getZahl(const RtInternalIdentifier& id) const
{
    const IFormatDefinition* format = formatVon(id);
    if (!isVerwendbar(id, false)) {
        // Gives an erroneous 0 without direction and without content. fehlerhafteNull differs in
        // counting as having content.
        return OXARationalNumber(OXAString::fehlerhafterText(), format);
    }
    return gespeicherteZahl(laufzustand_->getWert(id), format);
}

OXARationalNumber RuntimeController::getZahl(const IterationState& state, const FieldReference& ref) const
{
    const RtInternalIdentifier* fest = ref.getFesteKennung();
    if (fest == nullptr) {
        return getZahl(kennungIn(state, ref));
    }
    // As getZahl of the occurrence, with usability and value from one lookup by its key.
    // The format matters only for a value that is not there, so a stored number spares
    // its lookup (a lookup without side effects).
    int status = kNichtVerwendbar;
    const std::string& wert = laufzustand_->getWert(ref.getFesteKurzkennung(), *fest, false, status);
    // The status decides before the text is looked at; an unusable occurrence with an empty text
    // would otherwise come out as unknown instead of erroneous.
    if (status == kNichtVerwendbar) {
        return OXARationalNumber(OXAString::fehlerhafterText(), formatVon(*fest));
    }
    if (wert.empty()) {
        return OXARationalNumber::unbekannteZahl(formatVon(*fest));
    }
    return gespeicherteZahl(wert, nullptr); // a stored text: the format is not read
}

OXADate RuntimeController::getDatum(const RtInternalIdentifier& id) const
{
    const IFormatDefinition* format = formatVon(id);
    // Settled before the occurrence is read: a field that is not a date gives the empty date
    // without flags, even when its occurrence is unusable.
    if (format == nullptr || format->getFormatTyp() != IFormatDefinition::DATUM) {
        return OXADate::leeresDatum();
    }
    return datumAusText(getString(id), format);
}

OXADate RuntimeController::datumAusText(const OXAString& text, const IFormatDefinition* format) const
{
    // Tested here as well because lies calls this method directly; the static_cast below depends
    // on it.
    if (format == nullptr || format->getFormatTyp() != IFormatDefinition::DATUM) {
        return OXADate::leeresDatum();
    }
    const auto* datumsFormat = static_cast<const FormatDefinitionDatum*>(format);
    if (text.isUnbekannt() || text.isFehlerhaft()) {
        return OXADate(ptime(not_a_date_time), text.isUnbekannt(), text.isFehlerhaft());
    }
    TeilbekanntesDatum datum(text.getText(), datumsFormat->getDatumsformat());
    // Without a year the date cannot be placed in time, so it counts as erroneous although its
    // occurrence was usable.
    if (datum.isYearUnknown()) {
        return OXADate::fehlerhaftesDatum();
    }
    // Has to happen before the parsing below: unknown parts are set to the beginning of their
    // period, and only for formats that allow partly known dates.
    if (datumsFormat->isTeilbekannt()) {
        datum.fillUnknownMonthAndDay(DatumGrenze::ANFANG);
    }
    return OXADate(datum.parseDateWithYear(meta_->getBezugsjahr()), false, false);
}

OXADate RuntimeController::getDatum(const IterationState& state, const FieldReference& ref) const
{
    return getDatum(kennungIn(state, ref));
}

OXADate RuntimeController::getDatum(const std::string& text, const std::string& muster) const
{
    // An empty constant gives the empty date without flags, where an empty field would be marked
    // unknown.
    if (text.empty()) {
        return OXADate::leeresDatum();
    }
    return OXADate(TeilbekanntesDatum(text, muster).parseDateWithYear(meta_->getBezugsjahr()), false, false);
}

OXADate RuntimeController::getDatum(const KonstantesDatum& konstante) const
{
    // The metadata is asked for its reference year only if the constant needs one; otherwise 0
    // just fills the argument.
    return konstante.inJahr(konstante.brauchtJahr() ? meta_->getBezugsjahr() : 0);
}

OXADate RuntimeController::datumBereichTeil(const RtInternalIdentifier& id, bool anfang) const
{
    const OXAString text = getString(id);
    // Missing content is looked at before the format, the reverse of getDatum, so the unknown or
    // erroneous flag survives even for a field whose format is not a date range.
    if (!text.hasWert()) {
        return OXADate(ptime(not_a_date_time), text.isUnbekannt(), text.isFehlerhaft());
    }
    const IFormatDefinition* format = formatVon(id);
    if (format == nullptr || format->getFormatTyp() != IFormatDefinition::DATUM_BEREICH) {
        return OXADate::leeresDatum();
    }
    const auto* bereich = static_cast<const FormatDefinitionDatumBereich*>(format);
    const int jahr = meta_->getBezugsjahr();
    const std::string& muster = bereich->getDatumsformat();
    // The run state's own options are preferred; a set is built here just for this one question
    // only when the run state has none.
    const DarstellungsOptionen* darstellung = laufzustand_->getDarstellung();
    bool punktTagMonat = false;
    if (darstellung != nullptr) {
        punktTagMonat = darstellung->isPunktTagMonatFormat(muster);
    } else {
        const DarstellungsOptionen optionen(meta_->getDezimaltrenner(), modus_->darstellungsInformation, jahr);
        punktTagMonat = optionen.isPunktTagMonatFormat(muster);
    }
    return OXADate(datumBereichGrenze(text.getText(), bereich->getBereichTrenner(), muster, punktTagMonat, jahr,
                                      bereich->getBereichsArt(), anfang),
                   false, false);
}

OXADate RuntimeController::getDatumBereichBeginn(const RtInternalIdentifier& id) const
{
    return datumBereichTeil(id, true);
}

OXADate RuntimeController::getDatumBereichEnde(const RtInternalIdentifier& id) const
{
    return datumBereichTeil(id, false);
}

// Positions count from 0 and bis is excluded: 2 to 4 of "2023" is "23". A part that reaches past
// the end, such as 2 to 5, comes out empty instead of shortened, and so do negative or reversed
// bounds. The flags are those of the whole text, so an empty part of a known text is not marked
// unknown.
OXAString RuntimeController::getTeilString(const RtInternalIdentifier& id, int von, int bis) const
{
    const OXAString text = getString(id);
    const std::string& ganz = text.getText();
    std::string teil;
    if (von >= 0 && bis >= von && !ganz.empty()) {
        // In a text of one byte per character (periods, tax numbers) every byte is one code
        // point, read and written back as it stands: the part is cut by bytes.
        const bool einByteJeZeichen =
            std::all_of(ganz.begin(), ganz.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (einByteJeZeichen) {
            // The cast cannot wrap: bis is at least von, which is at least 0.
            if (ganz.size() >= static_cast<std::size_t>(bis)) {
                teil.assign(ganz, static_cast<std::size_t>(von), static_cast<std::size_t>(bis - von));
            }
        } else if (utf8Length(ganz) >= static_cast<unsigned>(bis)) {
            teil = utf8Substring(ganz, static_cast<unsigned>(von), static_cast<unsigned>(bis - von));
        }
    }
    return OXAString(teil, text.isUnbekannt(), text.isFehlerhaft());
}

OXARationalNumber RuntimeController::zahlAusTeil(const OXAString& teil) const
{
    // A part with any character other than a digit becomes 0 and keeps its flags instead of
    // failing. Digits alone cannot form a negative number, so an unknown part is 0 that may be
    // larger but not smaller.
    const RationalNumber zahl = nurZiffern(teil.getText()) ? RationalNumber(teil.getText()) : RationalNumber();
    return OXARationalNumber(zahl, teil.isFehlerhaft(), teil.isUnbekannt(), false, false);
}

OXARationalNumber RuntimeController::getZahlAusTeilString(const RtInternalIdentifier& id, int von, int bis) const
{
    return zahlAusTeil(getTeilString(id, von, bis));
}

OXARationalNumber RuntimeController::getLaenge(const RtInternalIdentifier& id) const
{
    const OXAString text = getString(id);
    // An unknown text has length 0 that may be larger; no length lies below 0, so the other
    // direction stays unset. The result counts as having content even when the text is empty.
    return OXARationalNumber(RationalNumber(static_cast<std::int64_t>(utf8Length(text.getText()))),
                             text.isFehlerhaft(), text.isUnbekannt(), false, false);
}

OXARationalNumber RuntimeController::getLaenge(const IterationState& state, const FieldReference& ref) const
{
    return getLaenge(kennungIn(state, ref));
}

OXARationalNumber RuntimeController::getZahlMitFormat(const RtInternalIdentifier& id) const
{
    // Usability is not asked for here, so the result does not carry the erroneous flag. A caller
    // that needs the distinction has to use getZahl.
    const std::string& wert = laufzustand_->getWert(id);
    const OXAString text = wert.empty() ? OXAString::unbekannterText() : OXAString(wert, false, false);
    return OXARationalNumber(text, formatVon(id));
}

OXARationalNumber RuntimeController::getLaufendeNummer(const RtInternalIdentifier& id) const
{
    // The list is tested first because front() of an empty vector is undefined. Of the indices {4,
    // 2} this method takes the 4 and getLetzterIndex the 2; only an occurrence with a usable value
    // gets a number here.
    if (id.getIndices().empty() || getFeldStatus(id, false) != kMitWert) {
        return OXARationalNumber::fehlerhafteNull();
    }
    return zahlOhneFlags(id.getIndices().front());
}

OXARationalNumber RuntimeController::getLaufendeNummer(const IterationState& state, const FieldReference& ref) const
{
    return getLaufendeNummer(kennungIn(state, ref));
}

OXARationalNumber RuntimeController::getLetzterIndex(const RtInternalIdentifier& id) const
{
    const RtInternalIdentifier aufgeloest = laufzustand_->resolve(id);
    // The mark for an index that was not found is an int like any other and would pass for a real
    // repetition if it were handed out. Unlike getLaufendeNummer, this method does not ask whether
    // the occurrence holds a value.
    if (aufgeloest.getIndices().empty() || aufgeloest.getIndices().back() == kIndexSemantischNichtGefunden) {
        return OXARationalNumber::fehlerhafteNull();
    }
    return zahlOhneFlags(aufgeloest.getIndices().back());
}

OXARationalNumber RuntimeController::getLetzterIndex(const IterationState& state, const FieldReference& ref) const
{
    return getLetzterIndex(kennungIn(state, ref));
}

OXADate RuntimeController::getBezugszeitpunkt() const
{
    // Keeps the time of day, which getHeute cuts off.
    return OXADate(bezugszeitpunkt_, false, false);
}

OXADate RuntimeController::getZeitraumBeginn() const
{
    return OXADate(meta_->getJahresbeginn(), false, false);
}

OXARationalNumber RuntimeController::anzahlContainer(const std::string& name, int usb) const
{
    // The count is marked as able to grow but not to shrink, so a rule can tell a comparison that
    // holds for certain from one that a further occurrence could still change. anzahlUsb marks its
    // number in the same way.
    return OXARationalNumber(RationalNumber(static_cast<std::int64_t>(laufzustand_->countVorkommen(name, usb))),
                             false, true, false, false);
}

OXARationalNumber RuntimeController::anzahlUsb() const
{
    return OXARationalNumber(RationalNumber(static_cast<std::int64_t>(laufzustand_->getMaxUsb())), false, true,
                             false, false);
}

int RuntimeController::getMaxZeile() const
{
    return laufzustand_->getMaxZeile();
}

int RuntimeController::getHoechsteUsbNummer() const
{
    // Position 0 of a layer vector is the USB number, hence the argument 0.
    return laufzustand_->getMaxIndexOderUsb(0);
}

// ---- comparisons -------------------------------------------------------------------

ValidType RuntimeController::vergleiche(const int& op, const OXARationalNumber& a, const OXARationalNumber& b) const
{
    // The namespace has to be written out, here and in the forwarders below: an unqualified call
    // would find this member first and call itself without end.
    return korvelrules_51_0::vergleiche(op, a, b);
}

ValidType RuntimeController::vergleicheDatum(const int& op, const OXADate& a, const OXADate& b) const
{
    return korvelrules_51_0::vergleicheDatum(op, a, b);
}

ValidType RuntimeController::vergleicheString(const int& op, const OXAString& a, const std::string& b) const
{
    return korvelrules_51_0::vergleicheString(op, a, b);
}

ValidType RuntimeController::vergleicheString(const int& op, const std::string& a, const OXAString& b) const
{
    return korvelrules_51_0::vergleicheString(op, a, b);
}

ValidType RuntimeController::vergleicheString(const int& op, const OXAString& a, const OXAString& b) const
{
    return korvelrules_51_0::vergleicheString(op, a, b);
}

ValidType RuntimeController::vergleicheText(const int& op, const std::string& a, const std::string& b) const
{
    return korvelrules_51_0::vergleicheText(op, a, b);
}

ValidType RuntimeController::vergleicheMuster(const int& op, const OXAString& wert, const std::string& muster) const
{
    return korvelrules_51_0::vergleicheMuster(op, wert, muster);
}

// ---- dates -------------------------------------------------------------------------

OXADate RuntimeController::addiereZeit(const OXADate& datum, const OXARationalNumber& anzahl, int einheit) const
{
    // The date functions are forwarded in the same way, with the namespace naming the free
    // function; flags and invalid operands are dealt with there, as nothing is tested here.
    return korvelrules_51_0::addiereZeit(datum, anzahl, einheit);
}

OXADate RuntimeController::addiereJahre(const OXADate& datum, const OXARationalNumber& anzahl) const
{
    return korvelrules_51_0::addiereJahre(datum, anzahl);
}

OXADate RuntimeController::addiereMonate(const OXADate& datum, const OXARationalNumber& anzahl) const
{
    return korvelrules_51_0::addiereMonate(datum, anzahl);
}

OXADate RuntimeController::addiereTage(const OXADate& datum, const OXARationalNumber& anzahl) const
{
    return korvelrules_51_0::addiereTage(datum, anzahl);
}

OXADate RuntimeController::addiereStunden(const OXADate& datum, const OXARationalNumber& anzahl) const
{
    return korvelrules_51_0::addiereStunden(datum, anzahl);
}

OXADate RuntimeController::addiereMinuten(const OXADate& datum, const OXARationalNumber& anzahl) const
{
    return korvelrules_51_0::addiereMinuten(datum, anzahl);
}

OXADate RuntimeController::addiereSekunden(const OXADate& datum, const OXARationalNumber& anzahl) const
{
    return korvelrules_51_0::addiereSekunden(datum, anzahl);
}

OXARationalNumber RuntimeController::zeitDifferenz(const OXADate& von, const OXADate& bis, int einheit) const
{
    return korvelrules_51_0::zeitDifferenz(von, bis, einheit);
}

OXARationalNumber RuntimeController::jahreZwischen(const OXADate& von, const OXADate& bis) const
{
    return korvelrules_51_0::jahreZwischen(von, bis);
}

OXARationalNumber RuntimeController::monateZwischen(const OXADate& von, const OXADate& bis) const
{
    return korvelrules_51_0::monateZwischen(von, bis);
}

OXARationalNumber RuntimeController::tageZwischen(const OXADate& von, const OXADate& bis) const
{
    return korvelrules_51_0::tageZwischen(von, bis);
}

OXARationalNumber RuntimeController::stundenZwischen(const OXADate& von, const OXADate& bis) const
{
    return korvelrules_51_0::stundenZwischen(von, bis);
}

OXARationalNumber RuntimeController::minutenZwischen(const OXADate& von, const OXADate& bis) const
{
    return korvelrules_51_0::minutenZwischen(von, bis);
}

OXARationalNumber RuntimeController::sekundenZwischen(const OXADate& von, const OXADate& bis) const
{
    return korvelrules_51_0::sekundenZwischen(von, bis);
}

OXARationalNumber RuntimeController::datumsTeil(const OXADate& datum, int einheit) const
{
    return korvelrules_51_0::datumsTeil(datum, einheit);
}

OXARationalNumber RuntimeController::getJahr(const OXADate& datum) const
{
    return korvelrules_51_0::getJahr(datum);
}

OXARationalNumber RuntimeController::getMonat(const OXADate& datum) const
{
    return korvelrules_51_0::getMonat(datum);
}

OXARationalNumber RuntimeController::getTag(const OXADate& datum) const
{
    return korvelrules_51_0::getTag(datum);
}

OXARationalNumber RuntimeController::getStunde(const OXADate& datum) const
{
    return korvelrules_51_0::getStunde(datum);
}

OXARationalNumber RuntimeController::getMinute(const OXADate& datum) const
{
    return korvelrules_51_0::getMinute(datum);
}

OXARationalNumber RuntimeController::getSekunde(const OXADate& datum) const
{
    return korvelrules_51_0::getSekunde(datum);
}

OXARationalNumber RuntimeController::getQuartal(const OXADate& datum) const
{
    return korvelrules_51_0::getQuartal(datum);
}

OXADate RuntimeController::getHeute() const
{
    // Tested first because a special value such as not_a_date_time has no calendar day to take.
    if (bezugszeitpunkt_.is_special()) {
        return OXADate::leeresDatum();
    }
    // A ptime built from a date alone stands at midnight, so a reference time of 14:30 becomes
    // 00:00 of the same day.
    return OXADate(ptime(bezugszeitpunkt_.date()), false, false);
}

OXADate RuntimeController::nurDatum(const OXADate& datum) const
{
    return korvelrules_51_0::nurDatum(datum);
}

OXADate RuntimeController::verbindeDatumZeit(const OXADate& datum, const OXADate& zeit) const
{
    return korvelrules_51_0::verbindeDatumZeit(datum, zeit);
}

OXADate RuntimeController::erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat,
                                        const OXARationalNumber& jahr) const
{
    return korvelrules_51_0::erzeugeDatum(tag, monat, jahr);
}

OXADate RuntimeController::erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat,
                                        const OXARationalNumber& jahrhundert,
                                        const OXARationalNumber& jahrImJahrhundert) const
{
    return korvelrules_51_0::erzeugeDatum(tag, monat, jahrhundert, jahrImJahrhundert);
}

OXADate RuntimeController::erzeugeZeit(const OXARationalNumber& stunde, const OXARationalNumber& minute,
                                       const OXARationalNumber& sekunde) const
{
    return korvelrules_51_0::erzeugeZeit(stunde, minute, sekunde);
}

// ---- aggregation -------------------------------------------------------------------

// The aggregation has tested the occurrence for usability and holds its field's format.
template <>
OXARationalNumber RuntimeController::lies<OXARationalNumber>(const std::string& wert,
                                                             const IFormatDefinition* format) const
{
    return gespeicherteZahl(wert, format);
}

// The specialisations of lies have to stand before the first use that would instantiate them, so
// they precede aggregiere and its callers. Wrapping the stored text first turns an empty one into
// an unknown date.
template <>
OXADate RuntimeController::lies<OXADate>(const std::string& wert, const IFormatDefinition* format) const
{
    return datumAusText(gespeicherterText(wert), format);
}

// A text needs no format, but the signature has to match the other specialisations, since
// aggregiere calls them all alike.
template <>
OXAString RuntimeController::lies<OXAString>(const std::string& wert, const IFormatDefinition*) const
{
    return gespeicherterText(wert);
}

// Walks the references in order and feeds each occurrence it reads to the combiner; the first
// unusable one ends the whole aggregation with fehlerhaft. Parts of a range that the run state
// does not cover are reported through markiereFehlend, so the combiner learns that something is
// missing. V is the type read and R the type returned; they differ when distinct values are
// counted.
template <typename V, typename R>
R RuntimeController::aggregiere(const IterationState& state, const std::vector<FieldReference>& refs,
                                Combiner<V, R>& combiner, const R& fehlerhaft, bool mitVorkommensfilter) const
{
    bool unsicher = false;
    // The identifier the walks over ranges fill; a list of fixed references needs none.
    std::optional<RtInternalIdentifier> id;
    for (const auto& ref : refs) {
        if (const RtInternalIdentifier* fest = ref.getFesteKennung()) {
            // One occurrence without ranges: binding it to the run state narrows nothing,
            // but still asks the metadata for the field's path, which fails for an
            // unknown name as the binding would.
            // A field that its number names is known: no need to ask. A format found by
            // number already says the field is known by number, so the number is looked up
            // once on the common path.
            const IFormatDefinition* nachNummer = formatMitNummer(ref.getFeldNummer(), ref.getName());
            // The name is searched only when the number gave no format, and the result may still
            // be null, as for a field the metadata gives no format for.
            const IFormatDefinition* format = nachNummer != nullptr ? nachNummer : formatVon(ref.getName());
            if (nachNummer == nullptr && (ref.getName().empty() || ref.getName().front() != '/') &&
                feldMitNummer(ref.getFeldNummer(), ref.getName()) == nullptr) {
                meta_->getPfadName(ref.getName());
            }
            int status = kNichtVerwendbar;
            const std::string& gespeichert = laufzustand_->getWert(ref.getFesteKurzkennung(), *fest, false, status);
            if (status == kNichtVerwendbar) {
                // The status is tested before the text is used, and leaving here drops what the
                // combiner has gathered; later references are not read.
                return fehlerhaft;
            }
            // A fixed occurrence is not reported as missing. If it is empty, it enters the
            // combiner as an unknown value or text.
            combiner.add(lies<V>(gespeichert, format), format, true);
            continue;
        }
        ValueReference wert(ref, state);
        // Has to be taken before anything is narrowed: after the walk it is compared with the
        // visits made, and a count taken later would hide what was cut away.
        const std::int64_t anzahl = wert.getAnzahl();
        const IFormatDefinition* format = formatVon(ref);
        if (wert.isUsbBereich() && wert.restrictUsb(*laufzustand_)) {
            combiner.markiereFehlend(format);
        }
        // Each narrowing that takes something away is reported on its own, so the combiner can be
        // told more than once for the same reference.
        if (bindeAnLaufzustand(wert)) {
            combiner.markiereFehlend(format);
        }
        unsicher = unsicher || ref.getFilterKennung() != nullptr;
        if (mitVorkommensfilter) {
            wert.useOccurrences(*laufzustand_);
        }
        std::int64_t besucht = 0;
        // Built at the first range and then reused by the later ones; each step of a walk
        // overwrites it.
        if (!id) {
            id.emplace(std::string(), std::vector<int>(), kKeineUsb);
        }
        for (ValueReferenceIterator it = wert.iterator(); it.hasNext();) {
            it.next(*id);
            if (!isVerwendbar(*id, false)) {
                // One unusable occurrence makes the whole result erroneous, however many good
                // values came before it.
                return fehlerhaft;
            }
            combiner.add(lies<V>(laufzustand_->getWert(*id), format), format, true);
            ++besucht;
        }
        // Finds gaps inside the range, which binding cannot cut off: for repetitions 1 to 3 with
        // only 1 and 3 present nothing is narrowed, but 2 visits fall short of 3.
        if (mitVorkommensfilter && besucht < anzahl) {
            combiner.markiereFehlend(format);
        }
    }
    // A filter on any range in the list is passed on as uncertainty about the result as a whole.
    return combiner.getErgebnis(unsicher);
}

OXARationalNumber RuntimeController::summe(const IterationState& state, const std::vector<FieldReference>& refs) const
{
    NumberCombiner::SummeCombiner combiner;
    // The last argument limits the walk to occurrences the run state has; repetitions it lacks are
    // then reported as missing instead of being read.
    return aggregiere(state, refs, combiner, OXARationalNumber::fehlerhafteNull(), true);
}

OXARationalNumber RuntimeController::maximumZahl(const IterationState& state,
                                                 const std::vector<FieldReference>& refs) const
{
    NumberCombiner::MaxWertCombiner combiner;
    return aggregiere(state, refs, combiner, OXARationalNumber::fehlerhafteNull(), true);
}

OXARationalNumber RuntimeController::minimumZahl(const IterationState& state,
                                                 const std::vector<FieldReference>& refs) const
{
    NumberCombiner::MinWertCombiner combiner;
    return aggregiere(state, refs, combiner, OXARationalNumber::fehlerhafteNull(), true);
}

OXARationalNumber RuntimeController::ersterWertZahl(const IterationState& state,
                                                    const std::vector<FieldReference>& refs) const
{
    NumberCombiner::FirstValueCombinerNumber combiner;
    // Here the walk is not limited to existing occurrences, so each repetition in the bound range
    // is tested and read in turn, and the comparison of visits with the stated count is left out.
    return aggregiere(state, refs, combiner, OXARationalNumber::fehlerhafteNull(), false);
}

OXADate RuntimeController::maximumDatum(const IterationState& state, const std::vector<FieldReference>& refs) const
{
    DateCombiner::MaxValueCombiner combiner;
    return aggregiere(state, refs, combiner, OXADate::fehlerhaftesDatum(), true);
}

OXADate RuntimeController::minimumDatum(const IterationState& state, const std::vector<FieldReference>& refs) const
{
    DateCombiner::MinValueCombiner combiner;
    return aggregiere(state, refs, combiner, OXADate::fehlerhaftesDatum(), true);
}

OXADate RuntimeController::ersterWertDatum(const IterationState& state, const std::vector<FieldReference>& refs) const
{
    FirstValueCombinerDate combiner;
    return aggregiere(state, refs, combiner, OXADate::fehlerhaftesDatum(), false);
}

OXAString RuntimeController::ersterWertString(const IterationState& state,
                                              const std::vector<FieldReference>& refs) const
{
    FirstValueCombinerString combiner;
    return aggregiere(state, refs, combiner, OXAString::fehlerhafterText(), false);
}

OXARationalNumber RuntimeController::anzahlVerschiedenerDaten(const IterationState& state,
                                                              const std::vector<FieldReference>& refs) const
{
    // Dates are read but a number is returned, so the answer for an unusable occurrence is the
    // erroneous number and not the erroneous date.
    NumberOfDifferentValuesCombiner<OXADate> combiner;
    return aggregiere(state, refs, combiner, OXARationalNumber::fehlerhafteNull(), true);
}

OXARationalNumber RuntimeController::anzahlVerschiedenerZahlen(const IterationState& state,
                                                               const std::vector<FieldReference>& refs) const
{
    NumberOfDifferentValuesCombiner<OXARationalNumber> combiner;
    return aggregiere(state, refs, combiner, OXARationalNumber::fehlerhafteNull(), true);
}

OXARationalNumber RuntimeController::anzahlVerschiedenerStrings(const IterationState& state,
                                                                const std::vector<FieldReference>& refs) const
{
    NumberOfDifferentValuesCombiner<OXAString> combiner;
    return aggregiere(state, refs, combiner, OXARationalNumber::fehlerhafteNull(), true);
}

namespace {
// Combines values that have already been read, so there is no format to pass and no filter that
// could make the result uncertain. The combiner is taken by value, which gives each call a fresh
// one; for an empty collection the result is what it answers without a single add.
template <typename Combiner, typename Werte>
auto falte(Combiner combiner, const Werte& werte)
{
    for (const auto& wert : werte) {
        combiner.add(wert, nullptr, false);
    }
    return combiner.getErgebnis(false);
}
} // namespace

OXARationalNumber RuntimeController::maximumZahl(const std::set<OXARationalNumber, ZahlOrdnung>& werte) const
{
    return falte(NumberCombiner::MaxWertCombiner(), werte);
}

OXARationalNumber RuntimeController::minimumZahl(const std::set<OXARationalNumber, ZahlOrdnung>& werte) const
{
    return falte(NumberCombiner::MinWertCombiner(), werte);
}

OXADate RuntimeController::maximumDatum(const std::vector<OXADate>& werte) const
{
    // Nothing is tested on the way: an erroneous date in the list reaches the combiner, whereas
    // the overload over references stops at an unusable occurrence.
    return falte(DateCombiner::MaxValueCombiner(), werte);
}

OXADate RuntimeController::minimumDatum(const std::vector<OXADate>& werte) const
{
    return falte(DateCombiner::MinValueCombiner(), werte);
}

} // namespace korvelrules_51_0
