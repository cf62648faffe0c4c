/*
 * Resolves variable reads along the chain of parent levels, ending at the global store, whose
 * parent is null. Each getter walks outwards until a level has the name itself and lets that level
 * answer alone, so an inner variable hides an outer one of the same name.
 */
#include "platform/print2/FormatStateVariables.h"

#include <utility>

namespace tavo::print2 {

FormatStateVariables::FormatStateVariables(int contextId, Ebene ebene, BaseIntrusivePtr<FormatStateVariables> parent)
    : contextId_(contextId), ebene_(ebene), parent_(std::move(parent))
{
}

FormatStateVariables::~FormatStateVariables() = default;

bool FormatStateVariables::getStringVariable(const std::string& name, std::string& value) const
{
    for (const FormatStateVariables* level = this; level != nullptr; level = level->parent_.get()) {
        if (level->findOwn(name) != nullptr) {
            // The qualified call reads just this level's own map; a virtual call would come back
            // to this override and recurse without end.
            return level->SimplyTypedMap::getStringVariable(name, value);
        }
    }
    return false;
}

bool FormatStateVariables::getIntVariable(const std::string& name, int& value) const
{
    for (const FormatStateVariables* level = this; level != nullptr; level = level->parent_.get()) {
        if (level->findOwn(name) != nullptr) {
            // The nearest level decides even if its value yields no int: the result is returned as
            // it is, and an outer variable of that name is not tried.
            return level->SimplyTypedMap::getIntVariable(name, value);
        }
    }
    return false;
}

bool FormatStateVariables::getUnsignedVariable(const std::string& name, unsigned& value) const
{
    for (const FormatStateVariables* level = this; level != nullptr; level = level->parent_.get()) {
        if (level->findOwn(name) != nullptr) {
            return level->SimplyTypedMap::getUnsignedVariable(name, value);
        }
    }
    return false;
}

bool FormatStateVariables::hasVariable(const std::string& name) const
{
    for (const FormatStateVariables* level = this; level != nullptr; level = level->parent_.get()) {
        if (level->findOwn(name) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace tavo::print2
