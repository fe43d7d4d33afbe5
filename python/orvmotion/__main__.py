"""`python -m orvmotion`: the everyday commands for Python-only users (see cli.py)."""

import sys

from .cli import main

sys.exit(main())
