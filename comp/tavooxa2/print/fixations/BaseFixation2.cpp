/*
 * Turns the data of a tax case into named text variables for the print templates. prepare runs a
 * fixed sequence: it fetches the data service, the case data and the global scope, throws if one
 * is missing, and then calls the export steps. Signature state and operating mode go to the global
 * scope and are kept once set, while the other results go to the exportVariables map passed in.
 * Sender blocks, names, period, tax number, file name and tax office have export methods that
 * prepare does not call. Field values are read by key through getItemWert or exportDataField.
 */
#include "comp/tavooxa2/print/fixations/BaseFixation2.h"

#include <cctype>

#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/DataField.h"
#include "platform/print2/DruckElemente.h"
#include "platform/print2/PrintException.h"
#include "platform/print2/PrintKeys.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/ILandesDaten.h"
#include "platform/tavoapi/IPrintDaten.h"
#include "platform/tavoapi/IUebertragungsdaten.h"
#include "util/LogText.h"
#include "util/Number.h"
#include "util/TavoDate.h"
#include "util/TextRewrite.h"
#include "util/TextSearch.h"

namespace tavo::print2::businesslogic {

namespace iface = plugin2::iface;

namespace {

const char* const kQuelle = "print\\fixations\\BaseFixation2";

// A value of the delivery in a log line: one line, and not megabytes of it.
std::string logWert(const std::string& text)
{
    constexpr std::size_t kMaxZeichen = 256;
    // The cut comes before the escaping, so the limit counts source text and the escaped result
    // can be longer.
    return util::escapeControlChars(util::leftChars(text, kMaxZeichen));
}

// An exact, case-sensitive match. exportBlock103031 uses it to choose between one text and
// numbered sentences.
bool istFZDoderKEeU(const std::string& typ)
{
    return typ == "FZD" || typ == "FZDoMStB" || typ == "KEeU";
}

int druckmodusVon(const SimplyTypedMap& global)
{
    int modus = PRINT_MODE_UNKNOWN;
    // The return value is ignored, so PRINT_MODE_UNKNOWN remains the answer whenever the lookup
    // writes nothing.
    global.getIntVariable(getTAVOPRINT2_CONTEXT_PRINT_MODE(), modus);
    return modus;
}

// An empty text also passes, so the caller has to check the length itself. The plain range
// comparison works for negative char values too, which std::isdigit must not be given.
bool istZiffern(const std::string& text)
{
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A transmission time of 14 digits whose fields are a calendar moment.
// Anything else is not printed: a made-up time would read as the real one.
bool leseZeitpunkt(const std::string& text, util::TavoDate& zeitpunkt)
{
    // This test has to come before feld is used: std::stoi throws on letters and would accept a
    // sign or leading blanks.
    if (text.size() != 14 || !istZiffern(text)) {
        return false;
    }
    auto feld = [&](std::size_t pos, std::size_t len) { return std::stoi(text.substr(pos, len)); };
    const int jahr = feld(0, 4);
    const int monat = feld(4, 2);
    const int tag = feld(6, 2);
    // February has 29 days here so that leap days get past the table. The separate term below then
    // refuses them in other years: 20240229 passes, 20230229 does not.
    static const int kTage[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
    // The month range is tested before kTage[monat - 1] is read, which keeps the index within 0 to
    // 11. Second 60 is refused as well, so a leap second counts as no valid time.
    if (jahr < 1 || monat < 1 || monat > 12 || tag < 1 || tag > kTage[monat - 1] ||
        (monat == 2 && tag == 29 && !schaltjahr) || feld(8, 2) > 23 || feld(10, 2) > 59 || feld(12, 2) > 59) {
        return false;
    }
    // The parser can still refuse the text, so zeitpunkt may be used only after a true result.
    return util::parseTimestamp(text, zeitpunkt);
}

// The item's value, empty without item; for the sender blocks, where a key
// without item contributes nothing.
struct Werte {
    // Only a reference is held, so the service must outlive this object. In the sender exports the
    // intrusive pointer is declared first in the same function and keeps it alive.
    const DataSetServiceTAVODataImpl& service;
    // An item with an empty value counts as present; only an empty key or a missing item gives
    // false. For such an item mitBlank yields a lone blank.
    bool hat(const std::string& key) const
    {
        std::string w;
        return !key.empty() && getItemWert(&service, key, w);
    }
    std::string operator()(const std::string& key) const
    {
        std::string w;
        if (key.empty()) {
            return w;
        }
        // The result can be ignored because getItemWert writes only on success and w starts out
        // empty.
        getItemWert(&service, key, w);
        return w;
    }
    // " " + value when the key has an item, else nothing (not even the blank).
    std::string mitBlank(const std::string& key) const { return hat(key) ? " " + (*this)(key) : std::string(); }
};

// For n = 1 and teil = "name" the result is export.absender.1.name.
std::string absenderVariable(int n, const char* teil)
{
    return "export.absender." + std::to_string(n) + "." + teil;
}

}  // namespace

// Goes from the case data through the print parameters to the transmission data. Null at any step
// gives null, so callers need to test only the final pointer.
const iface::IUebertragungsdaten* getUebertragungsdaten(const iface::IPrintDaten* daten)
{
    const iface::IControlData* control = daten != nullptr ? daten->getPrintParameters() : nullptr;
    return control != nullptr ? control->getUebertragungsdaten() : nullptr;
}

// wert is written only on success and otherwise keeps its previous content. exportSteuernamen
// reuses one string for several fields and therefore reads it only after a true result.
bool getItemWert(const DataSetServiceTAVODataImpl* service, const std::string& key, std::string& wert)
{
    BaseIntrusivePtr<DataItemDataField> item;
    if (service == nullptr || !service->getDataItem(key, item) || !item) {
        return false;
    }
    wert = item->getWert();
    return true;
}

// The caller cannot tell a missing variable from an empty one. Where that matters, exportSignatur,
// exportOperatingMode and exportFeldvariablen call getStringVariable directly.
std::string textVariable(const SimplyTypedMap& variablen, const std::string& name)
{
    std::string wert;
    variablen.getStringVariable(name, wert);
    return wert;
}

BaseFixation2::BaseFixation2() = default;
BaseFixation2::~BaseFixation2() = default;

void BaseFixation2::prepare(FormatState* state, std::vector<std::string> /*names*/,
                            const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    // The three checks stand before the first export, so when one of them throws, neither the
    // global nor the export variables have been written.
    if (!getDataSetService(state, service)) {
        throw PrintException("DataSetService nicht vorhanden - BaseFixation wird abgebrochen", kQuelle, __LINE__);
    }
    const iface::IPrintDaten* daten = service->getPrintDaten();
    if (daten == nullptr) {
        throw PrintException("Keine Steuerfalldaten vorhanden. Besteht eine TAVOData Anbindung? Klasse nicht "
                             "funktionsfaehig - BaseFixation wird abgebrochen",
                             kQuelle, __LINE__);
    }
    BaseIntrusivePtr<FormatStateVariables> global;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, global)) {
        throw PrintException("Keine globalen Variablen gefunden - BaseFixation wird abgebrochen", kQuelle, __LINE__);
    }
    // istSigniert goes to the global scope, because the print conditions look it up there.
    exportSignatur(*global, daten);
    exportTestfall(service.get(), exportVariables);
    exportOperatingMode(state, *global);
    exportPrintVersion(daten, *global, classVariables, exportVariables);
    const iface::IUebertragungsdaten* uebertragung = getUebertragungsdaten(daten);
    exportHashcode(uebertragung != nullptr ? uebertragung->getHashcode() : std::string(), exportVariables);
    exportUebermittlungszeitpunkt(daten, exportVariables);
    // Both calls work alike; the last argument alone marks the fields of the second list as
    // optional.
    exportFeldvariablen(state, classVariables, exportVariables, "feldvariablen.feldids", false);
    exportFeldvariablen(state, classVariables, exportVariables, "feldvariablen.feldids.optional", true);
    exportDebugVariablen(state, exportVariables, "TavoPrintDebugVariable");
    exportDruckmodus(druckmodusVon(*global), exportVariables);
    exportVariables.setStringVariable("export.meta.copyright", "");
}

void BaseFixation2::finish(FormatState* /*state*/) {}

// If the converter is missing or returns anything but 0, nothing is written and the caller learns
// it from the result. The prefix is joined directly to the number, so a blank between them must be
// part of prefix.steuernummer.
bool BaseFixation2::exportSteuernummer(const iface::ILandesDaten* converter, const std::string& steuernummer,
                                       const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables,
                                       const std::string& variable)
{
    std::string bescheidForm;
    if (converter == nullptr || converter->convertToBescheidSteuernummer(steuernummer, bescheidForm) != 0) {
        printLog(4, "Kann Steuernummer nicht in das laenderspezifische Format konvertieren");
        return false;
    }
    exportVariables.setStringVariable(variable, textVariable(classVariables, "prefix.steuernummer") + bescheidForm);
    return true;
}

// A missing service is only logged here and ends the sender export with false, whereas prepare
// throws for it.
bool BaseFixation2::absenderDienst(FormatState* state, BaseIntrusivePtr<DataSetServiceTAVODataImpl>& service) const
{
    if (getDataSetService(state, service)) {
        return true;
    }
    printLog(4, "Absender kann nicht exportiert werden, da kein Zugriff auf Datenfeldservice!");
    return false;
}

// Builds one numbered sender block from keys that share a common prefix. The result tells whether
// a name was found; only then are address, phone and mail exported.
bool BaseFixation2::exportAbsender(FormatState* state, const SimplyTypedMap& classVariables,
                                   SimplyTypedMap& exportVariables, int n, const std::string& ueberschrift,
                                   int absenderArt, AbsenderFelder r)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    if (!absenderDienst(state, service)) {
        return false;
    }
    const std::string prefixTelefon = textVariable(classVariables, "absender.prefix.telefonnr");
    const std::string prefixEmail = textVariable(classVariables, "absender.prefix.email");
    const Werte wert{*service};
    // r[0] is the common prefix and r[i] the rest: "A." and "x" give the key "A.x". An empty r[i]
    // therefore still gives a non-empty key whenever r[0] is set.
    auto key = [&](std::size_t i) { return r[0] + r[i]; };
    // The heading is written before the name is known, so it is set even when the method returns
    // false. Callers have to go by the result, not by this variable.
    exportVariables.setStringVariable(absenderVariable(n, "ueberschrift"), ueberschrift);
    std::string name;
    // The sender kind selects the keys that form the name, and an unknown kind ends the export.
    // For kind 0, values "A" and "C" under keys 1 and 5 with no item for key 4 give "A C". Without
    // key 1 the text starts with a blank, which the trim below removes.
    switch (absenderArt) {
    case 0:
        name = wert(key(1)) + wert.mitBlank(key(4)) + wert.mitBlank(key(5));
        break;
    case 1:
    case 3:
        name = wert(key(5));
        break;
    case 2:
        name = wert(key(2));
        break;
    default:
        return false;
    }
    if (name.empty()) {
        return false;
    }
    exportVariables.setStringVariable(absenderVariable(n, "name"), util::trim(name));
    std::string strasse;
    std::string ort;
    // The first address form present wins, tested by keys 14, 22 and 33 in this order. Street and
    // town come from the same form and are not mixed. If none is present, the street variable is
    // not written and plzort is written as an empty text.
    if (wert.hat(key(14))) {
        strasse = wert(key(10)) + wert.mitBlank(key(11)) + wert.mitBlank(key(12));
        ort = wert(key(14)) + wert.mitBlank(key(15));
    } else if (wert.hat(key(22))) {
        strasse = wert(key(18)) + wert.mitBlank(key(19)) + wert.mitBlank(key(20));
        ort = wert(key(24)) + wert.mitBlank(key(22)) + wert.mitBlank(key(23));
    } else if (wert.hat(key(33))) {
        strasse = "Postfach " + wert(key(33));
        ort = wert(key(30)) + wert.mitBlank(key(31));
    }
    if (!strasse.empty()) {
        exportVariables.setStringVariable(absenderVariable(n, "strasseMitHausNr"), util::trim(strasse));
    }
    exportVariables.setStringVariable(absenderVariable(n, "plzort"), util::trim(ort));
    exportDataField(state, key(8), exportVariables, absenderVariable(n, "telefonnr"), true, prefixTelefon);
    // The test is on r[9] and not on key(9), because key(9) still contains the prefix r[0] when
    // the suffix is empty.
    if (!r[9].empty()) {
        exportDataField(state, key(9), exportVariables, absenderVariable(n, "email"), true, prefixEmail);
    }
    return true;
}

