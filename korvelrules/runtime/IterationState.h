#pragma once
// One repetition a rule is looking at: the layer vector (USB number, then one index per
// level) with the index value of a semantic position, if any.

#include <string>
#include <vector>

namespace korvelrules_51_0 {

class IterationState {
public:
    IterationState();
    IterationState(std::vector<int> indices, std::string semanticWert);
    // The parent is not owned and must outlive this state.
    IterationState(std::vector<int> indices, std::string semanticWert, const IterationState* parent);
    IterationState(const IterationState&) = default;
    IterationState(IterationState&&) noexcept = default;
    IterationState& operator=(const IterationState&) = default;
    IterationState& operator=(IterationState&&) noexcept = default;
    virtual ~IterationState();
    void swap(IterationState& other) noexcept;
    // Takes new contents, reusing this state's storage (iterators fill one state per step).
    void setze(const std::vector<int>& indices, const std::string& semanticWert, const IterationState* parent);

    const std::vector<int>& getIndices() const { return indices_; }
    // Throws std::out_of_range outside the layer vector.
    int getIndex(unsigned position) const { return indices_.at(position); }
    // The last element; throws std::out_of_range for an empty state.
    int getLetzterIndex() const;
    const std::string& getSemanticWert() const { return semanticWert_; }
    const IterationState* getParent() const { return parent_; }
    // No indices and no semantic value.
    bool isEmpty() const { return indices_.empty() && semanticWert_.empty(); }

private:
    std::vector<int> indices_;
    std::string semanticWert_;
    const IterationState* parent_;
};

// Accepts or refuses a state of an iteration; the generated rules never set one.
class IterationFilter {
public:
    virtual ~IterationFilter();
    virtual bool akzeptiert(const IterationState& state) const = 0;
};

} // namespace korvelrules_51_0
