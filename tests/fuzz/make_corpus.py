#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into tests/fuzz/corpus/<target>/: small valid
inputs that reach the main paths, for the fuzzer to start from and for the regression run to
replay. Reproducers of findings are kept beside them under names of their own (crash-*,
finding-*) and are not touched. Run from anywhere: python3 tests/fuzz/make_corpus.py"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CORPUS = HERE / "corpus"

# The message stream's table of known codes, in the order of kKnownCodes.
CODES = """DESTROY_OBJECT CREATE_BLANK EXPAND_MACRO GET_PAYMENT_CODES GET_MACRO_HELP GET_TYPE_OPTION
GET_BLANK_DATA GET_PROPERTY SET_PROPERTY IS_AVAILABLE IS_LETTER_ENABLED HAS_CALL RESOLVE_NUMBER
REFRESH_STATE REFRESH_FIELDS TICK EVENT_17 CALL_ATTACHED CALL_DETACHED CALL_CHANGED
CALL_DATA_CHANGED CALL_STATE_CHANGED CALL_EVENT CALL_CONNECTED GET_DIAL_ADDRESSES EVENT_20 EVENT_21
TIME_WARNING EVENT_23 EVENT_24 EVENT_25 EVENT_26 EVENT_27 SHOW_BLANK HIDE_BLANK GET_TEXT_ITEM
GET_LETTER_TEXT EVENT_2C CALL_EVENT_2D GET_AUX_VALUE CAN_ARCHIVE CAN_ANNUL CAN_DEFER ARCHIVE ANNUL
DEFER INT_LIST GET_AUX_CODE CAN_USE_CALL SHOW_BLANK_RECORD HIDE_FORM GET_FORM_ORIGIN
DESCRIBE_BLANK_DATA""".split()
CODE = {name: i for i, name in enumerate(CODES)}

# Handle picks: the pool starts with call A, call B, the connection, the session and the host
# blank; the two live blanks follow.
CALL_A, CALL_B, CONNECTION, SESSION, HOST_BLANK, BLANK_NEW, BLANK_STORED = range(1, 8)
# Record fixups: a pooled handle at 9 (bit 0, pool index from bit 2 on).
AT9_CALL_A, AT9_CALL_B, AT9_NEW_BLANK = 0x01, 0x05, 0x01 | (5 << 2)
END = 0xFF
# Code bytes that call PT_Finalize and PT_Initialize instead of sending a message.
FINALIZE, INITIALIZE = bytes([0xFE]), bytes([0xFD])

# Scenario byte: call A (1) and B (4) present, a connection (8), an input zone (0x10).
EXCHANGE = 0x01 | 0x04 | 0x08 | 0x10


def msg(code, handle, payload=b"", fixups=0, extra=0):
    """A message of the code's own size (plus `extra`), its payload from offset 9."""
    return bytes([CODE[code], handle, 16 + extra]) + struct.pack("<H", len(payload)) + payload + bytes([fixups])


def sized(code, handle, size, payload=b"", fixups=0):
    return bytes([CODE[code], handle, 0xC0]) + struct.pack("<HH", size, len(payload)) + payload + bytes([fixups])


def nil(code, handle):
    return bytes([CODE[code], handle, 0])


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def stream(messages, answers=b""):
    """The messages at the front, scripted answers (zeros) after them, and `answers` read from
    the very end backwards: the first request is answered by the last byte."""
    return bytes([EXCHANGE]) + b"".join(messages) + bytes([END]) + bytes(1500) + answers[::-1]