// Counterpart of exportAbsender for records whose entries are complete keys. There is no common
// prefix here, so an empty entry is an empty key and counts as having no item.
bool BaseFixation2::exportAbsenderName(FormatState* state, const SimplyTypedMap& classVariables,
                                       SimplyTypedMap& exportVariables, int n, const std::string& ueberschrift,
                                       const AbsenderNameFelder& k)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    if (!absenderDienst(state, service)) {
        return false;
    }
    const std::string prefixTelefon = textVariable(classVariables, "absender.prefix.telefonnr");
    const std::string prefixEmail = textVariable(classVariables, "absender.prefix.email");
    const Werte wert{*service};
    // k[0] is k1 of the record, and so on.
    if (!wert.hat(k[0]) && !wert.hat(k[2])) {
        // k[1] alone does not make a name. The return comes before the first write, so a false
        // result leaves the variables of this block untouched.
        return false;
    }
    std::string name = wert(k[0]) + wert.mitBlank(k[1]);
    // Without an item for k[0] the text starts with a blank. The check above then guarantees k[2],
    // so the trim in this branch covers that case.
    if (wert.hat(k[2])) {
        name = util::trim(name + wert.mitBlank(k[2]));
    }
    exportVariables.setStringVariable(absenderVariable(n, "name"), name);
    exportVariables.setStringVariable(absenderVariable(n, "ueberschrift"), ueberschrift);
    std::string strasse = wert(k[3]) + (wert.hat(k[4]) ? " " + util::normalizeNumber(wert(k[4])) : std::string()) +
                          wert.mitBlank(k[5]);
    std::string ort;
    // The first key present decides the town line, in the order k[6], k[9], k[13], k[10]. The
    // street built above stays in use except for k[10], where the post box replaces it. The last
    // two forms take k[12] and fall back to k[7]: k[13] = "X", no k[12] and k[7] = "Y" give "X Y".
    // If no form matches, the street is still exported and plzort is empty.
    if (wert.hat(k[6])) {
        ort = wert(k[6]) + wert.mitBlank(k[7]);
    } else if (wert.hat(k[9])) {
        ort = wert(k[9]) + wert.mitBlank(k[7]) + wert.mitBlank(k[8]);
    } else if (wert.hat(k[13])) {
        ort = wert(k[13]) + (wert.hat(k[12]) ? wert.mitBlank(k[12]) : wert.mitBlank(k[7]));
    } else if (wert.hat(k[10])) {
        strasse = "Postfach " + wert(k[10]);
        ort = wert(k[11]) + (wert.hat(k[12]) ? wert.mitBlank(k[12]) : wert.mitBlank(k[7]));
    }
    if (!strasse.empty()) {
        exportVariables.setStringVariable(absenderVariable(n, "strasseMitHausNr"), strasse);
    }
    exportVariables.setStringVariable(absenderVariable(n, "plzort"), ort);
    exportDataField(state, k[14], exportVariables, absenderVariable(n, "telefonnr"), true, prefixTelefon);
    if (!k[15].empty()) {
        exportDataField(state, k[15], exportVariables, absenderVariable(n, "email"), true, prefixEmail);
    }
    return true;
}

