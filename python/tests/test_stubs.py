"""The type stubs name exactly what the module has: every class, member, enumeration value
and function, at every level (python/generate_stubs.py writes them)."""

import ast
import enum
import inspect
import pathlib
import re

import pytest

import orvmotion
import orvmotion.sim

KEPT_DUNDERS = {"__init__", "__len__", "__enter__", "__exit__"}


def public(name):
    return not name.startswith("_") or name in KEPT_DUNDERS


def runtime_names(value, path, found):
    """Fills `found` with path -> names for a module, class or IntEnum."""
    if isinstance(value, type) and issubclass(value, enum.IntEnum):
        found[path] = set(value.__members__)
        return
    if inspect.ismodule(value):
        names = set(getattr(value, "__all__", [n for n in dir(value) if not n.startswith("_")]))
        items = {name: getattr(value, name) for name in names}
    else:
        items = {n: v for n, v in value.__dict__.items() if public(n)}
        init = items.get("__init__")
        if init is not None and (init.__doc__ or "").startswith("Initialize self"):
            del items["__init__"]
        if hasattr(value, "_fields"):
            items["_fields"] = value._fields
    found[path] = set(items)
    prefix = "" if inspect.ismodule(value) else value.__qualname__ + "."
    for name, item in items.items():
        nested = isinstance(item, type) and item.__qualname__ == prefix + name and \
            item.__module__.startswith("orvmotion._orvmotion")
        if inspect.ismodule(item) and item is not orvmotion.sim and \
                item.__name__.startswith("orvmotion._orvmotion") or (
            nested and not issubclass(item, BaseException)
        ):
            runtime_names(item, f"{path}.{name}", found)


def stub_names(body, path, found):
    names = found.setdefault(path, set())
    for node in body:
        if isinstance(node, ast.ClassDef):
            names.add(node.name)
            if any(isinstance(b, ast.Name) and b.id == "RuntimeError" for b in node.bases):
                continue
            stub_names(node.body, f"{path}.{node.name}", found)
        elif isinstance(node, ast.FunctionDef):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        elif isinstance(node, ast.Assign):
            names.update(target.id for target in node.targets)
        elif isinstance(node, ast.ImportFrom) and node.level > 0:
            # the Pythonic layer, re-exported: `from .controller import Axis as Axis`
            names.update(alias.asname or alias.name for alias in node.names)


def parsed(stub):
    found = {}
    package = pathlib.Path(orvmotion.__file__).parent
    stub_names(ast.parse((package / stub).read_text()).body, "", found)
    return found


@pytest.mark.parametrize("module, stub", [(orvmotion, "__init__.pyi"), (orvmotion.sim, "sim.pyi")])
def test_stubs_name_what_the_module_has(module, stub):
    runtime = {}
    runtime_names(module, "", runtime)
    runtime[""].discard("sim")  # a module, imported in the stub
    stubbed = parsed(stub)
    stubbed[""].discard("__version__")
    stubbed[""].discard("sim")
    for path in sorted(set(runtime) | set(stubbed)):
        assert runtime.get(path, set()) == stubbed.get(path, set()), path or "module"


def test_the_stubs_are_installed_with_the_package():
    package = pathlib.Path(orvmotion.__file__).parent
    assert (package / "__init__.pyi").is_file() and (package / "py.typed").is_file()


def test_parameter_stubs_type_every_field_with_its_default():
    import dataclasses

    import orvmotion.parameters

    package = pathlib.Path(orvmotion.__file__).parent
    stubbed = {}
    for node in ast.parse((package / "parameters.pyi").read_text()).body:
        if isinstance(node, ast.ClassDef):
            stubbed[node.name] = [(item.target.id, ast.literal_eval(item.value))
                                  for item in node.body if isinstance(item, ast.AnnAssign)]
    runtime = {name: [(field.name, field.default)
                      for field in dataclasses.fields(getattr(orvmotion.parameters, name))]
               for name in orvmotion.parameters.__all__ if name != "snake_case"}
    assert stubbed == runtime


def test_every_binding_callable_says_what_it_does():
    """A docstring beyond pybind11's signature line, for every operation of every class."""
    bare = []
    for name in orvmotion._orvmotion.__dict__:
        value = getattr(orvmotion._orvmotion, name)
        if not isinstance(value, type) or name.startswith("_"):
            continue
        for attribute, member in value.__dict__.items():
            if attribute.startswith("_") or isinstance(member, type) or not callable(member):
                continue
            lines = [line for line in (member.__doc__ or "").splitlines()
                     if line.strip() and not line.startswith((attribute + "(", "Overloaded"))
                     and not re.match(r"^\d+\. " + attribute + r"\(", line)]
            if not lines:
                bare.append(f"{name}.{attribute}")
    assert bare == []
