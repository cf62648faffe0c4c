"""The rule methods of a form as straight-line C++: one method per rule, the method
declarations and the rule lists that the hand-written rule-set frame runs."""

from .cpp import HEADER_NOTE, literal
from .rules import And, Compare, ContainerTest, Or, Presence, repeated_level

ENTITY_ORDER_NOTE = "// Rule lists: per entity and kind the rules in run order.\n"


class RuleWriter:
    """Writes the body of one rule method."""

    def __init__(self, form, rule):
        self.form = form
        self.rule = rule
        self.refs = []  # (variable, code) of every distinct reference, in order of first mention
        self.ref_vars = {}
        self.direct = set()  # variables of references that an operation takes on their own
        self.lists = []  # (variable, [reference variables])
        self.list_vars = {}
        self.counter = 0
        self.right_first = rule.order == "right-first"

    def fresh(self, prefix):
        self.counter += 1
        return "%s%d" % (prefix, self.counter)

    # references ---------------------------------------------------------
    def ref_code(self, ref):
        if not ref.is_field:
            levels = ref.name.count("/")
            parts = ['FieldReferenceBuilder().setName(%s).setIstFeld(0).setUsb(-2)' % literal(ref.name)]
            parts += [".addIndex(1)"] * levels
            return "".join(parts) + ".build()"
        field = self.form.field_by_name[ref.name]
        repeated = repeated_level(self.form, field) if ref.index else None
        parts = ['FieldReferenceBuilder().setName(%s).setIstFeld(1).setUsb(-2)' % literal(ref.name)]
        for level in range(field.levels):
            if level == repeated and ref.index[0] == "range":
                parts.append(".addIndexBereich(%d, %d)" % (ref.index[1], ref.index[2]))
            elif level == repeated:
                parts.append(".addIndex(-1)")
            else:
                parts.append(".addIndex(1)")
        # The field's number in the metadata tables spares the run state a lookup by name.
        parts.append(".setFeldNummer(%d)" % field.nummer)
        return "".join(parts) + ".build()"

    def named(self, ref):
        key = ref.key()
        if key not in self.ref_vars:
            var = "ref%d" % (len(self.refs) + 1)
            self.ref_vars[key] = var
            self.refs.append((var, self.ref_code(ref)))
        return self.ref_vars[key]

    def single(self, ref):
        """A reference an operation takes on its own."""
        var = self.named(ref)
        self.direct.add(var)
        return var

    def ref_list(self, refs):
        key = tuple(r.key() for r in refs)
        if key not in self.list_vars:
            var = "liste%d" % (len(self.lists) + 1)
            self.list_vars[key] = var
            self.lists.append((var, [self.named(r) for r in refs]))
        return self.list_vars[key]

    def data_name(self):
        return "daten_%s" % self.rule.method

    def data(self):
        """The reference lists, each reference built in its place, then the references
        taken on their own that no list holds, as constants of the rule's data namespace."""
        code = dict(self.refs)
        out = []
        element = self.elements()
        for var, members in self.lists:
            out.append("const std::vector<FieldReference> %s{" % var)
            for member in members:
                out.append("    %s," % code[member])
            out.append("};")
        for var, _ in self.refs:
            if var in self.direct and var not in element:
                out.append("const FieldReference %s = %s;" % (var, code[var]))
        return out

    def elements(self):
        """Where a reference stands first in a list: variable -> "listeN[i]"."""
        element = {}
        for var, members in self.lists:
            for position, member in enumerate(members):
                element.setdefault(member, "%s[%d]" % (var, position))
        return element

    def declarations(self):
        """Names in the method for the lists and the references taken on their own: an
        element of a list where one holds it, else the one built alone."""
        data = self.data_name()
        out = []
        element = self.elements()
        for var, _ in self.lists:
            out.append("    const std::vector<FieldReference>& %s = %s::%s;" % (var, data, var))
        for var, _ in self.refs:
            if var not in self.direct:
                continue
            source = "%s::%s" % (data, element[var]) if var in element else "%s::%s" % (data, var)
            out.append("    const FieldReference& %s = %s;" % (var, source))
        return out

    # conditions -----------------------------------------------------------
    def condition(self, node, target, indent):
        """Code that sets the bool target to whether node is WAHR."""
        pad = " " * indent
        if isinstance(node, (Or, And)):
            out = self.condition(node.items[0], target, indent)
            test = "!%s" % target if isinstance(node, Or) else target
            for item in node.items[1:]:
                out.append("%sif (%s) {" % (pad, test))
                out.extend(self.condition(item, target, indent + 4))
                out.append("%s}" % pad)
            return out
        if isinstance(node, Presence):
            return ["%s%s = ctx->%s(state, %s) == WAHR;" % (pad, target, node.op, self.ref_list(node.refs))]
        if isinstance(node, ContainerTest):
            operation = "isContainerNichtVorhanden" if node.op == "isContainerAngegeben" else node.op
            return ["%s%s = ctx->%s(%s, %d, %d, state, %s) == WAHR;"
                    % (pad, target, operation, literal(node.group), node.index, node.usb, self.single(node.ref))]
        if isinstance(node, Compare):
            out = ["%s{" % pad]
            inner = indent + 4
            if node.function == "vergleicheString":
                left, code = self.value(node.left, inner)
                out.extend(code)
                out.append("%s%s = ctx->vergleicheString(%d, %s, %s) == WAHR;"
                           % (" " * inner, target, node.code, left, literal(node.right)))
            else:
                left, right, code = self.operands(node.left, node.right, inner)
                out.extend(code)
                out.append("%s%s = ctx->%s(%d, %s, %s) == WAHR;"
                           % (" " * inner, target, node.function, node.code, left, right))
            out.append("%s}" % pad)
            return out
        raise AssertionError(node)

    def operands(self, a, b, indent):
        """The two operands of a binary operation in the rule's order of computation."""
        if self.right_first:
            right, code_b = self.value(b, indent)
            left, code_a = self.value(a, indent)
            return left, right, code_b + code_a
        left, code_a = self.value(a, indent)
        right, code_b = self.value(b, indent)
        return left, right, code_a + code_b

    def value(self, node, indent):
        """Code that computes a value into a new local; returns (variable, lines)."""
        pad = " " * indent
        op = node.op
        if op == "konstante":
            var = self.fresh("zahl")
            return var, ["%sstatic const OXARationalNumber %s(%s);" % (pad, var, literal(node.args[0]))]
        if op == "vz":
            var = self.fresh("zahl")
            return var, ["%sconst OXARationalNumber %s(veranlagungszeitraum());" % (pad, var)]
        if op == "getZahl":
            var = self.fresh("zahl")
            return var, ["%sconst OXARationalNumber %s = ctx->getZahl(state, %s);"
                         % (pad, var, self.single(node.args[0]))]
        if op == "summe":
            var = self.fresh("zahl")
            return var, ["%sconst OXARationalNumber %s = ctx->summe(state, %s);" % (pad, var, self.ref_list(node.args))]
        if op in ("multipliziere", "subtrahiere"):
            left, right, code = self.operands(node.args[0], node.args[1], indent)
            var = self.fresh("zahl")
            return var, code + ["%sconst OXARationalNumber %s = %s.%s(%s);" % (pad, var, left, op, right)]
        if op == "getJahr":
            date, code = self.value(node.args[0], indent)
            var = self.fresh("zahl")
            return var, code + ["%sconst OXARationalNumber %s = ctx->getJahr(%s);" % (pad, var, date)]
        if op == "getZahlAusTeilString":
            var = self.fresh("zahl")
            ref, von, bis = node.args
            return var, ["%sconst OXARationalNumber %s = ctx->getZahlAusTeilString(ctx->createIdentifier(state, %s), "
                         "%d, %d);" % (pad, var, self.single(ref), von, bis)]
        if op == "getString":
            var = self.fresh("text")
            return var, ["%sconst OXAString %s = ctx->getString(state, %s);" % (pad, var, self.single(node.args[0]))]
        if op == "getTeilString":
            var = self.fresh("text")
            ref, von, bis = node.args
            return var, ["%sconst OXAString %s = ctx->getTeilString(ctx->createIdentifier(state, %s), %d, %d);"
                         % (pad, var, self.single(ref), von, bis)]
        if op in ("getDatumBereichBeginn", "getDatumBereichEnde"):
            var = self.fresh("datum")
            return var, ["%sconst OXADate %s = ctx->%s(ctx->createIdentifier(state, %s));"
                         % (pad, var, op, self.single(node.args[0]))]
        if op == "getHeute":
            var = self.fresh("datum")
            return var, ["%sconst OXADate %s = ctx->getHeute();" % (pad, var)]
        if op == "getDatum":
            var = self.fresh("datum")
            konstante = "konstante_" + var
            return var, ["%sstatic const KonstantesDatum %s(%s, %s);"
                         % (pad, konstante, literal(node.args[0]), literal(node.args[1])),
                         "%sconst OXADate %s = ctx->getDatum(%s);" % (pad, var, konstante)]
        raise AssertionError(op)

    # the method -----------------------------------------------------------
    def method(self):
        rule = self.rule
        field = rule.field
        single = rule.domain is None
        # A rule without a domain looks at one state; the loop over a domain's states
        # indents its body one level further.
        body = self.condition(rule.condition, "erfuellt", 8 if single else 12)
        data = self.data_name()
        vector = ", ".join(str(x) for x in [-2] + [1] * field.levels)
        out = []
        out.append("// %s (%s)" % (rule.ident, rule.kind))
        out.append("namespace {")
        out.append("namespace %s {" % data)
        out.append("const std::string pfad(%s);" % literal(rule.pfad))
        out.append("const std::string feld(%s);" % literal(field.name))
        out.append("const int feldNummer = %d;" % field.nummer)
        out.append("const std::string id(%s);" % literal(rule.ident))
        out.append("const Meldungstext meldung(%s);" % literal(rule.message))
        if single:
            out.append("const IterationState state(std::vector<int>{%s}, std::string());" % vector)
        else:
            out.append("const std::vector<int> von{%s};" % vector)
        out.extend(self.data())
        out.append("}  // namespace %s" % data)
        out.append("}  // namespace")
        out.append("")
        out.append("void R_tavo_q71_2023::%s(RuntimeController* ctx, const std::vector<int>& indexVektor)" % rule.method)
        out.append("{")
        out.append("    ctx->setAktuelleRegel(%s::pfad, %s, 0);" % (data, "kFehler" if rule.kind == "error"
                                                                   else "kHinweis"))
        if single:
            out.append("    (void)indexVektor;")
            out.append("    const IterationState& state = %s::state;" % data)
        else:
            group = self.form.container_by_path[rule.domain.group]
            position = group.levels  # the USB takes position 0, the group's own level its path depth
            level = group.levels - 1
            upper = [-2] + [1] * field.levels
            upper[position] = "n"
            out.append("    // Every repetition of %s that the run state holds, at most %d."
                       % (group.pfad, group.max_index))
            out.append("    const int n = ctx->getMaxWiederholung(%d) >= %d ? %d : ctx->getMaxWiederholung(%d);"
                       % (level, group.max_index, group.max_index, level))
            out.append("    const std::vector<int> bis{%s};" % ", ".join(str(x) for x in upper))
            out.append("    IterationDomain domain(%s::von, bis, ctx->getIndexPrefixRegister(), -1);" % data)
            out.append("    if (!domain.isIndexGueltig(indexVektor)) {")
            out.append("        return;")
            out.append("    }")
        out.extend(self.declarations())
        report = "ctx->addMeldung(%s::feld, %s::feldNummer, state, %s::id, %s::meldung);" % (data, data, data, data)
        failure = "ctx->addAusnahmeMeldung(%s::feld, %%s, %s::id, e);" % (data, data)
        out.append("    try {")
        if single:
            out.append("        bool erfuellt = false;")
            out.extend(body)
            out.append("        if (!erfuellt) {")
            out.append("            " + report)
            out.append("        }")
            out.append("    } catch (const std::runtime_error& e) {")
            out.append("        " + failure % "state")
            out.append("    }")
        else:
            out.append("        IterationStateIterator iterator = domain.iterator();")
            out.append("        IterationState state;")
            out.append("        while (iterator.hasNext()) {")
            out.append("            iterator.next(state);")
            out.append("            bool erfuellt = false;")
            out.extend(body)
            out.append("            if (!erfuellt) {")
            out.append("                " + report)
            out.append("            }")
            out.append("        }")
            out.append("    } catch (const std::runtime_error& e) {")
            out.append("        IterationState erster;")
            out.append("        domain.getIterationState(erster);")
            out.append("        " + failure % "erster")
            out.append("    }")
        out.append("}")
        return "\n".join(out) + "\n"


