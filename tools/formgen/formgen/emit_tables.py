"""The constant metadata tables of a form as C++ source: the application record, the
container and field records, the format records they point to, the Sachbereich and
Kennzahl records and the allowed characters."""

from .cpp import HEADER_NOTE, char_literal, flag, literal

SACHBEREICH = "11"


def _format_initializer(fmt):
    v = fmt.values
    if fmt.kind == "Zahl":
        parts = [flag(v["negativ"]), flag(v["minusNullAbgelehnt"]), flag(v["fuehrendeNullen"]),
                 str(v["vorkommastellen"]), str(v["nachkommastellen"]), str(v["maxNachkommastellen"]),
                 str(v["minLaenge"]), str(v["minLaengeMeta"]), str(v["maxLaenge"]), str(v["maxLaengeMeta"]),
                 str(v["geldbetrag"]), literal(v["minWert"]), literal(v["maxWert"])]
    elif fmt.kind == "String":
        parts = [str(v["minLaenge"]), str(v["maxLaenge"]), str(v["minLaengeMeta"]), str(v["maxLaengeMeta"]),
                 literal(v["muster"]), literal(v["fehlertext"]), flag(v["zeilenumbruch"]), flag(v["ungeprueft"])]
    elif fmt.kind == "Datum":
        parts = [literal(v["muster"]), flag(v["jahrAb1900"]), str(v["teilbekanntheit"])]
    elif fmt.kind == "DatumBereich":
        parts = [literal(v["muster"]), flag(v["jahrAb1900"]), literal(v["bereichTrenner"]), str(v["bereichsArt"])]
    elif fmt.kind == "Ja":
        parts = [literal(v["wahr"])]
    elif fmt.kind == "JaNein":
        parts = [literal(v["wahr"]), literal(v["falsch"])]
    elif fmt.kind == "Vordefiniert":
        parts = [str(v["minLaenge"]), str(v["maxLaenge"]), literal(v["typName"])]
    elif fmt.kind == "Enumeration":
        parts = [literal(v["fehlertext"]), "k%sWerte" % fmt.ident, "k%sAnzeigewerte" % fmt.ident,
                 "nullptr", "nullptr", '""', "0"]
    else:
        raise AssertionError(fmt.kind)
    return "{{}, %s}" % ", ".join(parts)


def _text_list(name, values):
    items = ", ".join([literal(x) for x in values] + ["nullptr"])
    return "const char* const %s[] = {%s};\n" % (name, items)


def header(form):
    return HEADER_NOTE + """#pragma once
// The form's metadata tables, loaded once into the engine's metadata model.

#include <cstddef>
#include <cstdint>

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/runtime/MetaTables.h"

namespace tavo_q71_2023 {

// The application record.
extern const korvelrules_51_0::MetaAppDef kAnwendung;
// The container records in table order, ended by a record with a null path.
extern const korvelrules_51_0::MetaContainerDef kContainer[];
constexpr std::size_t kContainerAnzahl = %(containers)d;
// The field records in table order, ended by a record with a null path.
extern const korvelrules_51_0::MetaFeldDef kFelder[];
constexpr std::size_t kFeldAnzahl = %(fields)d;
// The list of field tables handed to the model, ended by a null pointer.
extern const korvelrules_51_0::MetaFeldDef* const kFeldTabellen[];
// The code points a value may contain, ascending.
extern const std::uint32_t kErlaubteZeichen[];
constexpr std::size_t kErlaubteZeichenAnzahl = %(characters)d;

// The format records by their id in the form definition, for checks of the tables.
struct FormatEintrag {
    const char* id;
    std::int32_t typ;
    const korvelrules_51_0::FormatDef* format;
};
extern const FormatEintrag kFormate[];
constexpr std::size_t kFormatAnzahl = %(formats)d;

}  // namespace tavo_q71_2023
""" % {"containers": len(form.containers), "fields": len(form.fields), "characters": len(form.characters),
       "formats": len(form.formats)}


