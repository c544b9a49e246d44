#!/usr/bin/env python3
"""Prints the table of src/core/import/base_letters.cpp: every character of the Latin, Greek,
Cyrillic and Hebrew blocks whose canonical decomposition (NFD) is another character followed
only by combining marks (or a single other character), paired with that first character."""
import unicodedata

RANGES = [(0x00C0, 0x024F), (0x0370, 0x04FF), (0x1E00, 0x1FFF), (0xFB1D, 0xFB4F)]
pairs = []
for lo, hi in RANGES:
    for cp in range(lo, hi + 1):
        ch = chr(cp)
        nfd = unicodedata.normalize("NFD", ch)
        if nfd == ch:
            continue
        if any(unicodedata.combining(c) == 0 for c in nfd[1:]):
            continue
        base = nfd[0]
        if unicodedata.combining(base):
            continue
        pairs.append((cp, ord(base)))
print(f"// {len(pairs)} pairs, made by scripts/base_letters.py (Unicode {unicodedata.unidata_version})")
line = ""
for cp, base in pairs:
    item = f"{{0x{cp:04X}, 0x{base:04X}}},"
    if len(line) + len(item) + 1 > 96:
        print("    " + line.rstrip())
        line = ""
    line += item + " "
if line:
    print("    " + line.rstrip())
