#pragma once
// The repetitions a rule walks through: a lower and an upper bound for every position
// of the layer vector (USB number, then one index per level). The iterator enumerates
// the states in a fixed order, the last position varying fastest; an occurrence index
// lets a large domain skip the repetitions that are not in the declaration.

#include <cstdint>
#include <string>
#include <vector>

#include "korvelrules/runtime/IterationState.h"

namespace korvelrules_51_0 {

class CheckRunState;
class IterationDomain;
class OccurrenceIndex;

class IterationStateIterator {
public:
    explicit IterationStateIterator(const IterationDomain* domain);

    bool hasNext() const { return hasNext_; }
    // out becomes the current state (without parent), then the iterator moves on.
    // Throws std::runtime_error "NoSuchElement" when no state is left.
    void next(IterationState& out);
    // The same without copying the state: nimm gets the current state's indices and
    // semantic value (valid only during the call), then the iterator moves on.
    template <typename Nimm>
    void next(Nimm&& nimm)
    {
        if (!hasNext_) {
            keinSchrittMehr();
        }
        nimm(static_cast<const std::vector<int>&>(current_), static_cast<const std::string&>(currentWert_));
        hasNext_ = advance(0, false);
    }

private:
    [[noreturn]] static void keinSchrittMehr();
    bool advance(std::size_t pos, bool first);
    bool zahlSchritt(std::size_t pos, bool first);
    bool semantikSchritt(std::size_t pos, bool first);
    bool praefixAkzeptiert(std::size_t pos);

    const IterationDomain* domain_;
    bool hasNext_;
    std::vector<std::string> werte_;
    std::vector<int> current_;
    std::string currentWert_;
    // The prefix asked of the occurrence index, kept to reuse its storage per step.
    std::vector<int> praefix_;
};

class IterationDomain {
public:
    IterationDomain(const std::vector<int>& von, const std::vector<int>& bis);
    // Visits only the prefixes the occurrence index holds when stepping on (it may be null;
    // it is not const because it completes its wildcard entries on first use); ebene is
    // the position the index treats as a wildcard (-1 none).
    IterationDomain(const std::vector<int>& von, const std::vector<int>& bis, OccurrenceIndex* occurrences,
                    int ebene);
    // For value references: the filter and the parent are not owned and may be null. The
    // bounds are taken over (value references build them for each rule call).
    IterationDomain(std::vector<int> von, std::vector<int> bis, const IterationFilter* filter,
                    const IterationState* parent);

    IterationStateIterator iterator() const { return IterationStateIterator(this); }
    // The first state of a fresh iterator; for an empty domain the lower bounds (1 at the
    // semantic position).
    void getIterationState(IterationState& out) const;
    // Fixes every position k + 1 whose given index k is not 0 to that index; false at the
    // first index outside its bounds (the positions fixed before stay fixed).
    bool isIndexGueltig(const std::vector<int>& indices);

    void setVon(std::size_t position, int wert) { von_.at(position) = wert; }
    void setBis(std::size_t position, int wert) { bis_.at(position) = wert; }
    // Lowers a range's upper bound to maximum, never below its lower bound; whether it changed.
    bool restrictBis(std::size_t position, int maximum);
    // The product of (bis - von + 1) over the positions, 1 without positions.
    std::int64_t getAnzahl() const;
    std::size_t getPositionen() const { return von_.size(); }
    // More than 100 combinations (positions with no or a negative width are left out).
    bool isGross() const;
    // Takes the occurrence index only for a large domain.
    void setOccurrences(OccurrenceIndex* occurrences);
    // When not empty, the only value of the semantic position.
    void setSemanticFest(const std::string& wert) { semanticFest_ = wert; }
    // The state the filter sees as parent; not owned.
    void setParent(const IterationState* parent) { parent_ = parent; }

    const std::vector<int>& getVon() const { return von_; }
    const std::vector<int>& getBis() const { return bis_; }
    int getEbene() const { return ebene_; }
    int getSemanticPos() const { return semanticPos_; }
    OccurrenceIndex* getOccurrences() const { return occurrences_; }
    const std::string& getSemanticFest() const { return semanticFest_; }
    const IterationFilter* getFilter() const { return filter_; }
    const IterationState* getParent() const { return parent_; }

private:
    std::vector<int> von_;
    std::vector<int> bis_;
    int ebene_;
    int semanticPos_;
    OccurrenceIndex* occurrences_;
    std::string semanticFest_;
    const IterationFilter* filter_;
    const IterationState* parent_;
};

} // namespace korvelrules_51_0
