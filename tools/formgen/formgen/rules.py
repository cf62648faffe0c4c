"""The rule language: rule files, rule lists, and the condition expressions, parsed
into a small tree and checked against the form's tables."""

import re

from .source import FormError, parse_quoted, quoted_texts, read_lines

KINDS = {"error": 0, "hint": 1}
ORDERS = ("left-first", "right-first")

PRESENCE_TESTS = ("isLeer", "isAngegeben", "isAlleLeer", "isAlleAngegeben", "isGemeinsamAngegeben",
                  "isHoechstensEinerAngegeben")
CONTAINER_TESTS = ("isContainerAngegeben", "isContainerVerfuegbar")
COMPARISONS = {"vergleiche": "number", "vergleicheDatum": "date", "vergleicheString": "string"}

OPERATOR_CODES = {">": 0, "!=": 1, "<": 2, "==": 3, ">=": 4, "<=": 5, "±10": 8, "±5": 9, "±2": 10, "±1": 11}
DATE_CODES = (0, 1, 2, 3, 4, 5)
STRING_CODES = (1, 3)

VALUE_OPERATIONS = ("summe", "getTeilString", "getZahlAusTeilString", "multipliziere", "getJahr", "getHeute",
                    "getDatum")

DECIMAL_RE = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")
RULE_ID_RE = re.compile(r"^[0-9]+$")


# ---------------------------------------------------------------- syntax tree

class Ref:
    """A reference to a field (index 1 on every level, or a range / the iterated index
    on the level of its repeated group) or to a whole group (path)."""

    def __init__(self, name, is_field, index=None):
        self.name = name
        self.is_field = is_field
        self.index = index  # None, ("range", von, bis) or ("iter",)

    def key(self):
        return (self.name, self.is_field, self.index)


class Or:
    def __init__(self, items):
        self.items = items


class And:
    def __init__(self, items):
        self.items = items


class Presence:
    def __init__(self, op, refs):
        self.op = op
        self.refs = refs


class ContainerTest:
    def __init__(self, op, group, index, usb, ref):
        self.op = op
        self.group = group
        self.index = index
        self.usb = usb
        self.ref = ref


class Compare:
    def __init__(self, function, code, left, right):
        self.function = function
        self.code = code
        self.left = left
        self.right = right  # for vergleicheString: the literal text


class Value:
    """A value expression: op is the operation, args its operands (values, refs,
    texts or numbers), type one of number, date, string."""

    def __init__(self, op, args, type_):
        self.op = op
        self.args = args
        self.type = type_


class Domain:
    """The iteration of a rule over the repetitions of one group."""

    def __init__(self, group):
        self.group = group


class Rule:
    def __init__(self, path, line, ident):
        self.file = path
        self.line = line
        self.ident = ident
        self.kind = None
        self.pfad = None
        self.field = None
        self.condition = None
        self.message = None
        self.order = None
        self.domain = None
        self.macros = {}

    @property
    def method(self):
        return "mvk_" + self.pfad.rsplit("/", 1)[-1]


# ---------------------------------------------------------------- lexer

TOKEN_RE = re.compile(r"""
    (?P<space>\s+)
  | (?P<string>")
  | (?P<op>±10|±5|±2|±1|!=|==|>=|<=|>|<)
  | (?P<range>\.\.)
  | (?P<path>(?:/[A-Za-z_][A-Za-z0-9_]*)+)
  | (?P<number>[-−]?[0-9]+)
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<punct>[(),\[\].:])
  | (?P<backtick>`)
""", re.VERBOSE)


class Token:
    def __init__(self, kind, value, column):
        self.kind = kind
        self.value = value
        self.column = column

    def __repr__(self):
        return "%s %r" % (self.kind, self.value)


