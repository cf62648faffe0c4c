#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/print2/BaseObject.h"
#include "platform/print2/Print2Export.h"

namespace tavo::print2 {

// Makes the objects of one registered class.
class PRINT2_EXPORT ObjectAllocatorBase {
public:
    virtual ~ObjectAllocatorBase();
    // A new object, built with its default constructor; the caller holds it
    // in a BaseIntrusivePtr.
    virtual BaseObject* createInstance() const = 0;
    // Called by the factory on every object it hands out; nothing by default.
    virtual void initInstance(BaseObject* object) const;
};

template <class T>
class ObjectAllocator final : public ObjectAllocatorBase {
public:
    BaseObject* createInstance() const override { return new T(); }
};

// The registry of print classes by name for one print run. It owns its
// allocators.
class PRINT2_EXPORT ObjectFactory {
public:
    ObjectFactory();
    ~ObjectFactory();
    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    // Takes ownership of the allocator; a second registration of a name
    // replaces the first. A null allocator is ignored.
    void registerClass(const std::string& name, ObjectAllocatorBase* allocator);
    // A new object of the class registered under the name; null for an
    // unknown name.
    BaseIntrusivePtr<BaseObject> create(const std::string& name) const;
    bool isRegistered(const std::string& name) const;
    // The registered names in registration order.
    const std::vector<std::string>& getNames() const;

private:
    std::map<std::string, std::unique_ptr<ObjectAllocatorBase>> allocators_;
    std::vector<std::string> names_;
};

}  // namespace tavo::print2
