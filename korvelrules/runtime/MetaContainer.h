#pragma once
// The metadata of one repeating group, built from its generated record.

#include <map>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/MetaEntity.h"

namespace korvelrules_51_0 {

class IMetaFeld;
struct MetaContainerDef;

class MetaContainer : public IMetaContainer {
public:
    MetaContainer(const MetaContainerDef& record, const std::map<std::string, std::string>& annotationen);
    MetaContainer(const MetaContainer&) = delete;
    MetaContainer& operator=(const MetaContainer&) = delete;
    ~MetaContainer() override;

    const std::set<std::string>& getSchluesselListe() const override;
    // The text under "Name".
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& schluessel) const override;
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override;

    // Loading only.
    void addKindContainer(const IMetaContainer* container);
    void addFeld(const IMetaFeld* feld);
    // "MaxIndices" = the parent's followed by maxIndex (maxIndex alone for a root).
    void setMaxIndices(const MetaContainer* parent, long maxIndex);
    void setUsbIndexFeldPfad(const std::string& pfad) { usbIndexFeldPfad_ = pfad; }
    const std::string& getUsbIndexFeldPfad() const { return usbIndexFeldPfad_; }
    void setWert(const std::string& schluessel, const boost::any& wert);
    // Stores "ContainerListe" and "FelderListe"; once all fields are loaded.
    void abschliessen();

    // Direct access for the engine's own lookups.
    const std::vector<const IMetaContainer*>& getKindContainer() const { return kindContainer_; }
    const std::vector<const IMetaFeld*>& getFelder() const { return felder_; }
    const std::vector<const IMetaFeld*>& getIndexFelder() const { return indexFelder_; }
    const std::string& getPfadName() const { return pfadName_; }
    const std::vector<long>& getMaxIndices() const { return maxIndices_; }
    // The enclosing container, null for a root.
    const MetaContainer* getEltern() const { return eltern_; }
    // The root container of the path, this one for a root.
    const MetaContainer* getWurzel() const { return wurzel_ != nullptr ? wurzel_ : this; }
    // "MaxUSB" of the root container, -2 when the root has none.
    int getMaxUsb() const { return maxUsb_; }
    void setMaxUsb(int maxUsb) { maxUsb_ = maxUsb; }

private:
    // What the formal check and the run state read for every value, together at the front.
    const MetaContainer* eltern_ = nullptr;
    const MetaContainer* wurzel_ = nullptr;
    int maxUsb_ = -2;
    std::string pfadName_;
    std::vector<long> maxIndices_;

    MetaEntity eigenschaften_;
    std::vector<const IMetaContainer*> kindContainer_;
    std::vector<const IMetaFeld*> felder_;
    std::vector<const IMetaFeld*> indexFelder_;
    std::vector<std::string> indexFeldNamen_;
    std::string usbIndexFeldPfad_;
    std::string name_;
};

} // namespace korvelrules_51_0
