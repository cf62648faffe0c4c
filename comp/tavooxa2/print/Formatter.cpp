/*
 * Turns a field's stored value into two texts: the printed one, which is returned, and the one for
 * the Kennzahl box, written through kennzahlWert when the caller passes a target. The format
 * methods read the field out of the FieldContext, so feld must not be null, while state and
 * printDaten may be. The yes/no and enumeration formatters take texts and switches from the
 * template's variables through the helpers at the top. Amounts are reshaped as text and not
 * converted to a numeric type here. A value too short for its date pattern, or refused by a
 * conversion, prints as stored.
 */
#include "comp/tavooxa2/print/Formatter.h"

#include <algorithm>
#include <iterator>

#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/DataField.h"
#include "platform/print2/FormatState.h"
#include "platform/tavoapi/ILandesDaten.h"
#include "platform/tavoapi/IPrintDaten.h"
#include "util/Number.h"
#include "util/TextRewrite.h"
#include "util/TextSearch.h"
#include "util/Punycode.h"
#include "util/Utf8.h"

namespace tavo::print2::businesslogic::formatter {

namespace {

// Answers false alike for a missing state, a missing store and a name the store does not yield;
// the checks run in that order so that no null pointer is followed. The two wrappers below ignore
// the result and return the text, which starts out empty.
bool leseVariable(FormatState* state, FormatState::variable_scope_t scope, const std::string& name,
                  std::string& wert)
{
    BaseIntrusivePtr<FormatStateVariables> variablen;
    return state != nullptr && state->getVariables(variablen, scope) && variablen &&
           variablen->getStringVariable(name, wert);
}

std::string globaleVariable(FormatState* state, const std::string& name)
{
    std::string wert;
    leseVariable(state, FormatState::SCOPE_GLOBAL, name, wert);
    return wert;
}

std::string lokaleVariable(FormatState* state, const std::string& name)
{
    std::string wert;
    leseVariable(state, FormatState::SCOPE_LOCAL, name, wert);
    return wert;
}

// The value is not read: presence alone is the switch.
bool hatLokaleVariable(FormatState* state, const std::string& name)
{
    BaseIntrusivePtr<FormatStateVariables> variablen;
    return state != nullptr && state->getVariables(variablen, FormatState::SCOPE_LOCAL) && variablen &&
           variablen->hasVariable(name);
}

// The template text with "${wert}" standing for the value; the value alone
// when the template text is empty. An inserted value is not searched again.
std::string einsetzen(const std::string& vorlage, const std::string& wert)
{
    return vorlage.empty() ? wert : util::replaceAll(vorlage, "${wert}", wert);
}

// Lets the formatters set the Kennzahl text without a check of their own; a null target means that
// only the printed text is wanted.
void setze(std::string* ziel, const std::string& text)
{
    if (ziel != nullptr) {
        *ziel = text;
    }
}

// A stored amount counts cents: "5" is 0,05. The sign stays in front of
// the padded digits ("-5" is -0,05).
std::string mitCent(std::string v)
{
    // The sign comes off first so that the length tests below count digits only: "-5" has two
    // characters but must be padded as one digit.
    std::string vorzeichen;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        vorzeichen = v.substr(0, 1);
        v.erase(0, 1);
    }
    // Empty becomes "0,00", "5" becomes "0,05", "12" becomes "0,12" and "1234" becomes "12,34". A
    // longer text that already has a comma, such as "12,5", stays unchanged.
    if (v.empty()) {
        v = "0,00";
    } else if (v.size() == 1) {
        v = "0,0" + v;
    } else if (v.size() == 2) {
        v = "0," + v;
    } else if (v.find(',') == std::string::npos) {
        v.insert(v.size() - 2, ",");
    }
    return vorzeichen + v;
}

// A sign, digits and at most one decimal comma: only such a text is
// grouped; any other text prints whole rather than cut at a stray sign.
bool istZahltext(const std::string& text)
{
    std::size_t i = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    // A second comma falls into the part after the first and fails the digit test, so "1,2,3" is
    // refused.
    const std::size_t komma = text.find(',', i);
    const auto ziffern = [&text](std::size_t von, std::size_t bis) {
        // An empty stretch is refused too, so neither a lone sign nor ",5" counts as a number.
        return von < bis && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(von),
                                        text.begin() + static_cast<std::ptrdiff_t>(bis),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    if (komma == std::string::npos) {
        return ziffern(i, text.size());
    }
    // Digits are required before the comma but may be missing after it: "12," passes.
    return ziffern(i, komma) && (komma + 1 == text.size() || ziffern(komma + 1, text.size()));
}

// The four-digit year at offset von of the digits.
int jahr(const std::string& ziffern, std::size_t von)
{
    // The caller must check the length first: substr throws when von lies beyond the end of the
    // text.
    return util::toInt(ziffern.substr(von, 4), 0);
}

bool istZeitraumfeld(const std::string& kennung)
{
    // The leading slash ties the match to the whole last part of the path, so "/10500703" does not
    // match.
    return util::endsWith(kennung, "/0500703") || util::endsWith(kennung, "/0501903") ||
           util::endsWith(kennung, "/0503903");
}

}  // namespace

std::string nurZiffern(const std::string& text)
{
    std::string ziffern;
    // The plain range comparison does not depend on the locale and also holds for the bytes of
    // UTF-8 characters, which may be negative as char.
    std::copy_if(text.begin(), text.end(), std::back_inserter(ziffern), [](char c) { return c >= '0' && c <= '9'; });
    return ziffern;
}

Formatter::~Formatter() = default;
void Formatter::dump(std::ostream& out) const { out << "Formatter"; }

DefaultFormatter::~DefaultFormatter() = default;
void DefaultFormatter::dump(std::ostream& out) const { out << "DefaultFormatter"; }

std::string DefaultFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const std::string& wert = context.feld->getWert();
    setze(kennzahlWert, wert);
    return wert;
}