def message_stream_seeds():
    talk = i32(4, 4, 21, 65)  # PM_SET_PROPERTY: talk duration, 4 bytes at 21
    yield "new_order_archived", stream([
        msg("CALL_ATTACHED", BLANK_NEW, fixups=AT9_CALL_A),
        msg("CALL_CONNECTED", BLANK_NEW, fixups=AT9_CALL_A),
        msg("CALL_ATTACHED", BLANK_NEW, fixups=AT9_CALL_B),
        msg("CALL_CONNECTED", BLANK_NEW, fixups=AT9_CALL_B),
        sized("SET_PROPERTY", BLANK_NEW, 25, talk),
        msg("TIME_WARNING", BLANK_NEW), msg("TICK", BLANK_NEW),
        msg("CALL_STATE_CHANGED", BLANK_NEW, fixups=AT9_CALL_A),
        msg("ARCHIVE", BLANK_NEW), sized("GET_BLANK_DATA", BLANK_NEW, 13 + 4096, i32(4096)),
        msg("DESTROY_OBJECT", BLANK_NEW)])
    yield "stored_order_annulled", stream([
        msg("CAN_ANNUL", BLANK_STORED), msg("ANNUL", BLANK_STORED), msg("SHOW_BLANK", BLANK_STORED),
        msg("REFRESH_FIELDS", BLANK_STORED), msg("HIDE_BLANK", BLANK_STORED),
        sized("GET_BLANK_DATA", BLANK_STORED, 13 + 4096, i32(4096))])
    yield "queries", stream([msg(name, BLANK_NEW) for name in (
        "IS_AVAILABLE", "IS_LETTER_ENABLED", "HAS_CALL", "RESOLVE_NUMBER", "GET_TEXT_ITEM", "GET_LETTER_TEXT",
        "GET_AUX_VALUE", "CAN_ARCHIVE", "CAN_DEFER", "GET_AUX_CODE", "GET_DIAL_ADDRESSES", "REFRESH_STATE")]
        + [msg("GET_PROPERTY", BLANK_NEW, i32(p, 256, 21)) for p in range(2, 19)])
    yield "events", stream([msg(name, BLANK_NEW, fixups=AT9_CALL_A) for name in (
        "EVENT_17", "CALL_CHANGED", "CALL_DATA_CHANGED", "CALL_EVENT", "EVENT_20", "EVENT_21", "EVENT_23",
        "EVENT_24", "EVENT_25", "EVENT_26", "EVENT_27", "EVENT_2C", "CALL_EVENT_2D", "INT_LIST",
        "CAN_USE_CALL", "CALL_DETACHED", "DEFER")])
    text = b"ServNotes=A1\r\nlocalPhone=1234\r\ndestPhones=5551\r\n\0"
    create = i32(0x0B05, 0x5E55, 7, 3, 0, 0)
    yield "system_and_window", stream([
        msg("CREATE_BLANK", 0, create), msg("SHOW_BLANK", 8),
        msg("GET_TYPE_OPTION", 0, i32(1)), sized("GET_PAYMENT_CODES", 0, 29, i32(4)),
        sized("GET_MACRO_HELP", 0, 1045, i32(0, 1024, 21)),
        sized("EXPAND_MACRO", 0, 322, i32(0) + b"NORDER".ljust(41, b"\0") + i32(256, 66, 0), fixups=AT9_NEW_BLANK),
        sized("SHOW_BLANK_RECORD", 0, 21 + len(text), i32(0, len(text), 21) + text),
        msg("GET_FORM_ORIGIN", 0), nil("HIDE_FORM", 0),
        sized("DESCRIBE_BLANK_DATA", 0, 1046 + len(text), bytes(1029) + i32(len(text), 1046) + text),
        msg("DESTROY_OBJECT", 8), msg("DESTROY_OBJECT", CALL_A)])
    # The host destroys the blank from inside its first request of the archive, and sends a
    # second annulment from inside the first one's.
    yield "nested_destroy_in_archive", stream([
        msg("ARCHIVE", BLANK_NEW), msg("DESTROY_OBJECT", BLANK_NEW), msg("REFRESH_STATE", BLANK_NEW)],
        answers=bytes([0x08]))
    yield "nested_annul_in_annul", stream([
        msg("CALL_CONNECTED", BLANK_NEW, fixups=AT9_CALL_A), msg("ANNUL", BLANK_NEW), msg("ANNUL", BLANK_NEW)],
        answers=bytes([0, 0, 0, 0, 0x08]))
    # The host shuts the plug-in down from inside the archive's first request, then starts it
    # again; and tries to start it afresh from inside a connection's request.
    yield "nested_finalize_in_archive", stream([
        msg("ARCHIVE", BLANK_NEW), FINALIZE, msg("REFRESH_STATE", BLANK_NEW), INITIALIZE,
        msg("CAN_ANNUL", BLANK_NEW)],
        answers=bytes([0x08]))
    yield "nested_initialize_in_connect", stream([
        msg("CALL_CONNECTED", BLANK_NEW, fixups=AT9_CALL_A), INITIALIZE, msg("ANNUL", BLANK_NEW)],
        answers=bytes([0x08]))
    # A host that refuses, answers bare, writes reply bytes, raises.
    yield "hostile_answers", stream([
        msg("CALL_ATTACHED", BLANK_NEW, fixups=AT9_CALL_A), msg("CALL_CONNECTED", BLANK_NEW, fixups=AT9_CALL_A),
        msg("ARCHIVE", BLANK_NEW)],
        answers=bytes([1, 2, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0x24, 0, 0, 4, 0xAB, 5, 0x10, 0x34]))
    yield "lying_records", stream([
        sized("CREATE_BLANK", 0, 37, i32(0x0B05, 0x5E55, 7, 3, 5000, 30)),
        sized("GET_BLANK_DATA", BLANK_NEW, 14, i32(100000)),
        sized("SET_PROPERTY", BLANK_NEW, 21, i32(4, 4, 19)),
        sized("DESCRIBE_BLANK_DATA", 0, 1046, bytes(1029) + i32(-1, 2000000000)),
        sized("SHOW_BLANK_RECORD", 0, 21, i32(0, 50, 10)),
        sized("CALL_ATTACHED", BLANK_NEW, 3), nil("ARCHIVE", BLANK_NEW),
        bytes([250, BLANK_NEW, 0]) + i32(0x7FFF0001)])


