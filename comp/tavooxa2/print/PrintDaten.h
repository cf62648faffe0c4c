#pragma once

#include <memory>
#include <string>

#include "korvelrules/engine/DarstellungsInformation.h"
#include "platform/tavoapi/IPrintDaten.h"

namespace korvelrules_51_0 {
class IMetaFeld;
class IQYValidator;
}  // namespace korvelrules_51_0

namespace tavo::oxa2 {

class OXADaten;

// The print engine's view of one data block for one PDF run: values, paths
// and iterators from the block, and per-field metadata (type, format,
// decimals, special print, Sachbereich and Kennzahl, enumeration texts) from
// the form metadata of the validator. Nothing is owned but the display
// options; block, validator, control data and state data must outlive it.
class PrintDaten final : public plugin2::iface::IPrintDaten {
public:
    PrintDaten(OXADaten* block, int index, int anzahl, const korvelrules_51_0::IQYValidator* validator,
               plugin2::iface::IControlData* controlData, std::string pdfFileName,
               plugin2::iface::ILandesDaten* landesDaten);
    ~PrintDaten() override;
    PrintDaten(const PrintDaten&) = delete;
    PrintDaten& operator=(const PrintDaten&) = delete;

    // An identifier not made by the plug-in (not an OXAIdentifier) reads as
    // absent: the empty text.
    std::string getWert(const plugin2::iface::IPrintIdentifier* identifier) const override;
    plugin2::iface::IPrintDatenIterator* createIterator() const override;
    std::string getPfad(const plugin2::iface::IPrintIdentifier* identifier) const override;
    std::string getKennzahl(const plugin2::iface::IPrintIdentifier* identifier) const override;
    std::string getFeldtyp(const plugin2::iface::IPrintIdentifier* identifier) const override;
    std::string getSachbereich(const plugin2::iface::IPrintIdentifier* identifier) const override;
    std::string getEnumerationText(const std::string& feldname, const std::string& schluessel) const override;
    std::string getSonderdruck(const plugin2::iface::IPrintIdentifier* identifier) const override;
    std::string getFormat(const plugin2::iface::IPrintIdentifier* identifier) const override;
    int getNachkommastellen(const plugin2::iface::IPrintIdentifier* identifier) const override;
    std::string getMurnWert(const plugin2::iface::IPrintIdentifier* identifier) const override;
    bool queryFlagA(const plugin2::iface::IPrintIdentifier* identifier) const override;
    bool queryFlagB(const plugin2::iface::IPrintIdentifier* identifier) const override;
    bool getA12DV() const override;
    bool hatMurnDaten() const override;
    plugin2::iface::IControlData* getPrintParameters() const override;
    plugin2::iface::ILandesDaten* getLandesDaten() const override;
    plugin2::iface::INutzdatenblock* getNutzdatenblock() const override;
    bool findFeld(const std::string& pfad,
                  std::shared_ptr<plugin2::iface::IPrintDatenIterator>& iterator) const override;
    bool hatFeld(const std::string& pfad) const override;
    bool resolveFeldpfad(const std::string& feldname, std::string& pfad) const override;
    int getNutzdatenblockIndex() const override;
    int getNutzdatenblockAnzahl() const override;
    std::string getPdfFileName() const override;
    void setStatus(bool status) override;
    // Throws AbortPrintException when the name cannot be resolved.
    std::string getWertByName(const std::string& feldname) const override;
    std::string getFeldname(const plugin2::iface::IPrintIdentifier* identifier) const override;

private:
    // The field's metadata; null (with a warning unless the name's second
    // character is '_') when the form has none.
    const korvelrules_51_0::IMetaFeld* metaFeld(const std::string& feldname) const;
    std::string metaText(const plugin2::iface::IPrintIdentifier* identifier, const char* schluessel) const;
    // The first occurrence: index 1 on every level, no USB.
    std::string ersterWert(const std::string& pfad) const;

    OXADaten* block_;
    int index_;
    int anzahl_;
    const korvelrules_51_0::IQYValidator* validator_;
    plugin2::iface::IControlData* controlData_;
    plugin2::iface::ILandesDaten* landesDaten_;
    std::string pdfFileName_;
    bool status_;
    korvelrules_51_0::DarstellungsInformation darstellung_;
};

}  // namespace tavo::oxa2
