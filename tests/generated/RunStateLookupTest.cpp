// The run state's lookups over the form's own metadata against a plain ordered map of the
// same registrations (the first registration of a key wins): a maximal declaration (every
// field, the repeated groups at 99 entries) registered in shuffled order with repeats,
// probed with and without field numbers, with wrong numbers and with keys beside the
// registered ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/RtInternalIdentifier.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/runtime/CheckRunState.h"
#include "korvelrules/runtime/Kurzkennung.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaFeld.h"

namespace {

using namespace korvelrules_51_0;

// Compares the lookups of CheckRunState with plain standard containers that are fed the same data.
// The form's field table is turned into a list of registrations, which goes into the state and
// into a reference map, and a list of probes derived from it is then put to both. A second test
// does the same for fields marked by formal errors, where the errors have to be added and taken
// over before the marks are read. Kurzkennung, the compact key, is tested alone and also as a
// second way into the state that must give the same answers.
struct Registrierung {
    RtInternalIdentifier id;
    std::string wert;
};

// The containers of a path (its components but the last).
std::vector<std::string> containerVon(const std::string& pfad)
{
    std::vector<std::string> teile;
    std::size_t von = 1;
    // The search starts behind the leading slash, and what follows the last slash is never added.
    // For /USt2A/Ums_13b/E3102205 it cuts at 6 and 14 and returns USt2A and Ums_13b; a path of one
    // component gives an empty list.
    for (std::size_t bis; (bis = pfad.find('/', von)) != std::string::npos; von = bis + 1) {
        teile.push_back(pfad.substr(von, bis - von));
    }
    return teile;
}

// Every field once per repetition of its repeated group ("Einz", 99 times), the containers
// on the way, a few USB numbers, keys deeper than the form has, names the form lacks.
std::vector<Registrierung> maximaleErklaerung()
{
    std::vector<Registrierung> out;
    // Many fields share their containers, so this set remembers which path and indices were
    // already registered and keeps each container occurrence to a single entry.
    std::set<std::pair<std::string, std::vector<int>>> container;
    for (const MetaFeldDef* feld = tavo_q71_2023::kFelder; feld->pfad != nullptr; ++feld) {
        const std::vector<std::string> teile = containerVon(feld->pfad);
        const auto einz = std::find(teile.begin(), teile.end(), "Einz");
        const int wiederholungen = einz == teile.end() ? 1 : 99;
        for (int r = 1; r <= wiederholungen; ++r) {
            // One index for each container and one for the field itself, all 1 at first. If Einz
            // is the third of four containers, repetition 7 gives 1, 1, 7, 1, 1.
            std::vector<int> indices(teile.size() + 1, 1);
            if (einz != teile.end()) {
                indices[static_cast<std::size_t>(einz - teile.begin())] = r;
            }
            // The value names the field and its repetition, so a lookup that lands on a
            // neighbouring row returns a visibly different text.
            out.push_back({RtInternalIdentifier(feld->name, indices, kKeineUsb), std::string(feld->name) + "#" +
                                                                                     std::to_string(r)});
            std::string pfad;
            for (std::size_t k = 0; k < teile.size(); ++k) {
                pfad += "/" + teile[k];
                // A container takes the indices down to its own level, k + 1 of them. Containers
                // above Einz therefore get the same key in all 99 repetitions and are added in the
                // first one only.
                std::vector<int> containerIndices(indices.begin(), indices.begin() + static_cast<long>(k) + 1);
                if (container.emplace(pfad, containerIndices).second) {
                    out.push_back({RtInternalIdentifier(pfad, containerIndices, kKeineUsb), "X"});
                }
            }
        }
    }
    // USB numbers 1 and 3 leave a gap at 2, the number proben asks for, so an answer taken from a
    // neighbour would show.
    out.push_back({RtInternalIdentifier("E3000901", {1, 1, 1, 1}, 1), "usb1"});
    out.push_back({RtInternalIdentifier("E3000901", {1, 1, 1, 1}, 3), "usb3"});
    // Eight indices are more than a compact key holds, so these two keys must be answered through
    // the full identifier. They differ in the last index alone.
    out.push_back({RtInternalIdentifier("E3000901", {1, 1, 1, 1, 1, 1, 1, 1}, kKeineUsb), "tief"});
    out.push_back({RtInternalIdentifier("E3000901", {1, 1, 1, 1, 1, 1, 1, 2}, kKeineUsb), "tiefer"});
    out.push_back({RtInternalIdentifier("UNBEKANN", {}, kKeineUsb), "unbekannt"});
    out.push_back({RtInternalIdentifier("/Kein/Container", {}, kKeineUsb), "pfad"});
    out.push_back({RtInternalIdentifier("E3000901", {}, kKeineUsb), "ohne"});
    return out;
}

// Returns -1 for names that are not in the table, which includes the container paths; callers use
// this to tell fields from the rest.
int nummerVon(const std::string& name)
{
    for (const MetaFeldDef* feld = tavo_q71_2023::kFelder; feld->pfad != nullptr; ++feld) {
        if (name == feld->name) {
            return feld->nummer;
        }
    }
    return -1;
}

// Works on a copy, so the registered identifier keeps its own state while its probes carry
// different numbers.
RtInternalIdentifier mitNummer(RtInternalIdentifier id, int nummer)
{
    id.setFeldNummer(nummer);
    return id;
}

int anzahlFelder()
{
    int anzahl = 0;
    for (const MetaFeldDef* feld = tavo_q71_2023::kFelder; feld->pfad != nullptr; ++feld) {
        ++anzahl;
    }
    return anzahl;
}

// Each registered key with its own number, none, the next field's (which has values too)
// and one beyond the table; beside it the same key one row on, at row 0 and 100, under
// another USB number, one level shorter and deeper.
std::vector<RtInternalIdentifier> proben(const std::vector<Registrierung>& registriert)
{
    const int felder = anzahlFelder();
    std::vector<RtInternalIdentifier> out;
    for (const Registrierung& r : registriert) {
        const RtInternalIdentifier& id = r.id;
        const int eigene = nummerVon(id.getName());
        // The remainder keeps the number inside the table. For a name without a number, -1 becomes
        // 0, so a container is also probed under the number of a field that is not its own.
        const int andere = (eigene + 1) % felder;
        for (const int nummer : {eigene, -1, andere, 100000}) {
            out.push_back(mitNummer(id, nummer));
        }
        std::vector<int> indices = id.getIndices();
        // A key without indices has no last one to change or drop, and back() on an empty vector
        // is undefined. Such keys still get the probes one level deeper and with another USB
        // number.
        if (!indices.empty()) {
            // A key made here may itself be registered: one row beyond the entry "tief" lies
            // "tiefer". The tests therefore take the expected answer from the reference container
            // and never assume a miss.
            for (const int zeile : {indices.back() + 1, 0, 100}) {
                std::vector<int> daneben = indices;
                daneben.back() = zeile;
                out.push_back(mitNummer(RtInternalIdentifier(id.getName(), daneben, id.getUsb()), eigene));
            }
            std::vector<int> kuerzer(indices.begin(), indices.end() - 1);
            out.push_back(mitNummer(RtInternalIdentifier(id.getName(), kuerzer, id.getUsb()), eigene));
        }
        indices.push_back(1);
        out.push_back(mitNummer(RtInternalIdentifier(id.getName(), indices, id.getUsb()), eigene));
        out.push_back(mitNummer(RtInternalIdentifier(id.getName(), id.getIndices(), 2), eigene));
    }
    return out;
}

class RunStateLookup : public ::testing::Test {
protected:
    // The tests hand the state the addresses of modus_ and darstellung_. As fixture members they
    // outlive the states, which are local to the test bodies.
    RunStateLookup() : darstellung_(',', DarstellungsInformation(), 2023) {}

