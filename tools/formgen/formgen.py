#!/usr/bin/env python3
"""Command line of the form generator (see README.md)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from formgen import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
