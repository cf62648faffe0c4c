"""The metadata tables of a form definition: application record, containers, format
records, fields and allowed characters, read and checked for consistency."""

import re

from .source import (FormError, cell_dash_text, cell_flag, cell_int, cell_text, cell_text_list, join,
                     parse_quoted, read_lines, split_cells)

# Application record: key, kind of value, in record order.
APPLICATION_KEYS = [
    ("engineVersion", "text"),
    ("dezimaltrenner", "char"),
    ("datenart", "text"),
    ("vz", "int"),
    ("bezugsjahr", "int"),
    ("appVersion", "text"),
    ("anwendung", "text"),
    ("version", "text"),
    ("branchUrsprung", "text"),
    ("vzBasiert", "flag"),
    ("rootGroupLevelAsRoot", "flag"),
    ("rootElementName", "text"),
    ("schemaSpecificationVersion", "text"),
    ("dvlNamespace", "text"),
    ("anhaengeVersion", "text"),
    ("anhaengeNamespace", "text"),
    ("a12dv", "flag"),
    ("annotationen", "null"),
]

CONTAINER_COLUMNS = ["pfad", "maxIndex", "indexFelder", "maxUsb", "usbIndexFeld"]
FIELD_COLUMNS = ["name", "format", "zeile", "kennzahl", "eingefuegt", "transient", "annotation"]

# Format kinds: type code, record struct, columns after the id with their kinds.
FORMAT_KINDS = {
    "Zahl": (0, "FormatDefZahl", [
        ("negativ", "flag"), ("minusNullAbgelehnt", "flag"), ("fuehrendeNullen", "flag"),
        ("vorkommastellen", "int"), ("nachkommastellen", "int"), ("maxNachkommastellen", "int"),
        ("minLaenge", "int"), ("minLaengeMeta", "int"), ("maxLaenge", "int"), ("maxLaengeMeta", "int"),
        ("geldbetrag", "int"), ("minWert", "text"), ("maxWert", "text")]),
    "String": (1, "FormatDefString", [
        ("minLaenge", "int"), ("maxLaenge", "int"), ("minLaengeMeta", "int"), ("maxLaengeMeta", "int"),
        ("muster", "text"), ("fehlertext", "text"), ("zeilenumbruch", "flag"), ("ungeprueft", "flag")]),
    "Datum": (2, "FormatDefDatum", [("muster", "text"), ("jahrAb1900", "flag"), ("teilbekanntheit", "int")]),
    "DatumBereich": (3, "FormatDefDatumBereich", [
        ("muster", "text"), ("jahrAb1900", "flag"), ("bereichTrenner", "text"), ("bereichsArt", "int")]),
    "Ja": (4, "FormatDefJa", [("wahr", "text")]),
    "JaNein": (5, "FormatDefJaNein", [("wahr", "text"), ("falsch", "text")]),
    "Vordefiniert": (6, "FormatDefVordefiniert", [("minLaenge", "int"), ("maxLaenge", "int"), ("typName", "text")]),
    "Enumeration": (7, "FormatDefEnumeration", [
        ("fehlertext", "text"), ("werte", "texts"), ("anzeigewerte", "texts")]),
}

NAME_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
PATH_RE = re.compile(r"^(/[A-Za-z_][A-Za-z0-9_]*)+$")


class Container:
    def __init__(self, line, pfad, max_index, index_felder, max_usb, usb_index_feld):
        self.line = line
        self.pfad = pfad
        self.max_index = max_index
        self.index_felder = index_felder
        self.max_usb = max_usb
        self.usb_index_feld = usb_index_feld

    @property
    def levels(self):
        return self.pfad.count("/")


class Format:
    def __init__(self, line, ident, kind, values):
        self.line = line
        self.ident = ident
        self.kind = kind
        self.values = values  # column name -> value

    @property
    def type_code(self):
        return FORMAT_KINDS[self.kind][0]

    @property
    def struct(self):
        return FORMAT_KINDS[self.kind][1]


class Field:
    def __init__(self, line, nummer, name, container, format_, zeile, kennzahl, eingefuegt, transient, annotation):
        self.line = line
        self.nummer = nummer
        self.name = name
        self.container = container
        self.format = format_
        self.zeile = zeile
        self.kennzahl = kennzahl
        self.eingefuegt = eingefuegt
        self.transient = transient
        self.annotation = annotation  # (key, value) or None

    @property
    def pfad(self):
        return self.container.pfad + "/" + self.name

    @property
    def levels(self):
        """Index levels of an occurrence: one per path component."""
        return self.pfad.count("/")


