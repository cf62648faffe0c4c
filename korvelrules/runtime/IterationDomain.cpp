/*
 * Enumerates the layer vectors between a lower and an upper bound per position by recursive
 * backtracking. The iterator works one state ahead: its constructor searches for the first state,
 * and next hands out the state already found before searching for the following one. advance
 * passes each position to a numeric or a semantic step, which calls advance again for the
 * positions after it. Bounds, filter and occurrence index are read through the domain pointer at
 * each step, so the domain must outlive the iterator, and changes to it affect the states still to
 * come.
 */
#include "korvelrules/runtime/IterationDomain.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/runtime/OccurrenceIndex.h"

namespace korvelrules_51_0 {

namespace {

// Only the lower bounds mark the semantic position; the first placeholder counts and -1 means
// none.
int semanticPosition(const std::vector<int>& von)
{
    const auto it = std::find(von.begin(), von.end(), kIndexSemantischerPlatzhalter);
    return it == von.end() ? -1 : static_cast<int>(it - von.begin());
}

// The other methods index bis_ with positions of von_ unchecked, so unequal lengths have to fail
// at construction.
void gleichLang(const std::vector<int>& von, const std::vector<int>& bis)
{
    if (von.size() != bis.size()) {
        throw std::runtime_error("IterationDomain: lower and upper bounds differ in length");
    }
}

} // namespace

// ---- IterationStateIterator ------------------------------------------------------

IterationStateIterator::IterationStateIterator(const IterationDomain* domain)
    : domain_(domain), hasNext_(false), current_(domain->getVon())
{
    hasNext_ = advance(0, true);
}

void IterationStateIterator::keinSchrittMehr()
{
    throw std::runtime_error("NoSuchElement");
}

void IterationStateIterator::next(IterationState& out)
{
    if (!hasNext_) {
        keinSchrittMehr();
    }
    // The copy must come before the step, because advance overwrites current_ and currentWert_.
    out.setze(current_, currentWert_, nullptr);
    hasNext_ = advance(0, false);
}

bool IterationStateIterator::advance(std::size_t pos, bool first)
{
    const std::size_t n = domain_->getPositionen();
    if (pos == n) {
        // Only a domain without positions gets here when stepping on: its one state is done.
        if (!first) {
            return false;
        }
        if (domain_->getFilter() == nullptr) {
            return true;
        }
        // A refusal returns false like a dead end, so the loop of the position before goes on to
        // its next value.
        return domain_->getFilter()->akzeptiert(IterationState(current_, currentWert_, domain_->getParent()));
    }
    // Later positions move first; this one steps only when they are exhausted, and they then
    // restart. Bounds 1-2 and 1-2 give (1,1), (1,2), (2,1), (2,2).
    if (!first && pos + 1 < n && advance(pos + 1, false)) {
        return true;
    }
    if (static_cast<int>(pos) == domain_->getSemanticPos()) {
        return semantikSchritt(pos, first);
    }
    return zahlSchritt(pos, first);
}

bool IterationStateIterator::zahlSchritt(std::size_t pos, bool first)
{
    // Counting in 64 bits lets the loop end even when bis is the largest int.
    const std::int64_t bis = domain_->getBis()[pos];
    const std::int64_t start = first ? domain_->getVon()[pos] : static_cast<std::int64_t>(current_[pos]) + 1;
    for (std::int64_t i = start; i <= bis; ++i) {
        current_[pos] = static_cast<int>(i);
        // A fresh start does not ask the occurrence index, so the lower bound is visited even if
        // absent there: a single position 1-3 with only 3 in the index yields 1 and 3.
        if ((first || praefixAkzeptiert(pos)) && advance(pos + 1, true)) {
            return true;
        }
    }
    return false;
}

bool IterationStateIterator::semantikSchritt(std::size_t pos, bool first)
{
    // Without a fixed value the list stays empty and the domain yields no state. current_ keeps
    // its placeholder; the text goes to currentWert_.
    if (first) {
        werte_.clear();
        if (!domain_->getSemanticFest().empty()) {
            werte_.push_back(domain_->getSemanticFest());
        }
        currentWert_.clear();
    }
    std::size_t start = 0;
    if (!currentWert_.empty()) {
        const auto it = std::find(werte_.begin(), werte_.end(), currentWert_);
        if (it == werte_.end()) {
            throw std::runtime_error("Current value not in iteration interval?!?");
        }
        start = static_cast<std::size_t>(it - werte_.begin()) + 1;
    }
    for (std::size_t i = start; i < werte_.size(); ++i) {
        currentWert_ = werte_[i];
        if (advance(pos + 1, true)) {
            return true;
        }
    }
    return false;
}

bool IterationStateIterator::praefixAkzeptiert(std::size_t pos)
{
    OccurrenceIndex* occurrences = domain_->getOccurrences();
    if (occurrences == nullptr) {
        return true;
    }
    std::vector<int>& praefix = praefix_;
    praefix.assign(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(pos) + 1);
    int ebene = domain_->getEbene();
    const int semanticPos = domain_->getSemanticPos();
    // A semantic position replaces the domain's ebene, counted one lower: position 2 asks with
    // ebene 1. The open marker goes into the copied prefix, leaving current_ untouched.
    if (semanticPos != -1) {
        ebene = semanticPos - 1;
        if (static_cast<std::size_t>(semanticPos) < praefix.size()) {
            praefix[static_cast<std::size_t>(semanticPos)] = kIndexSemantischOffen;
        }
    }
    return occurrences->contains(praefix, ebene);
}

// ---- IterationDomain -------------------------------------------------------------

IterationDomain::IterationDomain(const std::vector<int>& von, const std::vector<int>& bis)
    : IterationDomain(von, bis, static_cast<OccurrenceIndex*>(nullptr), -1)
{
}

IterationDomain::IterationDomain(const std::vector<int>& von, const std::vector<int>& bis,
                                 OccurrenceIndex* occurrences, int ebene)
    : von_(von), bis_(bis), ebene_(ebene), semanticPos_(semanticPosition(von)), occurrences_(occurrences),
      filter_(nullptr), parent_(nullptr)
{
    gleichLang(von_, bis_);
}

// semanticPos_ is computed from von_, not from the parameter, which has already been moved from;
// this relies on von_ being declared first.
IterationDomain::IterationDomain(std::vector<int> von, std::vector<int> bis, const IterationFilter* filter,
                                 const IterationState* parent)
    : von_(std::move(von)), bis_(std::move(bis)), ebene_(-1), semanticPos_(semanticPosition(von_)),
      occurrences_(nullptr), filter_(filter), parent_(parent)
{
    gleichLang(von_, bis_);
}

void IterationDomain::getIterationState(IterationState& out) const
{
    IterationStateIterator it = iterator();
    if (it.hasNext()) {
        it.next(out);
        return;
    }
    // No state was found, so the result is a stand-alone default with an empty semantic value, not
    // a member of the domain.
    std::vector<int> indices = von_;
    if (semanticPos_ != -1) {
        indices[static_cast<std::size_t>(semanticPos_)] = 1;
    }
    out = IterationState(std::move(indices), std::string());
}

bool IterationDomain::isIndexGueltig(const std::vector<int>& indices)
{
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const int x = indices[k];
        if (x == 0) {
            continue;
        }
        // Position 0 is the USB number, hence the shift: {0, 3} leaves position 1 alone and fixes
        // position 2 to 3.
        const std::size_t position = k + 1;
        if (position >= von_.size() || x < von_[position] || x > bis_[position]) {
            return false;
        }
        von_[position] = x;
        bis_[position] = x;
    }
    return true;
}