// Writes the period in words followed by the year. With jahr "2020", "3" gives "März 2020", "42"
// gives "2. Kalendervierteljahr 2020", and an empty zeitraum counts as 19 and gives "Kalenderjahr
// 2020".
bool BaseFixation2::exportZeitraum(SimplyTypedMap& exportVariables, const std::string& variable,
                                   const std::string& jahr, const std::string& zeitraum)
{
    static const char* const kMonate[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                          "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    std::string text;
    // Text that is no number becomes -1, which matches none of the ranges and ends in the log
    // branch.
    const int code = zeitraum.empty() ? 19 : util::toInt(zeitraum, -1);
    if (code == 19) {
        text = "Kalenderjahr";
    } else if (code >= 1 && code <= 12) {
        text = kMonate[code - 1];
    } else if (code >= 41 && code <= 44) {
        text = std::to_string(code - 40) + ". Kalendervierteljahr";
    } else {
        printLog(4, "Quartal/Monat im Veranlagungszeitraum nicht aufloesbar: " + logWert(zeitraum) +
                        " - wird ignoriert");
    }
    // Also reached for an unresolved code: the variable then holds a blank and the year, and the
    // result is still true.
    exportVariables.setStringVariable(variable, text + " " + jahr);
    return true;
}

// Sets no variable: it logs the Versandart and returns whether the transmission counts as
// authenticated. Null case data throws, while missing transmission data gives false.
bool BaseFixation2::exportVersandart(const iface::IPrintDaten* daten)
{
    if (daten == nullptr) {
        printLog(4, "Kein Steuerfall übergeben!");
        throw PrintException("Kein Steuerfall übergeben! - Abbruch.", kQuelle, __LINE__);
    }
    const iface::IUebertragungsdaten* uebertragung = getUebertragungsdaten(daten);
    printLog(1, "Steuerfall Versandart: " +
                    logWert(uebertragung != nullptr ? uebertragung->getVersandart() : std::string()));
    return uebertragung != nullptr && uebertragung->isAuthentifiziert();
}

// The name parameters are names of class variables, not the texts themselves. Without
// authentication the 1030 text and a signature line are exported; with it the 1031 text is used
// and no signature line is written.
void BaseFixation2::exportBlock103031(bool authentifiziert, bool langtext, const std::string& name1031Lang,
                                      const std::string& name1031Kurz, const std::string& name1030Lang,
                                      const std::string& name1030Kurz, const std::string& nameUnterschriftlinie,
                                      const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables)
{
    // The type is read from exportVariables, so export.dokument.typ must have been set there
    // before this call. Without it the text is exported undivided.
    const std::string typ = textVariable(exportVariables, "export.dokument.typ");
    if (!authentifiziert) {
        exportVariables.setStringVariable("export.block103031.beschreibung",
                                          textVariable(classVariables, langtext ? name1030Lang : name1030Kurz));
        exportVariables.setStringVariable("export.block1030.unterschriftlinie",
                                          textVariable(classVariables, nameUnterschriftlinie));
        return;
    }
    const std::string text = textVariable(classVariables, langtext ? name1031Lang : name1031Kurz);
    if (!istFZDoderKEeU(typ)) {
        exportVariables.setStringVariable("export.block103031.beschreibung", text);
        return;
    }
    // The adviser print-outs list the declaration sentence by sentence.
    std::size_t start = 0;
    int n = 1;
    // A full stop followed by a blank ends a sentence; the stop is kept and the blank dropped. "A
    // b. C d. E" becomes .1 = "A b.", .2 = "C d." and .3 = "E". An abbreviation written with a
    // blank, such as "z. B.", is split too, so the texts have to be worded accordingly.
    for (std::size_t pos = text.find(". "); pos != std::string::npos; pos = text.find(". ", start)) {
        exportVariables.setStringVariable("export.block103031.beschreibung." + std::to_string(n++),
                                          text.substr(start, pos + 1 - start));
        start = pos + 2;
    }
    exportVariables.setStringVariable("export.block103031.beschreibung." + std::to_string(n), text.substr(start));
    // The unnumbered variable is set for these types as well, but holds only a dash because the
    // text stands in the numbered ones.
    exportVariables.setStringVariable("export.block103031.beschreibung", "-");
}

void BaseFixation2::exportSteuernamen(const DataSetServiceTAVODataImpl* service, const SimplyTypedMap& classVariables,
                                      SimplyTypedMap& exportVariables)
{
    const std::string nachname1 = textVariable(classVariables, "feldid.stpfl1.nachname");
    const std::string vorname1 = textVariable(classVariables, "feldid.stpfl1.vorname");
    const std::string nachname2 = textVariable(classVariables, "feldid.stpfl2.nachname");
    const std::string vorname2 = textVariable(classVariables, "feldid.stpfl2.vorname");
    // Without a configured field id for the first person the export is skipped silently, and
    // export.steuernamen stays unset.
    if (nachname1.empty() && vorname1.empty()) {
        return;
    }
    std::string wert;
    std::string name;
    if (!nachname1.empty() && getItemWert(service, nachname1, wert)) {
        name = wert;
    }
    if (!vorname1.empty() && getItemWert(service, vorname1, wert)) {
        name += " " + wert;
    }
    name = util::trim(name);
    if (name.empty()) {
        // With "ja" a missing name is acceptable and an empty variable is exported. Otherwise the
        // case is logged and the variable stays unset. The second person is not looked at in
        // either case.
        if (textVariable(classVariables, "stpfl.name.optional") == "ja") {
            exportVariables.setStringVariable("export.steuernamen", "");
            return;
        }
        printLog(4, "Name(n) fuer Steuerpflichtige(r) nicht exportierbar! Entweder >" + nachname1 + "< oder >" +
                        vorname1 + "< muss im Nutzdatensatz vorhanden sein.");
        return;
    }
    // Remembers whether the joining word has already been written. With "A B" for the first
    // person, surname "C" and first name "D" give "A B und C D"; the first name alone gives "A B
    // und D".
    bool und = false;
    if (!nachname2.empty() && getItemWert(service, nachname2, wert)) {
        name += " und " + wert;
        und = true;
    }
    if (!vorname2.empty() && getItemWert(service, vorname2, wert)) {
        name += (und ? " " : " und ") + wert;
    }
    exportVariables.setStringVariable("export.steuernamen", util::trim(name));
}

void BaseFixation2::exportOperatingMode(FormatState* state, FormatStateVariables& global)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    // The service is only a precondition here; its content is not used further down.
    if (!getDataSetService(state, service)) {
        throw PrintException("DataSetService nicht vorhanden - exportOperatingMode wird abgebrochen", kQuelle,
                             __LINE__);
    }
    // The first decision stands: a later call neither changes the mode nor runs the handlers
    // again.
    if (global.hasVariable("export.tavoprint.betriebsmodus")) {
        return;
    }
    std::string text;
    // A missing variable means client mode. A text that is present but is no number becomes 0
    // below and is exported as "unbekannt", so the two cases differ.
    if (!global.getStringVariable("tavo.betriebsmodus", text)) {
        printLog(3, "Betriebsmodus per Variable tavo.betriebsmodus NICHT angegeben - Annahme: Client - Betrieb");
        global.setStringVariable("export.tavoprint.betriebsmodus", "client");
        handleClientMode(global);
        return;
    }
    const int modus = util::toInt(text, 0);
    std::string ergebnis;
    // Here the handler runs before the mode is exported, in the default case above after it. A
    // handler must therefore not depend on export.tavoprint.betriebsmodus.
    if (modus == 1) {
        ergebnis = "server";
        handleServerMode(global);
    } else if (modus == 2) {
        ergebnis = "client";
        handleClientMode(global);
    } else {
        ergebnis = "unbekannt";
        printLog(4, "Unbekannter Betriebsmodus von tavoprint: " + std::to_string(modus));
    }
    global.setStringVariable("export.tavoprint.betriebsmodus", ergebnis);
    printLog(1, "TAVOPrint Betriebsmodus: " + ergebnis);
}

