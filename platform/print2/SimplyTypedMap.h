#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/print2/BaseObject.h"
#include "platform/print2/Print2Export.h"

namespace tavo::print2 {

// A variable value: text, int or unsigned.
using TypedValue = std::variant<std::string, int, unsigned>;

// Variables by name with a type each. Reads of an absent name, or of a name
// holding another type, answer false and leave the out value untouched.
class PRINT2_EXPORT SimplyTypedMap : public BaseObject {
public:
    SimplyTypedMap();
    SimplyTypedMap(const SimplyTypedMap&);
    ~SimplyTypedMap() override;
    void dump(std::ostream& out) const override;

    virtual bool getStringVariable(const std::string& name, std::string& value) const;
    virtual bool getIntVariable(const std::string& name, int& value) const;
    virtual bool getUnsignedVariable(const std::string& name, unsigned& value) const;
    virtual void setStringVariable(const std::string& name, const std::string& value);
    virtual void setIntVariable(const std::string& name, int value);
    virtual void setUnsignedVariable(const std::string& name, unsigned value);
    virtual bool hasVariable(const std::string& name) const;
    virtual void removeVariable(const std::string& name);

    // The text form of a variable of any type.
    bool getAsText(const std::string& name, std::string& value) const;
    // The variables of this map only, ordered by name.
    const std::map<std::string, TypedValue>& entries() const { return values_; }
    void clear() { values_.clear(); }

protected:
    // The value held by this map itself, null when absent.
    const TypedValue* findOwn(const std::string& name) const;

private:
    std::map<std::string, TypedValue> values_;
};

// Text form of a typed value.
PRINT2_EXPORT std::string toText(const TypedValue& value);

}  // namespace tavo::print2
