#pragma once

#include <string>
#include <vector>

#include "korvelrules/engine/IDefdatenSteuernummer.h"
#include "platform/tavoapi/ILandesDaten.h"

namespace tavo::oxa2 {

// Display layout of the tax number of one state, copied from the host.
class FormatierungImpl : public korvelrules_51_0::IFormatierung {
public:
    FormatierungImpl();
    ~FormatierungImpl() override;
    int getStellenBezirk() const override { return stellenBezirk_; }
    int getStellenFinanzamt() const override { return stellenFinanzamt_; }
    int getStellenGesamt() const override { return stellenGesamt_; }
    int getStellenUnterscheidung() const override { return stellenUnterscheidung_; }
    const std::string& getPraefix() const override { return praefix_; }
    const std::string& getTrenner1() const override { return trenner1_; }
    const std::string& getTrenner2() const override { return trenner2_; }
    const std::string& getSuffix() const override { return suffix_; }

    void fill(const plugin2::iface::ISteuernummerFormat& format);

private:
    int stellenBezirk_ = 0;
    int stellenFinanzamt_ = 0;
    int stellenGesamt_ = 0;
    int stellenUnterscheidung_ = 0;
    std::string praefix_;
    std::string trenner1_;
    std::string trenner2_;
    std::string suffix_;
};

// One check-digit procedure, copied from the host.
class PruefziffernverfahrenDefinitionImpl : public korvelrules_51_0::IPruefziffernverfahrenDefinition {
public:
    PruefziffernverfahrenDefinitionImpl();
    ~PruefziffernverfahrenDefinitionImpl() override;
    const std::string& getName() const override { return name_; }
    const std::vector<int>& getFaktoren() const override { return faktoren_; }
    const std::vector<int>& getSummanden() const override { return summanden_; }

    void fill(const plugin2::iface::IPruefverfahren& verfahren);

private:
    std::string name_;
    std::vector<int> faktoren_;
    std::vector<int> summanden_;
};

// The tax-number definition data of the rule engine over the host's state
// data. Every query asks the host; an answer stays valid until the next
// query of its kind. Without state data (a null service) every test answers
// false and every layout is empty.
class DefdatenSteuernummerImpl : public korvelrules_51_0::IDefdatenSteuernummer {
public:
    explicit DefdatenSteuernummerImpl(const plugin2::iface::ILandesDaten* landesDaten);
    DefdatenSteuernummerImpl(const DefdatenSteuernummerImpl&) = delete;
    DefdatenSteuernummerImpl& operator=(const DefdatenSteuernummerImpl&) = delete;
    ~DefdatenSteuernummerImpl() override;

    const korvelrules_51_0::IFormatierung& getFormatierung(int landesnummer) override;
    bool isGueltigeBufaNummer(int bufaNummer) override;
    const korvelrules_51_0::IPruefziffernverfahrenDefinition& getPruefziffernverfahrenDefinition(
        int landesnummer, int bufaNummer, int bezirksnummer) override;
    std::string getLandeskuerzel(int landesnummer) override;
    const korvelrules_51_0::SteuernummerSperrliste& getSteuernummerSperrliste(int landesnummer) override;
    bool isGueltigesLandeskuerzel(const std::string& kuerzel) override;
    bool isEinheitswertFinanzamt(int bufaNummer) override;

private:
    const plugin2::iface::ILandesDaten* landesDaten_;
    korvelrules_51_0::SteuernummerSperrliste sperrliste_;
    FormatierungImpl formatierung_;
    PruefziffernverfahrenDefinitionImpl verfahren_;
};

}  // namespace tavo::oxa2
