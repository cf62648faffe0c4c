#!/usr/bin/env python3
"""Writes the run-data part ("vordruck" elements) of the print template from the form definition.

The template 2023_q71.xml is a reviewed source: this script was run once to produce its long run-data
part, which was then pasted into the template and reviewed. Run it again after a change of the form
definition and compare its output with the template.

usage: gen_laufdaten.py FORM_DIR > laufdaten.xml
"""
import os
import re
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labels  # noqa: E402

# Formats by kind of cell in a table: text, whole euros (or other whole numbers), euros and cents.
CENT_FORMATS = {"F14", "F16"}
# Repeated containers: printed once per repetition.
REPEATED = {"/USt2A/Ber_VoSt_15a/Grdst_erstm_Verw/Ang_Grdst", "/FV/Aufst_aller_vertr_Unt/Einz"}
# Tables with two amount columns of the same kind.
TWO_COLUMN_TABLES = {
    "/USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle": ("zugunsten (EUR, Cent)", "zuungunsten (EUR, Cent)"),
}
THREE_COLUMN_HEADINGS = ("Angabe", "volle EUR", "EUR, Cent")


def fail(message):
    sys.stderr.write("gen_laufdaten.py: %s\n" % message)
    sys.exit(1)


def read_formats(form_dir):
    kinds = {}
    kind = None
    with open(os.path.join(form_dir, "formats.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                kind = line[1:-1]
                continue
            m = re.match(r"^(F\d+) \|", line)
            if m:
                kinds[m.group(1)] = kind
    return kinds


def read_fields(form_dir):
    fields = []
    container = None
    with open(os.path.join(form_dir, "fields.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if line.startswith("["):
                container = line[1:-1]
                continue
            if not line or line.startswith("#") or line.startswith("name |") or "|" not in line:
                continue
            cols = [c.strip() for c in line.split("|")]
            if container is None:
                fail("fields.txt:%d: field outside a container" % number)
            fields.append({"name": cols[0], "format": cols[1], "zeile": cols[2], "kz": cols[3],
                           "container": container, "pfad": container + "/" + cols[0]})
    return fields


def printed(field):
    c = field["container"]
    return not c.startswith("/Vorsatz") and not c.startswith("/USt2A/Mitwirk")


def label(name):
    text = labels.FIELDS.get(name)
    if text is None:
        fail("no label for field %s" % name)
    return text


def table_root(container):
    i = container.find("/Tabelle")
    return container[: i + len("/Tabelle")] if i >= 0 else None


def feld_xml(field, kinds, indent):
    kind = kinds.get(field["format"])
    if kind in ("Ja", "JaNein"):
        ref = "spaltenformat_2_xfeld"
    elif field["kz"] != "-":
        ref = "spaltenformat_5_7"
    elif kind == "Zahl":
        ref = "spaltenformat_3"
    else:
        ref = "spaltenformat_3_links"
    attrs = 'id=%s vorlageRef="%s"' % (quoteattr(field["pfad"]), ref)
    if field["zeile"] != "-":
        attrs += ' zeilennummer="%s"' % field["zeile"]
    if kind in ("Ja", "JaNein"):
        attrs += ' jaWert="1"'
    return "%s<feld %s><textvariable varname=\"feldtext\" varstringwert=%s/></feld>" % (
        indent, attrs, quoteattr(label(field["name"])))


def table_xml(root, fields, kinds, indent):
    rows = []
    for field in fields:
        if rows and rows[-1][0] == field["zeile"]:
            rows[-1][1].append(field)
        else:
            rows.append((field["zeile"], [field]))
    two = TWO_COLUMN_TABLES.get(root)
    headings = two if two else THREE_COLUMN_HEADINGS
    ref = "mehrspaltenbereich_2" if two else "mehrspaltenbereich_3"
    out = ["%s<mehrspaltenbereich id=%s vorlageRef=\"%s\">" % (indent, quoteattr(root), ref),
           "%s  <ueberschriftenfolge>%s</ueberschriftenfolge>" % (
               indent, "".join("<ueberschrift text=%s/>" % quoteattr(h) for h in headings))]
    for zeile, cells in rows:
        row_ref = "mehrfachangabe_2" if two else "mehrfachangabe_3"
        nummer = ' zeilennummer="%s"' % zeile if zeile != "-" else ""
        out.append("%s  <mehrfachangabe%s vorlageRef=\"%s\">" % (indent, nummer, row_ref))
        for i, cell in enumerate(cells):
            if two:
                position = str(i + 1)
            elif kinds.get(cell["format"]) == "String":
                position = "1"
            else:
                position = "3" if cell["format"] in CENT_FORMATS else "2"
            out.append("%s    <angabe id=%s vorlageRef=\"angabe_mitOderOhneKennzahl\" position=\"%s\"/>" % (
                indent, quoteattr(cell["pfad"]), position))
        beschreibung = next((labels.FIELDS[c["name"]] for c in cells if c["name"] in labels.FIELDS), None)
        if beschreibung is None:
            fail("no label for the row of line %s in %s" % (zeile, root))
        out.append("%s    <statischerinhalt position=\"angabe_beschreibung\"><textvariable "
                   "varname=\"angabe.beschreibung\" varstringwert=%s/></statischerinhalt>" % (
                       indent, quoteattr(beschreibung)))
        out.append("%s  </mehrfachangabe>" % indent)
    out.append("%s</mehrspaltenbereich>" % indent)
    return out


def heading(text, indent, vorlage="blockUeberschrift"):
    return ("%s<statischerinhalt vorlageRef=\"%s\"><textvariable varname=\"block.text\" "
            "varstringwert=%s/></statischerinhalt>" % (indent, vorlage, quoteattr(text)))


def section_xml(section, fields, kinds):
    form, number, title, prefixes = section
    mine = [f for f in fields if any(f["container"] == p or f["container"].startswith(p + "/") for p in prefixes)]
    if not mine:
        fail("section %s %s has no fields" % (form, number))
    out = ["    <block name=\"%s\" vorlageRef=\"blockEbene_1\">" % number, heading(title, "      ")]
    counter = [0]
    emitted_tables = set()
    open_blocks = []  # (container, closing lines)

    def close_to(container):
        while open_blocks and not (container == open_blocks[-1][0] or container.startswith(open_blocks[-1][0] + "/")):
            out.extend(open_blocks.pop()[1])

    for field in mine:
        container = field["container"]
        root = table_root(container)
        if root is not None:
            close_to(root)
            if root not in emitted_tables:
                emitted_tables.add(root)
                depth = len(open_blocks)
                out.extend(table_xml(root, [f for f in mine if table_root(f["container"]) == root], kinds,
                                     "      " + "  " * depth))
            continue
        close_to(container)
        # Open the sub-areas down to the field's container.
        chain = []
        c = container
        while c not in prefixes and c not in [b[0] for b in open_blocks]:
            chain.append(c)
            c = c.rsplit("/", 1)[0]
            if c.count("/") < 1:
                break
        for c in reversed(chain):
            depth = len(open_blocks) + 2
            ind = "      " + "  " * len(open_blocks)
            closing = []
            if c in REPEATED:
                out.append("%s<wiederholungsblock kontext=%s max=\"99\">" % (ind, quoteattr(c)))
                closing.append("%s</wiederholungsblock>" % ind)
                ind += "  "
            counter[0] += 1
            out.append("%s<block name=\"%s%03d\" vorlageRef=\"blockEbene_%d\">" % (ind, number, counter[0],
                                                                               min(depth, 5)))
            if c in labels.CONTAINERS:
                out.append(heading(labels.CONTAINERS[c], ind + "  ", "unterblockUeberschrift"))
            closing.insert(0, "%s</block>" % ind)
            open_blocks.append((c, closing))
        out.append(feld_xml(field, kinds, "      " + "  " * len(open_blocks)))
    close_to("")
    out.append("    </block>")
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: gen_laufdaten.py FORM_DIR")
    form_dir = sys.argv[1]
    kinds = read_formats(form_dir)
    fields = [f for f in read_fields(form_dir) if printed(f)]
    lines = []
    for form, title in labels.FORMS:
        lines.append("  <vordruck name=\"%s\" vorlageRef=\"neuerVordruck\">" % form)
        lines.append("    <statischerinhalt vorlageRef=\"vordruckUeberschrift\"><textvariable "
                     "varname=\"block.text\" varstringwert=%s/></statischerinhalt>" % quoteattr(title))
        for section in labels.SECTIONS:
            if section[0] == form:
                lines.extend(section_xml(section, fields, kinds))
        lines.append("  </vordruck>")
    text = "\n".join(lines) + "\n"
    count = text.count("<feld ") + text.count("<angabe ")
    if count != len(fields):
        fail("%d printed fields expected, %d written" % (len(fields), count))
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
