/*
 * Runs one delivery through a plug-in's data-processing service and reports the outcome. The
 * arguments become options, the options become settings and control data, and host services are
 * installed before the plug-in is loaded. The service then reads, processes, optionally prints and
 * writes, in that order, with the same data object passed to each step. Findings gather in a
 * collector, which is printed as text or JSON at the end. Usage errors and failures leave as
 * exceptions, while result codes from the service are kept and mapped to the exit code.
 */
#include "host/ProcessCommand.h"

#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "host/ControlData.h"
#include "host/HostFileSystem.h"
#include "host/HostHersteller.h"
#include "host/HostKeyChecker.h"
#include "host/HostProgress.h"
#include "host/HostSettings.h"
#include "host/LandesDaten.h"
#include "host/PluginServices.h"
#include "host/PrintControl.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "platform/print2/PrintService.h"
#include "platform/tavoapi/IPluginHost.h"
#include "platform/tavoapi/IServices.h"

namespace tavo::host {

namespace iface = plugin2::iface;

// Option names, the default log level and the exit codes are repeated here by hand, so a change in
// parse, ProcessOptions or exitCode needs a matching change in this text.
const char* const kProcessHelp =
    "usage: tavo-host process DELIVERY.xml [--out FILE] [--json] [--hints]\n"
    "                         [--pdf FILE] [--preview] [--no-pdf-file]\n"
    "                         [--test-date yyyyMMddHHmmss] [--set KEY=VALUE]\n"
    "                         [--log-level N] [--plugin PATH]\n"
    "\n"
    "Creates the plug-in's data-processing service through the export of the\n"
    "kind-2 registration and has it read, process and write back the delivery.\n"
    "Prints the three result codes, every finding (kind, ticket, field, indices,\n"
    "rule path, rule id, text), the numbered errors, the telephone reference and\n"
    "the order key.\n"
    "\n"
    "options:\n"
    "  --out FILE        writes the rewritten delivery to FILE (when writing succeeds)\n"
    "  --json            prints one JSON object instead of text, with the transfer header's\n"
    "                    receiver and the rewritten delivery\n"
    "  --hints           runs the hint rules too (else the error rules only)\n"
    "  --pdf FILE        prints the delivery after processing, one PDF per data block\n"
    "                    (several blocks: '%t' in FILE stands for the data ticket)\n"
    "  --preview         prints a preview\n"
    "  --no-pdf-file     prints without writing a PDF file\n"
    "  --test-date DATE  the test date of the rules; marks the call as a test case\n"
    "  --set KEY=VALUE   a host setting (repeatable)\n"
    "  --log-level N     writes the plug-in's log lines from level N on (default 3)\n"
    "  --plugin PATH     the plug-in library (default: the one built with this host)\n"
    "  -h, --help        this text\n"
    "\n"
    "Exit codes: 0 when processing answers 0 or 610001003, 1 for 610001002,\n"
    "2 for any other code or a failure, 64 for a usage error.\n";

// The plug-in hands its setting keys over masked; this is its test-date key.
const char* const kTestDatumEinstellung = "2EA664EA4F4F95FC48DB";

namespace {

// These two process results get an exit code of their own choosing in exitCode; other nonzero
// results end as 2.
constexpr int kPlausibilisierungsfehler = 610001002;
constexpr int kNurHinweise = 610001003;

// The defaults hold for options that are not given. An empty string means "not given" for the
// paths and the test date, so no separate flags are kept for them.
struct ProcessOptions {
    bool help = false;
    std::string delivery;
    std::string out;
    bool json = false;
    bool hints = false;
    std::string testDate;
    std::vector<std::string> settings;
    int logLevel = 3;
    std::string plugin;
    DruckWunsch druck;
};

// Advances the caller's index onto the value, so the loop in parse does not see it as an argument
// again. The value is taken as it stands, even with a leading dash: "--out --json" names a file
// "--json".
std::string requireValue(const std::vector<std::string>& args, std::size_t& i)
{
    if (i + 1 >= args.size()) {
        throw std::invalid_argument("option " + args[i] + " of 'process' needs a value");
    }
    return args[++i];
}

ProcessOptions parse(const std::vector<std::string>& args, const std::string& defaultPlugin)
{
    ProcessOptions o;
    o.plugin = defaultPlugin;
    // Index 0 holds the command name. A repeated option with a single value keeps the last one,
    // while each --set adds another entry.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "--out") {
            o.out = requireValue(args, i);
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--hints") {
            o.hints = true;
        } else if (arg == "--pdf") {
            o.druck.pdfPfad = requireValue(args, i);
        } else if (arg == "--preview") {
            o.druck.vorschau = true;
        } else if (arg == "--no-pdf-file") {
            o.druck.ohnePdfDatei = true;
        } else if (arg == "--test-date") {
            o.testDate = requireValue(args, i);
        } else if (arg == "--set") {
            o.settings.push_back(requireValue(args, i));
        } else if (arg == "--plugin") {
            o.plugin = requireValue(args, i);
        } else if (arg == "--log-level") {
            const std::string level = requireValue(args, i);
            // Requiring exactly one character from '0' to '4' makes the subtraction below
            // sufficient as a conversion: "3" gives 3, while "03", "5" and an empty value are
            // refused.
            if (level.size() != 1 || level[0] < '0' || level[0] > '4') {
                throw std::invalid_argument("--log-level takes a level from 0 to 4, got '" + level + "'");
            }
            o.logLevel = level[0] - '0';
        } else if (!arg.empty() && arg[0] == '-') {
            throw std::invalid_argument("unknown option '" + arg + "' of 'process'");
        } else if (o.delivery.empty()) {
            o.delivery = arg;
        } else {
            throw std::invalid_argument("'process' takes one DELIVERY, got '" + arg + "' too");
        }
    }
    // Help is answered before the required arguments are checked, so "process --help" works
    // without a delivery. Unknown options still throw, since the loop has run to its end by now.
    if (o.help) {
        return o;
    }
    if (o.delivery.empty()) {
        throw std::invalid_argument("'process' needs a DELIVERY.xml");
    }
    if (o.plugin.empty()) {
        throw std::invalid_argument("no plug-in given; use --plugin PATH");
    }
    return o;
}