void BaseFixation2::exportPrintVersion(const iface::IPrintDaten* daten, FormatStateVariables& global,
                                       const SimplyTypedMap& /*classVariables*/, SimplyTypedMap& exportVariables)
{
    const iface::IControlData* control = daten != nullptr ? daten->getPrintParameters() : nullptr;
    const std::string fusstext = control != nullptr ? control->getFusstext() : std::string();
    if (!fusstext.empty()) {
        exportVariables.setStringVariable("export.meta.fusstext", fusstext);
    }
    // With print version "1, 2, 3, 4", plug-in name "checkAbc" and plug-in version "5, 6, 7, 8"
    // the line reads "gedruckt mit TAVO-Print 1.2.3/Abc 5.6.7".
    exportVariables.setStringVariable(
        "export.meta.programmversion",
        "gedruckt mit TAVO-Print " + formatVersion(textVariable(global, "tavo.print.tavoPrintVersion")) + "/" +
            stripCheckPrefix(textVariable(global, "tavo.print.PluginName")) + " " +
            formatVersion(textVariable(global, "tavo.print.PluginVersion")));
}

void BaseFixation2::handleClientMode(FormatStateVariables& /*global*/) {}

void BaseFixation2::handleServerMode(FormatStateVariables& /*global*/) {}

