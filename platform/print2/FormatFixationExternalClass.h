#pragma once

#include <string>
#include <vector>

#include "platform/print2/BaseObject.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/SimplyTypedMap.h"

namespace tavo::print2 {

// A fixation: created by the engine before the run data are printed; its
// prepare fills the export variables, which the engine then copies into the
// global store.
class PRINT2_EXPORT FormatFixationExternalClass : public BaseObject {
public:
    FormatFixationExternalClass();
    ~FormatFixationExternalClass() override;

    // names: the template's "exportvariablen"; classVariables: the "variable"
    // settings of the "fixierungsklasse" element.
    virtual void prepare(FormatState* state, std::vector<std::string> names, const SimplyTypedMap& classVariables,
                         SimplyTypedMap& exportVariables) = 0;
    virtual void finish(FormatState* state) = 0;
    // Sets name in target to prefix + the value of the first occurrence of
    // the field path; false when the field has no value (logged unless
    // optional).
    virtual bool exportDataField(FormatState* state, const std::string& feldpfad, SimplyTypedMap& target,
                                 const std::string& name, bool optional, const std::string& prefix);

protected:
    bool getDataSetService(FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out) const;
    bool getVariables(FormatState* state, FormatState::variable_scope_t scope,
                      BaseIntrusivePtr<FormatStateVariables>& out) const;
};

// The data set service of a format state; false when it has none.
PRINT2_EXPORT bool findDataSetService(const FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out);

}  // namespace tavo::print2
