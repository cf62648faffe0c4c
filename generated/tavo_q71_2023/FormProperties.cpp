/*
 * Answers questions about the form's fixed properties from one constant table. getFormProperty
 * compares the key with the rows in order, case-sensitively, and valueOf wraps the value of the
 * first match in a boost::any. The type held there depends on the row, so a caller must cast to
 * the matching type.
 */
#include "generated/tavo_q71_2023/FormProperties.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace tavo_q71_2023 {

namespace {

enum class PropertyType { Text, Character, Flag, Year };

// Only the member that type selects is read; the others hold fillers.
struct FormProperty {
    const char* key;
    PropertyType type;
    const char* text;
    char character;
    bool flag;
    int year;
};

// Feeds the VZ row only; the AppVersion text does not follow it.
constexpr int kVeranlagungszeitraum = 2023;

constexpr FormProperty kFormProperties[] = {
    {"Datenart", PropertyType::Text, "Q71", '\0', false, 0},
    {"AppVersion", PropertyType::Text, "2023", '\0', false, 0},
    {"Version", PropertyType::Text, "10.0", '\0', false, 0},
    {"Anwendung", PropertyType::Text, "tavo", '\0', false, 0},
    {"BranchUrsprung", PropertyType::Text, "", '\0', false, 0},
    {"Dezimaltrenner", PropertyType::Character, nullptr, ',', false, 0},
    {"VZbasiert", PropertyType::Flag, nullptr, '\0', true, 0},
    {"A12DV", PropertyType::Flag, nullptr, '\0', true, 0},
    {"VZ", PropertyType::Year, nullptr, '\0', false, kVeranlagungszeitraum},
};

std::string yearText(int year)
{
    std::ostringstream out;
    // Keeps a global locale with digit grouping from turning 2023 into "2.023".
    out.imbue(std::locale::classic());
    out << year;
    return out.str();
}

boost::any valueOf(const FormProperty& property)
{
    switch (property.type) {
    case PropertyType::Text:
        // Wrapped as std::string, since a bare const char* would fail a cast to std::string.
        return std::string(property.text);
    case PropertyType::Character:
        return property.character;
    case PropertyType::Flag:
        return property.flag;
    case PropertyType::Year:
        // The year leaves as the text "2023", not as an int.
        return yearText(property.year);
    }
    return boost::any();
}

}  // namespace

boost::any getFormProperty(const std::string& key)
{
    for (const FormProperty& property : kFormProperties) {
        if (key == property.key) {
            return valueOf(property);
        }
    }
    throw std::runtime_error("Der Schlüssel wird nicht unterstützt!");
}

}  // namespace tavo_q71_2023
