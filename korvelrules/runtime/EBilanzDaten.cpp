/*
 * Adapters that place the rule engine between the caller's data and result sink while the two
 * sides use different element names. Requests and findings from the engine go through zuExtern of
 * the cache before they reach the caller; identifiers met while iterating go through zuIntern on
 * the way back. The values themselves pass unchanged. Data and result adapter hold only pointers,
 * so the cache and the caller's objects must live as long as they are used.
 */
#include "korvelrules/runtime/EBilanzDaten.h"

#include <stdexcept>

#include "korvelrules/runtime/EBilanzIdentifier.h"

namespace korvelrules_51_0 {

EBilanzDaten::EBilanzDaten(const IDaten* daten, EBilanzIdentifierCache* cache) : daten_(daten), cache_(cache) {}

EBilanzDaten::~EBilanzDaten() = default;

// Though const, a lookup can add an entry to the cache.
std::string EBilanzDaten::getWert(const IIdentifier* id) const { return daten_->getWert(cache_->zuExtern(id)); }

std::string EBilanzDaten::getPfad(const IIdentifier* id) const { return daten_->getPfad(cache_->zuExtern(id)); }

IDatenIterator* EBilanzDaten::createIterator() const
{
    // Guards the caller's iterator until the adapter owns it: if creating the adapter throws, it
    // is still deleted. The release must come after that, or both would delete it.
    std::unique_ptr<IDatenIterator> inner(daten_->createIterator());
    // Null is passed on, since an adapter around it would fail on its first isValid().
    if (!inner) {
        return nullptr;
    }
    auto* adapter = new EBilanzDatenIterator(this, inner.get());
    inner.release();
    return adapter;
}

void EBilanzDaten::addWert(const IIdentifier*, std::string)
{
    throw std::runtime_error("EBilanzDaten::addWert(): not allowed");
}

std::vector<const IIdentifier*> EBilanzDaten::zuIntern(const std::vector<const IIdentifier*>& ids) const
{
    std::vector<const IIdentifier*> intern;
    intern.reserve(ids.size());
    // Null entries stay null at their place, and two identifiers of the same external form can
    // give the same pointer.
    for (const IIdentifier* id : ids) {
        intern.push_back(cache_->zuIntern(id));
    }
    return intern;
}

EBilanzDatenIterator::EBilanzDatenIterator(const EBilanzDaten* daten, IDatenIterator* iterator)
    : daten_(daten), iterator_(iterator)
{
}

EBilanzDatenIterator::~EBilanzDatenIterator() = default;

bool EBilanzDatenIterator::isValid() const { return iterator_->isValid(); }

void EBilanzDatenIterator::next() { iterator_->next(); }

const IIdentifier* EBilanzDatenIterator::getIdentifier() const
{
    // Asks the adapter for its cache, so the EBilanzDaten must outlive its iterators. An
    // identifier from the cache stays valid after next().
    return daten_->getCache()->zuIntern(iterator_->getIdentifier());
}

std::string EBilanzDatenIterator::getWert() const { return iterator_->getWert(); }

EBilanzErgebnis::EBilanzErgebnis(IErgebnis* ergebnis, EBilanzIdentifierCache* cache)
    : ergebnis_(ergebnis), cache_(cache)
{
}

EBilanzErgebnis::~EBilanzErgebnis() = default;

void EBilanzErgebnis::addInfo(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                              const std::string& text)
{
    // A null feld reaches the sink as null.
    ergebnis_->addInfo(regelPfad, regelId, cache_->zuExtern(feld), text);
}

void EBilanzErgebnis::addHinweis(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                                 const std::string& text)
{
    ergebnis_->addHinweis(regelPfad, regelId, cache_->zuExtern(feld), text);
}

void EBilanzErgebnis::addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                                const std::string& text)
{
    ergebnis_->addFehler(regelPfad, regelId, cache_->zuExtern(feld), text);
}

int EBilanzErgebnis::getAnzahlFehler() const { return ergebnis_->getAnzahlFehler(); }

} // namespace korvelrules_51_0