StringFormatter::~StringFormatter() = default;
void StringFormatter::dump(std::ostream& out) const { out << "StringFormatter"; }

std::string StringFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    return DefaultFormatter::format(context, kennzahlWert);
}

ZahlFormatter::~ZahlFormatter() = default;
void ZahlFormatter::dump(std::ostream& out) const { out << "ZahlFormatter"; }

std::string ZahlFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const DataField& feld = *context.feld;
    const std::string& wert = feld.getWert();
    // Years leave before the number handling, since grouping would put a thousands point into
    // "2023".
    if (feld.getFormat() == "JJJJ") {
        return wert;
    }
    std::string text;
    if (feld.getFormat() == "ha/a/m") {
        // Hectare, are and square metre: the last four digits are are and m².
        std::string v = wert.size() < 5 ? std::string(5 - wert.size(), '0') + wert : wert;
        // The padding to five digits leaves at least one for the hectares: "7" becomes "00007" and
        // prints "0/00/07", while "12345" prints "1/23/45".
        text = v.substr(0, v.size() - 4) + "/" + v.substr(v.size() - 4, 2) + "/" + v.substr(v.size() - 2);
    } else {
        text = wert;
        // Must come before mitCent, which looks for a comma: "12.50" would otherwise seem to have
        // no decimals yet and get a second separator.
        std::replace(text.begin(), text.end(), '.', ',');
        if (feld.getNachkommastellen() == 2) {
            text = mitCent(text);
        }
        // With two decimals a stored "1234567" is "12345,67" by now and is grouped to "12.345,67".
        if (istZahltext(text)) {
            text = util::groupThousands(text);
        }
    }
    setze(kennzahlWert, text);
    return text;
}

// Both money formatters inherit format unchanged and differ only in their dump text. Whether cents
// appear depends on the field's Nachkommastellen, not on the class chosen.
GeldMitCentFormatter::~GeldMitCentFormatter() = default;
void GeldMitCentFormatter::dump(std::ostream& out) const { out << "GeldMitCentFormatter"; }

GeldOhneCentFormatter::~GeldOhneCentFormatter() = default;
void GeldOhneCentFormatter::dump(std::ostream& out) const { out << "GeldOhneCentFormatter"; }

