/*
 * Holds what a template element configures. A class first declares its attributes, then configure
 * takes over the element's name and attributes and works out a found flag for every declared one.
 * The getters search the stored list at each call and convert numbers on demand.
 * XMLConfigComponent is separate, plain storage filled through its setters.
 */
#include "platform/print2/XMLConfigObject.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace tavo::print2 {

bool parseInt(const std::string& text, int& value)
{
    if (text.empty()) {
        return false;
    }
    // strtol reports overflow through errno but never clears it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The end check rejects trailing characters, as in "12a", and the limits reject 2147483648
    // where long is wider than int.
    if (errno != 0 || end != text.c_str() + text.size() || v < -2147483647L - 1 || v > 2147483647L) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

XMLConfigObject::XMLConfigObject() = default;
XMLConfigObject::~XMLConfigObject() = default;

void XMLConfigObject::addAttributeParameter(const std::string& name, int typ)
{
    declared_[name] = typ;
    // Declaring a name again resets its flag until the next configure().
    found_[name] = false;
}

void XMLConfigObject::configure(const std::string& elementName, const std::vector<Attribute>& attributes)
{
    elementName_ = elementName;
    attributes_ = attributes;
    for (auto& [name, flag] : found_) {
        std::string text;
        int number = 0;
        // Flags are worked out afresh on each call. For an int attribute "12" counts as found and
        // "12mm" does not, while a text attribute counts even when empty.
        flag = getParameterAsString(name, text) && (declared_[name] != PARAMETER_INT || parseInt(text, number));
    }
}

bool XMLConfigObject::getParameterAsString(const std::string& name, std::string& value) const
{
    for (const auto& [n, v] : attributes_) {
        // The first match wins if a name occurs twice.
        if (n == name) {
            value = v;
            return true;
        }
    }
    return false;
}

bool XMLConfigObject::getParameterAsInt(const std::string& name, int& value) const
{
    std::string text;
    return getParameterAsString(name, text) && parseInt(text, value);
}

bool XMLConfigObject::isParameterGefunden(const std::string& name) const
{
    const auto it = found_.find(name);
    return it != found_.end() && it->second;
}

XMLConfigComponent::XMLConfigComponent() = default;
XMLConfigComponent::~XMLConfigComponent() = default;

const std::string& XMLConfigComponent::getName() const
{
    return name_;
}

bool XMLConfigComponent::getIntAttribute(const std::string& name, int& value) const
{
    const auto it = intAttributes_.find(name);
    if (it == intAttributes_.end()) {
        return false;
    }
    value = it->second;
    return true;
}

void XMLConfigComponent::setName(const std::string& name)
{
    name_ = name;
}

void XMLConfigComponent::setVariables(BaseIntrusivePtr<SimplyTypedMap> variables)
{
    variables_ = std::move(variables);
}

BaseIntrusivePtr<SimplyTypedMap> XMLConfigComponent::getVariables() const
{
    return variables_;
}

void XMLConfigComponent::setIntAttribute(const std::string& name, int value)
{
    intAttributes_[name] = value;
}

}  // namespace tavo::print2
