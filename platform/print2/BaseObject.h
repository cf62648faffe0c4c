#pragma once

#include <ostream>
#include <utility>

#include "platform/print2/Print2Export.h"

namespace tavo::print2 {

// Root of every object the engine creates by name. The reference count sits
// right after the virtual-table pointer; it is not atomic: print objects
// belong to one print run on one thread.
class PRINT2_EXPORT BaseObject {
public:
    BaseObject();
    BaseObject(const BaseObject&);
    BaseObject& operator=(const BaseObject&);
    virtual ~BaseObject();
    // Writes a short description for diagnostics.
    virtual void dump(std::ostream& out) const;

    void addReference() const { ++referenceCount_; }
    // Deletes the object when the last reference goes.
    void releaseReference() const;
    int referenceCount() const { return referenceCount_; }

private:
    mutable int referenceCount_;
};

// Intrusive pointer over BaseObject: counts plainly, the last release deletes.
template <class T>
class BaseIntrusivePtr {
public:
    BaseIntrusivePtr() = default;
    // Takes a reference on the object (a fresh object starts at 0).
    BaseIntrusivePtr(T* object) : object_(object)  // NOLINT: implicit like a raw pointer
    {
        if (object_ != nullptr) {
            object_->addReference();
        }
    }
    BaseIntrusivePtr(const BaseIntrusivePtr& other) : BaseIntrusivePtr(other.object_) {}
    template <class U>
    BaseIntrusivePtr(const BaseIntrusivePtr<U>& other) : BaseIntrusivePtr(other.get())
    {
    }
    BaseIntrusivePtr(BaseIntrusivePtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~BaseIntrusivePtr() { reset(); }

    BaseIntrusivePtr& operator=(BaseIntrusivePtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset()
    {
        if (object_ != nullptr) {
            std::exchange(object_, nullptr)->releaseReference();
        }
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

template <class T, class U>
BaseIntrusivePtr<T> dynamicPointerCast(const BaseIntrusivePtr<U>& p)
{
    return BaseIntrusivePtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace tavo::print2
