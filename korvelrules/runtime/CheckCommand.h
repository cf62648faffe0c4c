#pragma once
// One validation's formal check of every value of the caller's data: indices, USB
// number, characters, blanks, length and the field's format. Values that pass are
// registered in the run state; formal errors go to the result sink under the rule
// path "formalePruefung".

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/ValidationLogger.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/runtime/CheckRunState.h"
#include "korvelrules/runtime/LegalCharTester.h"

namespace korvelrules_51_0 {

class IDefdatenSteuernummer;
class IErgebnis;
class IIdentifier;
class ILogger;
class IMetaDataValidierung;
class IValidatorIntern;
class MetaContainer;
class MetaFeld;

class FeldWerteIteratorWrapper;

class CheckCommand {
public:
    // Nothing is owned; the options are copied. A null logger logs nothing.
    CheckCommand(IValidatorIntern* regeln, const ValidierungsModus* modus, IMetaDataValidierung* metaDaten,
                 ILogger* logger);
    CheckCommand(const CheckCommand&) = delete;
    CheckCommand& operator=(const CheckCommand&) = delete;
    virtual ~CheckCommand();

    void pruefeFormal(IErgebnis* ergebnis);

    CheckRunState& getState() { return state_; }
    const CheckRunState& getState() const { return state_; }
    // The number of values whose format check ended with a warning.
    int getWarnungen() const { return warnungen_; }

protected:
    // One value for the run state, in the order the data gave it: only what the run state's
    // identifier is built from at the handover, so that the collection stays small and the
    // identifier is built once, where it stays.
    struct Gesammelt {
        Gesammelt(const std::string* name_, const MetaFeld* feld_, const MetaContainer* container_, int usb_,
                  std::uint32_t indexAnfang_, std::uint32_t indexAnzahl_, std::string&& rohwert_, std::string&& wert_)
            : name(name_), feld(feld_), container(container_), usb(usb_), indexAnfang(indexAnfang_),
              indexAnzahl(indexAnzahl_), rohwert(std::move(rohwert_)), wert(std::move(wert_))
        {
        }

        const std::string* name;        // the metadata's text, or one of Sammlung::namen
        const MetaFeld* feld;           // null for a container
        const MetaContainer* container; // a container's metadata; null for a field or without them
        int usb;
        std::uint32_t indexAnfang; // the indices: Sammlung::indices from here
        std::uint32_t indexAnzahl;
        std::string rohwert;
        std::string wert;
    };
    struct Sammlung {
        std::vector<Gesammelt> eintraege;
        // The indices of every entry, one after the other.
        std::vector<int> indices;
        // Names the metadata do not hold as text (a node set: its texts do not move).
        std::unordered_set<std::string> namen;
        // The occurrences of fields with a USB level seen so far: only the first registers its number.
        std::set<RtInternalIdentifier> mitUsb;

        const int* indicesVon(const Gesammelt& e) const { return indices.data() + e.indexAnfang; }
        // Appends an entry; its indices are copied.
        template <typename Index>
        void sammle(const std::string* name, const Index* von, std::size_t anzahl, int usb, std::string&& rohwert,
                    std::string&& wert, const MetaFeld* feld, const MetaContainer* container)
        {
            const auto anfang = static_cast<std::uint32_t>(indices.size());
            indices.resize(indices.size() + anzahl);
            std::transform(von, von + anzahl, indices.begin() + anfang, [](Index i) { return static_cast<int>(i); });
            eintraege.emplace_back(name, feld, container, usb, anfang, static_cast<std::uint32_t>(anzahl),
                                   std::move(rohwert), std::move(wert));
        }
        // The same for a value "X".
        template <typename Index>
        void sammleX(const std::string* name, const Index* von, std::size_t anzahl, int usb, const MetaFeld* feld,
                     const MetaContainer* container)
        {
            sammle(name, von, anzahl, usb, std::string(kWertX), std::string(kWertX), feld, container);
        }
        // The identifier the run state will build of an entry.
        RtInternalIdentifier identifierVon(const Gesammelt& e) const;
    };
    // Whether the run state's identifier of a comes before that of b (the identifiers'
    // own order, without semantic indices).
    static bool vorInSchluesselordnung(const Sammlung& sammlung, const Gesammelt& a, const Gesammelt& b);

    // position stands on f; its value is read from there, not looked up in the data again.
    void pruefeFeld(const IIdentifier& f, const FeldWerteIteratorWrapper& position, const MetaFeld& feld,
                    IErgebnis* ergebnis, Sammlung& sammlung);
    void pruefeContainer(const IIdentifier& f, const FeldWerteIteratorWrapper& position, const std::string& name,
                         IErgebnis* ergebnis, Sammlung& sammlung);
    // False (after reporting) when the indices do not fit the maxima.
    bool pruefeIndices(const IIdentifier& f, const std::vector<long>& maxima, IErgebnis* ergebnis);
    bool pruefeUsb(const IIdentifier& f, int maxUsb, IErgebnis* ergebnis);
    // 1 for a value that fails before its format is asked, else the format's result. The
    // value is lent to the format's check, not copied, and is back in wert on return.
    int pruefeWert(const IIdentifier& f, const MetaFeld& feld, std::string& wert, IErgebnis* ergebnis);
    // Adds every container enclosing a value that the data did not give, with the value "X".
    void ergaenzeContainer(Sammlung& sammlung);
    // Hands the values to the run state in key order; of equal keys the first given wins.
    void uebergibWerte(Sammlung& sammlung);
    // Whether the values must reach the run state in key order (USB numbers or index fields).
    bool brauchtSchluesselordnung(const Sammlung& sammlung) const;
    void melde(int nummer, const char* fehlerKey, const IIdentifier& f, IErgebnis* ergebnis,
               const std::map<std::string, std::string>& platzhalter = {});
    const MetaFeld* findeFeld(const std::string& name) const;

    std::unique_ptr<ILogger> eigenerLogger_;
    ValidationLogger logger_;
    ValidierungsModus modus_;
    DarstellungsOptionen darstellung_;
    IValidatorIntern* regeln_;
    IMetaDataValidierung* metaDaten_;
    const MetaDataValidierungIntern* intern_;
    CheckRunState state_;
    LegalCharTester zeichenTester_;
    bool reportFormalErrors_;
    int warnungen_ = 0;
    IDefdatenSteuernummer* defdaten_;
};

} // namespace korvelrules_51_0
