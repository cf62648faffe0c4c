/*
 * Keeps one allocator per class name and builds objects through it: create finds the allocator,
 * has it construct the object and passes the result to initInstance before handing it out, while a
 * second list remembers the order of registration.
 */
#include "platform/print2/ObjectFactory.h"

#include <algorithm>

namespace tavo::print2 {

ObjectAllocatorBase::~ObjectAllocatorBase() = default;

void ObjectAllocatorBase::initInstance(BaseObject*) const {}

ObjectFactory::ObjectFactory() = default;
ObjectFactory::~ObjectFactory() = default;

void ObjectFactory::registerClass(const std::string& name, ObjectAllocatorBase* allocator)
{
    if (allocator == nullptr) {
        return;
    }
    auto& slot = allocators_[name];
    // A repeated name swaps the allocator but keeps its first place in names_, so getNames() has
    // no duplicates.
    if (!slot) {
        names_.push_back(name);
    }
    slot.reset(allocator);
}

BaseIntrusivePtr<BaseObject> ObjectFactory::create(const std::string& name) const
{
    const auto it = allocators_.find(name);
    if (it == allocators_.end()) {
        return {};
    }
    BaseIntrusivePtr<BaseObject> object(it->second->createInstance());
    if (object) {
        it->second->initInstance(object.get());
    }
    return object;
}

bool ObjectFactory::isRegistered(const std::string& name) const
{
    return allocators_.count(name) != 0;
}

const std::vector<std::string>& ObjectFactory::getNames() const
{
    return names_;
}

}  // namespace tavo::print2