// Binary mode keeps line endings as they are, so byte offsets into the delivery match the file's
// content.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The codes of the service calls. The print code means something only when printed is set;
// otherwise the output leaves it out and exitCode ignores it.
struct Results {
    int read = 0;
    int process = 0;
    int write = 0;
    bool printed = false;
    int print = 0;
};

const char* kindText(const Finding& f)
{
    return f.kind == Finding::Kind::kError ? "error" : "hint";
}

// Strings from the records go through textLine, which keeps each finding, numbered error and
// reference on one output line. The usb part appears only when it is filled.
void printText(const Results& r, const ResultCollector& c, std::ostream& out)
{
    out << "read: " << r.read << "\nprocess: " << r.process << "\nwrite: " << r.write << '\n';
    if (r.printed) {
        out << "print: " << r.print << '\n';
    }
    for (const Finding& f : c.findings()) {
        const FehlerRecord& rec = f.record;
        out << kindText(f) << ": ticket " << textLine(rec.nutzdatenTicket) << ", field " << textLine(rec.feld)
            << ", indices " << textLine(rec.ersterIndex) << '/' << textLine(rec.letzterIndex);
        if (!rec.usb.empty()) {
            out << ", usb " << textLine(rec.usb);
        }
        out << ", rule " << textLine(rec.regelPfad) << ' ' << textLine(rec.regelId) << ": " << textLine(rec.text)
            << '\n';
    }
    for (const NumberedError& e : c.numberedErrors()) {
        out << "numbered error: ticket " << textLine(e.nutzdatenTicket) << ", number " << e.nummer << '\n';
    }
    for (const BlockText& t : c.teleNummern()) {
        out << "telephone reference: ticket " << textLine(t.nutzdatenTicket) << ", " << textLine(t.text) << '\n';
    }
    for (const BlockText& t : c.ordnungsbegriffe()) {
        out << "order key: ticket " << textLine(t.nutzdatenTicket) << ", " << textLine(t.text) << '\n';
    }
}

