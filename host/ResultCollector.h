/*
 * Declares the storage behind the result interface that a plug-in writes to, together with the
 * plain structs it stores. The plug-in side sees the add methods and one flag through the
 * interface; the host side reads the collected lists and counts through accessors that exist only
 * on the concrete class. Errors, hints and formal findings share one list and are told apart by
 * kind and formal, while numbered errors, telephone references and order keys have lists of their
 * own. Nothing here clears a list, so a fresh collector is needed for a fresh set of results.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/tavoapi/IResultCollector.h"

namespace tavo::host {

// A finding record with every field of the host's record.
class FehlerRecord final : public plugin2::iface::IFehlerRecord {
public:
    FehlerRecord();
    // Declaring the copy operations and the destructor means that no move operations are
    // generated, so moving a Finding still copies its record.
    FehlerRecord(const FehlerRecord& other);
    FehlerRecord& operator=(const FehlerRecord& other);
    ~FehlerRecord() override;

    // The getters return references into the record: they live as long as it does and show the new
    // value after a setter call.
    const std::string& getNutzdatenTicket() const override { return nutzdatenTicket; }
    const std::string& getFeld() const override { return feld; }
    const std::string& getLetzterIndex() const override { return letzterIndex; }
    const std::string& getErsterIndex() const override { return ersterIndex; }
    const std::string& getVordruckZeilennummer() const override { return vordruckZeilennummer; }
    const plugin2::iface::IndexfeldWerte& getIndexfeldWerte() const override { return indexfeldWerte; }
    const std::string& getUsb() const override { return usb; }
    const std::string& getKennnummer() const override { return kennnummer; }
    const std::string& getRegelPfad() const override { return regelPfad; }
    const std::string& getRegelId() const override { return regelId; }
    const std::string& getText() const override { return text; }

    void setNutzdatenTicket(const std::string& v) override { nutzdatenTicket = v; }
    void setFeld(const std::string& v) override { feld = v; }
    void setLetzterIndex(const std::string& v) override { letzterIndex = v; }
    void setErsterIndex(const std::string& v) override { ersterIndex = v; }
    void setVordruckZeilennummer(const std::string& v) override { vordruckZeilennummer = v; }
    void setIndexfeldWerte(const plugin2::iface::IndexfeldWerte& v) override { indexfeldWerte = v; }
    void setUsb(const std::string& v) override { usb = v; }
    void setKennnummer(const std::string& v) override { kennnummer = v; }
    void setRegelPfad(const std::string& v) override { regelPfad = v; }
    void setRegelId(const std::string& v) override { regelId = v; }
    void setText(const std::string& v) override { text = v; }

    // The fields are public so that the collector can fill a record by direct assignment instead
    // of through the virtual setters.
    std::string nutzdatenTicket;
    std::string feld;
    std::string letzterIndex;
    std::string ersterIndex;
    std::string vordruckZeilennummer;
    plugin2::iface::IndexfeldWerte indexfeldWerte;
    std::string usb;
    std::string kennnummer;
    std::string regelPfad;
    std::string regelId;
    std::string text;
};

// One finding as the collector keeps it.
struct Finding {
    enum class Kind { kError, kHint };
    // The collector relies on this default for formal findings, whose kind it never sets; changing
    // it would move them from errorCount to hintCount.
    Kind kind = Kind::kError;
    // Formal findings arrive field by field, not as a record.
    bool formal = false;
    FehlerRecord record;
};

// An error reported by number alone, without a record; it is kept apart from the findings and
// enters neither count.
struct NumberedError {
    std::string nutzdatenTicket;
    int nummer = 0;
};

// A generated reference text (telephone reference or order key) of a block.
struct BlockText {
    // The text comes first and the ticket second, the same order as the arguments of addTeleNummer
    // and addOrdnungsbegriff. Both are strings, so a swap would compile unnoticed.
    std::string text;
    std::string nutzdatenTicket;
};

// The result collector of one processing call: keeps copies of everything.
class ResultCollector final : public plugin2::iface::IResultCollector {
public:
    ResultCollector();
    ~ResultCollector() override;

    plugin2::iface::IFehlerRecord* createFehlerRecord() override;
    void addFehlerRecord(const plugin2::iface::IFehlerRecord& record) override;
    void addHinweisRecord(const plugin2::iface::IFehlerRecord& record) override;
    void addFehlerNummer(const std::string& nutzdatenTicket, int nummer) override;
    void addFormaleMeldung(const std::string& nutzdatenTicket, const std::string& feld,
                           const std::string& letzterIndex, const std::string& ersterIndex,
                           const std::string& vordruckZeilennummer,
                           const plugin2::iface::IndexfeldWerte& indexfeldWerte, const std::string& usb,
                           const std::string& kennnummer, const std::string& regelPfad, const std::string& regelId,
                           const std::string& text) override;
    void addTeleNummer(const std::string& teleNummer, const std::string& nutzdatenTicket) override;
    void addOrdnungsbegriff(const std::string& ordnungsbegriff, const std::string& nutzdatenTicket) override;
    bool isOhneOrdnungsbegriff() const override;

    // Not part of the interface: a plug-in can only ask for the flag, and it reads false until the
    // holder of the concrete collector sets it.
    void setOhneOrdnungsbegriff(bool ohne) { ohneOrdnungsbegriff_ = ohne; }
    // This is the live list, not a snapshot; a later add may reallocate it and invalidate
    // iterators and element references taken before.
    const std::vector<Finding>& findings() const { return findings_; }
    std::size_t errorCount() const;
    std::size_t hintCount() const;
    const std::vector<NumberedError>& numberedErrors() const { return numberedErrors_; }
    const std::vector<BlockText>& teleNummern() const { return teleNummern_; }
    const std::vector<BlockText>& ordnungsbegriffe() const { return ordnungsbegriffe_; }

private:
    std::vector<Finding> findings_;
    std::vector<NumberedError> numberedErrors_;
    std::vector<BlockText> teleNummern_;
    std::vector<BlockText> ordnungsbegriffe_;
    bool ohneOrdnungsbegriff_ = false;
};

}  // namespace tavo::host
