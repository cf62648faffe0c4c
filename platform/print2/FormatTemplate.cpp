/*
 * Implements the named elements of the run data, groups of them, and the instance through which
 * one element is handed on.
 */
#include "platform/print2/FormatTemplate.h"

#include <utility>

namespace tavo::print2 {

// A null configuration is replaced by a new default one, which is how getConfiguration can promise
// a non-null pointer.
FormatTemplate::FormatTemplate(std::string name, BaseIntrusivePtr<XMLConfigObject> configuration)
    : name_(std::move(name)), configuration_(configuration ? std::move(configuration) : new XMLConfigObject())
{
}

FormatTemplate::~FormatTemplate() = default;

FormatTemplateGroup::FormatTemplateGroup(std::string name, BaseIntrusivePtr<XMLConfigObject> configuration)
    : FormatTemplate(std::move(name), std::move(configuration))
{
}

FormatTemplateGroup::~FormatTemplateGroup() = default;

void FormatTemplateGroup::addMember(BaseIntrusivePtr<FormatTemplate> member)
{
    members_.push_back(std::move(member));
}

FormatTemplateInstanceAbstract::~FormatTemplateInstanceAbstract() = default;

// Keeps a plain pointer without owning it, so the template must outlive the instance.
FormatTemplateInstance::FormatTemplateInstance(FormatTemplate* vorlage) : vorlage_(vorlage) {}
FormatTemplateInstance::~FormatTemplateInstance() = default;

FormatTemplate* FormatTemplateInstance::getTemplate() const
{
    return vorlage_;
}

}  // namespace tavo::print2
