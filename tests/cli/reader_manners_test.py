"""The command-line reader's manners: one table of command lines with the exit
status, standard output and standard error each must give, then the few
behaviours that a table row cannot show (files written, the JSON record of a
Structured Append sequence, the man page).

Environment: that of reader_contract_test.py, whose helpers this uses, and
ECC200_MAN_PAGE (optional), the man page the build made.
Pictures come from samples/ and from zint, the encoder.
"""
import json
import os
import re
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import reader_contract_test as contract  # noqa: E402
from reader_contract_test import (LAUNCHER, SAMPLE_BMP, SAMPLE_MESSAGE, SAMPLE_PNG, ZINT,  # noqa: E402
                                  Scratch, blank_bmp, json_lines, missing_file, needs_zint, run,
                                  symbols_bmp, text_file, zint_picture)

MAN_PAGE = os.environ.get("ECC200_MAN_PAGE")
TRY_HELP = b"\nTry 'ecc200 --help'.\n"

# Texts that the plain output converts: ISO/IEC 8859-1 without an ECI, UTF-8
# under ECI 26, bytes without a character set under ECI 899.
LATIN1_DATA = "Grüße".encode("iso-8859-1")
UTF8_TEXT = "Grüße, € and ✓"
BINARY_DATA = b"A\x80\xff\x00B\n\x1b"
# Control characters, a backslash and Latin-1 letters for the 'FILE: message'
# lines; read as ISO/IEC 8859-1, \x85 is the C1 control U+0085.
AWKWARD_DATA = b"two\nlines\x00\tback\\slash\x7f\x85\xe9"
AWKWARD_LINE = b"two\\nlines\\u0000\\tback\\\\slash\\u007f\\u0085\xc3\xa9"
SA_PARTS = [b"first part, ", b"second part, ", b"last part"]


def usage_error(reason):
    """Standard error of a usage error: one line naming it, then the hint."""
    return re.compile(b"\\Aecc200: " + reason + re.escape(TRY_HELP) + b"\\Z")


def whole(text):
    """A pattern that matches exactly text."""
    return re.compile(b"\\A" + re.escape(text) + b"\\Z")


def too_large_bmp(name):
    """A 24-bit BMP header for 20000 x 20000 pixels and no pixels: refused
    from its header, before anything is allocated."""
    header = (b"BM" + struct.pack("<IHHI", 54, 0, 0, 54) +
              struct.pack("<IiiHHIIiiII", 40, 20000, 20000, 1, 24, 0, 0, 2835, 2835, 0, 0))
    path = Scratch.path(name)
    with open(path, "wb") as f:
        f.write(header)
    return path


def unreadable_file(name):
    """A picture whose permissions let nobody read it, or None where the
    reader's process would read it all the same (root, Windows)."""
    if LAUNCHER or os.name != "posix" or os.geteuid() == 0:
        return None
    path = Scratch.path(name)
    with open(SAMPLE_PNG, "rb") as source, open(path, "wb") as copy:
        copy.write(source.read())
    os.chmod(path, 0)
    return path


def data_picture(name, data, *options):
    return zint_picture(name, data, list(options))


