#include "platform/print2/BaseObject.h"

#include <typeinfo>

namespace tavo::print2 {

BaseObject::BaseObject() : referenceCount_(0) {}

// A copy is a new object: it starts without references.
BaseObject::BaseObject(const BaseObject&) : referenceCount_(0) {}

BaseObject& BaseObject::operator=(const BaseObject&)
{
    return *this;
}

BaseObject::~BaseObject() = default;

void BaseObject::dump(std::ostream& out) const
{
    out << typeid(*this).name() << " (Referenzen: " << referenceCount_ << ")";
}

void BaseObject::releaseReference() const
{
    if (--referenceCount_ <= 0) {
        delete this;
    }
}

}  // namespace tavo::print2
