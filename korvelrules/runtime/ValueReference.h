#pragma once
// A field reference bound to the iteration state a rule is in: an own iteration domain
// over the repetitions the reference leaves open, which the rule operations narrow to
// what the run state has seen, and an iterator that yields the concrete occurrences.
// JointIteration walks several references in step over a shared outer level.

#include <cstdint>
#include <string>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"
#include "korvelrules/runtime/FieldReference.h"
#include "korvelrules/runtime/IterationDomain.h"
#include "korvelrules/runtime/IterationState.h"

namespace korvelrules_51_0 {

class CheckRunState;
class ValueReference;

class ValueReferenceIterator {
public:
    explicit ValueReferenceIterator(const ValueReference* referenz);

    bool hasNext() const { return iterator_.hasNext(); }
    // Throws std::runtime_error "NoSuchElement" when no occurrence is left.
    void next(RtInternalIdentifier& out);

private:
    const ValueReference* referenz_;
    IterationStateIterator iterator_;
};

class ValueReference {
public:
    // Intervals with -1 take the state's value at their position; throws std::runtime_error
    // when the state is too short for the reference.
    ValueReference(const FieldReference& ref, const IterationState& state);
    ValueReference(const ValueReference& other);
    ValueReference& operator=(const ValueReference& other);

    ValueReferenceIterator iterator() const { return ValueReferenceIterator(this); }
    // The occurrence of the domain's first state.
    void first(RtInternalIdentifier& out) const;

    std::int64_t getAnzahl() const { return domain_.getAnzahl(); }
    std::size_t getPositionen() const { return domain_.getPositionen(); }
    bool isFeld() const { return isFeld_; }
    bool isBereich(std::size_t position) const;
    bool isUsbBereich() const { return isBereich(0); }

    bool restrictBis(std::size_t position, int maximum) { return domain_.restrictBis(position, maximum); }
    void fixPosition(std::size_t position, int wert);
    // The USB position lowered to the highest USB number of the run.
    bool restrictUsb(const CheckRunState& laufzustand);
    // The last position (the row) lowered to the highest row of the run.
    bool restrictZeile(const CheckRunState& laufzustand);
    // The row of a field, then every position from `from` (the last one of a field
    // excluded) lowered to the run's maxima; whether any position changed.
    bool restrictAb(const CheckRunState& laufzustand, std::size_t from);
    // Large domains then skip the combinations that no registered occurrence has.
    void useOccurrences(CheckRunState& laufzustand);

    const std::string& getName() const { return name_; }
    const IterationDomain& getDomain() const { return domain_; }
    const SemanticIndexTemplate& getTemplate() const { return template_; }
    const std::string& getAttribute() const { return attribute_; }
    const IterationState& getState() const { return state_; }
    bool isUseParent() const { return useParent_; }
    int getFeldNummer() const { return feldNummer_; }

private:
    std::string name_;
    IterationDomain domain_;
    bool isFeld_;
    SemanticIndexTemplate template_;
    std::string attribute_;
    IterationState state_;
    bool useParent_;
    int feldNummer_;
};

class JointIteration {
public:
    JointIteration(const FieldReference& outer, const std::vector<FieldReference>& refs,
                   const IterationState& state);
    JointIteration(const JointIteration&) = delete;
    JointIteration& operator=(const JointIteration&) = delete;

    // Narrows the outer and the inner domains to the run state and starts over.
    void bindToRunState(CheckRunState& laufzustand);
    // The next occurrence; the empty identifier (no name, no indices, USB -2) once all are done.
    void next(RtInternalIdentifier& out);

private:
    void bind(const std::vector<int>& indices);
    void starteAussen();

    IterationDomain outer_;
    IterationStateIterator outerIterator_;
    std::vector<ValueReference> references_;
    std::vector<ValueReferenceIterator> iterators_;
    std::size_t current_;
    bool active_;
};

} // namespace korvelrules_51_0
