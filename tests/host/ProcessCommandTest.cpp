// tavo-host process: options, output and exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/PluginLibrary.h"
#include "host/ProcessCommand.h"
#include "host/TavoHostCommand.h"
#include "platform/tavoapi/IHostContext.h"
#include "platform/tavoapi/IServices.h"
#include "support/CountingContext.h"

namespace tavo::host {
namespace {

struct ProcessRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the process subcommand inside the test binary, with string streams in place of the console.
// The list is taken by value, so putting the subcommand in front leaves the caller's arguments as
// they were.
ProcessRun process(std::vector<std::string> args)
{
    args.insert(args.begin(), "process");
    std::ostringstream out;
    std::ostringstream err;
    const int rc = runTavoHost(args, Q71_PLUGIN_PATH, out, err);
    return {rc, out.str(), err.str()};
}

std::string example(const char* name)
{
    return std::string(Q71_EXAMPLES_DIR) + "/" + name;
}

TEST(ProcessCommandTest, UsageErrorsAnswer64)
{
    // In order: no delivery, two deliveries, an unknown option, an option without its value, a
    // refused log level, and a --set value without an equals sign. Each must end in 64 and point
    // to the help on the error stream.
    const std::vector<std::vector<std::string>> table = {
        {},
        {"a.xml", "b.xml"},
        {"a.xml", "--frob"},
        {"a.xml", "--out"},
        {"a.xml", "--log-level", "7"},
        {"a.xml", "--set", "ohneGleich"},
    };
    for (const auto& args : table) {
        const ProcessRun r = process(args);
        // The row without arguments has no last element, and back() on an empty vector is
        // undefined, so it gets a label of its own.
        EXPECT_EQ(r.exitCode, 64) << (args.empty() ? std::string("(none)") : args.back());
        EXPECT_NE(r.err.find("see 'tavo-host --help'"), std::string::npos) << r.err;
    }
    const ProcessRun help = process({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, kProcessHelp);
}

TEST(ProcessCommandTest, MissingDeliveryIsAFailure)
{
    // The command line itself is correct here, so the answer is 2 and not the 64 of a usage error.
    const ProcessRun r = process({"/nonexistent/delivery.xml"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot read /nonexistent/delivery.xml"), std::string::npos) << r.err;
}

TEST(ProcessCommandTest, JsonHoldsEveryKeyAndTheExitCodeFollowsProcess)
{
    const ProcessRun r = process({example("ust2023-typische-fehler.xml"), "--json", "--hints"});
    for (const char* key : {"\"read\": ", "\"process\": ", "\"write\": ", "\"findings\": [", "\"numberedErrors\": [",
                            "\"teleNummer\": ", "\"ordnungsbegriff\": ", "\"transferHeader\": {", "\"delivery\": \"<?xml"}) {
        EXPECT_NE(r.out.find(key), std::string::npos) << key << " in " << r.out;
    }
    // The key with its quotes, colon and space is 11 characters long, so the position lands on the
    // first digit, and stoi stops at the comma after the number.
    const std::size_t at = r.out.find("\"process\": ") + 11;
    const int code = std::stoi(r.out.substr(at));
    // Both 0 and 610001003 count as success, 610001002 gives exit code 1, and other codes give 2.
    // The expectation is derived from the printed code, so the test does not depend on which
    // result this delivery gets.
    const int expected = code == 0 || code == 610001003 ? 0 : code == 610001002 ? 1 : 2;
    EXPECT_EQ(r.exitCode, expected) << r.out;
}

TEST(ProcessCommandTest, TextOutputStartsWithTheThreeCodes)
{
    const std::string out = std::string(::testing::TempDir()) + "/process-out.xml";
    // A file left by an earlier run would satisfy the existence check below without anything
    // having been written.
    std::remove(out.c_str());
    const ProcessRun r = process({example("ust2023-kleines-unternehmen.xml"), "--out", out, "--test-date",
                           "20240115120000", "--set", "oxa.beliebig=1"});
    EXPECT_EQ(r.out.rfind("read: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nprocess: "), std::string::npos);
    EXPECT_NE(r.out.find("\nwrite: "), std::string::npos);
    const bool written = r.out.find("\nwrite: 0\n") != std::string::npos;
    // The output file must exist exactly when the write code is 0.
    EXPECT_EQ(static_cast<bool>(std::ifstream(out)), written);
    std::remove(out.c_str());
}

TEST(ProcessCommandTest, ExamplesPassOrReportTheirMistakes)
{
    const ProcessRun gut = process({example("ust2023-kleines-unternehmen.xml"), "--hints"});
    EXPECT_EQ(gut.exitCode, 0) << gut.out << gut.err;
    EXPECT_EQ(gut.out.rfind("read: 0\nprocess: 0\nwrite: 0\ntelephone reference: ticket USt2023-0001, ", 0), 0u)
        << gut.out;
    // The return carries a tax number: no order key is made, the host still hears of it.
    EXPECT_NE(gut.out.find("\norder key: ticket USt2023-0001, \n"), std::string::npos) << gut.out;

    const ProcessRun fiskal = process({example("ust2023-fiskalvertreter.xml"), "--hints"});
    EXPECT_EQ(fiskal.exitCode, 0) << fiskal.out << fiskal.err;
    EXPECT_EQ(fiskal.out.rfind("read: 0\nprocess: 0\nwrite: 0\ntelephone reference: ticket USt2023-0003, ", 0), 0u)
        << fiskal.out;

    // A delivery with mistakes is still read and written, both with code 0; it is the process code
    // 610001002 that turns into exit code 1.
    const ProcessRun fehler = process({example("ust2023-typische-fehler.xml"), "--hints", "--json"});
    EXPECT_EQ(fehler.exitCode, 1) << fehler.out << fehler.err;
    EXPECT_EQ(fehler.out.rfind("{\"read\": 0, \"process\": 610001002, \"write\": 0, \"findings\": [", 0), 0u)
        << fehler.out;
    // The first entry pins the order and content of neighbouring members of one finding; the other
    // two check just that the field is reported.
    for (const char* finding :
         {"\"kind\": \"error\", \"ticket\": \"USt2023-0002\", \"feld\": \"/Vorsatz[1]/Zeitraum[1]\", "
          "\"ersterIndex\": \"1\", \"letzterIndex\": \"1\", \"usb\": \"\", \"regelPfad\": "
          "\"/Vorsatz/Vorsatzdaten_Zeitraum_VZ\", \"regelId\": \"109000005\"",
          "\"feld\": \"/Vorsatz[1]/AbsName[1]\"", "\"feld\": \"/Vorsatz[1]/StNr[1]\""}) {
        EXPECT_NE(fehler.out.find(finding), std::string::npos) << finding << "\n" << fehler.out;
    }
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the first occurrence. The fatal ASSERT macros need a void function, so EXPECT is used:
// a missing text is recorded as a failure and the input comes back unchanged.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ProcessCommandTest, JsonShowsTheEnrichedDelivery)
{
    // A new registration: no tax number yet, so an order key is made.
    std::string xml = readText(example("ust2023-kleines-unternehmen.xml"));
    xml = replacedOnce(xml, "<OrdNrArt>S</OrdNrArt>", "<OrdNrArt>O</OrdNrArt>");
    xml = replacedOnce(xml, "<StNr>2893008150815</StNr>", "");
    const std::string path = ::testing::TempDir() + "neuaufnahme.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(path, std::ios::binary) << xml;
    const ProcessRun r = process({path, "--json"});
    std::remove(path.c_str());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string teleKey = "\"teleNummer\": \"";
    const std::size_t tele = r.out.find(teleKey);
    ASSERT_NE(tele, std::string::npos) << r.out;
    const std::string teleNummer = r.out.substr(tele + teleKey.size(), 3);
    // The reference must avoid 0 and O; a quote among the three characters would mean that the
    // value is shorter than three.
    EXPECT_EQ(teleNummer.find_first_of("0O\""), std::string::npos) << teleNummer;
    // Receiver 2893, name key of "Muster Elektro GmbH", period 2023, telephone reference.
    const std::string key = "2893MSTR23" + teleNummer;
    for (const std::string& teil :
         {"\"ordnungsbegriff\": \"" + key + "\"", std::string("\"transferHeader\": {\"empfaengerId\": \"L\", "
                                                                  "\"empfaenger\": \"BW\"}"),
          std::string("<Info>#!Q71_2023_10.0</Info>"), "<TeleNummer>" + teleNummer + "</TeleNummer>",
          "<Ordnungsbegriff>" + key + "</Ordnungsbegriff>"}) {
        EXPECT_NE(r.out.find(teil), std::string::npos) << teil << "\n" << r.out;
    }
}

using tavo::testing::CountingContext;

TEST(DataProcessingFactoryTest, EachServiceOwnsItsOwnContext)
{
    using Factory = plugin2::iface::IKorvelDataProcessingService* (*)(plugin2::iface::IHostContext*);
    // Declared before the services and so destroyed after them: they run code from this library,
    // even in their destructors.
    const PluginLibrary library(Q71_PLUGIN_PATH);
    const auto factory = library.require<Factory>("tavo_plugin_get_dataprocessing_service_ust_q71");
    int first = 0;
    int second = 0;
    auto* a = new CountingContext(first);
    std::unique_ptr<plugin2::iface::IKorvelDataProcessingService> eins(factory(a));
    // No pointer to the second context is kept, so its service alone can destroy it. Destroying
    // one service must raise its own counter to 1 and leave the other untouched.
    std::unique_ptr<plugin2::iface::IKorvelDataProcessingService> zwei(factory(new CountingContext(second)));
    ASSERT_TRUE(eins && zwei);
    EXPECT_EQ(eins->getHostContext(), a);
    eins.reset();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    zwei.reset();
    EXPECT_EQ(second, 1);
}

TEST(JsonStringTest, EscapesWhatJsonRequires)
{
    // UTF-8 bytes pass unchanged, while 0x7f is escaped like the control characters below 0x20.
    // The literal is split after the byte 9F because the hex escape would otherwise take in the
    // following letter e.
    const struct {
        std::string in;
        const char* out;
    } table[] = {{"", "\"\""},
                 {"a\"b\\c", "\"a\\\"b\\\\c\""},
                 {"z\n\r\t", "\"z\\n\\r\\t\""},
                 {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
                 {"Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80", "\"Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80\""}};
    for (const auto& row : table) {
        EXPECT_EQ(jsonString(row.in), row.out);
    }
}

TEST(TextLineTest, ShowsControlCharactersInsteadOfBreakingTheLine)
{
    // Unlike the JSON form, the result has no quotes, and control characters without a short
    // escape become a backslash, x and two hex digits. The explicit length 6 keeps the leading NUL
    // byte, at which a plain literal would end.
    const struct {
        std::string in;
        const char* out;
    } table[] = {{"", ""},
                 {"T1", "T1"},
                 {"A\nB\r\tC", "A\\nB\\r\\tC"},
                 {std::string("\x00\x1b[2J\x7f", 6), "\\x00\\x1b[2J\\x7f"},
                 {"Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80", "Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80"}};
    for (const auto& row : table) {
        EXPECT_EQ(textLine(row.in), row.out);
    }
}

}  // namespace
}  // namespace tavo::host
