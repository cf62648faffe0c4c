#!/usr/bin/env python3
"""Tests of the form generator: the form's own definition, the faults a definition
can have (each must name its file and line), and the special rule shapes."""

import os
import re
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "formgen"))

import formgen  # noqa: E402
from formgen.cpp import literal  # noqa: E402
from formgen.source import FormError  # noqa: E402

FORM = os.path.join(ROOT, "generated", "tavo_q71_2023", "form")


class FormCopy:
    """A scratch copy of the form definition that a test may change."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="formgen-test-")
        self.form = os.path.join(self.folder, "form")
        shutil.copytree(FORM, self.form)

    def path(self, name):
        return os.path.join(self.form, name)

    def replace(self, name, old, new):
        with open(self.path(name), encoding="utf-8") as handle:
            text = handle.read()
        if old not in text:
            raise AssertionError("%r not in %s" % (old, name))
        with open(self.path(name), "w", encoding="utf-8") as handle:
            handle.write(text.replace(old, new, 1))

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as handle:
            handle.write(text)

    def drop_rules(self, ids):
        """Takes the definitions of the given ids out of the copy's rule files."""
        folder = self.path("rules")
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".rules"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as handle:
                text = handle.read()
            for ident in ids:
                text = re.sub(r"^rule %s\n(?:[ \t]+.*\n|\n)*" % ident, "", text, flags=re.M)
            self.write(os.path.join("rules", name), text)

    def add_rules(self, name, text, ids, lists=None):
        """Adds a rule file in place of the form's own definitions of the ids; the ids leave
        pending.txt (or join the given lists)."""
        self.drop_rules(ids)
        self.write(os.path.join("rules", name), text)
        with open(self.path("rules/pending.txt"), encoding="utf-8") as handle:
            pending = handle.read()
        for ident in ids:
            pending = re.sub(r"\b%s\b" % ident, "", pending)
        self.write("rules/pending.txt", pending)
        for list_name, ident in lists or []:
            self.replace("rules/lists.txt", list_name + ":\n", list_name + ":\n    %s\n" % ident)

    def line_of(self, name, fragment):
        with open(self.path(name), encoding="utf-8") as handle:
            for number, line in enumerate(handle, start=1):
                if fragment in line:
                    return number
        raise AssertionError("%r not in %s" % (fragment, name))

    def close(self):
        shutil.rmtree(self.folder)


def method_of(source, name):
    """The text of one generated rule method, its data namespace first."""
    start = source.index("namespace daten_%s {" % name)
    end = source.index("\n}\n", start)
    return source[start:end]


class FormDefinitionTest(unittest.TestCase):
    def test_the_form_reads_with_its_counts(self):
        d = formgen.read_definition(FORM)
        self.assertEqual(len(d.form.containers), 97)
        self.assertEqual(len(d.form.fields), 218)
        self.assertEqual(len(d.form.formats), 41)
        self.assertEqual(len(d.form.characters), 188)
        self.assertEqual(sum(1 for f in d.form.fields if f.kennzahl), 87)
        self.assertEqual(sum(1 for c in d.form.containers if c.max_index == 99), 2)
        listed = [i for l in d.lists for i, _ in l.ids]
        self.assertEqual(len(listed), 202)
        self.assertEqual(len(d.rules) + len(d.pending), 202)
        type_counts = {}
        for f in d.form.fields:
            type_counts[f.format.type_code] = type_counts.get(f.format.type_code, 0) + 1
        self.assertEqual(type_counts, {0: 123, 1: 58, 2: 1, 3: 2, 4: 23, 5: 2, 6: 7, 7: 2})

    def test_generation_is_stable(self):
        first = formgen.generate(FORM, None, "generated/tavo_q71_2023/")
        second = formgen.generate(FORM, None, "generated/tavo_q71_2023/")
        self.assertEqual(first, second)
        rule_files = {"R_tavo_q71_2023_Regeln_%s.cpp" % name[:-len(".rules")]
                      for name in os.listdir(os.path.join(FORM, "rules")) if name.endswith(".rules")}
        self.assertIn("R_tavo_q71_2023_Regeln_vorsatz.cpp", rule_files)
        self.assertEqual(set(first), set(formgen.OUTPUTS) | rule_files)


