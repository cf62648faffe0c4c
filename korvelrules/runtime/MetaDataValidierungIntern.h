/*
 * Combines borrowed pointers to the application's tables with its own copies of the decimal
 * separator and the allowed characters. The lookups are const and work on the borrowed data, while
 * the two setters write without a lock and so must be finished before runs start. The one thing a
 * const query changes is a cached flag, guarded by a once_flag.
 */
#pragma once
// The rule engine's query object over the metadata of one form, and the characters
// the form allows. Read-only after the two setters; runs query it concurrently.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/runtime/TrieNode.h"

namespace korvelrules_51_0 {

class MetaContainer;
class MetaDatenartVZApp;
class MetaFeld;

class MetaDataValidierungIntern : public IMetaDataValidierung {
public:
    // The pointers belong to the application, which outlives this object.
    MetaDataValidierungIntern(const MetaDatenartVZApp* app, char dezimaltrenner,
                              const std::vector<std::string>* usbIndexFeldNamen, int jahr,
                              const boost::posix_time::ptime* jahresbeginn, const std::unordered_map<std::string, int>* maxUsb,
                              const std::unordered_map<std::string, int>* maxZeile);
    MetaDataValidierungIntern(const MetaDataValidierungIntern&) = delete;
    MetaDataValidierungIntern& operator=(const MetaDataValidierungIntern&) = delete;
    ~MetaDataValidierungIntern() override;

    // Replaces the whole set; earlier codepoints are not kept.
    void setErlaubteCodepoints(const std::unordered_set<unsigned>& codepoints) override;
    void setErlaubteZeichen(const TrieNode& zeichen) override;
    const std::unordered_set<unsigned>& getErlaubteCodepoints() const override { return erlaubteCodepoints_; }
    const TrieNode& getErlaubteZeichen() const override { return erlaubteZeichen_; }
    // Dereferenced without a check, as is jahresbeginn_ below, so the constructor must be given
    // valid pointers.
    const std::vector<std::string>& getUsbIndexFeldNamen() const override { return *usbIndexFeldNamen_; }
    boost::posix_time::ptime getJahresbeginn() const override { return *jahresbeginn_; }
    const std::string& getAnwendung() const override;
    const std::string& getDatenart() const override;
    bool isVZbasiert() const override;
    const std::string& getVZ() const override;
    const std::string& getAppVersion() const override;
    const std::string& getVersion() const override;
    char getDezimaltrenner() const override { return dezimaltrenner_; }
    int getBezugsjahr() const override;
    const std::string& getPfadName(const std::string& name) const override;
    const std::string& getEindeutigenNamen(const std::string& name) const override;
    bool istFeldDefiniert(const std::string& name) const override;
    bool istContainerDefiniert(const std::string& pfad) const override;
    // Takes the entity itself and throws on null; the two variants below look the entity up by
    // name or path first.
    const std::vector<long>& getMaxIndices(const IMetaEntity* feld) const override;
    const std::vector<long>& getMaxIndicesFeld(const std::string& name) const override;
    const std::vector<long>& getMaxIndicesContainer(const std::string& pfad) const override;
    int getFeldNummer(const std::string& name) const override;
    bool istFeldEindeutigDefiniert(const std::string& name) const override;
    bool istOhneA12DV() const override;
    const std::vector<const IMetaFeld*>& getIndexFelder(const std::string& pfad) const override;
    bool istIndexFeld(const std::string& name) const override;
    bool hatIndexFelder() const override;
    bool istExplizitPflicht(const std::string& name) const override;
    const IMetaFeld* getMetaFeld(const std::string& name) const override;
    // This and the next two replace the contents of the set passed in; they do not add to it.
    void getKinder(std::set<std::string>& kinder, const std::string& pfad) const override;
    void getKindContainer(std::set<std::string>& kinder, const std::string& pfad) const override;
    void getKindFelder(std::set<std::string>& kinder, const std::string& pfad) const override;
    int getMaxUsb(const std::string& name) const override;
    IFormatDefinition* getFormatDefinition(const std::string& name) const override;
    int getMaxZeile(const std::string& name) const override;
    std::string getPflichtfeldText(const std::string& name) const override;

    // The application this object queries.
    const MetaDatenartVZApp& getApp() const { return *app_; }

private:
    const MetaFeld& eindeutigesFeld(const std::string& name) const;
    // Throws for an unknown path, so the reference is valid whenever the call returns.
    const MetaContainer& container(const std::string& pfad) const;
    const std::string& textWert(const char* schluessel) const;

    const MetaDatenartVZApp* app_;
    char dezimaltrenner_;
    std::unordered_set<unsigned> erlaubteCodepoints_;
    TrieNode erlaubteZeichen_;
    const std::vector<std::string>* usbIndexFeldNamen_;
    // The application passes its VZ number here; getBezugsjahr uses it only when the application
    // is based on a VZ.
    int jahr_;
    const boost::posix_time::ptime* jahresbeginn_;
    // Keyed by container paths as well as field names; the value is that of the root container.
    const std::unordered_map<std::string, int>* maxUsb_;
    // Keyed by field names only; a name that is not in it counts as 0.
    const std::unordered_map<std::string, int>* maxZeile_;
    // Mutable because the const query istOhneA12DV fills the flag below on its first call.
    mutable std::once_flag ohneA12DVFlag_;
    // Meaningful only after the once_flag has fired; the initial false is no answer, so read it
    // through istOhneA12DV.
    mutable bool ohneA12DV_ = false;
};

} // namespace korvelrules_51_0
