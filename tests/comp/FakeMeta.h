/*
 * Answers metadata queries and scripted read, write and validate calls from memory, so that tests
 * can drive the steps without real forms. FakeMeta is the entry point: it resolves the keys
 * "MetaFeld" and "MetaContainer" to the FakeFeld and FakeContainer objects in its maps and looks
 * up other keys in a FakeEntity. The pointers it gives out stay owned by those maps, so it has to
 * outlive whoever uses them. FakeReader, FakeWriter and FakeValidator call a std::function set by
 * the test, and skip that call while none is set. Their interface methods are const, so the call
 * records are mutable.
 */
#pragma once
// Small stand-ins for the form metadata and the payload reader and writer:
// values set by the test, nothing more.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/IMurnDaten.h"
#include "korvelrules/engine/IQYValidator.h"
#include "korvelrules/engine/ISteuerungsInformation.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"

namespace tavo::oxa2::testing {

namespace mr = korvelrules_51_0;

// Key and value store shared in form by the three metadata fakes. Tests write to the map directly,
// while lookups go through wert, which never inserts.
class FakeEntity {
public:
    std::map<std::string, boost::any> werte;
    const boost::any& wert(const std::string& key) const
    {
        // The result is a reference, so a missing key needs an object that outlives the call.
        // Callers see an empty boost::any and no exception.
        static const boost::any leer;
        const auto it = werte.find(key);
        return it == werte.end() ? leer : it->second;
    }
};

class FakeFeld : public mr::IMetaFeld {
public:
    FakeFeld(const std::string& name, const std::string& pfad)
    {
        // Both entries are stored as std::string. getName casts to exactly that type, so replacing
        // "Name" with a char pointer, or erasing it, makes getName throw boost::bad_any_cast.
        entity.werte["Name"] = name;
        entity.werte["PfadName"] = pfad;
    }
    const std::set<std::string>& getSchluesselListe() const override { return keys_; }
    const std::string& getName() const override { return boost::any_cast<const std::string&>(entity.wert("Name")); }
    const boost::any& getWert(const std::string& key) const override { return entity.wert(key); }
    // Returns a reference to a member because a temporary string would be gone before the caller
    // reads it.
    const std::string& getWertIndex(const std::vector<long>&, const std::string&) const override { return empty_; }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override
    {
        // Parameters make no difference for a field: the answer is the same as for the plain key.
        return getWert(key);
    }
    const std::string& getEintragIndex(const std::vector<long>&, const std::string&) const override { return empty_; }
    std::string convert(const std::string& wert, const mr::DarstellungsInformation*, bool,
                        const mr::IDefdatenSteuernummer*) const override
    {
        // No formatting takes place, so expected values in a test equal the raw ones.
        return wert;
    }

    FakeEntity entity;

private:
    std::set<std::string> keys_;
    std::string empty_;
};

class FakeContainer : public mr::IMetaContainer {
public:
    // Unlike in FakeFeld, the name is kept apart from the entity, so getWert("Name") finds nothing
    // unless the test adds it.
    explicit FakeContainer(std::string name) : name_(std::move(name)) {}
    const std::set<std::string>& getSchluesselListe() const override { return keys_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override { return entity.wert(key); }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override
    {
        return getWert(key);
    }
    FakeEntity entity;
    std::vector<const mr::IMetaFeld*> indexFelder;

private:
    std::string name_;
    std::set<std::string> keys_;
};

class FakeMeta : public mr::IMetaDatenartVZApp {
public:
    const std::set<std::string>& getSchluesselListe() const override { return keys_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override { return entity.wert(key); }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& parameter) const override
    {
        // The first parameter has to hold a std::string; any other type, a char pointer included,
        // makes the cast throw boost::bad_any_cast.
        const std::string name = parameter.empty() ? std::string() : boost::any_cast<std::string>(parameter.front());
        if (key == "MetaFeld") {
            const auto it = felder.find(name);
            // boost::any_cast matches the stored type exactly, so the pointer is converted to the
            // interface type first; a stored FakeFeld pointer would not be found by a caller
            // asking for IMetaFeld. An unknown name gives a null pointer inside a filled
            // boost::any, not an empty one.
            return static_cast<const mr::IMetaFeld*>(it == felder.end() ? nullptr : it->second.get());
        }
        if (key == "MetaContainer") {
            // Checked before the lookup, so even known containers fail, while fields and plain
            // keys still answer.
            if (containerFehler) {
                throw std::runtime_error("kaputt");
            }
            const auto it = container.find(name);
            return static_cast<const mr::IMetaContainer*>(it == container.end() ? nullptr : it->second.get());
        }
        return getWert(key);
    }