class CommandLines(unittest.TestCase):
    """Each row: arguments, exit status, standard output, standard error.
    Output and error are patterns (re, bytes) that must match the whole
    stream; b"" means the stream stays empty."""

    @classmethod
    def setUpClass(cls):
        cls.missing = missing_file("missing.png")
        cls.folder = os.path.dirname(Scratch.path("any"))
        cls.notes = text_file("notes.png")
        cls.blank = blank_bmp("blank-manners.bmp")
        cls.big = too_large_bmp("big.bmp")
        cls.locked = unreadable_file("locked.png")
        cls.out = Scratch.path("marked.png")

    def check(self, rows):
        for args, status, out, err in rows:
            with self.subTest(args=args):
                got_status, got_out, got_err = run(args)
                for expected, got in ((out, got_out), (err, got_err)):
                    if isinstance(expected, bytes):
                        self.assertEqual(got, expected, (got_status, got_out, got_err))
                    else:
                        self.assertRegex(got, expected, (got_status, got_out, got_err))
                self.assertEqual(got_status, status, (got_out, got_err))

    def test_usage_errors_and_option_forms(self):
        sample = SAMPLE_MESSAGE + b"\n"
        e = re.escape
        rows = [
            # A usage error: one line that names the mistake, the hint, status 2.
            ([], 2, b"", usage_error(b"no FILE given")),
            (["-t", "-5", SAMPLE_PNG], 2, b"", usage_error(b"invalid time limit '-5' .*")),
            (["--timeout=-1", "-T", "0", SAMPLE_BMP], 2, b"", usage_error(b"invalid time limit '-1' .*")),
            (["-t"], 2, b"", usage_error(b"option '-t' needs a value")),
            (["--timeout"], 2, b"", usage_error(b"option '--timeout' needs a value")),
            (["-n", "many", SAMPLE_PNG], 2, b"", usage_error(b"invalid symbol count 'many' .*")),
            (["--json=yes", SAMPLE_PNG], 2, b"", usage_error(b"option '--json' takes no value")),
            (["-jx", SAMPLE_PNG], 2, b"", usage_error(b"unknown option '-x'")),
            (["--jsn", SAMPLE_PNG], 2, b"", usage_error(b"unknown option '--jsn'")),
            (["--bytes", SAMPLE_PNG, SAMPLE_BMP], 2, b"", usage_error(b"--bytes takes one FILE .*")),
            (["--annotate", Scratch.path("marked.jpg"), SAMPLE_PNG], 2, b"",
             usage_error(b"--annotate '.*marked\\.jpg': .* must end in \\.png")),
            (["--annotate", Scratch.path("marked"), SAMPLE_PNG], 2, b"",
             usage_error(b"--annotate '.*marked': .* must end in \\.png")),
            # Short options bundled and with values attached, long ones with '='.
            (["-t500", SAMPLE_PNG], 0, sample, b""),
            (["-T128", SAMPLE_BMP], 0, sample, b""),
            (["-jt", "3000", SAMPLE_PNG], 0, re.compile(b'\\A\\{"file":.*"text":"' + SAMPLE_MESSAGE + b'"'), b""),
            (["--timeout=3000", "--effort=fast", SAMPLE_PNG], 0, sample, b""),
            # -- ends the options; the rest are files.
            (["--", "-t500"], 2, b"", whole(b"ecc200: -t500: cannot open: No such file or directory\n")),
            # Files that cannot be read: the reason, in the system's words.
            ([self.missing], 2, b"",
             whole(b"ecc200: " + self.missing.encode() + b": cannot open: No such file or directory\n")),
            ([self.folder], 2, b"", whole(b"ecc200: " + self.folder.encode() + b": cannot open: Is a directory\n")),
            (["-T", "0", self.folder], 2, b"",
             whole(b"ecc200: " + self.folder.encode() + b": cannot open: Is a directory\n")),
            ([self.notes], 2, b"", whole(b"ecc200: " + self.notes.encode() + b": not a picture file that can be loaded\n")),
            ([self.big], 2, b"", whole(b"ecc200: " + self.big.encode() + b": picture too large\n")),
            # The exports' BMP reader says so in its own words.
            (["-T", "0", self.missing], 2, b"", whole(b"can't open " + self.missing.encode() + b"\n")),
            ([self.blank], 1, b"", whole(b"ecc200: no symbol found in " + self.blank.encode() + b"\n")),
            # A picture is still written when nothing is found, and that is said.
            (["--annotate", self.out, self.blank], 1, b"",
             re.compile(b"\\Aecc200: no symbol found in " + e(self.blank.encode()) + b"\n" +
                        b"ecc200: " + e(self.out.encode()) + b": the picture written with no symbol marked\n\\Z")),
        ]
        if self.locked is not None:
            rows.append(([self.locked], 2, b"",
                         whole(b"ecc200: " + self.locked.encode() + b": cannot open: Permission denied\n")))
        self.check(rows)

    @needs_zint
    def test_text_bytes_and_escaping(self):
        latin1 = data_picture("latin1", LATIN1_DATA, "--binary")
        utf8 = data_picture("utf8", UTF8_TEXT.encode(), "--eci=26")
        binary = data_picture("binary", BINARY_DATA, "--binary", "--eci=899")
        awkward = data_picture("awkward-line", AWKWARD_DATA, "--binary")
        pair = symbols_bmp("pair-manners.bmp", [("left", 20, 20), ("right", 100, 40)], 180, 110)
        name = b"ecc200: " + re.escape(binary.encode())
        rows = [
            # The text, in UTF-8, by the symbol's ECIs (ISO/IEC 8859-1 without one).
            ([latin1], 0, "Grüße\n".encode(), b""),
            ([utf8], 0, (UTF8_TEXT + "\n").encode(), b""),
            # --bytes and --exact: the data bytes exactly.
            (["--bytes", latin1], 0, LATIN1_DATA + b"\n", b""),
            (["--exact", latin1], 0, LATIN1_DATA + b"\n", b""),
            (["--bytes", binary], 0, BINARY_DATA + b"\n", b""),
            # No text in its character set: the bytes, and a note.
            ([binary], 0, BINARY_DATA + b"\n",
             re.compile(b"\\A" + name + b": message not text in its character set \\(ECI 899\\), printed as bytes\n\\Z")),
            # With several files one line per symbol, its control characters escaped.
            ([awkward, latin1], 0, awkward.encode() + b": " + AWKWARD_LINE + b"\n" +
             latin1.encode() + b": " + "Grüße\n".encode(), b""),
            ([binary, SAMPLE_PNG], 0,
             binary.encode() + b": A\x80\xff\\u0000B\\n\\u001b\n" + SAMPLE_PNG.encode() + b": " + SAMPLE_MESSAGE + b"\n",
             re.compile(b"\\A" + name + b": message not text .*, printed as bytes\n\\Z")),
            # Bundled short options with an attached value.
            (["-n2", pair], 0, b"left\nright\n", b""),
            (["-jn0", pair], 0, re.compile(b'"symbols":\\[\\{"hex":"6c656674".*\\},\\{"hex":"7269676874".*\\}\\],"ms"'), b""),
        ]
        self.check(rows)

    @needs_zint
    def test_structured_append_across_files(self):
        parts = [data_picture("sa%d" % (k + 1), data, "--structapp=%d,3,1234" % (k + 1))
                 for k, data in enumerate(SA_PARTS)]
        whole_message = b"".join(SA_PARTS)
        lines = [p.encode() + b": " + d + b"\n" for p, d in zip(parts, SA_PARTS)]
        rows = [
            # Joined in position order whatever the order of the files.
            (parts, 0, re.compile(re.escape(b"".join(lines)) + b"structured append \\d+: " +
                                  re.escape(whole_message) + b"\n\\Z"), b""),
            ([parts[2], parts[0], parts[1]], 0,
             re.compile(re.escape(lines[2] + lines[0] + lines[1]) + b"structured append \\d+: " +
                        re.escape(whole_message) + b"\n\\Z"), b""),
            # A part missing: no joined message, the positions found, status 1.
            ([parts[2], parts[0]], 1, lines[2] + lines[0],
             re.compile(b"\\Aecc200: structured append \\d+: parts 1, 3 of 3 found; missing 2\n\\Z")),
            ([parts[1]], 1, SA_PARTS[1] + b"\n",
             re.compile(b"\\Aecc200: structured append \\d+: part 2 of 3 found; missing 1, 3\n\\Z")),
        ]
        self.check(rows)


