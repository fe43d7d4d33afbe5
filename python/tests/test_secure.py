"""Secure ADS from Python against the in-process virtual controller over loopback TLS:
a pre-shared key, self-signed certificates pinned by fingerprint, and refusals that raise
SecureLinkError with their own code while the controller sees no AMS request. Keys and
certificates are made by the openssl program at test time."""

import hashlib
import pathlib
import ssl
import struct
import subprocess

import pytest

import orvmotion
import orvmotion.sim

KEY_HEX = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"


def secret_file(folder, name, text, mode=0o600):
    path = folder / name
    path.write_text(text + "\n")
    path.chmod(mode)
    return path


def certificate(folder, name):
    """A self-signed certificate and its key (mode 600); returns (cert, key, SHA-256)."""
    cert, key = folder / f"{name}.pem", folder / f"{name}.key"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                    f"/CN={name}", "-keyout", str(key), "-out", str(cert)],
                   check=True, capture_output=True, timeout=60)
    key.chmod(0o600)
    der = ssl.PEM_cert_to_DER_cert(cert.read_text())
    return cert, key, hashlib.sha256(der).hexdigest()


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    return tmp_path_factory.mktemp("secure")


@pytest.fixture(scope="module")
def psk_controller(folder):
    key_file = secret_file(folder, "controller-psk.key", KEY_HEX)
    with orvmotion.sim.VirtualController(net_id="127.0.0.5.1.1", secure_listen="127.0.0.1:0",
                                         psk_identity="STATION-7",
                                         psk_key_file=str(key_file)) as controller:
        yield controller


def received_ams(controller):
    return [entry for entry in controller.journal() if entry["kind"] in ("read", "write")]


def test_the_refusals_raise_their_own_code_and_the_controller_sees_no_request(
        folder, psk_controller):
    wrong = secret_file(folder, "wrong.key", "ff" * 32)
    readable = secret_file(folder, "readable.key", KEY_HEX, mode=0o644)
    cases = [
        (orvmotion.PresharedKey("station-7", key_file=wrong), 0x1602, "tls"),
        (orvmotion.PresharedKey("station-7", key_file=readable), 0x160D, "tls"),
    ]
    psk_controller.clear_journal()
    for way, code, step in cases:
        with pytest.raises(orvmotion.SecureLinkError) as refused:
            orvmotion.connect(psk_controller.net_id, "127.0.0.1", psk_controller.secure_port,
                              timeout=5.0, secure=way)
        assert (refused.value.code, refused.value.step) == (code, step), refused.value
        assert refused.value.name and KEY_HEX not in str(refused.value)
        assert isinstance(refused.value, orvmotion.LinkError)
    assert received_ams(psk_controller) == []


def test_a_link_over_a_preshared_key_carries_commands(folder, psk_controller):
    key_file = secret_file(folder, "station-psk.key", KEY_HEX)
    # The identity in another case: the key is derived from it upper-cased.
    way = orvmotion.PresharedKey("station-7", key_file=key_file)
    psk_controller.clear_journal()
    with orvmotion.connect(psk_controller.net_id, "127.0.0.1", psk_controller.secure_port,
                           timeout=10.0, secure=way) as ctl:
        assert ctl.version == "1.3.11"
        ctl.io.set_analog_output(1, 2.5)
    written = [entry["bytes"] for entry in received_ams(psk_controller)
               if entry["kind"] == "write"]
    assert any(struct.pack("<d", 2.5) in data for data in written)
    assert psk_controller.connection_count() >= 1


def test_self_signed_certificates_with_the_controllers_fingerprint_pinned(folder):
    plc_cert, plc_key, plc_fingerprint = certificate(folder, "plc")
    station_cert, station_key, station_fingerprint = certificate(folder, "station")
    with orvmotion.sim.VirtualController(net_id="127.0.0.6.1.1", secure_listen="127.0.0.1:0",
                                         cert=str(plc_cert), key=str(plc_key),
                                         trust_fingerprint=[station_fingerprint]) as controller:
        # pinned to another certificate than the controller's
        with pytest.raises(orvmotion.SecureLinkError) as refused:
            orvmotion.connect(controller.net_id, "127.0.0.1", controller.secure_port,
                              secure=orvmotion.SelfSigned(station_cert, station_key,
                                                          station_fingerprint))
        assert refused.value.code == 0x1605
        assert received_ams(controller) == []
        pinned = orvmotion.SelfSigned(pathlib.Path(station_cert), station_key,
                                      plc_fingerprint.upper())
        with orvmotion.connect(controller.net_id, "127.0.0.1", controller.secure_port,
                               timeout=10.0, secure=pinned) as ctl:
            assert ctl.connected
            ctl.io.set_analog_output(2, -1.5)
        assert any(struct.pack("<d", -1.5) in entry["bytes"]
                   for entry in received_ams(controller) if entry["kind"] == "write")


def test_the_binding_names_a_field_that_cannot_work_and_the_controller_checks_its_options(
        folder):
    route = orvmotion.Ads.SecureRoute(host="127.0.0.1", auth=orvmotion.Ads.SecureAuth.SelfSigned,
                                      certificateFile="c.pem", keyFile="k.pem",
                                      fingerprint="AB:CD")
    with pytest.raises(ValueError, match="fingerprint"):
        orvmotion.Ads.AddSecureRoute("127.0.0.7.1.1", route)
    assert orvmotion.Ads.SecureAdsAvailable()
    readable = secret_file(folder, "sim-readable.key", KEY_HEX, mode=0o644)
    for options in ({"psk_identity": "X", "psk_key_file": str(readable)},
                    {"psk_identity": "X"},
                    {"cert": "c.pem"},
                    {"psk_identity": "X", "psk_key_file": str(readable),
                     "secure_listen": "127.0.0.1"}):
        options.setdefault("secure_listen", "127.0.0.1:0")
        with pytest.raises(ValueError):
            orvmotion.sim.VirtualController(start=False, **options)
    with pytest.raises(ValueError, match="secure_listen"):
        orvmotion.sim.VirtualController(start=False, psk_identity="X")
