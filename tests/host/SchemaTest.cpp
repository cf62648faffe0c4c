// The schemas of the plug-in as a host meets them: made through the export of
// the kind-7 registration, inflated, loaded into Xerces with every include
// resolved through the resolver (or the host's own base schemas), and used to
// validate deliveries.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <zlib.h>

#include "host/HostContext.h"
#include "host/PluginHost.h"
#include "host/PluginLibrary.h"
#include "host/SchemaValidator.h"
#include "host/TavoHostCommand.h"
#include "platform/tavoapi/IPluginHost.h"
#include "platform/tavoapi/IServices.h"
#include "support/TavoHostRun.h"

namespace tavo::host {
namespace {

namespace iface = plugin2::iface;

using InitializeFunc = bool (*)(iface::IPluginHost*);
using ResolverFactory = iface::ISchemaResolverService* (*)(iface::IHostContext*);

// The second block of this namespace further down uses the path too; unnamed namespaces in one
// translation unit are the same namespace.
const char* const kPluginPath = Q71_PLUGIN_PATH;

// Binary mode keeps the line ends as stored, which the multi-line replacements below rely on.
// Copying through the buffer does not set the input stream's own error flags, so the check
// afterwards catches a file that could not be opened.
std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(Q71_TEST_DATA_DIR) + "/host/schema/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw std::runtime_error("cannot read the fixture " + name);
    }
    return text.str();
}

// Replaces the first occurrence and throws when there is none. Returning the text unchanged would
// let a test go on with the plain delivery and pass or fail for the wrong reason.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at == std::string::npos) {
        throw std::runtime_error("the fixture holds no '" + from + "'");
    }
    return text.replace(at, from.size(), to);
}

// Puts the findings into one text, so that a comparison with the empty string prints them when it
// fails.
std::string joined(const std::vector<std::string>& findings)
{
    std::string text;
    for (const std::string& f : findings) {
        text += f + "\n";
    }
    return text;
}

// The tests of this suite share one loaded plug-in, one host, one resolver and one validator
// through static members. The validator therefore keeps its state from test to test, and a test
// must not change the shared objects in a way that others notice.
class PluginSchemaTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Each step needs the one before it: the library
    // supplies the initialize export, initializing fills the host with registrations, the
    // registration names the factory, and the factory makes the resolver that the validator works
    // on.
    static void SetUpTestSuite()
    {
        library_ = new PluginLibrary(kPluginPath);
        host_ = new PluginHost;
        ASSERT_TRUE(library_->require<InitializeFunc>("tavo_plugin2_initialize")(host_));
        const Registration* r = host_->findRegistration(iface::kServiceSchemaResolver);
        ASSERT_NE(r, nullptr);
        // The export name is taken from the registration rather than written here, so a
        // registration that names a wrong export fails the whole suite.
        resolver_ = library_->require<ResolverFactory>(r->factoryExportName)(new HostContext("schema"));
        ASSERT_NE(resolver_, nullptr);
        validator_ = new SchemaValidator(*resolver_);
    }

    // Deletes in reverse order of creation: the validator uses the resolver, and the resolver's
    // destructor is code of the plug-in, so the library has to go last. If the setup stopped
    // early, the remaining pointers are still null and deleting them does nothing.
    static void TearDownTestSuite()
    {
        delete validator_;
        delete resolver_;
        delete host_;
        delete library_;
    }

    static PluginLibrary* library_;
    static PluginHost* host_;
    static iface::ISchemaResolverService* resolver_;
    static SchemaValidator* validator_;
};

PluginLibrary* PluginSchemaTest::library_ = nullptr;
PluginHost* PluginSchemaTest::host_ = nullptr;
iface::ISchemaResolverService* PluginSchemaTest::resolver_ = nullptr;
SchemaValidator* PluginSchemaTest::validator_ = nullptr;

TEST_F(PluginSchemaTest, NamesTheMainSchemaAndTheLabel)
{
    std::string name;
    ASSERT_TRUE(resolver_->getMainSchemaName(name));
    EXPECT_EQ(name, "korvel11_Q71_2023_extern.xsd");
    // The preset value shows that a refused call leaves the caller's string alone.
    name = "unberuehrt";
    EXPECT_FALSE(resolver_->getSecondSchemaName(name));
    EXPECT_EQ(name, "unberuehrt");
    EXPECT_EQ(resolver_->getLabel(), "USt (10.0-41.2-1)");
    EXPECT_EQ(resolver_->getExtraText(), "");
}

