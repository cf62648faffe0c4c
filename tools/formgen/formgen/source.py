"""Reading the plain-text files of a form definition: lines, comments, quoted texts
and the one error type that names the file and line of a fault."""

import os


class FormError(Exception):
    """A fault in the form definition, reported as "file:line: message"."""

    def __init__(self, path, line, message):
        super().__init__(message)
        self.path = path
        self.line = line
        self.message = message

    def __str__(self):
        if self.line:
            return "%s:%d: %s" % (self.path, self.line, self.message)
        return "%s: %s" % (self.path, self.message)


class Line:
    """One meaningful line of a definition file (comments and blank lines dropped)."""

    def __init__(self, path, number, text, indent):
        self.path = path
        self.number = number
        self.text = text
        self.indent = indent

    def error(self, message):
        return FormError(self.path, self.number, message)


def read_lines(path):
    """The non-blank lines of a file without comments. A '#' starts a comment only at
    the start of a line (texts may contain '#')."""
    try:
        with open(path, encoding="utf-8") as handle:
            raw = handle.read()
    except FileNotFoundError:
        raise FormError(path, 0, "file is missing")
    except UnicodeDecodeError as e:
        raise FormError(path, 0, "not valid UTF-8 (%s)" % e.reason)
    if raw.startswith("\ufeff"):
        raw = raw[1:]
    lines = []
    for number, text in enumerate(raw.split("\n"), start=1):
        text = text.rstrip("\r")
        if "\t" in text[: len(text) - len(text.lstrip())]:
            raise FormError(path, number, "indent with blanks, not tabs")
        stripped = text.strip()
        if not stripped or stripped.startswith("#"):
            continue
        lines.append(Line(path, number, stripped, len(text) - len(text.lstrip(" "))))
    return lines


def parse_quoted(text, pos, line):
    """Reads a quoted text starting at text[pos] == '"'. A doubled quote inside stands
    for one quote. Returns (value, position after the closing quote)."""
    assert text[pos] == '"'
    out = []
    i = pos + 1
    while True:
        j = text.find('"', i)
        if j < 0:
            raise line.error("text without closing quote")
        out.append(text[i:j])
        if j + 1 < len(text) and text[j + 1] == '"':
            out.append('"')
            i = j + 2
            continue
        return "".join(out), j + 1


def split_cells(line, expected):
    """Splits a table row at '|' outside quoted texts and brackets; the row must have
    the expected number of cells."""
    cells = []
    current = []
    i = 0
    text = line.text
    depth = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            _, end = parse_quoted(text, i, line)
            current.append(text[i:end])
            i = end
            continue
        if c == "[":
            depth += 1
        elif c == "]":
            depth -= 1
        if c == "|" and depth == 0:
            cells.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    cells.append("".join(current).strip())
    if expected is not None and len(cells) != expected:
        raise line.error("expected %d columns, found %d" % (expected, len(cells)))
    return cells


def cell_text(cell, line, what):
    """A cell that must hold one quoted text."""
    if not cell.startswith('"'):
        raise line.error("%s must be a quoted text, found %r" % (what, cell))
    value, end = parse_quoted(cell, 0, line)
    if cell[end:].strip():
        raise line.error("unexpected %r after the text of %s" % (cell[end:].strip(), what))
    return value


def cell_dash_text(cell, line, what):
    """A cell holding a bare word or "-" for the empty text, or a quoted text."""
    if cell == "-":
        return ""
    if cell.startswith('"'):
        return cell_text(cell, line, what)
    return cell


def cell_int(cell, line, what):
    try:
        return int(cell)
    except ValueError:
        raise line.error("%s must be a whole number, found %r" % (what, cell))


def cell_flag(cell, line, what):
    if cell not in ("0", "1"):
        raise line.error("%s must be 0 or 1, found %r" % (what, cell))
    return cell == "1"


def quoted_texts(text, line, what, separator):
    """A sequence of quoted texts, separated by blanks (separator None) or by the given
    character with optional blanks around it."""
    values = []
    pos = 0
    text = text.strip()
    while pos < len(text):
        if text[pos] != '"':
            raise line.error("%s: expected a quoted text at %r" % (what, text[pos:]))
        value, pos = parse_quoted(text, pos, line)
        values.append(value)
        while pos < len(text) and text[pos] == " ":
            pos += 1
        if separator is not None and pos < len(text):
            if text[pos] != separator:
                raise line.error("%s: expected %r between texts" % (what, separator))
            pos += 1
            while pos < len(text) and text[pos] == " ":
                pos += 1
    return values


def cell_text_list(cell, line, what):
    """A list of quoted texts: ["a", "b"]."""
    if not (cell.startswith("[") and cell.endswith("]")):
        raise line.error("%s must be a list of texts in brackets" % what)
    return quoted_texts(cell[1:-1], line, what, ",")


def join(folder, *names):
    return os.path.join(folder, *names)
