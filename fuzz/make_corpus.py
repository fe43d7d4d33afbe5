#!/usr/bin/env python3
"""Writes the committed seed corpora of the fuzz targets (run from anywhere; the files
are small and deterministic, so running it again changes nothing)."""

import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
CONTROLLER = bytes([127, 0, 0, 1, 1, 1])
CLIENT = bytes([10, 0, 0, 5, 1, 1])
PLC_PORT = 851
CLIENT_PORT = 32905

READ_DEVICE_INFO, READ, WRITE, READ_STATE, WRITE_CONTROL, ADD_NOTE, DEL_NOTE, READ_WRITE = (
    1, 2, 3, 4, 5, 6, 7, 9)


def ams(target, tport, source, sport, command, flags, data, invoke, error=0, reserved=0,
        tcp_length=None, data_length=None):
    length = 32 + len(data) if tcp_length is None else tcp_length
    n = len(data) if data_length is None else data_length
    return (struct.pack("<HI", reserved, length) + target + struct.pack("<H", tport) + source +
            struct.pack("<HHHIII", sport, command, flags, n, error, invoke) + data)


def answer(command, data, invoke=1, **kw):
    return ams(CLIENT, CLIENT_PORT, CONTROLLER, PLC_PORT, command, 0x0005, data, invoke, **kw)


def request(command, data, invoke=1, **kw):
    return ams(CONTROLLER, PLC_PORT, CLIENT, CLIENT_PORT, command, 0x0004, data, invoke, **kw)


def u32(*values):
    return struct.pack("<" + "I" * len(values), *values)


def name(text, pad=None):
    raw = text.encode() + b"\0"
    return raw if pad is None else raw.ljust(pad, b"\0")


def answers():
    handle = answer(READ_WRITE, u32(0, 4, 0x1234))
    status = answer(READ, u32(0, 440) + bytes(range(256)) + bytes(184), invoke=2)
    release = answer(WRITE, u32(0), invoke=3)
    info = bytearray(102)
    info[2:4] = struct.pack("<H", 12)
    info[10:16] = b"1.3.11"
    system_info = answer(READ, u32(0, 102) + bytes(info), invoke=2)
    seeds = {
        "handle": handle,
        "read_status": status,
        "release": release,
        "read_system_info": system_info,
        "write_ok": answer(WRITE, u32(0)),
        "read_state": answer(READ_STATE, u32(0) + struct.pack("<HH", 5, 0)),
        "device_info": answer(READ_DEVICE_INFO, u32(0) + bytes([3, 1]) +
                              struct.pack("<H", 4024) + b"Plc30 App".ljust(16, b"\0")),
        "symbol_not_found": answer(READ_WRITE, u32(0x710, 0)),
        "size_error": answer(READ, u32(0x705, 0)),
        "router_error": answer(READ, b"", error=0x745),
        "router_error_with_data": answer(READ, u32(0, 4, 9), error=0x7),
        "result_only_read": answer(READ, u32(0)),
        "empty_data": answer(WRITE, b""),
        "read_length_beyond_data": answer(READ, u32(0, 1000) + bytes(16)),
        "read_length_max": answer(READ, u32(0, 0xFFFFFFFF) + bytes(8)),
        "short_data": answer(READ, u32(0, 8) + bytes(8)),
        "request_flags": ams(CLIENT, CLIENT_PORT, CONTROLLER, PLC_PORT, READ, 0x0004,
                             u32(0, 4, 1), 1),
        "unknown_command": answer(0x55, u32(0, 1, 2)),
        "three_in_a_row": handle + status + release,
        "handle_split_after_header": handle + status[:20],
        "truncated_3": handle[:3],
        "truncated_6": handle[:6],
        "truncated_20": handle[:20],
        "truncated_38": handle[:38],
        "truncated_mid_data": status[:100],
        "length_below_32": answer(WRITE, u32(0), tcp_length=31),
        "length_zero": answer(WRITE, b"", tcp_length=0),
        "length_huge": answer(READ, u32(0, 4), tcp_length=0xFFFFFFF0),
        "length_9mib": answer(READ, u32(0, 4), tcp_length=9 * 1024 * 1024),
        "length_40k_short": answer(READ, u32(0, 40000), tcp_length=32 + 40008),
        "data_length_disagrees": answer(READ, u32(0, 4, 7), data_length=200),
        "router_frame": answer(WRITE, u32(0), reserved=0x1000),
        "good_then_garbage": handle + b"\xff" * 40,
        "wrong_sender": ams(CLIENT, CLIENT_PORT, bytes(6), PLC_PORT, READ_WRITE, 0x0005,
                            u32(0, 4, 1), 1),
        "profile_packet_4k": answer(READ, u32(0, 4000) + bytes(4000)),
    }
    return seeds


