// The plug-in as a host meets it: loaded with dlopen, registered, and its
// services made through the exports named at registration.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>

#include "host/HostContext.h"
#include "host/PluginHost.h"
#include "host/PluginLibrary.h"
#include "host/TavoHostCommand.h"
#include "platform/tavoapi/IPluginHost.h"
#include "platform/tavoapi/IServices.h"

namespace tavo::host {
namespace {

namespace iface = plugin2::iface;

using InitializeFunc = bool (*)(iface::IPluginHost*);
using GetTypesFunc = void (*)(std::list<int>&);
using ProcessingInfoFactory = iface::IProcessingInfoService* (*)(iface::IHostContext*);

// The macro must expand to a string literal. The fixture loads this file directly, and the
// in-process command tests pass it as the default plug-in.
const char* const kPluginPath = Q71_PLUGIN_PATH;

// Counts its deletions, so that ownership by the service can be checked.
class CountingContext : public iface::IHostContext {
public:
    // Only a reference is kept, so the counter must outlive the context that reports to it.
    explicit CountingContext(int& deletions) : deletions_(deletions) {}
    ~CountingContext() override { ++deletions_; }

private:
    int& deletions_;
};

// Loads and initializes the plug-in afresh for each test, leaving its registrations in host_.
// Members are destroyed in reverse order, so host_ with what the plug-in registered goes before
// the library object does.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_ = std::make_unique<PluginLibrary>(kPluginPath);
        const auto initialize = library_->require<InitializeFunc>("tavo_plugin2_initialize");
        // A fatal failure here keeps the test body from running, so the tests can rely on a
        // completed registration.
        ASSERT_TRUE(initialize(&host_));
    }

    // Takes the way a host takes: the registration of this kind names an export, and that name is
    // then looked up in the library. Answers null if the kind was not registered, which callers
    // must check before calling.
    ProcessingInfoFactory processingInfoFactory() const
    {
        const Registration* r = host_.findRegistration(iface::kServiceProcessingInfo);
        return r == nullptr ? nullptr : library_->require<ProcessingInfoFactory>(r->factoryExportName);
    }

    std::unique_ptr<PluginLibrary> library_;
    PluginHost host_;
};

TEST_F(PluginTest, ReportsTheThreeVersionTexts)
{
    EXPECT_EQ(host_.versions(), (std::vector<std::string>{"41, 2, 4, 0", "2024, 41, 2, 4", "39.2.0.0"}));
}

TEST_F(PluginTest, RegistersFourServicesInOrderWithTheirExportNames)
{
    struct Expected {
        int kind;
        const char* exportName;
    };
    // The order is that of registration and does not follow the kind numbers.
    const Expected expected[] = {
        {1, "tavo_plugin_get_selectlistservice_ust_q71"},
        {4, "tavo_plugin_get_processinginformation_service_ust_q71"},
        {7, "tavo_plugin_get_schema_resolver_service_ust_q71"},
        {2, "tavo_plugin_get_dataprocessing_service_ust_q71"},
    };
    const auto& registrations = host_.registrations();
    // The count must be fatal on a mismatch, because the loop indexes four entries.
    ASSERT_EQ(registrations.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(registrations[i].kind, expected[i].kind) << "registration " << i + 1;
        EXPECT_EQ(registrations[i].factoryExportName, expected[i].exportName) << "registration " << i + 1;
        EXPECT_EQ(registrations[i].pluginName, "USt_2023") << "registration " << i + 1;
    }
}

TEST_F(PluginTest, InformationMapNamesThePrintTemplateOnlyForDataProcessing)
{
    const iface::PluginInfo common = {
        {"Datenart", "Q71"},
        {"Label-Information", "10.0"},
        {"OXA Runtime-Version", "51_0"},
        {"Veranlagungszeitraum", "2023"},
    };
    // Whole maps are compared, so a surplus key fails as surely as a missing one. The fourth
    // registration, data processing, carries the common entries plus the template.
    iface::PluginInfo withTemplate = common;
    withTemplate["Druckvorlage-Information"] = "2023_q71.xml*10.0";
    const auto& registrations = host_.registrations();
    ASSERT_EQ(registrations.size(), 4U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(registrations[i].info, common) << "kind " << registrations[i].kind;
    }
    EXPECT_EQ(registrations[3].info, withTemplate);
}