class MalformedDefinitionTest(unittest.TestCase):
    """Every fault fails with the file and the line that holds it."""

    CASES = [
        # (file, text to replace, replacement, line fragment to find after the change, message part);
        # the fragment is prefixed with "other-file:" where the fault shows in another file
        ("fields.txt", "E3000601 | F01 |", "E3000601 | F99 |", "E3000601 | F99", "unknown format 'F99'"),
        ("fields.txt", "E3000901 | F02 | 4 | - | - | - | -", "E3000901 | F02 | 4 | - | -", "E3000901 | F02",
         "expected 7 columns"),
        ("fields.txt", "E3000902 | F02", "E3000901 | F02", "E3000901 | F02 | 5", "already defined"),
        ("fields.txt", "[/USt2A/Ber_Erkl]", "[/USt2A/Ber_Erklaerung]", "[/USt2A/Ber_Erklaerung]",
         "not in containers.txt"),
        ("fields.txt", "Bescheid | F23 | - | - | E", "Bescheid | F23 | - | - | X", "Bescheid | F23",
         "insertion marker"),
        ("containers.txt", "/USt2A/Ber_Erkl | 1", "/USt2A/Ber/Erkl | 1", "/USt2A/Ber/Erkl", "must come before it"),
        ("containers.txt", "/USt2A/Allg | 1 |", "/USt2A/Allg | viele |", "/USt2A/Allg | viele", "whole number"),
        ("formats.txt", 'F17 | "dd.MM.yyyy" | 1 | 0', 'F17 | "dd.MM.yyyy | 1 | 0', "F17 |",
         "without closing quote"),
        ("formats.txt", "F01 | \"1\"", "F01 | \"1\"\nF01 | \"2\"", 'F01 | "2"', "already defined"),
        ("formats.txt", '["01"] | ["Veranlagung"]', '["01", "02"] | ["Veranlagung"]', '"02"',
         "one display text per value"),
        ("characters.txt", "U+00A5\n", "U+00A1\n", "U+00A1\n", "ascending"),
        ("characters.txt", "U+20AC", "U+D800", "U+D800", "no Unicode scalar"),
        ("application.txt", "vz                         = 2023", "vz = zweitausend", "vz = zweitausend",
         "whole number"),
        ("rules/vorsatz.rules", "condition: isLeer(ID)", "condition: isLeer(IDX)", "isLeer(IDX)",
         "unknown field IDX"),
        ("rules/vorsatz.rules", "condition: isLeer(ID)", "condition: istLeer(ID)", "istLeer(ID)",
         "unknown test 'istLeer'"),
        ("rules/vorsatz.rules", "condition: isLeer(ID)", "condition: isLeer(ID) OR", "isLeer(ID) OR",
         "expected a test, found the end"),
        ("rules/vorsatz.rules", "condition: isLeer(ID)", "condition: isLeer(ID))", "isLeer(ID))",
         "unexpected ')'"),
        ("rules/vorsatz.rules", 'vergleicheString(==, getString(OrdNrArt), "S")',
         'vergleicheString(<, getString(OrdNrArt), "S")', 'vergleicheString(<', "only == and !="),
        ("rules/vorsatz.rules", 'vergleiche(!=, getZahlAusTeilString(Zeitraum, 0, 4), VZ)',
         'vergleiche(!=, getString(Zeitraum), VZ)', 'getString(Zeitraum), VZ', "left operand is a string"),
        ("rules/vorsatz.rules", "  kind: error\n  path: \"/Vorsatz/Vorsatzdaten_ID_nicht_erlaubt\"",
         "  kind: hint\n  path: \"/Vorsatz/Vorsatzdaten_ID_nicht_erlaubt\"", "rules/lists.txt:10079 10080",
         "is a hint and cannot stand in the list Vorsatz Fehler"),
        ("rules/vorsatz.rules", "  field: ID\n", "  field: IDs\n", "field: IDs", "unknown field IDs"),
        ("rules/vorsatz.rules", "  field: ID\n", "  feld: ID\n", "feld: ID", "unknown rule attribute 'feld'"),
        ("rules/vorsatz.rules", "rule 10080", "rule 10079", "rule 10079\n", "already defined"),
        ("rules/vorsatz.rules", "  field: IDEhefrau\n", " field: IDEhefrau\n", " field: IDEhefrau", "two blanks"),
        ("rules/pending.txt", "without a definition.\n", "without a definition.\n10080\n", "10080",
         "must leave pending.txt"),
        ("rules/lists.txt", "10079 10080", "10079 10080 10079", "10079 10080 10079", "already in list"),
        ("rules/lists.txt", "30089", "30089 77777", "30089 77777", "listed but not defined"),
        ("rules/lists.txt", "Vorsatz Fehler:", "Vorsatzz Fehler:", "Vorsatzz Fehler", "unknown entity"),
    ]

    def test_each_fault_names_file_and_line(self):
        for name, old, new, fragment, message in self.CASES:
            with self.subTest(file=name, fault=message):
                copy = FormCopy()
                try:
                    copy.replace(name, old, new)
                    with self.assertRaises(FormError) as caught:
                        formgen.read_definition(copy.form)
                    error = caught.exception
                    self.assertIn(message, error.message)
                    reported = name
                    if ":" in fragment and fragment.split(":")[0].endswith((".txt", ".rules")):
                        reported, fragment = fragment.split(":", 1)
                    self.assertTrue(error.path.endswith(reported.replace("/", os.sep)),
                                    "%s names %s" % (error, error.path))
                    name = reported
                    if fragment.startswith("rule ") and fragment.endswith("\n"):
                        # the second definition of a duplicated id
                        with open(copy.path(name), encoding="utf-8") as handle:
                            lines = [i for i, l in enumerate(handle, 1) if l == fragment]
                        self.assertEqual(error.line, lines[-1])
                    else:
                        self.assertEqual(error.line, copy.line_of(name, fragment), str(error))
                finally:
                    copy.close()

    def test_a_rule_in_no_list_fails(self):
        copy = FormCopy()
        try:
            copy.replace("rules/lists.txt", "30096 30094 30087 30088 30938 30939 30093 30760 30449 30225 30313 30070 "
                                            "30915 30620 30673\n    30545 31001 10100",
                         "30096 30094 30087 30088 30938 30939 30093 30760 30449 30225 30313 30070 30915 30620 "
                         "30673\n    30545 31001")
            with self.assertRaises(FormError) as caught:
                formgen.read_definition(copy.form)
            self.assertIn("rule 10100 is in no rule list", caught.exception.message)
            self.assertEqual(caught.exception.line, copy.line_of("rules/vorsatz.rules", "rule 10100"))
        finally:
            copy.close()

    def test_command_line_reports_the_fault_and_fails(self):
        copy = FormCopy()
        try:
            copy.replace("fields.txt", "E3000601 | F01 |", "E3000601 | F99 |")
            import io
            from contextlib import redirect_stderr
            err = io.StringIO()
            with redirect_stderr(err):
                code = formgen.main(["--form", copy.form, "--out", os.path.join(copy.folder, "out")])
            self.assertEqual(code, 1)
            self.assertRegex(err.getvalue(), r"fields\.txt:\d+: field E3000601 names the unknown format 'F99'")
            self.assertFalse(os.path.exists(os.path.join(copy.folder, "out")), "nothing is written on a fault")
        finally:
            copy.close()


