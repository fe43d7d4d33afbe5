"""Writes orvmotion/__init__.pyi, sim.pyi and parameters.pyi from the built module.

    PYTHONPATH=build/dev/python /usr/bin/python3 -P python/generate_stubs.py

Signatures come from the signature lines pybind11 puts at the top of every docstring;
python/tests/test_stubs.py fails when the stubs and the module name different things.
"""

import dataclasses
import enum
import inspect
import pathlib
import re

import orvmotion
import orvmotion.parameters
import orvmotion.sim

HERE = pathlib.Path(__file__).resolve().parent / "orvmotion"
PREFIXES = ("orvmotion._orvmotion.", "orvmotion.")


def clean(text):
    text = text.replace("orvmotion._orvmotion.sim.", "").replace("orvmotion._orvmotion.", "")
    text = re.sub(r"\bnumpy\.ndarray\[[^\]]*\]", "numpy.ndarray", text)
    text = re.sub(r"\bhandle\b", "object", text)
    return text


def signatures(function, name):
    doc = function.__doc__ or ""
    found = re.findall(r"^(?:\d+\. )?" + re.escape(name) + r"(\(.*\) -> .*)$", doc, re.M)
    return [clean(found_line) for found_line in found] or ["(*args, **kwargs) -> object"]


def function_lines(name, function, indent, method):
    lines = []
    overloads = signatures(function, name)
    doc = [line for line in (function.__doc__ or "").splitlines()
           if line.strip() and not re.match(r"^(\d+\. )?" + re.escape(name) + r"\(", line)
           and line.strip() != "Overloaded function."]
    for signature in overloads:
        if len(overloads) > 1:
            lines.append(f"{indent}@overload")
        if method and "self" not in signature.split(",")[0]:
            lines.append(f"{indent}@staticmethod")
        if doc and len(overloads) == 1:
            lines += [f"{indent}def {name}{signature}:", f'{indent}    """{doc[0].strip()}"""']
        else:
            lines.append(f"{indent}def {name}{signature}: ...")
    return lines


def enum_lines(name, type_, indent):
    lines = [f"{indent}class {name}(enum.IntEnum):"]
    members = list(type_.__members__.items())
    lines += [f"{indent}    {member} = {int(value)}" for member, value in members]
    if not members:
        lines.append(f'{indent}    """{(type_.__doc__ or "").strip()}"""')
    return lines


def keyword_init_lines(type_, indent):
    """Structures take their members by name or in member order, each with its default."""
    defaults = type_()
    members = ", ".join(f"{member}: {annotation(getattr(defaults, member))} = ..."
                        for member in type_._fields)
    return [f"{indent}def __init__(self, {members}) -> None:",
            f'{indent}    """Members start at the C++ defaults; any may be given by name."""']


def annotation(value):
    if isinstance(value, enum.IntEnum):
        return type(value).__qualname__
    if isinstance(value, (bool, int, float, str)):
        return type(value).__name__
    return "object"


def class_lines(name, type_, indent=""):
    lines = [f"{indent}class {name}:", f'{indent}    """{(type_.__doc__ or "").strip()}"""']
    inner = indent + "    "
    if hasattr(type_, "_fields"):
        lines += keyword_init_lines(type_, inner)
    for attribute, value in type_.__dict__.items():
        if isinstance(value, staticmethod):
            value = value.__func__
        if attribute == "__init__" and hasattr(type_, "_fields"):
            continue
        if attribute.startswith("_") and attribute not in ("__init__", "__len__", "__enter__",
                                                             "__exit__"):
            continue
        if isinstance(value, type) and issubclass(value, enum.IntEnum):
            lines += enum_lines(attribute, value, inner)
        elif isinstance(value, enum.IntEnum):
            lines.append(f"{inner}{attribute}: {type(value).__name__}")
        elif isinstance(value, type):
            if value.__qualname__.endswith(f"{name}.{attribute}"):
                lines += class_lines(attribute, value, inner)
            else:
                lines.append(f"{inner}{attribute} = {value.__name__}")
        elif isinstance(value, property):
            annotation = "object"
            if value.fget is not None and value.fget.__doc__:
                match = re.search(r"\) -> (.*)$", value.fget.__doc__.splitlines()[0])
                annotation = clean(match.group(1)) if match else annotation
            # A parameter member's doc gives its unit and rule.
            note = f"  # {value.__doc__}" if value.__doc__ and value.__doc__ != value.fget.__doc__ else ""
            lines.append(f"{inner}{attribute}: {annotation}{note}")
        elif callable(value):
            if attribute == "__init__" and (value.__doc__ or "").startswith("Initialize self"):
                continue  # no constructor from Python
            lines += function_lines(attribute, value, inner, method=True)
        else:
            lines.append(f"{inner}{attribute}: {type(value).__name__}")
    if hasattr(type_, "_fields"):
        lines.append(f"{inner}_fields: tuple[str, ...]")
    return lines