TEST_F(PluginTest, GetTypesAppendsType2BehindWhatTheListHolds)
{
    const auto getTypes = library_->require<GetTypesFunc>("tavo_plugin_get_types");
    std::list<int> empty;
    getTypes(empty);
    EXPECT_EQ(empty, (std::list<int>{2}));
    // A filled list shows that the export neither clears nor sorts: 7 and 1 keep their places and
    // 2 follows.
    std::list<int> filled = {7, 1};
    getTypes(filled);
    EXPECT_EQ(filled, (std::list<int>{7, 1, 2}));
}

TEST_F(PluginTest, InitializeWithoutRegistrationObjectAnswersFalse)
{
    const auto initialize = library_->require<InitializeFunc>("tavo_plugin2_initialize");
    // SetUp has already initialized the plug-in with a real host, so this is a second call, and it
    // must refuse the null pointer without using it.
    EXPECT_FALSE(initialize(nullptr));
}

TEST_F(PluginTest, ExportsTheEntryPointsAndHidesEverythingElse)
{
    for (const char* name : {"tavo_plugin2_initialize", "tavo_plugin_get_types",
                             "tavo_plugin_get_processinginformation_service_ust_q71"}) {
        EXPECT_NE(library_->findSymbol(name), nullptr) << name;
    }
    // tavo::plugin::getValidator(), and a template instance of Boost the
    // library uses: neither belongs to the host's view.
    for (const char* name : {"_ZN4tavo6plugin12getValidatorEv", "_ZTVN5boost3any11placeholderE"}) {
        EXPECT_EQ(library_->findSymbol(name), nullptr) << name;
    }
}

TEST_F(PluginTest, ProcessingInfoServiceAnswersTheListAndKeepsFirstValues)
{
    const auto factory = processingInfoFactory();
    ASSERT_NE(factory, nullptr);
    // The service takes over the context, which is why it is passed as a bare new. The service
    // itself is deleted at the end of the body, before the fixture lets go of the library that
    // holds its code.
    std::unique_ptr<iface::IProcessingInfoService> service(factory(new HostContext));
    ASSERT_NE(service, nullptr);
    std::string value;
    ASSERT_TRUE(service->getValue("allowPrinting", value));
    EXPECT_EQ(value, "true");
    // The key is already in the list, so this call must have no effect on later reads.
    service->setValue("allowPrinting", "false");
    ASSERT_TRUE(service->getValue("allowPrinting", value));
    EXPECT_EQ(value, "true") << "the first value of a key wins";
    // A recognisable text shows that a failed lookup leaves the caller's string as it was.
    value = "unberuehrt";
    EXPECT_FALSE(service->getValue("allowMultipleData", value));
    EXPECT_EQ(value, "unberuehrt");
}

TEST_F(PluginTest, EachServiceOwnsItsContextAndDeletesItExactlyOnce)
{
    const auto factory = processingInfoFactory();
    ASSERT_NE(factory, nullptr);
    // The counters are declared before the services, so they are still alive when a service
    // deletes its context at the end of the body.
    int firstDeleted = 0;
    int secondDeleted = 0;
    // Held as plain pointers because each factory call hands the deletion over to the service;
    // deleting them here as well would be a double delete.
    auto* firstContext = new CountingContext(firstDeleted);
    auto* secondContext = new CountingContext(secondDeleted);
    std::unique_ptr<iface::IProcessingInfoService> first(factory(firstContext));
    std::unique_ptr<iface::IProcessingInfoService> second(factory(secondContext));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getHostContext(), firstContext);
    EXPECT_EQ(second->getHostContext(), secondContext);
    // Deletes the first service alone, so a context shared or mixed up between the two would show
    // in the counters.
    first.reset();
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(secondDeleted, 0) << "the second service is unaffected";
    second.reset();
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(secondDeleted, 1);
}

