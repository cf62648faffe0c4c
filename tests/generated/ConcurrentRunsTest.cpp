// The rules keep what does not depend on the run (references, states, constants) once for
// all runs. Runs on several threads at once, each on its own declaration, must report
// exactly what the same declarations report one after another on one thread.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

std::string einz(const char* name, const char* anschrift, const char* summe)
{
    std::string out = "<Einz>";
    if (name != nullptr) {
        out += std::string("<E3300201>") + name + "</E3300201>";
    }
    if (anschrift != nullptr) {
        out += std::string("<E3300202>") + anschrift + "</E3300202>";
    }
    if (summe != nullptr) {
        out += std::string("<E3300204>") + summe + "</E3300204>";
    }
    return out + "</Einz>";
}

// Declarations that differ where shared rule data could leak from one run into another:
// repetitions of FV failing at different indices, values at fault in the main form, UN
// with or without bank details.
std::vector<std::string> erklaerungen()
{
    const Erklaerung haupt = Erklaerung().mit("E3000901", "Muster GmbH");
    return {
        haupt.xml() + "<FV><Aufst_aller_vertr_Unt>" + einz("Alpha AG", nullptr, "1") + einz("Beta KG", "Ring 2", "2") +
            "<Sum><E3300301>7</E3300301></Sum></Aufst_aller_vertr_Unt></FV>",
        haupt.xml() + "<FV><Aufst_aller_vertr_Unt>" + einz("Alpha AG", "Ring 1", "1") + einz("Beta KG", "Ring 2", "2") +
            einz(nullptr, nullptr, "3") + "</Aufst_aller_vertr_Unt></FV>",
        Erklaerung(haupt).mit("E3003303", "1000").mit("E3003304", "7,00").mit("E3011101", "5").xml(),
        Erklaerung(haupt).mit("E3201101", "2").mit("E3200901", "Musterbank").mit("E3201001", "CH9300762011623852957")
            .xml(),
        Erklaerung(haupt).mit("E3201101", "1").mit("E3202102", "3,00").mit("E3201902", "1,00").xml(),
    };
}

std::string text(const std::vector<Befund>& befunde)
{
    std::string out;
    for (const Befund& b : befunde) {
        out += std::string(1, b.art) + " " + b.regelId + " " + b.regelPfad + " " + b.feld + " " + b.text + "\n";
    }
    return out;
}

TEST(ConcurrentRunsTest, RunsOnEightThreadsReportWhatOneThreadReports)
{
    const std::vector<std::string> xml = erklaerungen();
    std::vector<std::string> soll;
    for (const std::string& e : xml) {
        soll.push_back(text(pruefe(e, ValidierungsModus::kAlleRegeln)));
    }
    for (std::size_t i = 1; i < soll.size(); ++i) {
        ASSERT_NE(soll[i], soll[0]) << "the declarations must differ in their findings";
    }

    constexpr int kThreads = 8;
    constexpr int kRunden = 10;
    std::atomic<int> start{0};
    std::vector<std::vector<std::string>> ist(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++start;
            while (start.load() < kThreads) {
                std::this_thread::yield();
            }
            for (int r = 0; r < kRunden; ++r) {
                ist[t].push_back(text(pruefe(xml[(t + r) % xml.size()], ValidierungsModus::kAlleRegeln)));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        for (int r = 0; r < kRunden; ++r) {
            EXPECT_EQ(ist[t][r], soll[(t + r) % xml.size()]) << "thread " << t << ", run " << r;
        }
    }
}

}  // namespace
}  // namespace tavo_q71_2023
