#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatFixationExternalClass.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/FormatStateVariables.h"
#include "platform/print2/SimplyTypedMap.h"

namespace tavo::plugin2::iface {
class IControlData;
class ILandesDaten;
class IPrintDaten;
class IUebertragungsdaten;
}  // namespace tavo::plugin2::iface

namespace tavo::print2::businesslogic {

// The shared toolbox of the declaration fixations: exports what every
// declaration print needs (signature and test case, operating and print
// mode, program version, hash code, transmission time, field and debug
// variables) and offers the further exports a concrete fixation calls. Not
// registered with the engine: a declaration fixation runs one for the
// duration of its own prepare. Keeps no state.
class BaseFixation2 : public FormatFixationExternalClass {
public:
    // Record of a sender block: r0 is a path prefix, r1 to r33 field names.
    using AbsenderFelder = std::array<std::string, 34>;
    using AbsenderNameFelder = std::array<std::string, 16>;

    BaseFixation2();
    ~BaseFixation2() override;

    // Throws PrintException without data set service, print data view or
    // global store.
    void prepare(FormatState* state, std::vector<std::string> names, const SimplyTypedMap& classVariables,
                 SimplyTypedMap& exportVariables) override;
    void finish(FormatState* state) override;

    // variable = "prefix.steuernummer" + the number in notice form; false
    // when the converter reports an error.
    virtual bool exportSteuernummer(const plugin2::iface::ILandesDaten* converter, const std::string& steuernummer,
                                    const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables,
                                    const std::string& variable);
    virtual bool exportAbsender(FormatState* state, const SimplyTypedMap& classVariables,
                                SimplyTypedMap& exportVariables, int n, const std::string& ueberschrift, int absenderArt,
                                AbsenderFelder r);
    virtual bool exportAbsenderName(FormatState* state, const SimplyTypedMap& classVariables,
                                    SimplyTypedMap& exportVariables, int n, const std::string& ueberschrift,
                                    const AbsenderNameFelder& k);
    virtual bool exportZeitraum(SimplyTypedMap& exportVariables, const std::string& variable, const std::string& jahr,
                                const std::string& zeitraum);
    // The authenticated-dispatch flag; throws PrintException without view.
    virtual bool exportVersandart(const plugin2::iface::IPrintDaten* daten);
    virtual void exportBlock103031(bool authentifiziert, bool langtext, const std::string& name1031Lang,
                                   const std::string& name1031Kurz, const std::string& name1030Lang,
                                   const std::string& name1030Kurz, const std::string& nameUnterschriftlinie,
                                   const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables);
    virtual void exportSteuernamen(const DataSetServiceTAVODataImpl* service, const SimplyTypedMap& classVariables,
                                   SimplyTypedMap& exportVariables);
    virtual void exportOperatingMode(FormatState* state, FormatStateVariables& global);
    virtual void exportPrintVersion(const plugin2::iface::IPrintDaten* daten, FormatStateVariables& global,
                                    const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables);
    // Hooks for derived fixations.
    virtual void handleClientMode(FormatStateVariables& global);
    virtual void handleServerMode(FormatStateVariables& global);
    // "41, 2, 4, 0" gives "41.2.4".
    virtual std::string formatVersion(const std::string& version) const;
    virtual std::string stripCheckPrefix(const std::string& name) const;
    virtual void exportHashcode(const std::string& hashcode, SimplyTypedMap& exportVariables);
    virtual void exportUebermittlungszeitpunkt(const plugin2::iface::IPrintDaten* daten,
                                               SimplyTypedMap& exportVariables);
    virtual void exportDebugVariablen(FormatState* state, SimplyTypedMap& exportVariables,
                                      const std::string& propertyName);
    virtual void exportSignatur(FormatStateVariables& global, const plugin2::iface::IPrintDaten* daten);
    virtual void exportTestfall(const DataSetServiceTAVODataImpl* service, SimplyTypedMap& exportVariables);
    virtual void exportDruckmodus(int druckmodus, SimplyTypedMap& exportVariables);
    virtual void exportFeldvariablen(FormatState* state, const SimplyTypedMap& classVariables,
                                     SimplyTypedMap& exportVariables, const std::string& listVariable, bool optional);

    // "tavoprint.output.filename": a name the host may show or use; the
    // engine never writes to it (the PDF goes to the print run's file name).
    void exportAusgabedatei(const plugin2::iface::IControlData* controlData, const std::string& vorspann,
                            const std::string& fallText, SimplyTypedMap& exportVariables);
    void exportFinanzamtname(const plugin2::iface::IPrintDaten* daten, SimplyTypedMap& exportVariables);
    void exportUnterfallart(const std::string& unterfallart, SimplyTypedMap& exportVariables);

private:
    // The data set service of the sender exports; logged when missing.
    bool absenderDienst(FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& service) const;
};

// The transmission data behind a print data view; null when the view, its
// control data or the transmission data are missing.
const plugin2::iface::IUebertragungsdaten* getUebertragungsdaten(const plugin2::iface::IPrintDaten* daten);

// The value of the first occurrence of a field; false without item.
bool getItemWert(const DataSetServiceTAVODataImpl* service, const std::string& key, std::string& wert);

// A class or export variable's text; empty when absent.
std::string textVariable(const SimplyTypedMap& variablen, const std::string& name);

}  // namespace tavo::print2::businesslogic
