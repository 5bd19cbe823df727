#!/usr/bin/env python3
"""Writes the GS1 tables of src/gs1/ as C++ sources, at build time.

    generate_gs1_tables.py DICTIONARY ISO_3166_JSON ISO_4217_JSON OUT_DIR

DICTIONARY is the GS1 Barcode Syntax Dictionary (gs1-syntax-dictionary.txt
beside this script); the JSON files are those of Debian's iso-codes package.
OUT_DIR receives ai_entries.cpp (every AI, ranges written out, with its
components, linters, associations and title) and code_lists.cpp (the numeric
country and currency codes and the two-letter country codes). A line of the
dictionary that this script does not understand stops the build.
"""
import json
import os
import re
import sys

FLAG_CHARS = set("*!?\"$%&'()+,-./:;<=>@[\\]^_`{|}~")
CHAR_SETS = {"N": "numeric", "X": "cset82", "Y": "cset39", "Z": "base64url"}
COMPONENT = re.compile(r"^(\[)?([NXYZ])(\d+|\.\.\d+)(\])?((?:,[a-z0-9]+)*)$")
MAX_LINTERS = 4


class DictionaryError(Exception):
    pass


def parse_component(token):
    match = COMPONENT.match(token)
    if not match or bool(match.group(1)) != bool(match.group(4)):
        raise DictionaryError("not a component: %r" % token)
    length = match.group(3)
    if length.startswith(".."):
        low, high = 1, int(length[2:])
    else:
        low = high = int(length)
    linters = [name for name in match.group(5).split(",") if name]
    if len(linters) > MAX_LINTERS:
        raise DictionaryError("more than %d linters: %r" % (MAX_LINTERS, token))
    return {"set": CHAR_SETS[match.group(2)], "min": low, "max": high,
            "optional": bool(match.group(1)), "linters": linters}


def parse_line(line):
    text, _, title = line.partition("#")
    tokens = text.split()
    ais = tokens.pop(0)
    flags = ""
    if tokens and all(c in FLAG_CHARS for c in tokens[0]):
        flags = tokens.pop(0)
    components = []
    while tokens and COMPONENT.match(tokens[0]):
        components.append(parse_component(tokens.pop(0)))
    if not components:
        raise DictionaryError("no components")
    req, ex, dlpkey = [], [], None
    for token in tokens:
        key, has_value, value = token.partition("=")
        if key == "req" and value:
            req.append(value)
        elif key == "ex" and value:
            ex.append(value)
        elif key == "dlpkey":
            dlpkey = value if has_value else ""
        else:
            raise DictionaryError("unknown attribute %r" % token)
    seen_optional = False
    for index, component in enumerate(components):
        if component["optional"]:
            seen_optional = True
        elif seen_optional:
            raise DictionaryError("a mandatory component follows an optional one")
        if component["min"] != component["max"] and index != len(components) - 1:
            raise DictionaryError("only the last component may vary in length")
    if "-" in ais:
        first, last = ais.split("-")
    else:
        first = last = ais
    if not (first.isdigit() and last.isdigit() and len(first) == len(last) and first <= last):
        raise DictionaryError("not an AI or range: %r" % ais)
    entry = {"flags": flags, "components": components, "req": " ".join(req),
             "ex": ",".join(ex), "dlpkey": dlpkey, "title": title.strip()}
    if "*" in flags and any(c["min"] != c["max"] or c["optional"] for c in components):
        raise DictionaryError("a predefined length AI with a variable length")
    return [(str(n).zfill(len(first)), entry) for n in range(int(first), int(last) + 1)]