def requests():
    handle = request(READ_WRITE, u32(0xF003, 0, 4, 29) + name("Main.machine.aggregateStatus"))
    read = request(READ, u32(0xF005, 0x1234, 440), invoke=2)
    release = request(WRITE, u32(0xF006, 0, 4, 0x1234), invoke=3)
    command = request(WRITE, u32(0xF005, 0x99, 16) + struct.pack("<HHId", 1, 3, 0, 10.0))
    seeds = {
        "handle_by_name": handle,
        "read_by_handle": read,
        "release": release,
        "command_write": command,
        "handle_padded_100": request(READ_WRITE, u32(0xF003, 0, 4, 100) +
                                     name("Main.machine.mProfileDataStructList[1][1]", 100)),
        "handle_no_nul": request(READ_WRITE, u32(0xF003, 0, 4, 23) +
                                 b"Main.machine.systemInfo"),
        "handle_empty_name": request(READ_WRITE, u32(0xF003, 0, 4, 0)),
        "handle_read_length_0": request(READ_WRITE, u32(0xF003, 0, 0, 24) +
                                        name("Main.machine.systemInfo")),
        "value_by_name": request(READ_WRITE, u32(0xF004, 0, 102, 24) +
                                 name("Main.machine.systemInfo")),
        "readwrite_on_value": request(READ_WRITE, u32(0xF005, 1, 4, 4, 0)),
        "read_state": request(READ_STATE, b""),
        "device_info": request(READ_DEVICE_INFO, b""),
        "write_control": request(WRITE_CONTROL, struct.pack("<HHI", 5, 0, 0)),
        "add_notification": request(ADD_NOTE, u32(0xF005, 1, 4, 3, 0, 0) + bytes(16)),
        "delete_notification": request(DEL_NOTE, u32(7)),
        "unknown_command": request(0x77, u32(1, 2, 3)),
        "router_port_connect": struct.pack("<HI", 0x1000, 2) + b"\0\0",
        "sequence": handle + read + release,
        "read_huge_length": request(READ, u32(0xF005, 1, 0xFFFFFFFF)),
        "write_length_beyond_data": request(WRITE, u32(0xF005, 1, 4000) + bytes(16)),
        "readwrite_length_beyond_data": request(READ_WRITE, u32(0xF003, 0, 4, 0xFFFFFFFF) +
                                                b"Main"),
        "read_short_fields": request(READ, u32(0xF005, 1)),
        "write_no_fields": request(WRITE, b""),
        "truncated_3": handle[:3],
        "truncated_6": handle[:6],
        "truncated_37": handle[:37],
        "truncated_mid_name": handle[:50],
        "length_below_32": request(WRITE, u32(0), tcp_length=12),
        "length_zero": request(WRITE, b"", tcp_length=0),
        "length_huge": request(READ, u32(0xF005, 1, 4), tcp_length=0xFFFFFFFF),
        "length_2mib": request(READ, u32(0xF005, 1, 4), tcp_length=2 * 1024 * 1024),
        "data_length_disagrees": request(READ, u32(0xF005, 1, 4), data_length=1000),
        "good_then_garbage": command + b"\x00\x00\x10\x00\x00\x00" + bytes(20),
        "response_flags": ams(CONTROLLER, PLC_PORT, CLIENT, CLIENT_PORT, READ, 0x0005,
                              u32(0xF005, 1, 4), 1),
        "wrong_port": ams(CONTROLLER, 852, CLIENT, CLIENT_PORT, READ, 0x0004,
                          u32(0xF005, 1, 4), 1),
    }
    return seeds