class Form:
    """The tables of one form, checked."""

    def __init__(self, application, containers, formats, fields, characters):
        self.application = application  # key -> value
        self.containers = containers  # list of Container in table order
        self.formats = formats  # list of Format in file order
        self.fields = fields  # list of Field in table order
        self.characters = characters  # sorted list of code points
        self.container_by_path = {c.pfad: c for c in containers}
        self.field_by_name = {f.name: f for f in fields}

    def entities(self):
        return [c for c in self.containers if c.levels == 1]


def _parse_value(kind, raw, line, key):
    if kind == "text":
        return cell_text(raw, line, key)
    if kind == "char":
        if len(raw) != 3 or raw[0] != "'" or raw[2] != "'":
            raise line.error("%s must be one character in single quotes, found %r" % (key, raw))
        return raw[1]
    if kind == "int":
        return cell_int(raw, line, key)
    if kind == "flag":
        return cell_flag(raw, line, key)
    if kind == "null":
        if raw != "null":
            raise line.error("%s: only null is supported (annotations of the application)" % key)
        return None
    raise AssertionError(kind)


def read_application(path):
    values = {}
    expected = [k for k, _ in APPLICATION_KEYS]
    kinds = dict(APPLICATION_KEYS)
    lines = read_lines(path)
    for line in lines:
        key, sep, raw = line.text.partition("=")
        key = key.strip()
        if not sep:
            raise line.error("expected 'key = value'")
        if key not in kinds:
            raise line.error("unknown key %r of the application record" % key)
        if key in values:
            raise line.error("key %r given twice" % key)
        position = len(values)
        if expected[position] != key:
            raise line.error("key %r out of record order: expected %r" % (key, expected[position]))
        values[key] = _parse_value(kinds[key], raw.strip(), line, key)
    missing = [k for k in expected if k not in values]
    if missing:
        raise FormError(path, 0, "missing keys of the application record: " + ", ".join(missing))
    if not (0 <= values["bezugsjahr"] <= 65535):
        raise FormError(path, 0, "bezugsjahr must fit in 16 bits")
    return values


def _expect_header(lines, path, columns):
    if not lines:
        raise FormError(path, 0, "table is empty")
    header = split_cells(lines[0], None)
    if header != columns:
        raise lines[0].error("expected the header row '%s'" % " | ".join(columns))
    return lines[1:]


def read_containers(path):
    lines = _expect_header(read_lines(path), path, CONTAINER_COLUMNS)
    containers = []
    seen = {}
    for line in lines:
        pfad, max_index, index_felder, max_usb, usb_feld = split_cells(line, len(CONTAINER_COLUMNS))
        if not PATH_RE.match(pfad):
            raise line.error("container path %r is not a path of names" % pfad)
        if pfad in seen:
            raise line.error("container %s already defined in line %d" % (pfad, seen[pfad]))
        parent = pfad.rsplit("/", 1)[0]
        if parent and parent not in seen:
            raise line.error("the parent %s of container %s must come before it" % (parent, pfad))
        max_index = cell_int(max_index, line, "maxIndex")
        if max_index < 0:
            raise line.error("maxIndex must not be negative")
        containers.append(Container(line, pfad, max_index, cell_dash_text(index_felder, line, "indexFelder"),
                                    cell_int(max_usb, line, "maxUsb"), cell_dash_text(usb_feld, line, "usbIndexFeld")))
        seen[pfad] = line.number
    if not containers:
        raise FormError(path, 0, "no containers")
    return containers


def read_formats(path):
    formats = []
    seen = {}
    kind = None
    header_pending = False
    for line in read_lines(path):
        if line.text.startswith("[") and line.text.endswith("]"):
            kind = line.text[1:-1]
            if kind not in FORMAT_KINDS:
                raise line.error("unknown kind of format %r (known: %s)" % (kind, ", ".join(FORMAT_KINDS)))
            header_pending = True
            continue
        if kind is None:
            raise line.error("a format table must start with its kind in brackets, such as [Zahl]")
        columns = FORMAT_KINDS[kind][2]
        if header_pending:
            header = split_cells(line, None)
            expected = ["id"] + [c for c, _ in columns]
            if header != expected:
                raise line.error("expected the header row '%s'" % " | ".join(expected))
            header_pending = False
            continue
        cells = split_cells(line, len(columns) + 1)
        ident = cells[0]
        if not NAME_RE.match(ident):
            raise line.error("format id %r is not a name" % ident)
        if ident in seen:
            raise line.error("format %s already defined in line %d" % (ident, seen[ident]))
        values = {}
        for (column, ckind), cell in zip(columns, cells[1:]):
            if ckind == "texts":
                values[column] = cell_text_list(cell, line, column)
            else:
                values[column] = _parse_value(ckind, cell, line, column)
        if kind == "Enumeration":
            if not values["werte"]:
                raise line.error("a value list needs at least one value")
            if len(values["anzeigewerte"]) != len(values["werte"]):
                raise line.error("a value list needs one display text per value (%d values, %d texts)"
                                 % (len(values["werte"]), len(values["anzeigewerte"])))
        seen[ident] = line.number
        formats.append(Format(line, ident, kind, values))
    return formats


