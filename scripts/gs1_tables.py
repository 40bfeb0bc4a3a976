#!/usr/bin/env python3
"""Writes the GS1 tables of src/symbologies from their published sources.

  scripts/gs1_tables.py DICTIONARY [ISO_CODES_JSON_DIR]

DICTIONARY is gs1-syntax-dictionary.txt of GS1's Barcode Syntax Dictionary
(github.com/gs1/gs1-syntax-dictionary, Apache 2.0); its release, the commit it
was taken at, or both, are named with --release. ISO_CODES_JSON_DIR is the
json folder of Debian's iso-codes (default /usr/share/iso-codes/json), whose
ISO 3166-1 and ISO 4217 lists give the country and currency codes.

Writes src/symbologies/gs1_table.cpp and src/symbologies/gs1_iso_codes.cpp,
then formats them with clang-format.
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

CSETS = {"N": "kNumeric", "X": "kCset82", "Y": "kCset39", "Z": "kCset64"}

# The dictionary's linter names and ours; the character set linters are
# implied by a component's type.
LINTERS = {
    "csum": "kCsum",
    "csumalpha": "kCsumAlpha",
    "key": "kKey",
    "keyoff1": "kKeyOff1",
    "yymmd0": "kYymmd0",
    "yymmdd": "kYymmdd",
    "yyyymmdd": "kYyyymmdd",
    "hh": "kHh",
    "mi": "kMi",
    "ss": "kSs",
    "hhmi": "kHhmi",
    "iso3166": "kIso3166",
    "iso3166999": "kIso3166999",
    "iso3166alpha2": "kIso3166Alpha2",
    "iso4217": "kIso4217",
    "iso5218": "kIso5218",
    "iban": "kIban",
    "pcenc": "kPcenc",
    "yesno": "kYesNo",
    "winding": "kWinding",
    "zero": "kZero",
    "nonzero": "kNonZero",
    "nozeroprefix": "kNoZeroPrefix",
    "importeridx": "kImporterIdx",
    "couponcode": "kCouponCode",
    "couponposoffer": "kCouponPosOffer",
    "latitude": "kLatitude",
    "longitude": "kLongitude",
    "mediatype": "kMediaType",
    "pieceoftotal": "kPieceOfTotal",
    "posinseqslash": "kPosInSeqSlash",
    "hasnondigit": "kHasNonDigit",
    "packagetype": "kPackageType",
    "hyphen": "kHyphen",
}
# ISO 4217 codes later than the iso-codes release read, which GS1's
# dictionary names in its changes.
LATER_4217 = {924: "ZWG, Zimbabwe Gold, 2024"}
MOST_LINTERS = 3
MOST_COMPONENTS = 5

COMPONENT = re.compile(r"^(\[)?([NXYZ])(\.\.)?(\d+)(\])?((?:,\w+)*)$")


def parse_component(text):
    m = COMPONENT.match(text)
    if not m:
        raise SystemExit(f"not a component: {text}")
    optional = m.group(1) is not None
    if optional != (m.group(5) is not None):
        raise SystemExit(f"unbalanced brackets: {text}")
    size = int(m.group(4))
    least = 1 if m.group(3) else size
    linters = [name for name in m.group(6).split(",") if name]
    for name in linters:
        if name not in LINTERS:
            raise SystemExit(f"unknown linter {name} in {text}")
    if len(linters) > MOST_LINTERS:
        raise SystemExit(f"more than {MOST_LINTERS} linters: {text}")
    return CSETS[m.group(2)], least, size, optional, linters


def parse_entry(line):
    title = ""
    if "#" in line:
        line, title = line.split("#", 1)
        title = title.strip()
    tokens = line.split()
    ais = tokens.pop(0)
    flags = ""
    if tokens and re.fullmatch(r"[*?!\"$%&'()+,\-./:;<=>@\[\\\]^_`{|}~]+", tokens[0]):
        flags = tokens.pop(0)
    components, req, ex, dlpkey = [], [], [], None
    for token in tokens:
        if token.startswith("req="):
            req.append(token[4:])
        elif token.startswith("ex="):
            ex.append(token[3:])
        elif token == "dlpkey":
            dlpkey = ""
        elif token.startswith("dlpkey="):
            dlpkey = token[7:]
        elif "=" in token:
            raise SystemExit(f"unknown attribute {token}")
        else:
            components.append(parse_component(token))
    if not components or len(components) > MOST_COMPONENTS:
        raise SystemExit(f"bad component count: {line}")
    first, _, last = ais.partition("-")
    last = last or first
    return {
        "first": first,
        "last": last,
        "predefined": "*" in flags,
        "attribute": "?" in flags,
        "components": components,
        "req": " ".join(req),
        "ex": ",".join(ex),
        "dlpkey": dlpkey,
        "title": title,
    }


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_table(dictionary, release, out):
    entries = []
    with open(dictionary, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            entries.append(parse_entry(line))
    lines = [
        "// GS1's application identifiers: each one's components, their",
        "// linters, requisites, exclusions and Digital Link key, as GS1's Barcode",
        f"// Syntax Dictionary ({release}) gives them.",
        "// Written by scripts/gs1_tables.py from gs1-syntax-dictionary.txt; edit",
        "// the script or the dictionary, not this file.",
        '#include "symbologies/gs1_table.h"',
        "",
        "namespace qmgs1 {",
        "namespace {",
        "",
        "using enum Cset;",
        "using enum Linter;",
        "",
        "// The components of every entry, each run once, in the entries' order.",
        "// clang-format off",
        "constexpr Component kComponents[] = {",
    ]
    runs, starts, flat = {}, [], []
    for e in entries:
        comps = []
        for cset, least, most, optional, linters in e["components"]:
            names = ", ".join(LINTERS[n] for n in linters)
            comps.append(f"{{{cset}, {least}, {most}, {'true' if optional else 'false'}, {{{names}}}}}")
        key = tuple(comps)
        if key not in runs:
            runs[key] = len(flat)
            flat.extend(comps)
            lines.append(f"    {', '.join(comps)},")
        starts.append((runs[key], len(comps)))
    if len(flat) > 255:
        raise SystemExit("more than 255 components: widen Entry.firstComponent")
    lines += [
        "};",
        "",
        "// One line an entry, as in the dictionary: the identifiers, predefined",
        "// length (*), Digital Link data attribute (?), components, requisites,",
        "// exclusions, Digital Link key; the title beside it.",
        "constexpr Entry kEntries[] = {",
    ]
    for e, (start, count) in zip(entries, starts):
        dl = "nullptr" if e["dlpkey"] is None else cpp_string(e["dlpkey"])
        title = f"  // {e['title']}" if e["title"] else ""
        lines.append(
            f"    {{{cpp_string(e['first'])}, {cpp_string(e['last'])}, "
            f"{'true' if e['predefined'] else 'false'}, {'true' if e['attribute'] else 'false'}, "
            f"{start}, {count}, {cpp_string(e['req'])}, {cpp_string(e['ex'])}, {dl}}},{title}"
        )
    lines += [
        "};",
        "// clang-format on",
        "",
        "}  // namespace",
        "",
        "std::span<const Entry> Entries() { return kEntries; }",
        "",
        "std::span<const Component> ComponentsOf(const Entry &entry) {",
        "    return std::span<const Component>(kComponents).subspan(entry.firstComponent,",
        "                                                           entry.componentCount);",
        "}",
        "",
        "}  // namespace qmgs1",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return len(entries)


def write_iso(folder, out):
    with open(os.path.join(folder, "iso_3166-1.json"), encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    with open(os.path.join(folder, "iso_4217.json"), encoding="utf-8") as f:
        currencies = json.load(f)["4217"]
    numeric = sorted({int(c["numeric"]) for c in countries})
    alpha2 = sorted({c["alpha_2"] for c in countries})
    money = sorted({int(c["numeric"]) for c in currencies if "numeric" in c} | set(LATER_4217))
    version = "unknown"
    try:
        version = subprocess.run(
            ["dpkg-query", "-W", "-f=${Version}", "iso-codes"],
            capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        pass

    def numbers(values):
        return ", ".join(str(v) for v in values)

    lines = [
        "// The ISO code lists GS1's linters check against: ISO 3166-1 numeric and",
        "// alpha-2 country codes and ISO 4217 numeric currency codes.",
        f"// Written by scripts/gs1_tables.py from Debian's iso-codes {version}",
        "// (iso_3166-1.json, iso_4217.json); edit the script, not this file.",
        '#include "symbologies/gs1_linters.h"',
        "",
        "#include <algorithm>",
        "#include <iterator>",
        "#include <string_view>",
        "",
        "namespace qmgs1 {",
        "namespace {",
        "",
        f"// ISO 3166-1: the {len(numeric)} numeric country codes.",
        f"constexpr short kIso3166Numeric[] = {{{numbers(numeric)}}};",
        "",
        "// ISO 3166-1: the alpha-2 country codes, two letters each, in order.",
        "constexpr std::string_view kIso3166Alpha2 = " + cpp_string("".join(alpha2)) + ";",
        "",
        f"// ISO 4217: the {len(money)} numeric currency codes, with "
        + ", ".join(f"{k} ({v})" for k, v in sorted(LATER_4217.items()))
        + " from GS1's dictionary's changes.",
        f"constexpr short kIso4217Numeric[] = {{{numbers(money)}}};",
        "",
"static_assert(std::is_sorted(std::begin(kIso3166Numeric), std::end(kIso3166Numeric)) && "
        "std::is_sorted(std::begin(kIso4217Numeric), std::end(kIso4217Numeric)) && "
        "kIso3166Alpha2.size() % 2 == 0);",
        
        "",
        "}  // namespace",
        "",
        "bool IsIso3166Numeric(int code) { return std::binary_search(std::begin(kIso3166Numeric), std::end(kIso3166Numeric), code); }",
        "bool IsIso3166Alpha2(std::string_view code) {",
        "    if (code.size() != 2) return false;",
        "    size_t low = 0, high = kIso3166Alpha2.size() / 2;",
        "    while (low < high) {",
        "        const size_t middle = (low + high) / 2;",
        "        const std::string_view there = kIso3166Alpha2.substr(2 * middle, 2);",
        "        if (there == code) return true;",
        "        if (there < code)",
        "            low = middle + 1;",
        "        else",
        "            high = middle;",
        "    }",
        "    return false;",
        "}",
        "bool IsIso4217Numeric(int code) { return std::binary_search(std::begin(kIso4217Numeric), std::end(kIso4217Numeric), code); }",
        "",
        "}  // namespace qmgs1",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dictionary")
    parser.add_argument("iso_codes", nargs="?", default="/usr/share/iso-codes/json")
    parser.add_argument("--release", required=True,
                        help='the dictionary\'s release as its header and commit name it, '
                        'e.g. "commit f7e477f, Release UNSET"')
    args = parser.parse_args()
    table = os.path.join(ROOT, "src/symbologies/gs1_table.cpp")
    iso = os.path.join(ROOT, "src/symbologies/gs1_iso_codes.cpp")
    count = write_table(args.dictionary, args.release, table)
    write_iso(args.iso_codes, iso)
    subprocess.run(["clang-format", "-i", table, iso], check=True)
    print(f"{count} entries", file=sys.stderr)


if __name__ == "__main__":
    main()
