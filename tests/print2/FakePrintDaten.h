/*
 * Serves print data from an ordered map through the plug-in's IPrintDaten interface. A test fills
 * the map with setze() and the public members with metadata, display texts and paths; a reader
 * then asks by identifier, walks an iterator or looks a path up with findFeld(). The iterators
 * refer to the map inside their FakePrintDaten and must not outlive it. Two counters shared by the
 * whole test program record how many iterators are alive and how many steps they took.
 */
#pragma once

// A print data view over an in-memory block, for the engine's tests.

#include <algorithm>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/tavoapi/IPrintDaten.h"

namespace testprint {

class FakeIdentifier final : public tavo::plugin2::iface::IPrintIdentifier {
public:
    FakeIdentifier(std::string name, std::vector<long> indices, int usb)
        : name_(std::move(name)), indices_(std::move(indices)), usb_(usb)
    {
    }
    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return usb_; }
    const std::string& getGruppe() const override { return gruppe_; }
    // Also sets the order in which iterators deliver: by name, then USB, then indices, whatever
    // the order of the setze() calls. Indices compare as numbers, so {1,2} comes before {1,10}.
    // gruppe_ takes no part.
    bool operator<(const FakeIdentifier& o) const
    {
        return std::tie(name_, usb_, indices_) < std::tie(o.name_, o.usb_, o.indices_);
    }

private:
    std::string name_;
    std::vector<long> indices_;
    int usb_;
    std::string gruppe_;
};

using Werte = std::map<FakeIdentifier, std::string>;

// Counts the iterators alive, so that a test can see every one released.
inline int& offeneIteratoren()
{
    // Being a static of an inline function, this is one counter for the whole program. Nothing
    // here resets it, so compare against a value read beforehand.
    static int n = 0;
    return n;
}

// Counts the steps of all iterators, so that a test can bound the cost of a run.
inline long& iteratorSchritte()
{
    static long n = 0;
    return n;
}

class FakeIterator final : public tavo::plugin2::iface::IPrintDatenIterator {
public:
    // Keeps a reference to the map, not a copy. Adding fields later leaves the iterator valid, as
    // std::map guarantees.
    FakeIterator(const Werte& werte, Werte::const_iterator start) : werte_(werte), it_(start) { ++offeneIteratoren(); }
    ~FakeIterator() override { --offeneIteratoren(); }
    bool isValid() const override { return it_ != werte_.end(); }
    void next() override
    {
        ++iteratorSchritte();
        ++it_;
    }
    // Points at the key inside the map, so the caller must not delete it. Like getWert() and
    // next(), it needs isValid() to be true.
    const tavo::plugin2::iface::IPrintIdentifier* getIdentifier() const override { return &it_->first; }
    std::string getWert() const override { return it_->second; }

private:
    const Werte& werte_;
    Werte::const_iterator it_;
};

struct FeldMeta {
    std::string kennzahl;
    std::string sachbereich;
    std::string feldtyp = "String";
};

