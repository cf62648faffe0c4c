// The rule operations that this form's rules do not call but the engine's rule interface
// offers: rounding, counting, value lists, date ranges and gap tests.
#include <cstdint>
#include <typeinfo>
#include <set>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/DatumBereich.h"
#include "korvelrules/formats/DatumsMuster.h"
#include "korvelrules/formats/FormatDefinitionVordefiniert.h"
#include "korvelrules/formats/FormatDefinitionZahl.h"
#include "korvelrules/formats/TeilbekanntesDatum.h"
#include "korvelrules/runtime/CheckRunState.h"
#include "korvelrules/runtime/RuntimeController.h"
#include "korvelrules/runtime/UsbNumbering.h"
#include "korvelrules/runtime/ValueReference.h"

namespace korvelrules_51_0 {

namespace {

// A reference with a filter picks its occurrences by a condition, so the operations below treat
// results that rest on it as uncertain.
bool mitFilter(const FieldReference& ref) { return ref.getFilterKennung() != nullptr; }

// A placeholder that iterators and first() overwrite; it has the same form as the empty identifier
// JointIteration returns at its end.
RtInternalIdentifier leeresVorkommen() { return RtInternalIdentifier(std::string(), std::vector<int>(), -2); }

// Visits the occurrences of a bound reference until the visitor answers true; whether it did.
template <typename Besucher>
bool besuche(ValueReference& wert, Besucher besucher)
{
    // One identifier is reused for the whole walk and overwritten by each step, so a visitor must
    // copy what it wants to keep, as the index and text collections below do.
    RtInternalIdentifier id = leeresVorkommen();
    for (ValueReferenceIterator it = wert.iterator(); it.hasNext();) {
        it.next(id);
        if (besucher(id)) {
            return true;
        }
    }
    return false;
}

// Builds an exact count or one with direction flags. The flags tell later comparisons, such as
// vergleiche, that the true count may lie above or below the number given.
OXARationalNumber anzahl(std::int64_t wert, bool kannGroesserSein, bool kannKleinerSein)
{
    return OXARationalNumber(RationalNumber(wert), false, kannGroesserSein, kannKleinerSein, false);
}

// An occurrence without indices yields 0, so it cannot raise a highest row that starts at 0.
int letzterIndex(const RtInternalIdentifier& id) { return id.getIndices().empty() ? 0 : id.getIndices().back(); }

} // namespace

OXARationalNumber RuntimeController::runde(const OXARationalNumber& zahl, int kommastellen) const
{
    return zahl.runde(kommastellen);
}

OXARationalNumber RuntimeController::rundeAuf(const OXARationalNumber& zahl, int kommastellen) const
{
    return zahl.rundeAuf(kommastellen);
}

OXARationalNumber RuntimeController::rundeAb(const OXARationalNumber& zahl, int kommastellen) const
{
    return zahl.rundeAb(kommastellen);
}

// The overloads taking an identifier read the number through getZahl and then round it just as the
// overloads for a finished number do.
OXARationalNumber RuntimeController::runde(const RtInternalIdentifier& id, int kommastellen) const
{
    return getZahl(id).runde(kommastellen);
}

OXARationalNumber RuntimeController::rundeAuf(const RtInternalIdentifier& id, int kommastellen) const
{
    return getZahl(id).rundeAuf(kommastellen);
}

OXARationalNumber RuntimeController::rundeAb(const RtInternalIdentifier& id, int kommastellen) const
{
    return getZahl(id).rundeAb(kommastellen);
}

OXARationalNumber RuntimeController::betrag(const OXARationalNumber& zahl) const { return zahl.betrag(); }

OXARationalNumber RuntimeController::betrag(const RtInternalIdentifier& id) const { return getZahl(id).betrag(); }

OXARationalNumber RuntimeController::betrag(const IterationState& state, const FieldReference& ref) const
{
    return getZahl(state, ref).betrag();
}

// Counts the occurrences with a value over all references. The count is exact when every possible
// occurrence is filled; otherwise it may be larger. With 5 possible rows and 3 filled the result
// is 3, possibly more; with all 5 filled it is exactly 5. One unusable occurrence makes the whole
// result an erroneous zero.
OXARationalNumber RuntimeController::anzahlAngegeben(const IterationState& state,
                                                     const std::vector<FieldReference>& refs) const
{
    if (refs.empty()) {
        return anzahl(0, false, false);
    }
    std::int64_t gezaehlt = 0;
    std::int64_t moeglich = 0;
    bool gefiltertGezaehlt = false;
    for (const auto& ref : refs) {
        ValueReference wert(ref, state);
        // Must be read before the reference is bound to the run state. Binding narrows the domain,
        // and a size taken afterwards would leave out the rows that the run has not seen, so the
        // count could pass for exact.
        moeglich += wert.getAnzahl();
        bindeAnLaufzustand(wert);
        // Skipping combinations without a registered occurrence does not disturb the result,
        // because empty occurrences add nothing to the count and moeglich is already fixed.
        wert.useOccurrences(*laufzustand_);
        bool unverwendbar = false;
        besuche(wert, [&](const RtInternalIdentifier& id) {
            // An occurrence that has no value in the first query is asked again with the second
            // argument set to true, so it counts if either query finds a value.
            int status = getFeldStatus(id, false);
            if (status == kOhneWert) {
                status = getFeldStatus(id, true);
            }
            if (status == kNichtVerwendbar) {
                unverwendbar = true;
                return true;
            }
            if (status == kMitWert) {
                ++gezaehlt;
                gefiltertGezaehlt = gefiltertGezaehlt || mitFilter(ref);
            }
            return false;
        });
        if (unverwendbar) {
            return OXARationalNumber::fehlerhafteNull();
        }
    }
    // Once a filtered occurrence has been counted, the count may be off in both directions, which
    // outweighs the comparison with moeglich.
    if (gefiltertGezaehlt) {
        return anzahl(gezaehlt, true, true);
    }
    return anzahl(gezaehlt, gezaehlt < moeglich, false);
}

namespace {

// The walk of anzahlGleich: counts the occurrences with a value that match.
template <typename Gleich>
OXARationalNumber zaehleGleiche(const RuntimeController& ctx, const IterationState& state,
                                const std::vector<FieldReference>& refs, Gleich gleich)
{
    // The count may be larger if binding narrowed a domain, a reference has a filter or an
    // occurrence is empty. It may be smaller only if a filtered occurrence was counted. For the
    // values A, B and an empty one, counting A gives 1, possibly more.
    std::int64_t gezaehlt = 0;
    bool groesser = false;
    bool kleiner = false;
    for (const auto& ref : refs) {
        ValueReference wert(ref, state);
        // The binding call stands on the left of the or, so that it runs for each reference even
        // when groesser is already true. useOccurrences is not called, since an empty occurrence
        // has to be seen here to set groesser.
        groesser = ctx.bindeAnLaufzustand(wert) || groesser;
        groesser = groesser || mitFilter(ref);
        bool unverwendbar = false;
        besuche(wert, [&](const RtInternalIdentifier& id) {
            const int status = ctx.getFeldStatus(id, false);
            if (status == RuntimeController::kNichtVerwendbar) {
                unverwendbar = true;
                return true;
            }
            if (status == RuntimeController::kOhneWert) {
                groesser = true;
            } else if (gleich(id)) {
                // An occurrence with a different value adds no doubt, because its value is known
                // not to match.
                ++gezaehlt;
                if (mitFilter(ref)) {
                    groesser = true;
                    kleiner = true;
                }
            }
            return false;
        });
        if (unverwendbar) {
            return OXARationalNumber::fehlerhafteNull();
        }
    }
    return anzahl(gezaehlt, groesser, kleiner);
}

} // namespace

OXARationalNumber RuntimeController::anzahlGleich(const std::string& text, const IterationState& state,
                                                  const std::vector<FieldReference>& refs) const
{
    // Compares the stored text character by character, whereas the overload below compares numeric
    // values with isGleich.
    return zaehleGleiche(*this, state, refs,
                         [&](const RtInternalIdentifier& id) { return laufzustand_->getWert(id) == text; });
}

OXARationalNumber RuntimeController::anzahlGleich(const OXARationalNumber& zahl, const IterationState& state,
                                                  const std::vector<FieldReference>& refs) const
{
    return zaehleGleiche(*this, state, refs, [&](const RtInternalIdentifier& id) { return getZahl(id).isGleich(zahl); });
}

OXARationalNumber RuntimeController::hoechsteBelegteZeile(const IterationState& state,
                                                          const std::vector<FieldReference>& refs) const
{
    // The references are deliberately left unbound in this walk, so it runs over the full domain.
    // In rows 1 to 10 with row 4 as the last filled one, hoechste is 4 and the end 10, which gives
    // 4, possibly more. With row 10 filled the result is exactly 10.
    int hoechste = 0;
    int hoechstesEnde = 0;
    for (const auto& ref : refs) {
        ValueReference wert(ref, state);
        bool unverwendbar = false;
        int ende = 0;
        besuche(wert, [&](const RtInternalIdentifier& id) {
            const int status = getFeldStatus(id, false);
            if (status == kNichtVerwendbar) {
                unverwendbar = true;
                return true;
            }
            // Overwritten at each step, so after the walk it holds the last index of the last
            // occurrence visited, filled or not.
            ende = letzterIndex(id);
            if (status == kMitWert && ende > hoechste) {
                hoechste = ende;
            }
            return false;
        });
        if (unverwendbar) {
            return OXARationalNumber::fehlerhafteNull();
        }
        hoechstesEnde = std::max(hoechstesEnde, ende);
    }
    return anzahl(hoechste, hoechstesEnde > hoechste, false);
}

// Walks the first and the last reference in step and adds up the products of their pairs. The
// values 2, 3 and 4, 5 give 2 * 4 + 3 * 5 = 23. With a single reference both ends are the same, so
// the result is the sum of squares.
OXARationalNumber RuntimeController::summeDerProdukte(const IterationState& state,
                                                      const std::vector<FieldReference>& refs) const
{
    OXARationalNumber summe = anzahl(0, false, false);
    if (refs.empty()) {
        return summe;
    }
    ValueReference links(refs.front(), state);
    ValueReference rechts(refs.back(), state);
    bool unsicher = bindeAnLaufzustand(links);
    // Both references have to be bound, so the call comes before the or and is not skipped when
    // the first one already reported a change.
    unsicher = bindeAnLaufzustand(rechts) || unsicher;
    for (const auto& ref : refs) {
        unsicher = unsicher || mitFilter(ref);
    }
    RtInternalIdentifier a = leeresVorkommen();
    RtInternalIdentifier b = leeresVorkommen();
    ValueReferenceIterator itLinks = links.iterator();
    ValueReferenceIterator itRechts = rechts.iterator();
    while (itLinks.hasNext() && itRechts.hasNext()) {
        itLinks.next(a);
        itRechts.next(b);
        // One unusable factor spoils the whole sum, so the walk stops and the partial sum is
        // dropped.
        if (!isVerwendbar(a, false) || !isVerwendbar(b, false)) {
            return OXARationalNumber::fehlerhafteNull();
        }
        summe = summe.addiere(getZahlMitFormat(a).multipliziere(getZahlMitFormat(b)));
    }
    if (unsicher) {
        // Keeps the sum itself but marks it as possibly larger and possibly smaller, since
        // left-out or filtered pairs may add products of either sign.
        return OXARationalNumber(summe.getZahl(), false, true, true, false);
    }
    return summe;
}

// An erroneous or unknown value counts as empty, just like a missing one; FALSCH is left for a
// value without these flags.
ValidType RuntimeController::isLeer(const OXAValue& wert) const
{
    return !wert.hasWert() || wert.isFehlerhaft() || wert.isUnbekannt() ? WAHR : FALSCH;
}

ValidType RuntimeController::isAngegeben(const OXAValue& wert) const
{
    // An erroneous value still counts as given, because something was entered. The unknown flag
    // matters only when there is no value, so an unknown value that has content gives WAHR here.
    if (wert.hasWert() || wert.isFehlerhaft()) {
        return WAHR;
    }
    return wert.isUnbekannt() ? UNBESTIMMT : FALSCH;
}

// WAHR if the field is empty, equals an exact list element or the list holds an erroneous one. A
// value of 3 against 1 and 2 gives FALSCH; if the 2 may be larger, it gives UNBESTIMMT.
ValidType RuntimeController::isEinerDerWerte(const RtInternalIdentifier& id,
                                             const std::vector<OXARationalNumber>& werte) const
{
    const std::string text = getWertText(id);
    if (text.empty()) {
        return WAHR;
    }
    const OXARationalNumber zahl(text);
    bool zweifel = false;
    for (const auto& element : werte) {
        if (element.isFehlerhaft()) {
            return WAHR;
        }
        // An element with a direction flag is not compared, since its number is not final. It
        // leaves doubt, which an exact match later in the list still overrides.
        if (element.hatRichtung()) {
            zweifel = true;
        } else if (element.isGleich(zahl)) {
            return WAHR;
        }
    }
    return zweifel ? UNBESTIMMT : FALSCH;
}

ValidType RuntimeController::isEinerDerWerte(const IterationState& state, const FieldReference& ref,
                                             const std::vector<OXARationalNumber>& werte) const
{
    return isEinerDerWerte(createIdentifier(state, ref), werte);
}

ValidType RuntimeController::isEinerDerTexte(const RtInternalIdentifier& id, const std::vector<OXAString>& texte) const
{
    const OXAString wert = getString(id);
    if (!wert.hasWert()) {
        return WAHR;
    }
    // The search for a match covers the whole list before any flag is looked at, so a match behind
    // an unknown element still gives WAHR.
    for (const auto& element : texte) {
        if (element.getText() == wert.getText()) {
            return WAHR;
        }
    }
    // Without a match, the first flagged element decides: an erroneous one silences the rule, an
    // unknown one leaves the question open.
    for (const auto& element : texte) {
        if (element.isFehlerhaft()) {
            return WAHR;
        }
        if (element.isUnbekannt()) {
            return UNBESTIMMT;
        }
    }
    return FALSCH;
}

ValidType RuntimeController::isEinerDerTexte(const IterationState& state, const FieldReference& ref,
                                             const std::vector<OXAString>& texte) const
{
    return isEinerDerTexte(createIdentifier(state, ref), texte);
}

// The counterpart of isEinerDerWerte, but without UNBESTIMMT: elements that are erroneous or carry
// a direction flag are passed over, and an exact match alone gives FALSCH.
ValidType RuntimeController::isKeinerDerWerte(const RtInternalIdentifier& id,
                                              const std::vector<OXARationalNumber>& werte) const
{
    const std::string text = getWertText(id);
    if (text.empty()) {
        return WAHR;
    }
    const OXARationalNumber zahl(text);
    for (const auto& element : werte) {
        if (!element.isFehlerhaft() && !element.hatRichtung() && element.isGleich(zahl)) {
            return FALSCH;
        }
    }
    return WAHR;
}

ValidType RuntimeController::isKeinerDerWerte(const IterationState& state, const FieldReference& ref,
                                              const std::vector<OXARationalNumber>& werte) const
{
    return isKeinerDerWerte(createIdentifier(state, ref), werte);
}

// An empty field gives WAHR here and in isEinerDerTexte alike, so the two are not each other's
// negation.
ValidType RuntimeController::isKeinerDerTexte(const RtInternalIdentifier& id, const std::vector<OXAString>& texte) const
{
    const OXAString wert = getString(id);
    if (!wert.hasWert()) {
        return WAHR;
    }
    for (const auto& element : texte) {
        if (element.getText() == wert.getText()) {
            return FALSCH;
        }
    }
    return WAHR;
}

ValidType RuntimeController::isKeinerDerTexte(const IterationState& state, const FieldReference& ref,
                                              const std::vector<OXAString>& texte) const
{
    return isKeinerDerTexte(createIdentifier(state, ref), texte);
}

ValidType RuntimeController::istVordefinierterTyp(const IterationState& state, const FieldReference& ref,
                                                  const std::string& typName) const
{
    const RtInternalIdentifier id = createIdentifier(state, ref);
    // The format is checked only for a usable value; empty and unusable fields give WAHR.
    if (getFeldStatus(id, false) != kMitWert) {
        return WAHR;
    }
    const FormatDefinitionVordefiniert format(-1, -1, typName);
    // A result of 0 from checkWert counts as conforming to the named type.
    return format.checkWert(laufzustand_->getWert(id), modus_->defdatenSteuernummer) == 0 ? WAHR : FALSCH;
}

ValidType RuntimeController::istNichtVordefinierterTyp(const IterationState& state, const FieldReference& ref,
                                                       const std::string& typName) const
{
    const RtInternalIdentifier id = createIdentifier(state, ref);
    // The same guard as in istVordefinierterTyp, so a field without a usable value satisfies both
    // tests, while a usable value satisfies exactly one of them.
    if (getFeldStatus(id, false) != kMitWert) {
        return WAHR;
    }
    const FormatDefinitionVordefiniert format(-1, -1, typName);
    return format.checkWert(laufzustand_->getWert(id), modus_->defdatenSteuernummer) == 0 ? FALSCH : WAHR;
}

// Reads a text that may leave month and day open and completes it to a full date; anfang selects
// the boundary that the open parts are filled to.
OXADate RuntimeController::getDatumMitMuster(const RtInternalIdentifier& id, bool anfang,
                                             const std::string& muster) const
{
    const OXAString text = getString(id);
    if (text.isUnbekannt() || text.isFehlerhaft()) {
        // The flags of the text pass to a date without a point in time, so a later date comparison
        // finds no content and answers WAHR.
        return OXADate(boost::posix_time::not_a_date_time, text.isUnbekannt(), text.isFehlerhaft());
    }
    TeilbekanntesDatum datum(text.getText(), muster);
    // A missing year cannot be completed, so this has to be settled before month and day are
    // filled in.
    if (datum.isYearUnknown()) {
        return OXADate::fehlerhaftesDatum();
    }
    datum.fillUnknownMonthAndDay(DatumGrenze::of(anfang));
    return OXADate(parseDateOrThrow(datum.getWert(), datum.getMuster()), false, false);
}

OXADate RuntimeController::getZeitAnteil(const OXADate& datum) const
{
    if (!datum.hasWert()) {
        return datum;
    }
    // Only hours, minutes and seconds are passed on, so the calendar day and fractions of a second
    // are lost: 14:30:05 on any day becomes makeTime(14, 30, 5). The flags of the date are kept.
    const boost::posix_time::time_duration zeit = datum.getZeitpunkt().time_of_day();
    return OXADate(makeTime(static_cast<int>(zeit.hours()), static_cast<int>(zeit.minutes()),
                            static_cast<int>(zeit.seconds())),
                   datum.isUnbekannt(), datum.isFehlerhaft());
}

ValidType RuntimeController::isUeberschneidungsfrei(const IterationState& state,
                                                    const std::vector<FieldReference>& refs) const
{
    // Collects the ranges of all references in one list, so overlaps between different references
    // are found as well as those within one. An empty list of references gives WAHR.
    std::vector<DatumBereich> bereiche;
    bool gefiltert = false;
    for (const auto& ref : refs) {
        ValueReference wert(ref, state);
        bindeAnLaufzustand(wert);
        // Accumulates over the references, because an overlap may involve a range gathered earlier
        // from a filtered reference.
        gefiltert = gefiltert || mitFilter(ref);
        const bool ueberschneidung = besuche(wert, [&](const RtInternalIdentifier& id) {
            if (getFeldStatus(id, false) != kMitWert) {
                return false;
            }
            DatumBereich bereich(getDatumBereichBeginn(id).getZeitpunkt(), getDatumBereichEnde(id).getZeitpunkt(),
                                 logger_);
            // The range is tested before it is added, otherwise it would meet itself. Each pair is
            // thus tested once: after 1 to 5 and 10 to 12, a range of 4 to 8 hits the first one
            // and ends the walk.
            if (bereich.overlapsAny(bereiche)) {
                return true;
            }
            bereiche.push_back(bereich);
            return false;
        });
        if (ueberschneidung) {
            return gefiltert ? UNBESTIMMT : FALSCH;
        }
    }
    return WAHR;
}

// Compares the range of the first occurrence of erste with each range of refs; the ranges in refs
// are not compared with each other. Without a usable first range there is nothing to compare, and
// the answer is WAHR.
ValidType RuntimeController::isUeberschneidungsfreiMit(const IterationState& state, const FieldReference& erste,
                                                       const std::vector<FieldReference>& refs) const
{
    RtInternalIdentifier erstesVorkommen = leeresVorkommen();
    ValueReference(erste, state).first(erstesVorkommen);
    if (getFeldStatus(erstesVorkommen, false) != kMitWert) {
        return WAHR;
    }
    const DatumBereich bezug(getDatumBereichBeginn(erstesVorkommen).getZeitpunkt(),
                             getDatumBereichEnde(erstesVorkommen).getZeitpunkt(), logger_);
    for (const auto& ref : refs) {
        ValueReference wert(ref, state);
        bindeAnLaufzustand(wert);
        wert.useOccurrences(*laufzustand_);
        const bool ueberschneidung = besuche(wert, [&](const RtInternalIdentifier& id) {
            if (getFeldStatus(id, false) != kMitWert) {
                return false;
            }
            const DatumBereich bereich(getDatumBereichBeginn(id).getZeitpunkt(),
                                       getDatumBereichEnde(id).getZeitpunkt(), logger_);
            return bezug.overlaps(bereich);
        });
        if (ueberschneidung) {
            // Just the filter of the current reference counts, since the earlier references had no
            // overlap and play no part in the finding.
            return mitFilter(ref) ? UNBESTIMMT : FALSCH;
        }
    }
    return WAHR;
}

namespace {

// The values of the B references of a value-list operation, as numbers or as texts.
struct WerteSammlung {
    // Selects which of the two sets is filled and searched; the other one stays empty.
    bool zahlen = false;
    std::set<std::string> texte;
    std::set<OXARationalNumber, ZahlOrdnung> werte;
    // False once B may hold values that were not collected. wennUnvollstaendig then weakens a
    // FALSCH to UNBESTIMMT.
    bool vollstaendig = true;
    // An occurrence of B that is not usable decides the operation.
    bool unverwendbar = false;
};

// The values compare as numbers when A's first field has exactly the number format.
bool istZahlenfeld(const RuntimeController& ctx, const std::vector<FieldReference>& a)
{
    // Without a first field there is no format to go by, so the values are treated as texts.
    if (a.empty()) {
        return false;
    }
    const IFormatDefinition* format = ctx.getMeta()->getFormatDefinition(a.front().getName());
    // The null test has to come first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid for a polymorphic type.
    return format != nullptr && typeid(*format) == typeid(FormatDefinitionZahl);
}

// Every position but a field's last one lowered to the run state's maxima; whether any changed.
bool senkeAufLaufzustand(const RuntimeController& ctx, ValueReference& wert)
{
    const std::size_t positionen = wert.getPositionen();
    // The test for at least one position keeps the unsigned subtraction from wrapping around. A
    // field's row stays open, so the walk still reaches rows beyond those in the run.
    const std::size_t ende = wert.isFeld() && positionen > 0 ? positionen - 1 : positionen;
    bool geaendert = false;
    for (std::size_t i = 0; i < ende; ++i) {
        // restrictBis stands before the or so that each position is lowered, even after an earlier
        // one has changed.
        geaendert =
            wert.restrictBis(i, ctx.getCheckRunState()->getMaxIndexOderUsb(static_cast<int>(i))) || geaendert;
    }
    return geaendert;
}

// Gathers the values of B in one of two ways. With gesenkt, gaps matter: narrowing or an empty
// occurrence makes the collection incomplete, and an unusable one ends it. Without gesenkt the
// references are bound fully, and empty or unusable occurrences are passed over. A filter makes
// the collection incomplete in both cases.
WerteSammlung sammle(const RuntimeController& ctx, const IterationState& state,
                     const std::vector<FieldReference>& b, bool zahlen, bool gesenkt)
{
    WerteSammlung sammlung;
    sammlung.zahlen = zahlen;
    for (const auto& ref : b) {
        ValueReference wert(ref, state);
        if (gesenkt) {
            sammlung.vollstaendig = !senkeAufLaufzustand(ctx, wert) && sammlung.vollstaendig;
        } else {
            ctx.bindeAnLaufzustand(wert);
            wert.useOccurrences(*ctx.getCheckRunState());
        }
        sammlung.vollstaendig = sammlung.vollstaendig && !mitFilter(ref);
        sammlung.unverwendbar = besuche(wert, [&](const RtInternalIdentifier& id) {
            const int status = ctx.getFeldStatus(id, false);
            if (status == RuntimeController::kNichtVerwendbar) {
                // Ends the walk only with gesenkt, and besuche then returns true, which becomes
                // unverwendbar. Otherwise the unusable occurrence is skipped.
                return gesenkt;
            }
            if (status == RuntimeController::kOhneWert) {
                sammlung.vollstaendig = sammlung.vollstaendig && !gesenkt;
                return false;
            }
            const std::string text = ctx.getCheckRunState()->getWert(id);
            if (zahlen) {
                // The text of B is read as a number because the first field of A has the number
                // format; the format of B itself is not consulted.
                sammlung.werte.insert(OXARationalNumber(text));
            } else {
                sammlung.texte.insert(text);
            }
            return false;
        });
        if (sammlung.unverwendbar) {
            break;
        }
    }
    return sammlung;
}

// The value of A is read in the same form as the collection, as a number or as stored text, so
// both sides compare alike.
bool enthaelt(const RuntimeController& ctx, const WerteSammlung& sammlung, const RtInternalIdentifier& id)
{
    if (sammlung.zahlen) {
        return sammlung.werte.count(ctx.getZahl(id)) > 0;
    }
    return sammlung.texte.count(ctx.getCheckRunState()->getWert(id)) > 0;
}

ValidType wennUnvollstaendig(ValidType ergebnis, const WerteSammlung& sammlung)
{
    // WAHR is left as it is; FALSCH rests on the values collected and becomes UNBESTIMMT when some
    // may be missing.
    return ergebnis != WAHR && !sammlung.vollstaendig ? UNBESTIMMT : ergebnis;
}

// WAHR as soon as one value of A is in the collection or an occurrence of A or B is unusable. For
// A with 3 and an empty row against 1 and 2 the answer is UNBESTIMMT, because the empty row might
// still hold a match. If A holds just 3 and nothing was narrowed or filtered, it is FALSCH.
ValidType einerDerWerteInSammlung(const RuntimeController& ctx, const IterationState& state,
                                  const std::vector<FieldReference>& a, const WerteSammlung& sammlung)
{
    if (a.empty()) {
        return FALSCH;
    }
    if (sammlung.unverwendbar) {
        return WAHR;
    }
    bool zweifel = false;
    for (const auto& ref : a) {
        ValueReference wert(ref, state);
        // The narrowing runs before the or, so it is applied to each reference even if doubt
        // already exists.
        zweifel = senkeAufLaufzustand(ctx, wert) || zweifel;
        zweifel = zweifel || mitFilter(ref);
        const bool gefunden = besuche(wert, [&](const RtInternalIdentifier& id) {
            const int status = ctx.getFeldStatus(id, false);
            if (status == RuntimeController::kOhneWert) {
                zweifel = true;
                return false;
            }
            return status == RuntimeController::kNichtVerwendbar || enthaelt(ctx, sammlung, id);
        });
        if (gefunden) {
            return WAHR;
        }
    }
    return wennUnvollstaendig(zweifel ? UNBESTIMMT : FALSCH, sammlung);
}

// A common value violates the rule, so empty and unusable occurrences of A are passed over without
// raising doubt. The first reference with a match decides, and its filter weakens the answer to
// UNBESTIMMT.
ValidType keinerDerWerteInSammlung(const RuntimeController& ctx, const IterationState& state,
                                   const std::vector<FieldReference>& a, const WerteSammlung& sammlung)
{
    for (const auto& ref : a) {
        ValueReference wert(ref, state);
        const bool gefunden = besuche(wert, [&](const RtInternalIdentifier& id) {
            return ctx.getFeldStatus(id, false) == RuntimeController::kMitWert && enthaelt(ctx, sammlung, id);
        });
        if (gefunden) {
            return wennUnvollstaendig(mitFilter(ref) ? UNBESTIMMT : FALSCH, sammlung);
        }
    }
    return WAHR;
}

ValidType alleWerteInSammlung(const RuntimeController& ctx, const IterationState& state,
                              const std::vector<FieldReference>& a, const WerteSammlung& sammlung)
{
    // Nothing entered in A, or an unusable occurrence in B, leaves the rule silent before any
    // value is compared.
    if (ctx.isAlleLeer(state, a) == WAHR || sammlung.unverwendbar) {
        return WAHR;
    }
    for (const auto& ref : a) {
        ValueReference wert(ref, state);
        // Looks for a value of A that the collection lacks; the first one found decides. Values 1
        // and 4 against 1, 2 and 3 fail at 4.
        const bool fehlt = besuche(wert, [&](const RtInternalIdentifier& id) {
            return ctx.getFeldStatus(id, false) == RuntimeController::kMitWert && !enthaelt(ctx, sammlung, id);
        });
        if (fehlt) {
            return wennUnvollstaendig(mitFilter(ref) ? UNBESTIMMT : FALSCH, sammlung);
        }
    }
    return WAHR;
}

// Wraps a ready set of values so that it runs through the same tests as collected references.
// Since no occurrence is read, unverwendbar keeps its default of false, and the caller vouches for
// completeness.
WerteSammlung gegeben(const std::set<std::string>& texte, bool vollstaendig)
{
    WerteSammlung sammlung;
    sammlung.texte = texte;
    sammlung.vollstaendig = vollstaendig;
    return sammlung;
}

WerteSammlung gegeben(const std::set<OXARationalNumber, ZahlOrdnung>& zahlen, bool vollstaendig)
{
    WerteSammlung sammlung;
    sammlung.zahlen = true;
    sammlung.werte = zahlen;
    sammlung.vollstaendig = vollstaendig;
    return sammlung;
}

} // namespace

ValidType RuntimeController::einerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                             const std::vector<FieldReference>& b) const
{
    // Answers before the values of B are collected; the same test inside einerDerWerteInSammlung
    // serves the overloads that take a ready set.
    if (a.empty()) {
        return FALSCH;
    }
    return einerDerWerteInSammlung(*this, state, a, sammle(*this, state, b, istZahlenfeld(*this, a), true));
}

