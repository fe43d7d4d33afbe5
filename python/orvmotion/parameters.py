"""Parameter blocks with snake_case fields, made from the C++ structures of the binding.

Each class is a dataclass whose fields are the C++ members in snake_case
(`axisParamEX` is `axis_param_ex`), in member order, starting at the C++ defaults:

    flat = FlatSearch(x_axis_id=1, y_axis_id=2, axis_param_ex=30)
    flat.to_cpp()          # an Alignment.FlatParameter with the same values

Each class's docstring lists its fields with the unit and rule of the library's field table
(orvmotion/ParameterFields.h), the one table the checks, the tool and the web view use.
"""

from __future__ import annotations

import dataclasses
import re
from typing import Any

from ._orvmotion import Alignment, AngleAdjustment, Profile

_WORD = re.compile(r"[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|\d+")


def snake_case(name: str) -> str:
    """`xAxisID` -> `x_axis_id`, `tiltParamATx` -> `tilt_param_a_tx`, `MMF` -> `mmf`."""
    words = _WORD.findall(name)
    joined = "_".join(word.lower() for word in words)
    # digits stay with the word before them: stageAxisID1 -> stage_axis_id1
    return re.sub(r"_(\d+)", r"\1", joined)


def _to_cpp(self: Any) -> Any:
    values = {member: getattr(self, field) for field, member in self._members.items()}
    return self._cpp(**values)


def _from_cpp(cls: Any, value: Any) -> Any:
    return cls(**{field: getattr(value, member) for field, member in cls._members.items()})


def _described(cpp: type, member: str) -> str:
    """The unit and rule the library's field table gives the member, from its attribute."""
    text = (getattr(cpp, member).__doc__ or "").strip()
    return f"{member}; {text}" if text else member


def _make(name: str, cpp: type, doc: str) -> type:
    defaults = cpp()
    members = {snake_case(member): member for member in cpp._fields}  # type: ignore[attr-defined]
    fields = [(field, type(getattr(defaults, member)),
               dataclasses.field(default=getattr(defaults, member)))
              for field, member in members.items()]
    described = [f"    {field}: {_described(cpp, member)}" for field, member in members.items()]
    made = dataclasses.make_dataclass(name, fields, namespace={
        "__doc__": doc + f"\n\nThe members of C++ `{cpp.__qualname__}` in snake_case, with"
                   " their unit and rule:\n\n" + "\n".join(described),
        "_cpp": cpp,
        "_members": members,
        "to_cpp": _to_cpp,
        "from_cpp": classmethod(_from_cpp),
    })
    made.__module__ = __name__
    return made


SingleSearch = _make("SingleSearch", Alignment.SingleParameter,
                     "A single search: one search axis.")
FlatSearch = _make("FlatSearch", Alignment.FlatParameter,
                   "A flat search on two axes.")
FocusSearch = _make("FocusSearch", Alignment.FocusParameter,
                    "A focus search on three axes.")
LoopBackSearch = _make("LoopBackSearch", Alignment.LoopBackParameter,
                       "A loop-back search.")
TwoChRotationSearch = _make("TwoChRotationSearch", Alignment.TwoChRotationParameter,
                            "A two-channel rotation search.")
MMFRotationSearch = _make("MMFRotationSearch", Alignment.MMFRotationParameter,
                          "A multi-mode-fibre rotation search.")
AngleAdjust = _make("AngleAdjust", AngleAdjustment.AngleAdjustParameter,
                    "An angle adjustment: Z to contact, then the tilts.")
ProfileScan = _make("ProfileScan", Profile.ProfileParameter, "A profile scan.")
RotationCenter = _make("RotationCenter", Alignment.RotationCenter,
                       "The stage axes and the centre a rotation turns about.")

__all__ = ["AngleAdjust", "FlatSearch", "FocusSearch", "LoopBackSearch", "MMFRotationSearch",
           "ProfileScan", "RotationCenter", "SingleSearch", "TwoChRotationSearch",
           "snake_case"]
