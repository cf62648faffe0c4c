/*
 * Declares the numbers that checks report, the keys they report them under and the way from a
 * number to its text. FehlerKatalog owns the loaded texts and the flag that guards loading, while
 * DefaultFehlerLookup and UtilFehlerLookup hold no texts and ask one catalogue shared by the whole
 * process. A runtime number is looked up on its own; the id of a predefined type needs its error
 * key as well. In both cases 0 gives the empty text and does not trigger a load.
 */
#pragma once

// Error catalogue and the lookup of formal error texts.

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace korvelrules_51_0 {

// The ids a predefined-type verifier answers with; 0 means "no error".
class IFeldtypVordefiniertFehlerIds {
public:
    virtual ~IFeldtypVordefiniertFehlerIds();

    // Must be the only id under its key, otherwise the load throws. The lookup tries it before the
    // id that was asked for.
    static constexpr int ERRORKEY_VERWENDET_KEINE_FEHLERIDS = -1; // one text for every id of a key
    // Handled before the catalogue is touched, so it never fails, whatever the error key.
    static constexpr int KEIN_FEHLER = 0;
    // Ids are unique per error key as far as the loader is concerned: it refuses a repeated id
    // only within the same key.
    static constexpr int BIC_FORMAT = 101;
    static constexpr int BIC_LAENDERCODE = 102;
    static constexpr int BUFANR_FORMAT = 201;
    static constexpr int BUFANR_UNBEKANNT = 202;
    static constexpr int BUNDESSTEUERNUMMER = 301;
    static constexpr int KURZDATUM = 401;
    static constexpr int EMAIL = 501;
    static constexpr int IBAN_AUFBAU = 601;
    static constexpr int IBAN_LAENDERCODE = 602;
    static constexpr int IBAN_LAENDERFORMAT = 603;
    static constexpr int IBAN_PRUEFZIFFER = 604;
    static constexpr int IDNR_701 = 701;
    static constexpr int IDNR_702 = 702;
    static constexpr int IDNR_703 = 703;
    static constexpr int IDNR_704 = 704;
    static constexpr int IDNR_TESTNUMMER = 705;
    static constexpr int LAENDERKUERZEL = 801;
    static constexpr int USTIDNR_901 = 901;
    static constexpr int USTIDNR_902 = 902;
    static constexpr int USTIDNR_903 = 903;
    static constexpr int USTIDNR_904 = 904;
    static constexpr int USTIDNR_905 = 905;
    static constexpr int STEUERNUMMER_1001 = 1001;
    static constexpr int STEUERNUMMER_1002 = 1002;
    static constexpr int STEUERNUMMER_1003 = 1003;
    static constexpr int STEUERNUMMER_1004 = 1004;
    static constexpr int STEUERNUMMER_1005 = 1005;
    static constexpr int EWAZ_1601 = 1601;
    static constexpr int EWAZ_1602 = 1602;
    static constexpr int EWAZ_1603 = 1603;
    static constexpr int EWAZ_1606 = 1606;
    static constexpr int DE_USTIDNR_1101 = 1101;
    static constexpr int DE_USTIDNR_1102 = 1102;
    static constexpr int DE_USTIDNR_1103 = 1103;
    static constexpr int WIDNR_1701 = 1701;
    static constexpr int WIDNR_1702 = 1702;
    static constexpr int STRAFAZ_1801 = 1801;
    static constexpr int STRAFAZ_1802 = 1802;
    static constexpr int WIDNRU_1901 = 1901;
    static constexpr int WIDNRU_1902 = 1902;
    static constexpr int IBAN_INT_2001 = 2001;
    static constexpr int IBAN_INT_2002 = 2002;
    static constexpr int IBAN_INT_2003 = 2003;
};

// The numbered errors of the formal check. The suffix is the catalogue number;
// several numbers of a kind share one text.
class IFormaleFehlerConstants {
public:
    virtual ~IFormaleFehlerConstants();

    // The values run from 1 to 88 without a gap, and loadFehlertexte insists on exactly 88 runtime
    // entries. Extending the list means adding a catalogue entry and raising that number too.
    enum RuntimeFormalErrorEnum {
        // Only the first enumerator has a written value and the rest count up, so the numeric
        // suffix is right only while the order stays. An enumerator inserted here would shift its
        // successors up to GELD_MIT_CENT_45 and give them other texts.
        ZAHL_1 = 1, ZAHL_2, ZAHL_3, ZAHL_4, ZAHL_5, ZAHL_6, ZAHL_7, ZAHL_8, ZAHL_9, ZAHL_10,
        ZAHL_11, ZAHL_12, ZAHL_13, ZAHL_14, ZAHL_15, ZAHL_16, ZAHL_17, ZAHL_18, ZAHL_19, ZAHL_20, ZAHL_21,
        GELD_OHNE_CENT_22, GELD_OHNE_CENT_23, GELD_OHNE_CENT_24, GELD_OHNE_CENT_25, GELD_OHNE_CENT_26,
        GELD_OHNE_CENT_27, GELD_OHNE_CENT_28, GELD_OHNE_CENT_29, GELD_OHNE_CENT_30, GELD_OHNE_CENT_31,
        GELD_OHNE_CENT_32, GELD_OHNE_CENT_33,
        GELD_MIT_CENT_34, GELD_MIT_CENT_35, GELD_MIT_CENT_36, GELD_MIT_CENT_37, GELD_MIT_CENT_38,
        GELD_MIT_CENT_39, GELD_MIT_CENT_40, GELD_MIT_CENT_41, GELD_MIT_CENT_42, GELD_MIT_CENT_43,
        GELD_MIT_CENT_44, GELD_MIT_CENT_45,
        STRING_ZU_KURZ = 46, STRING_ZU_LANG = 47, STRING_MIT_NEWLINE = 48,
        JANEIN_FALSCH = 49, JA_FALSCH = 50,
        DATUM_FORMAT_FALSCH = 51, DATUM_VOR_1583 = 52, DATUM_VOR_1900 = 53,
        // Counts on from DATUM_VOR_1900 = 53, so that the values match the suffixes 54 to 63.
        DATUM_54, DATUM_55, DATUM_56, DATUM_57, DATUM_58, DATUM_59, DATUM_60, DATUM_61, DATUM_62, DATUM_63,
        DATUMBEREICH_FORMAT_FALSCH = 64, DATUMBEREICH_NICHT_GUELTIG = 65, DATUMBEREICH_VOR_1583 = 66,
        DATUMBEREICH_VOR_1900 = 67,
        // The names from here to SOLITARY_INDEX carry no number; they count up from 68 to 87,
        // directly below the written 88. Their order therefore decides which text each one gets.
        ZU_KLEINE_LFD_NUMMER = 68, ZU_GROSSE_LFD_NUMMER, ZU_KLEINE_ZEILE, ZU_GROSSE_ZEILE, ZU_KLEINER_USB,
        ZU_GROSSER_USB, KEIN_USB_ANGEGEBEN, USB_ANGEGEBEN_BEI_MAX_USB_NULL, FELD_LEER, WERT_ZU_LANG,
        FUEHRENDES_BLANK, NACHFOLGENDES_BLANK, FELD_UNBEKANNT, ZEICHEN_NICHT_IM_ZEICHENSATZ,
        FALSCHE_ANZAHL_INDICES, ZU_KLEINE_KONTEXTNUMMER, ZU_GROSSE_KONTEXTNUMMER, MANDATORY_FIELD,
        UNIQUE_INDEX, SOLITARY_INDEX,
        ENUMERATION_UNGUELTIGER_WERT = 88
    };
};

// The catalogue maps, filled from a document on the first lookup that needs
// them. A failed load leaves the maps empty and is tried again by the next
// lookup, so a transient failure does not poison the process.
class FehlerKatalog {
public:
    using FehlerIdZuFehlertextMap = std::map<int, std::string>;

    // Stores the source without calling it, so building a catalogue is cheap and cannot fail
    // because of a bad document.
    explicit FehlerKatalog(std::function<std::string()> dokumentQuelle);

    // Both throw std::runtime_error for an unknown id or combination.
    const std::string& getFormalErrorText(int id);
    // Under a key that stores -1, any non-zero id gets that one text; the unknown-combination
    // error can then no longer occur for the key.
    const std::string& getFieldTypeErrorText(const std::string& errorKey, int fehlerId);

private:
    // Both lookups call this before reading a map. Concurrent first lookups wait for the one that
    // is loading, so none of them sees half-filled maps.
    void ensureLoaded();
    // Call it only through ensureLoaded: it clears and refills maps into which references have
    // been handed out, and takes no lock of its own.
    void loadFehlertexte();

    // Kept after loading begins, because a failed load calls it again on the next lookup.
    std::function<std::string()> dokumentQuelle_;
    // Set only when a load returns normally. A once_flag can be neither copied nor moved, which
    // makes the catalogue itself non-copyable.
    std::once_flag geladen_;
    // Error key first, then id. An inner map holds either the single id -1 or any number of other
    // ids, never both.
    std::map<std::string, FehlerIdZuFehlertextMap> feldtypTexte_;
    // Holds 88 entries after a successful load. The id 0 is answered without looking here.
    std::map<int, std::string> formaleTexte_;
};

// Inherits the two constant classes so that their names can be used directly through a lookup. It
// stores nothing, so several instances give the same texts.
class DefaultFehlerLookup : public IFeldtypVordefiniertFehlerIds, public IFormaleFehlerConstants {
public:
    ~DefaultFehlerLookup() override;
    // Returns a copy, unlike the catalogue, so the caller holds no reference into shared data.
    // Errors of the catalogue pass through, including those of a failed load.
    virtual std::string getFieldTypeErrorText(const std::string& errorKey, int fehlerId) const;
    virtual std::string getFormalErrorText(int id) const;
};

// For messages that stand after a field name of their own: drops the leading
// "Feld '...': " of a predefined-type text.
class UtilFehlerLookup : public DefaultFehlerLookup {
public:
    ~UtilFehlerLookup() override;
    // Only the predefined-type text is shortened. getFormalErrorText is inherited unchanged, so
    // runtime texts keep their full wording.
    std::string getFieldTypeErrorText(const std::string& errorKey, int fehlerId) const override;
};

// Texts of the process-wide lookup.
std::string formalErrorText(int id);
// Uses DefaultFehlerLookup and therefore returns the text with its leading field name, not the
// shortened form.
std::string fieldTypeErrorText(const std::string& errorKey, int fehlerId);

// The complete catalogue document (JSON).
std::string buildFehlerkatalogJson();

// Rewrites the catalogue's German placeholders into the engine's vocabulary.
std::string translatePlaceholders(const std::string& text);

// Error keys and finding kinds that the formats report under.
namespace fehlerkeys {
inline constexpr const char* FORMALE_PRUEFUNG = "formalePruefung";
inline constexpr const char* TEST_ID_NUMMER = "testIDNummer";
inline constexpr const char* STRING_FALSCHES_MUSTER = "stringFalschesMuster";
inline constexpr const char* STRING_MIT_NEWLINE = "stringMitNewline";
inline constexpr const char* STRING_ZU_KURZ = "stringZuKurz";
inline constexpr const char* STRING_ZU_LANG = "stringZuLang";
inline constexpr const char* ZAHL_MIT_PLUS = "zahlMitPlus";
inline constexpr const char* ZAHL_HAT_UNGUELTIGE_ZEICHEN = "zahlHatUngueltigeZeichen";
inline constexpr const char* STELLIGKEIT_ZU_LANG = "stelligkeitZuLang";
inline constexpr const char* ZAHL_NULL_ENTHAELT_VORZEICHEN = "zahlNullEnthaeltVorzeichen";
inline constexpr const char* ZAHL_IST_NULL = "zahlIstNull";
inline constexpr const char* ZAHL_MIT_VORZEICHEN = "zahlMitVorzeichen";
inline constexpr const char* ZAHL_HAT_DEZIMAL_TRENNER = "zahlHatDezimalTrenner";
inline constexpr const char* ZAHL_OHNE_DEZIMAL_TRENNER = "zahlOhneDezimalTrenner";
inline constexpr const char* ZAHL_FALSCHE_ANZAHL_NACHKOMMASTELLEN = "zahlFalscheAnzahlNachkommastellen";
inline constexpr const char* ZAHL_ZUVIELE_VORKOMMASTELLEN = "zahlZuvieleVorkommastellen";
inline constexpr const char* ZAHL_HAT_FUEHRENDE_NULLEN = "zahlHatFuehrendeNullen";
inline constexpr const char* ZAHL_ZU_KURZ = "zahlZuKurz";
inline constexpr const char* ZAHL_ZU_LANG = "zahlZuLang";
inline constexpr const char* ZAHL_ZU_KLEIN = "zahlZuKlein";
inline constexpr const char* ZAHL_ZU_GROSS = "zahlZuGross";
inline constexpr const char* DATUM_FORMAT_FALSCH = "datumFormatFalsch";
// The key and the number of the text are chosen separately: the date check reports this key with
// DATUM_VOR_1900, with DATUM_VOR_1583 and with the texts for partly known dates.
inline constexpr const char* DATUM_FALSCH = "datumFalsch";
// Shares its text, DATUMBEREICH_FORMAT_FALSCH, with DATUM_BEREICH_FORMAT_FALSCH below; only the
// key tells a missing separator from unreadable dates.
inline constexpr const char* DATUM_BEREICH_TRENNER_FEHLT = "datumBereichTrennerFehlt";
inline constexpr const char* DATUM_BEREICH_FORMAT_FALSCH = "datumBereichFormatFalsch";
inline constexpr const char* DATUM_BEREICH_NICHT_GUELTIG = "datumBereichNichtGueltig";
inline constexpr const char* DATUM_BEREICH_DATUM_FALSCH = "datumBereichDatumFalsch";
inline constexpr const char* FELD_JA_FALSCH = "feldJaFalsch";
inline constexpr const char* FELD_JA_NEIN_FALSCH = "feldJaNeinFalsch";
// Keys that no check reports; kept so callers can name them.
inline constexpr const char* DATUM_BEREICH_ANFANG_VOR_1960 = "datumBereichAnfangVor1960";
inline constexpr const char* DATUM_BEREICH_ENDE_NACH_VZ_PLUS_EINS = "datumBereichEndeNachVZPlusEins";
inline constexpr const char* DATUM_BEREICH_ENDE_VOR_ANFANG = "datumBereichEndeVorAnfang";
inline constexpr const char* DATUM_BEREICH_UMFASST_MEHR_ALS_EIN_JAHR = "datumBereichUmfasstMehrAlsEinJahr";
inline constexpr const char* PFLICHT_FELD_NICHT_VORHANDEN = "pflichtFeldNichtVorhanden";
inline constexpr const char* PFLICHT_FELD_PRUEFUNG = "pflichtFeldPruefung";
inline constexpr const char* WERT_NUR_LEERZEICHEN = "wertNurLeerzeichen";
} // namespace fehlerkeys

} // namespace korvelrules_51_0
