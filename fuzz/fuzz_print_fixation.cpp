// The print fixation of the declaration and the print conditions over arbitrary header fields, payload
// values and transmission data of one block. Properties: nothing is thrown; the transmission date and
// time are set together or not at all and then have their printed form; the document type is one of
// the four; every condition answers without throwing outside a field.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/PrintUtils.h"
#include "comp/tavooxa2/print/PrintDaten.h"
#include "fuzz/FuzzSupport.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/LandesDaten.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatConditionalAssignmentPredicate.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintKeys.h"
#include "ustq71/UStQ71PrintKlassen.h"
#include "ustq71/UStQ71Vorbereitung.h"

namespace {

// The order matters twice: each entry takes its own text from the input, and entries 0, 1 and 4
// are named again below as the surname, first name and telephone fields.
const char* const kFelder[] = {"/USt2A/Allg/Unternehmen/E3000901", "/USt2A/Allg/Unternehmen/E3000902",
                               "/USt2A/Mitwirk/Mitwirk_Erkl/E3002602", "/USt2A/Mitwirk/Bearb/E3002501",
                               "/USt2A/Mitwirk/Kontakt/E3002505",    "/Vorsatz/Aktenzeichen"};

// Tests length and characters only: at least eight, each a digit or the separator. "01.02.2024"
// and "12:30:05" pass, "12:30" is too short.
bool gedruckteForm(const std::string& text, char trenner)
{
    if (text.size() < 8) {
        return false;
    }
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != trenner) {
            return false;
        }
    }
    return true;
}

} // namespace

Q71_FUZZ_INITIALISE_XERCES()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The validator and the state data are built once and shared by all inputs; block, control
    // data and print state are new for each input.
    static const tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    static const tavo::host::LandesDaten land;
    q71fuzz::Input in(data, size);
    // One byte holds all switches: 1 preview, 2 no document type, 4 authenticated, 8 leave out the
    // transmission data, and the upper four bits the print mode. 0x95 means preview,
    // authenticated, transmission data present and mode 9 - 4 = 5.
    const unsigned schalter = in.byte();

    tavo::oxa2::OXAErklDaten block;
    block.setEmpfaengerId(in.text());
    block.setEmpfaenger(in.text());
    block.setOrdNrArt(in.text());
    block.setStNr(in.text());
    block.setZeitraum(in.text());
    block.setID(in.text());
    block.setBescheid(in.text());
    for (const char* feld : kFelder) {
        // The text is taken before the test for emptiness, so each field uses up its own piece of
        // input. An empty piece leaves the field out of the block instead of adding an empty
        // value.
        std::string wert = in.text();
        if (!wert.empty()) {
            const tavo::oxa2::OXAIdentifier id(feld, true);
            block.addWert(&id, wert);
        }
    }
    tavo::host::ControlData control;
    control.settings().vorschau = (schalter & 1U) != 0;
    control.settings().ohneDokumenttyp = (schalter & 2U) != 0;
    // Filled even when switch 8 discards it, so the texts read afterwards come from the same place
    // in the input either way.
    auto uebertragung = std::make_unique<tavo::host::Uebertragungsdaten>();
    uebertragung->authentifiziert = (schalter & 4U) != 0;
    uebertragung->testmerker = in.text();
    uebertragung->uebertragungszeitpunkt = in.text();
    uebertragung->dateinamenPraefix = in.text();
    if ((schalter & 8U) == 0) {
        control.setUebertragungsdaten(std::move(uebertragung));
    }
    // Block, validator and control data are passed by address; all are declared earlier and so
    // outlive daten.
    tavo::oxa2::PrintDaten daten(&block, 0, 1, &validator, &control, "fuzz.pdf",
                                 const_cast<tavo::host::LandesDaten*>(&land));

    tavo::print2::FormatState state;
    state.global().setStringVariable("tavo.betriebsmodus", in.text());
    // The upper four bits give 0 to 15, shifted to -4 to 11 so that negative modes occur too.
    state.global().setIntVariable(tavo::print2::getTAVOPRINT2_CONTEXT_PRINT_MODE(), static_cast<int>(schalter >> 4) - 4);
    state.setService(tavo::print2::DataSetServiceTAVODataImpl::getDataSetServiceName(),
                     new tavo::print2::DataSetServiceTAVODataImpl(&daten));
    tavo::print2::SimplyTypedMap klassen;
    klassen.setStringVariable("feldid.stpfl1.nachname", kFelder[0]);
    klassen.setStringVariable("feldid.stpfl1.vorname", kFelder[1]);
    klassen.setStringVariable("mitwirkung.telefon.feldid", kFelder[4]);
    klassen.setStringVariable("1031_lang", in.text());
    tavo::print2::SimplyTypedMap exporte;
    // The starting type is deliberately absent from the values accepted after the run: the
    // fixation has to replace or clear it, and a leftover "KEeU" fails the check on typ.
    exporte.setStringVariable("export.dokument.typ", "KEeU");
    try {
        tavo::ustq71::UStQ71Vorbereitung fixierung;
        fixierung.prepare(&state, {}, klassen, exporte);
    } catch (const std::exception&) {
        // A negated string literal is false, so reaching this line fails the check and the
        // expression carries the message.
        Q71_FUZZ_CHECK(!"the fixation threw");
    }
    std::string datum;
    std::string zeit;
    const bool mitDatum = exporte.getStringVariable("export.meta.datenuebermittlung.datum", datum);
    const bool mitZeit = exporte.getStringVariable("export.meta.datenuebermittlung.zeit", zeit);
    // The two results tell whether each variable was set. Date without time, or time without date,
    // is a failure; neither is fine.
    Q71_FUZZ_CHECK(mitDatum == mitZeit);
    Q71_FUZZ_CHECK(!mitDatum || (gedruckteForm(datum, '.') && gedruckteForm(zeit, ':')));
    std::string typ;
    exporte.getStringVariable("export.dokument.typ", typ);
    Q71_FUZZ_CHECK(typ.empty() || typ == "KE" || typ == "FZD" || typ == "FZDoMStB");

    // The run's variables as the engine publishes them, then every condition that needs no field.
    for (const auto& [name, wert] : exporte.entries()) {
        // Exports can hold other types as well; only the strings are passed on to the global
        // level.
        if (const auto* text = std::get_if<std::string>(&wert)) {
            state.global().setStringVariable(name, *text);
        }
    }
    tavo::print2::ObjectFactory factory;
    // Registration has to come before the loop, which creates the conditions by name.
    tavo::oxa2::PrintUtils::registerPrintClasses(factory, tavo::ustq71::getPrintKlassen());
    for (const char* name : {"Bedingung_nichtFuerFABestimmt", "Bedingung_istVorschau", "Bedingung_istFZDoderKEeU",
                             "Bedingung_mitSendAuthVersendet", "Bedingung_hatKennzahl", "Bedingung_hatMZI_1"}) {
        // The cast yields an empty pointer when the created object is not a predicate, which the
        // next check reports.
        auto bedingung = tavo::print2::dynamicPointerCast<tavo::print2::FormatConditionalAssignmentPredicate>(
            factory.create(name));
        Q71_FUZZ_CHECK(bedingung);
        try {
            // The null argument stands for the absent field. The answer is ignored, because either
            // outcome is valid for arbitrary data; only an exception counts as a failure.
            bedingung->evaluate(&state, nullptr);
        } catch (const std::exception&) {
            Q71_FUZZ_CHECK(!"a condition threw");
        }
    }
    return 0;
}