ValidType RuntimeController::einerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                             const std::set<std::string>& texte, bool vollstaendig) const
{
    return einerDerWerteInSammlung(*this, state, a, gegeben(texte, vollstaendig));
}

ValidType RuntimeController::einerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                             const std::set<OXARationalNumber, ZahlOrdnung>& zahlen,
                                             bool vollstaendig) const
{
    return einerDerWerteInSammlung(*this, state, a, gegeben(zahlen, vollstaendig));
}

ValidType RuntimeController::keinerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                              const std::vector<FieldReference>& b) const
{
    // Passes false for gesenkt, as a match alone can violate this rule: empty or unusable
    // occurrences of B cannot produce one and need not be recorded.
    return keinerDerWerteInSammlung(*this, state, a, sammle(*this, state, b, istZahlenfeld(*this, a), false));
}

ValidType RuntimeController::keinerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                              const std::set<std::string>& texte, bool vollstaendig) const
{
    return keinerDerWerteInSammlung(*this, state, a, gegeben(texte, vollstaendig));
}

ValidType RuntimeController::keinerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                              const std::set<OXARationalNumber, ZahlOrdnung>& zahlen,
                                              bool vollstaendig) const
{
    return keinerDerWerteInSammlung(*this, state, a, gegeben(zahlen, vollstaendig));
}