// Drops the part after the last comma, then turns commas into dots and removes blanks: "1, 2, 3,
// 4" becomes "1.2.3". A version written without commas keeps all its parts.
std::string BaseFixation2::formatVersion(const std::string& version) const
{
    std::string text = version;
    const std::size_t letztes = text.rfind(',');
    if (letztes != std::string::npos) {
        text.erase(letztes);
    }
    text = util::replaceAll(text, ",", ".");
    return util::replaceAll(text, " ", "");
}

// The 5 is the length of "check" and has to change with it. A name that consists of the prefix
// alone becomes empty.
std::string BaseFixation2::stripCheckPrefix(const std::string& name) const
{
    return util::startsWith(name, "check") ? name.substr(5) : name;
}

// An empty hashcode, which prepare also passes when there is no transmission data, leaves the
// variable unset instead of empty.
void BaseFixation2::exportHashcode(const std::string& hashcode, SimplyTypedMap& exportVariables)
{
    if (!hashcode.empty()) {
        exportVariables.setStringVariable("export.hashcode", hashcode);
    }
}

// Nothing here throws; a missing or malformed time is logged and both variables stay unset. That
// matters because Bedingung_mitSendAuthVersendet asks only whether the date variable exists.
// 20240305143000 gives 05.03.2024 and 14:30:00.
void BaseFixation2::exportUebermittlungszeitpunkt(const iface::IPrintDaten* daten, SimplyTypedMap& exportVariables)
{
    if (daten == nullptr) {
        printLog(4, "Steuerfall ist nicht gesetzt!");
        return;
    }
    const iface::IUebertragungsdaten* uebertragung = getUebertragungsdaten(daten);
    const std::string text = uebertragung != nullptr ? uebertragung->getUebertragungszeitpunkt() : std::string();
    if (text.empty()) {
        printLog(1, "Uebermittlungszeitpunkt nicht gesetzt!");
        return;
    }
    util::TavoDate zeitpunkt;
    if (!leseZeitpunkt(text, zeitpunkt)) {
        printLog(3, "Uebermittlungszeitpunkt ist kein Zeitpunkt der Form JJJJMMTTHHMMSS und wird nicht gedruckt: " +
                        logWert(text));
        return;
    }
    const std::string datum = zeitpunkt.format("%d.%m.%Y");
    const std::string zeit = zeitpunkt.format("%H:%M:%S");
    if (!datum.empty()) {
        exportVariables.setStringVariable("export.meta.datenuebermittlung.datum", datum);
    }
    if (!zeit.empty()) {
        exportVariables.setStringVariable("export.meta.datenuebermittlung.zeit", zeit);
    }
}

