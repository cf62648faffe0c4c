/*
 * Holds the variable stores and services of a run. The global store lies outside the stack of
 * levels, so it is there even when no level is open. Each pushLevel chains the new level to the
 * one below it, which is what lets reads fall back outwards, and needs a matching popLevel.
 */
#include "platform/print2/FormatState.h"

#include <utility>

namespace tavo::print2 {

FormatState::FormatState()
    : global_(new FormatStateVariables(0, FormatStateVariables::Ebene::Global, BaseIntrusivePtr<FormatStateVariables>()))
{
}

FormatState::~FormatState() = default;

bool FormatState::getVariables(BaseIntrusivePtr<FormatStateVariables>& out, variable_scope_t scope) const
{
    if (scope == SCOPE_GLOBAL) {
        out = global_;
        return true;
    }
    if (scope == SCOPE_LOCAL && !levels_.empty()) {
        out = levels_.back();
        return true;
    }
    return false;
}

FormatStateVariables* FormatState::getLocalVariables() const
{
    return levels_.empty() ? nullptr : levels_.back().get();
}

BaseIntrusivePtr<FormatStateVariables> FormatState::getBereichVariables(variable_scope_t scope) const
{
    if (scope == SCOPE_GLOBAL) {
        return global_;
    }
    // Searches from the innermost level outwards: with Block, Zeile, Feld open, it passes Feld and
    // Zeile and returns Block.
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
        const auto ebene = (*it)->getEbene();
        if (ebene == FormatStateVariables::Ebene::Block || ebene == FormatStateVariables::Ebene::MZIBereich) {
            return *it;
        }
    }
    // Outside a block or repetition area the innermost level of whatever kind has to do.
    return levels_.empty() ? BaseIntrusivePtr<FormatStateVariables>() : levels_.back();
}

bool FormatState::getService(const std::string& name, BaseIntrusivePtr<BaseObject>& out) const
{
    const auto it = services_.find(name);
    // A name registered with a null service counts as absent.
    if (it == services_.end() || !it->second) {
        return false;
    }
    out = it->second;
    return true;
}

void FormatState::setService(const std::string& name, BaseIntrusivePtr<BaseObject> service)
{
    services_[name] = std::move(service);
}

FormatStateVariables& FormatState::pushLevel(FormatStateVariables::Ebene ebene)
{
    BaseIntrusivePtr<FormatStateVariables> parent = levels_.empty() ? global_ : levels_.back();
    // Ids start at 1, as the global store has 0, and keep counting after popLevel and clear.
    levels_.emplace_back(new FormatStateVariables(nextContextId_++, ebene, parent));
    return *levels_.back();
}

void FormatState::popLevel()
{
    if (!levels_.empty()) {
        levels_.pop_back();
    }
}

void FormatState::clear()
{
    // The global store and its variables survive this.
    levels_.clear();
    services_.clear();
}

}  // namespace tavo::print2
