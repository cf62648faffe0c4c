#pragma once
// The caller's balance-sheet data and result sink, seen by the rule engine under the
// rule set's internal names (see EBilanzIdentifier.h).

#include <memory>
#include <string>
#include <vector>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"

namespace korvelrules_51_0 {

class EBilanzIdentifierCache;

class EBilanzDaten : public IDaten {
public:
    // Neither is owned; both must outlive the adapter.
    EBilanzDaten(const IDaten* daten, EBilanzIdentifierCache* cache);
    ~EBilanzDaten() override;

    std::string getWert(const IIdentifier* id) const override;
    std::string getPfad(const IIdentifier* id) const override;
    IDatenIterator* createIterator() const override;
    // The caller's data are not changed through the adapter: throws std::runtime_error.
    void addWert(const IIdentifier* id, std::string wert) override;

    // The internal identifiers of the given ones, in their order.
    std::vector<const IIdentifier*> zuIntern(const std::vector<const IIdentifier*>& ids) const;

    EBilanzIdentifierCache* getCache() const { return cache_; }

private:
    const IDaten* daten_;
    EBilanzIdentifierCache* cache_;
};

class EBilanzDatenIterator : public IDatenIterator {
public:
    // Owns the caller's iterator.
    EBilanzDatenIterator(const EBilanzDaten* daten, IDatenIterator* iterator);
    ~EBilanzDatenIterator() override;

    bool isValid() const override;
    void next() override;
    // The internal identifier of the caller's current one.
    const IIdentifier* getIdentifier() const override;
    std::string getWert() const override;

private:
    const EBilanzDaten* daten_;
    std::unique_ptr<IDatenIterator> iterator_;
};

// Hands the engine's findings to the caller's sink under the caller's names.
class EBilanzErgebnis : public IErgebnis {
public:
    // Neither is owned; both must outlive the adapter.
    EBilanzErgebnis(IErgebnis* ergebnis, EBilanzIdentifierCache* cache);
    ~EBilanzErgebnis() override;

    void addInfo(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                 const std::string& text) override;
    void addHinweis(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                    const std::string& text) override;
    void addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                   const std::string& text) override;
    int getAnzahlFehler() const override;

private:
    IErgebnis* ergebnis_;
    EBilanzIdentifierCache* cache_;
};

} // namespace korvelrules_51_0