    // A field known by its name and its path.
    FakeFeld& addFeld(const std::string& name, const std::string& pfad)
    {
        // One shared object is filed under both keys, so a change made through the returned
        // reference is seen whether the field is looked up by name or by path.
        auto feld = std::make_shared<FakeFeld>(name, pfad);
        felder[name] = feld;
        felder[pfad] = feld;
        return *feld;
    }

    FakeEntity entity;
    std::map<std::string, std::shared_ptr<FakeFeld>> felder;
    std::map<std::string, std::shared_ptr<FakeContainer>> container;
    bool containerFehler = false;

private:
    std::set<std::string> keys_;
    std::string name_ = "fake";
};

// A payload reader whose behaviour the test scripts.
class FakeReader : public mr::IXMLReader {
public:
    std::function<void(const std::string&, mr::KXMLReadContext&, mr::KXMLMeldungen&)> lies;
    mutable std::vector<std::string> gelesen;

    void read(const std::string& nutzdaten, mr::KXMLReadContext* context, mr::ILogger*,
              mr::KXMLMeldungen& meldungen) const override
    {
        // Recorded before the script runs, so a call whose script throws is listed as well.
        gelesen.push_back(nutzdaten);
        if (lies) {
            // The context is dereferenced here, so a caller has to pass a real one as soon as a
            // script is set.
            lies(nutzdaten, *context, meldungen);
        }
    }
};

// Writes every value as <Name>value</Name> in identifier order.
class FakeWriter : public mr::IXMLWriter {
public:
    // Runs before any text is built; a test can throw from it to make the write fail.
    std::function<void()> vorher;

    std::string write(mr::IDaten* daten, const std::map<std::string, std::string>*, mr::IMurnDaten* murn,
                      const mr::XMLWriterModus&, int) const override
    {
        if (vorher) {
            vorher();
        }
        std::string text;
        // The iterator comes as a raw pointer that the caller owns, so the unique_ptr frees it at
        // the end.
        std::unique_ptr<mr::IDatenIterator> it(daten->createIterator());
        for (; it->isValid(); it->next()) {
            // Drops the first character of the name, the leading slash, and closes with a bare
            // "</>". A value "7" under "/A/B" gives "<A/B>7</>". Values are not escaped.
            text += "<" + it->getIdentifier()->getName().substr(1) + ">" + it->getWert() + "</>";
        }
        if (murn != nullptr && !murn->getMurnId().empty()) {
            text += "<murn>" + murn->getMurnId() + "</murn>";
        }
        return text;
    }
};

// A validator whose run the test scripts.
class FakeValidator : public mr::IQYValidator {
public:
    using Check = std::function<void(mr::IDaten*, const mr::ApplikationsBedingungen&, mr::IErgebnis*,
                                     const mr::ValidierungsModus*, mr::ILogger*)>;
    explicit FakeValidator(const mr::IMetaDatenartVZApp* meta) : meta_(meta) {}
    void checkAll(mr::IDaten* daten, const mr::ApplikationsBedingungen& bedingungen, mr::IErgebnis* ergebnis,
                  const mr::ValidierungsModus* modus, mr::ILogger* logger) const override
    {
        // Counted before the script, so a run that throws counts too, and 0 proves that the step
        // stopped before it reached the validator.
        ++aufrufe;
        if (check) {
            check(daten, bedingungen, ergebnis, modus, logger);
        }
    }
    const mr::IMetaDatenartVZApp* getMeta() const override { return meta_; }
    boost::any getProperty(const std::string&) const override { return boost::any(); }

    Check check;
    mutable int aufrufe = 0;

private:
    // Not owned; the metadata has to outlive the validator.
    const mr::IMetaDatenartVZApp* meta_;
};

}  // namespace tavo::oxa2::testing