TEST_F(PluginSchemaTest, ResolvesTheThreeSchemasAsZlibWithTheirSizes)
{
    struct Expected {
        const char* name;
        const char* content;  // a piece of the inflated text
    };
    const Expected expected[] = {
        {"korvel11_Q71_2023_extern.xsd", "<xs:element name=\"Korvel\">"},
        {"Q71-2023.xsd", "<xs:attribute name=\"version\" type=\"xs:string\" use=\"required\" fixed=\"2023\"/>"},
        {"Q71-2023-Nutzdaten.xsd", "<xs:import namespace=\"http://www.example.invalid/korvel/korvelerklaerung/"
                                   "ust/q71/v2023\""},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        // The pointer receives a view of the plug-in's data, so nothing is freed here.
        const unsigned char* daten = nullptr;
        unsigned int groesse = 0;
        unsigned int groesseGepackt = 0;
        ASSERT_TRUE(resolver_->resolveSchema(e.name, daten, groesse, groesseGepackt));
        ASSERT_NE(daten, nullptr);
        EXPECT_EQ(daten[0], 0x78) << "zlib header";
        // The argument order differs from resolveSchema: here the packed size comes first and the
        // plain size second. Swapping them would misstate both the input length and the expected
        // output length.
        const std::string text = inflateZlib(daten, groesseGepackt, groesse);
        EXPECT_NE(text.find(e.content), std::string::npos);
    }
    const unsigned char* daten = nullptr;
    // Both sizes start at 5 to show what a refused call writes: the plain size is set to 0, the
    // packed size keeps its old value. A caller must go by the return value and not by the packed
    // size. The name differs from a known one in the case of its first letter alone, so names are
    // matched case-sensitively.
    unsigned int groesse = 5;
    unsigned int groesseGepackt = 5;
    EXPECT_FALSE(resolver_->resolveSchema("q71-2023.xsd", daten, groesse, groesseGepackt));
    EXPECT_EQ(groesse, 0U);
    EXPECT_EQ(groesseGepackt, 5U);
}

TEST_F(PluginSchemaTest, LoadsEveryIncludeThroughTheResolverOrTheHost)
{
    validator_->load();
    std::vector<std::string> locations;
    for (const auto& entry : validator_->resolvedSchemas()) {
        locations.push_back(entry.first);
    }
    // The comparison is exact in content and order; the list is sorted by byte value, which puts
    // the dots before the capital Q and that before the small k. Locations stay as the including
    // schema writes them, so the payload schema appears with its leading dot and slash although
    // the resolver knows it without.
    EXPECT_EQ(locations, (std::vector<std::string>{
                             "../../../KorvelBasisSchema/Schema/ndh000011.xsd",
                             "../../../KorvelBasisSchema/Schema/th000011_extern.xsd",
                             "./Q71-2023-Nutzdaten.xsd",
                             "Q71-2023.xsd",
                             "korvel11_Q71_2023_extern.xsd",
                         }));
}

TEST_F(PluginSchemaTest, AcceptsAWellFormedDelivery)
{
    const std::string delivery = readFixture("delivery.xml");
    EXPECT_EQ(joined(validator_->validate(delivery)), "");
    // A byte-order mark and CR LF line ends change nothing.
    std::string crlf;
    // Puts a carriage return before each line feed, so a line end of one byte becomes two.
    for (char c : delivery) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    EXPECT_EQ(joined(validator_->validate("\xEF\xBB\xBF" + crlf)), "");
}

// The example with the typical mistakes must validate as well: its mistakes are found by the
// plug-in's rules when it is processed, not by the schemas.
TEST_F(PluginSchemaTest, EveryExampleDeliveryValidates)
{
    for (const char* name :
         {"ust2023-kleines-unternehmen.xml", "ust2023-fiskalvertreter.xml", "ust2023-typische-fehler.xml"}) {
        std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Checked after reading, so that a missing example stops the test with its name instead of
        // an empty document being validated.
        ASSERT_TRUE(in) << "cannot read the example " << name;
        EXPECT_EQ(joined(validator_->validate(text.str())), "") << name;
    }
}

