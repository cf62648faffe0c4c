/*
 * Answers the yes/no questions by which a conditional template picks an alternative, and expands
 * variable references in texts. createEngineCondition turns a class name into a predicate;
 * evaluate asks the subclass's pruefe and then applies the negation. Variable reads go through
 * variablenText, and numeric operands through resolveVariables first. The predicates keep nothing
 * between calls themselves: the one condition that remembers something writes its mark into the
 * variable level of the FormatState, so it lives as long as that level.
 */
#include "platform/print2/engine/EngineConditions.h"

#include <cerrno>
#include <cstdlib>

#include "platform/print2/EngineLog.h"
#include "platform/print2/FormatState.h"

namespace tavo::print2 {

namespace {

// A variable may refer to itself, directly or in a circle, so the recursion in loese needs an end.
// With x = "${x}" the references are followed eight times and the ninth yields nothing.
constexpr int kMaxAufloesungstiefe = 8;

// Upper-casing first makes "ja", "Ja" and "JA" equal; any other text leaves the condition as it
// is.
bool istNegiert(const FormatConditionalAssignmentPredicate& b)
{
    std::string n = b.getParameter("negiert");
    for (char& c : n) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return n == "JA";
}

std::string variablenText(const FormatState* state, const std::string& name)
{
    if (state == nullptr) {
        return std::string();
    }
    const FormatStateVariables* lokal = state->getLocalVariables();
    const FormatStateVariables& speicher = lokal != nullptr ? *lokal : state->global();
    std::string wert;
    speicher.getAsText(name, wert);
    return wert;
}

class EngineBedingung : public FormatConditionalAssignmentPredicate {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) final
    {
        // The inequality of two bools works as an exclusive or: a true check with negation gives
        // false, a false one gives true. The negation also covers checks that fail for lack of
        // state.
        return pruefe(state, instance) != istNegiert(*this);
    }

protected:
    virtual bool pruefe(FormatState* state, FormatTemplateInstanceAbstract* instance) = 0;
};

class IstWahr final : public EngineBedingung {
    bool pruefe(FormatState*, FormatTemplateInstanceAbstract*) override { return true; }
};

class IstGesetzt final : public EngineBedingung {
    bool pruefe(FormatState* state, FormatTemplateInstanceAbstract*) override
    {
        // A variable that exists with an empty value counts as not set.
        return !variablenText(state, getParameter("varname")).empty();
    }
};

class VariablenWert final : public EngineBedingung {
    bool pruefe(FormatState* state, FormatTemplateInstanceAbstract*) override
    {
        // Compared as text, so "7" and "07" differ, and references in "varstringwert" are not
        // resolved.
        return variablenText(state, getParameter("varname")) == getParameter("varstringwert");
    }
};

class EinmaligWahr final : public EngineBedingung {
    bool pruefe(FormatState* state, FormatTemplateInstanceAbstract*) override
    {
        FormatStateVariables* ebene = state == nullptr ? nullptr : state->getLocalVariables();
        if (ebene == nullptr) {
            return false;
        }
        // The level of the element being walked, not of the template being
        // rendered for it.
        while (ebene->getEbene() == FormatStateVariables::Ebene::Vorlage && ebene->getParent() != nullptr) {
            ebene = ebene->getParent();
        }
        if (getParameter("sperrBereich") == "VATER" && ebene->getParent() != nullptr) {
            ebene = ebene->getParent();
        }
        std::string sperre = getParameter("sperrVariable");
        if (sperre.empty()) {
            sperre = "einmaligWahr.sperre";
        }
        int gesetzt = 0;
        if (ebene->getIntVariable(sperre, gesetzt) && gesetzt == 1) {
            return false;
        }
        // Asking is what uses up the one true answer, whether or not the chosen alternative then
        // prints. The mark goes away when the level is popped, so a block opened later does not
        // see it.
        ebene->setIntVariable(sperre, 1);
        return true;
    }
};

bool alsZahl(const std::string& text, double& zahl)
{
    // strtod consumes nothing of an empty text and would leave ende at its end, which the test
    // below would accept as 0.
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* ende = nullptr;
    zahl = std::strtod(text.c_str(), &ende);
    // The whole text must be a number within range: "12x" fails because ende stops at the x. errno
    // is cleared above since strtod does not reset it.
    return errno == 0 && ende == text.c_str() + text.size();
}

class Arithmetisch final : public EngineBedingung {
    bool pruefe(FormatState* state, FormatTemplateInstanceAbstract*) override
    {
        double a = 0;
        double b = 0;
        // An operand that is no number makes the check false, which "negiert" then turns into
        // true.
        if (state == nullptr || !alsZahl(resolveVariables(*state, getParameter("wert1")), a) ||
            !alsZahl(resolveVariables(*state, getParameter("wert2")), b)) {
            return false;
        }
        const std::string op = getParameter("operation");
        if (op == "groesser") return a > b;
        if (op == "kleiner") return a < b;
        if (op == "gleich") return a == b;
        if (op == "ungleich") return a != b;
        if (op == "groesserGleich") return a >= b;
        if (op == "kleinerGleich") return a <= b;
        engineLog(3, "Unbekannte Operation in Bedingung_arithmetisch: " + op);
        return false;
    }
};

void loese(const FormatState& state, const std::string& text, int tiefe, std::string& aus)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t dollar = text.find('$', pos);
        if (dollar == std::string::npos) {
            aus.append(text, pos, std::string::npos);
            return;
        }
        const bool maskiert = dollar > pos && text[dollar - 1] == '\\';
        // Only "${" with a later "}" is a reference; any other '$' is copied as a plain character.
        const std::size_t ende = dollar + 1 < text.size() && text[dollar + 1] == '{' ? text.find('}', dollar) : std::string::npos;
        if (ende == std::string::npos) {
            aus.append(text, pos, dollar + 1 - pos);
            pos = dollar + 1;
            continue;
        }
        if (maskiert) {
            // Drops just the backslash: "\${n}" becomes "${n}". maskiert implies dollar > pos, so
            // the length cannot underflow.
            aus.append(text, pos, dollar - 1 - pos);
            aus.append(text, dollar, ende + 1 - dollar);
            pos = ende + 1;
            continue;
        }
        aus.append(text, pos, dollar - pos);
        // In "a${x}b" dollar is 1 and ende 4, so the name is the one character at 3 and reading
        // goes on at 5.
        const std::string wert = variablenText(&state, text.substr(dollar + 2, ende - dollar - 2));
        if (tiefe < kMaxAufloesungstiefe && wert.find('$') != std::string::npos) {
            loese(state, wert, tiefe + 1, aus);
        } else if (tiefe < kMaxAufloesungstiefe) {
            aus += wert;
        }
        pos = ende + 1;
    }
}

}  // namespace

std::string resolveVariables(const FormatState& state, const std::string& text)
{
    if (text.find('$') == std::string::npos) {
        return text;
    }
    std::string aus;
    aus.reserve(text.size());
    loese(state, text, 0, aus);
    return aus;
}

// Gives a new object without parameters; the caller must set them before evaluate. An unknown name
// gives an empty pointer.
BaseIntrusivePtr<FormatConditionalAssignmentPredicate> createEngineCondition(const std::string& name)
{
    if (name == "Bedingung_istWahr") return BaseIntrusivePtr<FormatConditionalAssignmentPredicate>(new IstWahr());
    if (name == "Bedingung_istGesetzt") return BaseIntrusivePtr<FormatConditionalAssignmentPredicate>(new IstGesetzt());
    if (name == "Bedingung_variablenWert") return BaseIntrusivePtr<FormatConditionalAssignmentPredicate>(new VariablenWert());
    if (name == "Bedingung_einmaligWahr") return BaseIntrusivePtr<FormatConditionalAssignmentPredicate>(new EinmaligWahr());
    if (name == "Bedingung_arithmetisch") return BaseIntrusivePtr<FormatConditionalAssignmentPredicate>(new Arithmetisch());
    return {};
}

}  // namespace tavo::print2
