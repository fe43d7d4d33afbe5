"""Secure ADS from Python: AMS inside TLS 1.2, by default on port 8016.

    way = orvmotion.PresharedKey("STATION-7", key_file="/etc/orvmotion/psk.key")
    with orvmotion.connect("192.168.0.10.1.1", "192.168.0.10", secure=way) as ctl:
        ...

A way names files, never secrets: the library reads the key or password when it connects,
from a regular file that neither group nor others may read (no symbolic link followed), and
wipes its copy after the handshake. There is never a fallback to plain ADS; a refused
connection raises `SecureLinkError` with the code that names the cause (0x1601 to 0x160F,
`orvmotion.Ads.kSecureErr...` in C++).
"""

from __future__ import annotations

import dataclasses
import os
from typing import Optional, Union

from . import _orvmotion as _b
from .errors import LinkError

Path = Union[str, "os.PathLike[str]"]


class SecureLinkError(LinkError):
    """A secure connection attempt failed: `.code` (0x1602 a refused PSK, 0x1605 another
    certificate than the pinned one, ...) and `.name` say why, `.step` where ("tcp", "tls"
    or "connect-info")."""

    def __init__(self, message: str, code: int, name: str, step: str) -> None:
        super().__init__(message, code, name)
        self.step = step


def _file(path: Optional[Path]) -> str:
    return "" if path is None else os.fspath(path)


@dataclasses.dataclass
class PresharedKey:
    """A pre-shared key: the identity, and a file with the key (64 hex digits) or with the
    password it is derived from (the identity upper-cased first unless `case_sensitive`).

    `host_name` is announced to the controller (default: this computer's name);
    `route_user` with `route_password_file` asks it to add a route for this station."""

    identity: str
    key_file: Optional[Path] = None
    password_file: Optional[Path] = None
    case_sensitive: bool = False
    host_name: str = ""
    route_user: str = ""
    route_password_file: Optional[Path] = None

    def _fill(self, route: _b.Ads.SecureRoute) -> None:
        route.auth = _b.Ads.SecureAuth.PresharedKey
        route.pskIdentity = self.identity
        route.pskKeyFile = _file(self.key_file)
        route.pskPasswordFile = _file(self.password_file)
        route.pskIdentityCaseSensitive = self.case_sensitive


@dataclasses.dataclass
class SelfSigned:
    """This station's certificate and key (PEM files); the controller's certificate pinned
    by its SHA-256 fingerprint (64 hex digits, colons and case do not matter). `host_name`,
    `route_user`, `route_password_file` as for `PresharedKey`."""

    certificate: Path
    key: Path
    fingerprint: str
    host_name: str = ""
    route_user: str = ""
    route_password_file: Optional[Path] = None

    def _fill(self, route: _b.Ads.SecureRoute) -> None:
        route.auth = _b.Ads.SecureAuth.SelfSigned
        route.certificateFile = _file(self.certificate)
        route.keyFile = _file(self.key)
        route.fingerprint = self.fingerprint


@dataclasses.dataclass
class SharedCa:
    """This station's certificate and key and the CA that signed both sides' certificates;
    with `check_common_name` the controller's common name must be `common_name` (default:
    the host connected to) and ours the announced `host_name`. `route_user`,
    `route_password_file` as for `PresharedKey`."""

    certificate: Path
    key: Path
    ca: Path
    check_common_name: bool = True
    common_name: str = ""
    host_name: str = ""
    route_user: str = ""
    route_password_file: Optional[Path] = None

    def _fill(self, route: _b.Ads.SecureRoute) -> None:
        route.auth = _b.Ads.SecureAuth.SharedCa
        route.certificateFile = _file(self.certificate)
        route.keyFile = _file(self.key)
        route.caFile = _file(self.ca)
        route.checkCommonName = self.check_common_name
        route.commonName = self.common_name


SecureWay = Union[PresharedKey, SelfSigned, SharedCa]


def secure_route(host: str, port: int, way: SecureWay) -> _b.Ads.SecureRoute:
    """The C++-named `Ads.SecureRoute` for `way` to host:port."""
    route = _b.Ads.SecureRoute(host=host, tcpPort=port)
    way._fill(route)
    route.hostName = way.host_name
    route.addRemote = bool(way.route_user or way.route_password_file is not None)
    route.routeUser = way.route_user
    route.routePasswordFile = _file(way.route_password_file)
    return route


def probe(net_id: object, timeout: float) -> None:
    """One attempt on the secure route of `net_id`; raises SecureLinkError when it fails."""
    found = _b.Ads.ProbeSecureRoute(net_id, int(round(timeout * 1000)))
    if found.result == 0:
        return
    code = int(found.result)
    name = str(_b.Diagnostics.AdsErrorName(code))
    raise SecureLinkError(f"secure connection failed at {found.failedStep}: {found.detail} "
                          f"({name}, 0x{code:X})", code, name, str(found.failedStep))
