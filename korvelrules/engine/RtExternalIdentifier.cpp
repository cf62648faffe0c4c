/*
 * Turns identifiers given with int or long indices, or through the IIdentifier interface, into one
 * value type that owns its name and its long indices. Equality and ordering use the same three
 * parts, so two identifiers are equal exactly when neither sorts before the other.
 */
#include "korvelrules/engine/RtExternalIdentifier.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace korvelrules_51_0 {

namespace {

const IIdentifier& pruefe(const IIdentifier* other) {
    if (other == nullptr)
        throw std::invalid_argument("RtExternalIdentifier: kein Identifier angegeben");
    return *other;
}

} // namespace

// Members are initialised in declaration order, usb_ first, so pruefe has rejected null before the
// other two initialisers dereference other. Moving usb_ back in the class would break this.
RtExternalIdentifier::RtExternalIdentifier(const IIdentifier* other)
    : usb_(pruefe(other).getUsb()), indices_(other->getIndices()), name_(other->getName()) {}

RtExternalIdentifier::RtExternalIdentifier(std::string name, std::vector<long> indices, int usb)
    : usb_(usb), indices_(std::move(indices)), name_(std::move(name)) {}

RtExternalIdentifier::~RtExternalIdentifier() = default;

void RtExternalIdentifier::setze(const std::string& name, const std::vector<int>& indices, int usb) {
    name_ = name;
    indices_.assign(indices.begin(), indices.end());
    usb_ = usb;
}

void RtExternalIdentifier::setze(const std::string& name, const int* indices, std::size_t anzahl, int usb) {
    name_ = name;
    // The source must not lie inside indices_ itself, which assign overwrites; anzahl 0 leaves no
    // indices.
    indices_.assign(indices, indices + anzahl);
    usb_ = usb;
}

IIdentifier* RtExternalIdentifier::clone() const { return new RtExternalIdentifier(*this); }

bool RtExternalIdentifier::operator<(const RtExternalIdentifier& other) const {
    return std::tie(name_, usb_, indices_) < std::tie(other.name_, other.usb_, other.indices_);
}

bool RtExternalIdentifier::operator==(const RtExternalIdentifier& other) const {
    return name_ == other.name_ && usb_ == other.usb_ && indices_ == other.indices_;
}

} // namespace korvelrules_51_0