def tokenize(text, line):
    tokens = []
    pos = 0
    while pos < len(text):
        m = TOKEN_RE.match(text, pos)
        if not m:
            raise line.error("unexpected character %r in the condition" % text[pos])
        kind = m.lastgroup
        if kind == "string":
            value, pos = parse_quoted(text, pos, line)
            tokens.append(Token("string", value, m.start()))
            continue
        pos = m.end()
        if kind in ("space", "backtick"):
            continue
        value = m.group(kind)
        if kind == "number":
            value = value.replace("−", "-")
        tokens.append(Token(kind, value, m.start()))
    return tokens


# ---------------------------------------------------------------- parser

class ConditionParser:
    """Recursive descent over the tokens of one condition."""

    def __init__(self, rule, line, tokens, form):
        self.rule = rule
        self.line = line
        self.tokens = tokens
        self.pos = 0
        self.form = form
        self.bindings = {}

    # helpers
    def error(self, message):
        return self.line.error("rule %s: %s" % (self.rule.ident, message))

    def peek(self, offset=0):
        i = self.pos + offset
        return self.tokens[i] if i < len(self.tokens) else None

    def next(self):
        token = self.peek()
        if token is None:
            raise self.error("the condition ends too early")
        self.pos += 1
        return token

    def accept(self, kind, value=None):
        token = self.peek()
        if token is not None and token.kind == kind and (value is None or token.value == value):
            self.pos += 1
            return token
        return None

    def expect(self, kind, value=None, what=None):
        token = self.peek()
        if token is None or token.kind != kind or (value is not None and token.value != value):
            found = "the end" if token is None else repr(token.value)
            raise self.error("expected %s, found %s" % (what or repr(value) or kind, found))
        self.pos += 1
        return token

    def is_keyword(self, word):
        token = self.peek()
        return token is not None and token.kind == "name" and token.value == word

    # grammar
    def parse(self):
        node = self.disjunction()
        if self.peek() is not None:
            raise self.error("unexpected %r after the condition" % self.peek().value)
        return node

    def disjunction(self):
        items = [self.conjunction()]
        while self.is_keyword("OR"):
            self.pos += 1
            items.append(self.conjunction())
        return items[0] if len(items) == 1 else Or(items)

    def conjunction(self):
        items = [self.atom()]
        while self.is_keyword("AND"):
            self.pos += 1
            items.append(self.atom())
        return items[0] if len(items) == 1 else And(items)

    def atom(self):
        if self.accept("punct", "("):
            node = self.disjunction()
            self.expect("punct", ")")
            return node
        if self.is_keyword("EACH"):
            return self.each()
        token = self.expect("name", what="a test")
        name = token.value
        if name in PRESENCE_TESTS:
            self.expect("punct", "(")
            refs = self.ref_list()
            self.expect("punct", ")")
            return Presence(name, refs)
        if name in CONTAINER_TESTS:
            return self.container_test(name)
        if name in COMPARISONS:
            return self.comparison(name)
        if name in ("OR", "AND"):
            raise self.error("%s needs a test before it" % name)
        raise self.error("unknown test %r" % name)

    def each(self):
        # EACH X IN (A, B, C): atom  -- the atom for every field in turn, joined by AND
        self.pos += 1
        var = self.expect("name", what="the name of the EACH variable").value
        if var in self.form.field_by_name:
            raise self.error("the EACH variable %s is also a field name" % var)
        if not self.is_keyword("IN"):
            raise self.error("expected IN after EACH %s" % var)
        self.pos += 1
        self.expect("punct", "(")
        refs = self.ref_list()
        self.expect("punct", ")")
        self.expect("punct", ":")
        start = self.pos
        items = []
        end = None
        for ref in refs:
            self.pos = start
            self.bindings[var] = ref
            items.append(self.atom())
            end = self.pos
        del self.bindings[var]
        self.pos = end
        return items[0] if len(items) == 1 else And(items)

    def container_test(self, name):
        self.expect("punct", "(")
        token = self.next()
        if token.kind == "name":
            group = token.value  # short form: the entity by name, occurrence 1, no USB
            index, usb = 1, -2
            ref = None
        elif token.kind == "string":
            group = token.value
            self.expect("punct", ",")
            index = int(self.expect("number", what="the occurrence index").value)
            self.expect("punct", ",")
            usb = int(self.expect("number", what="the USB number").value)
            ref = None
            if self.accept("punct", ","):
                path = self.expect("path", what="the group path").value
                ref = path
        else:
            raise self.error("%s expects the group name" % name)
        self.expect("punct", ")")
        path = ref or "/" + group
        if path.split("/")[1] != group:
            raise self.error("%s: the group reference %s does not belong to group %s" % (name, path, group))
        if path not in self.form.container_by_path:
            raise self.error("%s names the unknown group %s" % (name, path))
        return ContainerTest(name, group, index, usb, Ref(path, False))

    def comparison(self, name):
        self.expect("punct", "(")
        op = self.expect("op", what="a comparison operator").value
        code = OPERATOR_CODES[op]
        self.expect("punct", ",")
        wanted = COMPARISONS[name]
        if wanted == "string":
            if code not in STRING_CODES:
                raise self.error("vergleicheString allows only == and !=")
            left = self.value()
            self.expect("punct", ",")
            right = self.expect("string", what="a quoted text").value
        else:
            if wanted == "date" and code not in DATE_CODES:
                raise self.error("vergleicheDatum allows only the operators > != < == >= <=")
            left = self.value()
            self.expect("punct", ",")
            right = self.value()
            if right.type != wanted:
                raise self.error("%s compares %s values; the right operand is a %s" % (name, wanted, right.type))
        if left.type != wanted:
            raise self.error("%s compares %s values; the left operand is a %s" % (name, wanted, left.type))
        self.expect("punct", ")")
        return Compare(name, code, left, right)

    def value(self):
        node = self.primary_value()
        while self.accept("punct", "."):
            method = self.expect("name", what="a method").value
            if method != "subtrahiere":
                raise self.error("unknown method %r (numbers know subtrahiere)" % method)
            self.expect("punct", "(")
            other = self.value()
            self.expect("punct", ")")
            self.require(node, "number", "subtrahiere")
            self.require(other, "number", "subtrahiere")
            node = Value("subtrahiere", [node, other], "number")
        return node

    def require(self, node, type_, where):
        if node.type != type_:
            raise self.error("%s needs a %s, found a %s" % (where, type_, node.type))

    def primary_value(self):
        token = self.next()
        if token.kind == "string":
            if not DECIMAL_RE.match(token.value):
                raise self.error("the number constant %r is not a decimal number" % token.value)
            return Value("konstante", [token.value], "number")
        if token.kind != "name":
            raise self.error("expected a value, found %r" % token.value)
        name = token.value
        if name == "VZ":
            return Value("vz", [], "number")
        simple = {"getZahl": "number", "getString": "string", "getDatumBereichBeginn": "date",
                  "getDatumBereichEnde": "date"}
        if name not in simple and name not in VALUE_OPERATIONS:
            raise self.error("unknown value %r" % name)
        self.expect("punct", "(")
        if name in simple:
            ref = self.one_ref()
            node = Value(name, [ref], simple[name])
        elif name == "summe":
            node = Value(name, self.ref_list(), "number")
        elif name in ("getTeilString", "getZahlAusTeilString"):
            ref = self.one_ref()
            self.expect("punct", ",")
            von = int(self.expect("number", what="the first position").value)
            self.expect("punct", ",")
            bis = int(self.expect("number", what="the end position").value)
            if not 0 <= von <= bis:
                raise self.error("%s needs 0 <= from <= to" % name)
            node = Value(name, [ref, von, bis], "string" if name == "getTeilString" else "number")
        elif name == "multipliziere":
            a = self.value()
            self.expect("punct", ",")
            b = self.value()
            self.require(a, "number", name)
            self.require(b, "number", name)
            node = Value(name, [a, b], "number")
        elif name == "getJahr":
            d = self.value()
            self.require(d, "date", name)
            node = Value(name, [d], "number")
        elif name == "getHeute":
            node = Value(name, [], "date")
        elif name == "getDatum":
            text = self.expect("string", what="the date text").value
            self.expect("punct", ",")
            pattern = self.expect("string", what="the date pattern").value
            node = Value(name, [text, pattern], "date")
        else:
            raise self.error("unknown value %r" % name)
        self.expect("punct", ")")
        return node

    def one_ref(self):
        # createIdentifier(X) is accepted where an operation takes the occurrence's identifier
        if self.is_keyword("createIdentifier") and self.peek(1) is not None and self.peek(1).value == "(":
            self.pos += 2
            ref = self.ref()
            self.expect("punct", ")")
            return ref
        ref = self.ref()
        if not ref.is_field:
            raise self.error("a value is read from a field, not from the group %s" % ref.name)
        return ref

    def ref_list(self):
        refs = [self.ref()]
        while self.accept("punct", ","):
            refs.append(self.ref())
        return refs

    def ref(self):
        token = self.next()
        if token.kind == "path":
            if token.value not in self.form.container_by_path:
                raise self.error("unknown group %s" % token.value)
            return Ref(token.value, False)
        if token.kind != "name":
            raise self.error("expected a field name, found %r" % token.value)
        if token.value in self.bindings:
            return self.bindings[token.value]
        field = self.form.field_by_name.get(token.value)
        if field is None:
            raise self.error("unknown field %s" % token.value)
        index = None
        if self.accept("punct", "["):
            if self.is_keyword("i"):
                self.pos += 1
                index = ("iter",)
            else:
                von = int(self.expect("number", what="the first index").value)
                self.expect("range", what="'..'")
                bis = int(self.expect("number", what="the last index").value)
                if not 1 <= von <= bis:
                    raise self.error("index range %d..%d must run upwards from 1" % (von, bis))
                index = ("range", von, bis)
            self.expect("punct", "]")
            level = repeated_level(self.form, field)
            if level is None:
                raise self.error("field %s lies in no repeated group, so it takes no index" % field.name)
            if index[0] == "iter":
                if self.rule.domain is None:
                    raise self.error("%s[i] needs a 'domain:' over its repeated group" % field.name)
                group = self.form.container_by_path[self.rule.domain.group]
                if not field.pfad.startswith(group.pfad + "/"):
                    raise self.error("%s[i] does not lie in the iterated group %s" % (field.name, group.pfad))
        return Ref(field.name, True, index)


