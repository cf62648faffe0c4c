#!/usr/bin/env python3
"""Generates the declaration schema of the form from its form definition.

usage: gen_declaration_schema.py FORM_DIR OUTPUT_XSD
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "formgen"))

from declaration_schema import SchemaError, build  # noqa: E402
from formgen.source import FormError  # noqa: E402
from formgen.tables import read_form  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        sys.exit(2)
    form_dir, output = sys.argv[1:]
    try:
        text = build(read_form(form_dir))
    except (FormError, SchemaError) as e:
        sys.stderr.write("gen_declaration_schema.py: %s\n" % e)
        sys.exit(1)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