def read_dictionary(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            try:
                entries.extend(parse_line(line))
            except DictionaryError as error:
                raise SystemExit("%s:%d: %s" % (path, number, error))
    entries.sort(key=lambda e: e[0])
    for (a, _), (b, _) in zip(entries, entries[1:]):
        if b.startswith(a):
            raise SystemExit("%s: AI %s is a prefix of AI %s" % (path, a, b))
    return entries


def c_string(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in "\\\"":
            out.append("\\" + ch)
        elif 32 <= byte < 127 and ch != "?":
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def write_ai_entries(entries, out_path):
    components = []
    component_index = {}
    rows = []
    prefix_lengths = {}
    for ai, entry in entries:
        key = repr(entry["components"])
        if key not in component_index:
            component_index[key] = len(components)
            components.extend(entry["components"])
        first = component_index[key]
        count = len(entry["components"])
        low = sum(c["min"] for c in entry["components"] if not c["optional"])
        high = sum(c["max"] for c in entry["components"])
        flags = []
        if "*" in entry["flags"]:
            flags.append("kPredefinedLength")
        if "?" in entry["flags"]:
            flags.append("kDigitalLinkAttribute")
        if entry["dlpkey"] is not None:
            flags.append("kPrimaryKey")
        dlpkey = c_string(entry["dlpkey"]) if entry["dlpkey"] is not None else '""'
        rows.append('    {"%s", %d, %s, %d, %d, %d, %d, %s, %s, %s, %s},'
                    % (ai, len(ai), " | ".join(flags) or "0", first, count, low, high,
                       c_string(entry["req"]), c_string(entry["ex"]), dlpkey,
                       c_string(entry["title"])))
        prefix = ai[:2]
        if prefix_lengths.setdefault(prefix, len(ai)) != len(ai):
            raise SystemExit("AIs starting %s differ in length" % prefix)
    lines = ["// Written by src/gs1/data/generate_gs1_tables.py from the GS1 Barcode Syntax",
             "// Dictionary at build time. Do not edit.",
             '#include "gs1/ai_table.h"', "", "namespace ecc200::gs1 {", "",
             "const Component kComponents[] = {"]
    for c in components:
        linters = ["Linter::" + name for name in c["linters"]]
        linters += ["Linter::none"] * (MAX_LINTERS - len(linters))
        lines.append("    {CharSet::%s, %d, %d, %s, {%s}}," % (
            c["set"], c["min"], c["max"], "true" if c["optional"] else "false", ", ".join(linters)))
    lines += ["};", "", "const AiEntry kAiEntries[] = {"] + rows + ["};", "",
              "const size_t kAiEntryCount = sizeof kAiEntries / sizeof kAiEntries[0];", "",
              "const uint8_t kAiLengthByPrefix[100] = {"]
    lengths = [str(prefix_lengths.get("%02d" % n, 0)) for n in range(100)]
    for row in range(10):
        lines.append("    " + ", ".join(lengths[row * 10:row * 10 + 10]) + ",")
    lines += ["};", "", "}  // namespace ecc200::gs1", ""]
    write_file(out_path, "\n".join(lines))


def write_code_lists(iso3166_path, iso4217_path, out_path):
    with open(iso3166_path, encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    with open(iso4217_path, encoding="utf-8") as f:
        currencies = json.load(f)["4217"]
    numeric = sorted({int(c["numeric"]) for c in countries})
    alpha2 = sorted({c["alpha_2"] for c in countries})
    money = sorted({int(c["numeric"]) for c in currencies if "numeric" in c})
    if not numeric or not alpha2 or not money:
        raise SystemExit("the iso-codes lists are empty")

    def rows(values, per_row=12):
        return ["    " + ", ".join(values[i:i + per_row]) + "," for i in range(0, len(values), per_row)]

    lines = ["// Written by src/gs1/data/generate_gs1_tables.py from Debian's iso-codes",
             "// (ISO 3166-1 and ISO 4217) at build time. Do not edit.",
             '#include "gs1/code_lists.h"', "", "namespace ecc200::gs1 {", "",
             "const uint16_t kCountryNumericCodes[] = {"] + rows([str(n) for n in numeric]) + [
             "};", "const size_t kCountryNumericCodeCount = %d;" % len(numeric), "",
             "const char kCountryAlpha2Codes[][3] = {"] + rows(['"%s"' % a for a in alpha2]) + [
             "};", "const size_t kCountryAlpha2CodeCount = %d;" % len(alpha2), "",
             "const uint16_t kCurrencyNumericCodes[] = {"] + rows([str(n) for n in money]) + [
             "};", "const size_t kCurrencyNumericCodeCount = %d;" % len(money), "",
             "}  // namespace ecc200::gs1", ""]
    write_file(out_path, "\n".join(lines))


def write_file(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    dictionary, iso3166, iso4217, out_dir = argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    write_ai_entries(read_dictionary(dictionary), os.path.join(out_dir, "ai_entries.cpp"))
    write_code_lists(iso3166, iso4217, os.path.join(out_dir, "code_lists.cpp"))


if __name__ == "__main__":
    main(sys.argv)
