#pragma once

#include <map>
#include <memory_resource>
#include <string>
#include <vector>

#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/OXAMurnDaten.h"
#include "korvelrules/engine/IDaten.h"
#include "platform/tavoapi/INutzdaten.h"
#include "platform/tavoapi/IPrintDaten.h"

namespace tavo::oxa2 {

// The values of one block in identifier order. The map's nodes come from a
// buffer of the block: a block gathers its values while it is read and drops
// them all at once, so one growing buffer serves them instead of one heap
// allocation and release per value.
using BlockWerte = std::pmr::map<OXAIdentifier, std::string, IdentifierLess>;

// The data of one data block ("Nutzdatenblock"): the values of its header,
// the field values of its payload and its receipt-reference data. The rule
// engine reads it as IDaten, the host as INutzdatenblock.
class OXADaten : public korvelrules_51_0::IDaten, public plugin2::iface::INutzdatenblock {
public:
    // blockPfad prefixes every path of getPfad.
    explicit OXADaten(std::string blockPfad);
    OXADaten(const OXADaten& other);
    OXADaten& operator=(const OXADaten&) = delete;
    ~OXADaten() override;

    // The empty text for a null identifier or one without a value; an
    // identifier without indices throws std::invalid_argument.
    std::string getWert(const korvelrules_51_0::IIdentifier* id) const override;
    std::string getPfad(const korvelrules_51_0::IIdentifier* id) const override;
    korvelrules_51_0::IDatenIterator* createIterator() const override;
    // Replaces an existing value; a null identifier is ignored.
    void addWert(const korvelrules_51_0::IIdentifier* id, std::string wert) override;
    virtual plugin2::iface::IPrintDatenIterator* createPrintDatenIterator() const;
    // The structure of the block at level 1, never the values.
    virtual void dump() const;
    virtual const std::vector<std::string>& getZusatzInfos() const;
    virtual void addZusatzInfo(const std::string& info);

    // Inserts only when the occurrence has no value yet; true when inserted.
    bool insertWert(const plugin2::iface::IPrintIdentifier* id, const std::string& wert);
    const BlockWerte& getWerte() const { return werte_; }

    const std::string& getBlockPfad() const { return blockPfad_; }
    const std::string& getNutzdatenTicket() const override { return nutzdatenTicket_; }
    void setNutzdatenTicket(const std::string& v) { nutzdatenTicket_ = v; }
    const std::string& getHeaderVersion() const { return headerVersion_; }
    void setHeaderVersion(const std::string& v) { headerVersion_ = v; }
    const std::string& getVersion() const { return version_; }
    void setVersion(const std::string& v) { version_ = v; }
    const std::string& getArt() const { return art_; }
    void setArt(const std::string& v) { art_ = v; }
    const std::string& getEmpfaengerId() const { return empfaengerId_; }
    void setEmpfaengerId(const std::string& v) { empfaengerId_ = v; }
    const std::string& getEmpfaenger() const { return empfaenger_; }
    void setEmpfaenger(const std::string& v) { empfaenger_ = v; }
    const std::string& getProduktName() const { return produktName_; }
    void setProduktName(const std::string& v) { produktName_ = v; }
    const std::string& getProduktVersion() const { return produktVersion_; }
    void setProduktVersion(const std::string& v) { produktVersion_ = v; }
    const std::string& getDatenLieferant() const { return datenLieferant_; }
    void setDatenLieferant(const std::string& v) { datenLieferant_ = v; }
    const std::string& getAnhaengeVersion() const { return anhaengeVersion_; }
    void setAnhaengeVersion(const std::string& v) { anhaengeVersion_ = v; }
    OXAMurnDaten& getMurnDaten() { return murnDaten_; }
    const OXAMurnDaten& getMurnDaten() const { return murnDaten_; }
    void setMurnDaten(const OXAMurnDaten& murnDaten) { murnDaten_ = murnDaten; }

protected:
    // The value lines of dump, shared with the tax-return subclasses.
    void dumpWerte() const;

private:
    BlockWerte::iterator speichere(BlockWerte::const_iterator hint, const IdentifierTeile& id, std::string&& wert);

    std::string blockPfad_;
    std::string nutzdatenTicket_;
    std::string headerVersion_;
    std::string version_;
    std::string art_;
    std::string empfaengerId_;
    std::string empfaenger_;
    std::string produktName_;
    std::string produktVersion_;
    std::string datenLieferant_;
    std::vector<std::string> zusatzInfos_;
    std::string anhaengeVersion_;
    // Declared before the values, which it outlives.
    std::pmr::monotonic_buffer_resource speicher_;
    BlockWerte werte_;
    // The value stored last, where addWert looks first; end() while there is none.
    BlockWerte::iterator letzte_;
    OXAMurnDaten murnDaten_;
};

namespace detail {

// The two iterator interfaces name their identifier getter alike but with
// different result types; each bridge gives its getter a name of its own.
class EngineDatenIterator : public korvelrules_51_0::IDatenIterator {
public:
    ~EngineDatenIterator() override;
    const korvelrules_51_0::IIdentifier* getIdentifier() const final { return getEngineIdentifier(); }
    virtual const korvelrules_51_0::IIdentifier* getEngineIdentifier() const = 0;
};

class PrintDatenIterator : public plugin2::iface::IPrintDatenIterator {
public:
    ~PrintDatenIterator() override;
    const plugin2::iface::IPrintIdentifier* getIdentifier() const final { return getPrintIdentifier(); }
    virtual const plugin2::iface::IPrintIdentifier* getPrintIdentifier() const = 0;
};

}  // namespace detail

// Iterates the values of a block in identifier order, for the rule engine and
// the print engine alike. It borrows the block's map: it must not outlive the
// block, and the block must not change while it runs.
class OXADatenIterator final : public detail::EngineDatenIterator, public detail::PrintDatenIterator {
public:
    explicit OXADatenIterator(const BlockWerte& werte);
    ~OXADatenIterator() override;

    bool isValid() const override;
    void next() override;
    std::string getWert() const override;
    const korvelrules_51_0::IIdentifier* getEngineIdentifier() const override;
    const plugin2::iface::IPrintIdentifier* getPrintIdentifier() const override;
    // The identifier itself; null at the end.
    const OXAIdentifier* getOXAIdentifier() const;

private:
    BlockWerte::const_iterator position_;
    BlockWerte::const_iterator end_;
};

}  // namespace tavo::oxa2