ValidType RuntimeController::alleWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                         const std::vector<FieldReference>& b) const
{
    // Spares the walk over B when A is entirely empty; the overloads with a ready set rely on the
    // same test in alleWerteInSammlung.
    if (isAlleLeer(state, a) == WAHR) {
        return WAHR;
    }
    return alleWerteInSammlung(*this, state, a, sammle(*this, state, b, istZahlenfeld(*this, a), true));
}

ValidType RuntimeController::alleWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                         const std::set<std::string>& texte, bool vollstaendig) const
{
    return alleWerteInSammlung(*this, state, a, gegeben(texte, vollstaendig));
}

ValidType RuntimeController::alleWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                                         const std::set<OXARationalNumber, ZahlOrdnung>& zahlen,
                                         bool vollstaendig) const
{
    return alleWerteInSammlung(*this, state, a, gegeben(zahlen, vollstaendig));
}

// Reports a filled row whose predecessor is empty. With row 4 filled and row 3 empty in all
// references the answer is UNBESTIMMT; FALSCH is not used.
ValidType RuntimeController::zeilenNichtAufsteigend(const IterationState& state,
                                                    const std::vector<FieldReference>& refs) const
{
    if (logger_ != nullptr && logger_->isDebugEnabled()) {
        logger_->debug("zeilenNichtAufsteigend");
    }
    // The row is the index at position 2, so the state must have at least three indices; the write
    // to the copied vector below is not range-checked.
    const int zeile = state.getIndex(2);
    // The first row has no predecessor, and returning here also keeps the row of the previous
    // state from becoming 0.
    if (zeile == 1 || isAlleLeer(state, refs) == WAHR) {
        return WAHR;
    }
    std::vector<int> indices = state.getIndices();
    indices[2] = zeile - 1;
    // Differs from the given state in the row alone; semantic value and parent are carried over so
    // that the references resolve in the same surroundings.
    const IterationState vorige(indices, state.getSemanticWert(), state.getParent());
    for (const auto& ref : refs) {
        // Anything but an empty status will do, so an unusable entry in the previous row also
        // counts as filled.
        if (getFeldStatus(createIdentifier(vorige, ref), true) != kOhneWert) {
            return WAHR;
        }
    }
    return UNBESTIMMT;
}