def read(path):
    return (ROOT / path).read_bytes()


def stored_data_seeds():
    sample = (b"0=0\r\n1=1234\r\n2=20240315094000\r\n3=20240315094000\r\n50=20240315100500\r\n99.-1=3\r\n"
              b"99.-10=42\r\n99.-11=42\r\n99.-12=0\r\n14=65\r\nH.Count=2\r\nH.0=20240315094000 Created 42\r\n"
              b"H.1=20240315100500 Executed\r\nServNotes=A1,B2\r\nInputZoneID=5\r\nInputZoneName=Tver\r\n"
              b"AccountCurrID=2\r\nAccountCurrName=USD\r\n17.Count=3\r\n17.0=a\r\n17.2=b\r\n"
              b"F.Count=3\r\nF.0=Account_Status=ACTIVE\r\nF.2=Balance=1,00\r\nnumLKB=3\r\n"
              b"destPhones=5551,5552\r\nlocalPhone=1234\r\nActualDur=65\r\n")
    closed = sample.replace(b"99.-1=3", b"99.-1=5").replace(b"99.-12=0", b"99.-12=20240315101000")
    yield "with_host_blank", bytes([0x01 | (40 << 2)]) + sample
    yield "view_only", bytes([0x02]) + sample
    yield "closed_order", bytes([0x01]) + closed
    yield "fresh_keys", bytes([0x01]) + b"InputZoneID=-1\r\nAccountCurrID=-1\r\nnumLKB=-1\r\nActualDur=0\r\n"
    yield "empty", bytes([0x01])
    yield "odd_lines", bytes([0x03]) + b"=\r\n\r\nH.Count=99999\r\nH.5=x\r\n17.Count=-3\r\nF.Count=2\r\nF.1=%\r\n2=99999999999999\r\n"


def supplied_files_seeds():
    yield "translation", b"\0" + (b"[Messages]\r\n0001=\"Order %d\\n\"\r\n0002=\\tTab\r\n"
                                  b"[Common]\r\nCharSet=204\r\n[fmServiceMTF]\r\nCaption=Service\r\n"
                                  b"lblChannel.Caption=Line\r\ntbsPages.Tabs=One,Two,Three\r\n")
    yield "host_ini", b"\1" + b"; host settings\r\n[Debug]\r\npt_Service.so=\r\n[Main]\r\nKey = 12\r\n"
    yield "nfo_resource", b"\2" + read("resources/TEMPLATE_HTML_1280/PT_SERVICE_NFO.html")
    yield "nfo_formats", b"\2" + b"%Account_Summ[%.2f] %Last_Service_Time[dd.mm.yyyy] %% %Account_Status[ %Name"
    for name in ("ShowListForm", "fmCustomMTF"):
        yield "layout_" + name, b"\3" + read("resources/FORM/%s.txt" % name)
    yield "layout_over_base", b"\4" + read("resources/FORM/fmServiceMTF.txt")


def main():
    for target, seeds in (("message_stream", message_stream_seeds), ("stored_data", stored_data_seeds),
                          ("supplied_files", supplied_files_seeds)):
        folder = CORPUS / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds():
            (folder / ("seed-" + name)).write_bytes(data)


if __name__ == "__main__":
    main()
