/*
 * Gives the print conditions their common access to the engine: the data service with the current
 * field, the variable stores, and tests on Kennzahl, MZI, USB and Sachbereich. The lookups return
 * false after logging when something is missing, so a condition built on them is simply not met,
 * whereas globalOderAbbruch and alsDataItemDataField throw instead. The tests accept a null field
 * and answer false for it. Variables are only read here; the last Sachbereich has to be put into
 * the global store elsewhere.
 */
#include "comp/tavooxa2/print/expressions/Basic_Bedingung.h"

#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/FormatFixationExternalClass.h"
#include "platform/print2/PrintException.h"
#include "platform/print2/PrintKeys.h"

namespace tavo::print2 {

Basic_Bedingung::Basic_Bedingung() = default;
Basic_Bedingung::~Basic_Bedingung() = default;

// True means only that the service was found. The field given out may still be null, so callers
// must pass it to a helper that copes with null or test it themselves.
bool Basic_Bedingung::getAktuellesFeld(FormatState* state, BaseIntrusivePtr<DataField>& out) const
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    if (!getDataSetService(state, service)) {
        return false;
    }
    out = service->getCurrentDataField();
    return true;
}

// Unlike getVariables, which logs and returns false, this ends the evaluation with an exception;
// quelle and zeile name the calling condition in it.
BaseIntrusivePtr<FormatStateVariables> Basic_Bedingung::globalOderAbbruch(FormatState* state, const char* quelle,
                                                                          int zeile)
{
    BaseIntrusivePtr<FormatStateVariables> global;
    if (state == nullptr || !state->getVariables(global, FormatState::SCOPE_GLOBAL)) {
        throw PrintException("Keine globalen Variablen gefunden - Bedingung ist Voraschau wird abgebrochen.", quelle,
                             zeile);
    }
    return global;
}

bool Basic_Bedingung::getGlobalUndFeld(FormatState* state, BaseIntrusivePtr<FormatStateVariables>& global,
                                       BaseIntrusivePtr<DataField>& field) const
{
    // The store is looked up first; if it is missing, the service is not asked and only that
    // failure is logged.
    return getVariables(state, FormatState::SCOPE_GLOBAL, global) && getAktuellesFeld(state, field);
}

bool Basic_Bedingung::getDataSetService(FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out) const
{
    if (findDataSetService(state, out)) {
        return true;
    }
    printLog(4, "Kann Service " + DataSetServiceTAVODataImpl::getDataSetServiceName() +
                    " zum Zugriff auf TAVOData nicht auffinden - Bedingung wird ignoriert");
    return false;
}

bool Basic_Bedingung::getVariables(FormatState* state, FormatState::variable_scope_t scope,
                                   BaseIntrusivePtr<FormatStateVariables>& out) const
{
    if (state != nullptr && state->getVariables(out, scope)) {
        return true;
    }
    printLog(4, "Kann auf den Variablenspeciher mit Gueltigkeitsbereich " + std::to_string(static_cast<int>(scope)) +
                    " nicht zugreifen - Bedingung wird ignoriert!");
    return false;
}

bool Basic_Bedingung::hatKennzahl(const DataField* field)
{
    if (field == nullptr) {
        printLog(1, "keine Daten vorhanden");
        return false;
    }
    if (!field->hasKennzahl()) {
        return false;
    }
    printLog(1, "eine kennzahl vorhanden ");
    return true;
}

bool Basic_Bedingung::hatMZI_1(const DataField* field)
{
    if (field == nullptr) {
        printLog(1, "keine Daten vorhanden");
        return false;
    }
    // Presence is tested before the value is read, so a field without MZI is told apart from one
    // whose MZI is not 1; an MZI of 2 gives false without a log line.
    if (!field->hasMZI()) {
        printLog(1, "kein Mzi");
        return false;
    }
    if (field->getMZI() != 1) {
        return false;
    }
    printLog(1, "Mzi ist 1");
    return true;
}

// Needs both the service and the global store, although the service is not used further; if either
// is missing the answer is false.
bool Basic_Bedingung::hatUSB(const DataField* field, FormatState* state) const
{
    if (field == nullptr) {
        printLog(1, "keine Daten vorhanden");
        return false;
    }
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    BaseIntrusivePtr<FormatStateVariables> global;
    if (!getDataSetService(state, service) || !getVariables(state, FormatState::SCOPE_GLOBAL, global)) {
        return false;
    }
    // These document types count as having no USB, whatever the field says. A missing type reads
    // as empty text, matches none of them and lets the field decide.
    if (istFZDoderKEeUTyp(text(*global, "export.dokument.typ"))) {
        return false;
    }
    if (field->hasUSB()) {
        printLog(1, "hat USB");
        return true;
    }
    printLog(1, "hat kein USB");
    return false;
}

// Compares the current field's Sachbereich with the last one kept in the global store. With "20"
// stored, a field in "21" is a change and a field in "20" is not. A field without Sachbereich is
// no change.
bool Basic_Bedingung::istSachbereichswechsel(FormatState* state) const
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    BaseIntrusivePtr<FormatStateVariables> global;
    if (!getDataSetService(state, service) || !getVariables(state, FormatState::SCOPE_GLOBAL, global)) {
        return false;
    }
    const BaseIntrusivePtr<DataField> field = service->getCurrentDataField();
    if (!field) {
        printLog(1, "keine Daten vorhanden");
        return false;
    }
    if (!field->hasSachbereich()) {
        printLog(1, "Kein aktueller Sachbereich");
        return false;
    }
    const std::string letzter = text(*global, getContext_KEY_LETZTER_SB());
    // Nothing stored yet: the first field with a Sachbereich counts as a change.
    if (letzter.empty()) {
        printLog(1, "Kein vorangangener Sachbereich");
        return true;
    }
    printLog(1, "Letzter Sachbereich ist=" + letzter);
    if (field->getSachbereich() == letzter) {
        return false;
    }
    printLog(1, "Aktueller Sachbereich ist=" + field->getSachbereich());
    return true;
}

std::string Basic_Bedingung::text(const SimplyTypedMap& variablen, const std::string& name)
{
    std::string wert;
    variablen.getStringVariable(name, wert);
    return wert;
}

int Basic_Bedingung::druckmodus(const SimplyTypedMap& global)
{
    // The start value is the answer when the variable is absent.
    int modus = PRINT_MODE_UNKNOWN;
    global.getIntVariable(getTAVOPRINT2_CONTEXT_PRINT_MODE(), modus);
    return modus;
}

bool Basic_Bedingung::istFZDoderKEeUTyp(const std::string& typ)
{
    // Exact comparison, case included: "fzd" does not match.
    return typ == "FZD" || typ == "FZDoMStB" || typ == "KEeU";
}

const DataItemDataField* Basic_Bedingung::alsDataItemDataField(const DataField* field, const char* quelle, int zeile)
{
    // dynamic_cast turns a null field into null, so a null field throws just like one of another
    // class. Callers that may run between fields must test for null first.
    const auto* item = dynamic_cast<const DataItemDataField*>(field);
    if (item == nullptr) {
        throw IllegalStateException("DataField scheint nicht vom Typ DataItemDataField zu sein!", quelle, zeile);
    }
    return item;
}

}  // namespace tavo::print2
