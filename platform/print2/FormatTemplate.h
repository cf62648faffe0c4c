#pragma once

#include <string>
#include <vector>

#include "platform/print2/BaseObject.h"
#include "platform/print2/XMLConfigObject.h"

namespace tavo::print2 {

// An element of the run data as the attendants see it: its name and the
// configuration built from its attributes.
class PRINT2_EXPORT FormatTemplate : public BaseObject {
public:
    FormatTemplate(std::string name, BaseIntrusivePtr<XMLConfigObject> configuration);
    ~FormatTemplate() override;
    const std::string& getName() const { return name_; }
    // Never null.
    XMLConfigObject* getConfiguration() const { return configuration_.get(); }

private:
    std::string name_;
    BaseIntrusivePtr<XMLConfigObject> configuration_;
};

// An element with members, such as a multiple-entry row with its entries.
class PRINT2_EXPORT FormatTemplateGroup : public FormatTemplate {
public:
    FormatTemplateGroup(std::string name, BaseIntrusivePtr<XMLConfigObject> configuration);
    ~FormatTemplateGroup() override;
    void addMember(BaseIntrusivePtr<FormatTemplate> member);
    const std::vector<BaseIntrusivePtr<FormatTemplate>>& getMembers() const { return members_; }

private:
    std::vector<BaseIntrusivePtr<FormatTemplate>> members_;
};

// The element being walked, handed to the attendants and conditions.
class PRINT2_EXPORT FormatTemplateInstanceAbstract {
public:
    virtual ~FormatTemplateInstanceAbstract();
    // Null when the instance stands for no element.
    virtual FormatTemplate* getTemplate() const = 0;
};

class PRINT2_EXPORT FormatTemplateInstance final : public FormatTemplateInstanceAbstract {
public:
    explicit FormatTemplateInstance(FormatTemplate* vorlage);
    ~FormatTemplateInstance() override;
    FormatTemplate* getTemplate() const override;

private:
    FormatTemplate* vorlage_;
};

}  // namespace tavo::print2
