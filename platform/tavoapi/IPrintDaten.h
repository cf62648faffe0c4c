#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

class IControlData;
class ILandesDaten;
class INutzdatenblock;

// A field occurrence as the print engine sees it.
class TAVOAPI_EXPORT IPrintIdentifier {
public:
    virtual ~IPrintIdentifier();
    virtual const std::string& getName() const = 0;
    virtual const std::vector<long>& getIndices() const = 0;
    virtual int getUsb() const = 0;
    virtual const std::string& getGruppe() const = 0;
};

// Iterator over the (identifier, value) pairs of a block, deleted by its
// caller; it must not outlive the block.
class TAVOAPI_EXPORT IPrintDatenIterator {
public:
    virtual ~IPrintDatenIterator();
    virtual bool isValid() const = 0;
    virtual void next() = 0;
    virtual const IPrintIdentifier* getIdentifier() const = 0;
    virtual std::string getWert() const = 0;
};

// The data of one block for one print run, handed to the print engine.
class TAVOAPI_EXPORT IPrintDaten {
public:
    virtual ~IPrintDaten();
    virtual std::string getWert(const IPrintIdentifier* identifier) const = 0;
    virtual IPrintDatenIterator* createIterator() const = 0;
    virtual std::string getPfad(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getKennzahl(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getFeldtyp(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getSachbereich(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getEnumerationText(const std::string& feldname, const std::string& schluessel) const = 0;
    virtual std::string getSonderdruck(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getFormat(const IPrintIdentifier* identifier) const = 0;
    virtual int getNachkommastellen(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getMurnWert(const IPrintIdentifier* identifier) const = 0;
    virtual bool queryFlagA(const IPrintIdentifier* identifier) const = 0;
    virtual bool queryFlagB(const IPrintIdentifier* identifier) const = 0;
    virtual bool getA12DV() const = 0;
    virtual bool hatMurnDaten() const = 0;
    virtual IControlData* getPrintParameters() const = 0;
    virtual ILandesDaten* getLandesDaten() const = 0;
    virtual INutzdatenblock* getNutzdatenblock() const = 0;
    // Hands an iterator from the first occurrence of the path on; false when
    // that occurrence is absent.
    virtual bool findFeld(const std::string& pfad, std::shared_ptr<IPrintDatenIterator>& iterator) const = 0;
    virtual bool hatFeld(const std::string& pfad) const = 0;
    virtual bool resolveFeldpfad(const std::string& feldname, std::string& pfad) const = 0;
    virtual int getNutzdatenblockIndex() const = 0;
    virtual int getNutzdatenblockAnzahl() const = 0;
    virtual std::string getPdfFileName() const = 0;
    virtual void setStatus(bool status) = 0;
    virtual std::string getWertByName(const std::string& feldname) const = 0;
    virtual std::string getFeldname(const IPrintIdentifier* identifier) const = 0;
};

}  // namespace tavo::plugin2::iface