// Puts one space between the texts of the blocks: "A" and "B" give "A B". An empty list gives an
// empty string.
std::string joined(const std::vector<BlockText>& texts)
{
    std::string all;
    for (const BlockText& t : texts) {
        all += (all.empty() ? "" : " ") + t.text;
    }
    return all;
}

// The transfer header's receiver as the plug-in set it, and the rewritten
// delivery when it was written.
struct Ausgabe {
    std::string empfaengerId;
    std::string empfaenger;
    std::string lieferung;
};

// Writes a single object on one line. The print key is present only after a print run, whereas the
// other keys appear even when their values are empty.
void printJson(const Results& r, const ResultCollector& c, const Ausgabe& a, std::ostream& out)
{
    out << "{\"read\": " << r.read << ", \"process\": " << r.process << ", \"write\": " << r.write;
    if (r.printed) {
        out << ", \"print\": " << r.print;
    }
    out << ", \"findings\": [";
    // Empty before the first element and a comma afterwards, so no trailing comma arises; it is
    // reset for the second array.
    const char* separator = "";
    for (const Finding& f : c.findings()) {
        const FehlerRecord& rec = f.record;
        out << separator << "{\"kind\": \"" << kindText(f) << "\", \"ticket\": " << jsonString(rec.nutzdatenTicket)
            << ", \"feld\": " << jsonString(rec.feld) << ", \"ersterIndex\": " << jsonString(rec.ersterIndex)
            << ", \"letzterIndex\": " << jsonString(rec.letzterIndex) << ", \"usb\": " << jsonString(rec.usb)
            << ", \"regelPfad\": " << jsonString(rec.regelPfad) << ", \"regelId\": " << jsonString(rec.regelId)
            << ", \"text\": " << jsonString(rec.text) << '}';
        separator = ", ";
    }
    out << "], \"numberedErrors\": [";
    separator = "";
    for (const NumberedError& e : c.numberedErrors()) {
        out << separator << "{\"ticket\": " << jsonString(e.nutzdatenTicket) << ", \"number\": " << e.nummer << '}';
        separator = ", ";
    }
    out << "], \"teleNummer\": " << jsonString(joined(c.teleNummern()))
        << ", \"ordnungsbegriff\": " << jsonString(joined(c.ordnungsbegriffe()))
        << ", \"transferHeader\": {\"empfaengerId\": " << jsonString(a.empfaengerId)
        << ", \"empfaenger\": " << jsonString(a.empfaenger) << "}, \"delivery\": " << jsonString(a.lieferung)
        << "}\n";
}

// A failed print outranks the process result: process 0 with a nonzero print code gives 2. The
// read and write codes have no influence here; they are only reported.
int exitCode(const Results& r)
{
    if (r.printed && r.print != 0) {
        return 2;
    }
    const int process = r.process;
    if (process == 0 || process == kNurHinweise) {
        return 0;
    }
    return process == kPlausibilisierungsfehler ? 1 : 2;
}

}  // namespace

// Backslashes pass unchanged, so the result is meant for reading and cannot be decoded back
// unambiguously.
std::string textLine(const std::string& text)
{
    std::ostringstream line;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the
        // control-character test. The cast keeps them out of it, so UTF-8 text passes through
        // intact.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n':
            line << "\\n";
            break;
        case '\r':
            line << "\\r";
            break;
        case '\t':
            line << "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                // Byte 0x1B becomes \x1b. The width applies to one output only and has to be set
                // each time, while the number base persists and is put back to decimal.
                line << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte) << std::dec;
            } else {
                line << c;
            }
        }
    }
    return line.str();
}

// Quotes and backslashes must be escaped for the literal to stay valid. Bytes from 0x80 up are
// copied without a check, so the output is valid UTF-8 only if the input is.
std::string jsonString(const std::string& text)
{
    std::ostringstream json;
    json << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            json << "\\\"";
            break;
        case '\\':
            json << "\\\\";
            break;
        case '\n':
            json << "\\n";
            break;
        case '\r':
            json << "\\r";
            break;
        case '\t':
            json << "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                json << "\\u" << std::hex << std::setw(4) << std::setfill('0') << static_cast<int>(byte) << std::dec;
            } else {
                json << c;
            }
        }
    }
    json << '"';
    return json.str();
}

