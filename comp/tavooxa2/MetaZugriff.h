#pragma once

#include <string>

#include <boost/any.hpp>

#include "comp/tavooxa2/OXAIdentifier.h"

namespace korvelrules_51_0 {
class IMetaContainer;
class IMetaDatenartVZApp;
class IMetaFeld;
class IXMLReader;
class IXMLWriter;
}  // namespace korvelrules_51_0

namespace tavo::oxa2 {

// Typed access to the form metadata, which answers in values of open type.

// The text a value holds; empty for any other value.
std::string metaText(const boost::any& wert);
// The bool a value holds; false for any other value.
bool metaBool(const boost::any& wert);

// The field of a path (starting with '/') or name; null when the form has none.
const korvelrules_51_0::IMetaFeld* findMetaFeld(const korvelrules_51_0::IMetaDatenartVZApp& meta,
                                                const std::string& name);
// The container of a path; null when the form has none.
const korvelrules_51_0::IMetaContainer* findMetaContainer(const korvelrules_51_0::IMetaDatenartVZApp& meta,
                                                          const std::string& pfad);

// The "PfadName" of a field; throws std::runtime_error naming the field when the
// metadata know it not or answer in an unexpected form.
std::string getPfadName(const korvelrules_51_0::IMetaDatenartVZApp& meta, const std::string& feldName);
// The identifier of a field with index 1 on every level of its path.
OXAIdentifier createIdentifierByName(const korvelrules_51_0::IMetaDatenartVZApp& meta, const std::string& feldName);

// The payload reader and writer the metadata hand out; null when they hold none.
const korvelrules_51_0::IXMLReader* getXmlReader(const korvelrules_51_0::IMetaDatenartVZApp* meta);
const korvelrules_51_0::IXMLWriter* getXmlWriter(const korvelrules_51_0::IMetaDatenartVZApp* meta);

}  // namespace tavo::oxa2
