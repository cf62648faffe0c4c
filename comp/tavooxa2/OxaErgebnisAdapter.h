#pragma once

#include <string>

#include "korvelrules/engine/IErgebnis.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IResultCollector.h"

namespace korvelrules_51_0 {
class IDaten;
class IMetaDatenartVZApp;
}  // namespace korvelrules_51_0

namespace tavo::oxa2 {

// The rule engine's sink of findings: every error and hint becomes a host
// finding record handed to the result collector. Infos are dropped, and so
// are the formal errors of valid test identification numbers in a test case.
class OxaErgebnisAdapter : public korvelrules_51_0::IErgebnis {
public:
    // None of the arguments is owned; daten is the block. With containerAlsX (while
    // the empty-context check is on) a container of the metadata reads as the value "x".
    OxaErgebnisAdapter(plugin2::iface::IControlData* control, const korvelrules_51_0::IDaten* daten,
                       const korvelrules_51_0::IMetaDatenartVZApp* meta, plugin2::iface::IResultCollector* collector,
                       bool containerAlsX = false);
    ~OxaErgebnisAdapter() override;

    void addInfo(const std::string& regelPfad, const std::string& regelId, const korvelrules_51_0::IIdentifier* feld,
                 const std::string& text) override;
    void addHinweis(const std::string& regelPfad, const std::string& regelId,
                    const korvelrules_51_0::IIdentifier* feld, const std::string& text) override;
    void addFehler(const std::string& regelPfad, const std::string& regelId, const korvelrules_51_0::IIdentifier* feld,
                   const std::string& text) override;
    int getAnzahlFehler() const override;
    // The extra argument is not used.
    virtual void addHinweisErweitert(const std::string& regelPfad, const std::string& regelId,
                                     const korvelrules_51_0::IIdentifier* feld, const std::string& zusatz,
                                     const std::string& text);
    virtual void addFehlerErweitert(const std::string& regelPfad, const std::string& regelId,
                                    const korvelrules_51_0::IIdentifier* feld, const std::string& zusatz,
                                    const std::string& text);
    int getAnzahlHinweise() const;

private:
    void fillRecord(plugin2::iface::IFehlerRecord& record, const std::string& regelPfad, const std::string& regelId,
                    const korvelrules_51_0::IIdentifier* feld, const std::string& text) const;
    plugin2::iface::IndexfeldWerte sucheIndexfeldWerte(const korvelrules_51_0::IIdentifier& feld) const;
    std::string wertVon(const korvelrules_51_0::IIdentifier& id) const;

    bool a12dv_;
    bool testfall_;
    bool containerAlsX_;
    const korvelrules_51_0::IDaten* daten_;
    plugin2::iface::IResultCollector* collector_;
    int anzahlHinweise_ = 0;
    int anzahlFehler_ = 0;
    const korvelrules_51_0::IMetaDatenartVZApp* meta_;
};

}  // namespace tavo::oxa2