// tavo-host in this process, on the built plug-in.
struct CommandResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Takes the arguments without a program name. Both streams are captured apart, so a test can tell
// normal output from messages.
CommandResult runInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int rc = runTavoHost(args, kPluginPath, out, err);
    return {rc, out.str(), err.str()};
}

TEST(TavoHostCommandTest, InfoPrintsVersionsTypesAndRegistrations)
{
    const CommandResult r = runInProcess({"info"});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string& out = r.out;
    EXPECT_NE(out.find("product version: 41, 2, 4, 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("file version: 2024, 41, 2, 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("utility version: 39.2.0.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("plug-in types: 2\n"), std::string::npos) << out;
    const auto kind1 = out.find("registration 1: kind 1, export tavo_plugin_get_selectlistservice_ust_q71, "
                                "plug-in USt_2023\n");
    const auto kind4 = out.find("registration 2: kind 4, ");
    const auto kind7 = out.find("registration 3: kind 7, ");
    const auto kind2 = out.find("registration 4: kind 2, export tavo_plugin_get_dataprocessing_service_ust_q71");
    ASSERT_NE(kind1, std::string::npos) << out;
    // This check carries the order checks below: a missing text gives npos, the largest value, so
    // without it a lost kind 2 would pass as coming last. A lost kind 4 or 7 fails those
    // comparisons by itself.
    ASSERT_NE(kind2, std::string::npos) << out;
    EXPECT_LT(kind1, kind4);
    EXPECT_LT(kind4, kind7);
    EXPECT_LT(kind7, kind2);
    const auto druckvorlage = out.find("  Druckvorlage-Information = 2023_q71.xml*10.0\n");
    EXPECT_GT(druckvorlage, kind2) << "only the data-processing registration names the template";
    // The search hit starts at the two blanks of the indent, so the name itself begins 2 further
    // on. Equality means that no earlier place in the output mentions it.
    EXPECT_EQ(out.find("Druckvorlage-Information"), druckvorlage + 2) << "named once";
    EXPECT_EQ(out.find("Branch-Information"), std::string::npos);
    EXPECT_NE(out.find("  Veranlagungszeitraum = 2023\n"), std::string::npos) << out;
}

TEST(TavoHostCommandTest, ProcinfoPrintsOneValueOrTheWholeList)
{
    const CommandResult one = runInProcess({"procinfo", "allowPrinting"});
    EXPECT_EQ(one.exitCode, kExitOk) << one.err;
    EXPECT_EQ(one.out, "true\n");

    const CommandResult all = runInProcess({"procinfo"});
    ASSERT_EQ(all.exitCode, kExitOk) << all.err;
    // The whole text is compared, so a new, dropped or reordered entry in the plug-in's list has
    // to be repeated here.
    EXPECT_EQ(all.out,
              "isBetaVersion=false\n"
              "verfahren=KorvelErklaerung\n"
              "datenArt=USt\n"
              "allowNonAuthenticatedTransmission=false\n"
              "allowAuthenticatedTransmission=true\n"
              "allowPrinting=true\n"
              "allowFirstPagePrinting=false\n"
              "transformNutzdaten=true\n"
              "allowTransportSchluessel=false\n"
              "validateXmlFull=true\n");
}

TEST(TavoHostCommandTest, FailuresAndUsageErrorsAnswerTheirExitCodesWithOneLine)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // The first two rows are well-formed commands that fail while running; the others are refused
    // for their wording alone. The message is only a part of the expected line.
    const Case cases[] = {
        {{"procinfo", "allowMultipleData"}, kExitFailure, "has no key 'allowMultipleData'"},
        {{"info", "--plugin", "/nonexistent/libplugin.so"}, kExitFailure, "cannot load plug-in /nonexistent"},
        {{}, kExitUsage, "no command given"},
        {{"drucken"}, kExitUsage, "unknown command 'drucken'"},
        {{"info", "--verbose"}, kExitUsage, "unknown option '--verbose'"},
        {{"info", "extra"}, kExitUsage, "takes no argument"},
        {{"info", "--plugin"}, kExitUsage, "needs a path"},
        {{"procinfo", "a", "b"}, kExitUsage, "at most one KEY"},
    };
    for (const Case& c : cases) {
        const CommandResult r = runInProcess(c.args);
        // The empty argument list is one of the cases, and front() must not be called on it.
        const std::string what = c.args.empty() ? std::string("(no arguments)") : c.args.front();
        EXPECT_EQ(r.exitCode, c.exitCode) << what << ": " << r.err;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test for the prefix.
        EXPECT_EQ(r.err.rfind("tavo-host: ", 0), 0U) << what << ": " << r.err;
        // The first line end must also be the last character. An empty text would satisfy this
        // too, but it has already failed the message check above.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what << ": one line expected, got " << r.err;
    }
}

TEST(TavoHostCommandTest, HelpOfTheCommandAndOfEachSubcommand)
{
    // Help counts as success, so it goes to the normal output with exit code 0 and leaves the
    // error output empty.
    const std::vector<std::vector<std::string>> calls = {
        {"--help"}, {"-h"}, {"info", "--help"}, {"procinfo", "-h"}};
    for (const auto& args : calls) {
        const CommandResult r = runInProcess(args);
        EXPECT_EQ(r.exitCode, kExitOk) << args.front();
        EXPECT_EQ(r.out.rfind("usage: tavo-host", 0), 0U) << r.out;
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(runInProcess({"procinfo", "--help"}).out.find("procinfo [--plugin PATH] [KEY]"), std::string::npos);
}

// The built command as a separate process, with its default plug-in.
CommandResult runBinary(const std::string& arguments)
{
    // A writable array is needed, because mkdtemp replaces the six X in place with the name it
    // chose.
    char dir[] = "/tmp/tavo-host-test-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        return {-1, "", "mkdtemp failed"};
    }
    const std::string outFile = std::string(dir) + "/out";
    const std::string errFile = std::string(dir) + "/err";
    const std::string command =
        std::string("'") + Q71_TAVO_HOST + "' " + arguments + " >" + outFile + " 2>" + errFile;
    const int status = std::system(command.c_str());
    // A file that cannot be opened yields an empty text, so the caller's checks report the
    // failure.
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    };
    // The value from system() is a wait status, not the exit code, and has to be unpacked. The
    // files are read here, before they are removed.
    CommandResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outFile), slurp(errFile)};
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    // Removes the directory, which works only once both files in it are gone.
    std::remove(dir);
    return r;
}

// No plug-in path is given, so the command has to find its own default. The exit codes are written
// as numbers on purpose of comparison with what a calling script sees: 0 for success, 2 for a
// failed run and 64 for wrong usage.
TEST(TavoHostBinaryTest, RunsWithItsDefaultPluginAndAnswersExitCodes)
{
    const CommandResult info = runBinary("info");
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("registration 4: kind 2"), std::string::npos) << info.out;

    const CommandResult printing = runBinary("procinfo allowPrinting");
    EXPECT_EQ(printing.exitCode, 0) << printing.err;
    EXPECT_EQ(printing.out, "true\n");

    const CommandResult missing = runBinary("procinfo allowMultipleData");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("allowMultipleData"), std::string::npos) << missing.err;

    EXPECT_EQ(runBinary("frobnicate").exitCode, 64);
    EXPECT_EQ(runBinary("--help").exitCode, 0);
}

}  // namespace
}  // namespace tavo::host
