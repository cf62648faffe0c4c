#pragma once
// Declarations for the rule tests, built from field values by unique name: each value
// lands at its field's path as the form's field table gives it, so a container element
// appears exactly when one of its fields has a value. The expected findings of a rule
// test are written "F 30091 /USt2A/.../USt_30091 E3005001" (kind, rule id, rule path,
// reported field); the field stands for its only occurrence (USB -2, index 1 on every
// level of its path).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ValidatorTestSupport.h"
#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"
#include "support/XmlNesting.h"

namespace validatortest {

// The full path of a field by its unique name.
inline std::string feldPfad(const std::string& name)
{
    for (const auto* feld = tavo_q71_2023::kFelder; feld->pfad != nullptr; ++feld) {
        if (name == feld->name) {
            return feld->pfad;
        }
    }
    throw std::invalid_argument("no field " + name);
}

struct Erklaerung {
    std::map<std::string, std::string> werte;

    Erklaerung& mit(const std::string& name, const std::string& wert)
    {
        feldPfad(name);
        werte[name] = wert;
        return *this;
    }
    Erklaerung& ohne(const std::string& name)
    {
        werte.erase(name);
        return *this;
    }

    // The payload's content, the fields in the order of the field table.
    std::string xml() const
    {
        std::string out;
        std::vector<std::string> offen;
        for (const auto* feld = tavo_q71_2023::kFelder; feld->pfad != nullptr; ++feld) {
            const auto wert = werte.find(feld->name);
            if (wert == werte.end()) {
                continue;
            }
            std::vector<std::string> teile;
            std::stringstream pfad(feld->pfad + 1);
            for (std::string teil; std::getline(pfad, teil, '/');) {
                teile.push_back(teil);
            }
            const std::string element = teile.back();
            teile.pop_back();
            q71test::wechsleZu(out, offen, teile);
            out += "<" + element + ">" + wert->second + "</" + element + ">";
        }
        q71test::schliesseAlle(out, offen);
        return out;
    }
};

// "E3005001" as the text of its only occurrence: "/USt2A/.../E3005001@-2@1@1@1@1@1".
inline std::string einzigesVorkommen(const std::string& name)
{
    const std::string pfad = feldPfad(name);
    std::string text = pfad + "@-2";
    for (char c : pfad) {
        if (c == '/') {
            text += "@1";
        }
    }
    return text;
}

// The findings of the given rules in reporting order, as "F 30091 PATH FIELD@USB@INDICES".
inline std::vector<std::string> befundeDer(const std::set<std::string>& regeln, const std::vector<Befund>& alle)
{
    std::vector<std::string> result;
    for (const Befund& b : alle) {
        if (regeln.count(b.regelId) == 1) {
            result.push_back(std::string(1, b.art) + " " + b.regelId + " " + b.regelPfad + " " + b.feld);
        }
    }
    return result;
}

// An expected finding "F 30091 PATH E3005001" with its field as its only occurrence.
inline std::string erwartet(const std::string& zeile)
{
    const auto letztes = zeile.rfind(' ');
    return zeile.substr(0, letztes + 1) + einzigesVorkommen(zeile.substr(letztes + 1));
}

// A declaration of a rule table and its expected findings among the table's rules; the
// run's reference date lies in the given year.
struct RegelFall {
    const char* name;
    Erklaerung erklaerung;
    std::vector<const char*> befunde;
    int jahr = 2023;
};

// Checks each declaration with all rules and compares the findings of the given rules.
inline void pruefeFaelle(const std::set<std::string>& regeln, const std::vector<RegelFall>& faelle)
{
    for (const RegelFall& fall : faelle) {
        std::vector<std::string> soll;
        for (const char* zeile : fall.befunde) {
            soll.push_back(erwartet(zeile));
        }
        EXPECT_EQ(befundeDer(regeln, pruefe(fall.erklaerung.xml(), ValidierungsModus::kAlleRegeln, nullptr, nullptr,
                                            ValidierungsModus::kRegelnImmer, fall.jahr)),
                  soll)
            << fall.name;
    }
}

}  // namespace validatortest