    IMetaDataValidierung* meta() { return tavo_q71_2023::getMetaInstanz().getRegelmengenMeta(); }

    ValidierungsModus modus_;
    DarstellungsOptionen darstellung_;
};

TEST_F(RunStateLookup, AnswersAsAnOrderedMapOfTheFirstRegistrations)
{
    // The form's numbers stand for its fields' names, so the lookups take the numbers.
    ASSERT_FALSE(tavo_q71_2023::getMetaInstanz().getRegelmengenMeta()->getApp().getFelderNachLaufnummer().empty());
    std::vector<Registrierung> werte = maximaleErklaerung();
    // Repeats with other values, then everything in an order of its own.
    const std::size_t einmal = werte.size();
    // Every seventh key is added again with another value. After the shuffle either of the two may
    // come first, so the test covers both outcomes.
    for (std::size_t i = 0; i < einmal; i += 7) {
        werte.push_back({werte[i].id, "wiederholt"});
    }
    // The fixed seed gives the same order on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 zufall(20231);
    std::shuffle(werte.begin(), werte.end(), zufall);

    // 0: by identifier; 1: taken over, with the field at hand; 2: as the formal check hands
    // them over, by their parts with the field at hand.
    for (const int art : {0, 1, 2}) {
        CheckRunState state(meta(), &modus_, &darstellung_);
        std::map<RtInternalIdentifier, std::string> erwartet;
        for (const Registrierung& r : werte) {
            // emplace leaves an existing entry alone, which is the rule that the first
            // registration wins. Assigning through the index operator would let the last one win.
            erwartet.emplace(r.id, r.wert);
            const MetaFeld* feld =
                static_cast<MetaDataValidierungIntern*>(meta())->getApp().getFeldEindeutig(r.id.getName());
            if (art == 1) {
                // Fresh copies are handed over because werte is needed again in the next round and
                // for the probes.
                state.addWert(RtInternalIdentifier(r.id), std::string(r.wert), std::string(r.wert), feld, nullptr);
            } else if (art == 2 && feld != nullptr) {
                const std::vector<int>& indices = r.id.getIndices();
                state.addWert(r.id.getName(), indices.data(), indices.size(), r.id.getUsb(), std::string(r.wert),
                              std::string(r.wert), feld, nullptr);
            } else {
                // Also takes the entries of round 2 that have no field, such as containers and
                // unknown names, so that all three rounds register the same keys.
                state.addWert(r.id, r.wert, r.wert);
            }
        }
        std::size_t mitKurzkennung = 0;
        for (const RtInternalIdentifier& probe : proben(werte)) {
            const auto it = erwartet.find(probe);
            // Both branches yield a temporary string, whose life the reference extends to the end
            // of the loop body. A key that is absent is expected to read as empty text.
            const std::string& gespeichert = it == erwartet.end() ? std::string() : it->second;
            ASSERT_EQ(it != erwartet.end(), state.hasWert(probe))
                << probe.getName() << " usb " << probe.getUsb() << " nummer " << probe.getFeldNummer();
            ASSERT_EQ(gespeichert, state.getWert(probe)) << probe.getName();
            ASSERT_EQ(gespeichert, state.getRohwert(probe)) << probe.getName();
            // No formal error was added to this state, so each key is usable even when containers
            // count, and the status depends only on whether a value exists.
            ASSERT_TRUE(state.isVerwendbar(probe, true));
            // The compact key answers as the identifier, with right, wrong and no numbers.
            const int status =
                it != erwartet.end() ? CheckRunState::kVerwendbarMitWert : CheckRunState::kVerwendbarOhneWert;
            const Kurzkennung kurz = Kurzkennung::von(probe);
            mitKurzkennung += kurz.isNutzbar() ? 1 : 0;
            const MetaFeld* feld = state.feldMitNummer(probe.getFeldNummer(), probe.getName());
            ASSERT_EQ(feld != nullptr ? feld->getFormatDefinition() : nullptr,
                      state.formatMitNummer(probe.getFeldNummer(), probe.getName()))
                << probe.getName() << " nummer " << probe.getFeldNummer();
            for (const bool mitContainern : {false, true}) {
                ASSERT_EQ(status, state.getFeldStatus(probe, mitContainern)) << probe.getName();
                ASSERT_EQ(status, state.getFeldStatus(kurz, probe, mitContainern))
                    << probe.getName() << " usb " << probe.getUsb() << " nummer " << probe.getFeldNummer();
                int gefunden = -1;
                ASSERT_EQ(gespeichert, state.getWert(kurz, probe, mitContainern, gefunden)) << probe.getName();
                ASSERT_EQ(status, gefunden) << probe.getName();
            }
        }
        // Makes sure the compact key was really put to use: if hardly any probe had a usable one,
        // the comparisons above would pass without testing it.
        EXPECT_GT(mitKurzkennung, werte.size());
    }
}

TEST(Kurzkennung, IsUsableOnlyWhereItHoldsTheWholeKey)
{
    struct Fall {
        RtInternalIdentifier id;
        int nummer;
        bool nutzbar;
    };
    // The limits are tried from both sides: six indices fit and seven do not, a name of eight
    // bytes fits and one of nine does not. A negative field number, an empty name, a container
    // path, a semantic index or a text also rule the compact key out.
    const std::vector<Fall> faelle{
        {RtInternalIdentifier("E3000901", {1, 2, 3, 4, 5, 6}, 3), 7, true},
        {RtInternalIdentifier("E3000901", {}, kKeineUsb), 0, true},
        {RtInternalIdentifier("E", {1}, kKeineUsb), 7, true},
        {RtInternalIdentifier("E3000901", {1, 2, 3, 4, 5, 6, 7}, 3), 7, false},
        {RtInternalIdentifier("E3000901", {1}, 3), -1, false},
        {RtInternalIdentifier("E30009012", {1}, 3), 7, false},
        {RtInternalIdentifier("", {1}, 3), 7, false},
        {RtInternalIdentifier("/USt2A", {1}, 3), 7, false},
        {RtInternalIdentifier("E3000901", {1}, 3, SemanticIndexSpec(std::string("x")), std::string()), 7, false},
        {RtInternalIdentifier("E3000901", {1}, 3, SemanticIndexSpec(), std::string("Text")), 7, false},
    };
    for (const Fall& fall : faelle) {
        RtInternalIdentifier id = fall.id;
        id.setFeldNummer(fall.nummer);
        const Kurzkennung kurz = Kurzkennung::von(id);
        ASSERT_EQ(fall.nutzbar, kurz.isNutzbar()) << id.getName() << " " << id.getIndices().size();
        if (kurz.isNutzbar()) {
            EXPECT_TRUE(kurz.hatNamen(Namenswort::von(id.getName())));
            EXPECT_FALSE(kurz.hatNamen(Namenswort::von(id.getName() + "1")));
            EXPECT_EQ(id.getUsb(), kurz.usb);
            // Only the first anzahl indices are compared, since the compact key keeps its own
            // count of them.
            EXPECT_EQ(id.getIndices(), std::vector<int>(kurz.indices, kurz.indices + kurz.anzahl));
        }
    }
    // Names differ as words exactly when they differ, up to eight bytes.
    EXPECT_FALSE(Namenswort::von("E3000901") == Namenswort::von("E3000902"));
    // The length 8 is passed so that the zero byte becomes part of the name. Padding short names
    // with zeros alone would make these two equal.
    EXPECT_FALSE(Namenswort::von("E300090") == Namenswort::von(std::string("E300090\0", 8)));
    EXPECT_TRUE(Namenswort::von("E30") == Namenswort::von("E30"));
}

TEST_F(RunStateLookup, MarksAnswerAsTheSetOfMarkedFields)
{
    const std::vector<Registrierung> werte = maximaleErklaerung();
    CheckRunState state(meta(), &modus_, &darstellung_);
    for (const Registrierung& r : werte) {
        state.addWert(r.id, r.wert, r.wert);
    }
    // Every eleventh field occurrence gets a formal error.
    std::vector<RtExternalIdentifier> fehler;
    for (std::size_t i = 0; i < werte.size(); i += 11) {
        const RtInternalIdentifier& id = werte[i].id;
        // Containers, unknown names and entries with a USB number are passed over, so the errors
        // concern fields of the form only.
        if (nummerVon(id.getName()) < 0 || id.getUsb() != kKeineUsb) {
            continue;
        }
        fehler.emplace_back(meta()->getPfadName(id.getName()),
                            std::vector<long>(id.getIndices().begin(), id.getIndices().end()), kKeineUsb);
    }
    ASSERT_GT(fehler.size(), 50u);
    // The vector has stopped growing before addresses of its elements are passed on; a later
    // emplace_back could move them.
    for (const RtExternalIdentifier& f : fehler) {
        state.addFormalFehler(&f);
    }
    // The added errors are taken over here, before the marked fields are read and the probes are
    // asked.
    state.uebernehmeFormalFehler();
    const std::set<RtInternalIdentifier>& markiert = state.getFehlerhafteFelder();
    ASSERT_EQ(fehler.size(), markiert.size());
    std::size_t treffer = 0;
    for (const RtInternalIdentifier& probe : proben(werte)) {
        const bool erwartet = markiert.count(probe) != 0;
        treffer += erwartet ? 1 : 0;
        ASSERT_EQ(erwartet, state.isMarkiert(probe, false)) << probe.getName() << " nummer " << probe.getFeldNummer();
        ASSERT_EQ(!erwartet, state.isVerwendbar(probe, false)) << probe.getName();
        if (erwartet) {
            ASSERT_EQ(CheckRunState::kNichtVerwendbar, state.getFeldStatus(probe, false));
        } else {
            ASSERT_EQ(state.hasWert(probe) ? CheckRunState::kVerwendbarMitWert : CheckRunState::kVerwendbarOhneWert,
                      state.getFeldStatus(probe, false));
        }
        for (const bool mitContainern : {false, true}) {
            const int status = state.getFeldStatus(probe, mitContainern);
            ASSERT_EQ(status, state.getFeldStatus(Kurzkennung::von(probe), probe, mitContainern))
                << probe.getName() << " nummer " << probe.getFeldNummer();
            int gefunden = -1;
            const std::string& wert = state.getWert(Kurzkennung::von(probe), probe, mitContainern, gefunden);
            ASSERT_EQ(status, gefunden) << probe.getName();
            // A marked key gives empty text even though a value was registered for it; only the
            // status tells this from a missing value.
            ASSERT_EQ(status == CheckRunState::kVerwendbarMitWert ? state.getWert(probe) : std::string(), wert)
                << probe.getName();
        }
    }
    // One marked field is probed under several field numbers, so there must be more hits than
    // errors.
    EXPECT_GT(treffer, fehler.size());
    // The containers of a marked occurrence count only with containers.
    const RtExternalIdentifier& erster = fehler.front();
    const std::vector<std::string> teile = containerVon(erster.getName());
    // The root container has a value of its own, "X", and no error. It is unusable when containers
    // count, because a marked field lies below it, and otherwise answers with its value.
    const RtInternalIdentifier wurzel("/" + teile.front(), {static_cast<int>(erster.getIndices().front())},
                                      kKeineUsb);
    EXPECT_TRUE(state.isMarkiert(wurzel, true));
    EXPECT_FALSE(state.isMarkiert(wurzel, false));
    EXPECT_EQ(CheckRunState::kNichtVerwendbar, state.getFeldStatus(wurzel, true));
    EXPECT_EQ(CheckRunState::kVerwendbarMitWert, state.getFeldStatus(wurzel, false));
}

} // namespace
