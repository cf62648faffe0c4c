#pragma once

#include <string>

#include "platform/print2/DataField.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatConditionalAssignmentPredicate.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/FormatStateVariables.h"

namespace tavo::print2 {

// Shared helpers of the plug-in's print conditions. A condition keeps no
// state between evaluations and never changes a variable.
class Basic_Bedingung : public FormatConditionalAssignmentPredicate {
public:
    Basic_Bedingung();
    ~Basic_Bedingung() override;

protected:
    // Missing service or store: logged at level 4, false.
    bool getDataSetService(FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out) const;
    bool getVariables(FormatState* state, FormatState::variable_scope_t scope,
                      BaseIntrusivePtr<FormatStateVariables>& out) const;

    static bool hatKennzahl(const DataField* field);
    static bool hatMZI_1(const DataField* field);
    bool hatUSB(const DataField* field, FormatState* state) const;
    bool istSachbereichswechsel(FormatState* state) const;

    // The text of a variable; empty when it does not exist.
    static std::string text(const SimplyTypedMap& variablen, const std::string& name);
    // The print mode of the run; 0 when the variable is absent.
    static int druckmodus(const SimplyTypedMap& global);
    // "FZD", "FZDoMStB" or "KEeU": the print-outs without the tax office's boxes.
    static bool istFZDoderKEeUTyp(const std::string& typ);
    // The field the engine is printing, as the declaration field the USB
    // conditions need; throws IllegalStateException when it is none.
    static const DataItemDataField* alsDataItemDataField(const DataField* field, const char* quelle, int zeile);
    // The global store; throws PrintException without one (the conditions
    // of the watermarks cannot decide without it).
    static BaseIntrusivePtr<FormatStateVariables> globalOderAbbruch(FormatState* state, const char* quelle,
                                                                    int zeile);
    // The field being printed (null between fields); false without service.
    bool getAktuellesFeld(FormatState* state, BaseIntrusivePtr<DataField>& out) const;
    // The global store and the field being printed; false when either the
    // store or the service is missing.
    bool getGlobalUndFeld(FormatState* state, BaseIntrusivePtr<FormatStateVariables>& global,
                          BaseIntrusivePtr<DataField>& field) const;
};

}  // namespace tavo::print2
