#pragma once

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

class IHostContext;

// One creator signature for every factory id: the creator takes the host
// context of the calling service and returns a new or shared host object as
// void*, pointing at the interface that belongs to the id:
//   1 ISettings, 3 IFileSystemObject, 4 IProgress, 6 IKeyChecker,
//   7 IHersteller, 8 IHostLogger, 9 IHostLogFilter.
// The logger (8) and the level query (9) are process-wide host objects; their
// callers have no service at hand and pass a null context, which these two
// creators ignore. Objects of 3, 4, 6 and 7 belong to the caller; those of 1,
// 8 and 9 to the host.
using FactoryFunc = void* (*)(IHostContext* context);

// The creator registered for an id, or null when the host offers none.
TAVOAPI_EXPORT FactoryFunc getFactoryFuncById(unsigned int id);

// Host side: registers (or, with null, withdraws) the creator of an id.
TAVOAPI_EXPORT void setFactoryFuncById(unsigned int id, FactoryFunc creator);

}  // namespace tavo::plugin2::iface
