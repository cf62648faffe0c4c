/*
 * Stores variables in one map from name to a typed value. The typed getters share findOwn and
 * readAs, and the setters overwrite whatever the name held, including its type. getAsText and
 * toText are the two ways to a text form regardless of type: the first starts from a name, the
 * second from a value.
 */
#include "platform/print2/SimplyTypedMap.h"

namespace tavo::print2 {

SimplyTypedMap::SimplyTypedMap() = default;
SimplyTypedMap::SimplyTypedMap(const SimplyTypedMap& other) : BaseObject(other), values_(other.values_) {}
SimplyTypedMap::~SimplyTypedMap() = default;

void SimplyTypedMap::dump(std::ostream& out) const
{
    for (const auto& [name, value] : values_) {
        out << name << "=" << toText(value) << "\n";
    }
}

const TypedValue* SimplyTypedMap::findOwn(const std::string& name) const
{
    // The pointer leads into the map and is valid until the entry is removed or the map is
    // cleared.
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

namespace {

template <class T>
bool readAs(const TypedValue* held, T& value)
{
    if (held == nullptr) {
        return false;
    }
    // The type must match exactly and nothing is converted: an int 5 cannot be read as unsigned or
    // as text.
    const T* typed = std::get_if<T>(held);
    if (typed == nullptr) {
        return false;
    }
    value = *typed;
    return true;
}

}  // namespace

bool SimplyTypedMap::getStringVariable(const std::string& name, std::string& value) const
{
    return readAs(findOwn(name), value);
}

bool SimplyTypedMap::getIntVariable(const std::string& name, int& value) const
{
    return readAs(findOwn(name), value);
}

bool SimplyTypedMap::getUnsignedVariable(const std::string& name, unsigned& value) const
{
    return readAs(findOwn(name), value);
}

void SimplyTypedMap::setStringVariable(const std::string& name, const std::string& value)
{
    // After setIntVariable("a", 1), this makes "a" a text, and getIntVariable("a") then answers
    // false.
    values_[name] = value;
}

void SimplyTypedMap::setIntVariable(const std::string& name, int value)
{
    values_[name] = value;
}

void SimplyTypedMap::setUnsignedVariable(const std::string& name, unsigned value)
{
    values_[name] = value;
}

bool SimplyTypedMap::hasVariable(const std::string& name) const
{
    return findOwn(name) != nullptr;
}

void SimplyTypedMap::removeVariable(const std::string& name)
{
    values_.erase(name);
}

bool SimplyTypedMap::getAsText(const std::string& name, std::string& value) const
{
    std::string text;
    // Tries the types in turn through the virtual getters, so a derived class that overrides them
    // also decides what is found here.
    if (getStringVariable(name, text)) {
        value = text;
        return true;
    }
    int i = 0;
    if (getIntVariable(name, i)) {
        value = std::to_string(i);
        return true;
    }
    unsigned u = 0;
    if (getUnsignedVariable(name, u)) {
        value = std::to_string(u);
        return true;
    }
    return false;
}

std::string toText(const TypedValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* i = std::get_if<int>(&value)) {
        return std::to_string(*i);
    }
    // With text and int ruled out, just unsigned is left, so std::get cannot throw. A further type
    // in TypedValue would need its own branch above.
    return std::to_string(std::get<unsigned>(value));
}

}  // namespace tavo::print2