def _parse_annotation(cell, line):
    if cell == "-":
        return None
    key, sep, raw = cell.partition("=")
    if not sep or not NAME_RE.match(key) or not raw.startswith('"'):
        raise line.error('annotation must read KEY="value", found %r' % cell)
    value, end = parse_quoted(raw, 0, line)
    if raw[end:].strip():
        raise line.error("unexpected text after the annotation value")
    return (key, value)


def read_fields(path, containers, formats):
    by_path = {c.pfad: c for c in containers}
    format_by_id = {f.ident: f for f in formats}
    lines = read_lines(path)
    if not lines:
        raise FormError(path, 0, "table is empty")
    header = split_cells(lines[0], None)
    if header != FIELD_COLUMNS:
        raise lines[0].error("expected the header row '%s'" % " | ".join(FIELD_COLUMNS))
    fields = []
    seen = {}
    container = None
    for line in lines[1:]:
        if line.text.startswith("[") and line.text.endswith("]"):
            pfad = line.text[1:-1]
            if pfad not in by_path:
                raise line.error("container %s is not in containers.txt" % pfad)
            container = by_path[pfad]
            continue
        if container is None:
            raise line.error("fields must follow their container in brackets, such as [/USt2A/Ber_Erkl]")
        name, fmt, zeile, kennzahl, eingefuegt, transient, annotation = split_cells(line, len(FIELD_COLUMNS))
        if not NAME_RE.match(name):
            raise line.error("field name %r is not a name" % name)
        if name in seen:
            raise line.error("field %s already defined in line %d" % (name, seen[name]))
        if fmt not in format_by_id:
            raise line.error("field %s names the unknown format %r" % (name, fmt))
        if eingefuegt not in ("-", "E", "J", "P"):
            raise line.error("insertion marker must be E, J, P or -, found %r" % eingefuegt)
        if transient not in ("-", "1"):
            raise line.error("transient must be 1 or -, found %r" % transient)
        if kennzahl != "-" and not kennzahl.isdigit():
            raise line.error("Kennzahl must be digits or -, found %r" % kennzahl)
        seen[name] = line.number
        fields.append(Field(line, len(fields), name, container, format_by_id[fmt], cell_dash_text(zeile, line, "zeile"),
                            "" if kennzahl == "-" else kennzahl, "" if eingefuegt == "-" else eingefuegt,
                            transient == "1", _parse_annotation(annotation, line)))
    if not fields:
        raise FormError(path, 0, "no fields")
    used = {f.format.ident for f in fields}
    for fmt in formats:
        if fmt.ident not in used:
            raise fmt.line.error("format %s is used by no field" % fmt.ident)
    return fields


CODEPOINT_RE = re.compile(r"^U\+([0-9A-Fa-f]{4,6})(?:\.\.U\+([0-9A-Fa-f]{4,6}))?$")


def read_characters(path):
    points = []
    for line in read_lines(path):
        m = CODEPOINT_RE.match(line.text)
        if not m:
            raise line.error("expected a code point U+XXXX or a range U+XXXX..U+YYYY, found %r" % line.text)
        low = int(m.group(1), 16)
        high = int(m.group(2), 16) if m.group(2) else low
        if high < low:
            raise line.error("range ends before it begins")
        if high > 0x10FFFF or (0xD800 <= low <= 0xDFFF) or (0xD800 <= high <= 0xDFFF) or (low < 0xD800 < high):
            raise line.error("range holds values that are no Unicode scalar values")
        if points and low <= points[-1]:
            raise line.error("ranges must be ascending and must not overlap")
        points.extend(range(low, high + 1))
    if not points:
        raise FormError(path, 0, "no allowed characters")
    return points


def read_form(folder):
    application = read_application(join(folder, "application.txt"))
    containers = read_containers(join(folder, "containers.txt"))
    formats = read_formats(join(folder, "formats.txt"))
    fields = read_fields(join(folder, "fields.txt"), containers, formats)
    characters = read_characters(join(folder, "characters.txt"))
    return Form(application, containers, formats, fields, characters)
