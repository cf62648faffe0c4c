/*
 * Copies field values from the run's data set into export variables. exportDataField gets the
 * typed service through getDataSetService, takes the item for the path and writes its value to the
 * target. The lookup sits in the free function findDataSetService, so code outside the class can
 * use it too.
 */
#include "platform/print2/FormatFixationExternalClass.h"

#include "platform/print2/EngineLog.h"

namespace tavo::print2 {

bool findDataSetService(const FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out)
{
    if (state == nullptr) {
        return false;
    }
    BaseIntrusivePtr<BaseObject> service;
    if (!state->getService(DataSetServiceTAVODataImpl::getDataSetServiceName(), service)) {
        return false;
    }
    // A service of another type under this name counts as missing, and out then keeps its old
    // value.
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> typed = dynamicPointerCast<DataSetServiceTAVODataImpl>(service);
    if (!typed) {
        return false;
    }
    out = typed;
    return true;
}

FormatFixationExternalClass::FormatFixationExternalClass() = default;
FormatFixationExternalClass::~FormatFixationExternalClass() = default;

bool FormatFixationExternalClass::exportDataField(FormatState* state, const std::string& feldpfad,
                                                  SimplyTypedMap& target, const std::string& name, bool optional,
                                                  const std::string& prefix)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    BaseIntrusivePtr<DataItemDataField> item;
    // The order matters: service is dereferenced only after the first call has set it. A missing
    // service and a missing item end in the same log line.
    if (!getDataSetService(state, service) || !service->getDataItem(feldpfad, item)) {
        if (!optional) {
            engineLog(3, "Feld " + feldpfad + " fuer Variable " + name + " nicht vorhanden");
        }
        return false;
    }
    // Prefix "Nr. " and value "7" give "Nr. 7"; on failure target stays untouched.
    target.setStringVariable(name, prefix + item->getWert());
    return true;
}

bool FormatFixationExternalClass::getDataSetService(FormatState* state,
                                                    BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out) const
{
    return findDataSetService(state, out);
}

bool FormatFixationExternalClass::getVariables(FormatState* state, FormatState::variable_scope_t scope,
                                               BaseIntrusivePtr<FormatStateVariables>& out) const
{
    return state != nullptr && state->getVariables(out, scope);
}

}  // namespace tavo::print2
