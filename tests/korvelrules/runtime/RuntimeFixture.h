#pragma once
// A small form, built from generated-style tables, and a recording logger for tests
// of the run time.

#include <memory>
#include <string>
#include <vector>

#include "korvelrules/engine/ILogger.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/runtime/MetaTables.h"

namespace runtimetest {

using namespace korvelrules_51_0;

// Containers: /Vorsatz, /USt2A, /USt2A/Allg, /USt2A/Liste (99 times), /USt2A/Liste/Pos,
// /Anh (no maximum), /UN (USB numbers up to 5). Fields: see RuntimeFixture.cpp.
const MetaAppDef& fixtureApp();
const MetaFeldDef* const* fixtureFeldTabellen();
const MetaContainerDef* fixtureContainer();

// A field record with empty texts and no flags, lists or annotations.
MetaFeldDef feldRecord(std::int32_t nr, const char* name, const char* pfad, std::int32_t max, std::int32_t typ,
                       const FormatDef* format);
// A text format of 1 to 20 code points.
const FormatDefString& textFormat();

// The fixture form, loaded, with ASCII 10, 13, 32..126 and a few Latin-1 letters and the
// euro sign as allowed characters.
std::unique_ptr<MetaDatenartVZApp> ladeFixture();
// One process-wide instance, as the generated validator keeps it.
const MetaDatenartVZApp& fixture();

// Keeps every line as "<level>: <text>"; levels are switched on one by one.
class RecordingLogger : public ILogger {
public:
    explicit RecordingLogger(bool alleAn = true) : debugAn(alleAn), infoAn(alleAn), traceAn(alleAn), warnAn(alleAn) {}
    void debug(const std::string& text) override { zeilen.push_back("debug: " + text); }
    void info(const std::string& text) override { zeilen.push_back("info: " + text); }
    void trace(const std::string& text) override { zeilen.push_back("trace: " + text); }
    void warn(const std::string& text) override { zeilen.push_back("warn: " + text); }
    void error(const std::string& text) override { zeilen.push_back("error: " + text); }
    void fatal(const std::string& text) override { zeilen.push_back("fatal: " + text); }
    bool isDebugEnabled() const override { return debugAn; }
    bool isInfoEnabled() const override { return infoAn; }
    bool isTraceEnabled() const override { return traceAn; }
    bool isWarnEnabled() const override { return warnAn; }
    bool isErrorEnabled() const override { return true; }
    bool isFatalEnabled() const override { return true; }

    bool enthaelt(const std::string& zeile) const;

    bool debugAn;
    bool infoAn;
    bool traceAn;
    bool warnAn;
    std::vector<std::string> zeilen;
};

} // namespace runtimetest
