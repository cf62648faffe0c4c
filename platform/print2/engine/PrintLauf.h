/*
 * Splits one print run into small private steps that share state through the object's members. The
 * template tree in dokument_ steers the run, and the occurrences in index_ supply the values. The
 * laufe methods receive their Filter by const reference, so narrowing it for a nested call cannot
 * change the caller's. Finished rows are handed on as DruckZeile, and fluss_ assigns them to
 * pages. Rendered elements reach back into the run through the EngineKanal functions.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatConditionalAssignmentPredicate.h"
#include "platform/print2/FormatFixationExternalClass.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/FormatTemplate.h"
#include "platform/print2/IteratorAttendant.h"
#include "platform/print2/PrintService.h"
#include "platform/print2/engine/EngineElements.h"
#include "platform/print2/engine/PdfDokument.h"
#include "platform/print2/engine/Seitenfluss.h"
#include "platform/print2/engine/TemplateDokument.h"

namespace tavo::plugin2::iface {
// A std::shared_ptr member needs only the declared name, so the interface's full definition need
// not be included here.
class IPrintDatenIterator;
class IPrintIdentifier;
}  // namespace tavo::plugin2::iface

namespace tavo::print2 {

// One print run over one block. Everything it creates (print objects,
// iterators, contexts, levels) is released when it ends.
class PrintLauf final : private EngineKanal {
public:
    // Explicit, so a DruckAuftrag never turns into a run by implicit conversion.
    explicit PrintLauf(const DruckAuftrag& auftrag);
    ~PrintLauf() override;
    // Deleting the copy operations also leaves the class without move operations. A run therefore
    // stays at one address, which any reference to its EngineKanal base relies on.
    PrintLauf(const PrintLauf&) = delete;
    PrintLauf& operator=(const PrintLauf&) = delete;

    int ausfuehren();

private:
    // One stored occurrence of a field that holds a value.
    struct Vorkommen {
        // One entry per level, outermost first, if read like the levels of Filter; the two have to
        // keep the same numbering.
        std::vector<long> indices;
        int usb = -2;
        std::string wert;
    };
    // Level and index a repetition fixes.
    using Filter = std::vector<std::pair<std::size_t, long>>;
    // A heading held back until it is printed or dropped. The counted pointer keeps its context
    // alive meanwhile. tiefe has no default value, so set it whenever an entry is made.
    struct Ueberschrift {
        std::string vorlageRef;
        BaseIntrusivePtr<FormatContext> kontext;
        std::size_t tiefe;
    };

    // EngineKanal
    std::string aufloesen(const std::string& text) const override;
    // Hands out a plain pointer, which is valid no longer than the run itself.
    FormatState* getFormatState() const override;
    double getSeitenbreite() const override;
    BaseIntrusivePtr<DruckZeile> nimmZelle(const std::string& position) override;
    void setDokumentTitel(const std::string& titel) override;

    int laufeAb();
    void leseVorlage(const TemplateKnoten& wurzel);
    void setzeGlobale(const TemplateKnoten& wurzel);
    void erzeugeKomponenten(const TemplateKnoten& wurzel);
    void bereiteFixierungenVor(const TemplateKnoten& wurzel);
    void baueIndex();

    void laufe(const TemplateKnoten& laufdaten);
    void laufeVordruck(const TemplateKnoten& vordruck, int nummer);
    // The filter grows with the nesting: an empty one fixes nothing, while the pairs (0, 2) and
    // (1, 1) fix index 2 at level 0 and index 1 at level 1.
    void laufeKinder(const TemplateKnoten& knoten, const Filter& filter, const std::string& kontext, int mzi);
    void laufeBlock(const TemplateKnoten& block, const Filter& filter, const std::string& kontext, int mzi);
    void laufeFeld(const TemplateKnoten& feld, const Filter& filter, int mzi);
    void laufeWiederholung(const TemplateKnoten& wiederholung, const Filter& filter, int mzi);
    void laufeMehrspaltenbereich(const TemplateKnoten& bereich, const Filter& filter, int mzi);
    void laufeMehrfachangabe(const TemplateKnoten& zeile, const Filter& filter, int mzi);
    void laufeTrigger(const TemplateKnoten& trigger);
    void laufeHinweistext(const TemplateKnoten& hinweis);
    void merkeUeberschrift(const TemplateKnoten& inhalt, const std::string& kontext);
    void gibUeberschriftenAus();
    void verwirfUeberschriften();

    // Prints one occurrence; as a cell of a row its output is kept for the
    // row instead of going into the flow.
    BaseIntrusivePtr<DruckZeile> druckeFeld(const TemplateKnoten& feld, const Vorkommen& vorkommen, int mzi,
                                            bool alsZelle);
    BaseIntrusivePtr<DataField> baueDataField(const std::string& kennung, const Vorkommen& vorkommen, int mzi);
    void setzeFeldvariablen(FormatStateVariables& ebene, const DataField& feld);

    bool hatWerte(const TemplateKnoten& knoten, const Filter& filter) const;
    // The result holds pointers, not copies. Adding to a list they point into may move its
    // elements and leave them dangling.
    std::vector<const Vorkommen*> vorkommen(const std::string& kennung, const Filter& filter) const;

    BaseIntrusivePtr<DruckZeile> rendereVorlage(const std::string& vorlageRef);
    void rendereInhalt(const TemplateKnoten& vorlage, DruckContainer& ziel, int tiefe);
    void rendereElement(const TemplateKnoten& element, DruckContainer& ziel, int tiefe);
    const TemplateKnoten* findeVorlage(const std::string& vorlageRef);
    bool pruefe(const TemplateKnoten& bedingung);
    void platziere(const BaseIntrusivePtr<DruckZeile>& band);
    void druckeSeitenvorlagen();
    int schreibePdf();

    BaseIntrusivePtr<BaseObject> erzeuge(const std::string& klassenname) const;
    // Declared without a body, so the definition must be visible in the source file that calls it.
    template <class T>
    void anAlle(T aufruf);

    // A member of its own, not a reference to the constructor's argument.
    DruckAuftrag auftrag_;
    // Owns the nodes that vorlagen_ and the keys of bedingungen_ point to. Exchanging the document
    // means clearing both maps as well.
    std::shared_ptr<const TemplateDokument> dokument_;
    FormatState state_;
    PdfDokument pdf_;
    Seitenfluss fluss_;
    // Members are destroyed in reverse order of declaration, so attendants_ and fixierungen_ drop
    // their references before service_ does. Keep this order when adding members.
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service_;
    std::vector<BaseIntrusivePtr<IteratorAttendant>> attendants_;
    std::vector<BaseIntrusivePtr<FormatFixationExternalClass>> fixierungen_;

    std::map<std::string, std::string> registrierungen_;
    std::map<std::string, const TemplateKnoten*> vorlagen_;
    // A vector, unlike the maps around it, so it keeps the order of entry and allows the same
    // reference twice.
    std::vector<std::pair<std::string, std::string>> ausgaben_;  // vorlageRef, druckbereich
    // Keyed by the node's address: two conditions with equal text are still two entries.
    std::map<const TemplateKnoten*, BaseIntrusivePtr<FormatConditionalAssignmentPredicate>> bedingungen_;
    std::set<std::string> gemeldet_;

    std::map<std::string, std::vector<Vorkommen>> index_;
    // Per field, where its last occurrence was found: occurrences are printed
    // in data order, so the next one is searched from there on.
    std::map<std::string, std::shared_ptr<plugin2::iface::IPrintDatenIterator>> letzteFundstelle_;
    std::vector<Ueberschrift> ueberschriften_;
    std::vector<BaseIntrusivePtr<DruckZeile>> vorspann_;
    // Holds at most one row per position.
    std::map<std::string, BaseIntrusivePtr<DruckZeile>> zellen_;
    // Holds no reference, so the object must be kept alive elsewhere for as long as this is set.
    FormatTemplateInstanceAbstract* instanz_ = nullptr;
    int elementeBudget_ = 0;
    std::string titel_;
};

}  // namespace tavo::print2
