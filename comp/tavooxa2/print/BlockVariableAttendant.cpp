/*
 * Replaces variables in block texts, "$name.Wert$" by a value of the tax case and "$#pfad$" by an
 * index. addFormatContext collects the contexts whose text holds a variable in offen_; the next
 * beginFeld takes them out again, last one first, and ersetze writes the finished text back into
 * each. The replacement waits for a field because indices and Kennung are read from the local
 * store at that point. ersetze makes two passes, values before indices, over a list of pieces in
 * which inserted text is marked.
 */
#include "comp/tavooxa2/print/BlockVariableAttendant.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatState.h"
#include "platform/tavoapi/IPrintDaten.h"
#include "util/Matcher.h"
#include "util/Number.h"
#include "util/TextSearch.h"

namespace tavo::print2 {

using oxa2::OXAIdentifier;

namespace {

// A block text cut into the pieces of the template and the pieces inserted
// by a substitution; only template pieces are searched for variables.
struct Stueck {
    std::string text;
    // True for text that came from a value or an index. Such a piece is passed on unsearched, so a
    // '$' inside a value stays plain text.
    bool eingesetzt;
};
using Stuecke = std::vector<Stueck>;

std::string zusammen(const Stuecke& stuecke)
{
    std::string text;
    for (const Stueck& s : stuecke) {
        text += s.text;
    }
    return text;
}

// The pattern's group 1 when it matches the candidate; a text the pattern
// cannot search (not UTF-8) holds no variable.
std::optional<std::string> treffer(const util::Pattern& muster, const std::string& kandidat)
{
    try {
        util::Matcher matcher(muster, kandidat);
        if (matcher.findFirst()) {
            return matcher.group(1);
        }
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

// Replaces the variables of the pattern in the template pieces from left to
// right by what wert gives for the variable's group 1; a nullopt ends the
// search and leaves this variable and the ones after it as they stand. wert
// may add pieces for the end of the text. A variable runs from a '$' to the
// next one, so each stretch between two '$' is tried once: one pass over the
// text, however many variables it holds.
template <class Wert>
void ersetzeAlle(Stuecke& stuecke, const util::Pattern& muster, Wert wert)
{
    Stuecke neu;
    // Kept apart until all pieces are done, so that an addition lands at the end of the whole text
    // and not right behind its variable.
    Stuecke anhang;
    bool ende = false;
    for (Stueck& stueck : stuecke) {
        if (stueck.eingesetzt || ende) {
            neu.push_back(std::move(stueck));
            continue;
        }
        const std::string& text = stueck.text;
        std::size_t frei = 0;
        // In "a $x.Wert$ b" anfang is 2 and schluss 9, which gives the pieces "a ", the value and
        // " b", with frei moved to 10.
        std::size_t anfang = text.find('$');
        while (anfang != std::string::npos) {
            const std::size_t schluss = text.find('$', anfang + 1);
            if (schluss == std::string::npos) {
                break;
            }
            const std::optional<std::string> name = treffer(muster, text.substr(anfang, schluss - anfang + 1));
            if (!name) {
                // The closing '$' of a stretch that is no variable may open the next one: in "5 $
                // und $x.Wert$" the stretch "$ und $" fails and the search goes on from its second
                // '$'. frei stays, so the skipped text is kept.
                anfang = schluss;
                continue;
            }
            std::optional<std::string> ersatz = wert(*name, anhang);
            if (!ersatz) {
                ende = true;
                break;
            }
            neu.push_back(Stueck{text.substr(frei, anfang - frei), false});
            neu.push_back(Stueck{std::move(*ersatz), true});
            frei = schluss + 1;
            anfang = text.find('$', frei);
        }
        // Reached on each way out of the loop. After a nullopt the rest still holds the variable
        // as written, because frei was not moved past it.
        neu.push_back(Stueck{text.substr(frei), false});
    }
    for (Stueck& s : anhang) {
        neu.push_back(std::move(s));
    }
    stuecke = std::move(neu);
}

std::size_t anzahlStriche(const std::string& pfad)
{
    return static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/'));
}

// Levels count from 0. The preset 1 makes a level without an index variable count as the first
// occurrence.
int lokalerIndex(const FormatStateVariables& lokal, std::size_t ebene)
{
    int index = 1;
    lokal.getIntVariable("feld.index." + util::toString(static_cast<unsigned long>(ebene)), index);
    return index;
}

std::string kontextText(const FormatContext& kontext, const std::string& name)
{
    std::string text;
    kontext.getStringVariable(name, text);
    return text;
}

}  // namespace

// erkennung_ only decides whether a text is worth keeping; the other two patterns deliver the name
// or path as group 1, so "$#/a/b$" gives "/a/b". Their groups exclude '$', '.' and '{'.
BlockVariableAttendant::BlockVariableAttendant()
    : erkennung_("(?:\\$[^{.\\$]+.Wert\\$|\\$#[^{.\\$]+\\$)", true),
      wertVariable_("\\$([^{.\\$]+)\\.Wert\\$", true),
      indexVariable_("\\$#([^{.\\$]+)\\$", true)
{
}

BlockVariableAttendant::~BlockVariableAttendant() = default;

void BlockVariableAttendant::dump(std::ostream& out) const
{
    out << "BlockVariableAttendant " << getName() << " offen=" << offen_.size();
}

void BlockVariableAttendant::addFormatContext(FormatState*, BaseIntrusivePtr<FormatContext> context)
{
    if (!context) {
        return;
    }
    const std::string text = kontextText(*context, "block.text");
    if (text.empty()) {
        return;
    }
    try {
        util::Matcher matcher(erkennung_, text);
        if (matcher.find()) {
            // Keeps a reference to the context, so it stays alive until a field begins.
            offen_.push_back(std::move(context));
        }
    } catch (const std::runtime_error&) {
        printLog(3, "Blocktext ist kein gueltiges UTF-8 - Variablen werden nicht ersetzt");
    }
}

// Without a local store the collected contexts stay in offen_ for a later field.
void BlockVariableAttendant::beginFeld(FormatState* state, FormatTemplateInstanceAbstract*, DataField*)
{
    FormatStateVariables* lokal = state != nullptr ? state->getLocalVariables() : nullptr;
    if (lokal == nullptr) {
        printLog(4, "Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch");
        return;
    }
    while (!offen_.empty()) {
        // Taken off before the work starts, so a context is handled at most once. If the service
        // is missing, this one keeps its text unchanged and the rest wait for the next field.
        const BaseIntrusivePtr<FormatContext> kontext = std::move(offen_.back());
        offen_.pop_back();
        BaseIntrusivePtr<BaseObject> dienst;
        state->getService(DataSetServiceTAVODataImpl::getDataSetServiceName(), dienst);
        const auto service = dynamicPointerCast<DataSetServiceTAVODataImpl>(dienst);
        if (!service || service->getPrintDaten() == nullptr) {
            printLog(4, "Es kann kein Steuerfallobjekt im BasicIteratorAttendant ermittelt werden.");
            return;
        }
        ersetze(state, *lokal, *service->getPrintDaten(), *kontext);
    }
}

void BlockVariableAttendant::ersetze(FormatState*, FormatStateVariables& lokal,
                                     const plugin2::iface::IPrintDaten& printDaten, FormatContext& kontext) const
{
    // Starts as a single template piece, so the first pass searches the whole text.
    Stuecke stuecke{Stueck{kontextText(kontext, "block.text"), false}};
    const bool a12dv = printDaten.getA12DV();

    ersetzeAlle(stuecke, wertVariable_, [&](const std::string& name, Stuecke& anhang) -> std::optional<std::string> {
        if (!a12dv) {
            // Form and sub-area come from the block's context, not from the field. replaceVariable
            // answers a missing value with an empty text, so the variable disappears and the
            // search goes on, whereas the A12DV way below ends it with a nullopt.
            const long usb = util::toLong(kontextText(kontext, "untersachbereich.aktuellerUSB"));
            const long vordruck = util::toLong(kontextText(kontext, "vordrucknr"));
            return replaceVariable(printDaten, name, vordruck, usb);
        }
        std::string pfad = name;
        // A name with a leading '/' is a full path; any other is placed under the block's context:
        // "c" under "/a/b" gives "/a/b/c".
        if (!util::startsWith(name, "/")) {
            std::string basis;
            if (!kontext.getStringVariable("kontext", basis)) {
                printLog(4, "Kein Kontext für Variablenersetzung im Blocktext vorhanden! (" + name + ")");
            }
            pfad = basis + "/" + name;
        }
        // The indices of the current field for the levels above the last,
        // the first occurrence on the last.
        const std::size_t ebenen = anzahlStriche(pfad);
        OXAIdentifier::Indices indices;
        // "/a/b/c" has three levels: with feld.index.0 = 2 and feld.index.1 = 3 the indices become
        // {2, 3, 1}.
        for (std::size_t n = 0; n + 1 < ebenen; ++n) {
            indices.push_back(lokalerIndex(lokal, n));
        }
        indices.push_back(1);
        const OXAIdentifier id(pfad, indices);
        const std::string gespeichert = printDaten.getWert(&id);
        // The stored value is turned into its display text; if either is empty, the value counts
        // as missing.
        const std::string wert = gespeichert.empty() ? gespeichert : printDaten.getEnumerationText(pfad, gespeichert);
        if (wert.empty()) {
            printLog(4, "Kein Wert für Variablenersetzung im Blocktext vorhanden! (" + pfad + ")");
            return std::nullopt;
        }
        // The display text becomes the last part of a second path, and what is stored there goes
        // in brackets to the end of the block text. The name is compared as written, so a full
        // path does not get this addition.
        if (name == "Beteiligter") {
            const OXAIdentifier beteiligter("/_Beteiligter_/" + wert, OXAIdentifier::Indices{1, 1});
            const std::string zusatz = printDaten.getWert(&beteiligter);
            if (!zusatz.empty()) {
                anhang.push_back(Stueck{" (" + zusatz + ")", true});
            }
        }
        return wert;
    });

    // Starts afresh on the pieces of the first pass: a nullopt there does not stop this one, and
    // inserted values are not searched.
    ersetzeAlle(stuecke, indexVariable_, [&](const std::string& pfad, Stuecke&) -> std::optional<std::string> {
        if (!a12dv) {
            printLog(4, "Keine Ersetzung von Indexvariablen bei dieser Datenart!");
            return std::nullopt;
        }
        std::string kennung;
        lokal.getStringVariable("feld.kennung", kennung);
        // The index belongs to the current field, so it can stand for this path only if the
        // field's Kennung begins with it.
        if (!util::startsWith(kennung, pfad)) {
            printLog(4, "Indexkontext im Feld passt nicht zum Blockkontext (" + pfad + ")");
            return std::nullopt;
        }
        // "/a/b" has two '/', so its index is that of level 1, feld.index.1.
        const std::size_t striche = anzahlStriche(pfad);
        // A path without '/' names no level: its index reads as absent.
        return util::toString(striche == 0 ? 1 : lokalerIndex(lokal, striche - 1));
    });

    // Writes back only after a change: each replacement leaves at least three pieces (before,
    // inserted, after), while a text without one stays a single piece.
    if (stuecke.size() > 1 || stuecke.front().text != kontextText(kontext, "block.text")) {
        kontext.setStringVariable("block.text", zusammen(stuecke));
    }
}

// Here the name is not a path yet; resolveFeldpfad supplies it. The form number serves as the
// first index with the first occurrence below it, and the sub-area is passed separately.
std::string BlockVariableAttendant::replaceVariable(const plugin2::iface::IPrintDaten& printDaten,
                                                    const std::string& name, long vordruckNr, long usb) const
{
    std::string pfad;
    if (printDaten.getA12DV() || !printDaten.resolveFeldpfad(name, pfad)) {
        printLog(4, "Kein Wert für Variablenersetzung im Blocktext vorhanden! (" + name + ")");
        return "";
    }
    const OXAIdentifier id(pfad, OXAIdentifier::Indices{vordruckNr, 1}, static_cast<int>(usb));
    return printDaten.getWert(&id);
}

}  // namespace tavo::print2
