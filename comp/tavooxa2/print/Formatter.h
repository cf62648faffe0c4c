#pragma once

#include <ostream>
#include <string>

#include "comp/tavooxa2/print/FieldContext.h"
#include "platform/print2/BaseObject.h"

namespace tavo::print2::businesslogic::formatter {

// Turns a field's stored value into its printed text (the result) and the
// text of its Kennzahl box (kennzahlWert, when given). Formatters keep no
// state: one instance serves every print run.
class Formatter : public BaseObject {
public:
    ~Formatter() override;
    void dump(std::ostream& out) const override;
    virtual std::string format(const FieldContext& context, std::string* kennzahlWert) const = 0;
};

// The value as it stands, in both texts.
class DefaultFormatter : public Formatter {
public:
    ~DefaultFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

class StringFormatter : public DefaultFormatter {
public:
    ~StringFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

// Numbers by the field's format text: areas "ha/a/m", years "JJJJ", else a
// decimal comma, cents for two decimals and thousands points.
class ZahlFormatter : public Formatter {
public:
    ~ZahlFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

class GeldMitCentFormatter : public ZahlFormatter {
public:
    ~GeldMitCentFormatter() override;
    void dump(std::ostream& out) const override;
};

class GeldOhneCentFormatter : public ZahlFormatter {
public:
    ~GeldOhneCentFormatter() override;
    void dump(std::ostream& out) const override;
};

// A ticked box: the template's "k_true_drucktext" / "k_true_kennzahltext"
// with "${wert}" standing for the value.
class JaFormatter : public DefaultFormatter {
public:
    ~JaFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

// Yes or no: the field's "jaWert" chooses between the true and the false texts.
class JaNeinFormatter : public JaFormatter {
public:
    ~JaNeinFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

// Dates by the field's format text. A value too short for its pattern
// prints as it stands.
class DatumFormatter : public DefaultFormatter {
public:
    ~DatumFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

// Date ranges; the Kennzahl text of the three period fields is clipped to
// the assessment year.
class DatumBereichFormatter : public DatumFormatter {
public:
    ~DatumBereichFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

// The predefined field types, through the host's display conversions where
// it offers them.
class VordefiniertFormatter : public DefaultFormatter {
public:
    ~VordefiniertFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

// Enumeration keys; their display text when the template asks for it
// ("oberflaechenwertDrucken").
class EnumerationFormatter : public DefaultFormatter {
public:
    ~EnumerationFormatter() override;
    void dump(std::ostream& out) const override;
    std::string format(const FieldContext& context, std::string* kennzahlWert) const override;
};

// The characters '0' to '9' of the text, in order.
std::string nurZiffern(const std::string& text);

}  // namespace tavo::print2::businesslogic::formatter