void BaseFixation2::exportDebugVariablen(FormatState* state, SimplyTypedMap& exportVariables,
                                         const std::string& propertyName)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    if (!getDataSetService(state, service)) {
        return;
    }
    if (service->getPrintDaten() == nullptr) {
        printLog(4, "Keine Steuerfalldaten vorhanden. Besteht eine TAVOData Anbindung? Klasse nicht funktionsfaehig!");
        return;
    }
    BaseIntrusivePtr<FormatStateVariables> global;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, global)) {
        return;
    }
    // Outside debug mode the items are not even looked up, so debug values cannot reach a preview
    // or a live print this way.
    if (druckmodusVon(*global) != PRINT_MODE_DEBUG) {
        printLog(1, "Debug-Variablen wurden nicht gesetzt, da diese Funktionalitaet nur im Druckmodus >DEBUG< "
                    "moeglich ist!");
        return;
    }
    // Numbering starts at 1 and the first missing number ends the loop. With items .1, .2 and .4
    // the fourth is not reached.
    for (int n = 1;; ++n) {
        BaseIntrusivePtr<DataItemDataField> item;
        if (!service->getDataItem(propertyName + "." + std::to_string(n), item) || !item) {
            return;
        }
        std::string variable;
        // propertyName serves twice: as the stem of the item key and as the property of the item
        // that holds the name of the target variable. An item without it is logged and skipped,
        // and the loop goes on.
        if (item->getDataItem() != nullptr && item->getDataItem()->getPropertyText(propertyName, variable)) {
            exportVariables.setStringVariable(variable, item->getWert());
        } else {
            printLog(4, "Bei Feld mit ID >" + logWert(item->getKennung()) + "< ist die Eigenschaft >" + propertyName +
                            "< nicht gesetzt.Konnte Wert nicht laden - Feld wird ignoriert");
        }
    }
}

