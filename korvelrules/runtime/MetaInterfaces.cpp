// Key functions of the metadata, payload and rule-set interfaces: their type information lives in this library.
#include "korvelrules/runtime/IMetaEntity.h"

#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"
#include "korvelrules/runtime/IValidatorIntern.h"

namespace korvelrules_51_0 {

IMetaEntity::~IMetaEntity() = default;
IMetaDatenartVZApp::~IMetaDatenartVZApp() = default;
IMetaContainer::~IMetaContainer() = default;
IMetaFeld::~IMetaFeld() = default;
IXMLReader::~IXMLReader() = default;
XMLWriterModus::~XMLWriterModus() = default;
IXMLWriter::~IXMLWriter() = default;
IValidatorIntern::~IValidatorIntern() = default;

} // namespace korvelrules_51_0
