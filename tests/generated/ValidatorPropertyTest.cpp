/*
 * Checks the validator's property lookup on fresh instances: known keys give a boost::any of a
 * fixed type and value, other keys raise a runtime_error with a fixed text.
 */
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavo_q71_2023 {
namespace {

TEST(ValidatorPropertyTest, AnswersEveryPropertyWithItsValueAndType)
{
    const QYValidator_tavo_q71_2023 validator;  // fresh: no check has run
    struct TextCase {
        const char* key;
        const char* value;
    };
    const TextCase texts[] = {
        {"Datenart", "Q71"}, {"AppVersion", "2023"}, {"Version", "10.0"},
        {"Anwendung", "tavo"}, {"BranchUrsprung", ""}, {"VZ", "2023"},
    };
    for (const TextCase& c : texts) {
        const boost::any value = validator.getProperty(c.key);
        // The type is asserted first because any_cast to a type that is not held throws, which
        // would end the test without naming the key.
        ASSERT_EQ(value.type(), typeid(std::string)) << c.key << " must be a text";
        EXPECT_EQ(boost::any_cast<std::string>(value), c.value) << c.key;
    }
    const boost::any separator = validator.getProperty("Dezimaltrenner");
    ASSERT_EQ(separator.type(), typeid(char)) << "the decimal separator is a character, not a text";
    EXPECT_EQ(boost::any_cast<char>(separator), ',');
    for (const char* key : {"VZbasiert", "A12DV"}) {
        const boost::any flag = validator.getProperty(key);
        ASSERT_EQ(flag.type(), typeid(bool)) << key;
        EXPECT_TRUE(boost::any_cast<bool>(flag)) << key;
    }
}

TEST(ValidatorPropertyTest, RefusesKeysOutsideTheTable)
{
    const QYValidator_tavo_q71_2023 validator;
    // These keys differ from valid ones by case, by emptiness, by a trailing blank or entirely, so
    // the lookup has to compare exactly, without trimming or folding case.
    for (const char* key : {"datenart", "", "VZ ", "Jahr"}) {
        try {
            validator.getProperty(key);
            ADD_FAILURE() << "key '" << key << "' was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Der Schlüssel wird nicht unterstützt!") << "key '" << key << "'";
        }
    }
}

}  // namespace
}  // namespace tavo_q71_2023