void BaseFixation2::exportSignatur(FormatStateVariables& global, const iface::IPrintDaten* daten)
{
    // Called before the check for an earlier result, so null case data throws in either case. The
    // qualified call binds to this class's own method and bypasses any override.
    const bool authentifiziert = BaseFixation2::exportVersandart(daten);
    std::string bisher;
    // An existing value wins, even if it disagrees with the authentication of this case, so the
    // state stays the same once it has been set.
    if (global.getStringVariable("export.steuerfall.istSigniert", bisher)) {
        printLog(1, "Ausdruck gilt bereits als signiert: " + logWert(bisher));
        return;
    }
    const iface::IUebertragungsdaten* uebertragung = getUebertragungsdaten(daten);
    printLog(1, "Steuerfall Versandart: " +
                    logWert(uebertragung != nullptr ? uebertragung->getVersandart() : std::string()));
    if (authentifiziert) {
        global.setStringVariable("export.steuerfall.istSigniert", "ja");
        printLog(1, "Ausdruck gilt als signiert");
        return;
    }
    global.setStringVariable("export.steuerfall.istSigniert", "nein");
    printLog(1, "Ausdruck gilt als nicht signiert");
}

void BaseFixation2::exportTestfall(const DataSetServiceTAVODataImpl* service, SimplyTypedMap& exportVariables)
{
    const iface::IUebertragungsdaten* uebertragung =
        getUebertragungsdaten(service != nullptr ? service->getPrintDaten() : nullptr);
    const std::string testmerker = uebertragung != nullptr ? uebertragung->getTestmerker() : std::string();
    exportVariables.setStringVariable("datensatz.testmerker", testmerker);
    printLog(1, "Testmerker: " + logWert(testmerker));
    printLog(1, "Hersteller: " + logWert(uebertragung != nullptr ? uebertragung->getHerstellerId() : std::string()));
    // The comparison is by text: empty, "0" and nine zeros mean no test case. Any other marker
    // does, even one like "00".
    if (!testmerker.empty() && testmerker != "0" && testmerker != "000000000") {
        printLog(1, "Steuerfall ist ein Testfall");
        exportVariables.setStringVariable("export.steuerfall.istTestfall", "ja");
        return;
    }
    printLog(1, "Steuerfall ist kein Testfall");
    exportVariables.setStringVariable("export.steuerfall.istTestfall", "nein");
}

