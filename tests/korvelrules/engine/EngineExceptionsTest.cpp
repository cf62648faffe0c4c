/*
 * Checks that the engine's exceptions can be caught as std::runtime_error with their message
 * intact, and that a ValidatorException caught through KorvelRulesException still gives its
 * message and form data. A template helper throws each type and catches it by the standard base.
 */
#include "korvelrules/engine/KorvelRulesException.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace korvelrules_51_0 {
namespace {

// The generated rules catch std::runtime_error to turn a failure into a finding.
template <class Ausnahme>
bool alsRuntimeErrorGefangen(const Ausnahme& ausnahme) {
    try {
        // The thrown object has the static type of the parameter; a parameter of a base type would
        // slice the exception, which is why the helper is a template.
        throw ausnahme;
    } catch (const std::runtime_error& e) {
        return std::string(e.what()) == "Text";
    }
    return false;
}

TEST(EngineExceptions, AllAreRuntimeErrorsWithTheirMessage) {
    // The message is the last of the four arguments.
    EXPECT_TRUE(alsRuntimeErrorGefangen(XMLException("", "", "", "Text")));
    EXPECT_TRUE(alsRuntimeErrorGefangen(ValidatorException("A", "V", "D", "Text")));
    EXPECT_TRUE(alsRuntimeErrorGefangen(FormalUngueltigException("Text")));
    EXPECT_TRUE(alsRuntimeErrorGefangen(SchluesselNichtDefiniertException("Text")));
    EXPECT_TRUE(alsRuntimeErrorGefangen(UngueltigeDarstellungsInformationException("Text")));
    EXPECT_TRUE(alsRuntimeErrorGefangen(DivisionByZero("Text")));
}

TEST(EngineExceptions, KorvelRulesExceptionCarriesTheFormIdentity) {
    try {
        throw ValidatorException("UStE", "41.2", "USt2A", "Lauf abgebrochen");
    } catch (const KorvelRulesException& e) {
        EXPECT_EQ(e.getMessage(), "Lauf abgebrochen");
        EXPECT_EQ(e.getAnwendung(), "UStE");
        EXPECT_EQ(e.getAppVersion(), "41.2");
        EXPECT_EQ(e.getDatenart(), "USt2A");
    }
}

} // namespace
} // namespace korvelrules_51_0
