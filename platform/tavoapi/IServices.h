#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

// The service interfaces a plug-in implements. The host creates each service
// through the factory export named at registration, owns it, and destroys it
// through its virtual destructor. Every service keeps the host context it was
// created with and hands it back through the two getHostContext forms.

namespace tavo::plugin2::iface {

class IHostContext;
class ILandesDaten;
class IPrintService;
class IProcessingData;
class IResultCollector;

// Reads, processes, writes back and prints a delivery (service kind 2).
class TAVOAPI_EXPORT IKorvelDataProcessingService {
public:
    virtual ~IKorvelDataProcessingService();
    // The collector is not used by every plug-in.
    virtual int readData(IProcessingData* daten, IResultCollector* results) = 0;
    virtual int readDataVariant(IProcessingData* daten, IResultCollector* results) = 0;
    // The collector and the options are not used by every plug-in.
    virtual int writeData(IProcessingData* daten, IResultCollector* results, int optionen) = 0;
    virtual int processData(IProcessingData* daten, ILandesDaten* landesDaten, IResultCollector* results) = 0;
    virtual int printData(IProcessingData* daten, ILandesDaten* landesDaten, IPrintService* printService) = 0;
    virtual IHostContext* getHostContext() = 0;
    virtual const IHostContext* getHostContext() const = 0;
};

// Answers how declarations of the plug-in are handled (service kind 4).
class TAVOAPI_EXPORT IProcessingInfoService {
public:
    virtual ~IProcessingInfoService();
    // False when the key is absent; value is then untouched.
    virtual bool getValue(const std::string& key, std::string& value) const = 0;
    virtual void setValue(const std::string& key, const std::string& value) = 0;
    virtual IHostContext* getHostContext() = 0;
    virtual const IHostContext* getHostContext() const = 0;
};

// Proposed values of open-enumeration fields (service kind 1).
class TAVOAPI_EXPORT ISelectListService {
public:
    virtual ~ISelectListService();
    // feldId empty: the lists of all fields. 0 when lists were written.
    virtual int getSelectList(const std::string& feldId, std::string& xml) = 0;
    virtual IHostContext* getHostContext() = 0;
    virtual const IHostContext* getHostContext() const = 0;
};

// The XML schemas of the plug-in's declaration kind (service kind 7).
class TAVOAPI_EXPORT ISchemaResolverService {
public:
    virtual ~ISchemaResolverService();
    virtual bool getMainSchemaName(std::string& name) const = 0;
    virtual bool getSecondSchemaName(std::string& name) const = 0;
    // The zlib stream of a schema, which stays owned by the plug-in, with its
    // plain and compressed sizes; false when the name is unknown.
    virtual bool resolveSchema(const std::string& name, const unsigned char*& daten, unsigned int& groesse,
                               unsigned int& groesseGepackt) const = 0;
    virtual std::string getLabel() const = 0;
    virtual std::string getExtraText() const = 0;
    virtual IHostContext* getHostContext() = 0;
    virtual const IHostContext* getHostContext() const = 0;
};

}  // namespace tavo::plugin2::iface
