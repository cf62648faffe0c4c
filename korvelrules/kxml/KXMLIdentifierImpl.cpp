/*
 * Builds, copies and orders field identifiers made of a path name and its occurrence indices.
 */
#include "korvelrules/kxml/KXMLIdentifierImpl.h"

#include <algorithm>
#include <utility>

namespace korvelrules_51_0 {

KXMLIdentifierImpl::KXMLIdentifierImpl(std::string name, std::vector<long> indices)
    : name_(std::move(name)), indices_(std::move(indices))
{
}

// Copies through the interface, so any implementation can be the source; its USB number is not
// taken over.
KXMLIdentifierImpl::KXMLIdentifierImpl(const IIdentifier* other)
    : name_(other->getName()), indices_(other->getIndices())
{
}

KXMLIdentifierImpl::~KXMLIdentifierImpl() = default;

// The caller owns the returned copy, which stays unchanged when the reader alters its reused
// identifier.
IIdentifier* KXMLIdentifierImpl::clone() const
{
    return new KXMLIdentifierImpl(*this);
}

bool KXMLIdentifierImpl::operator==(const KXMLIdentifierImpl& other) const
{
    return name_ == other.name_ && indices_ == other.indices_;
}

bool KXMLIdentifierImpl::operator<(const KXMLIdentifierImpl& other) const
{
    if (name_ != other.name_) {
        return name_ < other.name_;
    }
    // Stopping at the shorter list keeps both reads in range.
    const std::size_t gemeinsam = std::min(indices_.size(), other.indices_.size());
    for (std::size_t k = 0; k < gemeinsam; ++k) {
        if (indices_[k] != other.indices_[k]) {
            return indices_[k] < other.indices_[k];
        }
    }
    // Both USB numbers are -2, so identifiers equal on the common prefix are equivalent.
    return false;
}

} // namespace korvelrules_51_0
