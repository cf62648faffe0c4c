/*
 * Gives the host its C-linkage entry points: one registers the plug-in's services, one reports its
 * type, and four build a service around a context the host passes in. Ownership of that context
 * decides each factory's error handling: until a service exists the factory deletes the context
 * itself, and afterwards destroying the service disposes of it. Exceptions from the work are
 * caught here and logged, and the factories then answer null.
 */
#include "plugin/PluginEntry.h"

#include <exception>
#include <memory>
#include <string>

#include "comp/tavooxa2/ProcessingInfo.h"
#include "comp/tavooxa2/ProcessingInfoService.h"
#include "comp/tavooxa2/SchemaResolverService.h"
#include "comp/tavooxa2/SelectListService.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "plugin/PluginRegistration.h"
#include "plugin/SchemaResolverFactory.h"
#include "ustq71/UStQ71DataProcessingService.h"
#include "util/LogText.h"
#include "util/Logging.h"

namespace iface = tavo::plugin2::iface;

namespace {

// Failures stop at the export: the host gets an answer, the log the reason.
void logFailure(const std::string& where, const char* what)
{
    // Without a logger the text is dropped; the caller still gives the host its fallback answer.
    if (iface::IHostLogger* logger = tavo::util::getLogger()) {
        // Exception texts can carry outside input (names, values): one line each, no raw control characters.
        logger->log(4, "Unerwarteter Fehler in " + where + ": " +
                           (what != nullptr ? tavo::util::escapeControlChars(what) : "unbekannte Ausnahme"));
    }
}

// Call only from inside a catch block: the bare throw below rethrows the exception being handled,
// and with none in flight it would end the process through std::terminate.
void logCurrentFailure(const std::string& where)
{
    try {
        throw;
    } catch (const std::exception& e) {
        logFailure(where, e.what());
    } catch (...) {
        logFailure(where, nullptr);
    }
}

}  // namespace

extern "C" {

Q71_PLUGIN_EXPORT bool tavo_plugin2_initialize(iface::IPluginHost* host)
{
    if (host == nullptr) {
        return false;
    }
    // The host's answers are not examined: registration has no failure path.
    try {
        tavo::plugin::registerServices(*host);
    } catch (...) {
        logCurrentFailure("tavo_plugin2_initialize");
    }
    // Also reached after a logged exception, so true does not prove that registration completed.
    // If the third registerService call throws, the first two entries stay with the host and the
    // data-processing one is never attempted.
    return true;
}

Q71_PLUGIN_EXPORT void tavo_plugin_get_types(std::list<int>& types)
{
    try {
        // If the list cannot allocate its node, it stays as the host passed it, without the 2.
        types.push_back(2);
    } catch (...) {
        logCurrentFailure("tavo_plugin_get_types");
    }
}

Q71_PLUGIN_EXPORT iface::IProcessingInfoService*
tavo_plugin_get_processinginformation_service_ust_q71(iface::IHostContext* context)
{
    // Declared outside both try blocks, because the two failures differ in who owns the context.
    std::unique_ptr<tavo::oxa2::ProcessingInfoService> service;
    try {
        service.reset(new tavo::oxa2::ProcessingInfoService(context));
    } catch (...) {
        logCurrentFailure("tavo_plugin_get_processinginformation_service_ust_q71");
        delete context;
        return nullptr;
    }
    try {
        tavo::oxa2::fillProcessingInfoService(service.get(), tavo::oxa2::kProcessingInfoList);
    } catch (...) {
        logCurrentFailure("tavo_plugin_get_processinginformation_service_ust_q71");
        return nullptr;  // the service takes its context along
    }
    // Gives up ownership without destroying; returning get() would hand the host a service already
    // deleted.
    return service.release();
}

Q71_PLUGIN_EXPORT iface::IKorvelDataProcessingService*
tavo_plugin_get_dataprocessing_service_ust_q71(iface::IHostContext* context)
{
    try {
        // No step follows construction, so a single try is enough.
        return new tavo::ustq71::UStQ71DataProcessingService(
            &tavo::plugin::getValidator(), tavo::plugin::kDruckvorlage, tavo::plugin::kDruckvorlageGroesseGepackt,
            tavo::plugin::kDruckvorlageGroesse, tavo::oxa2::kProcessingInfoList, context);
    } catch (...) {
        logCurrentFailure("tavo_plugin_get_dataprocessing_service_ust_q71");
        delete context;
        return nullptr;
    }
}

Q71_PLUGIN_EXPORT iface::ISchemaResolverService*
tavo_plugin_get_schema_resolver_service_ust_q71(iface::IHostContext* context)
{
    std::unique_ptr<tavo::oxa2::BaseResolverService> service;
    try {
        // A throw leaves the pointer null, so the handler has only the context to delete.
        service = tavo::plugin::makeResolverService(context, tavo::plugin::kMainSchemaName, nullptr,
                                                    tavo::plugin::kSchemaLabel);
    } catch (...) {
        logCurrentFailure("tavo_plugin_get_schema_resolver_service_ust_q71");
        delete context;
        return nullptr;
    }
    try {
        tavo::oxa2::registerEmbeddedSchemas(*service);
    } catch (...) {
        logCurrentFailure("tavo_plugin_get_schema_resolver_service_ust_q71");
        return nullptr;  // the service takes its context along
    }
    return service.release();
}

Q71_PLUGIN_EXPORT iface::ISelectListService* tavo_plugin_get_selectlistservice_ust_q71(iface::IHostContext* context)
{
    try {
        // A validator whose construction throws is not kept: the function-local static is built
        // anew on the next call.
        return new tavo::oxa2::SelectListService(tavo::plugin::getValidator(), context);
    } catch (...) {
        // Only the validator or the allocation can fail, both before the service owns the context.
        logCurrentFailure("tavo_plugin_get_selectlistservice_ust_q71");
        delete context;
        return nullptr;
    }
}

}  // extern "C"