def module_lines(module, names):
    lines = []
    for name in names:
        value = getattr(module, name)
        home = getattr(value, "__module__", "") or ""
        if inspect.ismodule(value) and value.__name__.startswith("orvmotion.") and \
                value is not orvmotion.sim:
            lines.append(f"from . import {name} as {name}")
            continue
        if home.startswith("orvmotion.") and home != "orvmotion._orvmotion" and \
                not home.startswith("orvmotion._orvmotion."):
            # the Pythonic layer is Python: its annotations are its stubs
            lines.append(f"from .{home.split('.', 1)[1]} import {name} as {name}")
            continue
        if isinstance(value, type) and issubclass(value, enum.IntEnum):
            lines += enum_lines(name, value, "")
        elif isinstance(value, type) and issubclass(value, BaseException):
            lines += [f"class {name}(RuntimeError):", "    code: int", "    name: str"]
        elif isinstance(value, type):
            lines += class_lines(name, value)
        elif inspect.ismodule(value):
            continue
        elif callable(value):
            lines += function_lines(name, value, "", method=False)
        else:
            lines.append(f"{name}: {type(value).__name__}")
        lines.append("")
    return lines


def submodule_lines(name, module):
    body = module_lines(module, [n for n in dir(module) if not n.startswith("_")])
    return [f"class {name}:", f'    """{module.__doc__}"""'] + [
        ("    " + line if line else line) for line in body
        if not line.startswith("@staticmethod")
    ] + [""]


HEADER = ['"""Type stubs of orvmotion; python/generate_stubs.py writes them."""', "",
          "import datetime",
          "import enum", "from typing import List, Optional, overload", "", "import numpy", "",
          "from . import sim", "",
          "__version__: str", ""]

main = HEADER + module_lines(orvmotion, [n for n in orvmotion.__all__
                                        if n not in ("Ads", "Capabilities", "Diagnostics", "ParameterRules", "sim")])
# The submodules are namespaces; as classes of static functions the stub keeps them simple.
for submodule in ("Ads", "Capabilities", "Diagnostics", "ParameterRules"):
    lines = submodule_lines(submodule, getattr(orvmotion, submodule))
    main += [line.replace("    def ", "    @staticmethod\n    def ") if line.startswith("    def ")
             else line for line in lines]
(HERE / "__init__.pyi").write_text("\n".join(main).rstrip() + "\n")

def parameter_lines(name, cls):
    lines = ["@dataclasses.dataclass", f"class {name}:", f'    """{cls.__doc__}"""']
    for field in dataclasses.fields(cls):
        lines.append(f"    {field.name}: {annotation(field.default)} = {field.default!r}")
    cpp = cls._cpp.__qualname__
    lines += [f"    def to_cpp(self) -> {cpp}: ...", "    @classmethod",
              f"    def from_cpp(cls, value: {cpp}) -> {name}: ...", ""]
    return lines


parameters = ['"""Type stubs of orvmotion.parameters; python/generate_stubs.py writes them."""',
              "", "import dataclasses", "", "from . import Alignment, AngleAdjustment, Profile",
              "", "def snake_case(name: str) -> str: ...", ""]
for name in orvmotion.parameters.__all__:
    if name != "snake_case":
        parameters += parameter_lines(name, getattr(orvmotion.parameters, name))
(HERE / "parameters.pyi").write_text("\n".join(parameters).rstrip() + "\n")

sim = ['"""Type stubs of orvmotion.sim; python/generate_stubs.py writes them."""', "",
       "import enum", "from typing import List, Optional", "", "import numpy", ""] + module_lines(orvmotion.sim, orvmotion.sim.__all__)
(HERE / "sim.pyi").write_text("\n".join(sim).rstrip() + "\n")