@needs_zint
class StructuredAppendJson(unittest.TestCase):
    def test_one_record_for_the_sequence_after_the_files(self):
        parts = [data_picture("saj%d" % (k + 1), data, "--structapp=%d,3,2100" % (k + 1))
                 for k, data in enumerate(SA_PARTS)]
        order = [parts[1], parts[2], parts[0]]
        status, out, err = run(["--json"] + order)
        self.assertEqual((status, err), (0, b""))
        records = json_lines(out)
        self.assertEqual([r["file"] for r in records[:3]], order)
        file_id = records[0]["symbols"][0]["structured_append"]["file_id"]
        whole_message = b"".join(SA_PARTS)
        self.assertEqual(records[3], {"structured_append": {
            "file_id": file_id, "count": 3, "positions": [1, 2, 3], "missing": [], "conflicting": [],
            "complete": True, "text": whole_message.decode(), "hex": whole_message.hex(),
            "length": len(whole_message), "gs1_data": None,
            "parts": [{"file": parts[0], "position": 1}, {"file": parts[1], "position": 2},
                      {"file": parts[2], "position": 3}]}})

        status, out, err = run(["--json", parts[0], parts[2]])
        self.assertEqual(status, 1)
        sequence = json_lines(out)[2]["structured_append"]
        self.assertEqual((sequence["positions"], sequence["missing"], sequence["complete"]), ([1, 3], [2], False))
        self.assertEqual((sequence["text"], sequence["hex"], sequence["length"]), (None, None, None))
        self.assertIn(b"parts 1, 3 of 3 found; missing 2", err)

    def test_the_top_level_fields_are_the_first_symbols(self):
        utf8 = data_picture("utf8-json", UTF8_TEXT.encode(), "--eci=26")
        binary = data_picture("binary-json", BINARY_DATA, "--binary", "--eci=899")
        status, out, _ = run(["--json", utf8, binary])
        self.assertEqual(status, 0)
        for record in json_lines(out):
            first = record["symbols"][0]
            for field in ("text", "hex", "length"):
                self.assertEqual(record[field], first[field], field)
        self.assertEqual([r["text"] for r in json_lines(out)], [UTF8_TEXT, None])


