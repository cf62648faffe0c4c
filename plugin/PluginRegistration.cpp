#include "plugin/PluginRegistration.h"

#include "comp/tavooxa2/PrintUtils.h"
#include "comp/tavooxa2/print/EingebetteteDruckvorlage.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "util/Version.h"

namespace tavo::plugin {

namespace iface = plugin2::iface;

const std::string kPluginName = "USt_2023";

const FactoryExportNames kFactoryExportNames = {
    "tavo_plugin_get_dataprocessing_service_ust_q71",
    "tavo_plugin_get_processinginformation_service_ust_q71",
    "tavo_plugin_get_schema_resolver_service_ust_q71",
    "tavo_plugin_get_selectlistservice_ust_q71",
};

const unsigned char* const kDruckvorlage = oxa2::kDruckvorlageDaten[0];
const int kDruckvorlageGroesseGepackt = static_cast<int>(oxa2::kDruckvorlageGroessenGepackt[0]);
const int kDruckvorlageGroesse = static_cast<int>(oxa2::kDruckvorlageGroessen[0]);

namespace {

// Name and version of the embedded print template.
const char* const kDruckvorlageName = "2023_q71.xml";
const char* const kDruckvorlageVersion = "10.0";

const char* const kOxaRuntimeVersion = "51_0";

}  // namespace

const tavo_q71_2023::QYValidator_tavo_q71_2023& getValidator()
{
    static tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    return validator;
}

void addPluginInfoIfSet(const boost::any& value, const std::string& key, iface::PluginInfo& info)
{
    const auto* text = boost::any_cast<std::string>(&value);
    if (text != nullptr && !text->empty()) {
        info.emplace(key, *text);
    }
}

iface::PluginInfo buildPluginInfo(const tavo_q71_2023::QYValidator_tavo_q71_2023& validator)
{
    iface::PluginInfo info;
    addPluginInfoIfSet(validator.getProperty("Version"), "Label-Information", info);
    addPluginInfoIfSet(validator.getProperty("BranchUrsprung"), "Branch-Information", info);
    addPluginInfoIfSet(validator.getProperty("Datenart"), "Datenart", info);
    const boost::any vzBasiert = validator.getProperty("VZbasiert");
    if (const auto* flag = boost::any_cast<bool>(&vzBasiert)) {
        if (*flag) {
            addPluginInfoIfSet(validator.getProperty("VZ"), "Veranlagungszeitraum", info);
        } else {
            addPluginInfoIfSet(validator.getProperty("AppVersion"), "Version", info);
        }
    }
    info.emplace("OXA Runtime-Version", kOxaRuntimeVersion);
    return info;
}

std::string makeDruckvorlageInformation(const std::string& name, const std::string& version)
{
    return oxa2::PrintUtils::makeDruckvorlageInformation(name, version);
}

void registerServices(iface::IPluginHost& host)
{
    // The version texts are defined once, under the names the library's version resource gives
    // them (product "2024, 41, 2, 4", file "41, 2, 4, 0"). The registration names them the other
    // way round: it hands "41, 2, 4, 0" as the product and "2024, 41, 2, 4" as the file version.
    // Hosts have always received that order, so the call keeps it.
    host.setVersions(util::kFileVersion, util::kProductVersion, util::getCompatibilityVersion());
    iface::PluginInfo info = buildPluginInfo(getValidator());
    host.registerService(iface::kServiceSelectList, kFactoryExportNames.selectList, kPluginName, info);
    host.registerService(iface::kServiceProcessingInfo, kFactoryExportNames.processingInformation, kPluginName,
                         info);
    host.registerService(iface::kServiceSchemaResolver, kFactoryExportNames.schemaResolver, kPluginName, info);
    // Only the data-processing service prints, so only it names the template.
    info["Druckvorlage-Information"] = makeDruckvorlageInformation(kDruckvorlageName, kDruckvorlageVersion);
    host.registerService(iface::kServiceDataProcessing, kFactoryExportNames.dataProcessing, kPluginName, info);
}

}  // namespace tavo::plugin
