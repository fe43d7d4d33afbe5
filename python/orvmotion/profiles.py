"""Recorded profiles with named columns: the names (and units) the tool's CSV uses."""

from __future__ import annotations

from typing import Any

import numpy

from . import _orvmotion as _b


class Recording:
    """A whole recorded profile.

    `points` is a structured float64 array whose fields are named after what the kind
    records, with the unit in the name (`x_um`, `power_dBm`, `analog_V` for the searches);
    `columns` lists them in order, `header` maps the five header names to their values.
    """

    def __init__(self, kind: str, points: numpy.ndarray, header: dict, packets: int) -> None:
        self.kind = kind
        self.points = points
        self.header = header
        self.packets = packets

    @property
    def columns(self) -> tuple:
        return tuple(self.points.dtype.names or ())

    def __len__(self) -> int:
        return len(self.points)

    def __getitem__(self, column: str) -> numpy.ndarray:
        return self.points[column]

    def __repr__(self) -> str:
        return (f"Recording({self.kind}, {len(self)} points, columns={self.columns}, "
                f"header={self.header})")

    def to_pandas(self) -> Any:
        """The points as a pandas DataFrame (needs pandas, e.g. Debian's python3-pandas)."""
        import pandas  # only when asked: pandas is optional

        return pandas.DataFrame(self.points)


def named_recording(fetched: Any, kind: str) -> Recording:
    header_names, column_names = _b.ProfileColumnsOf(kind)
    named = numpy.dtype([(name, "<f8") for name in column_names])
    points = fetched.points.view(named)
    header = dict(zip(header_names, fetched.headerValues))
    return Recording(kind, points, header, int(fetched.packetCount))