def discovery():
    """Datagrams of the UDP discovery service, answers and requests."""
    def header(invoke, service, netid, count):
        return struct.pack("<III", 0x71146603, invoke, service) + netid + struct.pack(
            "<HI", 10000, count)

    def tag(ident, value):
        return struct.pack("<HH", ident, len(value)) + value

    def text(ident, value):
        return tag(ident, value.encode() + b"\0")

    plc = bytes([5, 80, 201, 232, 1, 1])
    os_version = (struct.pack("<IIIII", 276, 10, 0, 19045, 2) + "SP1".encode("utf-16-le") +
                  b"\0\0")
    return {
        "identify_answer": header(7, 0x80000001, plc, 4) + text(5, "CX-12AB34") +
        tag(4, os_version) + tag(3, bytes([3, 1, 0xB8, 0x0F])) + text(18, "a" * 64),
        "add_route_answer": header(8, 0x80000006, plc, 1) + tag(1, struct.pack("<I", 0x704)),
        "add_route_request": header(9, 6, CLIENT, 6) + text(12, "bench") + tag(7, CLIENT) +
        text(13, "Administrator") + text(2, "pw") + text(5, "10.0.0.5") +
        tag(9, struct.pack("<I", 1)),
        "identify_request": header(1, 1, bytes(6), 0),
    }