int runProcessCommand(const std::vector<std::string>& args, const std::string& defaultPlugin, HostLogger& logger,
                      std::ostream& out, std::ostream& /*err*/)
{
    // Nothing has been installed yet, so a usage error thrown here needs no cleanup, and help
    // returns without loading a plug-in.
    const ProcessOptions o = parse(args, defaultPlugin);
    if (o.help) {
        out << kProcessHelp;
        return 0;
    }
    logger.setMinLevel(o.logLevel);
    HostSettings settings;
    for (const std::string& pair : o.settings) {
        settings.setPair(pair);
    }
    ControlSettings control;
    control.plausibilisierung = true;
    control.hinweisregelnGewaehlt = o.hints;
    if (!o.testDate.empty()) {
        settings.set(kTestDatumEinstellung, o.testDate);
        control.testfall = true;
    }
    // The same condition as in setzeDruckwunsch, so the print call below happens exactly when the
    // control settings announce a print.
    const bool drucken = !o.druck.pdfPfad.empty() || o.druck.ohnePdfDatei;
    setzeDruckwunsch(control, o.druck);
    // The host services must be in place before the plug-in loads, as its initialization already
    // runs inside the PluginServices constructor.
    installSettings(&settings);
    installFileSystem();
    installKeyChecker();
    installHersteller(&referenzHersteller());
    ProgressRecorder progress;
    installProgress(&progress);
    // Takes the installed services back on a normal return and on exceptions from later steps.
    // Locals are destroyed in reverse order, so the service and the plug-in are gone before this
    // runs, and settings and progress, declared earlier, still exist.
    struct Withdraw {
        ~Withdraw()
        {
            installProgress(nullptr);
            withdrawSettings();
            withdrawFileSystem();
            withdrawKeyChecker();
            installHersteller(nullptr);
        }
    } withdraw;

    PluginServices plugin(o.plugin);
    // Declared after plugin, so the service is destroyed while its library is still loaded. The
    // same holds for the data objects below, including what the plug-in hands to them.
    auto service = plugin.create<iface::IKorvelDataProcessingService>(iface::kServiceDataProcessing, "process");
    const std::string lieferung = readFile(o.delivery);
    auto steuerung = std::make_unique<ControlData>(control);
    // A delivery without a transfer header passes null on, and the run continues.
    steuerung->setUebertragungsdaten(leseUebertragungsdaten(lieferung));
    ProcessingData daten(lieferung, std::move(steuerung));
    LandesDaten landesDaten;
    ResultCollector collector;
    Results r;
    // No code stops the sequence: processing and writing are called even after a nonzero read
    // result, and the report shows each code.
    r.read = service->readData(&daten, &collector);
    r.process = service->processData(&daten, &landesDaten, &collector);
    if (drucken) {
        // The print service lives only for this call and is passed by address, without ownership.
        print2::PrintService druckDienst;
        r.printed = true;
        r.print = service->printData(&daten, &landesDaten, &druckDienst);
    }
    r.write = service->writeData(&daten, &collector, 0);
    // The file is touched only after a successful write step, so a failed one leaves an existing
    // file as it was.
    if (!o.out.empty() && r.write == 0) {
        std::ofstream file(o.out, std::ios::binary);
        file << daten.rewrittenDelivery();
        // A failed open leaves the stream in an error state, so this test after the output covers
        // that case too.
        if (!file) {
            throw std::runtime_error("cannot write " + o.out);
        }
    }
    if (o.json) {
        Ausgabe ausgabe;
        // The cast gives null for an absent header or one of another type; the receiver fields
        // then stay empty.
        if (const auto* header = dynamic_cast<const TransferHeader*>(daten.getControlData()->getTransferHeader())) {
            ausgabe.empfaengerId = header->empfaengerId;
            ausgabe.empfaenger = header->empfaenger;
        }
        if (r.write == 0) {
            ausgabe.lieferung = daten.rewrittenDelivery();
        }
        printJson(r, collector, ausgabe, out);
    } else {
        printText(r, collector, out);
    }
    return exitCode(r);
}

}  // namespace tavo::host
