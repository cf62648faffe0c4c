#pragma once
// A small form for the payload writer and round-trip tests: two main groups (one with a
// repeated group and a transient field), a header group, and attachments with a repeated
// document. Built with the engine's table records and loader.

#include <memory>
#include <string>

#include "korvelrules/runtime/MetaDatenartVZApp.h"

namespace kxmltest {

struct MetaVariante {
    // "2.0": the attachments live under /Anhaenge/Anhaenge; "1.8": directly under /Anhaenge.
    std::string schemaVersion = "2.0";
    std::string anhaengeVersion = "2";
    bool mitMurnAnnotation = false;
    bool rootGroupLevelAsRoot = false;
    bool a12dv = true;
};

// Fields: /Haupt/Wert, /Haupt/Allg/Ort, /Haupt/Allg/Name, /Haupt/Allg/Notiz (transient),
// /Haupt/Liste/Betrag and /Haupt/Liste/Detail/Text (Liste repeats up to 99 times),
// /Kopf/Art, and the attachment fields .../Dokument/Titel and .../Dokument/Inhalt
// (Dokument repeats); in the "2.0" variant also /Anhaenge/Extra beside the inner level.
// Root containers in the order /Haupt, /Kopf, /Anhaenge.
std::unique_ptr<korvelrules_51_0::MetaDatenartVZApp> testMeta(const MetaVariante& variante = MetaVariante());

constexpr char kNamespace[] = "urn:test:qx";
constexpr char kAnhaengeNamespace[] = "urn:test:anhaenge";

} // namespace kxmltest
