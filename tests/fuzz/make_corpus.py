#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into tests/fuzz/corpus/<target>/.

The seeds are whole, valid examples of what each reader takes (and a few
near misses), so the fuzzers start from the interesting shapes; run it again
after changing a format. Deterministic: the same files every time."""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(22)


def record(seed):
    r = random.Random(seed)
    data = bytearray(r.randrange(0, 128) for _ in range(1024))
    data[402:418] = b"Seed Program %03d" % (seed % 1000)
    data[426] = seed % 10
    return bytes(data)


def packed(rec):
    out = bytearray()
    for g in range(0, 1024, 7):
        group = rec[g:g + 7]
        top = 0
        for i, b in enumerate(group):
            top |= ((b >> 7) & 1) << i
        out.append(top)
        out.extend(b & 0x7F for b in group)
    return bytes(out[:1171]).ljust(1171, b"\0")


def edit_buffer(rec):
    return b"\xf0\x01\x2b\x03" + packed(rec) + b"\xf7"


def program_dump(bank, slot, rec):
    return bytes([0xF0, 0x01, 0x2B, 0x02, bank, slot]) + packed(rec) + b"\xf7"


def library(records):
    return b"Tarsk  Libr >" + b"".join(records) + b"< Tarsk  Libr"


def fxp(rec):
    return b"Prophet12TonvexSettingsVersion100" + rec


def fxb(entries, rec, index, bypass=None):
    body = b"".join(entries).ljust(99 * 1024, b"\0")
    chunk = b"Prophet12TonvexBankVersion100" + body + rec + bytes([index])
    return chunk if bypass is None else chunk + b"TonvexBypass" + bytes([bypass])


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


a, b, c = record(1), record(2), record(3)
few = [record(10 + k) for k in range(3)]

files = {
    "program.p12p": edit_buffer(a),
    "program-dump.syx": program_dump(4, 7, b),
    "junk-around.p12p": b"abc" + edit_buffer(c) + b"tail",
    "bank-3.p12b": b"".join(program_dump(0, k, r) for k, r in enumerate(few)),
    "bank-stray.p12b": program_dump(0, 0, a) + b"\x01\x02\x03\x04\x05" + program_dump(0, 1, b)[:600] + program_dump(0, 2, c),
    "library-3.p12l": library(few),
    "library-cut.p12l": library(few)[:2500],
    "preset.fxp": fxp(a),
    "preset-bank.fxb": fxb(few, b, 2),
}

for name, data in files.items():
    write("program_files_fuzz", name, data)
    write("p12tool_fuzz", name, data)

write("library_fuzz", "library-3.p12l", library(few))
write("library_fuzz", "library-empty.p12l", library([]))
write("library_fuzz", "bank-3.p12b", files["bank-3.p12b"])

write("state_chunks_fuzz", "project-bypassed", fxb(few, a, 5, 1))
write("state_chunks_fuzz", "project-earlier-build", fxb(few, a, 5))
write("state_chunks_fuzz", "program-chunk", fxp(b))
write("state_chunks_fuzz", "project-cut", fxb(few, a, 5)[:101405])

write("sysex_stream_fuzz", "edit-buffer", edit_buffer(a))
write("sysex_stream_fuzz", "program-dump", program_dump(2, 16, b))
write("sysex_stream_fuzz", "globals", b"\xf0\x01\x2b\x0f" + bytes(range(60)) + b"\xf7")
write("sysex_stream_fuzz", "identity", b"\xf0\x7e\x00\x06\x02\x01\x2b\x01\x00\x00\xf7")
write("sysex_stream_fuzz", "nrpn-and-notes",
      b"\xb0\x63\x00\xb0\x62\x55\xb0\x06\x00\xb0\x26\x40\x90\x3c\x64\x3e\x64\x80\x3c\x00\xb0\x20\x02\xc0\x05\xe0\x00\x40\xd0\x20")
write("sysex_stream_fuzz", "cut-then-whole", program_dump(1, 1, c)[:700] + b"\xf8" + edit_buffer(a))

write("nrpn_fuzz", "sequence", bytes(rng.randrange(256) for _ in range(64)))

write("program_packing_fuzz", "record", record(7) + packed(record(8)))

write("data_files_fuzz", "ports", b"In A\x0fOut B\x10NONE\x11" b"1\x12")
write("data_files_fuzz", "ports-odd", b"XYZ\x0f")
write("data_files_fuzz", "ports-overlong", b"\xc1\x91 \x0fp NE\x12")
write("data_files_fuzz", "settings", bytes([255, 255, 255, 100, 0, 0, 3, 1]) + bytes(60) + b"\0\0\x01\x4d" + bytes(328))
write("data_files_fuzz", "layout", bytes([0, 10, 0, 20, 4, 0, 3, 0] + [0] * 16 + [3, 232, 2, 238]) + bytes(72))
store = b"Proph12 Data>" + b"".join(bytes([k % 256]) * 1024 for k in range(8 * 99)) + b"<Proph12 Data"
write("bank_store_fuzz", "bank-store", store)
write("bank_store_fuzz", "bank-store-cut", store[:13 + 3 * 99 * 1024 + 500])
write("data_files_fuzz", "last-program", fxp(c))
