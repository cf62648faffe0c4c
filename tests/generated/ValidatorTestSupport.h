#pragma once
// Runs the form's validator over a payload as the plug-in does: the payload is read by
// the form's own reader into the engine's data object, checked, and the findings are
// collected in reporting order.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "support/FormPayload.h"

namespace validatortest {

using namespace korvelrules_51_0;

struct Befund {
    char art;  // 'F' error, 'H' hint, 'I' info
    std::string regelPfad;
    std::string regelId;
    std::string feld;  // name, then "@" and the USB, then "@" and each index
    std::string text;
};

inline std::string feldText(const IIdentifier* id)
{
    if (id == nullptr) {
        return "<null>";
    }
    std::ostringstream out;
    out << id->getName() << "@" << id->getUsb();
    for (long i : id->getIndices()) {
        out << "@" << i;
    }
    return out.str();
}

// Keeps every finding; a hook may throw from a report to test how the rules take it.
class Senke : public IErgebnis {
public:
    void addInfo(const std::string& pfad, const std::string& id, const IIdentifier* feld,
                 const std::string& text) override
    {
        melde('I', pfad, id, feld, text);
    }
    void addHinweis(const std::string& pfad, const std::string& id, const IIdentifier* feld,
                    const std::string& text) override
    {
        melde('H', pfad, id, feld, text);
    }
    void addFehler(const std::string& pfad, const std::string& id, const IIdentifier* feld,
                   const std::string& text) override
    {
        melde('F', pfad, id, feld, text);
        ++fehler_;
    }
    int getAnzahlFehler() const override { return fehler_; }

    std::vector<Befund> befunde;
    // Called before a finding is kept.
    std::function<void(const Befund&)> vorher;

private:
    void melde(char art, const std::string& pfad, const std::string& id, const IIdentifier* feld,
               const std::string& text)
    {
        Befund befund{art, pfad, id, feldText(feld), text};
        if (vorher) {
            vorher(befund);
        }
        befunde.push_back(befund);
    }

    int fehler_ = 0;
};

// Records the lines of the levels that are on.
class Protokoll : public ILogger {
public:
    void debug(const std::string&) override {}
    void info(const std::string&) override {}
    void trace(const std::string& text) override { traceZeilen.push_back(text); }
    void warn(const std::string&) override {}
    void error(const std::string& text) override { fehlerZeilen.push_back(text); }
    void fatal(const std::string&) override {}
    bool isDebugEnabled() const override { return false; }
    bool isInfoEnabled() const override { return false; }
    bool isTraceEnabled() const override { return traceAn; }
    bool isWarnEnabled() const override { return false; }
    bool isErrorEnabled() const override { return true; }
    bool isFatalEnabled() const override { return false; }

    bool traceAn = false;
    std::vector<std::string> traceZeilen;
    std::vector<std::string> fehlerZeilen;
};

// The payload "<Q71 ...>" + inhalt + "</Q71>", read with the form's reader.
inline void lies(const tavo_q71_2023::QYValidator_tavo_q71_2023& validator, const std::string& inhalt,
                 DatenImpl& daten)
{
    q71test::liesNutzdaten(
        validator,
        "<Q71 xmlns=\"http://www.example.invalid/korvel/korvelerklaerung/ust/q71/v2023\" version=\"2023\">" + inhalt +
            "</Q71>",
        daten);
}

inline ValidierungsModus modus(int regelart, int formalModus = ValidierungsModus::kRegelnImmer, int jahr = 2023)
{
    ValidierungsModus m;
    m.regelart = regelart;
    m.formalePruefungModus = formalModus;
    m.bezugszeitpunkt = boost::posix_time::ptime(boost::gregorian::date(jahr, 6, 30));
    return m;
}

// Checks a payload and returns its findings; the run's reference date lies in the given year.
inline std::vector<Befund> pruefe(const std::string& inhalt, int regelart, Senke* senke = nullptr,
                                  Protokoll* protokoll = nullptr, int formalModus = ValidierungsModus::kRegelnImmer,
                                  int jahr = 2023)
{
    static const tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    DatenImpl daten;
    lies(validator, inhalt, daten);
    Senke eigene;
    Senke& ziel = senke != nullptr ? *senke : eigene;
    Protokoll stumm;
    const ValidierungsModus m = modus(regelart, formalModus, jahr);
    validator.checkAll(&daten, {}, &ziel, &m, protokoll != nullptr ? protokoll : &stumm);
    return ziel.befunde;
}

// The rule ids of the findings, in reporting order.
inline std::vector<std::string> ids(const std::vector<Befund>& befunde)
{
    std::vector<std::string> result;
    for (const Befund& b : befunde) {
        result.push_back(b.regelId);
    }
    return result;
}

}  // namespace validatortest