def repeated_level(form, field):
    """The level (0 at the entity) of the one repeated group that holds the field, or None."""
    parts = field.pfad.split("/")[1:]
    levels = []
    for depth in range(1, len(parts)):
        container = form.container_by_path["/" + "/".join(parts[:depth])]
        if container.max_index > 1:
            levels.append(depth - 1)
    if len(levels) > 1:
        raise FormError(field.line.path, field.line.number, "field %s lies in more than one repeated group" % field.name)
    return levels[0] if levels else None


# ---------------------------------------------------------------- rule files

RULE_KEYS = ("kind", "path", "field", "order", "domain", "let", "condition", "message")


def _join_texts(value, line, what):
    """One or more adjacent quoted texts, joined (a long message may continue on the
    next lines as further quoted pieces)."""
    parts = quoted_texts(value, line, what, None)
    if not parts:
        raise line.error("%s is empty" % what)
    return "".join(parts)


def _expand_macros(tokens, macros, line, rule, depth=0):
    if depth > 10:
        raise line.error("rule %s: the 'let' definitions refer to each other without end" % rule.ident)
    out = []
    for token in tokens:
        if token.kind == "name" and token.value in macros:
            out.extend(_expand_macros(macros[token.value], macros, line, rule, depth + 1))
        else:
            out.append(token)
    return out


