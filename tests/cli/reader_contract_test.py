"""The command-line reader's contract, run as a user runs it.

Environment: ECC200_CLI (the reader), ECC200_VERSION (the project version),
ECC200_SAMPLE_DIR (samples/), ECC200_SCRATCH (a directory for test files),
ECC200_ZINT (optional, the zint program; default "zint" on PATH),
ECC200_CLI_LAUNCHER (optional, a program that runs the reader, such as wine).
Pictures come from samples/ and from zint, the encoder.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = os.environ["ECC200_CLI"]
LAUNCHER = [os.environ["ECC200_CLI_LAUNCHER"]] if os.environ.get("ECC200_CLI_LAUNCHER") else []
VERSION = os.environ["ECC200_VERSION"]
SAMPLES = os.environ["ECC200_SAMPLE_DIR"]
SAMPLE_BMP = os.path.join(SAMPLES, "sample.bmp")
SAMPLE_PNG = os.path.join(SAMPLES, "sample.png")
SAMPLE_MESSAGE = b"Hello from ecc200"
ZINT = os.environ.get("ECC200_ZINT") or shutil.which("zint")

# A GS1 symbol: FNC1 in first position, two element strings separated by FNC1.
# With upper-case data zint encodes the second FNC1 inside C40. FNC1 adds no
# bytes to the message, and the library writes no text for it on any stream
# (it once wrote "FNC1 (?)" on standard output).
# The full reader transmits the separating FNC1 as GS; --exact, like the
# library's exports, leaves it out.
GS1_DATA = "[10]ABCDEFGHIJKL[21]MNOPQRSTUV"
GS1_MESSAGE = b"10ABCDEFGHIJKL\x1d21MNOPQRSTUV"
# The plain output of a GS1 symbol: its elements in the human-readable form.
GS1_ELEMENTS = b"(10)ABCDEFGHIJKL(21)MNOPQRSTUV"
GS1_PLAIN = b"10ABCDEFGHIJKL21MNOPQRSTUV"
FNC1_TEXT = b"FNC1 (?)"

# Bytes that JSON and a terminal must treat with care.
AWKWARD_BYTES = b'A\x00\x01\n\t"\\/\x7f\x80\x9f\xa0\xe9\xffZ'


def run(args, stderr=subprocess.PIPE):
    """Runs the reader (no shell); returns (exit status, stdout, stderr)."""
    done = subprocess.run(LAUNCHER + [CLI] + list(args), stdout=subprocess.PIPE, stderr=stderr, timeout=120)
    # Standard output is binary on every platform; standard error is text,
    # with "\r\n" line ends on Windows.
    err = done.stderr.replace(b"\r\n", b"\n") if done.stderr is not None else None
    return done.returncode, done.stdout, err


class Scratch:
    directory = None

    @classmethod
    def path(cls, name):
        if cls.directory is None:
            root = os.environ.get("ECC200_SCRATCH") or None
            if root:
                os.makedirs(root, exist_ok=True)
            cls.directory = tempfile.mkdtemp(prefix="reader-", dir=root)
        return os.path.join(cls.directory, name)


def zint_picture(name, data, extra=(), filetype="png"):
    """A zint-rendered picture with quiet zones; data is bytes, passed through a file."""
    data_path = Scratch.path(name + ".data")
    with open(data_path, "wb") as f:
        f.write(data)
    out = Scratch.path(name + "." + filetype)
    subprocess.run([ZINT, "-b", "71", "--quietzones", "--scale=3", "--filetype=" + filetype,
                    "-o", out, "-i", data_path] + list(extra),
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return out


def bmp24_file(name, grey_rows, width):
    """Writes a 24-bit bottom-up BMP file of grey levels (rows top first); returns the path."""
    pad = b"\x00" * ((4 - width * 3 % 4) % 4)
    body = b"".join(bytes(v for v in row for _ in range(3)) + pad for row in reversed(grey_rows))
    height = len(grey_rows)
    header = (b"BM" + (54 + len(body)).to_bytes(4, "little") + b"\0\0\0\0" +
              (54).to_bytes(4, "little") + (40).to_bytes(4, "little") +
              width.to_bytes(4, "little") + height.to_bytes(4, "little") +
              (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + b"\0" * 4 +
              len(body).to_bytes(4, "little") + (2835).to_bytes(4, "little") * 2 + b"\0" * 8)
    path = Scratch.path(name)
    with open(path, "wb") as f:
        f.write(header + body)
    return path


def blank_bmp(name, width=120, height=90):
    """An all-white 24-bit bottom-up BMP file: a readable picture without a symbol."""
    return bmp24_file(name, [[255] * width for _ in range(height)], width)


def text_file(name):
    path = Scratch.path(name)
    with open(path, "w") as f:
        f.write("not a picture\n")
    return path


def zint_modules(data, extra=()):
    """The module matrix of a zint symbol (extra: zint's options, such as
    "--vers=4"): rows of 0/1, top row first."""
    done = subprocess.run([ZINT, "-b", "71", "--dump"] + list(extra) + ["-d", data], check=True,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    rows = []
    for line in done.stdout.decode().split("\n"):
        if not line.strip():
            continue
        bits = "".join(format(int(word, 16), "0%db" % (4 * len(word))) for word in line.split())
        rows.append(bits)
    # Hex words pad the last one; the true width is that of the solid bottom row.
    width = len(rows[-1].rstrip("0"))
    return [[int(b) for b in row[:width]] for row in rows]


def symbols_bmp(name, placements, width, height, module=4):
    """A 24-bit BMP file, white, with each (data, left, top) symbol painted in
    black at module pixels a module; returns the path."""
    pixels = [[255] * width for _ in range(height)]
    for data, left, top in placements:
        for r, row in enumerate(zint_modules(data)):
            for c, dark in enumerate(row):
                if dark:
                    for y in range(top + r * module, top + (r + 1) * module):
                        for x in range(left + c * module, left + (c + 1) * module):
                            pixels[y][x] = 0
    return bmp24_file(name, pixels, width)


def missing_file(name):
    path = Scratch.path(name)
    if os.path.exists(path):
        os.remove(path)
    return path


def json_lines(out):
    """Parses standard output as JSON lines; every line must be one object."""
    text = out.decode("utf-8")
    assert text.endswith("\n"), text
    return [json.loads(line) for line in text[:-1].split("\n")]


needs_zint = unittest.skipUnless(ZINT, "zint is not installed: the zint-rendered cases are skipped")


class HelpVersionAndUsage(unittest.TestCase):
    def test_help_lists_the_options_on_stdout(self):
        for flag in ("-h", "--help"):
            status, out, err = run([flag])
            self.assertEqual(status, 0)
            self.assertEqual(err, b"")
            self.assertTrue(out.startswith(b"usage: ecc200 [options] FILE...\n"), out)
            for option in (b"--timeout", b"--threshold", b"--json", b"--help", b"--version",
                           b"--exact", b"--max", b"--all", b"--position", b"--annotate",
                           b"--threads", b"--effort", b"--quality"):
                self.assertIn(option, out)

    def test_version_is_the_project_version(self):
        status, out, err = run(["--version"])
        self.assertEqual((status, out, err), (0, ("ecc200 %s\n" % VERSION).encode(), b""))

    def test_usage_errors_exit_with_two_and_explain(self):
        cases = [
            ([], b"no FILE"),
            (["-j"], b"no FILE"),
            (["-t"], b"needs a value"),
            (["--timeout"], b"needs a value"),
            (["-t", "soon", SAMPLE_BMP], b"invalid time limit"),
            (["--threshold=x", SAMPLE_BMP], b"invalid threshold"),
            (["--jsn", SAMPLE_BMP], b"unknown option '--jsn'"),
            (["-x", SAMPLE_BMP, SAMPLE_PNG], b"unknown option '-x'"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                status, out, err = run(args)
                self.assertEqual(status, 2)
                self.assertEqual(out, b"")
                self.assertIn(reason, err)
                # One line naming the mistake and a hint, not the whole help.
                self.assertTrue(err.startswith(b"ecc200: "), err)
                self.assertTrue(err.endswith(b"\nTry 'ecc200 --help'.\n"), err)
                self.assertEqual(err.count(b"\n"), 2, err)

    def test_double_dash_ends_the_options(self):
        name = missing_file("-j")
        status, out, err = run(["--", name])
        self.assertEqual(status, 2)
        self.assertEqual(out, b"")
        self.assertIn(name.encode(), err)


class OneFile(unittest.TestCase):
    def test_message_bytes_then_a_newline(self):
        for args in ([SAMPLE_BMP], [SAMPLE_PNG], ["-T", "0", SAMPLE_BMP],
                     ["--threshold", "128", "--timeout", "3000", SAMPLE_BMP]):
            with self.subTest(args=args):
                status, out, err = run(args)
                self.assertEqual((status, out, err), (0, SAMPLE_MESSAGE + b"\n", b""))

    def test_picture_without_symbol_exits_with_one(self):
        blank = blank_bmp("blank-one.bmp")
        status, out, err = run([blank])
        self.assertEqual((status, out), (1, b""))
        self.assertIn(blank.encode(), err)

    def test_unreadable_files_exit_with_two_and_name_the_file(self):
        missing = missing_file("missing.png")
        text = text_file("notes.png")
        cases = [([missing], missing, b"cannot open: No such file or directory"),
                 (["-T", "0", missing], missing, b"can't open"),
                 ([text], text, b"not a picture"),
                 (["-T", "0", text], text, b"not an uncompressed 24-bit")]
        for args, name, reason in cases:
            with self.subTest(args=args):
                status, out, err = run(args)
                self.assertEqual((status, out), (2, b""))
                self.assertIn(name.encode(), err)
                self.assertIn(reason, err)

    @needs_zint
    def test_every_byte_passes_unchanged(self):
        # The bytes exactly with --bytes; as text (ISO/IEC 8859-1, the symbol
        # names no ECI) in UTF-8 without.
        picture = zint_picture("awkward", AWKWARD_BYTES, ["--binary"])
        status, out, err = run(["--bytes", picture])
        self.assertEqual((status, out, err), (0, AWKWARD_BYTES + b"\n", b""))
        status, out, err = run([picture])
        self.assertEqual((status, out, err), (0, AWKWARD_BYTES.decode("latin-1").encode() + b"\n", b""))

    @needs_zint
    def test_bmp_reader_refuses_other_bmp_kinds(self):
        # zint writes BMP files with a palette, which the picture decoder
        # reads and the library's 24-bit reader does not take.
        picture = zint_picture("palette", b"PALETTE", filetype="bmp")
        self.assertEqual(run([picture])[:2], (0, b"PALETTE\n"))
        status, out, err = run(["-T", "0", picture])
        self.assertEqual((status, out), (2, b""))
        self.assertIn(picture.encode() + b": not an uncompressed 24-bit bottom-up BMP file", err)


@needs_zint
class SeveralFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.first = zint_picture("first", b"first message")
        cls.second = zint_picture("second", b"Second, with a colon: here")

    def test_one_line_per_file_in_the_order_given(self):
        status, out, err = run([self.second, SAMPLE_BMP, self.first, SAMPLE_PNG])
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")
        expected = [self.second.encode() + b": Second, with a colon: here",
                    SAMPLE_BMP.encode() + b": " + SAMPLE_MESSAGE,
                    self.first.encode() + b": first message",
                    SAMPLE_PNG.encode() + b": " + SAMPLE_MESSAGE]
        self.assertEqual(out, b"\n".join(expected) + b"\n")

    def test_a_file_without_symbol_makes_the_status_one(self):
        blank = blank_bmp("blank-several.bmp")
        status, out, err = run([self.first, blank, SAMPLE_BMP])
        self.assertEqual(status, 1)
        self.assertEqual(out, self.first.encode() + b": first message\n" +
                         SAMPLE_BMP.encode() + b": " + SAMPLE_MESSAGE + b"\n")
        self.assertEqual(err, b"ecc200: no symbol found in " + blank.encode() + b"\n")

    def test_an_unreadable_file_makes_the_status_two(self):
        blank = blank_bmp("blank-unreadable.bmp")
        missing = missing_file("gone.bmp")
        status, out, err = run([missing, blank, self.first])
        self.assertEqual(status, 2)
        self.assertEqual(out, self.first.encode() + b": first message\n")
        lines = err.decode().splitlines()
        self.assertEqual(len(lines), 2, err)
        self.assertIn(missing, lines[0])
        self.assertIn(blank, lines[1])

    def test_no_progress_line_when_stderr_is_not_a_terminal(self):
        status, out, err = run([self.first, SAMPLE_BMP, self.second])
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")

    @unittest.skipUnless(sys.platform.startswith("linux") and not LAUNCHER,
                         "needs a pseudo-terminal for the reader itself")
    def test_progress_line_on_a_terminal(self):
        import pty
        leader, follower = pty.openpty()
        try:
            status, out, _ = run([self.first, SAMPLE_BMP, self.second], stderr=follower)
            os.close(follower)
            follower = -1
            shown = b""
            while True:
                try:
                    chunk = os.read(leader, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
        finally:
            os.close(leader)
            if follower >= 0:
                os.close(follower)
        self.assertEqual(status, 0)
        # Standard output is untouched by the display.
        self.assertEqual(out.count(b"\n"), 3)
        self.assertIn(b"1/3 files, 1 decoded", shown)
        self.assertIn(b"3/3 files, 3 decoded", shown)
        self.assertIn(b"files/s", shown)
        # The line is wiped at the end: the last thing shown is a carriage return.
        self.assertTrue(shown.endswith(b"\r"), shown)

    def test_a_single_file_shows_no_progress_even_on_a_terminal(self):
        if not sys.platform.startswith("linux") or LAUNCHER:
            self.skipTest("needs a pseudo-terminal for the reader itself")
        import pty
        leader, follower = pty.openpty()
        try:
            status, out, _ = run([self.first], stderr=follower)
            os.close(follower)
            follower = -1
            os.set_blocking(leader, False)
            try:
                shown = os.read(leader, 4096)
            except (BlockingIOError, OSError):
                shown = b""
        finally:
            os.close(leader)
            if follower >= 0:
                os.close(follower)
        self.assertEqual((status, out, shown), (0, b"first message\n", b""))


class JsonOutput(unittest.TestCase):
    def check_decoded(self, record, path, message):
        self.assertEqual(record["file"], path)
        self.assertIs(record["decoded"], True)
        # Without an ECI the text is the bytes read as ISO/IEC 8859-1; the
        # top-level fields are the first symbol's.
        self.assertEqual(record["text"], message.decode("latin-1"))
        for field in ("text", "hex", "length"):
            self.assertEqual(record[field], record["symbols"][0][field], field)
        self.assertEqual(record["hex"], message.hex())
        self.assertEqual(record["length"], len(message))
        self.assertIsInstance(record["ms"], int)
        self.assertGreaterEqual(record["ms"], 0)
        self.assertNotIn("error", record)

    def test_one_object_per_file_in_order(self):
        blank = blank_bmp("blank-json.bmp")
        missing = missing_file("missing-json.png")
        text = text_file("notes-json.bmp")
        status, out, err = run(["--json", SAMPLE_PNG, blank, missing, text, SAMPLE_BMP])
        self.assertEqual(status, 2)
        records = json_lines(out)
        self.assertEqual([r["file"] for r in records], [SAMPLE_PNG, blank, missing, text, SAMPLE_BMP])
        self.check_decoded(records[0], SAMPLE_PNG, SAMPLE_MESSAGE)
        self.check_decoded(records[4], SAMPLE_BMP, SAMPLE_MESSAGE)
        # Read but not decoded: no error, nothing decoded.
        self.assertIs(records[1]["decoded"], False)
        self.assertNotIn("error", records[1])
        self.assertEqual((records[1]["text"], records[1]["hex"]), (None, None))
        # Cannot be read: the reason.
        for record, reason in ((records[2], "cannot open"), (records[3], "not a picture")):
            self.assertIs(record["decoded"], False)
            self.assertIn(reason, record["error"])
        # Standard error names every file that failed.
        for name in (blank, missing, text):
            self.assertIn(name.encode(), err)

    def test_not_decoded_only_exits_with_one(self):
        status, out, _ = run(["-j", blank_bmp("blank-json-only.bmp")])
        self.assertEqual(status, 1)
        [record] = json_lines(out)
        self.assertIs(record["decoded"], False)
        self.assertNotIn("error", record)

    @needs_zint
    def test_bytes_become_latin1_characters_and_controls_are_escaped(self):
        picture = zint_picture("awkward-json", AWKWARD_BYTES, ["--binary"])
        status, out, err = run(["-j", picture])
        self.assertEqual((status, err), (0, b""))
        # Only the line's end is a raw control byte; the rest is escaped.
        self.assertTrue(all(b >= 0x20 for b in out[:-1]), out)
        [record] = json_lines(out)
        self.check_decoded(record, picture, AWKWARD_BYTES)
        self.assertEqual(record["text"], "A\x00\x01\n\t\"\\/\x7f\x80\x9f\xa0\u00e9\u00ffZ")

    @needs_zint
    def test_file_names_keep_their_utf8(self):
        # Windows file names cannot hold '"'.
        name = "caf\u00e9 \"quoted\"" if not LAUNCHER else "caf\u00e9 d\u00e9j\u00e0"
        picture = zint_picture(name, b"accent")
        status, out, _ = run(["-j", picture])
        self.assertEqual(status, 0)
        [record] = json_lines(out)
        self.assertEqual(record["file"], picture)

    @unittest.skipUnless(os.name == "posix" and not LAUNCHER, "needs byte file names")
    def test_file_names_that_are_not_utf8_read_as_latin1(self):
        name = os.fsencode(Scratch.path("")) + b"caf\xe9-\x80.bmp"
        with open(SAMPLE_BMP, "rb") as source, open(name, "wb") as copy:
            copy.write(source.read())
        done = subprocess.run([CLI, "-j", name], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        [record] = json_lines(done.stdout)
        self.assertEqual(record["file"], name.decode("latin-1"))
        self.assertIn(b"\\u0080", done.stdout)  # a C1 control, escaped

    @needs_zint
    def test_c40_fnc1_writes_nothing_beside_the_json_lines(self):
        picture = zint_picture("gs1", GS1_DATA.encode(), ["--gs1"])
        for args in (["--json", picture], ["--json", picture, SAMPLE_BMP]):
            with self.subTest(args=args):
                status, out, err = run(args)
                self.assertEqual(status, 0)
                records = json_lines(out)
                self.check_decoded(records[0], picture, GS1_MESSAGE)
                self.assertIs(records[0]["symbols"][0]["gs1"], True)
                # Standard output is one JSON object per file and nothing else.
                self.assertEqual(len(records), len(args) - 1)
                self.assertNotIn(FNC1_TEXT, out)
                self.assertNotIn(FNC1_TEXT, err)

    @needs_zint
    def test_c40_fnc1_writes_nothing_beside_the_message(self):
        picture = zint_picture("gs1-text", GS1_DATA.encode(), ["--gs1"])
        status, out, err = run([picture])
        self.assertEqual((status, out), (0, GS1_ELEMENTS + b"\n"))
        self.assertNotIn(FNC1_TEXT, err)
        status, out, err = run(["--bytes", picture])
        self.assertEqual((status, out), (0, GS1_MESSAGE + b"\n"))
        self.assertNotIn(FNC1_TEXT, err)


@needs_zint
class FullReader(unittest.TestCase):
    """What the full reader adds: several symbols, positions, content and
    the annotated picture; --exact keeps the exports' plain bytes."""

    @classmethod
    def setUpClass(cls):
        # Two 12x12 symbols side by side at 4 px a module, the right one lower.
        cls.pair = symbols_bmp("pair.bmp", [("left", 20, 20), ("right", 100, 40)], 180, 110)
        cls.side = len(zint_modules("left"))

    def test_one_symbol_by_default_and_every_one_when_asked(self):
        self.assertEqual(run([self.pair]), (0, b"left\n", b""))
        for args in (["--all"], ["-n", "2"], ["--max=0"], ["-n", "5"]):
            with self.subTest(args=args):
                self.assertEqual(run(args + [self.pair]), (0, b"left\nright\n", b""))
        status, out, _ = run(["--all", self.pair, SAMPLE_BMP])
        self.assertEqual(out, self.pair.encode() + b": left\n" + self.pair.encode() +
                         b": right\n" + SAMPLE_BMP.encode() + b": " + SAMPLE_MESSAGE + b"\n")

    def test_position_gives_size_and_corners_in_picture_pixels(self):
        status, out, err = run(["--all", "--position", self.pair])
        self.assertEqual((status, err), (0, b""))
        lines = out.decode().splitlines()
        self.assertEqual([line.split(": ", 1)[1] for line in lines], ["left", "right"])
        for line, (left, top) in zip(lines, [(20, 20), (100, 40)]):
            size, *corners = line.split(": ", 1)[0].split(" ")
            self.assertEqual(size, "%dx%d" % (self.side, self.side))
            points = [tuple(float(v) for v in c.split(",")) for c in corners]
            edge = 4 * self.side
            expected = [(left, top), (left + edge, top), (left + edge, top + edge), (left, top + edge)]
            for (x, y), (ex, ey) in zip(points, expected):
                # Within a module of the painted outline.
                self.assertLess(abs(x - ex), 4, line)
                self.assertLess(abs(y - ey), 4, line)

    def test_effort_names_the_search_that_read(self):
        for effort, strategy in [("fast", "sparse"), ("balanced", "sparse"), ("thorough", "exact")]:
            with self.subTest(effort=effort):
                status, out, _ = run(["--json", "--effort", effort, self.pair])
                self.assertEqual(status, 0)
                [record] = json_lines(out)
                self.assertEqual(record["symbols"][0]["strategy"], strategy)
        status, out, err = run(["--effort", "hard", self.pair])
        self.assertEqual((status, out), (2, b""))
        self.assertIn(b"unknown effort 'hard'", err)

    def test_json_lists_every_symbol_with_its_fields(self):
        status, out, _ = run(["--json", "--all", self.pair])
        self.assertEqual(status, 0)
        [record] = json_lines(out)
        self.assertEqual(record["status"], "decoded")
        self.assertEqual(record["text"], "left")  # the first symbol, as before
        symbols = record["symbols"]
        self.assertEqual([s["hex"] for s in symbols], [b"left".hex(), b"right".hex()])
        for symbol in symbols:
            self.assertEqual((symbol["rows"], symbol["columns"]), (self.side, self.side))
            self.assertEqual(len(symbol["corners"]), 4)
            # The default effort's sparse search reads them; the exhaustive
            # exact search only at --effort thorough.
            self.assertEqual(symbol["strategy"], "sparse")
            self.assertEqual(symbol["symbology_identifier"], "]d1")
            self.assertIs(symbol["gs1"], False)
            self.assertEqual(symbol["eci"], [])
            self.assertIsNone(symbol["structured_append"])
        status, out, _ = run(["--json", blank_bmp("blank-fields.bmp")])
        [record] = json_lines(out)
        self.assertEqual((record["decoded"], record["symbols"]), (False, []))
        self.assertEqual(record["status"], "no symbol")

    def test_exact_keeps_the_plain_bytes(self):
        picture = zint_picture("gs1-exact", GS1_DATA.encode(), ["--gs1"])
        self.assertEqual(run([picture])[:2], (0, GS1_ELEMENTS + b"\n"))
        self.assertEqual(run(["--bytes", picture])[:2], (0, GS1_MESSAGE + b"\n"))
        self.assertEqual(run(["--exact", picture])[:2], (0, GS1_PLAIN + b"\n"))
        self.assertEqual(run(["--exact", "--all", self.pair])[:2], (0, b"left\n"))
        status, out, _ = run(["--exact", "--json", picture])
        [record] = json_lines(out)
        self.assertEqual(record["hex"], GS1_PLAIN.hex())
        self.assertIsNone(record["symbols"][0]["rows"])
        # With --position the exact search tells where the symbol lies, but
        # its plain bytes carry no content flags: those are null.
        status, out, _ = run(["--exact", "--position", "--json", picture])
        [symbol] = json_lines(out)[0]["symbols"]
        self.assertEqual((symbol["hex"], symbol["strategy"]), (GS1_PLAIN.hex(), "exact"))
        self.assertGreater(symbol["rows"], 0)
        for field in ("gs1", "macro", "eci", "structured_append", "symbology_identifier"):
            self.assertIsNone(symbol[field], field)

    def test_json_text_keeps_a_nul(self):
        # US-ASCII (ECI 27) data with a NUL: the symbol's text runs past it.
        picture = zint_picture("nul-text", b"NUL\x00inside", ["--eci=27"])
        status, out, _ = run(["--json", picture])
        self.assertEqual(status, 0)
        [record] = json_lines(out)
        [symbol] = record["symbols"]
        self.assertEqual(symbol["hex"], b"NUL\x00inside".hex())
        self.assertEqual(symbol["text"], "NUL\x00inside")
        self.assertEqual(symbol["eci"], [{"position": 0, "eci": 27}])

    def test_threads_do_not_change_what_is_read(self):
        single = run(["--threads", "1", "--all", "--position", self.pair])
        self.assertEqual(single[0], 0)
        for threads in ("2", "4"):
            self.assertEqual(run(["--threads", threads, "--all", "--position", self.pair]), single)

    def test_standard_input(self):
        with open(SAMPLE_PNG, "rb") as picture:
            done = subprocess.run(LAUNCHER + [CLI, "-"], stdin=picture, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=120)
        self.assertEqual((done.returncode, done.stdout), (0, SAMPLE_MESSAGE + b"\n"))
        with open(SAMPLE_BMP, "rb") as picture:
            done = subprocess.run(LAUNCHER + [CLI, "--json", "-", SAMPLE_PNG], stdin=picture,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        records = json_lines(done.stdout)
        self.assertEqual([(r["file"], r["text"]) for r in records],
                         [("-", SAMPLE_MESSAGE.decode()), (SAMPLE_PNG, SAMPLE_MESSAGE.decode())])
        done = subprocess.run(LAUNCHER + [CLI, "-"], input=b"not a picture", stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        self.assertEqual((done.returncode, done.stdout), (2, b""))
        self.assertIn(b"not a picture", done.stderr)

    def test_annotate_writes_a_png(self):
        out_path = Scratch.path("annotated.png")
        if os.path.exists(out_path):
            os.remove(out_path)
        self.assertEqual(run(["--all", "--annotate", out_path, self.pair]),
                         (0, b"left\nright\n", b""))
        with open(out_path, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        status, out, err = run(["--annotate", Scratch.path("no-such-dir/x.png"), self.pair])
        self.assertEqual((status, out), (2, b"left\n"))
        self.assertIn(b"cannot write the annotated picture", err)

    def test_new_usage_errors(self):
        cases = [
            (["-n", "-1", SAMPLE_PNG], b"invalid symbol count"),
            (["--max", "many", SAMPLE_PNG], b"invalid symbol count"),
            (["--threads", "x", SAMPLE_PNG], b"invalid thread count"),
            (["--annotate", "a.png", SAMPLE_PNG, SAMPLE_BMP], b"--annotate takes one FILE"),
            (["-T", "0", "--position", SAMPLE_BMP], b"not -T"),
            (["--annotate"], b"needs a value"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                status, out, err = run(args)
                self.assertEqual((status, out), (2, b""), err)
                self.assertIn(reason, err)


def tearDownModule():
    if Scratch.directory is not None:
        shutil.rmtree(Scratch.directory, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
