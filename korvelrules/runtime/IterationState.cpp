/*
 * Holds one iteration step as a value: layer vector, semantic text and a parent pointer that is
 * only passed along, never followed or freed here.
 */
#include "korvelrules/runtime/IterationState.h"

#include <stdexcept>
#include <utility>

namespace korvelrules_51_0 {

IterationState::IterationState() : parent_(nullptr) {}

IterationState::IterationState(std::vector<int> indices, std::string semanticWert)
    : indices_(std::move(indices)), semanticWert_(std::move(semanticWert)), parent_(nullptr)
{
}

IterationState::IterationState(std::vector<int> indices, std::string semanticWert, const IterationState* parent)
    : indices_(std::move(indices)), semanticWert_(std::move(semanticWert)), parent_(parent)
{
}

IterationState::~IterationState() = default;

// The parent pointers change sides too, so each state takes over the other's lifetime requirement.
void IterationState::swap(IterationState& other) noexcept
{
    indices_.swap(other.indices_);
    semanticWert_.swap(other.semanticWert_);
    std::swap(parent_, other.parent_);
}

void IterationState::setze(const std::vector<int>& indices, const std::string& semanticWert,
                           const IterationState* parent)
{
    // assign writes into the storage already held, so refilling with contents of the same length
    // needs no new allocation.
    indices_.assign(indices.begin(), indices.end());
    semanticWert_.assign(semanticWert);
    parent_ = parent;
}

int IterationState::getLetzterIndex() const
{
    // back() on an empty vector is undefined, hence the explicit exception.
    if (indices_.empty()) {
        throw std::out_of_range("IterationState has no index");
    }
    return indices_.back();
}

IterationFilter::~IterationFilter() = default;

} // namespace korvelrules_51_0
