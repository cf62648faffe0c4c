"""Writes the declaration schema of a form from its containers and fields.

The schema follows the payload convention of the rule engine's reader and writer: a root element
with the required attribute "version" fixed to the form's application version, the entities of the
form below it, one complex type per container whose children are all optional (its own fields
first, then its child containers, each in metadata order), repeated containers with their maximum
number of occurrences, and every field an element of one of a few base types chosen from its
format. The exact formal check of a value (lengths, ranges, allowed characters) stays with the rule
engine, which words its findings far better than a schema validator can; the base types catch only
values of the wrong shape.
"""
from xml.sax.saxutils import escape, quoteattr


class SchemaError(Exception):
    """A container or field the schema cannot express."""


# Base types: name -> (documentation, restriction body). Only the types a form uses are written.
_PATTERN = '<xs:restriction base="xs:string"><xs:pattern value=%s/></xs:restriction>'
_ENUM = '<xs:restriction base="xs:string">%s</xs:restriction>'


def _pattern(regex):
    return _PATTERN % quoteattr(regex)


def _enumeration(values):
    return _ENUM % "".join("<xs:enumeration value=%s/>" % quoteattr(v) for v in values)


_PREDEFINED = {"EMail": "EMail", "BIC": "BIC", "IDNr": "IdNr", "Steuernummer": "StNr"}


def base_type(field):
    """The base type of a field as (type name, documentation, restriction)."""
    kind = field.format.kind
    fmt = field.format.values
    if kind == "Zahl":
        signed = bool(fmt["negativ"])
        decimal = fmt["nachkommastellen"] > 0
        number = "[0-9]+(,[0-9]+)?" if decimal else "[0-9]+"
        name = ("Dezimal" if decimal else "Ganz") + ("MitVorzeichen" if signed else "OhneVorzeichen")
        doc = ("Dezimalzahl mit Komma" if decimal else "Ganze Zahl") + (
            ", auch negativ" if signed else ", nicht negativ")
        return name, doc, _pattern(("-?" if signed else "") + number)
    if kind in ("String", "Enumeration"):
        return "Text", "Text", '<xs:restriction base="xs:string"/>'
    if kind == "Vordefiniert":
        typ = _PREDEFINED.get(fmt["typName"])
        if typ == "EMail":
            return typ, "E-Mail-Adresse", _pattern("[^@]+@[^@]+")
        if typ == "BIC":
            return typ, "BIC", _pattern("[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?")
        if typ == "IdNr":
            return typ, "Identifikationsnummer", _pattern("[0-9]{11}")
        if typ == "StNr":
            return typ, "Steuernummer im bundeseinheitlichen Format", _pattern("[0-9]{13}")
        return "Text", "Text", '<xs:restriction base="xs:string"/>'
    if kind == "Datum":
        return "Datum", "Datum TT.MM.JJJJ", _pattern("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}")
    if kind == "DatumBereich":
        return ("TagMonatBereich", "Zeitraum TT.MM-TT.MM",
                _pattern("[0-9]{2}\\.[0-9]{2}-[0-9]{2}\\.[0-9]{2}"))
    if kind == "Ja":
        yes = fmt["wahr"]
        if not yes.isalnum():
            raise SchemaError("field %s: the yes value '%s' cannot name a type" % (field.name, yes))
        return "Ja" + yes, "Ja als \"%s\"" % yes, _enumeration([yes])
    if kind == "JaNein":
        yes, no = fmt["wahr"], fmt["falsch"]
        if not (yes + no).isalnum():
            raise SchemaError("field %s: the values '%s'/'%s' cannot name a type" % (field.name, yes, no))
        return ("JaNein" + yes + no, "Ja als \"%s\", Nein als \"%s\"" % (yes, no),
                _enumeration([yes, no]))
    raise SchemaError("field %s: no base type for the format kind '%s'" % (field.name, kind))


def _type_name(path):
    return path.strip("/").replace("/", "_") + "CType"


def _documentation(text):
    if not text:
        return ""
    return "<xs:annotation><xs:documentation>%s</xs:documentation></xs:annotation>" % escape(text)


