#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/print2/BaseObject.h"
#include "platform/print2/SimplyTypedMap.h"

namespace tavo::print2 {

// An object configured from a template element: the element's attributes,
// and the attributes a class declares with their found flags.
class PRINT2_EXPORT XMLConfigObject : public BaseObject {
public:
    enum ParameterTyp { PARAMETER_TEXT = 1, PARAMETER_INT = 2 };
    using Attribute = std::pair<std::string, std::string>;

    XMLConfigObject();
    ~XMLConfigObject() override;

    // Declares an attribute the class reads; its found flag is set when the
    // element carries it (an int attribute only when it is a whole number).
    void addAttributeParameter(const std::string& name, int typ);
    // Engine side: the element's name and attributes.
    virtual void configure(const std::string& elementName, const std::vector<Attribute>& attributes);

    bool getParameterAsString(const std::string& name, std::string& value) const;
    bool getParameterAsInt(const std::string& name, int& value) const;
    // True when the declared attribute was found on the element.
    bool isParameterGefunden(const std::string& name) const;
    const std::string& getElementName() const { return elementName_; }
    const std::vector<Attribute>& getAttributes() const { return attributes_; }

private:
    std::string elementName_;
    std::vector<Attribute> attributes_;
    std::map<std::string, int> declared_;
    std::map<std::string, bool> found_;
};

// A configured component of the engine (an attendant): its name, int
// attributes and the variables of its "komponente" element.
class PRINT2_EXPORT XMLConfigComponent : public BaseObject {
public:
    XMLConfigComponent();
    ~XMLConfigComponent() override;

    virtual const std::string& getName() const;
    virtual bool getIntAttribute(const std::string& name, int& value) const;
    virtual void setName(const std::string& name);
    virtual void setVariables(BaseIntrusivePtr<SimplyTypedMap> variables);
    // Null when the component has no variables.
    virtual BaseIntrusivePtr<SimplyTypedMap> getVariables() const;
    virtual void setIntAttribute(const std::string& name, int value);

private:
    std::string name_;
    std::map<std::string, int> intAttributes_;
    BaseIntrusivePtr<SimplyTypedMap> variables_;
};

// Parses a whole decimal number with optional sign; false for anything else.
PRINT2_EXPORT bool parseInt(const std::string& text, int& value);

}  // namespace tavo::print2