class FakePrintDaten final : public tavo::plugin2::iface::IPrintDaten {
public:
    // One index 1 per '/' of the path unless indices are given.
    void setze(const std::string& pfad, const std::string& wert, std::vector<long> indices = {}, int usb = -2)
    {
        // "/A/B/C" without indices is stored under {1,1,1}. Setting the same path, indices and USB
        // again replaces the value.
        if (indices.empty()) {
            indices.assign(static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/')), 1);
        }
        werte_[FakeIdentifier(pfad, std::move(indices), usb)] = wert;
    }
    // Keyed by path alone, so all repetitions of a field share one entry whatever their indices.
    std::map<std::string, FeldMeta> meta;
    std::string pdfFileName;
    // Not owned; the test keeps the object alive. Null is handed out as it is.
    tavo::plugin2::iface::ILandesDaten* landesDaten = nullptr;
    // Display texts by field path and key; other keys display as they are.
    std::map<std::pair<std::string, std::string>, std::string> enumerationTexte;
    // Field name -> path; other names do not resolve.
    std::map<std::string, std::string> pfade;

    std::string getWert(const tavo::plugin2::iface::IPrintIdentifier* id) const override
    {
        // Any identifier of the plug-in's makes is read by its name, indices and USB.
        if (id == nullptr) {
            return "";
        }
        // The map orders only FakeIdentifier keys, so one is built from the interface's getters. A
        // missing field and an empty value both read as "".
        const auto it = werte_.find(FakeIdentifier(id->getName(), id->getIndices(), id->getUsb()));
        return it == werte_.end() ? "" : it->second;
    }
    tavo::plugin2::iface::IPrintDatenIterator* createIterator() const override
    {
        // The caller owns the iterator; one that is not deleted stays counted in
        // offeneIteratoren().
        return new FakeIterator(werte_, werte_.begin());
    }
    std::string getPfad(const tavo::plugin2::iface::IPrintIdentifier* id) const override { return id->getName(); }
    std::string getKennzahl(const tavo::plugin2::iface::IPrintIdentifier* id) const override
    {
        return metaVon(id).kennzahl;
    }
    std::string getFeldtyp(const tavo::plugin2::iface::IPrintIdentifier* id) const override
    {
        return metaVon(id).feldtyp;
    }
    std::string getSachbereich(const tavo::plugin2::iface::IPrintIdentifier* id) const override
    {
        return metaVon(id).sachbereich;
    }
    std::string getEnumerationText(const std::string& feld, const std::string& k) const override
    {
        const auto it = enumerationTexte.find({feld, k});
        return it == enumerationTexte.end() ? k : it->second;
    }
    std::string getSonderdruck(const tavo::plugin2::iface::IPrintIdentifier*) const override { return ""; }
    std::string getFormat(const tavo::plugin2::iface::IPrintIdentifier*) const override { return ""; }
    int getNachkommastellen(const tavo::plugin2::iface::IPrintIdentifier*) const override { return -1; }
    std::string getMurnWert(const tavo::plugin2::iface::IPrintIdentifier*) const override { return ""; }
    bool queryFlagA(const tavo::plugin2::iface::IPrintIdentifier*) const override { return false; }
    bool queryFlagB(const tavo::plugin2::iface::IPrintIdentifier*) const override { return false; }
    bool getA12DV() const override { return true; }
    bool hatMurnDaten() const override { return false; }
    tavo::plugin2::iface::IControlData* getPrintParameters() const override { return nullptr; }
    tavo::plugin2::iface::ILandesDaten* getLandesDaten() const override { return landesDaten; }
    tavo::plugin2::iface::INutzdatenblock* getNutzdatenblock() const override { return nullptr; }
    bool findFeld(const std::string& pfad,
                  std::shared_ptr<tavo::plugin2::iface::IPrintDatenIterator>& iterator) const override
    {
        // Builds the key that setze() uses by default, all indices 1 and USB -2. A field stored
        // only under other indices or another USB is not found.
        const FakeIdentifier erstes(pfad, std::vector<long>(static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/')), 1), -2);
        const auto it = werte_.find(erstes);
        if (it == werte_.end()) {
            return false;
        }
        // The iterator starts at the field but runs on to the end of the whole map, so the caller
        // has to notice where the field stops. Without a hit the argument stays untouched.
        iterator = std::make_shared<FakeIterator>(werte_, it);
        return true;
    }
    bool hatFeld(const std::string& pfad) const override
    {
        // The temporary iterator is released on return, so the count of living ones ends where it
        // was.
        std::shared_ptr<tavo::plugin2::iface::IPrintDatenIterator> it;
        return findFeld(pfad, it);
    }
    bool resolveFeldpfad(const std::string& name, std::string& pfad) const override
    {
        const auto it = pfade.find(name);
        if (it == pfade.end()) {
            return false;
        }
        pfad = it->second;
        return true;
    }
    int getNutzdatenblockIndex() const override { return 0; }
    int getNutzdatenblockAnzahl() const override { return 1; }
    std::string getPdfFileName() const override { return pdfFileName; }
    void setStatus(bool) override {}
    std::string getWertByName(const std::string&) const override { return ""; }
    std::string getFeldname(const tavo::plugin2::iface::IPrintIdentifier* id) const override { return id->getName(); }

private:
    FeldMeta metaVon(const tavo::plugin2::iface::IPrintIdentifier* id) const
    {
        // Needs a non-null id, unlike getWert(). A path without metadata yields empty texts and
        // the type "String".
        const auto it = meta.find(id->getName());
        return it == meta.end() ? FeldMeta() : it->second;
    }
    Werte werte_;
};

}  // namespace testprint
