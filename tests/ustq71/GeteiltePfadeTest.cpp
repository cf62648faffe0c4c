// The identifiers of read values share the form's path texts: they answer exactly as
// identifiers with texts of their own, outlive their block, and names the form lacks keep
// their own texts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comp/FakeMeta.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/PfadTexte.h"
#include "comp/tavooxa2/ProcessingInfo.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/ProcessingData.h"
#include "korvelrules/kxml/KXMLIdentifierImpl.h"
#include "ustq71/UStQ71DataProcessingService.h"

namespace tavo::ustq71 {
namespace {

using Werte = std::map<std::pair<std::string, std::vector<long>>, std::string>;

std::string example()
{
    std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Leser {
    oxa2::testing::FakeValidator validator{&tavo_q71_2023::getMetaInstanz()};
    UStQ71DataProcessingService service{&validator, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr};

    std::unique_ptr<host::ProcessingData> lies(const std::string& xml)
    {
        auto daten = std::make_unique<host::ProcessingData>(xml, std::make_unique<host::ControlData>());
        EXPECT_EQ(service.readData(daten.get(), nullptr), 0);
        return daten;
    }
};

const oxa2::OXADaten& block(host::ProcessingData& daten)
{
    return dynamic_cast<oxa2::OXANutzdatenListe*>(daten.getNutzdaten())->at(0);
}

Werte werteVon(const oxa2::OXADaten& block)
{
    Werte werte;
    for (const auto& [id, wert] : block.getWerte()) {
        werte[{id.getName(), id.getIndices()}] = wert;
    }
    return werte;
}

TEST(GeteiltePfade, ReadValuesShareTheFormsTextsAndAnswerAsOwnTexts)
{
    // Made before the first read of the process, this one holds its own text (in a process that
    // has read before, it shares the form's text as well, and the comparisons hold just the same).
    const oxa2::OXAIdentifier vorher("/Vorsatz/StNr", oxa2::OXAIdentifier::Indices{1, 1});

    Leser leser;
    std::unique_ptr<host::ProcessingData> daten = leser.lies(example());
    const oxa2::PfadTexte* texte = oxa2::PfadTexte::geteilt();
    ASSERT_NE(texte, nullptr);
    const std::size_t tabellenGroesse = texte->size();

    std::vector<oxa2::OXAIdentifier> kopien;
    std::vector<std::pair<std::string, std::vector<long>>> erwartet;
    for (const auto& [id, wert] : block(*daten).getWerte()) {
        EXPECT_EQ(texte->finde(id.getName()), &id.getName()) << id.getName();
        kopien.push_back(id);
        erwartet.emplace_back(id.getName(), id.getIndices());
    }
    ASSERT_EQ(kopien.size(), 34u);

    EXPECT_EQ(block(*daten).getWert(&vorher), "2893008150815");
    const oxa2::OXAIdentifier nachher("/Vorsatz/StNr", oxa2::OXAIdentifier::Indices{1, 1});
    EXPECT_TRUE(vorher == nachher);
    EXPECT_FALSE(oxa2::IdentifierLess()(vorher, nachher));
    EXPECT_FALSE(oxa2::IdentifierLess()(nachher, vorher));
    const oxa2::OXAIdentifier zweites("/Vorsatz/StNr", oxa2::OXAIdentifier::Indices{1, 2});
    EXPECT_TRUE(oxa2::IdentifierLess()(vorher, zweites));
    EXPECT_TRUE(oxa2::IdentifierLess()(nachher, zweites));
    EXPECT_FALSE(oxa2::IdentifierLess()(zweites, vorher));

    // The copies outlive the delivery and its blocks.
    daten.reset();
    for (std::size_t k = 0; k < kopien.size(); ++k) {
        EXPECT_EQ(kopien[k].getName(), erwartet[k].first);
        EXPECT_EQ(kopien[k].getIndices(), erwartet[k].second);
    }

    // Names the form lacks keep texts of their own, however many come: the table stays as it is.
    std::string fremd = example();
    std::string felder;
    for (int k = 0; k < 2000; ++k) {
        felder += "<Fremd" + std::to_string(k) + ">x</Fremd" + std::to_string(k) + ">";
    }
    fremd.replace(fremd.find("<Copyright>"), 0, felder);
    daten = leser.lies(fremd);
    std::size_t fremde = 0;
    for (const auto& [id, wert] : block(*daten).getWerte()) {
        if (id.getName().rfind("/Vorsatz/Fremd", 0) == 0) {
            ++fremde;
            EXPECT_EQ(texte->finde(id.getName()), nullptr);
            EXPECT_EQ(wert, "x");
        }
    }
    EXPECT_EQ(fremde, 2000u);
    EXPECT_EQ(oxa2::PfadTexte::geteilt(), texte);
    EXPECT_EQ(texte->size(), tabellenGroesse);
}

// Identifiers that share the form's texts are ordered by where those texts stand in the table;
// that order must be the order of the names themselves, also against names of their own that lie
// next to them (prefixes, one byte more, bytes above 0x7F) and whatever the USB numbers and indices.
TEST(GeteiltePfade, SharedTextsOrderAsTheirNames)
{
    Leser leser;
    std::unique_ptr<host::ProcessingData> daten = leser.lies(example());
    const oxa2::PfadTexte* texte = oxa2::PfadTexte::geteilt();
    ASSERT_NE(texte, nullptr);

    std::vector<std::string> namen;
    for (const auto& [id, wert] : block(*daten).getWerte()) {
        if (namen.empty() || namen.back() != id.getName()) {
            namen.push_back(id.getName());
        }
    }
    ASSERT_GE(namen.size(), 20u);
    const std::size_t geteilte = namen.size();
    for (std::size_t k = 0; k < geteilte; k += 3) {
        const std::string& name = namen[k];
        namen.push_back(name.substr(0, name.size() - 1));
        namen.push_back(name + "A");
        namen.push_back(name + "\xC3\xA4");
        namen.push_back(name.substr(0, name.rfind('/')) + "/\x7F");
    }
    namen.push_back("");

    std::vector<oxa2::OXAIdentifier> ids;
    // Reversed, so that neither the table's nor the input's order lines up with the result.
    for (auto name = namen.rbegin(); name != namen.rend(); ++name) {
        for (const int usb : {oxa2::OXAIdentifier::kKeinUsb, 3}) {
            ids.emplace_back(*name, oxa2::OXAIdentifier::Indices{1, 1}, usb);
            ids.emplace_back(*name, oxa2::OXAIdentifier::Indices{1, 2}, usb);
        }
    }
    std::size_t geteilt = 0;
    for (const oxa2::OXAIdentifier& id : ids) {
        geteilt += texte->finde(id.getName()) == &id.getName() ? 1 : 0;
    }
    EXPECT_EQ(geteilt, 4 * geteilte);

    const auto erwartet = [](const oxa2::OXAIdentifier& a, const oxa2::OXAIdentifier& b) {
        if (const int byName = a.getName().compare(b.getName()); byName != 0) {
            return byName < 0;
        }
        if (a.getUsb() != b.getUsb()) {
            return a.getUsb() < b.getUsb();
        }
        return a.getIndices() < b.getIndices();
    };
    const oxa2::IdentifierLess less;
    for (const oxa2::OXAIdentifier& a : ids) {
        for (const oxa2::OXAIdentifier& b : ids) {
            ASSERT_EQ(less(a, b), erwartet(a, b)) << a.getName() << " " << b.getName();
            ASSERT_EQ(a == b, !erwartet(a, b) && !erwartet(b, a)) << a.getName() << " " << b.getName();
        }
    }

    // The reader's identifiers, their names looked up once, against the keys; and a block filled
    // through them in scrambled order, with repeats, keeps the order and the last values.
    std::vector<korvelrules_51_0::KXMLIdentifierImpl> fremde;
    for (const oxa2::OXAIdentifier& id : ids) {
        if (id.getUsb() == oxa2::OXAIdentifier::kKeinUsb) {
            fremde.emplace_back(id.getName(), id.getIndices());
        }
    }
    for (const korvelrules_51_0::KXMLIdentifierImpl& f : fremde) {
        const oxa2::IdentifierTeile teile = oxa2::IdentifierTeile::mitFormText(f);
        EXPECT_EQ(teile.formText, texte->finde(f.getName()));
        const oxa2::OXAIdentifier b(teile);
        EXPECT_EQ(b.getName(), f.getName());
        EXPECT_EQ(b.getIndices(), f.getIndices());
        EXPECT_EQ(b.getUsb(), oxa2::OXAIdentifier::kKeinUsb);
        for (const oxa2::OXAIdentifier& a : ids) {
            ASSERT_EQ(less(a, teile), erwartet(a, b)) << a.getName() << " " << b.getName();
            ASSERT_EQ(less(teile, a), erwartet(b, a)) << a.getName() << " " << b.getName();
        }
    }
    oxa2::OXADaten gefuellt("/Block");
    Werte referenz;
    for (std::size_t k = 0; k < 3 * fremde.size(); ++k) {
        const korvelrules_51_0::KXMLIdentifierImpl& f = fremde[(k * 7919) % fremde.size()];
        const std::string wert = std::to_string(k);
        gefuellt.addWert(&f, wert);
        referenz[{f.getName(), f.getIndices()}] = wert;
    }
    EXPECT_EQ(werteVon(gefuellt), referenz);
    std::vector<std::pair<std::string, std::vector<long>>> reihenfolge;
    for (const auto& [id, wert] : gefuellt.getWerte()) {
        reihenfolge.emplace_back(id.getName(), id.getIndices());
        EXPECT_EQ(gefuellt.getWert(&id), wert);
    }
    ASSERT_EQ(reihenfolge.size(), referenz.size());
    std::size_t k = 0;
    for (const auto& [schluessel, wert] : referenz) {
        EXPECT_EQ(reihenfolge[k++], schluessel);
    }
}

// Eight threads read at once from the start of the process, when the first reads set up the
// shared texts: every read gives the values a lone read gives.
TEST(GeteiltePfade, EightThreadsReadAtOnce)
{
    const std::string xml = example();
    std::vector<Werte> ergebnisse(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < ergebnisse.size(); ++t) {
        threads.emplace_back([&xml, &ergebnisse, t] {
            Leser leser;
            for (int k = 0; k < 20; ++k) {
                std::unique_ptr<host::ProcessingData> daten = leser.lies(xml);
                const Werte werte = werteVon(block(*daten));
                if (k == 0) {
                    ergebnisse[t] = werte;
                } else if (werte != ergebnisse[t]) {
                    ergebnisse[t].clear();
                    return;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Leser leser;
    const Werte allein = werteVon(block(*leser.lies(xml)));
    EXPECT_EQ(allein.size(), 34u);
    for (const Werte& werte : ergebnisse) {
        EXPECT_EQ(werte, allein);
    }
}

}  // namespace
}  // namespace tavo::ustq71