SHAPES = '''
rule 30449
  kind: error
  path: "/USt2A/Kleinuntern/USt_30449"
  field: E3002301
  order: right-first
  let A = E3000601, E3001701, E3001401, E3001402, E3001501, E3001801, E3002201, E3002203, E3011101, E3011401
  let B = E3002301, E3002401, E3003303
  condition: ((isLeer(E3011101) OR vergleiche(!=, getZahl(E3011101), "0"))
      AND (isLeer(E3011401) OR vergleiche(!=, getZahl(E3011401), "0"))
      AND isAngegeben(E3011101) AND isAngegeben(E3011401))
      OR isAlleLeer(A) OR isAngegeben(B)
  message: "Die Besteuerungsgrundlagen wurden unvollständig eingegeben "
      "(es wurde keines der für die Berechnung der Umsatzsteuer relevanten, verkennzifferten Felder gefüllt)."

rule 30612
  kind: error
  path: "/UN/Allg/Bank/USt_30612_UN"
  field: E3201001
  let P = getTeilString(createIdentifier(E3201001), 0, 2)
  condition: (isAngegeben(E3201001) OR isLeer(E3201002))
      AND (isLeer(E3201001) OR (vergleicheString(==, P, "CH") AND vergleicheString(==, P, "SM")
      AND vergleicheString(==, P, "MC")) OR isAngegeben(E3201002))
  message: "IBAN und BIC"

rule 30941
  kind: hint
  path: "/USt2A/Erg_Ang_Ums/USt_2021_30941"
  field: E3106101
  order: right-first
  let T = E3002401, E3003303, E3003304
  condition: isAngegeben(E3106101) OR isAlleLeer(T)
      OR EACH X IN (T): (isLeer(X) OR vergleiche(<, getZahl(X), "0"))
  message: "Negative Beträge"

rule 31000
  kind: error
  path: "/FV/Aufst_aller_vertr_Unt/Einz/USt_2020_31000_FV"
  field: E3300201
  domain: repetitions /FV/Aufst_aller_vertr_Unt/Einz
  condition: isAlleLeer(E3300201[i], E3300202[i], E3300204[i])
      OR isGemeinsamAngegeben(E3300201[i], E3300202[i], E3300204[i])
  message: "Auf der Anlage FV müssen der Name, die Anschrift und die Summe angegeben werden."

rule 31001
  kind: error
  path: "/FV/Aufst_aller_vertr_Unt/USt_2020_31001_FV"
  field: E3300201
  condition: isContainerAngegeben("FV", 1, −2) OR isAngegeben(E3300201[1..99], E3300202[1..99], E3300204[1..99])
  message: "Anlage FV ohne Eingaben"

rule 30632
  kind: error
  path: "/USt2A/Berech_USt/Tabelle/USt_30632"
  field: E3010201
  order: right-first
  condition: isLeer(E3010201) OR isAlleLeer(E3009801, E3009901, E3010001)
      OR vergleiche(!=, getZahl(E3010201), getZahl(E3009801).subtrahiere(getZahl(E3009901)).subtrahiere(getZahl(E3010001)))
  message: "Zwischensumme"

rule 30081
  kind: error
  path: "/USt2A/Allg/Dauer_Unt_Eig/USt_30081"
  field: E3001501
  order: right-first
  condition: isLeer(E3001501, E3001401) OR vergleicheDatum(<, getDatumBereichBeginn(E3001501), getDatumBereichEnde(E3001401))
  message: "Zeiträume"

rule 30089
  kind: hint
  path: "/USt2A/Allg/Dauer_Unt_Eig/USt_30089"
  field: E3001401
  condition: isContainerAngegeben(USt2A) OR vergleiche(<=, getJahr(getHeute()), VZ) OR isAngegeben(E3001401, E3001501)
  message: "Feld $E3001401@-2@1@1@1@1$"

rule 30676
  kind: hint
  path: "/USt2A/Allg/Dauer_Unt_Eig/USt_30676"
  field: E3001401
  condition: isLeer(E3001401) OR vergleicheDatum(==, getDatumBereichBeginn(E3001401), getDatum("01.01.", "dd.MM."))
  message: "Ganzes Jahr"

rule 30639
  kind: error
  path: "/USt2A/Umsaetze/Tabelle/Ums_allg/USt_30639"
  field: E3003304
  order: right-first
  condition: isLeer(E3003304) OR isLeer(E3003303) OR vergleiche(±1, getZahl(E3003304), multipliziere("0.19", getZahl(E3003303)))
  message: "19 Prozent"

rule 30760
  kind: error
  path: "/USt2A/Kleinuntern/USt_30760"
  field: E3002401
  condition: isAlleLeer(E3002301, E3002401) OR isContainerAngegeben("UN", 1, −2, /UN)
  message: "Anlage UN"

rule 30087
  kind: error
  path: "/USt2A/Allg/Im_Ausl_ans_Unt/USt_30087"
  field: E3001402
  condition: isLeer(E3001402) OR isContainerVerfuegbar(UN)
  message: "UN fehlt"
'''

