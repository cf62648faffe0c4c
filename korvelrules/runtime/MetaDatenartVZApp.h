#pragma once
// The metadata of one data kind and assessment period, built once from the form's
// generated tables: every container and field, linked into one tree by their paths,
// lookup maps by path, name and number, and the rule-set metadata created last.
// Read-only after init and the two setters of the payload reader and writer, so
// several validations on several threads share it without locks.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/any.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/Kurzkennung.h"
#include "korvelrules/runtime/MetaEntity.h"
#include "korvelrules/runtime/TextIndex.h"

namespace korvelrules_51_0 {

class IFormatDefinition;
class IMetaContainer;
class IMetaFeld;
class ITableCache;
class IXMLReader;
class IXMLWriter;
class MetaContainer;
class MetaDataValidierungIntern;
class MetaFeld;
struct MetaAppDef;
struct MetaContainerDef;
struct MetaFeldDef;

class MetaDatenartVZApp : public IMetaDatenartVZApp {
public:
    MetaDatenartVZApp();
    MetaDatenartVZApp(const MetaDatenartVZApp&) = delete;
    MetaDatenartVZApp& operator=(const MetaDatenartVZApp&) = delete;
    ~MetaDatenartVZApp() override;

    const std::set<std::string>& getSchluesselListe() const override;
    // The application name, such as "tavo_Q71_2023_51.0.0".
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& schluessel) const override;
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override;
    const IMetaFeld* sucheMetaFeld(const std::string& pfadOderName) const override;
    const IMetaContainer* sucheMetaContainer(const std::string& pfad) const override;

    // Builds everything from the tables. feldTabellen ends with a null pointer, each table
    // and the container table with a record whose path is null. tabellenCache may be null
    // when the form has no stored tables. Throws std::runtime_error naming the path when
    // a container's parent or a field's root or parent container is missing.
    void init(const MetaAppDef& app, const MetaFeldDef* const* feldTabellen, const MetaContainerDef* container,
              ITableCache* tabellenCache);
    // Owned from then on.
    void setXMLReader(IXMLReader* reader);
    void setXMLWriter(IXMLWriter* writer);

    // Throws std::runtime_error when the form supplied none.
    ITableCache* getTableCache() const;
    MetaDataValidierungIntern* getRegelmengenMeta() const { return regelmengenMeta_.get(); }

    // Engine lookups; null when nothing matches.
    const MetaFeld* getFeldNachPfad(const std::string& pfad) const;
    const MetaFeld* getFeldNachName(const std::string& name) const;
    // By path when the text begins with '/', else by name.
    const MetaFeld* getFeld(const std::string& pfadOderName) const;
    // By path when pfadNachName knows the name, else by name.
    const MetaFeld* getFeldEindeutig(const std::string& name) const;
    const MetaFeld* getFeldNachNummer(int nummer) const;
    const MetaContainer* getContainerNachPfad(const std::string& pfad) const;
    // The root container of the first path component, null when none.
    const MetaContainer* getWurzelContainerVon(const std::string& pfad) const;
    const std::vector<MetaContainer*>& getWurzelContainer() const { return wurzelContainer_; }
    // The values of "IndexFields" and "VZbasiert", fixed by init, without a key lookup.
    bool isMitIndexFeldern() const { return hatIndexFelder_; }
    bool isVZbasiert() const { return vzBasiert_; }
    // Every field, in table order.
    const std::vector<const MetaFeld*>& getAlleFelder() const { return alleFelder_; }
    // The fields by number when the numbers run from 0 in table order and every field has a
    // unique name of its own, so that a number stands for one name; else empty.
    const std::vector<const MetaFeld*>& getFelderNachLaufnummer() const { return felderNachLaufnummer_; }
    // The unique names of getFelderNachLaufnummer as words, in the same order: the run state
    // checks a field number against a name in this dense table, without reaching the field.
    const std::vector<Namenswort>& getNamenNachLaufnummer() const { return namenNachLaufnummer_; }
    // Their formats, in the same order.
    const std::vector<const IFormatDefinition*>& getFormateNachLaufnummer() const { return formateNachLaufnummer_; }

private:
    std::string name_;
    MetaEntity eigenschaften_;
    std::map<std::string, IFormatDefinition*> formateNachName_;
    // Owned in table order; the indexes below answer the lookups of every delivery.
    std::vector<std::unique_ptr<MetaContainer>> container_;
    TextIndex<MetaContainer*> containerNachPfad_;
    std::vector<MetaContainer*> wurzelContainer_;
    TextIndex<MetaContainer*> wurzelContainerNachName_;
    bool hatIndexFelder_ = false;
    bool vzBasiert_ = false;
    std::vector<std::string> usbIndexFeldNamen_;
    std::map<int, MetaFeld*> felderNachNummer_;
    std::vector<std::unique_ptr<MetaFeld>> felder_;
    TextIndex<MetaFeld*> felderNachPfad_;
    TextIndex<MetaFeld*> felderNachName_;
    // Without A12DV: the field whose path is taken for a name (the last of the name).
    TextIndex<MetaFeld*> feldNachEindeutigemNamen_;
    std::vector<const MetaFeld*> alleFelder_;
    std::vector<const MetaFeld*> felderNachLaufnummer_;
    std::vector<Namenswort> namenNachLaufnummer_;
    std::vector<const IFormatDefinition*> formateNachLaufnummer_;
    std::unique_ptr<MetaDataValidierungIntern> regelmengenMeta_;
    boost::posix_time::ptime jahresbeginn_;
    std::unordered_map<std::string, int> maxUsb_;
    std::unordered_map<std::string, int> maxZeile_;
    ITableCache* tabellenCache_ = nullptr;
    std::map<std::string, std::map<std::string, std::string>> annotierteEntitaeten_;
    std::unique_ptr<IXMLReader> reader_;
    std::unique_ptr<IXMLWriter> writer_;
};

} // namespace korvelrules_51_0
