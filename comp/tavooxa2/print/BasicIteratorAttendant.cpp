/*
 * Puts the data of the field, form, sub-area or repetition area that has just begun into string
 * variables of the local store. One piece of state passes between the calls, a flag variable:
 * beginBlock and beginMZIBereich set it to 1, and the next beginFeld that reads 1 writes a spacing
 * value and clears the flag in the area's store. beginFeld takes its texts from formatFeldwert,
 * which picks a formatter by the field's format name and gives it the field, the assessment year
 * and the print data. getRechtsformText and getReligionText turn codes into display texts through
 * the constant tables. A missing store or service is logged, and the step is left out or goes on
 * without it.
 */
#include "comp/tavooxa2/print/BasicIteratorAttendant.h"

#include <algorithm>

#include "comp/tavooxa2/print/FieldContext.h"
#include "comp/tavooxa2/print/FormatterRegistry.h"
#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/FormatTemplate.h"
#include "platform/print2/PrintKeys.h"
#include "util/Number.h"
#include "util/TextRewrite.h"

namespace tavo::print2 {


namespace {

// Int flag, 1 while the next field is still the first of its block or area. It sits in a variable
// store and not in a member, so it has to be cleared there too.
const char* const kAbstandVariable = "setzeAbstandVorErstemFeld";
// Layout variable that overrides the default spacing set in beginFeld.
const char* const kZeilenabstand = "layout.pdf.zeilenabstand.erstesFeldImBlock";
// Serves as an answer and as an entry in kReligionen: a code that has a text in one period only
// carries it for the other, so the lookup needs no branch for that.
constexpr const char* kUnbekannt = "Schlüssel unbekannt";

struct Rechtsform {
    int code;
    const char* text;
};

// Searched from front to back, so the order has no effect on the result as long as each code
// stands here once. Codes in the gaps, such as 17 or 18, end as kUnbekannt.
constexpr Rechtsform kRechtsformen[] = {
    {11, "Hausgewerbetreibende oder gleichgestellte Person nach dem Heimarbeitergesetz"},
    {12, "Sonstige(r) Einzelgewerbetreibende(r) (außer Hausgewerbetreibende oder gleichgestellte Person nach dem "
         "Heimarbeitergesetz)"},
    {13, "Land- oder Forstwirt"},
    {14, "Angehörige(r) der freien Berufe"},
    {15, "Sonstige selbstständig tätige Person"},
    {16, "Person mit Beteiligungen an gewerbl. Personengesellschaften"},
    {19, "Sonstige natürliche Person"},
    {20, "Atypische stille Gesellschaft"},
    {21, "Offene Handelsgesellschaft"},
    {22, "Kommanditgesellschaft"},
    {23, "GmbH u. Co. KG"},
    {24, "GmbH u. Co. OHG"},
    {25, "Aktiengesellschaft u. Co. KG"},
    {26, "Aktiengesellschaft u. Co. OHG"},
    {27, "Gesellschaft des bürgerlichen Rechts"},
    {28, "Europäische wirtschaftliche Interessenvereinigung"},
    {29, "Sonstige Personengesellschaft (z.B. Grundstücksgemeinschaft o.Ä.)"},
    {31, "Aktiengesellschaft"},
    {32, "Kommanditgesellschaft auf Aktien"},
    {33, "Kolonialgesellschaft"},
    {34, "Bergrechtliche Gewerkschaft"},
    {35, "Gesellschaft mit beschränkter Haftung"},
    {36, "Europäische Aktiengesellschaft"},
    {37, "Unternehmergesellschaft (haftungsbeschränkt)"},
    {39, "Sonstige Kapitalgesellschaft"},
    {41, "Kreditgenossenschaft, die Kredite ausschließlich an ihre Mitglieder gewährt"},
    {42, "Zentralkasse, die Kredite ausschließlich an ihre Mitglieder gewährt und sich auf genossenschaftl. "
         "Aufgaben beschränkt"},
    {43, "Landwirtschaftl. Nutzungs- oder Verwaltungsgenossenschaft"},
    {44, "Realgemeinde"},
    {45, "SCE Europäische Genossenschaft"},
    {49, "Andere Erwerbs- oder Wirtschaftsgenossenschaft"},
    {51, "Versicherungsverein auf Gegenseitigkeit"},
    {59, "Sonstige juristische Person des privaten Rechts"},
    {61, "Nichtrechtsfähiger Verein, Anstalt, Stiftung oder anderes Zweckvermögen"},
    {71, "Staatsbank"},
    {72, "Öffentliche oder unter Staatsaufsicht stehende Sparkasse"},
    {73, "Sonstige Kreditanstalt des öffentlichen Rechts"},
    {74, "Öffentl.-rechtl. Versorgungs-, Verkehrs- oder Hafenbetrieb"},
    {79, "Sonstiger Betrieb gewerblicher Art von jur. Personen des öffentlichen Rechts"},
    {81, "Gebietskörperschaft"},
    {82, "Öffentl.-rechtl. Religionsgemeinschaft"},
    {83, "Sonstige juristische Personen des öffentlichen Rechts"},
    {91, "Ausländische Körperschaft"},
    {92, "Ausländische Personengesellschaft"},
    {99, "Sonstige ausländische Rechtsform"},
};

// The texts from 2012 on and before; the older text holds only from altAb on.
struct Religion {
    // Compared as text, so the leading zero counts: "01" is found, "1" is not.
    const char* code;
    const char* neu;
    const char* alt;
    // First year in which alt holds; 0 sets no lower bound. For code "24" with 2006, the year 2005
    // gives kUnbekannt, 2006 to 2011 the old text and 2012 the new one.
    int altAb;
};

// Code "10" has no row because getReligionText answers it before it searches the table.
constexpr Religion kReligionen[] = {
    {"01", "Evangelisch-lutherisch", "evangelisch-lutherisch", 0},
    {"02", "Evangelisch", "evangelisch", 0},
    {"03", "Römisch-katholisch", "römisch-katholisch", 0},
    {"04", "Altkatholisch", "altkatholisch", 0},
    {"05", "Evangelisch-reformiert", "evangelisch-reformiert", 0},
    {"06", kUnbekannt, "evangelisch-uniert", 0},
    {"07", "Französisch-reformiert", "franz. reformiert", 0},
    {"08", kUnbekannt, "israelitisch", 0},
    {"09", kUnbekannt, "jüdisch", 0},
    {"11", "nicht kirchensteuerpflichtig", "keine Religion", 0},
    {"12", "Israelitische Religionsgemeinschaft Württemberg", "israelitisch-württembergisch", 0},
    {"13", "Freireligiöse Landesgemeinde Baden", "freireligiös - badisch", 0},
    {"14", "Freireligiöse Landesgemeinde Pfalz", "freireligiös - Pfalz", 0},
    {"15", "Freireligiöse Gemeinde Mainz", "freireligiös - Mainz", 0},
    {"16", "Freie Religionsgemeinschaft Alzey", "freie Religionsgemeinschaft Alzey", 0},
    {"17", "Freireligiöse Gemeinde Offenbach", "freireligiöse Gemeinde Offenbach", 0},
    {"18", "Jüdische Gemeinde Frankfurt (Hessen)", "israelitische Kultussteuer Frankfurt", 0},
    {"19", "Jüdische Gemeinden im Landesverband Hessen", "israelitische Kultussteuer Land Hessen", 0},
    {"20", "Evangelisch-reformierte Kirche Bückeburg", "evangelisch-reformierte Kirche Bückeburg", 2000},
    {"21", "Evangelisch-reformierte Kirche Stadthagen", "evangelisch-reformierte Kirche Stadthagen", 2000},
    {"22", "Evangelisch-reformierte Gemeinde Göttingen", "evangelisch-reformierte Gemeinde Göttingen", 2000},
    {"23", "Jüdische Gemeinde Hannover", "jüdische Gemeinde Hannover", 2000},
    {"24", "Jüdische Gemeinde Hamburg", "jüdische Gemeinde Hamburg", 2006},
    {"25", "Israelitische Religionsgemeinschaft Baden", kUnbekannt, 0},
    {"26", "Landesverband der israelitischen Kultusgemeinden in Bayern", kUnbekannt, 0},
    {"27", "Jüdische Kultusgemeinden Bad Kreuznach und Koblenz", kUnbekannt, 0},
    {"28", "Israelitisch (Saarland)", kUnbekannt, 0},
    {"29", "Nordrhein-Westfalen: Israelitisch (jüdisch)", kUnbekannt, 0},
};

constexpr int kNeueReligionstexteAb = 2012;

// The free-religion field beside a religion field: its key plus 20.
std::string freieReligionKey(const std::string& key)
{
    // Seven characters, all of them digits, are required before the key is read as a number; any
    // other key has no free-religion field and gives the empty string.
    if (key.size() != 7 || util::extractDigits(key) != key) {
        return "";
    }
    const int n = util::toInt(key, 0);
    // The religion keys that have such a neighbour: 100402 and 101002, and the runs 100410 to
    // 100421 and 101010 to 101021. A new religion field must be added here, or its free text is
    // not found.
    const bool passt = n == 100402 || (n >= 100410 && n <= 100421) || n == 101002 || (n >= 101010 && n <= 101021);
    if (!passt) {
        return "";
    }
    // The number has lost the key's leading zero, so it is padded back to seven digits: "0100402"
    // becomes 100402, then 100422, then "0100422". The largest sum, 101041, has six digits, so the
    // padding length cannot drop below zero.
    const std::string neu = std::to_string(n + 20);
    return std::string(7 - neu.size(), '0') + neu;
}

// The result of getPropertyText is not looked at: if it writes nothing, the caller gets an empty
// string and cannot tell that from an empty property.
std::string propertyText(const DataItem& item, const std::string& name)
{
    std::string text;
    item.getPropertyText(name, text);
    return text;
}

void logWert(const std::string& name, const std::string& wert)
{
    printLog(1, "\t" + name + "\t:\t" + wert);
}

}  // namespace

BasicIteratorAttendant::BasicIteratorAttendant() = default;
BasicIteratorAttendant::~BasicIteratorAttendant() = default;

void BasicIteratorAttendant::dump(std::ostream& out) const
{
    out << "BasicIteratorAttendant " << getName();
}

// True only if the state reports success and has also filled the pointer, so a caller may
// dereference out after true and must not after false.
bool BasicIteratorAttendant::getVariables(FormatState* state, FormatState::variable_scope_t scope,
                                          BaseIntrusivePtr<FormatStateVariables>& out) const
{
    if (state != nullptr && state->getVariables(out, scope) && out) {
        return true;
    }
    printLog(4, "Kann auf den Variablenspeicher mit Gueltigkeitsbereich " + std::to_string(scope) +
                    " nicht zugreifen - wird ignoriert!");
    return false;
}

// The state hands services out as BaseObject. One registered under the name but of another type
// makes the cast give null and is treated like a missing service. Use out only after true.
bool BasicIteratorAttendant::getDataSetService(FormatState* state,
                                               BaseIntrusivePtr<DataSetServiceTAVODataImpl>& out) const
{
    const std::string& name = DataSetServiceTAVODataImpl::getDataSetServiceName();
    BaseIntrusivePtr<BaseObject> service;
    if (state != nullptr && state->getService(name, service)) {
        out = dynamicPointerCast<DataSetServiceTAVODataImpl>(service);
        if (out) {
            return true;
        }
    }
    printLog(4, "Kann Service " + name + " zum Zugriff auf TAVOData nicht auffinden - wird ignoriert");
    return false;
}

// The year stays empty without a local store as well, so formatFeldwert still runs then and passes
// an empty year to the formatter.
std::string BasicIteratorAttendant::getVeranlagungszeitraum(FormatState* state) const
{
    std::string jahr;
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (getVariables(state, FormatState::SCOPE_LOCAL, lokal)) {
        lokal->getStringVariable("export.meta.veranlagungszeitraum", jahr);
    }
    return jahr;
}

// Raises the flag that beginFeld consumes; call it wherever a new run of fields starts.
void BasicIteratorAttendant::setzeAbstandVorErstemFeld(FormatStateVariables& store)
{
    store.setIntVariable(kAbstandVariable, 1);
}

void BasicIteratorAttendant::beginBlock(FormatState* state, FormatTemplateInstanceAbstract*)
{
    FormatStateVariables* lokal = state != nullptr ? state->getLocalVariables() : nullptr;
    if (lokal == nullptr) {
        printLog(4, "Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch");
        return;
    }
    setzeAbstandVorErstemFeld(*lokal);
}

// Without a local store or a field nothing is published. Value and marking are written for each
// field, even when empty, while the variables for Sachbereich and Kennzahl are written only if the
// field has them and are left untouched otherwise.
void BasicIteratorAttendant::beginFeld(FormatState* state, FormatTemplateInstanceAbstract*, DataField* field)
{
    FormatStateVariables* lokal = state != nullptr ? state->getLocalVariables() : nullptr;
    if (lokal == nullptr) {
        printLog(4, "Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch");
        return;
    }
    if (field == nullptr) {
        return;
    }
    const std::string& kennung = field->getKennung();
    printLog(1, "Befuellung des Contexts mit Context-ID=" + std::to_string(lokal->getContextId()) +
                    "mit Werten aus Feld mit Kennung = " + kennung);

    // An area that never raised the flag reads as 0 and gets no spacing.
    int abstandSetzen = 0;
    if (lokal->getIntVariable(kAbstandVariable, abstandSetzen) && abstandSetzen == 1) {
        // Preset before the lookup, because a failed lookup is only logged and the text is then
        // used as it stands: without the layout variable the spacing is "5".
        std::string abstand = "5";
        if (!lokal->getStringVariable(kZeilenabstand, abstand)) {
            printLog(1, std::string("Abstandswert nicht als Variable '") + kZeilenabstand +
                            "' in der Seitenbeschreibung definiert - ignoriere und benutze Default: " + abstand);
        }
        lokal->setStringVariable("haru.platzDavor", abstand);
        // The flag lives on the block or repetition area, so the following
        // fields of that area see it cleared.
        if (BaseIntrusivePtr<FormatStateVariables> bereich = state->getBereichVariables(FormatState::SCOPE_LOCAL)) {
            bereich->setIntVariable(kAbstandVariable, 0);
        }
    }

    // The same for each field, with or without a Sachbereich; the field's own Sachbereich goes
    // into a separate variable.
    lokal->setStringVariable(getPrintOutput_VAR_FIELD_SBKEY(), "99");
    if (field->hasSachbereich()) {
        lokal->setStringVariable(getPrintOutput_VAR_FIELD_SB(), field->getSachbereich());
        logWert(getPrintOutput_VAR_FIELD_SB(), field->getSachbereich());
    } else {
        printLog(1, "Kein Sachbereich fuer Feld mit ID=" + kennung + " gesetzt");
    }

    // Stays empty for a field without the marking and is stored all the same, so that the marking
    // of an earlier field does not carry over to this one.
    std::string markierung;
    if (field->hasMurnMarkierung() && !lokal->getStringVariable("k_murn_markierung", markierung)) {
        printLog(4, "Keine Definition fuer \"k_murn_markierung\" gefunden");
    }
    lokal->setStringVariable(getPrintOutput_VAR_FIELD_MURNMARKIERUNG(), markierung);

    // One formatter call yields both texts; the second is published further down, and only if the
    // field has a Kennzahl.
    std::string wert;
    std::string kennzahlWert;
    formatFeldwert(state, BaseIntrusivePtr<DataField>(field), wert, kennzahlWert);
    lokal->setStringVariable(getPrintOutput_VAR_FIELD_VALUE(), wert);

    if (field->hasKennzahl()) {
        lokal->setStringVariable(getPrintOutput_VAR_FIELD_KZ(), field->getKennzahl());
        logWert(getPrintOutput_VAR_FIELD_KZ(), field->getKennzahl());
        lokal->setStringVariable(getPrintOutput_VAR_FIELD_KZVALUE(), kennzahlWert);
    } else {
        printLog(1, "Keine Kennzahl fuer Feld mit ID=" + kennung + " gesetzt");
    }
}

// The number is stored as text. BlockVariableAttendant reads a variable of the same name from a
// block's context and parses it back, so name and format must stay in step with it. Without a
// template the name is set to empty rather than left at an earlier form's.
void BasicIteratorAttendant::beginVordruck(FormatState* state, FormatTemplateInstanceAbstract* instance,
                                           int vordruckNummer)
{
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (!getVariables(state, FormatState::SCOPE_LOCAL, lokal)) {
        return;
    }
    lokal->setStringVariable("vordrucknr", util::toString(vordruckNummer));
    FormatTemplate* vorlage = instance != nullptr ? instance->getTemplate() : nullptr;
    lokal->setStringVariable("vordruck.name", vorlage != nullptr ? vorlage->getName() : std::string());
}

// Also read back as a number by BlockVariableAttendant, under the same variable name.
void BasicIteratorAttendant::beginUntersachbereich(FormatState* state, FormatTemplateInstanceAbstract*, int usb)
{
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (getVariables(state, FormatState::SCOPE_LOCAL, lokal)) {
        lokal->setStringVariable("untersachbereich.aktuellerUSB", util::toString(usb));
    }
}

// Each repetition counts as a new start like a block, so its first field gets the spacing again.
void BasicIteratorAttendant::beginMZIBereich(FormatState* state, FormatTemplateInstanceAbstract*, int mzi)
{
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (getVariables(state, FormatState::SCOPE_LOCAL, lokal)) {
        lokal->setStringVariable("mzibereich.aktuellerMZI", util::toString(mzi));
        setzeAbstandVorErstemFeld(*lokal);
    }
}

// The field is dereferenced at once and must not be null; beginFeld ensures this by returning
// early.
void BasicIteratorAttendant::formatFeldwert(FormatState* state, BaseIntrusivePtr<DataField> field, std::string& wert,
                                            std::string& kennzahlWert)
{
    using businesslogic::formatter::FieldContext;
    using businesslogic::formatter::FormatterRegistry;
    const auto& formatter = FormatterRegistry::getInstance().getFormatter(field->getFormatName());
    const plugin2::iface::IPrintDaten* printDaten = nullptr;
    // Declared outside the condition so that the service is held until the formatter has returned,
    // since printDaten is a raw pointer obtained from it.
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    const std::string jahr = getVeranlagungszeitraum(state);
    if (getDataSetService(state, service)) {
        printDaten = service->getPrintDaten();
    } else {
        printLog(4, "DataSetService nicht gefunden - wird ignoriert");
    }
    // The year may be empty and printDaten null at this point, so a formatter has to cope with
    // both.
    const FieldContext context(field.get(), state, jahr, printDaten);
    wert = formatter.format(context, &kennzahlWert);
}

// The text is checked to be an integer before it is converted, then looked up by number: "22"
// gives "Kommanditgesellschaft", while "17" and "abc" both give kUnbekannt.
std::string BasicIteratorAttendant::getRechtsformText(const DataItem& item)
{
    const std::string wert = propertyText(item, DataItemSetTAVOData2::getPropertyWert());
    if (!util::isInteger(wert)) {
        return kUnbekannt;
    }
    const int code = util::toInt(wert, 0);
    const auto* treffer = std::find_if(std::begin(kRechtsformen), std::end(kRechtsformen),
                                       [code](const Rechtsform& r) { return r.code == code; });
    return treffer != std::end(kRechtsformen) ? treffer->text : kUnbekannt;
}

// Decides in this order: no data service gives an empty text, code "10" the free text, and any
// other code the table entry for the year.
std::string BasicIteratorAttendant::getReligionText(FormatState* state, const DataItem& item, int veranlagungsjahr)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    if (!getDataSetService(state, service)) {
        getDataSetService(state, service);
        return "";
    }
    const std::string code = propertyText(item, DataItemSetTAVOData2::getPropertyWert());
    const std::string kennung = propertyText(item, DataItemSetTAVOData2::getPropertyFeldkennung());
    const std::size_t strich = kennung.rfind('/');
    // The key is what follows the last '/', or the whole Kennung if it has none: "/a/0100402"
    // gives "0100402".
    const std::string key = strich == std::string::npos ? kennung : kennung.substr(strich + 1);
    printLog(1, "Veranlagerungszeitraum fuer Religion: " + std::to_string(veranlagungsjahr));
    const std::string freiKey = freieReligionKey(key);
    printLog(1, "Religionskey wird ersetzt");

    const bool neu = veranlagungsjahr >= kNeueReligionstexteAb;
    // The text for this code stands in a field of its own: for key 0100402 it is read from
    // 0100422. An item that is found wins even if its text is empty; the general word is used only
    // if there is no item.
    if (code == "10") {
        printLog(1, "freieReligionField gelesen.");
        BaseIntrusivePtr<DataItemDataField> frei;
        if (service->getDataItem(freiKey, frei) && frei) {
            return frei->getWert();
        }
        return neu ? "Sonstige" : "sonstige";
    }
    const auto* treffer = std::find_if(std::begin(kReligionen), std::end(kReligionen),
                                       [&code](const Religion& r) { return code == r.code; });
    if (treffer == std::end(kReligionen)) {
        return kUnbekannt;
    }
    // From 2012 on altAb is not consulted. Code "06" gives "evangelisch-uniert" in 2011 and
    // kUnbekannt in 2012; for code "25" it is the other way round.
    if (neu) {
        return treffer->neu;
    }
    // Code "20" gives kUnbekannt in 1999 and its old text from 2000 on.
    return veranlagungsjahr >= treffer->altAb ? treffer->alt : kUnbekannt;
}

}  // namespace tavo::print2
