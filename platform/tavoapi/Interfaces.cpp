// Key functions of the host interfaces: their type information and virtual
// tables live in this library only.
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IFileSystemObject.h"
#include "platform/tavoapi/IHersteller.h"
#include "platform/tavoapi/IHostContext.h"
#include "platform/tavoapi/IHostLogger.h"
#include "platform/tavoapi/IKeyChecker.h"
#include "platform/tavoapi/ILandesDaten.h"
#include "platform/tavoapi/INutzdaten.h"
#include "platform/tavoapi/IPluginHost.h"
#include "platform/tavoapi/IPrintDaten.h"
#include "platform/tavoapi/IPrintService.h"
#include "platform/tavoapi/IProcessingData.h"
#include "platform/tavoapi/IProgress.h"
#include "platform/tavoapi/IResultCollector.h"
#include "platform/tavoapi/IServices.h"
#include "platform/tavoapi/ISettings.h"
#include "platform/tavoapi/ITransferHeader.h"
#include "platform/tavoapi/IUebertragungsdaten.h"

namespace tavo::plugin2::iface {

// Every destructor below is only declared in its header and defaulted here, out of line. In an
// interface whose other virtual functions are all pure, it is the one function the Itanium C++ ABI
// can tie the virtual table to; defaulting it in the header would instead emit a weak copy in each
// library that uses the interface.
IHostLogger::~IHostLogger() = default;
IHostLogFilter::~IHostLogFilter() = default;
IHostContext::~IHostContext() = default;
IPluginHost::~IPluginHost() = default;
ISettings::~ISettings() = default;
IFileSystemObject::~IFileSystemObject() = default;
IProgress::~IProgress() = default;
IKeyChecker::~IKeyChecker() = default;
IHersteller::~IHersteller() = default;
INutzdatenblock::~INutzdatenblock() = default;
// A data object that receives a second list deletes the first one through this type, so the
// virtual call is what reaches the concrete list's own destructor.
INutzdaten::~INutzdaten() = default;
ITransferHeader::~ITransferHeader() = default;
IUebertragungsdaten::~IUebertragungsdaten() = default;
IControlData::~IControlData() = default;
IControlData2::~IControlData2() = default;
IProcessingData::~IProcessingData() = default;
IFehlerRecord::~IFehlerRecord() = default;
IResultCollector::~IResultCollector() = default;
ISteuernummerFormat::~ISteuernummerFormat() = default;
IPruefverfahren::~IPruefverfahren() = default;
ILandesDaten::~ILandesDaten() = default;
IPrintIdentifier::~IPrintIdentifier() = default;
// Callers delete the result of createIterator through this interface without knowing the concrete
// class, which works only because the destructor is virtual.
IPrintDatenIterator::~IPrintDatenIterator() = default;
IPrintDaten::~IPrintDaten() = default;
IPrintService::~IPrintService() = default;
IKorvelDataProcessingService::~IKorvelDataProcessingService() = default;
IProcessingInfoService::~IProcessingInfoService() = default;
ISelectListService::~ISelectListService() = default;
ISchemaResolverService::~ISchemaResolverService() = default;

}  // namespace tavo::plugin2::iface