TEST_F(PluginSchemaTest, RefusesDeliveriesThatBreakTheSchemas)
{
    // The texts are std::string and not plain pointers because the last row carries a NUL byte in
    // the middle, which the explicit length 6 preserves.
    struct Case {
        const char* what;
        std::string from;
        std::string to;
    };
    // A row changes one spot of an otherwise valid delivery, so the findings can be traced to that
    // change. The pattern must occur in the fixture, and its first occurrence must be the intended
    // one.
    const Case cases[] = {
        {"declaration version", "version=\"2023\" art", "version=\"2022\" art"},
        {"unknown field", "<E3000901>", "<E3000999>x</E3000999><E3000901>"},
        {"field in the wrong group", "<E3001101>Hauptstraße 5</E3001101>", "<E3000601>1</E3000601>"},
        {"groups out of order", "<USt2A>", "<Vorsatz/><USt2A>"},
        {"decimal point", "47500,00", "47500.00"},
        {"plus sign", "<E3004401>12000", "<E3004401>+12000"},
        {"negative where none is allowed", "</Ums_erm>", "</Ums_erm><Ums_erm0><E3002801>-5</E3002801></Ums_erm0>"},
        {"yes field holding no", "<E3007301>1", "<E3007301>2"},
        {"yes/no field holding X", "<Bescheid>2", "<Bescheid>X"},
        {"date pattern", "01.03.2023", "2023-03-01"},
        {"tax number length", "9198011310010", "919801131001"},
        {"attribute the reader refuses", "<Ang_Grdst alias=\"zwei\">", "<Ang_Grdst farbe=\"rot\">"},
        {"two declarations in one block", "</Q71>\n      </Nutzdaten>",
         "</Q71><Q71 xmlns=\"http://www.example.invalid/korvel/korvelerklaerung/ust/q71/v2023\" version=\"2023\"/>"
         "\n      </Nutzdaten>"},
        {"header without receiver", "<Empfaenger id=\"F\">2801</Empfaenger>", ""},
        {"envelope without transfer header", "<TransferHeader version=\"11\">", "<Unbekannt version=\"11\">"},
        {"foreign root", "<Korvel xmlns=\"http://www.example.invalid/korvelxml/schema/v11\"",
         "<Korvel xmlns=\"http://www.example.invalid/korvelxml/schema/v12\""},
        {"document type", "<Korvel ", "<!DOCTYPE Korvel [<!ENTITY a \"b\">]><Korvel "},
        {"NUL byte", "erste", std::string("er\0ste", 6)},
    };
    const std::string delivery = readFixture("delivery.xml");
    for (const Case& c : cases) {
        const auto findings = validator_->validate(replaced(delivery, c.from, c.to));
        // Any finding will do; the wording is left open since it comes from the validation and not
        // from the test.
        EXPECT_FALSE(findings.empty()) << c.what;
    }
}

TEST_F(PluginSchemaTest, RepeatedGroupsStopAt99)
{
    const std::string einz = "<Einz><E3300201>X</E3300201></Einz>";
    std::string many;
    // Builds 99 groups, the highest number still allowed.
    for (int i = 0; i < 99; ++i) {
        many += einz;
    }
    const std::string delivery = readFixture("delivery.xml");
    // Covers both groups of the fixture, including the line break and indentation between them.
    // With both replaced, the delivery holds exactly 99 groups, and one more makes 100, which must
    // be refused.
    const std::string from = "<Einz><E3300201>Alpha AG</E3300201><E3300204>1000</E3300204></Einz>\n"
                             "              <Einz><E3300201>Beta KG</E3300201><E3300204>-20</E3300204></Einz>";
    EXPECT_EQ(joined(validator_->validate(replaced(delivery, from, many))), "");
    EXPECT_FALSE(validator_->validate(replaced(delivery, from, many + einz)).empty());
}

// Far more siblings than the 99 allowed must come back as ordinary findings and not as an
// exception or a crash.
TEST_F(PluginSchemaTest, HundredThousandSiblingsEndInFindings)
{
    std::string siblings;
    for (int i = 0; i < 100000; ++i) {
        siblings += "<Einz/>";
    }
    EXPECT_FALSE(validator_->validate(replaced(readFixture("delivery.xml"), "<Einz>", siblings + "<Einz>")).empty());
}

