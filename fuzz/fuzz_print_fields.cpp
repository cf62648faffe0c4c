// The field formatters and the block-variable attendant on arbitrary field values of a delivery.
// Properties: no formatter throws; an amount keeps its digits; a value inserted into a block text
// stands there literally, whatever variables it seems to hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comp/tavooxa2/print/BlockVariableAttendant.h"
#include "comp/tavooxa2/print/FormatterRegistry.h"
#include "fuzz/FuzzSupport.h"
#include "platform/print2/DataField.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatState.h"
#include "print2/FakePrintDaten.h"

namespace {

using namespace tavo::print2;
using businesslogic::formatter::FieldContext;
using businesslogic::formatter::FormatterRegistry;
using businesslogic::formatter::nurZiffern;

// The chosen name does three jobs below: it is the field's format name, its predefined name and
// the key for the formatter lookup. Its position is part of the input's meaning, so new names
// belong at the end.
const std::vector<std::string> kFormatNamen = {"String", "Zahl", "Datum", "DatumBereich", "Ja", "JaNein",
                                               "GeldBetragMitCent", "GeldBetragOhneCent", "EMail",
                                               "Steuernummer", "Enumeration", "DATUM_TTMMJJ", "Unbekannt"};
const std::vector<std::string> kFormate = {"", "ha/a/m", "JJJJ", "MM", "TTMM", "TT.MM.", "JJJJMMTT"};
const std::vector<std::string> kKennungen = {"/X/E1", "/USt2A/Z/0500703", "/USt2A/Z/0503903"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    q71fuzz::Input input(data, size);
    const std::string& formatName = kFormatNamen[input.byte() % kFormatNamen.size()];
    DataFieldWerte w;
    w.format = kFormate[input.byte() % kFormate.size()];
    // Gives -1 to 2; byte 6 becomes 1.
    w.nachkommastellen = static_cast<int>(input.byte() % 4) - 1;
    w.kennung = kKennungen[input.byte() % kKennungen.size()];
    w.formatName = formatName;
    w.vordefiniertName = formatName;
    const std::string jahr = input.text();
    w.wert = input.rest();

    testprint::FakePrintDaten daten;
    FormatState state;
    // The service holds the address of daten, which is declared before state and therefore
    // outlives it.
    state.setService(DataSetServiceTAVODataImpl::getDataSetServiceName(), new DataSetServiceTAVODataImpl(&daten));
    state.global().setStringVariable("k_true_drucktext", "${wert} (= Ja)");
    FormatStateVariables& feld = state.pushLevel(FormatStateVariables::Ebene::Feld);
    feld.setStringVariable("oberflaechenwertDrucken", "");

    const DataField datenfeld(w);
    const FieldContext context(&datenfeld, &state, jahr, &daten);
    std::string kennzahl;
    const std::string text = FormatterRegistry::getInstance().getFormatter(formatName).format(context, &kennzahl);
    // The digits are compared only when no explicit format is set.
    if (formatName == "GeldBetragMitCent" && w.format.empty()) {
        const std::string ziffern = nurZiffern(w.wert);
        const std::string gedruckt = nurZiffern(text);
        // The value's digits must be the last digits printed; digits in front are allowed. For
        // "5", printed digits "005" pass and "050" fail. The size test comes first because the
        // subtraction would wrap around for a shorter print.
        Q71_FUZZ_CHECK(gedruckt.size() >= ziffern.size() &&
                       gedruckt.compare(gedruckt.size() - ziffern.size(), ziffern.size(), ziffern) == 0);
    }

    // The value of a field inserted into a block text, then the text's other variables.
    daten.setze("/FV/Einz/F", w.wert, {1, 2, 1});
    // Identifier and index describe the current field to the attendant, so they are set before
    // beginFeld. Index 2 matches the middle position given to setze.
    feld.setStringVariable("feld.kennung", "/FV/Einz/F");
    feld.setIntVariable("feld.index.1", 2);
    BaseIntrusivePtr<FormatContext> kontext(new FormatContext(1));
    // Two variables: the field's value, then the index of its container. The second one shows that
    // replacement goes on correctly behind an inserted value.
    kontext->setStringVariable("block.text", "<$F.Wert$|$#/FV/Einz$>");
    kontext->setStringVariable("kontext", "/FV/Einz");
    BlockVariableAttendant attendant;
    attendant.addFormatContext(&state, kontext);
    attendant.beginFeld(&state, nullptr, nullptr);
    std::string block;
    kontext->getStringVariable("block.text", block);
    // Value "x" must give "<x|2>". A value that is itself "$#/FV/Einz$" must give
    // "<$#/FV/Einz$|2>", since inserted text is not expanded again. An empty value leaves the
    // first variable standing while the index is still filled in.
    Q71_FUZZ_CHECK(block == (w.wert.empty() ? std::string("<$F.Wert$|2>") : "<" + w.wert + "|2>"));
    return 0;
}
