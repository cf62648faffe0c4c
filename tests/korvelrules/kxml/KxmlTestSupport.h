/*
 * Keeps what a payload read delivers in maps and plain fields, so a test can compare it
 * afterwards. A value is stored under its identifier's name, USB number and indices, and a second
 * value for the same three replaces the first. The bundle at the end owns one set of stores and
 * lends pointers to them to the reader through a context, so the bundle has to stay in place while
 * the read runs. The logger records lines and is not part of that context.
 */
#pragma once
// Small in-memory implementations of the engine's data interfaces for the payload
// reader and writer tests, and a helper that reads a payload into them.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/IMurnDaten.h"
#include "korvelrules/engine/ISteuerungsInformation.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/runtime/IXMLReader.h"

namespace kxmltest {

using namespace korvelrules_51_0;

// (path, indices) of a value; the payload's identifiers have no USB number.
using Schluessel = std::pair<std::string, std::vector<long>>;
using Werte = std::map<Schluessel, std::string>;

// Values by identifier, in identifier order.
class TestDaten : public IDaten {
public:
    std::string getWert(const IIdentifier* id) const override
    {
        // A null identifier and an unknown one both give an empty text, so a caller cannot tell
        // either from a value stored as empty.
        if (id == nullptr) {
            return std::string();
        }
        const auto it = eintraege_.find(schluessel(*id));
        return it == eintraege_.end() ? std::string() : it->second.second;
    }
    std::string getPfad(const IIdentifier* id) const override { return id == nullptr ? std::string() : id->getName(); }
    // Allocated with new and handed out raw, so the caller has to release it, and before the store
    // itself goes away.
    IDatenIterator* createIterator() const override { return new Iterator(eintraege_); }
    void addWert(const IIdentifier* id, std::string wert) override
    {
        // The limit is tested before the key is looked up, so replacing a value fails too once it
        // is reached. With brichAbNach(2) two different values are stored and the third call
        // throws; with 0 the first call throws; a negative number means no limit.
        if (abbruchNach_ >= 0 && static_cast<int>(eintraege_.size()) >= abbruchNach_) {
            throw std::runtime_error("Speicher voll");
        }
        const auto key = schluessel(*id);
        // emplace leaves an existing entry alone, so the old one has to go first for the last
        // value to win. The id must not be null here, unlike in getWert.
        eintraege_.erase(key);
        eintraege_.emplace(key, std::make_pair(RtExternalIdentifier(id), std::move(wert)));
    }

    // The USB number is part of the key: the same name and indices set with another number make a
    // second entry.
    void setze(const std::string& name, std::vector<long> indices, std::string wert, int usb = -2)
    {
        const RtExternalIdentifier id(name, std::move(indices), usb);
        addWert(&id, std::move(wert));
    }
    // addWert throws once this many values are stored.
    void brichAbNach(int anzahl) { abbruchNach_ = anzahl; }

    // Drops the USB number from the key. If two entries differ in nothing else, emplace keeps the
    // first one met, which is the one with the smaller number.
    Werte werte() const
    {
        Werte alle;
        for (const auto& [key, eintrag] : eintraege_) {
            alle.emplace(Schluessel(std::get<0>(key), std::get<2>(key)), eintrag.second);
        }
        return alle;
    }
    std::size_t size() const { return eintraege_.size(); }

private:
    using Key = std::tuple<std::string, int, std::vector<long>>;
    using Map = std::map<Key, std::pair<RtExternalIdentifier, std::string>>;

    static Key schluessel(const IIdentifier& id) { return Key(id.getName(), id.getUsb(), id.getIndices()); }

    // Walks the live map without a copy. Replacing the entry it stands on erases that node and
    // leaves the iterator invalid.
    class Iterator : public IDatenIterator {
    public:
        explicit Iterator(const Map& map) : it_(map.begin()), ende_(map.end()) {}
        bool isValid() const override { return it_ != ende_; }
        void next() override { ++it_; }
        // Points into the map's own entry, so it holds until that entry is erased. Like getWert,
        // it needs isValid() to be true.
        const IIdentifier* getIdentifier() const override { return &it_->second.first; }
        std::string getWert() const override { return it_->second.second; }

    private:
        Map::const_iterator it_;
        Map::const_iterator ende_;
    };

    Map eintraege_;
    int abbruchNach_ = -1;
};

class TestSteuerung : public ISteuerungsInformation {
public:
    std::string getArt() const override { return art; }
    std::string getVersion() const override { return version; }
    void setArt(const std::string& wert) override { art = wert; }
    void setVersion(const std::string& wert) override { version = wert; }
    const std::string& getAnhaengeVersion() const override { return anhaengeVersion; }
    void setAnhaengeVersion(const std::string& wert) override { anhaengeVersion = wert; }

    std::string art;
    std::string version;
    std::string anhaengeVersion;
};

// References go into a TestDaten and so follow its rules for keys, replacement and null
// identifiers.
class TestMurn : public IMurnDaten {
public:
    std::string getWert(const IIdentifier* id) const override { return referenzen.getWert(id); }
    void addWert(const IIdentifier* id, const std::string& wert) override { referenzen.addWert(id, wert); }
    std::string getMurnId() const override { return murnId; }
    void setMurnId(const std::string& wert) override { murnId = wert; }
    std::string getVerifikationsId() const override { return verifikationsId; }
    void setVerifikationsId(const std::string& wert) override { verifikationsId = wert; }
    // There is nothing to walk through the interface; a test reads the entries from referenzen
    // instead.
    IMurnDatenIterator* createIterator() const override { return nullptr; }

    std::string murnId;
    std::string verifikationsId;
    TestDaten referenzen;
};

// Records every line; the debug level is switched on by the test.
class TestLogger : public ILogger {
public:
    void debug(const std::string& text) override { zeilen.emplace_back("debug", text); }
    void info(const std::string& text) override { zeilen.emplace_back("info", text); }
    void trace(const std::string& text) override { zeilen.emplace_back("trace", text); }
    void warn(const std::string& text) override { zeilen.emplace_back("warn", text); }
    void error(const std::string& text) override { zeilen.emplace_back("error", text); }
    void fatal(const std::string& text) override { zeilen.emplace_back("fatal", text); }
    // The level queries do not filter: a line sent to a disabled level is still recorded.
    bool isDebugEnabled() const override { return debugAn; }
    bool isInfoEnabled() const override { return true; }
    bool isTraceEnabled() const override { return false; }
    bool isWarnEnabled() const override { return true; }
    bool isErrorEnabled() const override { return true; }
    bool isFatalEnabled() const override { return true; }

    bool debugAn = false;
    std::vector<std::pair<std::string, std::string>> zeilen;
};

// Everything one read fills.
struct Gelesen {
    TestDaten daten;
    TestSteuerung steuerung;
    TestDaten alias;
    TestMurn murn;
    KXMLMeldungen meldungen;

    // Each call builds a new context over the same stores, so a second read adds to or replaces
    // what the first one left.
    KXMLReadContext context()
    {
        KXMLReadContext context;
        context.steuerungsInformation = &steuerung;
        context.daten = &daten;
        context.aliasDaten = &alias;
        context.murnDaten = &murn;
        return context;
    }
};

} // namespace kxmltest
