#!/usr/bin/python3
"""Every name of the library's interface that README.md and docs/ mention exists.

Qualified names in backticks (`IO::SetAnalogValue`, `Ads::AddRoute`, `WaitResult::Done`)
whose first part is a class, enumeration or namespace of the public headers are compiled
against those headers, one using-declaration each; calls that README names without their
class (`GetStatus`) must be declared in a public header. Prints each name that does not
exist with the file that mentions it.
"""

import argparse
import glob
import os
import re
import subprocess
import sys

API = "Orvane::Motion"
QUALIFIED = re.compile(r"\b((?:Orvane::Motion::)?(?:[A-Z]\w*::)+)([A-Za-z_]\w*)\b")
# Calls named without their class: a verb and at least one more word.
VERB_CALL = re.compile(r"^(?:Get|Set|Is|Turn|Move|Return|Start|Stop|Request|Wait|Fetch|Read|"
                       r"Write|Add|Use|Clear|Reset)[A-Z]\w*(?:\(\))?$")


def public_kinds(headers):
    """Names the headers declare: name -> (namespace, enum or class; its namespace under
    Orvane::Motion). A header keeps its declarations in one namespace."""
    kinds = {}
    for text in headers.values():
        spaces = re.findall(r"^namespace Orvane::Motion(?:::([\w:]+))? \{", text, re.M)
        space = spaces[0] if spaces else ""
        for path in spaces:
            if path:
                kinds[path.split("::")[-1]] = ("namespace", "::".join(path.split("::")[:-1]))
        for name in re.findall(r"\benum\s+(?:class\s+)?(\w+)\s*(?::[^{;]+)?\{", text):
            kinds.setdefault(name, ("enum", space))
        for name in re.findall(r"\b(?:class|struct)\s+(?:ORVMOTION_\w+\s+)?(\w+)\b[^;]*?\{", text):
            kinds.setdefault(name, ("class", space))
    return kinds


def mentions(source):
    """(file, text of each backticked span) of README.md and docs/*.md."""
    files = [os.path.join(source, "README.md")]
    files += sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    for path in files:
        with open(path, encoding="utf-8") as file:
            text = file.read()
        # Code blocks are compiled elsewhere (README's) or are other languages.
        text = re.sub(r"^```.*?^```", "", text, flags=re.M | re.S)
        for span in re.findall(r"`([^`\n]+)`", text):
            yield os.path.relpath(path, source), span


def probes(source, kinds):
    """One using-declaration per qualified name of the interface: (file, name, code)."""
    seen = set()
    for path, span in mentions(source):
        for match in QUALIFIED.finditer(span):
            if span[match.end():].startswith("..."):
                continue  # a family of names (`Capabilities::Check...`), not one name
            qualifier = match.group(1)[:-2]
            if qualifier.startswith(API):
                qualifier = qualifier[len(API) + 2:]
            parts = qualifier.split("::") if qualifier else []
            if (parts and parts[0] not in kinds) or (qualifier, match.group(2)) in seen:
                continue
            seen.add((qualifier, match.group(2)))
            space = kinds[parts[0]][1] if parts else ""
            full = "::".join(["", API] + ([space] if space else []) + parts)
            name = f"{full}::{match.group(2)}"
            last = kinds.get(parts[-1], ("class", ""))[0] if parts else "namespace"
            if last == "class":
                code = f"struct Probe{len(seen)} : {full} {{ using {name}; }};"
            else:
                code = f"namespace probe{len(seen)} {{ using {name}; }}"
            yield path, "::".join(parts + [match.group(2)]), code


def unknown_calls(source, headers):
    """Calls README names without their class that no public header declares."""
    declared = "\n".join(headers.values())
    missing = []
    for path, span in mentions(source):
        name = span.strip().removesuffix("()")
        if path == "README.md" and VERB_CALL.match(span.strip()) and \
                not re.search(rf"\b{name}\s*\(", declared):
            missing.append((path, name))
    return sorted(set(missing))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    include = os.path.join(arguments.source, "include")
    headers = {}
    for path in sorted(glob.glob(os.path.join(include, "orvmotion", "*.h"))):
        with open(path, encoding="utf-8") as file:
            headers[os.path.basename(path)] = file.read()
    found = list(probes(arguments.source, public_kinds(headers)))
    lines = [f"#include <orvmotion/{name}>" for name in headers]
    first = len(lines) + 1
    lines += [code for _, _, code in found]
    os.makedirs(arguments.work, exist_ok=True)
    probe = os.path.join(arguments.work, "doc_names_probe.cpp")
    with open(probe, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    result = subprocess.run(
        [arguments.compiler, "-std=c++20", "-fsyntax-only", "-I", include, probe],
        capture_output=True, text=True, timeout=120)
    errors = re.findall(rf"^{re.escape(probe)}:(\d+):\d+: error", result.stderr, re.M)
    failed = sorted({int(n) for n in errors})
    problems = [f"{found[n - first][0]}: {found[n - first][1]} is not in the public headers"
                for n in failed if n >= first]
    if result.returncode != 0 and not problems:
        problems.append("the probe does not compile:\n" + result.stderr)
    problems += [f"{path}: {name} is declared in no public header" for path, name in
                 unknown_calls(arguments.source, headers)]
    for problem in problems:
        print(problem)
    print(f"{len(found)} qualified names checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