JaFormatter::~JaFormatter() = default;
void JaFormatter::dump(std::ostream& out) const { out << "JaFormatter"; }

std::string JaFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const std::string& wert = context.feld->getWert();
    // Box and print each have their own template text; one that is unset or empty yields the bare
    // value.
    setze(kennzahlWert, einsetzen(globaleVariable(context.state, "k_true_kennzahltext"), wert));
    return einsetzen(globaleVariable(context.state, "k_true_drucktext"), wert);
}

JaNeinFormatter::~JaNeinFormatter() = default;
void JaNeinFormatter::dump(std::ostream& out) const { out << "JaNeinFormatter"; }

std::string JaNeinFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const std::string& wert = context.feld->getWert();
    const std::string wahr = globaleVariable(context.state, "k_true_drucktext");
    const std::string falsch = globaleVariable(context.state, "k_false_drucktext");
    // The stored value counts as yes only if it equals the template's "jaWert" exactly. Unlike
    // JaFormatter, the box gets the same drucktext variables as the print, not
    // "k_true_kennzahltext".
    const bool istJa = wert == lokaleVariable(context.state, "jaWert");
    setze(kennzahlWert, einsetzen(istJa ? wahr : falsch, wert));
    // Boolean values print the fixed words instead of the template texts, but the choice still
    // follows "jaWert", and the box keeps the template text set above.
    if (wert == "true" || wert == "false") {
        return einsetzen(istJa ? "Ja" : "Nein", wert);
    }
    return einsetzen(istJa ? wahr : falsch, wert);
}

DatumFormatter::~DatumFormatter() = default;
void DatumFormatter::dump(std::ostream& out) const { out << "DatumFormatter"; }

std::string DatumFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const DataField& feld = *context.feld;
    const std::string& wert = feld.getWert();
    const std::string& jahr = context.veranlagungszeitraum;
    const std::string& format = feld.getFormat();
    // The value holds the month only: "03" in the year 2023 gives "03.2023" in both texts.
    if (format == "MM") {
        setze(kennzahlWert, wert + "." + jahr);
        return wert + "." + jahr;
    }
    // "2412" prints as "24.12."; the box stays empty.
    if (format == "TTMM") {
        setze(kennzahlWert, "");
        return wert.size() < 4 ? wert : wert.substr(0, 2) + "." + wert.substr(2, 2) + ".";
    }
    // The value already ends in a point, so the year is simply appended: "24.12." prints as
    // "24.12.2023", and the box shows "2412".
    if (format == "TT.MM.") {
        setze(kennzahlWert, nurZiffern(wert));
        return wert + jahr;
    }
    // The parts are turned round: "20231224" prints as "24.12.2023".
    if (format == "JJJJMMTT") {
        setze(kennzahlWert, "");
        return wert.size() < 8 ? wert : wert.substr(6, 2) + "." + wert.substr(4, 2) + "." + wert.substr(0, 4);
    }
    setze(kennzahlWert, nurZiffern(wert));
    return wert;
}

DatumBereichFormatter::~DatumBereichFormatter() = default;
void DatumBereichFormatter::dump(std::ostream& out) const { out << "DatumBereichFormatter"; }

std::string DatumBereichFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const DataField& feld = *context.feld;
    const std::string& wert = feld.getWert();
    // The printed text is the stored value on every path; all the work below serves the box alone.
    if (kennzahlWert == nullptr) {
        return wert;
    }
    // The length of 21 alone does not prove the pattern; the 16 digits are what the offsets below
    // rely on.
    const std::string ziffern = nurZiffern(wert);
    // TT.MM.JJJJ-TT.MM.JJJJ: the box shows the part of the range that lies
    // in the assessment year.
    if (wert.size() != 21 || ziffern.size() < 16 || !istZeitraumfeld(feld.getKennung())) {
        *kennzahlWert = ziffern;
        return wert;
    }
    // In the 16 digits, day and month of the start lie at 0, its year at 4, day and month of the
    // end at 8, its year at 12.
    const int jahrVz = util::toInt(context.veranlagungszeitraum, 0);
    const int beginn = jahr(ziffern, 4);
    const int ende = jahr(ziffern, 12);
    // Both ends on the same side of the year means no overlap. Otherwise an end outside the year
    // is replaced by its first or last day: "15.11.2022-10.02.2023" gives "01011002" for 2023, and
    // a range from 2022 to 2024 gives "01013112".
    if ((beginn < jahrVz && ende < jahrVz) || (beginn > jahrVz && ende > jahrVz)) {
        *kennzahlWert = "keinWert";
        return wert;
    }
    *kennzahlWert = (beginn < jahrVz ? std::string("0101") : ziffern.substr(0, 4)) +
                    (ende > jahrVz ? std::string("3112") : ziffern.substr(8, 4));
    return wert;
}

