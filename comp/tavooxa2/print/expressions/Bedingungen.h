#pragma once

#include "comp/tavooxa2/print/expressions/Basic_Bedingung.h"

namespace tavo::print2 {

// The plug-in's print conditions, created by name from the template's
// "bedingung" elements. Terms are tested left to right and stop at the first
// false one.

// A signed live print of the client that is no adviser print-out: the copy is the
// taxpayer's own ("Für Ihre Unterlagen").
class Bedingung_nichtFuerFABestimmt final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// Not a live print of the client: the preview watermark.
class Bedingung_istVorschau final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// The document types without the tax office's boxes; "negiert" = "ja" (any case)
// inverts the answer.
class Bedingung_istFZDoderKEeU final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// A signed print-out with a transmission time.
class Bedingung_mitSendAuthVersendet final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// The multiple-entry table being printed has a help column.
class Bedingung_hatHilfsspalte final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// The field being printed has a Kennzahl.
class Bedingung_hatKennzahl final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// The first field with a Kennzahl of its block.
class Bedingung_hatKennzahl_istErstesFeld final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// A field with a Kennzahl that opens a new Sachbereich.
class Bedingung_hatKennzahl_istSachbereichswechsel final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// A field with a Kennzahl in the Sachbereich of the field before it.
class Bedingung_hatKennzahl_keinSachbereichswechsel final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// The first entry of a repetition.
class Bedingung_hatMZI_1 final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// The first entry of a repetition that opens a new Sachbereich.
class Bedingung_hatMZI_1_istSachbereichswechsel final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// A field with an Untersachbereich on a print-out that shows them.
class Bedingung_hatUSB final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// A field with Kennzahl and Untersachbereich.
class Bedingung_hatUSB_hatKennzahl final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

// The first entry of a repetition with an Untersachbereich
// that opens a new Sachbereich.
class Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel final : public Basic_Bedingung {
public:
    bool evaluate(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
};

}  // namespace tavo::print2