bool IterationDomain::restrictBis(std::size_t position, int maximum)
{
    if (position >= von_.size() || von_[position] >= bis_[position] || maximum >= bis_[position]) {
        return false;
    }
    // With bounds 1-99, maximum 3 gives 1-3 and maximum 0 gives 1-1, so one repetition remains.
    bis_[position] = std::max(von_[position], maximum);
    return true;
}

std::int64_t IterationDomain::getAnzahl() const
{
    std::int64_t anzahl = 1;
    for (std::size_t i = 0; i < von_.size(); ++i) {
        anzahl *= static_cast<std::int64_t>(bis_[i]) - von_[i] + 1;
    }
    return anzahl;
}

bool IterationDomain::isGross() const
{
    std::int64_t produkt = 1;
    for (std::size_t i = 0; i < von_.size(); ++i) {
        const std::int64_t faktor = static_cast<std::int64_t>(bis_[i]) - von_[i] + 1;
        if (faktor <= 0) {
            continue;
        }
        produkt *= faktor;
        // Stopping here keeps the product far from overflow. Widths 10 and 10 are not large, 10
        // and 11 are.
        if (produkt > 100) {
            return true;
        }
    }
    return false;
}

void IterationDomain::setOccurrences(OccurrenceIndex* occurrences)
{
    // The size is judged by the bounds at this moment; for a small domain an index set earlier
    // stays.
    if (isGross()) {
        occurrences_ = occurrences;
    }
}

} // namespace korvelrules_51_0