def methods_include(rules):
    """The declarations of the rule methods, included inside the class."""
    out = [HEADER_NOTE]
    for rule in rules:
        out.append("void %s(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);\n"
                   % rule.method)
    return "".join(out)


KINDS = ("Fehler", "Hinweise")


def list_names(form):
    """Every (entity, kind) pair of the rule set, whether lists.txt fills it or not."""
    entities = ["Gesamt"] + [c.pfad[1:] for c in form.entities()]
    return [(entity, kind) for entity in entities for kind in KINDS]


def _prologue(header_include):
    return [HEADER_NOTE, '#include "%s"\n\n' % header_include,
            "#include <stdexcept>\n#include <string>\n#include <vector>\n\n",
            '#include "korvelrules/runtime/KonstantesDatum.h"\n#include "korvelrules/runtime/Meldungstext.h"\n\n',
            "namespace tavo_q71_2023 {\n\nusing namespace korvelrules_51_0;\n\n"]


STATIC_NOTE = ("// What a rule method reads but does not compute from the call (its path, the field, id\n"
               "// and text of its finding, its one state when it has no domain, a domain's lower bounds,\n"
               "// its field references) is built once, when the library loads, in the rule's data\n"
               "// namespace, and only read afterwards: runs on other threads share it. The hot code of\n"
               "// the methods stays small that way. Number and date constants are built on their first\n"
               "// evaluation.\n\n")


