#pragma once
// The rule context that every generated rule receives. Its operations read the run
// state through field references (presence tests, value readers, aggregations) and
// compare and compute with rule values; every test answers with a ValidType that is WAHR
// when the rule has nothing to report. The reporting operations are implemented by the
// controller of a validation run (MainValidatorController), which is what the rules get.

#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "korvelrules/engine/RtInternalIdentifier.h"
#include "korvelrules/engine/ValidationLogger.h"
#include "korvelrules/runtime/Combiner.h"
#include "korvelrules/runtime/FieldReference.h"
#include "korvelrules/runtime/IterationDomain.h"
#include "korvelrules/runtime/IterationState.h"
#include "korvelrules/runtime/Meldungstext.h"
#include "korvelrules/runtime/OXADate.h"
#include "korvelrules/runtime/OXARationalNumber.h"
#include "korvelrules/runtime/OXAString.h"
#include "korvelrules/runtime/ValidType.h"

namespace korvelrules_51_0 {

class KonstantesDatum;

class CheckRunState;
class IErgebnis;
class IFormatDefinition;
class IMetaDataValidierung;
class MetaFeld;
class OccurrenceIndex;
class ValidierungsModus;
class ValueReference;

class RuntimeController {
public:
    // Field states of an occurrence.
    static constexpr int kMitWert = 0;
    static constexpr int kOhneWert = 1;
    static constexpr int kNichtVerwendbar = 2;

    // Nothing is owned; the reference date-time is copied out of the run options.
    RuntimeController(IErgebnis* ergebnis, CheckRunState* laufzustand, ValidationLogger* logger,
                      const ValidierungsModus* modus, IMetaDataValidierung* meta);
    RuntimeController(const RuntimeController&) = delete;
    RuntimeController& operator=(const RuntimeController&) = delete;
    virtual ~RuntimeController();

    // Notes that the current rule is skipped, with the reason.
    virtual void regelNichtAusgewertet(const std::string& text) = 0;
    // Makes a rule current: its findings become errors (kind 0), hints (1) or infos (other);
    // with flag 0 a finding's identifier takes the USB number of the iteration state. The path
    // is kept by reference, not copied (rules call this once per evaluation, with a path of
    // their static data): it must outlive the rule's evaluation, so a temporary is refused.
    virtual void setAktuelleRegel(const std::string& regelPfad, const int& regelTyp, int regelFlag) = 0;
    void setAktuelleRegel(const std::string&& regelPfad, const int& regelTyp, int regelFlag) = delete;
    // Reports a finding of the current rule for the field's occurrence in the state; the
    // text's "$...$" placeholders are expanded.
    virtual void addMeldung(const std::string& feldName, const IterationState& state, const std::string& regelId,
                            const std::string& text) = 0;
    // The same for a text cut into its pieces beforehand (the generated rules' texts); by
    // default reported from its whole text.
    virtual void addMeldung(const std::string& feldName, const IterationState& state, const std::string& regelId,
                            const Meldungstext& text);
    // The same with the field's number in the metadata tables (the generated rules know
    // it), which spares the lookup of the field by name; a number whose field has another
    // name counts for nothing. By default reported without the number.
    virtual void addMeldung(const std::string& feldName, int feldNummer, const IterationState& state,
                            const std::string& regelId, const Meldungstext& text);
    // The finding "Es trat ein Fehler beim Auswerten der Datenprüfung auf: " + e.what().
    virtual void addAusnahmeMeldung(const std::string& feldName, const IterationState& state,
                                    const std::string& regelId, const std::exception& e) = 0;

    // ---- accessors and forwarders ----------------------------------------------
    CheckRunState* getCheckRunState() const { return laufzustand_; }
    CheckRunState* getLaufzustand() const { return laufzustand_; }
    IMetaDataValidierung* getMeta() const { return meta_; }
    IErgebnis* getErgebnis() const { return ergebnis_; }
    ValidationLogger* getLogger() const { return logger_; }
    const ValidierungsModus* getModus() const { return modus_; }
    // The highest index registered at a level (counted from 0); 1 beyond the known levels.
    int getMaxWiederholung(int ebene) const;
    // The register of present index prefixes, for iteration domains that visit only
    // existing occurrences.
    OccurrenceIndex* getIndexPrefixRegister() const;
    RtInternalIdentifier createIdentifier(const IterationState& state, const FieldReference& ref) const;
    // The same without a copy: the occurrence lives in the controller until the next call,
    // so a caller reads it at once and calls no other rule operation meanwhile.
    const RtInternalIdentifier& kennungIn(const IterationState& state, const FieldReference& ref) const;
    ValidationLogger::Zeitpunkt getStartzeit() const;
    void logLaufzeit(const std::string& name, int index, ValidationLogger::Zeitpunkt start) const;
    // With containers only when asked and the form has the switch A12DV.
    bool isVerwendbar(const RtInternalIdentifier& id, bool mitContainern) const;
    // 0 usable with value, 1 usable without value, 2 not usable.
    int getFeldStatus(const RtInternalIdentifier& id, bool mitContainern) const;
    // The same for an occurrence given also by its compact key (see CheckRunState).
    int getFeldStatus(const Kurzkennung& kurz, const RtInternalIdentifier& id, bool mitContainern) const;
    // Narrows the ranges of a bound reference to what the run state registered; whether
    // any position changed.
    bool bindeAnLaufzustand(ValueReference& ref) const;