def _element(name, type_name, max_occurs, doc, indent):
    occurs = ' maxOccurs="%d"' % max_occurs if max_occurs > 1 else ""
    start = '%s<xs:element name=%s type="%s" minOccurs="0"%s' % (
        " " * indent, quoteattr(name), type_name, occurs)
    if not doc:
        return start + "/>"
    return start + ">" + _documentation(doc) + "</xs:element>"


def _last_step(path):
    return path.rsplit("/", 1)[-1]


def _parent(path):
    return path.rsplit("/", 1)[0]


def form_text(field):
    """The field's place on the paper form: its line and its Kennzahl."""
    parts = []
    if field.zeile:
        parts.append("Zeile " + field.zeile)
    if field.kennzahl:
        parts.append("Kennzahl " + field.kennzahl)
    return ", ".join(parts)


def build(form):
    """The schema text of a form definition (formgen.tables.Form)."""
    app = form.application
    root_name, version = app["rootElementName"], app["appVersion"]
    children = {c.pfad: [] for c in form.containers}
    roots = []
    for c in form.containers:
        parent = _parent(c.pfad)
        (children[parent] if parent else roots).append(c)
    own_fields = {c.pfad: [] for c in form.containers}
    for f in form.fields:
        if f.pfad in form.container_by_path:
            raise SchemaError("field %s: its element %s is a container too" % (f.name, f.pfad))
        own_fields[f.container.pfad].append(f)

    base_types = {}
    field_types = {}
    for f in form.fields:
        name, doc, body = base_type(f)
        known = base_types.get(name)
        if known is not None and known != (doc, body):
            raise SchemaError("field %s: the base type %s is defined twice" % (f.name, name))
        base_types[name] = (doc, body)
        field_types[f.pfad] = name

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Declaration schema of %s %s; generated from the form definition. -->"
           % (escape(root_name), escape(version)),
           '<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"',
           "           xmlns=%s" % quoteattr(app["dvlNamespace"]),
           "           targetNamespace=%s" % quoteattr(app["dvlNamespace"]),
           '           elementFormDefault="qualified" attributeFormDefault="unqualified" version=%s>'
           % quoteattr(app["schemaSpecificationVersion"]),
           "  <xs:element name=%s>" % quoteattr(root_name),
           "    <xs:complexType>",
           "      <xs:sequence>"]
    for c in roots:
        out.append(_element(_last_step(c.pfad), _type_name(c.pfad), c.max_index, "", 8))
    out += ["      </xs:sequence>",
            '      <xs:attribute name="version" type="xs:string" use="required" fixed=%s/>'
            % quoteattr(version),
            '      <xs:attribute name="art" type="xs:string"/>',
            '      <xs:attribute name="murnId" type="xs:string"/>',
            '      <xs:attribute name="verifikationsId" type="xs:string"/>',
            "    </xs:complexType>",
            "  </xs:element>",
            "  <!-- What the payload reader accepts on every element below the root. -->",
            '  <xs:attributeGroup name="ElementAttribute">',
            '    <xs:attribute name="alias" type="xs:string"/>',
            '    <xs:attribute name="referenzId" type="xs:string"/>',
            "  </xs:attributeGroup>"]
    for c in form.containers:
        out.append('  <xs:complexType name="%s">' % _type_name(c.pfad))
        out.append("    <xs:sequence>")
        for f in own_fields[c.pfad]:
            out.append(_element(f.name, field_types[f.pfad] + "CType", 1, form_text(f), 6))
        for child in children[c.pfad]:
            out.append(_element(_last_step(child.pfad), _type_name(child.pfad), child.max_index, "", 6))
        out.append("    </xs:sequence>")
        out.append('    <xs:attributeGroup ref="ElementAttribute"/>')
        out.append("  </xs:complexType>")
    for name in sorted(base_types):
        doc, body = base_types[name]
        out.append('  <xs:simpleType name="%sSType">' % name)
        out.append("    " + _documentation(doc))
        out.append("    " + body)
        out.append("  </xs:simpleType>")
        out.append('  <xs:complexType name="%sCType">' % name)
        out.append("    <xs:simpleContent>")
        out.append('      <xs:extension base="%sSType">' % name)
        out.append('        <xs:attributeGroup ref="ElementAttribute"/>')
        out.append("      </xs:extension>")
        out.append("    </xs:simpleContent>")
        out.append("  </xs:complexType>")
    out.append("</xs:schema>")
    return "\n".join(out) + "\n"
