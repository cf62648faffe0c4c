#include "korvelrules/kxml/KxmlTestMeta.h"

#include <vector>

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/MetaTables.h"

namespace kxmltest {

using namespace korvelrules_51_0;

namespace {

const FormatDefString kText{{}, -1, -1, -1, -1, "", "", true, true};

MetaFeldDef feld(int nummer, const char* name, const char* pfad, int maxZeile, bool transient = false)
{
    return MetaFeldDef{nummer, name, pfad, maxZeile, FORMAT_STRING, &kText, "", "", "", "", transient, false,
                       nullptr, false, -1, 0, nullptr, 0, nullptr, "", nullptr};
}

MetaContainerDef container(const char* pfad, int maxIndex)
{
    return MetaContainerDef{pfad, maxIndex, "", -1, "", nullptr};
}

} // namespace

std::unique_ptr<MetaDatenartVZApp> testMeta(const MetaVariante& variante)
{
    const bool innen = variante.schemaVersion != "1.8";
    // The records must outlive the metadata, which keeps pointers into them.
    static const std::vector<MetaContainerDef> containerInnen = {
        container("/Haupt", 1), container("/Haupt/Allg", 1), container("/Haupt/Liste", 99),
        container("/Haupt/Liste/Detail", 1), container("/Kopf", 1), container("/Anhaenge", 1),
        container("/Anhaenge/Anhaenge", 1), container("/Anhaenge/Anhaenge/Dokument", 99),
        MetaContainerDef{nullptr, -1, nullptr, -1, nullptr, nullptr}};
    static const std::vector<MetaContainerDef> containerAussen = {
        container("/Haupt", 1), container("/Haupt/Allg", 1), container("/Haupt/Liste", 99),
        container("/Haupt/Liste/Detail", 1), container("/Kopf", 1), container("/Anhaenge", 1),
        container("/Anhaenge/Dokument", 99), MetaContainerDef{nullptr, -1, nullptr, -1, nullptr, nullptr}};
    static const std::vector<MetaFeldDef> felderInnen = {
        feld(0, "Wert", "/Haupt/Wert", 1), feld(1, "Ort", "/Haupt/Allg/Ort", 1),
        feld(2, "Name", "/Haupt/Allg/Name", 1), feld(3, "Notiz", "/Haupt/Allg/Notiz", 1, true),
        feld(4, "Betrag", "/Haupt/Liste/Betrag", 1), feld(5, "Text", "/Haupt/Liste/Detail/Text", 1),
        feld(6, "Art", "/Kopf/Art", 1), feld(7, "Titel", "/Anhaenge/Anhaenge/Dokument/Titel", 1),
        feld(8, "Inhalt", "/Anhaenge/Anhaenge/Dokument/Inhalt", 1), feld(9, "Extra", "/Anhaenge/Extra", 1),
        MetaFeldDef{}};
    static const std::vector<MetaFeldDef> felderAussen = {
        feld(0, "Wert", "/Haupt/Wert", 1), feld(1, "Ort", "/Haupt/Allg/Ort", 1),
        feld(2, "Name", "/Haupt/Allg/Name", 1), feld(3, "Notiz", "/Haupt/Allg/Notiz", 1, true),
        feld(4, "Betrag", "/Haupt/Liste/Betrag", 1), feld(5, "Text", "/Haupt/Liste/Detail/Text", 1),
        feld(6, "Art", "/Kopf/Art", 1), feld(7, "Titel", "/Anhaenge/Dokument/Titel", 1),
        feld(8, "Inhalt", "/Anhaenge/Dokument/Inhalt", 1), MetaFeldDef{}};
    static const AnnotationDef murnAnnotation[] = {{"Murn_DV", "ja"}, {nullptr, nullptr}};

    // The loader copies the texts of the application record.
    const char* schemaVersion = variante.schemaVersion.c_str();
    const char* anhaengeVersion = variante.anhaengeVersion.c_str();
    const MetaAppDef app{"51.0.0",
                         ',',
                         "QX",
                         2023,
                         2023,
                         "2023",
                         "tavo",
                         "1.0",
                         "",
                         true,
                         variante.rootGroupLevelAsRoot,
                         "QX",
                         schemaVersion,
                         kNamespace,
                         anhaengeVersion,
                         kAnhaengeNamespace,
                         variante.a12dv,
                         variante.mitMurnAnnotation ? murnAnnotation : nullptr,
                         0};
    const MetaFeldDef* const tabellen[] = {innen ? felderInnen.data() : felderAussen.data(), nullptr};
    auto meta = std::make_unique<MetaDatenartVZApp>();
    meta->init(app, tabellen, innen ? containerInnen.data() : containerAussen.data(), nullptr);
    return meta;
}

} // namespace kxmltest