def rules_source(form, rules, header_include):
    """The methods of the rules of one rule file."""
    out = _prologue(header_include)
    out.append(STATIC_NOTE)
    kinds = {rule.kind for rule in rules}
    if kinds:
        out.append("namespace {\n")
        if "error" in kinds:
            out.append("const int kFehler = 0;\n")
        if "hint" in kinds:
            out.append("const int kHinweis = 1;\n")
        out.append("}  // namespace\n\n")
    for rule in rules:
        out.append(RuleWriter(form, rule).method())
        out.append("\n")
    out.append("}  // namespace tavo_q71_2023\n")
    return "".join(out)


def lists_source(form, rules, lists, header_include):
    """The rule lists: per entity and kind the defined rules in run order."""
    out = _prologue(header_include)
    out.append(ENTITY_ORDER_NOTE)
    by_id = {r.ident: r for r in rules}
    filled = {(l.entity, l.kind): l for l in lists}
    for entity, kind in list_names(form):
        name = "kRegeln_%s_%s" % (entity, kind)
        ids = [i for i, _ in filled[(entity, kind)].ids] if (entity, kind) in filled else []
        defined = [by_id[i] for i in ids if i in by_id]
        out.append("const R_tavo_q71_2023::Regel R_tavo_q71_2023::%s[] = {\n" % name)
        for rule in defined:
            out.append("    {&R_tavo_q71_2023::%s, %s},\n" % (rule.method, literal(rule.method)))
        out.append("    {nullptr, nullptr},\n};\n")
    out.append("\n}  // namespace tavo_q71_2023\n")
    return "".join(out)


def lists_include(form):
    """Declarations of the rule-list arrays, included inside the class."""
    out = [HEADER_NOTE]
    for entity, kind in list_names(form):
        out.append("static const Regel kRegeln_%s_%s[];\n" % (entity, kind))
    return "".join(out)
