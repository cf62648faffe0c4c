#pragma once
// The generated metadata of a balance-sheet form, shown to callers under the external
// names (see EBilanzIdentifier.h): containers and fields are wrapped once and reused,
// their names and paths translated on first request.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"

namespace korvelrules_51_0 {

class EBilanzMetaContainer;
class EBilanzMetaFeld;

class EBilanzMetaDatenartVZApp : public IMetaDatenartVZApp {
public:
    // Not owned; must outlive the adapter. Wraps every root container of its
    // "ContainerListe" (none when that value is of another type).
    explicit EBilanzMetaDatenartVZApp(const IMetaDatenartVZApp* inner);
    EBilanzMetaDatenartVZApp(const EBilanzMetaDatenartVZApp&) = delete;
    EBilanzMetaDatenartVZApp& operator=(const EBilanzMetaDatenartVZApp&) = delete;
    ~EBilanzMetaDatenartVZApp() override;

    const std::set<std::string>& getSchluesselListe() const override;
    const std::string& getName() const override;
    // "ContainerListe": the wrapped root containers; every other key the inner value.
    const boost::any& getWert(const std::string& schluessel) const override;
    // "MetaFeld", "MetaFeldEindeutig" and "MetaContainer" take one external name or
    // path and answer the wrapper of what the inner metadata find (a null pointer when
    // nothing); another number of parameters throws std::runtime_error. Other keys are
    // forwarded unchanged.
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override;

    // The wrapper of an inner object, made on first use; null stays null.
    const EBilanzMetaContainer* wrapper(const IMetaContainer* inner) const;
    const EBilanzMetaFeld* wrapper(const IMetaFeld* inner) const;

private:
    const IMetaDatenartVZApp* inner_;
    mutable std::mutex mutex_;
    mutable std::map<const IMetaContainer*, std::unique_ptr<EBilanzMetaContainer>> container_;
    mutable std::map<const IMetaFeld*, std::unique_ptr<EBilanzMetaFeld>> felder_;
    boost::any containerListe_;
};

// A wrapped container: its child lists as wrappers, its names external.
class EBilanzMetaContainer : public IMetaContainer {
public:
    EBilanzMetaContainer(const IMetaContainer* inner, const EBilanzMetaDatenartVZApp* app);
    ~EBilanzMetaContainer() override;

    const std::set<std::string>& getSchluesselListe() const override;
    // The external "Name".
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& schluessel) const override;
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override;

    const IMetaContainer* getInner() const { return inner_; }

private:
    const IMetaContainer* inner_;
    const EBilanzMetaDatenartVZApp* app_;
    mutable std::once_flag listenFlag_;
    mutable boost::any containerListe_;
    mutable boost::any felderListe_;
    mutable boost::any indexFields_;
    mutable std::vector<const IMetaFeld*> indexFelder_;
    mutable std::once_flag nameFlag_;
    mutable boost::any name_;
    mutable std::once_flag pfadFlag_;
    mutable boost::any pfadName_;
};

// A wrapped field: its names external, everything else the inner field's.
class EBilanzMetaFeld : public IMetaFeld {
public:
    explicit EBilanzMetaFeld(const IMetaFeld* inner);
    ~EBilanzMetaFeld() override;

    const std::set<std::string>& getSchluesselListe() const override;
    // The external "Name".
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& schluessel) const override;
    const std::string& getWertIndex(const std::vector<long>& indices, const std::string& indexWert) const override;
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override;
    const std::string& getEintragIndex(const std::vector<long>& indices, const std::string& indexWert) const override;
    std::string convert(const std::string& wert, const DarstellungsInformation* information, bool toDisplay,
                        const IDefdatenSteuernummer* definitionData) const override;

    const IMetaFeld* getInner() const { return inner_; }

private:
    const IMetaFeld* inner_;
    mutable std::once_flag nameFlag_;
    mutable boost::any name_;
    mutable std::once_flag uniqueFlag_;
    mutable boost::any uniqueName_;
    mutable std::once_flag pfadFlag_;
    mutable boost::any pfadName_;
};

} // namespace korvelrules_51_0
