"""GS1 data through the command-line reader: the shared table of verdicts
(tests/gs1/verdict_cases.txt, which the library call and the Python package
run too), each case a symbol that zint encodes as it is given, read back as
JSON and as plain text.

Environment: that of reader_contract_test.py, whose helpers this uses.
"""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from reader_contract_test import json_lines, needs_zint, run, zint_picture  # noqa: E402

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gs1", "verdict_cases.txt")


def symbol_cases():
    """The cases a symbol can carry as zint takes them: bracketed element
    strings (FNC1 first) and Digital Link URIs (plain data). The rows of
    transmitted element strings are for the library call only: zint makes
    its own separators."""
    cases = []
    with open(CASES, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            data, verdict, ai, error, split = line.rstrip("\n").split("\t")
            if data.startswith("[") or data.startswith("http"):
                cases.append((data, verdict == "valid", None if ai == "-" else ai, None if error == "-" else error,
                              split == "yes"))
    return cases


def human_readable(bracketed):
    """GS1's human-readable form of a bracketed string: each AI in parentheses."""
    return bracketed.replace("[", "(").replace("]", ")")


@needs_zint
class Gs1Symbols(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = symbol_cases()
        cls.files = []
        for k, (data, _, _, _, _) in enumerate(cls.cases):
            gs1 = data.startswith("[")
            # --gs1nocheck: zint encodes data that is not valid as it is.
            extra = ["--gs1", "--gs1nocheck"] if gs1 else []
            cls.files.append(zint_picture("gs1_case_%02d" % k, data.encode(), extra))

    def test_json_gives_the_verdict_and_the_first_error(self):
        status, out, err = run(["-j"] + self.files)
        self.assertEqual(status, 0, err)
        records = json_lines(out)
        self.assertEqual(len(records), len(self.cases))
        for (data, valid, ai, error, split), record in zip(self.cases, records):
            with self.subTest(data=data):
                symbol = record["symbols"][0]
                gs1 = symbol["gs1_data"]
                self.assertIsNotNone(gs1)
                self.assertEqual(symbol["gs1"], data.startswith("["))
                self.assertEqual(gs1["digital_link"], data.startswith("http"))
                self.assertIs(gs1["valid"], valid)
                if valid:
                    self.assertEqual(gs1["errors"], [])
                else:
                    self.assertEqual((gs1["errors"][0]["ai"], gs1["errors"][0]["error"]), (ai, error))
                if data.startswith("[") and not split:
                    self.assertIsNone(gs1["bracketed"])
                elif data.startswith("["):
                    self.assertEqual(gs1["bracketed"], human_readable(data))
                    self.assertEqual("".join("(%s)%s" % (e["ai"], e["value"]) for e in gs1["elements"]),
                                     human_readable(data))

    def test_plain_output_is_the_bracketed_form_or_the_uri(self):
        status, out, err = run(["-j"] + self.files)
        texts = [record["text"] for record in json_lines(out)]
        for (data, valid, ai, _, split), path, text in zip(self.cases, self.files, texts):
            with self.subTest(data=data):
                status, out, err = run([path])
                self.assertEqual(status, 0, err)
                # Data that does not split into elements prints as its text.
                expected = human_readable(data) if data.startswith("[") and split else data if split else text
                self.assertEqual(out, expected.encode() + b"\n")
                # Data that is not valid still prints, with the reason on standard error.
                if valid:
                    self.assertEqual(err, b"")
                else:
                    self.assertIn(("GS1 data not valid: AI (%s)" % ai).encode(), err)

    def test_bytes_print_the_transmitted_data(self):
        status, out, err = run(["--bytes", self.files[0]])
        self.assertEqual(status, 0, err)
        self.assertEqual(out, b"01095212345432131726123110ABC123\x1d21XYZ\n")


@needs_zint
class Gs1StructuredAppend(unittest.TestCase):
    """The AIs that require or exclude others are checked over the joined
    message: a part alone is not faulted for what another part holds."""

    def sequence_of(self, name, parts):
        files = [zint_picture("%s_%d" % (name, k + 1), data.encode(),
                              ["--gs1", "--structapp=%d,%d,1%03d" % (k + 1, len(parts), len(name))])
                 for k, data in enumerate(parts)]
        status, out, err = run(["-j"] + files)
        self.assertEqual(status, 0, err)
        records = json_lines(out)
        return [r["symbols"][0]["gs1_data"] for r in records[:-1]], records[-1]["structured_append"]

    def test_a_requirement_met_in_another_part(self):
        parts, sequence = self.sequence_of("met", ["[01]09521234543213", "[10]ABC"])
        self.assertEqual([p["valid"] for p in parts], [True, True])
        self.assertIs(sequence["complete"], True)
        self.assertIs(sequence["gs1_data"]["valid"], True)
        self.assertEqual(sequence["gs1_data"]["bracketed"], "(01)09521234543213(10)ABC")

    def test_a_requirement_that_no_part_meets(self):
        parts, sequence = self.sequence_of("unmet", ["[10]ABC", "[21]XYZ"])
        # Each part alone passes: the requirement is the whole message's.
        self.assertEqual([p["valid"] for p in parts], [True, True])
        gs1 = sequence["gs1_data"]
        self.assertIs(gs1["valid"], False)
        self.assertEqual((gs1["errors"][0]["ai"], gs1["errors"][0]["error"]), ("10", "requirement_missing"))


if __name__ == "__main__":
    unittest.main()