VordefiniertFormatter::~VordefiniertFormatter() = default;
void VordefiniertFormatter::dump(std::ostream& out) const { out << "VordefiniertFormatter"; }

std::string VordefiniertFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const DataField& feld = *context.feld;
    const std::string& wert = feld.getWert();
    const std::string& typ = feld.getVordefiniertName();
    // Stays null without print data; the conversions below are then skipped and the stored value
    // prints.
    plugin2::iface::ILandesDaten* landesDaten =
        context.printDaten != nullptr ? context.printDaten->getLandesDaten() : nullptr;
    if (typ.empty()) {
        printLog(4, "Illegales Feldformat für VordefiniertFormatter: " + feld.getKennung());
        setze(kennzahlWert, "");
        return wert;
    }
    if (typ == "DATUM_MMJJ" || typ == "DATUM_TTMMJJ") {
        setze(kennzahlWert, nurZiffern(wert));
        return wert;
    }
    // From here on the box keeps the stored value; the conversions change only the printed text.
    setze(kennzahlWert, wert);
    if (typ == "Steuernummer") {
        std::string bescheid;
        // A result of 0 is taken as success. A failure falls back without a log entry, unlike the
        // EinheitswertAktenzeichen below.
        if (landesDaten != nullptr && landesDaten->convertToBescheidSteuernummer(wert, bescheid) == 0) {
            return bescheid;
        }
        return wert;
    }
    if (typ == "EinheitswertAktenzeichen") {
        std::string bescheid;
        if (landesDaten != nullptr && landesDaten->convertToBescheidEWAz(wert, bescheid) == 0) {
            return bescheid;
        }
        printLog(4, "VordefiniertFormatter: convertToBescheidEWAz fehlgeschlagen bei Feld " + feld.getKennung());
        return wert;
    }
    if (typ == "EMail") {
        std::string dekodiert;
        if (!util::utf8str::decodeEmailAddress(wert, dekodiert)) {
            printLog(4, "VordefiniertFormatter: Dekodierung von E-Mail-Addresse \"" + wert + "\" in Feld " +
                            feld.getKennung() + " fehlgeschlagen.");
            return wert;
        }
        // An address that decodes to characters outside the permitted set prints in its encoded
        // form.
        if (!util::isPermittedText(dekodiert, true)) {
            printLog(3, "VordefiniertFormatter: Die E-Mail-Addresse \"" + wert + "\" in Feld " + feld.getKennung() +
                            " wird nicht dekodiert gedruckt, weil die dekodierte Zeichenfolge Zeichen ausserhalb "
                            "von VDM-ZulZeich beinhaltet.");
            return wert;
        }
        return dekodiert;
    }
    // Types without a rule of their own, such as IBAN or BIC, end here and print as stored.
    return wert;
}

EnumerationFormatter::~EnumerationFormatter() = default;
void EnumerationFormatter::dump(std::ostream& out) const { out << "EnumerationFormatter"; }

std::string EnumerationFormatter::format(const FieldContext& context, std::string* kennzahlWert) const
{
    const DataField& feld = *context.feld;
    const std::string& wert = feld.getWert();
    setze(kennzahlWert, wert);
    // The box keeps the key even when the print shows the display text.
    if (context.printDaten != nullptr && hatLokaleVariable(context.state, "oberflaechenwertDrucken")) {
        return context.printDaten->getEnumerationText(feld.getKennung(), wert);
    }
    return wert;
}

}  // namespace tavo::print2::businesslogic::formatter