TEST_F(PluginSchemaTest, HundredThousandLevelsEndInFindings)
{
    // The elements are never closed, so the document is broken in more than one way; the test asks
    // that the depth limit is the last thing reported.
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    const auto findings = validator_->validate(replaced(readFixture("delivery.xml"), "<Einz>", deep + "<Einz>"));
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.back(), "the elements nest deeper than 256 levels");
}

TEST_F(PluginSchemaTest, TenMegabyteValueAndTruncationAreHandled)
{
    const std::string delivery = readFixture("delivery.xml");
    // This makes 10485760 bytes of plain letters, followed by a character of four UTF-8 bytes. The
    // long value must be accepted in full.
    const std::string big(10 * 1024 * 1024, 'x');
    EXPECT_EQ(joined(validator_->validate(replaced(delivery, "Alpha AG", big + "\xF0\x9F\x98\x80"))), "");
    // A document cut in half must yield findings; an exception would fail the test.
    EXPECT_FALSE(validator_->validate(delivery.substr(0, delivery.size() / 2)).empty()) << "truncated";
}

// A resolver over schemas made up in the test, to reach the locations a
// plug-in's own schemas never name.
class FixtureResolver : public iface::ISchemaResolverService {
public:
    // compressBound gives the largest size the packed data can reach, and compress then overwrites
    // length with the size really used. The second resize cuts the buffer to that, so its size can
    // be handed out as the packed size.
    explicit FixtureResolver(const std::string& mainText)
    {
        uLongf length = compressBound(mainText.size());
        packed_.resize(length);
        compress(packed_.data(), &length, reinterpret_cast<const Bytef*>(mainText.data()), mainText.size());
        packed_.resize(length);
        plainSize_ = static_cast<unsigned int>(mainText.size());
    }
    ~FixtureResolver() override;

    bool getMainSchemaName(std::string& name) const override
    {
        name = "main.xsd";
        return true;
    }
    bool getSecondSchemaName(std::string&) const override { return false; }
    // Behaves like the plug-in's resolver for an unknown name: the plain size becomes 0, while the
    // pointer and the packed size stay untouched. For the known name the pointer leads into this
    // object's buffer, so it is valid as long as the resolver lives.
    bool resolveSchema(const std::string& name, const unsigned char*& daten, unsigned int& groesse,
                       unsigned int& groesseGepackt) const override
    {
        groesse = 0;
        if (name != "main.xsd") {
            return false;
        }
        daten = packed_.data();
        groesse = plainSize_;
        groesseGepackt = static_cast<unsigned int>(packed_.size());
        return true;
    }
    std::string getLabel() const override { return "NN"; }
    std::string getExtraText() const override { return ""; }
    iface::IHostContext* getHostContext() override { return nullptr; }
    const iface::IHostContext* getHostContext() const override { return nullptr; }

private:
    std::vector<unsigned char> packed_;
    unsigned int plainSize_ = 0;
};

FixtureResolver::~FixtureResolver() = default;

TEST(SchemaValidatorTest, ResolvesNoLocationOutsideThePluginAndTheHost)
{
    // The list holds an absolute path, a parent folder, a web address, a file address, a bare
    // unknown name, and a path that starts like the host's base schemas but names none of them.
    // The last shows that the folder prefix alone is not enough.
    for (const char* location : {"/etc/hostname", "../other/main.xsd", "http://www.example.invalid/x.xsd",
                                 "file:///etc/hostname", "unknown.xsd",
                                 "../../../KorvelBasisSchema/Schema/nichtda.xsd"}) {
        SCOPED_TRACE(location);
        // The main schema consists of a single include of the tried location, so loading depends
        // on that location and nothing else.
        FixtureResolver resolver(std::string("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                             "<xs:include schemaLocation=\"") +
                                 location + "\"/></xs:schema>");
        SchemaValidator validator(resolver);
        try {
            validator.load();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            // The message has to name the location, so that the user can tell which include was
            // refused.
            EXPECT_NE(std::string(e.what()).find(location), std::string::npos) << e.what();
        }
    }
}

// The schema has no closing tag and an element without a name. Validating without a call to load
// before it must still meet the broken schema, and the problem is thrown, whereas problems of a
// delivery are returned as findings.
TEST(SchemaValidatorTest, ReportsABrokenMainSchema)
{
    FixtureResolver resolver("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/>");
    SchemaValidator validator(resolver);
    EXPECT_THROW(validator.validate("<a/>"), std::runtime_error);
}

