/*
 * Keeps a container's metadata in two forms: values under text keys in eigenschaften_, and plain
 * members for direct reads. The constructor stores what the record alone tells. While loading,
 * setMaxIndices, addKindContainer and addFeld then link the container to its surroundings, and
 * abschliessen has to come last because it puts the child lists as they stand at that moment under
 * their keys.
 */
#include "korvelrules/runtime/MetaContainer.h"

#include <algorithm>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/RunIdentifiers.h"

namespace korvelrules_51_0 {

namespace {

const char* const kContainerSchluessel[] = {keys::Name,     keys::PfadName,     keys::ContainerListe,
                                            keys::FelderListe, keys::MaxIndices, keys::MaxIndex,
                                            keys::MaxUSB,   keys::USBIndexFeld, keys::IndexFields,
                                            keys::Annotation, nullptr};

// "/A/B" gives "B"; a path without a slash is returned whole.
std::string letzteKomponente(const std::string& pfad)
{
    const auto pos = pfad.rfind('/');
    return pos == std::string::npos ? pfad : pfad.substr(pos + 1);
}

std::vector<std::string> teileListe(const char* liste)
{
    if (liste == nullptr || *liste == '\0') {
        return {};
    }
    return splitText(liste, ',');
}

} // namespace

MetaContainer::MetaContainer(const MetaContainerDef& record, const std::map<std::string, std::string>& annotationen)
    : pfadName_(record.pfad != nullptr ? record.pfad : ""), eigenschaften_(kContainerSchluessel),
      indexFeldNamen_(teileListe(record.indexFelder))
{
    name_ = letzteKomponente(pfadName_);
    eigenschaften_.setWert(keys::Name, name_);
    eigenschaften_.setWert(keys::PfadName, pfadName_);
    // A zero leaves "MaxIndex" unset, while setMaxIndices still appends the zero to "MaxIndices".
    if (record.maxIndex != 0) {
        eigenschaften_.setWert(keys::MaxIndex, static_cast<long>(record.maxIndex));
    }
    // Stored as long because the loader casts to exactly that type; an int here would read as
    // missing and turn into -2.
    if (record.maxUsb != -1) {
        eigenschaften_.setWert(keys::MaxUSB, static_cast<long>(record.maxUsb));
    }
    // The key holds a pointer to the member, so fields that addFeld appends later appear under it
    // without storing it again. This depends on the object staying in place, hence the deleted
    // copy operations.
    eigenschaften_.setWert(keys::IndexFields, static_cast<const std::vector<const IMetaFeld*>*>(&indexFelder_));
    if (!annotationen.empty()) {
        eigenschaften_.setWert(keys::Annotation, annotationen);
    }
}

MetaContainer::~MetaContainer() = default;

const std::set<std::string>& MetaContainer::getSchluesselListe() const { return eigenschaften_.getSchluesselListe(); }

const std::string& MetaContainer::getName() const { return name_; }

const boost::any& MetaContainer::getWert(const std::string& schluessel) const
{
    return eigenschaften_.getWert(schluessel);
}

boost::any MetaContainer::getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const
{
    if (schluessel == keys::Annotation) {
        return MetaEntity::getAnnotation(*this, schluessel, parameter);
    }
    return getWert(schluessel);
}

void MetaContainer::addKindContainer(const IMetaContainer* container) { kindContainer_.push_back(container); }

void MetaContainer::addFeld(const IMetaFeld* feld)
{
    felder_.push_back(feld);
    const auto& pfad = boost::any_cast<const std::string&>(feld->getWert(keys::PfadName));
    const auto name = letzteKomponente(pfad);
    // The record may name an index field by its last component or by its full path. The order of
    // indexFelder_ follows the loading of the fields, not the order in the record's list.
    const bool istIndexFeld = std::any_of(indexFeldNamen_.begin(), indexFeldNamen_.end(),
                                          [&](const std::string& n) { return n == name || n == pfad; });
    if (istIndexFeld) {
        indexFelder_.push_back(feld);
    }
}

void MetaContainer::setMaxIndices(const MetaContainer* parent, long maxIndex)
{
    eltern_ = parent;
    // The parent needs its own setMaxIndices call first, since its root and list are taken over
    // here. A parent with {1, 10} and a maxIndex of 5 give {1, 10, 5}.
    wurzel_ = parent != nullptr ? parent->getWurzel() : nullptr;
    maxIndices_ = parent != nullptr ? parent->maxIndices_ : std::vector<long>();
    maxIndices_.push_back(maxIndex);
    eigenschaften_.setWert(keys::MaxIndices, maxIndices_);
}

void MetaContainer::setWert(const std::string& schluessel, const boost::any& wert)
{
    eigenschaften_.setWert(schluessel, wert);
}

void MetaContainer::abschliessen()
{
    eigenschaften_.setWert(keys::ContainerListe, kindContainer_);
    eigenschaften_.setWert(keys::FelderListe, felder_);
}

} // namespace korvelrules_51_0