def read_rule_file(path, form, rules):
    lines = read_lines(path)
    default_order = "left-first"
    rule = None
    entries = []  # (rule, key, value, line)

    for line in lines:
        if line.indent == 0:
            if line.text.startswith("rule "):
                ident = line.text[5:].strip()
                if not RULE_ID_RE.match(ident):
                    raise line.error("rule id %r must be digits" % ident)
                if ident in rules:
                    other = rules[ident]
                    raise line.error("rule %s already defined in %s:%d" % (ident, other.file, other.line.number))
                rule = Rule(path, line, ident)
                rules[ident] = rule
                continue
            key, sep, value = line.text.partition(":")
            if sep and key.strip() == "order" and rule is None:
                default_order = value.strip()
                if default_order not in ORDERS:
                    raise line.error("order must be left-first or right-first")
                continue
            raise line.error("expected 'rule ID' or, before the first rule, 'order: ...'")
        if rule is None:
            raise line.error("indented line outside a rule")
        if line.indent == 1:
            raise line.error("indent an attribute by two blanks and its continuation lines by more")
        if line.indent == 2:
            key, sep, value = line.text.partition(":")
            key = key.strip()
            if key.startswith("let "):
                key, value = "let", line.text[4:]
                sep = "="
            if not sep or key not in RULE_KEYS:
                raise line.error("unknown rule attribute %r (known: %s)" % (key, ", ".join(RULE_KEYS)))
            entries.append([rule, key, value.strip(), line])
            continue
        if not entries or entries[-1][0] is not rule:
            raise line.error("continuation line without an attribute before it")
        previous = entries[-1]
        previous[2] = previous[2] + " " + line.text

    for rule_, key, value, line in entries:
        _apply(rule_, key, value, line)

    for rule_ in [r for r in rules.values() if r.file == path]:
        _finish(rule_, form, default_order)


