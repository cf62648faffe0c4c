// A small form shaped like the annual VAT return and a harness that runs rule bodies on
// a real validation run (formal check first, then the rule body on the rule context).

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IValidatorIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/RuntimeController.h"

namespace ctxtest {

using namespace korvelrules_51_0;

// Containers /Vorsatz, /USt2A, /USt2A/Allg, /FV, /FV/Liste (99 times), /UN.
// Fields (path -> unique name):
//   /Vorsatz/AbsName           AbsName    text
//   /USt2A/Allg/E3000601       E3000601   amount, no negatives
//   /USt2A/Allg/E3000602       E3000602   amount, negatives allowed
//   /USt2A/Allg/E3000701       E3000701   date dd.MM.yyyy
//   /USt2A/Allg/E3000801       E3000801   text
//   /USt2A/Allg/E3000901       E3000901   date range dd.MM.yyyy-dd.MM.yyyy
//   /USt2A/Allg/E3001001       E3001001   date dd.MM.yyyy, partially known
//   /FV/Liste/E3300201         E3300201   amount, no negatives, one per repetition
//   /FV/Liste/E3300202         E3300202   text
//   /UN/E4000101               E4000101   text
//   /USt2A/Allg/E3000811       E3000811   text of up to 99999 code points
//   /USt2A/Allg/E3001101       E3001101   range of months MM.yyyy-MM.yyyy
const MetaDatenartVZApp& form();

struct Befund {
    int art; // 0 error, 1 hint, 2 info
    std::string regelPfad;
    std::string regelId;
    RtExternalIdentifier feld;
    std::string text;
};

class Befunde : public IErgebnis {
public:
    ~Befunde() override;
    void addInfo(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                 const std::string& text) override;
    void addHinweis(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                    const std::string& text) override;
    void addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                   const std::string& text) override;
    int getAnzahlFehler() const override;

    // Findings other than those of the formal check.
    std::vector<Befund> regelBefunde() const;

    std::vector<Befund> alle;
};

class StillerLogger : public ILogger {
public:
    ~StillerLogger() override;
    void debug(const std::string& text) override { zeilen.push_back(text); }
    void info(const std::string&) override {}
    void trace(const std::string&) override {}
    void warn(const std::string&) override {}
    void error(const std::string& text) override { zeilen.push_back(text); }
    void fatal(const std::string&) override {}
    bool isDebugEnabled() const override { return debugAn; }
    bool isInfoEnabled() const override { return false; }
    bool isTraceEnabled() const override { return false; }
    bool isWarnEnabled() const override { return false; }
    bool isErrorEnabled() const override { return true; }
    bool isFatalEnabled() const override { return true; }

    bool debugAn = false;
    std::vector<std::string> zeilen;
};

// A rule set whose rules are plain functions of the rule context.
class Regelmenge : public IValidatorIntern {
public:
    using Regel = std::function<void(RuntimeController&)>;
    explicit Regelmenge(std::vector<Regel> regeln) : regeln_(std::move(regeln)) {}
    ~Regelmenge() override;
    void init(RuntimeController*) override {}
    void pruefeRegeln(RuntimeController* controller, const ValidierungsModus*) override;

private:
    std::vector<Regel> regeln_;
};

// The declaration's values: path, indices, value (USB -2).
struct Wert {
    std::string pfad;
    std::vector<long> indices;
    std::string text;
};

// One validation run over the values; the rules see the run state after the formal check.
struct Lauf {
    explicit Lauf(const std::vector<Wert>& werte);
    void pruefe(std::vector<Regelmenge::Regel> regeln);
    // Runs one body and returns what it computed.
    template <typename T>
    T berechne(const std::function<T(RuntimeController&)>& f)
    {
        std::unique_ptr<T> ergebnis;
        pruefe({[&](RuntimeController& ctx) { ergebnis = std::make_unique<T>(f(ctx)); }});
        return *ergebnis;
    }

    DatenImpl daten;
    ValidierungsModus modus;
    Befunde befunde;
    StillerLogger logger;
};

// References as the generated rules build them: USB -2, index 1 on every level but the
// repeated one, which takes the given interval.
FieldReference feld(const char* name, int ebenen);
FieldReference feldBereich(const char* name, int ebenen, int ebene, int von, int bis);
FieldReference container(const char* pfad, int ebenen);

// The single state {-2, 1, ..., 1} of a rule over a field with that many levels.
IterationState zustand(int ebenen);

const char* name(ValidType v);

// A number as a fraction with its flags: f erroneous, g may be larger, k may be smaller,
// o without value, such as "-47/20[g]".
std::string zahl(const OXARationalNumber& z);

} // namespace ctxtest