SHAPE_IDS = ["30449", "30612", "30941", "31000", "31001", "30632", "30081", "30089", "30676", "30639", "30760",
             "30087"]


class RuleShapeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.copy = FormCopy()
        cls.copy.add_rules("shapes.rules", SHAPES, SHAPE_IDS)
        cls.files = formgen.generate(cls.copy.form, None, "generated/tavo_q71_2023/")
        cls.source = cls.files["R_tavo_q71_2023_Regeln_shapes.cpp"] + cls.files["R_tavo_q71_2023_Listen.cpp"]

    @classmethod
    def tearDownClass(cls):
        cls.copy.close()

    def assertInOrder(self, text, *parts):
        positions = []
        for part in parts:
            self.assertIn(part, text)
            positions.append(text.index(part))
        self.assertEqual(positions, sorted(positions), "expected in this order: %s" % (parts,))

    def test_right_first_reads_the_differences_from_the_last_operand(self):
        m = method_of(self.source, "mvk_USt_30632")
        # ref1 E3010201, ref2 E3009801, ref3 E3009901, ref4 E3010001 in order of first mention
        self.assertInOrder(m, 'setName("E3010201")', 'setName("E3009801")', 'setName("E3009901")',
                           'setName("E3010001")')
        self.assertInOrder(m, "getZahl(state, ref4)", "getZahl(state, ref3)", "getZahl(state, ref2)",
                           ".subtrahiere(", ".subtrahiere(", "getZahl(state, ref1)", "ctx->vergleiche(1,")
        body = m[m.index("getZahl(state, ref4)"):]
        first = re.search(r"(zahl\d+) = (zahl\d+)\.subtrahiere\((zahl\d+)\)", body)
        # the first subtraction takes E3009801 minus E3009901
        self.assertIn("%s = ctx->getZahl(state, ref2)" % first.group(2), body)
        self.assertIn("%s = ctx->getZahl(state, ref3)" % first.group(3), body)

    def test_left_first_is_the_default(self):
        m = method_of(self.source, "mvk_USt_30089")
        self.assertInOrder(m, "ctx->getHeute()", "ctx->getJahr(", "veranlagungszeitraum()", "ctx->vergleiche(5,")

    def test_right_first_reads_the_base_then_builds_the_rate(self):
        m = method_of(self.source, "mvk_USt_30639")
        self.assertInOrder(m, "getZahl(state, ref2)", '("0.19")', ".multipliziere(", "getZahl(state, ref1)",
                           "ctx->vergleiche(11,")

    def test_short_circuit_or_and(self):
        m = method_of(self.source, "mvk_USt_30449")
        # three AND-guards inside the first operand, then two OR-guards
        self.assertEqual(m.count("if (erfuellt) {"), 3)
        self.assertGreaterEqual(m.count("if (!erfuellt) {"), 4)
        self.assertIn("isAlleLeer(state, liste", m)
        self.assertEqual(m.count("OXARationalNumber zahl"), 4, "two constants and two numbers")
        self.assertInOrder(m, '("0")', "getZahl(state, ref1)")

    def test_macros_rebuild_the_text_before_each_comparison(self):
        m = method_of(self.source, "mvk_USt_30612_UN")
        self.assertEqual(m.count("ctx->getTeilString(ctx->createIdentifier(state, ref1), 0, 2)"), 3)
        self.assertEqual(m.count("ctx->vergleicheString(3,"), 3)

    def test_each_expands_to_a_conjunction_over_the_fields(self):
        m = method_of(self.source, "mvk_USt_2021_30941")
        self.assertEqual(m.count("ctx->vergleiche(2,"), 3)
        self.assertEqual(m.count("ctx->isLeer(state,"), 3)
        self.assertInOrder(m, 'setName("E3002401")', 'setName("E3003303")', 'setName("E3003304")')

    def test_repetition_domain_of_31000(self):
        m = method_of(self.source, "mvk_USt_2020_31000_FV")
        self.assertIn("ctx->getMaxWiederholung(2) >= 99 ? 99 : ctx->getMaxWiederholung(2)", m)
        self.assertIn("von{-2, 1, 1, 1, 1}", m)
        self.assertIn("bis{-2, 1, 1, n, 1}", m)
        self.assertInOrder(m, "const std::vector<FieldReference> liste1{", "domain.isIndexGueltig(indexVektor)",
                           "return;", "const std::vector<FieldReference>& liste1 = daten_mvk_USt_2020_31000_FV::liste1;")
        self.assertIn('setName("E3300201").setIstFeld(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(-1).addIndex(1)',
                      m)

    def test_ranges_and_group_references(self):
        m = method_of(self.source, "mvk_USt_2020_31001_FV")
        self.assertIn('setName("E3300204").setIstFeld(1).setUsb(-2).addIndex(1).addIndex(1).addIndexBereich(1, 99)'
                      '.addIndex(1)', m)
        self.assertIn('ctx->isContainerNichtVorhanden("FV", 1, -2, state, ref1)', m)
        self.assertIn('setName("/FV").setIstFeld(0).setUsb(-2).addIndex(1).build()', m)
        m = method_of(self.source, "mvk_USt_30760")
        self.assertIn('ctx->isContainerNichtVorhanden("UN", 1, -2, state,', m)
        m = method_of(self.source, "mvk_USt_30087")
        self.assertIn('ctx->isContainerVerfuegbar("UN", 1, -2, state,', m)

    def test_dates(self):
        m = method_of(self.source, "mvk_USt_30081")
        self.assertInOrder(m, "getDatumBereichEnde(ctx->createIdentifier(state, ref2))",
                           "getDatumBereichBeginn(ctx->createIdentifier(state, ref1))", "ctx->vergleicheDatum(2,")
        m = method_of(self.source, "mvk_USt_30676")
        # A date constant is read once, on the first evaluation, then only handed over.
        self.assertInOrder(m, 'static const KonstantesDatum konstante_datum2("01.01.", "dd.MM.");',
                           "ctx->getDatum(konstante_datum2)")

    def test_messages_join_their_pieces_and_keep_placeholders(self):
        m = method_of(self.source, "mvk_USt_30449")
        self.assertIn('"Die Besteuerungsgrundlagen wurden unvollständig eingegeben (es wurde keines', m)
        m = method_of(self.source, "mvk_USt_30089")
        self.assertIn('"Feld $E3001401@-2@1@1@1@1$"', m)

    def test_rule_lists_keep_the_listed_order(self):
        lists = self.source[self.source.index("kRegeln_Gesamt_Fehler[]"):]
        lists = lists[:lists.index("};")]
        self.assertInOrder(lists, "mvk_USt_30760", "mvk_USt_30449", "mvk_USt_2020_31001_FV",
                           "mvk_Vorsatzdaten_AbsName_Pflichtfeld_tavo")


class LiteralTest(unittest.TestCase):
    def test_escapes(self):
        cases = [
            ('a"b', r'"a\"b"'),
            ("a\\d+", r'"a\\d+"'),
            ("zeile\nzwei", r'"zeile\nzwei"'),
            ("\x01x", r'"\001x"'),
            ("ä€ß", '"ä€ß"'),
        ]
        for text, expected in cases:
            self.assertEqual(literal(text), expected)


if __name__ == "__main__":
    unittest.main()
