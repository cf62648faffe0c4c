#pragma once

// Small stand-ins for what a validation run hands to a format check.

#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/IFormatDefinition.h"

#include <map>
#include <set>
#include <stdexcept>
#include <unordered_set>
#include <memory>
#include <string>
#include <vector>

namespace formattest {

using namespace korvelrules_51_0;

using Optionen = std::map<std::string, std::string>;

// One recorded error, its members in the order of addFehler's arguments. The field is a borrowed
// pointer, so the identifier has to outlive the entry if a test looks through it.
struct Befund {
    std::string regelPfad;
    std::string regelId;
    const IIdentifier* feld;
    std::string text;
};

// Keeps errors in the order they arrive. Infos and hints are accepted and dropped, so a test
// cannot tell from this sink that one was sent.
class SammelErgebnis : public IErgebnis {
public:
    void addInfo(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addHinweis(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                   const std::string& text) override
    {
        fehler.push_back({regelPfad, regelId, feld, text});
    }
    int getAnzahlFehler() const override { return static_cast<int>(fehler.size()); }

    std::vector<Befund> fehler;
};

// Has the single index 1 whatever the depth of its name, so "/A/B" also has just one index.
class TestIdentifier : public IIdentifier {
public:
    explicit TestIdentifier(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return -2; }
    // The caller owns the copy. Passing the name alone is enough, because the indices are the same
    // in every instance.
    IIdentifier* clone() const override { return new TestIdentifier(name_); }

private:
    std::string name_;
    std::vector<long> indices_{1};
};

// Names every occurrence by its identifier's name.
class PfadDaten : public IDaten {
public:
    // Empty for every identifier. The value under check reaches the format through the context
    // instead.
    std::string getWert(const IIdentifier*) const override { return std::string(); }
    // A null identifier gives an empty path instead of being dereferenced.
    std::string getPfad(const IIdentifier* id) const override { return id == nullptr ? std::string() : id->getName(); }
    IDatenIterator* createIterator() const override { return nullptr; }
};

// Turns plain key and value pairs into the type the options are built from. The pairs are added in
// key order, as the map sorts them, and a key can occur only once.
inline DarstellungsInformation info(const std::map<std::string, std::string>& optionen)
{
    DarstellungsInformation result;
    for (const auto& o : optionen) {
        result.add(o.first, o.second);
    }
    return result;
}

// The two answers of the form metadata that the formats read.
class TestMeta : public IMetaDataValidierung {
public:
    explicit TestMeta(int bezugsjahr = 2023, char dezimaltrenner = ',')
        : bezugsjahr_(bezugsjahr), dezimaltrenner_(dezimaltrenner)
    {
    }
    char getDezimaltrenner() const override { return dezimaltrenner_; }
    int getBezugsjahr() const override { return bezugsjahr_; }

    // Nothing else is asked by a format check.
    void setErlaubteCodepoints(const std::unordered_set<unsigned>&) override { throw std::logic_error("nicht verwendet"); }
    void setErlaubteZeichen(const TrieNode&) override { throw std::logic_error("nicht verwendet"); }
    const std::unordered_set<unsigned>& getErlaubteCodepoints() const override { throw std::logic_error("nicht verwendet"); }
    const TrieNode& getErlaubteZeichen() const override { throw std::logic_error("nicht verwendet"); }
    const std::vector<std::string>& getUsbIndexFeldNamen() const override { throw std::logic_error("nicht verwendet"); }
    boost::posix_time::ptime getJahresbeginn() const override { throw std::logic_error("nicht verwendet"); }
    const std::string& getAnwendung() const override { throw std::logic_error("nicht verwendet"); }
    const std::string& getDatenart() const override { throw std::logic_error("nicht verwendet"); }
    bool isVZbasiert() const override { throw std::logic_error("nicht verwendet"); }
    const std::string& getVZ() const override { throw std::logic_error("nicht verwendet"); }
    const std::string& getAppVersion() const override { throw std::logic_error("nicht verwendet"); }
    const std::string& getVersion() const override { throw std::logic_error("nicht verwendet"); }
    const std::string& getPfadName(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    const std::string& getEindeutigenNamen(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    bool istFeldDefiniert(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    bool istContainerDefiniert(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    const std::vector<long>& getMaxIndices(const IMetaEntity*) const override { throw std::logic_error("nicht verwendet"); }
    const std::vector<long>& getMaxIndicesFeld(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    const std::vector<long>& getMaxIndicesContainer(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    int getFeldNummer(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    bool istFeldEindeutigDefiniert(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    bool istOhneA12DV() const override { throw std::logic_error("nicht verwendet"); }
    const std::vector<const IMetaFeld*>& getIndexFelder(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    bool istIndexFeld(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    bool hatIndexFelder() const override { throw std::logic_error("nicht verwendet"); }
    bool istExplizitPflicht(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    const IMetaFeld* getMetaFeld(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    void getKinder(std::set<std::string>&, const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    void getKindContainer(std::set<std::string>&, const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    void getKindFelder(std::set<std::string>&, const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    int getMaxUsb(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    IFormatDefinition* getFormatDefinition(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    int getMaxZeile(const std::string&) const override { throw std::logic_error("nicht verwendet"); }
    std::string getPflichtfeldText(const std::string&) const override { throw std::logic_error("nicht verwendet"); }

private:
    int bezugsjahr_;
    char dezimaltrenner_;
};

// One check of one value with its own sink; the field is named "/F".
struct Pruefung {
    // Separator and year go both to the metadata and to the options, so the two start out in
    // agreement. In the initializer list, optionen inside the parentheses is the parameter, which
    // hides the member of the same name.
    explicit Pruefung(const Optionen& optionen = Optionen(),
                      char standardTrenner = ',', int bezugsjahr = 2023)
        : meta(bezugsjahr, standardTrenner), optionen(standardTrenner, info(optionen), bezugsjahr)
    {
    }

    // Returns the format's own result code. Clearing the sink first makes key() and text()
    // describe this call alone, so one Pruefung can check many values in turn. With suppress set,
    // a code can come back while the sink stays empty.
    int pruefe(const IFormatDefinition& format, const std::string& value, bool suppress = false)
    {
        ergebnis.fehler.clear();
        // Built anew for each call, because value and suppress belong to the single check while
        // the other parts are members that stay the same.
        const FormatCheckContext context(value, &feld, &ergebnis, suppress, &optionen, nullptr, nullptr, &daten);
        return format.check(context, &meta);
    }

    // Looks at the first error only and gives an empty string when there is none. Further errors
    // have to be read from ergebnis.fehler.
    std::string key() const { return ergebnis.fehler.empty() ? std::string() : ergebnis.fehler.front().regelId; }
    std::string text() const { return ergebnis.fehler.empty() ? std::string() : ergebnis.fehler.front().text; }

    TestMeta meta;
    DarstellungsOptionen optionen;
    TestIdentifier feld{"/F"};
    PfadDaten daten;
    SammelErgebnis ergebnis;
};

} // namespace formattest