def source(form, header_include):
    a = form.application
    out = [HEADER_NOTE, '#include "%s"\n\n' % header_include]
    out.append("namespace tavo_q71_2023 {\n\nusing namespace korvelrules_51_0;\n\nnamespace {\n\n")

    out.append("// Format records.\n")
    for fmt in form.formats:
        if fmt.kind == "Enumeration":
            out.append(_text_list("k%sWerte" % fmt.ident, fmt.values["werte"]))
            out.append(_text_list("k%sAnzeigewerte" % fmt.ident, fmt.values["anzeigewerte"]))
        out.append("const %s k%s%s;\n" % (fmt.struct, fmt.ident, _format_initializer(fmt)))

    out.append("\n// Sachbereich and Kennzahl of the fields that carry one.\n")
    for field in form.fields:
        if field.kennzahl:
            out.append("const SbKzDef kSbKz_%s[] = {{-1, -1, -1, -1, -1, %s, %s}};\n"
                       % (field.name, literal(SACHBEREICH), literal(field.kennzahl)))

    annotated = [f for f in form.fields if f.annotation]
    if annotated:
        out.append("\n// Annotations, each list ended by a null key.\n")
        for field in annotated:
            key, value = field.annotation
            out.append("const AnnotationDef kAnnotationen_%s[] = {{%s, %s}, {nullptr, nullptr}};\n"
                       % (field.name, literal(key), literal(value)))

    out.append("\n}  // namespace\n\n")

    out.append("const MetaAppDef kAnwendung = {\n")
    rows = [literal(a["engineVersion"]), char_literal(a["dezimaltrenner"]), literal(a["datenart"]), str(a["vz"]),
            str(a["bezugsjahr"]), literal(a["appVersion"]), literal(a["anwendung"]), literal(a["version"]),
            literal(a["branchUrsprung"]), flag(a["vzBasiert"]), flag(a["rootGroupLevelAsRoot"]),
            literal(a["rootElementName"]), literal(a["schemaSpecificationVersion"]), literal(a["dvlNamespace"]),
            literal(a["anhaengeVersion"]), literal(a["anhaengeNamespace"]), flag(a["a12dv"]), "nullptr", "0"]
    out.append("".join("    %s,\n" % r for r in rows))
    out.append("};\n\n")

    out.append("const MetaContainerDef kContainer[] = {\n")
    for c in form.containers:
        out.append("    {%s, %d, %s, %d, %s, nullptr},\n"
                   % (literal(c.pfad), c.max_index, literal(c.index_felder), c.max_usb, literal(c.usb_index_feld)))
    out.append("    {nullptr, -1, nullptr, -1, nullptr, nullptr},\n};\n\n")

    out.append("const MetaFeldDef kFelder[] = {\n")
    for f in form.fields:
        sbkz = ("1, kSbKz_%s" % f.name) if f.kennzahl else "0, nullptr"
        annotation = ("kAnnotationen_%s" % f.name) if f.annotation else "nullptr"
        out.append("    {%d, %s, %s, 1, %d, &k%s, \"\", \"\", %s, %s, %s, false, nullptr, false, -1, 0, nullptr, %s, "
                   "\"\", %s},\n"
                   % (f.nummer, literal(f.name), literal(f.pfad), f.format.type_code, f.format.ident,
                      literal(f.eingefuegt), literal(f.zeile), flag(f.transient), sbkz, annotation))
    out.append("    {-1, nullptr, nullptr, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, false, false, nullptr, "
               "false, -1, 0, nullptr, 0, nullptr, nullptr, nullptr},\n};\n\n")

    out.append("const MetaFeldDef* const kFeldTabellen[] = {kFelder, nullptr};\n\n")

    out.append("const std::uint32_t kErlaubteZeichen[] = {")
    for i, cp in enumerate(form.characters):
        if i % 12 == 0:
            out.append("\n   ")
        out.append(" 0x%04X," % cp)
    out.append("\n};\n\n")

    out.append("const FormatEintrag kFormate[] = {\n")
    for fmt in form.formats:
        out.append("    {%s, %d, &k%s},\n" % (literal(fmt.ident), fmt.type_code, fmt.ident))
    out.append("};\n\n}  // namespace tavo_q71_2023\n")
    return "".join(out)
