// Key functions of the metadata, payload and rule-set interfaces: their type information lives in this library.
#include "korvelrules/runtime/IMetaEntity.h"

#include <string>
#include <vector>

#include "korvelrules/engine/EngineConstants.h"

#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"
#include "korvelrules/runtime/IValidatorIntern.h"

namespace korvelrules_51_0 {

IMetaEntity::~IMetaEntity() = default;
IMetaDatenartVZApp::~IMetaDatenartVZApp() = default;

namespace {

// The lookups run for every value of a block, so each thread keeps one parameter list and
// only changes its text: a new list per lookup would cost several allocations. Metadata that
// look up by name again while answering get a list of their own.
boost::any perName(const IMetaDatenartVZApp& meta, const char* schluessel, const std::string& name)
{
    thread_local std::vector<boost::any> parameter{boost::any(std::string())};
    thread_local bool belegt = false;
    if (belegt) {
        return meta.getWertParams(schluessel, {boost::any(name)});
    }
    struct Belegung {
        Belegung() { belegt = true; }
        ~Belegung() { belegt = false; }
        Belegung(const Belegung&) = delete;
        Belegung& operator=(const Belegung&) = delete;
    } belegung;
    *boost::any_cast<std::string>(&parameter.front()) = name;
    return meta.getWertParams(schluessel, parameter);
}

} // namespace

const IMetaFeld* IMetaDatenartVZApp::sucheMetaFeld(const std::string& pfadOderName) const
{
    const boost::any wert = perName(*this, keys::MetaFeld, pfadOderName);
    const auto* feld = boost::any_cast<const IMetaFeld*>(&wert);
    return feld == nullptr ? nullptr : *feld;
}

const IMetaContainer* IMetaDatenartVZApp::sucheMetaContainer(const std::string& pfad) const
{
    const boost::any wert = perName(*this, keys::MetaContainer, pfad);
    const auto* container = boost::any_cast<const IMetaContainer*>(&wert);
    return container == nullptr ? nullptr : *container;
}
IMetaContainer::~IMetaContainer() = default;
IMetaFeld::~IMetaFeld() = default;
IXMLReader::~IXMLReader() = default;
XMLWriterModus::~XMLWriterModus() = default;
IXMLWriter::~IXMLWriter() = default;
IValidatorIntern::~IValidatorIntern() = default;

} // namespace korvelrules_51_0
