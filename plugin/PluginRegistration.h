#pragma once

#include <boost/any.hpp>
#include <string>

#include "platform/tavoapi/IPluginHost.h"

namespace tavo_q71_2023 {
class QYValidator_tavo_q71_2023;
}

namespace tavo::plugin {

// The name passed with every service registration.
extern const std::string kPluginName;

// Names of the factory exports, each equal to the export it designates.
struct FactoryExportNames {
    std::string dataProcessing;
    std::string processingInformation;
    std::string schemaResolver;
    std::string selectList;
};
extern const FactoryExportNames kFactoryExportNames;

// The embedded print template: its zlib stream and its compressed and plain
// sizes.
extern const unsigned char* const kDruckvorlage;
extern const int kDruckvorlageGroesseGepackt;
extern const int kDruckvorlageGroesse;

// The validator shared by the services, built on first use.
const tavo_q71_2023::QYValidator_tavo_q71_2023& getValidator();

// Inserts (key, text) when the value holds a non-empty text; an existing key
// keeps its value.
void addPluginInfoIfSet(const boost::any& value, const std::string& key, plugin2::iface::PluginInfo& info);

// The information map of every registration, from the validator's properties.
plugin2::iface::PluginInfo buildPluginInfo(const tavo_q71_2023::QYValidator_tavo_q71_2023& validator);

// "Druckvorlage-Information": the print template's name and version.
std::string makeDruckvorlageInformation(const std::string& name, const std::string& version);

// The registration sequence of tavo_plugin2_initialize.
void registerServices(plugin2::iface::IPluginHost& host);

}  // namespace tavo::plugin
