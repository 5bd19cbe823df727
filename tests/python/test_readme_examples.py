"""The README's C and Python examples are the programs the package tests build and
run, and its list of the reader's options is the reader's help text."""
import os
import re
import sys
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fenced_blocks(text, language):
    return re.findall(r"^```" + language + r"\n(.*?)^```$", text, re.S | re.M)


class ReadmeExamples(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            cls.readme = f.read()

    def assertBlockIs(self, language, relative):
        with open(os.path.join(SOURCE, relative), encoding="utf-8") as f:
            program = f.read()
        blocks = fenced_blocks(self.readme, language)
        self.assertIn(program, blocks, f"the README's {language} example differs from {relative}")

    def test_c_example_is_the_consumer_program(self):
        self.assertBlockIs("c", "tests/consumer/main.c")

    def test_python_example_is_the_tested_script(self):
        self.assertBlockIs("python", "tests/python/decode_example.py")

    def test_reader_options_are_those_of_the_help_text(self):
        # The option lines of cli/help.txt (the source of --help and the man
        # page), from the first option to the blank line after the last.
        with open(os.path.join(SOURCE, "cli", "help.txt"), encoding="utf-8") as f:
            help_text = f.read()
        options = re.search(r"^  -.*?\n\n", help_text, re.S | re.M).group(0).rstrip("\n")
        self.assertIn("--json", options)
        self.assertIn(options, self.readme, "the README's option list differs from cli/help.txt")


if __name__ == "__main__":
    sys.exit(unittest.main())
