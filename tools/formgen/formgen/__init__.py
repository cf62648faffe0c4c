"""Form generator: turns the declarative definition of a form (metadata tables and
rules in plain text) into the C++ tables and rule methods of its validator."""

import os
import re
import sys

from . import emit_rules, emit_tables
from .rules import check_lists, read_lists, read_pending, read_rule_file
from .source import FormError
from .tables import read_form

# The files generated whatever the rules; besides them one R_tavo_q71_2023_Regeln_<name>.cpp
# per rule file <name>.rules, so the rule methods compile in parallel.
OUTPUTS = ("MetaTabellen_tavo_q71_2023.h", "MetaTabellen_tavo_q71_2023.cpp", "R_tavo_q71_2023_Methoden.inc",
           "R_tavo_q71_2023_Listen.inc", "R_tavo_q71_2023_Listen.cpp")
RULE_FILE_RE = re.compile(r"^[A-Za-z0-9_]+\.rules$")


def rules_output(rule_file):
    return "R_tavo_q71_2023_Regeln_%s.cpp" % os.path.basename(rule_file)[: -len(".rules")]


class Definition:
    """A whole form definition, read and checked."""

    def __init__(self, form, rules, lists, pending, files):
        self.form = form
        self.files = files  # the rule files, sorted by name
        self.rules = rules  # in file order, files sorted by name
        self.lists = lists
        self.pending = pending


def read_definition(folder):
    form = read_form(folder)
    rules_folder = os.path.join(folder, "rules")
    if not os.path.isdir(rules_folder):
        raise FormError(rules_folder, 0, "folder of the rules is missing")
    rules = {}
    files = []
    for name in sorted(os.listdir(rules_folder)):
        if name.endswith(".rules"):
            path = os.path.join(rules_folder, name)
            if not RULE_FILE_RE.match(name):
                raise FormError(path, 0, "a rule file is named with letters, digits and '_' only")
            files.append(path)
            read_rule_file(path, form, rules)
    lists_path = os.path.join(rules_folder, "lists.txt")
    lists = read_lists(lists_path, form)
    pending = read_pending(os.path.join(rules_folder, "pending.txt"))
    check_lists(lists, rules, pending, lists_path)
    return Definition(form, list(rules.values()), lists, pending, files)


def generate(folder, out_folder, include_prefix):
    """Reads the definition and returns {file name: text} of every generated file."""
    d = read_definition(folder)
    tables_header = include_prefix + "MetaTabellen_tavo_q71_2023.h"
    rule_header = "generated/tavo_q71_2023/R_tavo_q71_2023.h"
    files = {
        "MetaTabellen_tavo_q71_2023.h": emit_tables.header(d.form),
        "MetaTabellen_tavo_q71_2023.cpp": emit_tables.source(d.form, tables_header),
        "R_tavo_q71_2023_Methoden.inc": emit_rules.methods_include(d.rules),
        "R_tavo_q71_2023_Listen.inc": emit_rules.lists_include(d.form),
        "R_tavo_q71_2023_Listen.cpp": emit_rules.lists_source(d.form, d.rules, d.lists, rule_header),
    }
    for path in d.files:
        in_file = [r for r in d.rules if r.file == path]
        files[rules_output(path)] = emit_rules.rules_source(d.form, in_file, rule_header)
    return files


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as handle:
            if handle.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as handle:
        handle.write(text)
    os.replace(tmp, path)


def main(argv=None):
    import argparse

    parser = argparse.ArgumentParser(description="Generates the tables and rule methods of a form.")
    parser.add_argument("--form", required=True, help="folder of the form definition")
    parser.add_argument("--out", required=True, help="folder for the generated files")
    parser.add_argument("--include-prefix", default="generated/tavo_q71_2023/",
                        help="include path under which the generated header is found")
    parser.add_argument("--check", action="store_true", help="only read and check the definition")
    args = parser.parse_args(argv)
    try:
        if args.check:
            read_definition(args.form)
            return 0
        files = generate(args.form, args.out, args.include_prefix)
    except FormError as e:
        sys.stderr.write("formgen: error: %s\n" % e)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, text in files.items():
        write_if_changed(os.path.join(args.out, name), text)
    # Sources of rule files that no longer exist would otherwise linger in the build tree.
    for name in os.listdir(args.out):
        if name.startswith("R_tavo_q71_2023_Regeln") and name.endswith(".cpp") and name not in files:
            os.remove(os.path.join(args.out, name))
    return 0