testing::CommandResult runInProcess(const std::vector<std::string>& args)
{
    return testing::runTavoHostInProcess(args, kPluginPath);
}

TEST(TavoHostSchemaTest, PrintsASchemaInflatedAndTheOverviewWithoutName)
{
    // With a name, the command prints the schema text itself, so the output must begin with the
    // XML declaration and hold no heading before it.
    const testing::CommandResult one = runInProcess({"schema", "Q71-2023-Nutzdaten.xsd"});
    ASSERT_EQ(one.exitCode, kExitOk) << one.err;
    EXPECT_EQ(one.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0U) << one.out;
    EXPECT_NE(one.out.find("<xs:complexType name=\"NutzdatenCType\">"), std::string::npos) << one.out;

    const testing::CommandResult all = runInProcess({"schema"});
    ASSERT_EQ(all.exitCode, kExitOk) << all.err;
    // Without a name, the overview starts with these lines in this order; a plug-in without a
    // second schema shows as (none).
    EXPECT_EQ(all.out.rfind("main schema: korvel11_Q71_2023_extern.xsd\nsecond schema: (none)\n"
                            "label: USt (10.0-41.2-1)\n",
                            0),
              0U)
        << all.out;
    EXPECT_NE(all.out.find("  Q71-2023.xsd ("), std::string::npos) << all.out;
}

// A name the plug-in does not know is a failure at run time, while a second name or an unknown
// option is a usage error. On failure the standard output stays empty, so nothing can be mistaken
// for a schema.
TEST(TavoHostSchemaTest, UnknownNameFailsAndExtraArgumentsAreUsageErrors)
{
    const testing::CommandResult unknown = runInProcess({"schema", "q71-2023.xsd"});
    EXPECT_EQ(unknown.exitCode, kExitFailure);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("resolves no schema 'q71-2023.xsd'"), std::string::npos) << unknown.err;
    EXPECT_EQ(runInProcess({"schema", "a", "b"}).exitCode, kExitUsage);
    EXPECT_EQ(runInProcess({"schema", "--bogus"}).exitCode, kExitUsage);
    const testing::CommandResult help = runInProcess({"schema", "--help"});
    EXPECT_EQ(help.exitCode, kExitOk);
    EXPECT_EQ(help.out.rfind("usage: tavo-host schema", 0), 0U) << help.out;
}

}  // namespace
}  // namespace tavo::host

namespace tavo::host {
namespace {

TEST(TavoHostSelectlistTest, TakesAtMostOneFieldAndHasHelp)
{
    EXPECT_EQ(testing::runTavoHostInProcess({"selectlist", "a", "b"}, kPluginPath).exitCode, kExitUsage);
    const testing::CommandResult help = testing::runTavoHostInProcess({"selectlist", "-h"}, kPluginPath);
    EXPECT_EQ(help.exitCode, kExitOk);
    EXPECT_EQ(help.out.rfind("usage: tavo-host selectlist", 0), 0U) << help.out;
}

TEST(TavoHostSelectlistTest, TheFormHasNoSelectList)
{
    // Two fields of the form, a call without a field and an unknown field must all give the same
    // answer. The result code goes to the standard output even though the exit code reports a
    // failure.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"selectlist", "E3002203"},
                                                 std::vector<std::string>{"selectlist", "/Vorsatz/OrdNrArt"},
                                                 std::vector<std::string>{"selectlist"},
                                                 std::vector<std::string>{"selectlist", "E9999999"}}) {
        const testing::CommandResult r = testing::runTavoHostInProcess(args, kPluginPath);
        EXPECT_EQ(r.exitCode, kExitFailure) << args.back();
        EXPECT_EQ(r.out, "result 610001008\n") << args.back();
    }
}

// Looks the names up without calling them, so a missing export shows by its name here rather than
// as a failure inside another test.
TEST(PluginExportsTest, BothFactoryExportsAreVisible)
{
    const PluginLibrary library(kPluginPath);
    for (const char* name :
         {"tavo_plugin_get_schema_resolver_service_ust_q71", "tavo_plugin_get_selectlistservice_ust_q71"}) {
        EXPECT_NE(library.findSymbol(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace tavo::host
