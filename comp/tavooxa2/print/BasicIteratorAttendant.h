#pragma once

#include <string>

#include "platform/print2/DataField.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/IteratorAttendant.h"

namespace tavo::print2 {

// Publishes the field being printed into the local store: its formatted
// value and Kennzahl text, Sachbereich, Kennzahl, receipt-reference marking
// and the spacing before the first field of a block or repetition area; and
// the numbers of the current form, sub-area and repetition area.
class BasicIteratorAttendant : public IteratorAttendant {
public:
    BasicIteratorAttendant();
    ~BasicIteratorAttendant() override;
    void dump(std::ostream& out) const override;

    void beginBlock(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
    void beginFeld(FormatState* state, FormatTemplateInstanceAbstract* instance, DataField* field) override;
    void beginVordruck(FormatState* state, FormatTemplateInstanceAbstract* instance, int vordruckNummer) override;
    void beginUntersachbereich(FormatState* state, FormatTemplateInstanceAbstract* instance, int usb) override;
    void beginMZIBereich(FormatState* state, FormatTemplateInstanceAbstract* instance, int mzi) override;

    // The field's printed value and the text of its Kennzahl box, through the
    // formatter of its format name.
    virtual void formatFeldwert(FormatState* state, BaseIntrusivePtr<DataField> field, std::string& wert,
                                std::string& kennzahlWert);
    // The display text of a legal-form code; "Schlüssel unbekannt" for others.
    virtual std::string getRechtsformText(const DataItem& item);
    // The display text of a religion code for the assessment year; code 10
    // takes the text of the matching free-religion field.
    virtual std::string getReligionText(FormatState* state, const DataItem& item, int veranlagungsjahr);

    using XMLConfigComponent::getVariables;
    // The store of a scope; false (logged) when there is none.
    bool getVariables(FormatState* state, FormatState::variable_scope_t scope,
                      BaseIntrusivePtr<FormatStateVariables>& out) const;
    bool getDataSetService(FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out) const;
    // "export.meta.veranlagungszeitraum"; empty when unset.
    std::string getVeranlagungszeitraum(FormatState* state) const;
    static void setzeAbstandVorErstemFeld(FormatStateVariables& store);
};

}  // namespace tavo::print2