class FilesWritten(unittest.TestCase):
    def test_annotate_writes_the_name_given(self):
        out = Scratch.path("marked-as-named.png")
        for path in (out, out + ".png"):
            if os.path.exists(path):
                os.remove(path)
        self.assertEqual(run(["--annotate", out, SAMPLE_PNG]), (0, SAMPLE_MESSAGE + b"\n", b""))
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertFalse(os.path.exists(out + ".png"))

    def test_a_refused_annotate_name_writes_nothing(self):
        out = missing_file("refused.jpg")
        self.assertEqual(run(["--annotate", out, SAMPLE_PNG])[0], 2)
        self.assertFalse(os.path.exists(out))

    def test_no_symbol_still_writes_the_picture(self):
        out = missing_file("nothing-marked.png")
        blank = blank_bmp("blank-annotated.bmp")
        self.assertEqual(run(["--annotate", out, blank])[0], 1)
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")


class HelpAndManPage(unittest.TestCase):
    def test_help_points_scripts_to_json(self):
        status, out, err = run(["--help"])
        self.assertEqual((status, err), (0, b""))
        self.assertRegex(out, b"-j, --json +[^\n]*\n? *[^\n]*scripts")
        self.assertIn(b"--bytes", out)

    @unittest.skipUnless(MAN_PAGE, "the build names no man page")
    def test_the_man_page_has_every_option_of_the_help(self):
        _, out, _ = run(["--help"])
        with open(MAN_PAGE, encoding="utf-8") as f:
            page = f.read()
        self.assertTrue(page.startswith(".TH ECC200 1 "), page[:80])
        # Every option line of the help is an entry of the page, hyphens escaped.
        terms = re.findall(rb"^ {2,6}(-[^ ].*?)  ", out, re.MULTILINE)
        self.assertIn(b"-j, --json", terms)
        for term in terms:
            self.assertIn(".TP\n\\fB" + term.decode().replace("-", "\\-") + "\\fR\n", page)


def tearDownModule():
    contract.tearDownModule()


if __name__ == "__main__":
    unittest.main()
