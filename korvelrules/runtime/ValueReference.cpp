/*
 * Turns a field reference and the current iteration state into a domain of index ranges and walks
 * through the occurrences in it. Position 0 of each domain is the USB, followed by the reference's
 * indices. JointIteration steps an outer domain and, for each of its states, pins the leading
 * positions of several references and walks them one after another. Limits from the run state have
 * to be applied before iterating, since iterators are created from the domains as they stand.
 */
#include "korvelrules/runtime/ValueReference.h"

#include <stdexcept>
#include <utility>

#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/runtime/CheckRunState.h"

namespace korvelrules_51_0 {

namespace {

// Hands out a reference into the state or its parent, not a copy. A reference marked to use the
// parent falls back to the state itself when that is empty or has no parent.
const IterationState& gebundenerZustand(const FieldReference& ref, const IterationState& state)
{
    if (ref.isUseParent() && !state.isEmpty() && state.getParent() != nullptr) {
        return *state.getParent();
    }
    return state;
}

// The reference's intervals (USB first) against the state's layer vector: -1 takes the
// state's value for both bounds.
IterationDomain domainFuer(const FieldReference& ref, const IterationState& state)
{
    const std::vector<IndexIntervall>& indices = ref.getIndices();
    const std::size_t anzahl = indices.size() + 1;
    const std::vector<int>& lagen = state.getIndices();
    std::vector<int> von;
    std::vector<int> bis;
    von.reserve(anzahl);
    bis.reserve(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) {
        const IndexIntervall& intervall = i == 0 ? ref.getUsb() : indices[i - 1];
        // With layers (2, 4), a reference with USB -1 and indices -1 and 1 to 9 yields the lower
        // bounds (2, 4, 1) and the upper bounds (2, 4, 9).
        if (intervall.von == kIndexAktuell) {
            // A layer is needed only where the reference says "current"; a shorter state is fine
            // as long as the positions beyond it have bounds of their own.
            if (i >= lagen.size()) {
                zustandZuKurz();
            }
            von.push_back(lagen[i]);
            bis.push_back(lagen[i]);
        } else {
            von.push_back(intervall.von);
            bis.push_back(intervall.bis);
        }
    }
    IterationDomain domain(std::move(von), std::move(bis), ref.getFilterKennung(), nullptr);
    if (!state.isEmpty()) {
        domain.setSemanticFest(state.getSemanticWert());
    }
    return domain;
}

} // namespace

// ---- ValueReferenceIterator ------------------------------------------------------

ValueReferenceIterator::ValueReferenceIterator(const ValueReference* referenz)
    : referenz_(referenz), iterator_(referenz->getDomain().iterator())
{
}

// Reads name, template and state through the stored pointer at every step, so the reference must
// outlive the iterator and stay in place.
void ValueReferenceIterator::next(RtInternalIdentifier& out)
{
    // The occurrence is built from the iterator's state in place: a copy of the state at
    // every step cost more than the rest of the step.
    iterator_.next([&](const std::vector<int>& lagen, const std::string& semanticWert) {
        occurrenceInState(referenz_->getName(), lagen, semanticWert,
                          referenz_->getTemplate().instantiate(&referenz_->getState()), referenz_->getAttribute(),
                          out);
    });
    out.setFeldNummer(referenz_->getFeldNummer());
}

// ---- ValueReference --------------------------------------------------------------

ValueReference::ValueReference(const FieldReference& ref, const IterationState& state)
    : name_(ref.getName()), domain_(domainFuer(ref, gebundenerZustand(ref, state))), isFeld_(ref.isFeld()),
      template_(ref.getTemplate()), attribute_(ref.getAttribute()), state_(gebundenerZustand(ref, state)),
      useParent_(ref.isUseParent()), feldNummer_(ref.getFeldNummer())
{
    domain_.setParent(&state_);
}

// The copied domain still points to the state inside other. It has to be turned to this object's
// own state_, or it would dangle once other is gone.
ValueReference::ValueReference(const ValueReference& other)
    : name_(other.name_), domain_(other.domain_), isFeld_(other.isFeld_), template_(other.template_),
      attribute_(other.attribute_), state_(other.state_), useParent_(other.useParent_),
      feldNummer_(other.feldNummer_)
{
    domain_.setParent(&state_);
}

ValueReference& ValueReference::operator=(const ValueReference& other)
{
    if (this != &other) {
        name_ = other.name_;
        domain_ = other.domain_;
        isFeld_ = other.isFeld_;
        template_ = other.template_;
        attribute_ = other.attribute_;
        state_ = other.state_;
        useParent_ = other.useParent_;
        feldNummer_ = other.feldNummer_;
        // Needed for the same reason as in the copy constructor, because assigning domain_ brings
        // along the other object's parent pointer.
        domain_.setParent(&state_);
    }
    return *this;
}

void ValueReference::first(RtInternalIdentifier& out) const
{
    IterationState s;
    domain_.getIterationState(s);
    const IterationState* fuerVorlage = useParent_ && state_.getParent() != nullptr ? state_.getParent() : &state_;
    out = occurrenceInState(name_, s, template_.instantiate(fuerVorlage), attribute_);
    out.setFeldNummer(feldNummer_);
}

// A position beyond the domain and a position fixed to one value both count as no range.
bool ValueReference::isBereich(std::size_t position) const
{
    return position < domain_.getPositionen() && domain_.getVon()[position] < domain_.getBis()[position];
}

void ValueReference::fixPosition(std::size_t position, int wert)
{
    domain_.setVon(position, wert);
    domain_.setBis(position, wert);
}

bool ValueReference::restrictUsb(const CheckRunState& laufzustand)
{
    return restrictBis(0, laufzustand.getMaxIndexOderUsb(0));
}

// The row is the last position of the domain.
bool ValueReference::restrictZeile(const CheckRunState& laufzustand)
{
    if (getPositionen() == 0) {
        return false;
    }
    return restrictBis(getPositionen() - 1, laufzustand.getMaxZeile());
}

// For a field the last position is limited by the highest row, whatever from is; the positions
// from there up to it get their index or USB limits. With four positions and from 1, that is 3 by
// row, then 1 and 2.
bool ValueReference::restrictAb(const CheckRunState& laufzustand, std::size_t from)
{
    bool geaendert = isFeld_ && restrictZeile(laufzustand);
    const std::size_t ende = isFeld_ && getPositionen() > 0 ? getPositionen() - 1 : getPositionen();
    for (std::size_t a = from; a < ende; ++a) {
        // restrictBis stands on the left so that it runs at each position; behind the || it would
        // be skipped after the first change.
        geaendert = restrictBis(a, laufzustand.getMaxIndexOderUsb(static_cast<int>(a))) || geaendert;
    }
    return geaendert;
}

void ValueReference::useOccurrences(CheckRunState& laufzustand)
{
    domain_.setOccurrences(laufzustand.getOccurrenceIndex());
}

// ---- JointIteration --------------------------------------------------------------

JointIteration::JointIteration(const FieldReference& outer, const std::vector<FieldReference>& refs,
                               const IterationState& state)
    : outer_(ValueReference(outer, state).getDomain()), outerIterator_(outer_.iterator()), current_(0),
      active_(true)
{
    // outer_ was copied from a temporary ValueReference whose state is gone by now. The parent
    // pointer is cleared and the iterator created anew, so that neither refers to it.
    outer_.setParent(nullptr);
    outerIterator_ = outer_.iterator();
    references_.reserve(refs.size());
    for (const auto& ref : refs) {
        references_.emplace_back(ref, state);
    }
    starteAussen();
}

// Starts from the first outer state again. If there is none, the iteration is inactive at once and
// next delivers the empty identifier.
void JointIteration::starteAussen()
{
    outerIterator_ = outer_.iterator();
    if (!outerIterator_.hasNext()) {
        active_ = false;
        iterators_.clear();
        return;
    }
    active_ = true;
    IterationState erster;
    outerIterator_.next(erster);
    bind(erster.getIndices());
}

// Pins the outer state's values to the leading positions of each reference. With the outer state
// (2, 3), a reference with four positions keeps its ranges only at positions 2 and 3.
void JointIteration::bind(const std::vector<int>& indices)
{
    iterators_.clear();
    iterators_.reserve(references_.size());
    for (auto& referenz : references_) {
        for (std::size_t i = 0; i < indices.size() && i < referenz.getPositionen(); ++i) {
            referenz.fixPosition(i, indices[i]);
        }
        // Created only after the positions are fixed, so that it walks the narrowed domain.
        iterators_.push_back(referenz.iterator());
    }
    current_ = 0;
}

// Restarts the iteration at the end, so it belongs before the first next; a later call would
// deliver occurrences again.
void JointIteration::bindToRunState(CheckRunState& laufzustand)
{
    for (std::size_t i = 0; i < outer_.getPositionen(); ++i) {
        outer_.restrictBis(i, laufzustand.getMaxIndexOderUsb(static_cast<int>(i)));
    }
    outer_.setOccurrences(laufzustand.getOccurrenceIndex());
    for (auto& referenz : references_) {
        // The positions before this one need no limit, as bind overwrites them with the outer
        // values.
        referenz.restrictAb(laufzustand, outer_.getPositionen());
        referenz.useOccurrences(laufzustand);
    }
    starteAussen();
}

// Delivers all occurrences of the first reference, then those of the next, before the outer state
// advances. With outer values 1 and 2 and one occurrence each for A and B, the order is A(1),
// B(1), A(2), B(2).
void JointIteration::next(RtInternalIdentifier& out)
{
    while (active_) {
        if (current_ < iterators_.size() && iterators_[current_].hasNext()) {
            iterators_[current_].next(out);
            return;
        }
        ++current_;
        if (current_ < iterators_.size()) {
            continue;
        }
        if (outerIterator_.hasNext()) {
            IterationState naechster;
            outerIterator_.next(naechster);
            // Resets current_ to 0. The loop then tests again, because the references may have no
            // occurrences under the new outer state.
            bind(naechster.getIndices());
        } else {
            active_ = false;
        }
    }
    // An identifier with an empty name marks the end, and further calls return it again.
    out = RtInternalIdentifier(std::string(), std::vector<int>(), kKeineUsb);
}

} // namespace korvelrules_51_0
