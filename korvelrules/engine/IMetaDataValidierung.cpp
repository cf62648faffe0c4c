/*
 * Anchors the query interface's vtable and type information in this library.
 */
#include "korvelrules/engine/IMetaDataValidierung.h"

namespace korvelrules_51_0 {

IMetaDataValidierung::~IMetaDataValidierung() = default;

} // namespace korvelrules_51_0
