/*
 * Copies the properties of the data item behind the current field into the local variable store,
 * so that they can be read as variables. beginLauf settles the export mode from the component's
 * variables, and beginFeld then asks mapPropertyName for the target name of each property and
 * stores the value by its type. beginLauf has to come first for "exportModus" to take effect;
 * until then pass-through applies.
 */
#include "comp/tavooxa2/print/PropertyPublisherAttendant.h"

#include <variant>

#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/PrintKeys.h"
#include "util/Utf8.h"

namespace tavo::print2 {


namespace {

// mapPropertyName hands this marker out like a normal name and returns true; beginFeld compares
// against it and skips the property without the warning it logs for an unmapped one.
const char* const kNichtExportiert = "wird.nicht.exportiert";

}  // namespace

PropertyPublisherAttendant::PropertyPublisherAttendant() = default;
PropertyPublisherAttendant::~PropertyPublisherAttendant() = default;

void PropertyPublisherAttendant::dump(std::ostream& out) const
{
    out << "PropertyPublisherAttendant " << getName() << " exportModus=" << exportModus_;
}

const std::map<std::string, std::string>& PropertyPublisherAttendant::getPropertyMap()
{
    using D = DataItemSetTAVOData2;
    // Built once, on the first call. The index entry is a prefix, not a full name: mapPropertyName
    // appends the rest of the property name to "feld.index.".
    static const std::map<std::string, std::string> map = {
        {D::getPropertyFeldkennung(), "feld.kennung"},
        {D::getPropertyKennzahl(), "feld.kennzahl"},
        {D::getPropertyKennzahl_ignoriert(), "feld.kennzahlIgnoriert"},
        {D::getPropertyLfdnr_vordruck(), "feld.lfdnrvordruck"},
        {D::getPropertyMzi(), "feld.mzi"},
        {D::getPropertySachbereich(), "feld.sachbereich"},
        {D::getPropertySonderdruck(), "feld.sonderdruck"},
        {D::getPropertyUntersachbereich(), "feld.untersachbereich"},
        {D::getPropertyWert(), "feld.wert"},
        {D::getPropertyWertlaenge(), "feld.wert.laenge"},
        {D::getPropertyFormat(), "feld.format"},
        {D::getPropertyAnzahlnachkommastellen(), "feld.anzahlNachkommastellen"},
        {D::getPropertyIndex(), "feld.index."},
        {D::getPropertyFeldformat(), kNichtExportiert},
        {D::getPropertyReferenzId(), kNichtExportiert},
    };
    return map;
}

void PropertyPublisherAttendant::beginLauf(FormatState*, FormatTemplateInstanceAbstract*)
{
    // Reset before reading the variable, so a MAPPING from an earlier run does not carry over. The
    // comparison ignores case: "mapping" works as well, and other texts leave pass-through in
    // force.
    exportModus_ = DURCHREICHEN;
    std::string modus;
    const BaseIntrusivePtr<SimplyTypedMap> variablen = getVariables();
    if (variablen && variablen->getStringVariable("exportModus", modus) &&
        util::toUpper(modus) == "MAPPING") {
        exportModus_ = MAPPING;
    }
}

bool PropertyPublisherAttendant::mapPropertyName(const std::string& propertyName, std::string& variablenName) const
{
    // Pass-through does not consult the map, so the "wird.nicht.exportiert" entries have an effect
    // in MAPPING mode only.
    if (exportModus_ == DURCHREICHEN) {
        variablenName = propertyName;
        return true;
    }
    if (exportModus_ != MAPPING) {
        printLog(4, "Unbekannter Exportmodus: " + std::to_string(exportModus_));
        return false;
    }
    const auto& map = getPropertyMap();
    const std::string& index = DataItemSetTAVOData2::getPropertyIndex();
    // Prefix match, tested before the exact lookup, which would not find a name with a suffix. If
    // the name is the index prefix followed by "2", the result is "feld.index.2".
    if (propertyName.compare(0, index.size(), index) == 0) {
        const auto eintrag = map.find(index);
        const std::string rest = propertyName.substr(index.size());
        variablenName = eintrag != map.end() ? eintrag->second + rest : rest;
        return true;
    }
    const auto eintrag = map.find(propertyName);
    if (eintrag == map.end() || eintrag->second.empty()) {
        return false;
    }
    variablenName = eintrag->second;
    return true;
}

void PropertyPublisherAttendant::beginFeld(FormatState* state, FormatTemplateInstanceAbstract*, DataField* field)
{
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (state == nullptr || !state->getVariables(lokal, FormatState::SCOPE_LOCAL) || !lokal) {
        return;
    }
    // The properties hang on the data item, so a null field, a field of another class or one
    // without an item is logged and publishes nothing.
    auto* datenfeld = dynamic_cast<DataItemDataField*>(field);
    if (datenfeld == nullptr || datenfeld->getDataItem() == nullptr) {
        printLog(4, "Fehler: aufruf mit DataField, das keine DataItem ist! Dieser Iterator kann nur mit dem neuen "
                    "Data API benutzt werden!");
        return;
    }
    for (const auto& [name, wert] : datenfeld->getDataItem()->getProperties()) {
        std::string variable;
        if (!mapPropertyName(name, variable)) {
            printLog(4, "Fehlende Information, worunter die Property [" + name +
                            "] veroeffentlicht werden soll - wird ignoriert");
            // One unmapped property does not stop the others of the field.
            continue;
        }
        if (variable == kNichtExportiert) {
            continue;
        }
        // The setter follows the type held in the variant, so numbers stay numbers in the store; a
        // type other than these three is logged and left out.
        if (const auto* text = std::get_if<std::string>(&wert)) {
            lokal->setStringVariable(variable, *text);
        } else if (const auto* zahl = std::get_if<int>(&wert)) {
            lokal->setIntVariable(variable, *zahl);
        } else if (const auto* vorzeichenlos = std::get_if<unsigned>(&wert)) {
            lokal->setUnsignedVariable(variable, *vorzeichenlos);
        } else {
            printLog(3, "Unerwartete Typinformation, Property nicht exportiert: " + name);
        }
    }
}

}  // namespace tavo::print2
