#pragma once
// Record layouts of the generated metadata tables of a form. The generated code
// declares constant arrays of these plain records; the application object loads
// them once (MetaDatenartVZApp::init). Texts are zero-terminated UTF-8, null where a
// member says so. Arrays end with a record whose path (or key) is null.

#include <cstdint>

#include "korvelrules/formats/FormatDef.h"

namespace korvelrules_51_0 {

// One annotation of an entity; a list ends with a null key. A null value reads as empty.
struct AnnotationDef {
    const char* schluessel;
    const char* wert;
};

// The form as a whole: one record per form.
struct MetaAppDef {
    const char* engineVersion;            // last part of the application name
    char dezimaltrenner;                  // decimal separator of stored values
    const char* datenart;                 // form-type code
    std::int32_t vz;                      // assessment year, 0 = none
    std::uint16_t bezugsjahr;             // year of the reference date
    const char* appVersion;               // null or empty = none
    const char* anwendung;                // application word
    const char* version;                  // form version
    const char* branchUrsprung;           // may be empty
    bool vzBasiert;                       // the data kind is organised by assessment year
    bool rootGroupLevelAsRoot;            // payload convention flag
    const char* rootElementName;          // root element of the payload
    const char* schemaSpecificationVersion;
    const char* dvlNamespace;             // namespace URI of the payload
    const char* anhaengeVersion;          // version of the attachment element
    const char* anhaengeNamespace;        // namespace URI of the attachment element
    bool a12dv;                           // form flag
    const AnnotationDef* annotationen;    // null = none
    std::int32_t reserviert;              // not read
};

// One repeating group. Parents precede their children.
struct MetaContainerDef {
    const char* pfad;                  // such as "/USt2A/Allg"; null ends the table
    std::int32_t maxIndex;             // maximum repetitions, 0 = none
    const char* indexFelder;           // names separated by ','; null or empty = none
    std::int32_t maxUsb;               // maximum USB number, -1 = none
    const char* usbIndexFeld;          // path of the USB index field of a root; null or empty = none
    const AnnotationDef* annotationen; // null = none
};

// Sachbereich and Kennzahl of one index pattern of a field.
struct SbKzDef {
    std::int32_t p1;
    std::int32_t p2;
    std::int32_t p3;
    std::int32_t p4;
    std::int32_t p5;
    const char* sachbereich;
    const char* kennzahl;
};

// One field.
struct MetaFeldDef {
    std::int32_t nummer;                      // number of the field in the table
    const char* name;                         // unique name
    const char* pfad;                         // full path; null ends the table
    std::int32_t maxZeile;                    // maximum repetitions in its container
    std::int32_t formatTyp;                   // format type code (FormatTypCode)
    const FormatDef* format;                  // the format record of that type
    const char* formatKennzeichen;
    const char* sonderdruck;
    const char* eingefuegtKennzeichen;        // "E", "J", "P" or empty
    const char* vordruckZeilennummer;         // may be empty
    bool transient;                           // not part of the stored data
    bool explizitPflicht;                     // must be filled
    const char* sbKzIndexFeld;                // name of the SbKz index field, null = none
    bool indexFeld;                           // distinguishes repetitions of its container
    std::int32_t hierarchyLevel4UsbMapping;   // -1 = none
    std::int32_t sbKzRepetition1Anzahl;
    const std::int32_t* sbKzRepetition1;      // levels whose index counts as 1; null = none
    std::int32_t sbKzAnzahl;
    const SbKzDef* sbKz;
    const char* pflichtFehlertext;            // message for a missing mandatory value; may be empty
    const AnnotationDef* annotationen;        // null = none
};

} // namespace korvelrules_51_0
