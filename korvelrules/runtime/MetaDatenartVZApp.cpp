/*
 * Builds the object model of one form from its generated record tables and serves lookups by path,
 * name and number. init does the whole build in an order that matters: containers, their USB
 * limits, fields, the tables by running number, the USB index fields, the application's own
 * properties and finally the query object for the rule engine. container_ and felder_ own the
 * objects, and the other tables hold plain pointers to them. After init the lookups only read,
 * while the XML reader and writer can still be exchanged.
 */
#include "korvelrules/runtime/MetaDatenartVZApp.h"

#include <sstream>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/ITableCache.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/RunIdentifiers.h"

namespace korvelrules_51_0 {

namespace {

const char* const kAppSchluessel[] = {keys::Datenart,
                                      keys::VZ,
                                      keys::AppVersion,
                                      keys::Anwendung,
                                      keys::Version,
                                      keys::BranchUrsprung,
                                      keys::Dezimaltrenner,
                                      keys::VZbasiert,
                                      keys::MetaContainer,
                                      keys::ContainerListe,
                                      keys::MetaFeld,
                                      keys::XMLReader,
                                      keys::XMLWriter,
                                      keys::IndexFields,
                                      keys::kXMLRootGroupLevelAsRoot,
                                      keys::kXMLRootElementName,
                                      keys::kXMLSchemaSpecificationVersion,
                                      keys::DVLNamespace,
                                      keys::AnhaengeVersion,
                                      keys::AnhaengeNamespace,
                                      keys::A12DV,
                                      keys::Annotation,
                                      keys::ALL_AnnotatedEntities,
                                      nullptr};

// Constructing a std::string from a null pointer is undefined, so the records' optional texts go
// through here and null becomes empty.
std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

// "/A/B" gives "/A", while "/A" gives an empty string. init takes the empty result as the sign of
// a root container.
std::string ohneLetzteKomponente(const std::string& pfad)
{
    const auto pos = pfad.rfind('/');
    return pos == std::string::npos ? std::string() : pfad.substr(0, pos);
}

// The list ends at the first entry with a null key, and a null list gives an empty map. If a key
// comes twice, the later value wins.
std::map<std::string, std::string> annotationenVon(const AnnotationDef* liste)
{
    std::map<std::string, std::string> map;
    for (; liste != nullptr && liste->schluessel != nullptr; ++liste) {
        map[liste->schluessel] = text(liste->wert);
    }
    return map;
}

const std::string& einStringParameter(const std::vector<boost::any>& parameter, const char* anzahlText,
                                      const char* typText)
{
    if (parameter.size() != 1) {
        throw std::runtime_error(anzahlText);
    }
    // The cast needs exactly a std::string: a string literal put into the any is rejected with
    // typText. The returned reference points into the caller's vector and is valid only as long as
    // that is.
    const auto* wert = boost::any_cast<std::string>(&parameter.front());
    if (wert == nullptr) {
        throw std::runtime_error(typText);
    }
    return *wert;
}

const char kAnzahlParameter[] = "Anzahl der Parameter muss 1 sein";

} // namespace

MetaDatenartVZApp::MetaDatenartVZApp() : eigenschaften_(kAppSchluessel) {}

MetaDatenartVZApp::~MetaDatenartVZApp() = default;

const std::set<std::string>& MetaDatenartVZApp::getSchluesselListe() const
{
    return eigenschaften_.getSchluesselListe();
}

const std::string& MetaDatenartVZApp::getName() const { return name_; }

const boost::any& MetaDatenartVZApp::getWert(const std::string& schluessel) const
{
    // These keys name a lookup and not a stored value, so asking without a parameter is an error
    // with a hint at the right method.
    if (schluessel == keys::MetaContainer || schluessel == keys::MetaFeld || schluessel == keys::MetaFeldEindeutig) {
        const char* intern = schluessel == keys::MetaContainer ? "KEY_MetaContainer"
                             : schluessel == keys::MetaFeld    ? "KEY_MetaFeld"
                                                               : "KEY_MetaFeldUnique";
        throw std::runtime_error(std::string("Fuer den Schluessel '") + intern +
                                 "' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams().");
    }
    return eigenschaften_.getWert(schluessel);
}

boost::any MetaDatenartVZApp::getWertParams(const std::string& schluessel,
                                            const std::vector<boost::any>& parameter) const
{
    if (schluessel == keys::MetaFeld) {
        const auto& name = einStringParameter(parameter, kAnzahlParameter,
                                              "Falscher Datentyp fuer Parameter (erwartet: std::string als Feldpfad).");
        // The cast fixes the type inside the any. Without it the any would hold a MetaFeld
        // pointer, and a caller's any_cast to const IMetaFeld* would fail. An unknown name gives
        // an any that holds a null pointer, not an empty any.
        return static_cast<const IMetaFeld*>(getFeld(name));
    }
    if (schluessel == keys::MetaContainer) {
        const auto& pfad = einStringParameter(parameter, kAnzahlParameter,
                                              "Falscher Datentyp fuer Parameter (erwartet: std::string als Pfadname).");
        return static_cast<const IMetaContainer*>(getContainerNachPfad(pfad));
    }
    if (schluessel == keys::MetaFeldEindeutig) {
        const auto& name = einStringParameter(
            parameter, kAnzahlParameter, "Falscher Datentyp fuer Parameter (erwartet: std::string als UniqueName).");
        return static_cast<const IMetaFeld*>(getFeldEindeutig(name));
    }
    if (schluessel == keys::Annotation) {
        return MetaEntity::getAnnotation(*this, schluessel, parameter);
    }
    if (schluessel == keys::ALL_AnnotatedEntities) {
        const auto& key = einStringParameter(
            parameter, "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 1 sein",
            "Falscher Datentyp fuer Parameter (erwartet: std::string als Annotation key).");
        const auto it = annotierteEntitaeten_.find(key);
        // The result maps the path of each annotated entity to its value. A key that was not used
        // anywhere gives an empty any, so callers must check for that before casting.
        return it == annotierteEntitaeten_.end() ? boost::any() : boost::any(it->second);
    }
    // For the remaining keys the parameters are ignored.
    return getWert(schluessel);
}

const IMetaFeld* MetaDatenartVZApp::sucheMetaFeld(const std::string& pfadOderName) const
{
    return getFeld(pfadOderName);
}

const IMetaContainer* MetaDatenartVZApp::sucheMetaContainer(const std::string& pfad) const
{
    return getContainerNachPfad(pfad);
}

void MetaDatenartVZApp::init(const MetaAppDef& app, const MetaFeldDef* const* feldTabellen,
                             const MetaContainerDef* container, ITableCache* tabellenCache)
{
    // regelmengenMeta_ is set in the last step, so it marks a finished init.
    if (regelmengenMeta_) {
        throw std::runtime_error("MetaDatenartVZApp::init darf nur einmal aufgerufen werden.");
    }
    tabellenCache_ = tabellenCache;
    // Boost throws for a year outside its calendar range, so a bezugsjahr of 0 ends the loading
    // here.
    jahresbeginn_ = boost::posix_time::ptime(boost::gregorian::date(app.bezugsjahr, 1, 1));

    std::ostringstream name;
    // The classic locale keeps a global locale from putting separators into the number: 2024 must
    // not become "2.024". With "A", "B", VZ 2024 and engine version "51" the name is
    // "A_B_2024_51".
    name.imbue(std::locale::classic());
    name << text(app.anwendung) << '_' << text(app.datenart) << '_';
    if (app.vzBasiert) {
        name << app.vz;
    } else {
        name << text(app.appVersion);
    }
    name << '_' << text(app.engineVersion);
    name_ = name.str();

    // The table ends at the record with a null path. Parents must stand before their children,
    // because a child takes over its parent's index limits at once.
    for (const MetaContainerDef* record = container; record != nullptr && record->pfad != nullptr; ++record) {
        const std::string pfad = record->pfad;
        const auto annotationen = annotationenVon(record->annotationen);
        for (const auto& [key, wert] : annotationen) {
            // Indexed by annotation key first and path second, the form in which getWertParams
            // hands it out.
            annotierteEntitaeten_[key][pfad] = wert;
        }
        auto neu = std::make_unique<MetaContainer>(*record, annotationen);
        MetaContainer* c = neu.get();
        if (!containerNachPfad_.einfuegen(pfad, c)) {
            throw std::runtime_error("Der Container '" + pfad + "' ist in den Metadaten doppelt definiert.");
        }
        container_.push_back(std::move(neu));
        const auto elternPfad = ohneLetzteKomponente(pfad);
        if (!elternPfad.empty()) {
            // The lookup returns const, but the containers were created non-const in this loop, so
            // the cast back is allowed.
            MetaContainer* eltern = const_cast<MetaContainer*>(getContainerNachPfad(elternPfad));
            if (eltern == nullptr) {
                throw std::runtime_error("Der Container '" + pfad + "' steht vor seinem Elterncontainer '" +
                                         elternPfad + "' oder dieser fehlt.");
            }
            eltern->addKindContainer(c);
            c->setMaxIndices(eltern, record->maxIndex);
        } else {
            wurzelContainer_.push_back(c);
            // The root is filed under entityNameView of its path. getWurzelContainerVon applies
            // the same function to the path it is asked for, which is how a nested container or
            // field finds its root.
            wurzelContainerNachName_.ersetze(entityNameView(pfad), c);
            c->setUsbIndexFeldPfad(text(record->usbIndexFeld));
            c->setMaxIndices(nullptr, record->maxIndex);
        }
        if (record->indexFelder != nullptr && *record->indexFelder != '\0') {
            hatIndexFelder_ = true;
        }
    }

    // Reads the limit from the root container of a path. A root record with maxUsb 5 gives 5 for
    // whatever lies below it; one with -1 has no "MaxUSB" stored and gives -2, as does a path
    // without a root.
    const auto maxUsbDerWurzel = [this](const std::string& pfad) {
        const MetaContainer* wurzel = getWurzelContainerVon(pfad);
        if (wurzel == nullptr) {
            return -2;
        }
        const auto* maxUsb = boost::any_cast<long>(&wurzel->getWert(keys::MaxUSB));
        return maxUsb != nullptr ? static_cast<int>(*maxUsb) : -2;
    };
    for (const auto& c : container_) {
        const std::string& pfad = c->getPfadName();
        // Kept twice: in the map for queries by name, and in the container for direct reads
        // without a lookup.
        maxUsb_[pfad] = maxUsbDerWurzel(pfad);
        c->setMaxUsb(maxUsbDerWurzel(pfad));
    }

    // A null pointer ends the list of tables, and a null path ends each table. All containers must
    // be loaded by now, since each field is attached to its parent straight away.
    for (; feldTabellen != nullptr && *feldTabellen != nullptr; ++feldTabellen) {
        for (const MetaFeldDef* record = *feldTabellen; record->pfad != nullptr; ++record) {
            const std::string pfad = record->pfad;
            const std::string feldName = text(record->name);
            if (getWurzelContainerVon(pfad) == nullptr) {
                throw std::runtime_error("Zum Feld '" + pfad + "' fehlt der Wurzelcontainer in den Metadaten.");
            }
            const auto elternPfad = ohneLetzteKomponente(pfad);
            MetaContainer* eltern = const_cast<MetaContainer*>(getContainerNachPfad(elternPfad));
            if (eltern == nullptr) {
                throw std::runtime_error("Zum Feld '" + pfad + "' fehlt der Container '" + elternPfad +
                                         "' in den Metadaten.");
            }
            const auto annotationen = annotationenVon(record->annotationen);
            for (const auto& [key, wert] : annotationen) {
                annotierteEntitaeten_[key][pfad] = wert;
            }
            auto neu = std::make_unique<MetaFeld>(this, *record, annotationen);
            MetaFeld* feld = neu.get();
            // A path may occur only once. The assignments by number and by name below overwrite
            // instead, so for a repeated name the format, USB limit and row limit of the last
            // field remain.
            if (!felderNachPfad_.einfuegen(pfad, feld)) {
                throw std::runtime_error("Das Feld '" + pfad + "' ist in den Metadaten doppelt definiert.");
            }
            felder_.push_back(std::move(neu));
            alleFelder_.push_back(feld);
            felderNachNummer_[record->nummer] = feld;
            felderNachName_.ersetze(feldName, feld);
            formateNachName_[feldName] = feld->getFormatDefinition();
            // With a12dv set, nothing is entered here, and getFeldEindeutig falls back to the
            // table by name.
            if (!app.a12dv) {
                feldNachEindeutigemNamen_.ersetze(feldName, feld);
            }
            // Needs the finished field, because addFeld reads its path to decide whether it is an
            // index field.
            eltern->addFeld(feld);
            feld->setContainer(eltern);
            // At this point the application can find every container, but only the fields loaded
            // up to this one.
            feld->initStruktur(*this);
            maxUsb_[feldName] = maxUsbDerWurzel(pfad);
            feld->setMaxUsb(maxUsbDerWurzel(pfad));
            maxZeile_[feldName] = record->maxZeile;
        }
    }

    // Checks whether a field's number equals its position in loading order and no name is
    // repeated. Numbers 0, 1, 2 pass; 1, 2, 3 or 0, 2, 1 do not, and the tables by running number
    // then stay empty.
    bool laufend = felderNachName_.size() == alleFelder_.size();
    for (std::size_t i = 0; laufend && i < alleFelder_.size(); ++i) {
        laufend = alleFelder_[i]->getNummer() == static_cast<int>(i);
    }
    if (laufend) {
        // The three tables share one order, so the same number addresses a field, its name and its
        // format.
        felderNachLaufnummer_ = alleFelder_;
        namenNachLaufnummer_.reserve(alleFelder_.size());
        formateNachLaufnummer_.reserve(alleFelder_.size());
        for (const MetaFeld* feld : alleFelder_) {
            namenNachLaufnummer_.push_back(Namenswort::von(feld->getUniqueName()));
            formateNachLaufnummer_.push_back(feld->getFormatDefinition());
        }
    }

    // Has to wait for the fields, as the path is resolved to a field here. Roots without such a
    // path add no name, so positions in usbIndexFeldNamen_ need not match those in
    // wurzelContainer_.
    for (MetaContainer* wurzel : wurzelContainer_) {
        const std::string& usbPfad = wurzel->getUsbIndexFeldPfad();
        const MetaFeld* usbFeld = nullptr;
        if (!usbPfad.empty()) {
            usbFeld = getFeldNachPfad(usbPfad);
            const auto pos = usbPfad.rfind('/');
            usbIndexFeldNamen_.push_back(pos == std::string::npos ? usbPfad : usbPfad.substr(pos + 1));
        }
        // Stored even when null, so the key holds a pointer of the expected type for each root.
        wurzel->setWert(keys::USBIndexFeld, static_cast<const IMetaFeld*>(usbFeld));
    }
    // Only now are the lists of children and fields complete; a field added after this would be
    // missing from "FelderListe".
    for (const auto& c : container_) {
        c->abschliessen();
    }

    eigenschaften_.setWert(keys::Datenart, text(app.datenart));
    // A zero leaves the key unset. Otherwise the number is stored as text, 2024 as "2024", because
    // the query object reads it as a string.
    if (app.vz != 0) {
        eigenschaften_.setWert(keys::VZ, std::to_string(app.vz));
    }
    if (app.appVersion != nullptr && *app.appVersion != '\0') {
        eigenschaften_.setWert(keys::AppVersion, std::string(app.appVersion));
    }
    eigenschaften_.setWert(keys::VZbasiert, app.vzBasiert);
    vzBasiert_ = app.vzBasiert;
    eigenschaften_.setWert(keys::Anwendung, text(app.anwendung));
    eigenschaften_.setWert(keys::Version, text(app.version));
    eigenschaften_.setWert(keys::BranchUrsprung, text(app.branchUrsprung));
    eigenschaften_.setWert(keys::Dezimaltrenner, app.dezimaltrenner);
    // Copied into a vector of interface pointers, the type that containers also use for their own
    // "ContainerListe".
    eigenschaften_.setWert(keys::ContainerListe,
                           std::vector<const IMetaContainer*>(wurzelContainer_.begin(), wurzelContainer_.end()));
    eigenschaften_.setWert(keys::IndexFields, hatIndexFelder_);
    eigenschaften_.setWert(keys::A12DV, app.a12dv);
    // A typed null lets readers cast the value before a reader is set. Because init writes both
    // keys, setXMLReader and setXMLWriter belong after it.
    eigenschaften_.setWert(keys::XMLReader, static_cast<const IXMLReader*>(nullptr));
    eigenschaften_.setWert(keys::XMLWriter, static_cast<const IXMLWriter*>(nullptr));
    eigenschaften_.setWert(keys::kXMLRootGroupLevelAsRoot, app.rootGroupLevelAsRoot);
    eigenschaften_.setWert(keys::kXMLRootElementName, text(app.rootElementName));
    eigenschaften_.setWert(keys::kXMLSchemaSpecificationVersion, text(app.schemaSpecificationVersion));
    eigenschaften_.setWert(keys::DVLNamespace, text(app.dvlNamespace));
    eigenschaften_.setWert(keys::AnhaengeVersion, text(app.anhaengeVersion));
    eigenschaften_.setWert(keys::AnhaengeNamespace, text(app.anhaengeNamespace));
    if (app.annotationen != nullptr) {
        const auto annotationen = annotationenVon(app.annotationen);
        eigenschaften_.setWert(keys::Annotation, annotationen);
        // The application's own annotations join the index of containers and fields, so a query
        // across entities finds them too.
        for (const auto& [key, wert] : annotationen) {
            annotierteEntitaeten_[key][""] = wert;
        }
    }

    // Comes last because the query object keeps pointers to this object and to its members. They
    // must stay where they are for as long as it is used. The year it gets is the VZ number, not
    // bezugsjahr.
    regelmengenMeta_ = std::make_unique<MetaDataValidierungIntern>(this, app.dezimaltrenner, &usbIndexFeldNamen_,
                                                                   app.vz, &jahresbeginn_, &maxUsb_, &maxZeile_);
}

void MetaDatenartVZApp::setXMLReader(IXMLReader* reader)
{
    // The application takes ownership and lets go of the previous reader, so a pointer fetched
    // from the key earlier must not be used after this call.
    reader_.reset(reader);
    eigenschaften_.setWert(keys::XMLReader, static_cast<const IXMLReader*>(reader));
}

void MetaDatenartVZApp::setXMLWriter(IXMLWriter* writer)
{
    writer_.reset(writer);
    eigenschaften_.setWert(keys::XMLWriter, static_cast<const IXMLWriter*>(writer));
}

ITableCache* MetaDatenartVZApp::getTableCache() const
{
    // init accepts a null cache; the error appears only when something asks for it.
    if (tabellenCache_ == nullptr) {
        throw std::runtime_error("MetaDatenartVZApp::getTableCache() has been called although the generated code has "
                                 "not provided any ITableCache. This should not happen.");
    }
    return tabellenCache_;
}

const MetaFeld* MetaDatenartVZApp::getFeldNachPfad(const std::string& pfad) const
{
    // finde returns the address of the table entry, itself a pointer, or null when there is none;
    // hence the second dereference.
    MetaFeld* const* feld = felderNachPfad_.finde(pfad);
    return feld != nullptr ? *feld : nullptr;
}

const MetaFeld* MetaDatenartVZApp::getFeldNachName(const std::string& name) const
{
    MetaFeld* const* feld = felderNachName_.finde(name);
    return feld != nullptr ? *feld : nullptr;
}

const MetaFeld* MetaDatenartVZApp::getFeld(const std::string& pfadOderName) const
{
    // The leading slash alone decides: "/A/b" is looked up as a path, "b" as a name. A path
    // without its slash is therefore not found as a path.
    if (!pfadOderName.empty() && pfadOderName[0] == '/') {
        return getFeldNachPfad(pfadOderName);
    }
    return getFeldNachName(pfadOderName);
}

const MetaFeld* MetaDatenartVZApp::getFeldEindeutig(const std::string& name) const
{
    // Unique names come first; the plain name serves when that table has no entry.
    if (MetaFeld* const* feld = feldNachEindeutigemNamen_.finde(name)) {
        return *feld;
    }
    return getFeldNachName(name);
}

const MetaFeld* MetaDatenartVZApp::getFeldNachNummer(int nummer) const
{
    // Works for numbers with gaps as well, which the tables by running number do not cover.
    const auto it = felderNachNummer_.find(nummer);
    return it == felderNachNummer_.end() ? nullptr : it->second;
}

const MetaContainer* MetaDatenartVZApp::getContainerNachPfad(const std::string& pfad) const
{
    MetaContainer* const* container = containerNachPfad_.finde(pfad);
    return container != nullptr ? *container : nullptr;
}

// Accepts the path of a container or a field at any depth. init uses it to reject fields whose
// root is missing.
const MetaContainer* MetaDatenartVZApp::getWurzelContainerVon(const std::string& pfad) const
{
    MetaContainer* const* wurzel = wurzelContainerNachName_.finde(entityNameView(pfad));
    return wurzel != nullptr ? *wurzel : nullptr;
}

} // namespace korvelrules_51_0