void BaseFixation2::exportDruckmodus(int druckmodus, SimplyTypedMap& exportVariables)
{
    struct Modus {
        const char* name;
        const char* hinweis;
    };
    // The mode number is the index, so the rows must stay in the order of the PRINT_MODE
    // constants. A live print gets a single blank as its notice.
    static const Modus kModi[] = {{"UNKNOWN", "Unbekannter Druckmodus"},
                                  {"PREVIEW", "*** Vorschau ***"},
                                  {"LIVE", " "},
                                  {"DEBUG", "*** Debugversion ***"}};
    // The range check guards the table access; a mode such as 4 or -1 gets its own entry instead.
    const Modus m = druckmodus >= 0 && druckmodus <= 3 ? kModi[druckmodus]
                                                       : Modus{"UNGUELTIG", "Ungueltiger Druckmodus"};
    exportVariables.setStringVariable("export.druckmodus", m.name);
    exportVariables.setStringVariable("export.druckmodus.hinweis", m.hinweis);
    // The table has a row for the unknown mode, but it is still logged like a number outside the
    // range.
    if (druckmodus == PRINT_MODE_UNKNOWN || druckmodus < 0 || druckmodus > 3) {
        printLog(4, m.hinweis);
    }
}

void BaseFixation2::exportFeldvariablen(FormatState* state, const SimplyTypedMap& classVariables,
                                        SimplyTypedMap& exportVariables, const std::string& listVariable,
                                        bool optional)
{
    std::string liste;
    // A missing list is normal and ends the export without a log entry.
    if (!classVariables.getStringVariable(listVariable, liste)) {
        return;
    }
    const std::string prefix = textVariable(classVariables, "prefix.feldvariablen");
    for (const std::string& pfad : PrintUtil_splitStringX(liste, ",")) {
        // The path is both the lookup key and the end of the variable name: prefix "x." and list
        // "a,b" give the variables x.a and x.b.
        exportDataField(state, pfad, exportVariables, prefix + pfad, optional, "");
    }
}

void BaseFixation2::exportAusgabedatei(const iface::IControlData* controlData, const std::string& vorspann,
                                       const std::string& fallText, SimplyTypedMap& exportVariables)
{
    const iface::IUebertragungsdaten* uebertragung =
        controlData != nullptr ? controlData->getUebertragungsdaten() : nullptr;
    // The parts are joined without separators, so these must be contained in them: "A_", "B_" and
    // "C" give "A_B_C.pdf", or "A_B_C_Preview.pdf" for a preview.
    std::string name = vorspann + (uebertragung != nullptr ? uebertragung->getDateinamenPraefix() : std::string()) +
                       fallText;
    if (controlData != nullptr && controlData->isVorschau()) {
        name += "_Preview";
    }
    exportVariables.setStringVariable("tavoprint.output.filename", name + ".pdf");
}

void BaseFixation2::exportFinanzamtname(const iface::IPrintDaten* daten, SimplyTypedMap& exportVariables)
{
    if (daten == nullptr) {
        printLog(4, "Steuerfall ist nicht gesetzt!");
        return;
    }
    // The cast gives null both for a missing block and for one of another type. In both cases the
    // variable stays unset.
    const auto* block = dynamic_cast<const oxa2::OXADaten*>(daten->getNutzdatenblock());
    if (block == nullptr) {
        printLog(4, "Steuerfalldaten liegen nicht im erwarteten Format vor");
        return;
    }
    const std::string& nummer = block->getEmpfaenger();
    const iface::ILandesDaten* landesDaten = daten->getLandesDaten();
    std::string zeile1;
    std::string zeile2;
    std::string zusatz1;
    std::string zusatz2;
    std::string zusatz3;
    // The name is looked up only for recipient id "F", and 0 means success. Otherwise the code
    // below exports the office number, so the variable is still filled.
    if (block->getEmpfaengerId() == "F" && landesDaten != nullptr &&
        landesDaten->getFinanzamtName(nummer, zeile1, zeile2, zusatz1, zusatz2, zusatz3) == 0) {
        // The second line is added with a blank only if it has text; the three zusatz values are
        // required by the call but not printed.
        exportVariables.setStringVariable("export.meta.finanzamtname", zeile2.empty() ? zeile1 : zeile1 + " " + zeile2);
        return;
    }
    printLog(4, "Kann Namen fuer Finanzamt mit Nr=" + logWert(nummer) +
                    " nicht ermitteln - vermerke Nummer");
    exportVariables.setStringVariable("export.meta.finanzamtname", nummer);
}

// The text is passed on unchanged, and an empty one is written as well.
void BaseFixation2::exportUnterfallart(const std::string& unterfallart, SimplyTypedMap& exportVariables)
{
    exportVariables.setStringVariable("export.meta.unterfallart", unterfallart);
}

}  // namespace tavo::print2::businesslogic
