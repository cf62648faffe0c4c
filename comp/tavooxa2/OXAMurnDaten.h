#pragma once

#include <cstddef>
#include <string>

#include "comp/tavooxa2/OXAIdentifier.h"
#include "korvelrules/engine/IMurnDaten.h"

namespace tavo::oxa2 {

// Receipt-reference data of one block: the ids of the payload and the
// reference ids of single fields.
class OXAMurnDaten : public korvelrules_51_0::IMurnDaten {
public:
    OXAMurnDaten();
    OXAMurnDaten(const OXAMurnDaten& other);
    OXAMurnDaten& operator=(const OXAMurnDaten& other);
    ~OXAMurnDaten() override;

    std::string getWert(const korvelrules_51_0::IIdentifier* id) const override;
    void addWert(const korvelrules_51_0::IIdentifier* id, const std::string& wert) override;
    std::string getMurnId() const override;
    void setMurnId(const std::string& murnId) override;
    std::string getVerifikationsId() const override;
    void setVerifikationsId(const std::string& verifikationsId) override;
    korvelrules_51_0::IMurnDatenIterator* createIterator() const override;

    void clearWerte();
    std::size_t getAnzahl() const;
    // No ids and no values.
    bool isLeer() const;

private:
    std::string murnId_;
    std::string verifikationsId_;
    WerteMap werte_;
};

// Iterates the values of an OXAMurnDaten in identifier order; must not
// outlive it.
class OXAMurnDatenIterator : public korvelrules_51_0::IMurnDatenIterator {
public:
    explicit OXAMurnDatenIterator(const WerteMap& werte);
    ~OXAMurnDatenIterator() override;

    bool isValid() const override;
    void next() override;
    const korvelrules_51_0::IIdentifier* getIdentifier() const override;
    std::string getWert() const override;

private:
    WerteMap::const_iterator position_;
    WerteMap::const_iterator end_;
};

}  // namespace tavo::oxa2
