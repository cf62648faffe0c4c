/*
 * Answers the verifiers' questions about a state from plain public containers, so a test changes
 * an answer by editing a member before the call. Getters hand out references into the fake object,
 * which therefore has to outlive their use. A state without a layout gets one with zero widths,
 * and an office missing from its set is simply unknown. The procedure lookup also records its
 * arguments, which lets a test see whether and with what it was reached.
 */
#pragma once
// A small stand-in for the host's state data: layouts, offices, one check-digit
// procedure for every state, exclusion lists and state codes, all set by the test.

#include "korvelrules/engine/IDefdatenSteuernummer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvelrules_51_0::testing {

class FakeFormatierung : public IFormatierung {
public:
    // Every parameter has a default because map::operator[] on the layouts needs a default
    // constructor. The default widths 2 + 3 + 4 make nine digits; the two state digits, the fixed
    // 0 and the check digit bring the stored number to 13.
    FakeFormatierung(int finanzamt = 2, int bezirk = 3, int unterscheidung = 4, std::string trenner1 = "/",
                     std::string trenner2 = "/", std::string praefix = "", std::string suffix = "")
        : finanzamt_(finanzamt), bezirk_(bezirk), unterscheidung_(unterscheidung), praefix_(std::move(praefix)),
          trenner1_(std::move(trenner1)), trenner2_(std::move(trenner2)), suffix_(std::move(suffix)) {}

    int getStellenBezirk() const override { return bezirk_; }
    int getStellenFinanzamt() const override { return finanzamt_; }
    int getStellenGesamt() const override { return 13; }
    int getStellenUnterscheidung() const override { return unterscheidung_; }
    const std::string& getPraefix() const override { return praefix_; }
    const std::string& getTrenner1() const override { return trenner1_; }
    const std::string& getTrenner2() const override { return trenner2_; }
    const std::string& getSuffix() const override { return suffix_; }

private:
    int finanzamt_, bezirk_, unterscheidung_;
    std::string praefix_, trenner1_, trenner2_, suffix_;
};

class FakeVerfahren : public IPruefziffernverfahrenDefinition {
public:
    std::string name = "11er-Verfahren";
    // One factor for each of the twelve digits before the check digit. The five leading zeros keep
    // state and office out of the sum, so numbers that differ only there share a check digit.
    std::vector<int> faktoren{0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4};
    std::vector<int> summanden;

    const std::string& getName() const override { return name; }
    const std::vector<int>& getFaktoren() const override { return faktoren; }
    const std::vector<int>& getSummanden() const override { return summanden; }
};

class FakeDefdaten : public IDefdatenSteuernummer {
public:
    std::map<int, FakeFormatierung> formate{{28, FakeFormatierung()}, {11, FakeFormatierung()}};
    std::set<int> finanzaemter{2812, 2801, 1100};
    FakeVerfahren verfahren;
    std::map<int, SteuernummerSperrliste> sperrlisten;
    std::set<std::string> kuerzel{"BW", "BY", "BE", "NW", "NI"};
    std::set<int> einheitswertFinanzaemter;

    // What the check handed to the procedure lookup last.
    int letzteLandesnummer = -1, letzteBufaNummer = -1, letzterBezirk = -1;

    const IFormatierung& getFormatierung(int landesnummer) override {
        auto it = formate.find(landesnummer);
        return it != formate.end() ? it->second : unbekanntesFormat_;
    }
    bool isGueltigeBufaNummer(int bufaNummer) override { return finanzaemter.count(bufaNummer) > 0; }
    const IPruefziffernverfahrenDefinition& getPruefziffernverfahrenDefinition(int landesnummer, int bufaNummer,
                                                                                int bezirk) override {
        letzteLandesnummer = landesnummer;
        letzteBufaNummer = bufaNummer;
        letzterBezirk = bezirk;
        return verfahren;
    }
    std::string getLandeskuerzel(int) override { return std::string(); }
    // A state without a list gets an empty one inserted here, so the returned reference stays
    // valid after the call and excludes nothing.
    const SteuernummerSperrliste& getSteuernummerSperrliste(int landesnummer) override {
        return sperrlisten[landesnummer];
    }
    bool isGueltigesLandeskuerzel(const std::string& text) override { return kuerzel.count(text) > 0; }
    bool isEinheitswertFinanzamt(int bufaNummer) override { return einheitswertFinanzaemter.count(bufaNummer) > 0; }

private:
    FakeFormatierung unbekanntesFormat_{0, 0, 0, "", "", "", ""};
};

} // namespace korvelrules_51_0::testing
