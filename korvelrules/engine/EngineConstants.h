#pragma once
// Fixed texts of the engine: metadata property keys, display-option keys and the
// texts that the engine's messages, payload reader and payload writer are built from.
// They are constant character arrays rather than std::string objects so that code
// running during static initialisation of other libraries can use them safely; each
// converts to std::string where an interface takes one.

namespace korvelrules_51_0 {

// Keys under which the metadata objects answer getWert and getWertParams.
namespace keys {
inline constexpr char A12DV[] = "A12DV";
inline constexpr char ALL_AnnotatedEntities[] = "ALL_AnnotatedEntities";
inline constexpr char AnhaengeNamespace[] = "AnhaengeNamespace";
inline constexpr char AnhaengeVersion[] = "AnhaengeVersion";
inline constexpr char Annotation[] = "Annotation";
inline constexpr char Anwendung[] = "Anwendung";
inline constexpr char AppVersion[] = "AppVersion";
inline constexpr char BranchUrsprung[] = "BranchUrsprung";
inline constexpr char ContainerListe[] = "ContainerListe";
inline constexpr char CustomErrorMessageForRequired[] = "CustomErrorMessageForRequired";
inline constexpr char DVLNamespace[] = "DVLNamespace";
inline constexpr char Datenart[] = "Datenart";
inline constexpr char Dezimaltrenner[] = "Dezimaltrenner";
inline constexpr char EingefuegtKennzeichen[] = "EingefuegtKennzeichen";
inline constexpr char EnumerationCategoryValues[] = "EnumerationCategoryValues";
inline constexpr char EnumerationOberflaechenwerte[] = "EnumerationOberflaechenwerte";
inline constexpr char EnumerationWerte[] = "EnumerationWerte";
inline constexpr char ExplicitlyMandatory[] = "ExplicitlyMandatory";
inline constexpr char Fehlertext[] = "Fehlertext";
inline constexpr char FelderListe[] = "FelderListe";
inline constexpr char Feldtyp[] = "Feldtyp";
inline constexpr char Format[] = "Format";
inline constexpr char FormatKennzeichen[] = "FormatKennzeichen";
inline constexpr char HierarchyLevel4UsbMapping[] = "HierarchyLevel4UsbMapping";
inline constexpr char IndexField[] = "IndexField";
inline constexpr char IndexFieldRequired4SbKzQuery[] = "IndexFieldRequired4SbKzQuery";
inline constexpr char IndexFields[] = "IndexFields";
inline constexpr char Validierung[] = "Validierung";
inline constexpr char MaxIndex[] = "MaxIndex";
inline constexpr char MaxIndices[] = "MaxIndices";
inline constexpr char MaxLaenge[] = "MaxLaenge";
inline constexpr char MaxUSB[] = "MaxUSB";
inline constexpr char MaxZeile[] = "MaxZeile";
inline constexpr char MetaContainer[] = "MetaContainer";
inline constexpr char MetaFeld[] = "MetaFeld";
inline constexpr char MetaFeldEindeutig[] = "MetaFeldEindeutig";
inline constexpr char MinLaenge[] = "MinLaenge";
inline constexpr char Nachkommastellen[] = "Nachkommastellen";
inline constexpr char Name[] = "Name";
inline constexpr char PfadName[] = "PfadName";
inline constexpr char SValue[] = "SValue";
inline constexpr char SbKz[] = "SbKz";
inline constexpr char SbKzRepetition1[] = "SbKzRepetition1";
inline constexpr char Sonderdruck[] = "Sonderdruck";
inline constexpr char TransientField[] = "TransientField";
inline constexpr char UniqueName[] = "UniqueName";
inline constexpr char USBIndexFeld[] = "USBIndexFeld";
inline constexpr char VZ[] = "VZ";
inline constexpr char VZbasiert[] = "VZbasiert";
inline constexpr char Version[] = "Version";
inline constexpr char VordruckZeilennummer[] = "VordruckZeilennummer";
inline constexpr char XMLReader[] = "XMLReader";
inline constexpr char XMLWriter[] = "XMLWriter";
inline constexpr char kXMLRootElementName[] = "kXMLRootElementName";
inline constexpr char kXMLRootGroupLevelAsRoot[] = "kXMLRootGroupLevelAsRoot";
inline constexpr char kXMLSchemaSpecificationVersion[] = "kXMLSchemaSpecificationVersion";
} // namespace keys

// Names of the display options (DarstellungsInformation).
namespace darstellung {
inline constexpr char DezimalTrenner[] = "DezimalTrenner";
inline constexpr char WertWahr[] = "WertWahr";
inline constexpr char WertFalsch[] = "WertFalsch";
inline constexpr char KonvertiereEnumerationen[] = "KonvertiereEnumerationen";
inline constexpr char KonvertiereSteuernummer[] = "KonvertiereSteuernummer";
} // namespace darstellung

// The value the formal check compares with.
inline constexpr char kWertX[] = "X";

// Placeholder syntax of rule messages.
namespace meldung {
inline constexpr char IndexArithmetik[] = "#\\d+[+-]\\d+";
inline constexpr char Attribut[] = "->";
inline constexpr char Wert[] = ".Wert";
inline constexpr char IndexFunktion[] = "index(";
inline constexpr char FeldWert[] = "$<fieldName>.Value$";
} // namespace meldung

// Name suffixes of the balance-sheet adapters.
namespace ebilanz {
inline constexpr char Co[] = "__co";
inline constexpr char Pt[] = "__pt";
} // namespace ebilanz

// Texts of the payload reader, its debug dump included.
namespace kxmlreader {
inline constexpr char Eins[] = "1";
inline constexpr char Anhaenge[] = "Anhaenge";
inline constexpr char Schraegstrich[] = "/";
inline constexpr char DatenAuf[] = "<Daten>";
inline constexpr char DatenZu[] = "</Daten>";
inline constexpr char ErgebnisAuf[] = "<Ergebnis>";
inline constexpr char ErgebnisZu[] = "</Ergebnis>";
inline constexpr char FeldAuf[] = "<Feld name=\"";
inline constexpr char ElementEnde[] = "\"/>";
inline constexpr char TestfallZu[] = "</Testfall>";
inline constexpr char MethodeCheckAll[] = "methodName=\"checkAll\">";
inline constexpr char TestfallAuf[] =
    "<Testfall aktiv=\"ja\" nr=\"0\" beschreibung=\"Datenartversion laut kXML-Reader: ";
inline constexpr char ErgebnisDesReaders[] = "Ergebnis des kXML-Readers (";
inline constexpr char DebugAusgabeFehler[] = "Beim Erstellen der Debug-Ausgabe fliegt folgende Exception: ";
} // namespace kxmlreader

// Texts of the payload writer.
namespace kxmlwriter {
inline constexpr char Version1_8[] = "1.8";
inline constexpr char Xmlns[] = " xmlns=\"";
inline constexpr char Anfuehrung[] = "\"";
inline constexpr char MurnDV[] = "Murn_DV";
inline constexpr char Anhaenge[] = "Anhaenge";
} // namespace kxmlwriter

// Year part of the date patterns.
inline constexpr char kJahresMuster[] = "yyyy";

} // namespace korvelrules_51_0