def link_records():
    """Layout bits, a systemInfo record, then the bytes that follow it (status image, profile
    header and data at once)."""
    def info(version, axes=12, alignments=2, meters=4, profiles=1, adjusts=1, din=2, dout=2,
             ain=4, aout=4):
        record = bytearray(102)
        struct.pack_into("<HHHH", record, 2, axes, alignments, meters, profiles)
        record[10:10 + len(version)] = version
        struct.pack_into("<HHHHH", record, 92, adjusts, din, dout, ain, aout)
        return bytes(record)

    def status_image(size):
        return bytes((7 * i + 3) & 0xFF for i in range(size))

    def flat_header(total):
        return struct.pack("<hhh6xhhI", 1, 2, 3, 4, 5, total)

    def unit_header(total):
        return struct.pack("<hhhhh2xI", 1, 2, 3, 4, 5, total)

    def points(count, size):
        return b"".join(struct.pack("<" + "d" * (size // 8), *([float(i)] * (size // 8)))
                        for i in range(count))

    return {
        "status_1_3_11": bytes([3]) + info(b"1.3.11") + status_image(440),
        "status_1_3_0": bytes([1]) + info(b"1.3.0") + status_image(408),
        "status_1_2_0": bytes([0]) + info(b"1.2.0", adjusts=0, din=0, dout=0, ain=0, aout=0) +
        status_image(336),
        "status_short": bytes([3]) + info(b"1.3.11") + status_image(8),
        "counts_at_bound": bytes([3]) + info(b"1.3.11", *([255] * 9)) + status_image(17608),
        "counts_absurd": bytes([3]) + info(b"1.3.11", *([65535] * 9)) + status_image(64),
        "version_no_nul": bytes([3]) + info(b"v" + b"9" * 81),
        "version_long_pieces": bytes([3]) + info(b"99999999999999999999.70000.1.2.3.4.5"),
        "info_short": bytes([3]) + info(b"1.3.11")[:40],
        "profile_unit_header": bytes([3]) + info(b"1.3.11", 0, 0, 0, 0, 0, 0, 0, 0, 0) +
        unit_header(2500) + points(20, 40),
        "profile_flat_header": bytes([0]) + info(b"1.2.0", 0, 0, 0, 0, 0, 0, 0, 0, 0) +
        flat_header(30) + points(30, 64),
        "profile_total_max": bytes([0]) + info(b"1.2.0", 0, 0, 0, 0, 0, 0, 0, 0, 0) +
        flat_header(0xFFFFFFFF) + unit_header(0xFFFFFFFF)[:16] + points(4, 64),
    }


def tls_connect_info():
    def message(flags, error=0, user=b"", password=b"", host=b"station", length=None):
        total = 64 + len(user) + len(password) if length is None else length
        head = (struct.pack("<HHBB", total, flags, 1, error) + CLIENT +
                bytes([len(user), len(password)]) + bytes(18) + host.ljust(32, b"\0")[:32])
        return head + user + password

    return {
        "request": message(0),
        "answer_allowed": message(0x03, host=b"CX-1234"),
        "answer_unknown_user": message(0x01, error=4),
        "add_remote": message(0x80, user=b"Administrator", password=b"1"),
        "host_full": message(0x10, host=b"h" * 32),
        "unpaired": message(0x80, user=b"user"),
        "length_short": message(0, length=63),
        "length_long": message(0, length=513),
        "truncated": message(0x03)[:40],
    }


def notifications():
    def stamp(time, *samples):
        body = struct.pack("<QI", time, len(samples))
        for handle, value in samples:
            body += u32(handle, len(value)) + value
        return body

    def frame(*stamps, length=None):
        body = u32(len(stamps)) + b"".join(stamps)
        return u32(len(body) if length is None else length) + body

    now = 133_500_000_000_000_000
    return {
        "one_sample": frame(stamp(now, (1, bytes(8)))),
        "stamps_and_handles": frame(stamp(now, (1, b"ab"), (2, b"cdef")), stamp(now + 10, (1, b"gh"))),
        "empty_stamp": frame(stamp(now)),
        "length_beyond": frame(stamp(now, (1, b"ab")), length=4096),
        "length_short": frame(stamp(now, (1, b"abcd")), length=10),
        "value_cut": frame(stamp(now, (1, b"abcd")))[:-2],
        "huge_counts": u32(24, 0xFFFFFFFF) + struct.pack("<QI", now, 0xFFFFFFFF) + u32(1, 0),
        "status_size": frame(stamp(now, (3, bytes(408)))),
    }


def web_requests():
    token = b"fuzz-token-0123456789abcdef"  # the fuzzer's server wants this one

    def http(head, body=b""):
        return head.replace(b"\n", b"\r\n") + b"\r\n" + body

    control = b'{"axis":1,"to":12.5,"relative":false}'
    return {
        "get_info": http(b"GET /api/info HTTP/1.1\nHost: 127.0.0.1:8080\n"),
        "get_query": http(b"GET /api/recording?kind=profile&unit=2&format=csv HTTP/1.1\n"
                          b"Host: localhost:8080\nOrigin: http://localhost:8080\n"),
        "post_control": http(b"POST /api/control/move HTTP/1.1\nHost: 127.0.0.1:8080\n"
                             b"Origin: http://127.0.0.1:8080\nContent-Type: application/json\n"
                             b"X-Orvmotion-Token: " + token + b"\n"
                             b"Content-Length: %d\n" % len(control), control),
        "post_chunked": http(b"POST /api/control/stop-all HTTP/1.1\nHost: 127.0.0.1:8080\n"
                             b"Transfer-Encoding: chunked\nContent-Type: application/json\n",
                             b"2\r\n{}\r\n0\r\n\r\n"),
        "post_foreign": http(b"POST /api/control/align/start HTTP/1.1\nHost: evil.example:8080\n"
                             b"Sec-Fetch-Site: cross-site\nContent-Type: text/plain\n"
                             b"Content-Length: 2\n", b"{}"),
        "head_cut": b"GET /api/info HTTP/1.1\r\nHost: 127.0.0.1:80",
    }


def write(directory, seeds):
    out = HERE / directory / "corpus"
    out.mkdir(parents=True, exist_ok=True)
    for key, data in seeds.items():
        (out / (key + ".bin")).write_bytes(data)


if __name__ == "__main__":
    write("frame_reader", answers())
    write("request_parser", requests())
    write("discovery", discovery())
    write("link_records", link_records())
    write("tls_connect_info", tls_connect_info())
    write("notification_frame", notifications())
    write("web_request", web_requests())
