#pragma once
// The metadata of one field, built from its generated record: its properties, its
// format, the formal check and conversion of single values and its SbKz entries.
// Values that need a scan of the enumeration or a lookup in the finished tree are
// computed on first request, each under its own once flag, so several threads may
// read a field at the same time without locks.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/MetaEntity.h"

namespace korvelrules_51_0 {

class DarstellungsOptionen;
class ErgebnisFacade;
class IIdentifier;
class IFormatDefinition;
class IMetaContainer;
class MetaContainer;
class MetaDatenartVZApp;
struct MetaFeldDef;
struct SbKzDef;

class MetaFeld : public IMetaFeld {
public:
    // index pattern -> (Sachbereich, Kennzahl)
    using SbKzMap = std::map<std::vector<long>, std::pair<std::string, std::string>>;

    // Throws std::runtime_error when the record's format type code is unknown.
    MetaFeld(MetaDatenartVZApp* app, const MetaFeldDef& record, const std::map<std::string, std::string>& annotationen);
    MetaFeld(const MetaFeld&) = delete;
    MetaFeld& operator=(const MetaFeld&) = delete;
    ~MetaFeld() override;

    const std::set<std::string>& getSchluesselListe() const override;
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& schluessel) const override;
    const std::string& getWertIndex(const std::vector<long>& indices, const std::string& indexWert) const override;
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override;
    const std::string& getEintragIndex(const std::vector<long>& indices, const std::string& indexWert) const override;
    std::string convert(const std::string& wert, const DarstellungsInformation* information, bool toDisplay,
                        const IDefdatenSteuernummer* definitionData) const override;

    // Once all containers exist and the field is linked into its container: "MaxIndices" and "SbKz".
    void initStruktur(const MetaDatenartVZApp& app);
    // The application's "VZ" as a number, 2000 when it has none.
    int getBezugsjahr() const;
    // The text of the formal error of a value, empty when it is formally valid.
    std::string pruefeFormal(const std::string& wert, const DarstellungsOptionen& options,
                             IDefdatenSteuernummer* definitionData) const;
    // The root container of the path, null when the path has no component.
    const IMetaContainer* getWurzelContainer() const;

    // Typed access for the engine's hot paths; the same values the keys answer.
    IFormatDefinition* getFormatDefinition() const { return format_.get(); }
    const std::string& getPfadName() const { return pfadName_; }
    const std::string& getUniqueName() const { return uniqueName_; }
    const std::vector<long>& getMaxIndices() const { return maxIndices_; }
    long getMaxZeile() const { return maxZeile_; }
    int getNummer() const { return nummer_; }
    bool isIndexFeld() const { return indexFeld_; }
    bool isExplizitPflicht() const { return explizitPflicht_; }
    bool isTransient() const { return transient_; }
    const std::string& getFeldtyp() const { return feldtyp_; }
    // A text format marked unchecked: the formal check takes "X" for its value.
    bool isOhnePruefung() const { return ohnePruefung_; }
    // "MaxUSB" of the root container, -2 when the root has none.
    int getMaxUsb() const { return maxUsb_; }
    void setMaxUsb(int maxUsb) { maxUsb_ = maxUsb; }
    // The container the field stands in; set once while loading.
    const MetaContainer* getContainer() const { return container_; }
    void setContainer(const MetaContainer* container) { container_ = container; }

private:
    bool istFormatSchluessel(const std::string& schluessel) const;
    const boost::any& getFormatWert(const std::string& schluessel) const;
    const std::pair<std::string, std::string>& findeSbKz(const std::vector<long>& indices,
                                                         const std::string& indexWert) const;
    int displayLaenge(const std::string& schluessel, const DarstellungsInformation& information) const;
    const IMetaFeld* sbKzIndexFeld() const;
    // One format check outside a run, with throwaway data and logger.
    int pruefeEinzeln(const std::string& wert, const IIdentifier& id, const DarstellungsOptionen& options,
                      IDefdatenSteuernummer* definitionData, ErgebnisFacade& ergebnis) const;

    // What the formal check and the run state read for every value, together at the front:
    // a check then touches few cache lines of a field (the rest is read rarely).
    std::unique_ptr<IFormatDefinition> format_;
    const MetaContainer* container_ = nullptr;
    std::vector<long> maxIndices_;
    long maxZeile_;
    int nummer_;
    int maxUsb_ = -2;
    bool ohnePruefung_ = false;
    bool indexFeld_;
    bool explizitPflicht_;
    bool transient_;
    std::string uniqueName_;
    std::string pfadName_;
    std::string feldtyp_;

    // Lazy values, each with its own flag.
    mutable std::once_flag enumLaengenFlag_;
    mutable boost::any enumMinLaenge_;
    mutable boost::any enumMaxLaenge_;
    mutable std::once_flag enumFehlertextFlag_;
    mutable boost::any enumFehlertext_;
    mutable std::once_flag stringMinLaengeFlag_;
    mutable boost::any stringMinLaenge_;
    mutable std::once_flag stringMaxLaengeFlag_;
    mutable boost::any stringMaxLaenge_;
    mutable std::once_flag nameFlag_;
    mutable boost::any name_;
    mutable std::once_flag kategorienFlag_;
    mutable boost::any kategorien_;
    mutable std::once_flag sbKzIndexFeldFlag_;
    mutable boost::any sbKzIndexFeld_;

    MetaDatenartVZApp* app_;
    MetaEntity eigenschaften_;
    int sbKzAnzahl_;
    const SbKzDef* sbKzRecords_;

    std::string nameText_;
    std::string sbKzIndexFeldName_;
    std::vector<long> sbKzRepetition1_;
    SbKzMap sbKz_;
};

} // namespace korvelrules_51_0
