#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/print2/BaseObject.h"
#include "platform/print2/FormatStateVariables.h"
#include "platform/print2/Print2Export.h"

namespace tavo::print2 {

// The state of one print run as the print classes see it: the global store,
// the stack of local levels of the data walk, and the services by name.
class PRINT2_EXPORT FormatState {
public:
    enum variable_scope_t { SCOPE_GLOBAL = 1, SCOPE_LOCAL = 2 };

    FormatState();
    virtual ~FormatState();
    FormatState(const FormatState&) = delete;
    FormatState& operator=(const FormatState&) = delete;

    // The store of a scope: 1 the global store, 2 the innermost local level.
    // False (out untouched) when there is none.
    virtual bool getVariables(BaseIntrusivePtr<FormatStateVariables>& out, variable_scope_t scope) const;
    // The innermost local level; null when none is open.
    FormatStateVariables* getLocalVariables() const;
    // For scope 2 the level of the innermost block or repetition area (so a
    // variable set from inside a field is seen by the following fields of
    // that area); for scope 1 the global store. Null when there is none.
    BaseIntrusivePtr<FormatStateVariables> getBereichVariables(variable_scope_t scope) const;

    virtual bool getService(const std::string& name, BaseIntrusivePtr<BaseObject>& out) const;
    void setService(const std::string& name, BaseIntrusivePtr<BaseObject> service);

    // Engine side: the global store and the levels of the walk.
    FormatStateVariables& global() const { return *global_; }
    FormatStateVariables& pushLevel(FormatStateVariables::Ebene ebene);
    void popLevel();
    std::size_t depth() const { return levels_.size(); }
    // Releases levels and services (the end of a run).
    void clear();

private:
    BaseIntrusivePtr<FormatStateVariables> global_;
    std::vector<BaseIntrusivePtr<FormatStateVariables>> levels_;
    std::map<std::string, BaseIntrusivePtr<BaseObject>> services_;
    int nextContextId_ = 1;
};

}  // namespace tavo::print2
