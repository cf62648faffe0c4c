"""Form generator: turns the declarative definition of a form (metadata tables and
rules in plain text) into the C++ tables and rule methods of its validator."""

import os
import sys

from . import emit_rules, emit_tables
from .rules import check_lists, read_lists, read_pending, read_rule_file
from .source import FormError
from .tables import read_form

OUTPUTS = ("MetaTabellen_tavo_q71_2023.h", "MetaTabellen_tavo_q71_2023.cpp", "R_tavo_q71_2023_Methoden.inc",
           "R_tavo_q71_2023_Listen.inc", "R_tavo_q71_2023_Regeln.cpp")


class Definition:
    """A whole form definition, read and checked."""

    def __init__(self, form, rules, lists, pending):
        self.form = form
        self.rules = rules  # in file order, files sorted by name
        self.lists = lists
        self.pending = pending


def read_definition(folder):
    form = read_form(folder)
    rules_folder = os.path.join(folder, "rules")
    if not os.path.isdir(rules_folder):
        raise FormError(rules_folder, 0, "folder of the rules is missing")
    rules = {}
    for name in sorted(os.listdir(rules_folder)):
        if name.endswith(".rules"):
            read_rule_file(os.path.join(rules_folder, name), form, rules)
    lists_path = os.path.join(rules_folder, "lists.txt")
    lists = read_lists(lists_path, form)
    pending = read_pending(os.path.join(rules_folder, "pending.txt"))
    check_lists(lists, rules, pending, lists_path)
    return Definition(form, list(rules.values()), lists, pending)


def generate(folder, out_folder, include_prefix):
    """Reads the definition and returns {file name: text} of every generated file."""
    d = read_definition(folder)
    tables_header = include_prefix + "MetaTabellen_tavo_q71_2023.h"
    rule_header = "generated/tavo_q71_2023/R_tavo_q71_2023.h"
    return {
        "MetaTabellen_tavo_q71_2023.h": emit_tables.header(d.form),
        "MetaTabellen_tavo_q71_2023.cpp": emit_tables.source(d.form, tables_header),
        "R_tavo_q71_2023_Methoden.inc": emit_rules.methods_include(d.rules),
        "R_tavo_q71_2023_Listen.inc": emit_rules.lists_include(d.form),
        "R_tavo_q71_2023_Regeln.cpp": emit_rules.source(d.form, d.rules, d.lists, rule_header),
    }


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
    return 0
