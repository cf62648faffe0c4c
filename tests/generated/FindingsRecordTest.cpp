// The complete findings and log lines of whole declarations, compared with the record kept
// in tests/data/generated/befunde: kind, rule path, rule id, occurrence and text of every
// finding in reporting order, and every line a fully switched-on logger receives (the
// microseconds of timing lines and addresses left out). The record pins what the rule phase reports
// while its inner workings change. Set Q71_BEFUNDE_SCHREIBEN to a folder to have the
// actual records written there (to renew the record after an intended change).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ValidatorTestSupport.h"
#include "support/RegelphaseErklaerung.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// Every level on (or switched on later by the sink); each line kept with its level.
class Mitschrift : public ILogger {
public:
    void debug(const std::string& text) override { zeile("D", text); }
    void info(const std::string& text) override { zeile("I", text); }
    void trace(const std::string& text) override { zeile("T", text); }
    void warn(const std::string& text) override { zeile("W", text); }
    void error(const std::string& text) override { zeile("E", text); }
    void fatal(const std::string& text) override { zeile("X", text); }
    bool isDebugEnabled() const override { return an; }
    bool isInfoEnabled() const override { return an; }
    bool isTraceEnabled() const override { return an; }
    bool isWarnEnabled() const override { return an; }
    bool isErrorEnabled() const override { return an; }
    bool isFatalEnabled() const override { return an; }

    bool an = true;
    std::ostringstream out;

private:
    void zeile(const char* stufe, std::string text)
    {
        // The measured time of a timing line varies from run to run.
        const std::string ende = " microsec";
        const std::size_t doppelpunkt = text.rfind(": ");
        if (text.size() > ende.size() && text.compare(text.size() - ende.size(), ende.size(), ende) == 0 &&
            doppelpunkt != std::string::npos) {
            text = text.substr(0, doppelpunkt) + ": # microsec";
        }
        // Nor are the addresses a line names.
        for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2)) {
            std::size_t ende = at + 2;
            while (ende < text.size() && std::isxdigit(static_cast<unsigned char>(text[ende])) != 0) {
                ++ende;
            }
            text.replace(at + 2, ende - at - 2, "#");
        }
        out << stufe << " " << text << "\n";
    }
};

std::string befundZeile(const Befund& b)
{
    return std::string(1, b.art) + " " + b.regelPfad + " " + b.regelId + " " + b.feld + " <" + b.text + ">\n";
}

std::string lese(const std::string& pfad)
{
    std::ifstream in(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << in.rdbuf();
    return inhalt.str();
}

// The payload of an example delivery: its Q71 element.
std::string beispielNutzdaten(const std::string& name)
{
    const std::string lieferung = lese(std::string(Q71_EXAMPLES_DIR) + "/" + name);
    const std::size_t von = lieferung.find("<Q71 ");
    const std::string ende = "</Q71>";
    const std::size_t bis = lieferung.find(ende);
    EXPECT_NE(von, std::string::npos) << name;
    EXPECT_NE(bis, std::string::npos) << name;
    return lieferung.substr(von, bis + ende.size() - von);
}

// The record of one declaration: its findings with all rules and the log of that run,
// then the findings and log of a run whose logger starts off and is switched on by the
// sink at the given finding, in the middle of a rule.
std::string aufzeichnung(const std::string& payload, int anschaltenBei)
{
    static const QYValidator_tavo_q71_2023 validator;
    const ValidierungsModus alle = modus(ValidierungsModus::kAlleRegeln);
    std::string result;
    {
        DatenImpl daten;
        q71test::liesNutzdaten(validator, payload, daten);
        Senke senke;
        Mitschrift log;
        validator.checkAll(&daten, {}, &senke, &alle, &log);
        for (const Befund& b : senke.befunde) {
            result += befundZeile(b);
        }
        result += "-- Protokoll\n" + log.out.str();
    }
    {
        DatenImpl daten;
        q71test::liesNutzdaten(validator, payload, daten);
        Senke senke;
        Mitschrift log;
        log.an = false;
        senke.vorher = [&](const Befund&) {
            if (static_cast<int>(senke.befunde.size()) + 1 == anschaltenBei) {
                log.an = true;
            }
        };
        validator.checkAll(&daten, {}, &senke, &alle, &log);
        result += "-- Angeschaltet beim Befund " + std::to_string(anschaltenBei) + "\n";
        for (const Befund& b : senke.befunde) {
            result += befundZeile(b);
        }
        result += "-- Protokoll\n" + log.out.str();
    }
    return result;
}

void vergleiche(const std::string& name, const std::string& ist)
{
    if (const char* ordner = std::getenv("Q71_BEFUNDE_SCHREIBEN")) {
        std::ofstream(std::string(ordner) + "/" + name + ".txt", std::ios::binary) << ist;
    }
    const std::string soll = lese(std::string(Q71_TEST_DATA_DIR) + "/generated/befunde/" + name + ".txt");
    ASSERT_FALSE(soll.empty()) << name << ": no record";
    if (soll == ist) {
        return;
    }
    // The first line that differs says more than the whole texts.
    std::istringstream a(soll);
    std::istringstream b(ist);
    std::string zeileSoll;
    std::string zeileIst;
    for (int nummer = 1;; ++nummer) {
        const bool weiterSoll = static_cast<bool>(std::getline(a, zeileSoll));
        const bool weiterIst = static_cast<bool>(std::getline(b, zeileIst));
        if (!weiterSoll && !weiterIst) {
            break;
        }
        if (zeileSoll != zeileIst || weiterSoll != weiterIst) {
            ADD_FAILURE() << name << ", line " << nummer << ":\n  recorded: " << zeileSoll << "\n  actual:   " << zeileIst;
            return;
        }
    }
    ADD_FAILURE() << name << ": differs";
}

TEST(FindingsRecordTest, ExampleDeclarationsReportAsRecorded)
{
    const char* const beispiele[] = {"ust2023-fiskalvertreter", "ust2023-kleines-unternehmen",
                                     "ust2023-typische-fehler"};
    for (const char* name : beispiele) {
        vergleiche(name, aufzeichnung(beispielNutzdaten(std::string(name) + ".xml"), 2));
    }
}

TEST(FindingsRecordTest, TypicalMaximalAndErrorHeavyDeclarationsReportAsRecorded)
{
    using q71test::Art;
    using q71test::erklaerung;
    vergleiche("typisch", aufzeichnung(erklaerung(Art::Typisch, 12), 30));
    vergleiche("maximal", aufzeichnung(erklaerung(Art::Maximal, 99), 40));
    vergleiche("fehlerreich", aufzeichnung(erklaerung(Art::Fehlerhaft, 12), 7));
}

}  // namespace
}  // namespace tavo_q71_2023