def _apply(rule, key, value, line):
    if key == "let":
        name, sep, body = value.partition("=")
        name = name.strip()
        if not sep or not re.match(r"^[A-Za-z_][A-Za-z0-9_]*$", name):
            raise line.error("expected 'let NAME = ...'")
        if name in rule.macros:
            raise line.error("rule %s: %s defined twice" % (rule.ident, name))
        rule.macros[name] = (tokenize(body.strip(), line), line)
        return
    if getattr(rule, _ATTRIBUTE[key]) is not None:
        raise line.error("rule %s: %s given twice" % (rule.ident, key))
    if key == "kind":
        if value not in KINDS:
            raise line.error("kind must be error or hint, found %r" % value)
        rule.kind = value
    elif key == "path":
        pfad = _join_texts(value, line, "the rule path")
        if not pfad.startswith("/") or not re.match(r"^[A-Za-z_][A-Za-z0-9_]*$", pfad.rsplit("/", 1)[-1]):
            raise line.error("rule path %r must start with '/' and end in a name" % pfad)
        rule.pfad = pfad
    elif key == "field":
        rule.field = (value, line)
    elif key == "order":
        if value not in ORDERS:
            raise line.error("order must be left-first or right-first")
        rule.order = value
    elif key == "domain":
        m = re.match(r"^repetitions\s+(\S+)$", value)
        if not m:
            raise line.error("expected 'domain: repetitions /path/of/the/group'")
        rule.domain = (m.group(1), line)
    elif key == "condition":
        rule.condition = (value, line)
    elif key == "message":
        rule.message = _join_texts(value, line, "the message")


_ATTRIBUTE = {"kind": "kind", "path": "pfad", "field": "field", "order": "order", "domain": "domain",
              "condition": "condition", "message": "message"}