    // ---- presence tests ----------------------------------------------------------
    // WAHR when some named occurrence is empty or not usable.
    ValidType isLeer(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // WAHR when some named occurrence has a value or is not usable; never FALSCH.
    ValidType isAngegeben(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // WAHR when no named occurrence has a value (also for an empty list).
    ValidType isAlleLeer(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // WAHR when no named occurrence is empty; never FALSCH.
    ValidType isAlleAngegeben(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // WAHR when all are empty or all are given.
    ValidType isGemeinsamAngegeben(const IterationState& state, const std::vector<FieldReference>& refs) const;
    ValidType isHoechstensEinerAngegeben(const IterationState& state, const std::vector<FieldReference>& refs) const;
    ValidType isGenauEinerAngegeben(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // WAHR when the run state records no such occurrence of the top-level entity; 0 is the
    // wildcard for index and USB number.
    ValidType isContainerNichtVorhanden(const std::string& name, int index, int usb, const IterationState& state,
                                        const FieldReference& ref) const;
    ValidType isContainerNichtVorhanden(const std::string& name, int index, int usb) const;
    // WAHR when the occurrence is recorded or is absent and not usable; else UNBESTIMMT.
    ValidType isContainerVerfuegbar(const std::string& name, int index, int usb, const IterationState& state,
                                    const FieldReference& ref) const;
    ValidType isContainerVerfuegbar(const std::string& name, int index, int usb, const FieldReference& ref) const;

    // ---- reading values ----------------------------------------------------------
    // The stored value, or the empty text when the occurrence is not usable.
    std::string getWertText(const RtInternalIdentifier& id) const;
    // Not usable: the erroneous empty text; usable without value: the unknown empty text.
    OXAString getString(const RtInternalIdentifier& id) const;
    OXAString getString(const IterationState& state, const FieldReference& ref) const;
    OXAString getString(const FieldReference& ref, const IterationState& state) const;
    OXAString alsText(const std::string& text) const;
    // getString converted with the field's format.
    OXARationalNumber getZahl(const RtInternalIdentifier& id) const;
    OXARationalNumber getZahl(const IterationState& state, const FieldReference& ref) const;
    // The date of a date field; the empty date for a field of another format.
    OXADate getDatum(const RtInternalIdentifier& id) const;
    OXADate getDatum(const IterationState& state, const FieldReference& ref) const;
    // A text read with a date pattern, a missing year taken from the form's reference year;
    // no content when the text is empty or is no date.
    OXADate getDatum(const std::string& text, const std::string& muster) const;
    // The same for a date constant of a rule, read when the rule was first evaluated.
    OXADate getDatum(const KonstantesDatum& konstante) const;
    // Start / end of a date-range field, unknown parts completed toward the range's bounds.
    OXADate getDatumBereichBeginn(const RtInternalIdentifier& id) const;
    OXADate getDatumBereichEnde(const RtInternalIdentifier& id) const;
    // The code points [von, bis) of the text, or the empty text when it is shorter; flags kept.
    OXAString getTeilString(const RtInternalIdentifier& id, int von, int bis) const;
    // That part as a number when it is only digits, else 0.
    OXARationalNumber getZahlAusTeilString(const RtInternalIdentifier& id, int von, int bis) const;
    // The number of code points.
    OXARationalNumber getLaenge(const RtInternalIdentifier& id) const;
    OXARationalNumber getLaenge(const IterationState& state, const FieldReference& ref) const;
    // The stored text (the unknown text when empty) converted with the field's format.
    OXARationalNumber getZahlMitFormat(const RtInternalIdentifier& id) const;
    // The first repetition index of an occurrence with value; else the erroneous zero.
    OXARationalNumber getLaufendeNummer(const RtInternalIdentifier& id) const;
    OXARationalNumber getLaufendeNummer(const IterationState& state, const FieldReference& ref) const;
    // The last index after resolving a semantic index; the erroneous zero when unresolved.
    OXARationalNumber getLetzterIndex(const RtInternalIdentifier& id) const;
    OXARationalNumber getLetzterIndex(const IterationState& state, const FieldReference& ref) const;
    OXADate getBezugszeitpunkt() const;
    // The start of the assessment period.
    OXADate getZeitraumBeginn() const;
    // The repetitions of an entity under a USB number; may be larger.
    OXARationalNumber anzahlContainer(const std::string& name, int usb) const;
    OXARationalNumber anzahlUsb() const;
    int getMaxZeile() const;
    int getHoechsteUsbNummer() const;

    // ---- comparisons (codes: 0 >, 1 !=, 2 <, 3 ==, 4 >=, 5 <=, 8..11 differ by more than 10, 5, 2, 1)
    ValidType vergleiche(const int& op, const OXARationalNumber& a, const OXARationalNumber& b) const;
    ValidType vergleicheDatum(const int& op, const OXADate& a, const OXADate& b) const;
    ValidType vergleicheString(const int& op, const OXAString& a, const std::string& b) const;
    ValidType vergleicheString(const int& op, const std::string& a, const OXAString& b) const;
    ValidType vergleicheString(const int& op, const OXAString& a, const OXAString& b) const;
    ValidType vergleicheText(const int& op, const std::string& a, const std::string& b) const;
    ValidType vergleicheMuster(const int& op, const OXAString& wert, const std::string& muster) const;

    // ---- dates (unit codes: 1 year, 2 month, 5 day, 11 hour, 12 minute, other seconds)
    OXADate addiereZeit(const OXADate& datum, const OXARationalNumber& anzahl, int einheit) const;
    OXADate addiereJahre(const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate addiereMonate(const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate addiereTage(const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate addiereStunden(const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate addiereMinuten(const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate addiereSekunden(const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXARationalNumber zeitDifferenz(const OXADate& von, const OXADate& bis, int einheit) const;
    OXARationalNumber jahreZwischen(const OXADate& von, const OXADate& bis) const;
    OXARationalNumber monateZwischen(const OXADate& von, const OXADate& bis) const;
    OXARationalNumber tageZwischen(const OXADate& von, const OXADate& bis) const;
    OXARationalNumber stundenZwischen(const OXADate& von, const OXADate& bis) const;
    OXARationalNumber minutenZwischen(const OXADate& von, const OXADate& bis) const;
    OXARationalNumber sekundenZwischen(const OXADate& von, const OXADate& bis) const;
    OXARationalNumber datumsTeil(const OXADate& datum, int einheit) const;
    OXARationalNumber getJahr(const OXADate& datum) const;
    OXARationalNumber getMonat(const OXADate& datum) const;
    OXARationalNumber getTag(const OXADate& datum) const;
    OXARationalNumber getStunde(const OXADate& datum) const;
    OXARationalNumber getMinute(const OXADate& datum) const;
    OXARationalNumber getSekunde(const OXADate& datum) const;
    OXARationalNumber getQuartal(const OXADate& datum) const;
    // The date part (00:00) of the run's reference date-time.
    OXADate getHeute() const;
    OXADate nurDatum(const OXADate& datum) const;
    OXADate verbindeDatumZeit(const OXADate& datum, const OXADate& zeit) const;
    OXADate erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat,
                         const OXARationalNumber& jahr) const;
    OXADate erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat,
                         const OXARationalNumber& jahrhundert, const OXARationalNumber& jahrImJahrhundert) const;
    OXADate erzeugeZeit(const OXARationalNumber& stunde, const OXARationalNumber& minute,
                        const OXARationalNumber& sekunde) const;

    // ---- aggregation over the occurrences the references name ------------------------
    // Any occurrence that is not usable makes the result the erroneous constant at once.
    OXARationalNumber summe(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXARationalNumber maximumZahl(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXARationalNumber minimumZahl(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXARationalNumber ersterWertZahl(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXADate maximumDatum(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXADate minimumDatum(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXADate ersterWertDatum(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXAString ersterWertString(const IterationState& state, const std::vector<FieldReference>& refs) const;
    OXARationalNumber anzahlVerschiedenerDaten(const IterationState& state,
                                               const std::vector<FieldReference>& refs) const;
    OXARationalNumber anzahlVerschiedenerZahlen(const IterationState& state,
                                                const std::vector<FieldReference>& refs) const;
    OXARationalNumber anzahlVerschiedenerStrings(const IterationState& state,
                                                 const std::vector<FieldReference>& refs) const;
    // Folds of given values.
    OXARationalNumber maximumZahl(const std::set<OXARationalNumber, ZahlOrdnung>& werte) const;
    OXARationalNumber minimumZahl(const std::set<OXARationalNumber, ZahlOrdnung>& werte) const;
    OXADate maximumDatum(const std::vector<OXADate>& werte) const;
    OXADate minimumDatum(const std::vector<OXADate>& werte) const;

    // ---- further operations (WeitereRegelOperationen.cpp): the rest of the rule interface,
    // which rule sets of other forms may call ---------------------------------------------
    OXARationalNumber runde(const OXARationalNumber& zahl, int kommastellen) const;
    OXARationalNumber rundeAuf(const OXARationalNumber& zahl, int kommastellen) const;
    OXARationalNumber rundeAb(const OXARationalNumber& zahl, int kommastellen) const;
    OXARationalNumber runde(const RtInternalIdentifier& id, int kommastellen) const;
    OXARationalNumber rundeAuf(const RtInternalIdentifier& id, int kommastellen) const;
    OXARationalNumber rundeAb(const RtInternalIdentifier& id, int kommastellen) const;
    OXARationalNumber betrag(const OXARationalNumber& zahl) const;
    OXARationalNumber betrag(const RtInternalIdentifier& id) const;
    OXARationalNumber betrag(const IterationState& state, const FieldReference& ref) const;
    // The occurrences with a value; the erroneous zero when one is not usable.
    OXARationalNumber anzahlAngegeben(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // The occurrences with a value equal to the text / the number.
    OXARationalNumber anzahlGleich(const std::string& text, const IterationState& state,
                                   const std::vector<FieldReference>& refs) const;
    OXARationalNumber anzahlGleich(const OXARationalNumber& zahl, const IterationState& state,
                                   const std::vector<FieldReference>& refs) const;
    // The repetitions of each outer reference in which one of its inner references has a value;
    // the erroneous zero when an occurrence is not usable.
    OXARationalNumber anzahlAngegebeneGruppen(
        const IterationState& state, const std::map<FieldReference, std::vector<FieldReference>>& gruppen) const;
    // The highest last index of an occurrence with a value.
    OXARationalNumber hoechsteBelegteZeile(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // The sum of the products of the first and the last reference's occurrences, in step.
    OXARationalNumber summeDerProdukte(const IterationState& state, const std::vector<FieldReference>& refs) const;

    ValidType isLeer(const OXAValue& wert) const;
    ValidType isAngegeben(const OXAValue& wert) const;
    // Whether the stored value is one of the numbers / texts (WAHR when it is empty).
    ValidType isEinerDerWerte(const RtInternalIdentifier& id, const std::vector<OXARationalNumber>& werte) const;
    ValidType isEinerDerWerte(const IterationState& state, const FieldReference& ref,
                              const std::vector<OXARationalNumber>& werte) const;
    ValidType isEinerDerTexte(const RtInternalIdentifier& id, const std::vector<OXAString>& texte) const;
    ValidType isEinerDerTexte(const IterationState& state, const FieldReference& ref,
                              const std::vector<OXAString>& texte) const;
    ValidType isKeinerDerWerte(const RtInternalIdentifier& id, const std::vector<OXARationalNumber>& werte) const;
    ValidType isKeinerDerWerte(const IterationState& state, const FieldReference& ref,
                               const std::vector<OXARationalNumber>& werte) const;
    ValidType isKeinerDerTexte(const RtInternalIdentifier& id, const std::vector<OXAString>& texte) const;
    ValidType isKeinerDerTexte(const IterationState& state, const FieldReference& ref,
                               const std::vector<OXAString>& texte) const;
    // Whether the value of the first reference is a key of the stored-table rows whose
    // category columns hold the listed texts; WAHR when something is unknown or empty, and
    // for a field without a text format.
    ValidType isWertInListe(const IterationState& state, const std::vector<FieldReference>& refs,
                            const std::vector<OXAString>& kategorien) const;
    // Whether a filled field passes / fails the check of a predefined field type.
    ValidType istVordefinierterTyp(const IterationState& state, const FieldReference& ref,
                                   const std::string& typName) const;
    ValidType istNichtVordefinierterTyp(const IterationState& state, const FieldReference& ref,
                                        const std::string& typName) const;

    // The text read with the pattern, unknown month and day completed toward the start
    // (anfang) or the end of the year.
    OXADate getDatumMitMuster(const RtInternalIdentifier& id, bool anfang, const std::string& muster) const;
    // The time of day of the date, on 1 January 1970.
    OXADate getZeitAnteil(const OXADate& datum) const;
    // Whether the date ranges of the occurrences with a value overlap nowhere.
    ValidType isUeberschneidungsfrei(const IterationState& state, const std::vector<FieldReference>& refs) const;
    ValidType isUeberschneidungsfreiMit(const IterationState& state, const FieldReference& erste,
                                        const std::vector<FieldReference>& refs) const;

    // Value lists: the values of the occurrences of A against the collected values of B
    // (numbers when A's first field is a number field, else the stored texts). The forms
    // with a set take the collection and whether it is complete directly.
    ValidType einerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                              const std::vector<FieldReference>& b) const;
    ValidType einerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                              const std::set<std::string>& texte, bool vollstaendig) const;
    ValidType einerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                              const std::set<OXARationalNumber, ZahlOrdnung>& zahlen, bool vollstaendig) const;
    ValidType keinerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                               const std::vector<FieldReference>& b) const;
    ValidType keinerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                               const std::set<std::string>& texte, bool vollstaendig) const;
    ValidType keinerDerWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                               const std::set<OXARationalNumber, ZahlOrdnung>& zahlen, bool vollstaendig) const;
    ValidType alleWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                          const std::vector<FieldReference>& b) const;
    ValidType alleWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                          const std::set<std::string>& texte, bool vollstaendig) const;
    ValidType alleWerteIn(const IterationState& state, const std::vector<FieldReference>& a,
                          const std::set<OXARationalNumber, ZahlOrdnung>& zahlen, bool vollstaendig) const;

    ValidType zeilenNichtAufsteigend(const IterationState& state, const std::vector<FieldReference>& refs) const;
    // False, and the rule is skipped, when the USB index fields were given wrongly.
    bool isUsbIndexKorrekt();
    ValidType isLueckenlos(const std::string& entityName, int usb) const;
    ValidType hatZweiteEbeneLuecke(const IterationState& state, const std::vector<FieldReference>& refs) const;

protected:
    const IFormatDefinition* formatVon(const std::string& name) const;
    // The same by the field number the occurrence or reference carries, when it names the field.
    const IFormatDefinition* formatVon(const RtInternalIdentifier& id) const;
    const IFormatDefinition* formatVon(const FieldReference& ref) const;
    // The run state's field of a field number (see CheckRunState::feldMitNummer).
    const MetaFeld* feldMitNummer(int nummer, const std::string& name) const;
    // Its format, null where feldMitNummer gives none.
    const IFormatDefinition* formatMitNummer(int nummer, const std::string& name) const;

private:
    template <typename V, typename R>
    R aggregiere(const IterationState& state, const std::vector<FieldReference>& refs, Combiner<V, R>& combiner,
                 const R& fehlerhaft, bool mitVorkommensfilter) const;
    // The value of a usable occurrence from its stored text (the run state's getWert), read
    // with its field's format already at hand.
    template <typename V>
    V lies(const std::string& wert, const IFormatDefinition* format) const;
    OXAString gespeicherterText(const std::string& wert) const;
    // The number of the stored text, as OXARationalNumber(gespeicherterText(wert), format)
    // gives it, without copying the text.
    OXARationalNumber gespeicherteZahl(const std::string& wert, const IFormatDefinition* format) const;
    OXADate datumAusText(const OXAString& text, const IFormatDefinition* format) const;

    int resolveContainerIndex(const std::string& name, int index, const IterationState& state,
                              const FieldReference& ref) const;
    OXADate datumBereichTeil(const RtInternalIdentifier& id, bool anfang) const;
    OXARationalNumber zahlAusTeil(const OXAString& teil) const;

    IMetaDataValidierung* meta_;
    IErgebnis* ergebnis_;
    ValidationLogger* logger_;
    const ValidierungsModus* modus_;
    CheckRunState* laufzustand_;
    boost::posix_time::ptime bezugszeitpunkt_;
    // What kennungIn hands out; one run uses one thread.
    mutable RtInternalIdentifier kennung_;
    // Whether containers count for usability: the metadata's answer, asked once per run
    // (-1 until then) instead of once per occurrence tested.
    mutable int mitContainerMarken_ = -1;
};

} // namespace korvelrules_51_0