// A conflict in the USB numbering is reported as a rule that was not evaluated, and false tells
// the caller so.
bool RuntimeController::isUsbIndexKorrekt()
{
    if (laufzustand_->getUsbNumbering().hatKonflikt()) {
        regelNichtAusgewertet("Regel wird nicht ausgewertet, da nicht alle USB Index Felder korrekt angegeben sind.");
        return false;
    }
    return true;
}

// Compares the number of registered indices with the highest one. For 1, 2, 3 both are 3 and the
// answer is WAHR; for 1, 2, 4 there are three indices but the highest is 4, so it is UNBESTIMMT.
// An unknown entity or a USB number without occurrences counts as free of gaps.
ValidType RuntimeController::isLueckenlos(const std::string& entityName, int usb) const
{
    const CheckRunState::VorkommenProUsb* vorkommen = laufzustand_->getVorkommen(entityName);
    if (vorkommen == nullptr) {
        return WAHR;
    }
    const auto eintrag = vorkommen->find(usb);
    if (eintrag == vorkommen->end() || eintrag->second.empty()) {
        return WAHR;
    }
    const auto& indices = eintrag->second;
    return static_cast<int>(indices.size()) == *indices.rbegin() ? WAHR : UNBESTIMMT;
}

// Gathers the distinct second indices of all filled occurrences and applies the same count test as
// isLueckenlos with the answers reversed. The set 1, 3 has a gap and gives WAHR; 1, 2 has none and
// gives UNBESTIMMT.
ValidType RuntimeController::hatZweiteEbeneLuecke(const IterationState& state,
                                                  const std::vector<FieldReference>& refs) const
{
    std::set<int> zweiteIndizes;
    for (const auto& ref : refs) {
        ValueReference wert(ref, state);
        const bool unverwendbar = besuche(wert, [&](const RtInternalIdentifier& id) {
            const int status = getFeldStatus(id, false);
            if (status == kNichtVerwendbar) {
                return true;
            }
            // Occurrences with fewer than two indices have no second level and are left out.
            if (status == kMitWert && id.getIndices().size() > 1) {
                zweiteIndizes.insert(id.getIndices()[1]);
            }
            return false;
        });
        if (unverwendbar) {
            return WAHR;
        }
    }
    // The test for an empty set must come first, since rbegin must not be dereferenced there. With
    // no second index found the answer is WAHR.
    if (!zweiteIndizes.empty() && static_cast<int>(zweiteIndizes.size()) == *zweiteIndizes.rbegin()) {
        return UNBESTIMMT;
    }
    return WAHR;
}

} // namespace korvelrules_51_0