def _finish(rule, form, default_order):
    for key, attribute in _ATTRIBUTE.items():
        if key in ("order", "domain"):
            continue
        if getattr(rule, attribute) is None:
            raise rule.line.error("rule %s has no %s" % (rule.ident, key))
    name, field_line = rule.field
    field = form.field_by_name.get(name)
    if field is None:
        raise field_line.error("rule %s reports on the unknown field %s" % (rule.ident, name))
    rule.field = field
    rule.order = rule.order or default_order
    if rule.domain is not None:
        group_path, domain_line = rule.domain
        group = form.container_by_path.get(group_path)
        if group is None:
            raise domain_line.error("rule %s iterates over the unknown group %s" % (rule.ident, group_path))
        if group.max_index <= 1:
            raise domain_line.error("rule %s iterates over %s, which does not repeat" % (rule.ident, group_path))
        if not field.pfad.startswith(group.pfad + "/"):
            raise domain_line.error("the reported field %s does not lie in the iterated group %s"
                                    % (field.name, group_path))
        rule.domain = Domain(group.pfad)
    for macro in rule.macros:
        if macro in form.field_by_name:
            raise rule.macros[macro][1].error("rule %s: 'let %s' hides the field of that name" % (rule.ident, macro))
    text, line = rule.condition
    macros = {name_: tokens for name_, (tokens, _) in rule.macros.items()}
    tokens = _expand_macros(tokenize(text, line), macros, line, rule)
    rule.condition = ConditionParser(rule, line, tokens, form).parse()


LIST_NAME_RE = re.compile(r"^(\w+) (Fehler|Hinweise):\s*(.*)$")


class RuleList:
    def __init__(self, entity, kind, ids, line):
        self.entity = entity
        self.kind = kind  # "Fehler" or "Hinweise"
        self.ids = ids
        self.line = line


def read_lists(path, form):
    lists = []
    current = None
    for line in read_lines(path):
        if line.indent == 0:
            m = LIST_NAME_RE.match(line.text)
            if not m:
                raise line.error("expected 'ENTITY Fehler:' or 'ENTITY Hinweise:'")
            entity, kind, rest = m.groups()
            if entity != "Gesamt" and "/" + entity not in form.container_by_path:
                raise line.error("unknown entity %s (an entity is a root group or Gesamt)" % entity)
            if any(l.entity == entity and l.kind == kind for l in lists):
                raise line.error("list %s %s given twice" % (entity, kind))
            current = RuleList(entity, kind, [], line)
            lists.append(current)
            line_ids = rest.split()
        else:
            if current is None:
                raise line.error("rule ids before the first list name")
            line_ids = line.text.split()
        for ident in line_ids:
            if not RULE_ID_RE.match(ident):
                raise line.error("rule id %r must be digits" % ident)
            current.ids.append((ident, line))
    return lists


def read_pending(path):
    try:
        lines = read_lines(path)
    except FormError as e:
        if e.message == "file is missing":
            return {}
        raise
    pending = {}
    for line in lines:
        for ident in line.text.split():
            if not RULE_ID_RE.match(ident):
                raise line.error("rule id %r must be digits" % ident)
            pending[ident] = line
    return pending


def check_lists(lists, rules, pending, lists_path):
    """Every rule in exactly one list of its kind; every listed rule defined or pending."""
    placed = {}
    for rule_list in lists:
        for ident, line in rule_list.ids:
            if ident in placed:
                raise line.error("rule %s is already in list %s" % (ident, placed[ident]))
            placed[ident] = "%s %s" % (rule_list.entity, rule_list.kind)
            rule = rules.get(ident)
            if rule is None:
                if ident not in pending:
                    raise line.error("rule %s is listed but not defined (nor named in pending.txt)" % ident)
                continue
            if ident in pending:
                raise pending[ident].error("rule %s is defined, so it must leave pending.txt" % ident)
            wanted = "error" if rule_list.kind == "Fehler" else "hint"
            if rule.kind != wanted:
                raise line.error("rule %s is a %s and cannot stand in the list %s %s"
                                 % (ident, rule.kind, rule_list.entity, rule_list.kind))
    for ident, rule in rules.items():
        if ident not in placed:
            raise rule.line.error("rule %s is in no rule list of %s" % (ident, lists_path))
    for ident, line in pending.items():
        if ident not in placed:
            raise line.error("pending rule %s is in no rule list" % ident)
    methods = {}
    for rule in rules.values():
        if rule.method in methods:
            other = methods[rule.method]
            raise rule.line.error("rules %s and %s end their paths alike and so share the method name %s"
                                  % (other.ident, rule.ident, rule.method))
        methods[rule.method] = rule
