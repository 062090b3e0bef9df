#!/usr/bin/env python3
"""Lists the texts the game's code looks up that a data set's text file lacks.

usage: scripts/text_lookups.py TEXTFILE [SRC]

TEXTFILE is the localised-text file of a data set (for the sample set:
build/test-sample/Brask/data/cmn/fonts/cmn_data_EnglishTextDefs.txt); SRC the source tree
(default: src). Two kinds of lookup are found in the code:
  - text keys written out ("LOCALTEXT_..."), and the item keys handed to GAME_GetLocalTextKey,
    which become "LOCALTEXT_STD_..." in the lettered variants and "LOCALTEXT_Irda_..." in Irda;
  - block numbers on lines that look a text up (TextOfIndex, GetTextBlock, tooltips, labels,
    notices), whose block in the file holds only its placeholder "#<number>".
Keys that end in "_" are stems the code completes at run time; they are listed apart. A number
on such a line may be a request id rather than a text: read the line before adding a text. The
screens tool finds what shows at run time; this finds what a screen it does not open would show.
Exit code: 0 when nothing is missing, 1 otherwise.
"""
import glob
import re
import sys

TEXT_LINE = re.compile(r"TextOfIndex|GetTextBlock|TextBlock|Tooltip|Tip\b|Label|Caption|Notice|"
                       r"Speech|Template|text\(|Text\b|kText", re.I)
# Folders of screens that are drawn with the 3D battle's own texts or tables of numbers that are
# no texts.
SKIPPED = ("/shell/tables/", "/engine3d/", "BillboardAtlas")


def read_blocks(path):
    raw = open(path, "rb").read().decode("utf-16-le").lstrip("\ufeff")
    lines = raw.split("\r\n")
    blocks = []
    for i in range(0, len(lines) - 1, 2):
        blocks.append((lines[i].split(";")[0][len("LUID_"):], lines[i + 1]))
    return blocks


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    blocks = read_blocks(argv[1])
    src = argv[2] if len(argv) > 2 else "src"
    keys = {tag for tag, _ in blocks}
    placeholders = {i for i, (_, text) in enumerate(blocks) if text == "#%d" % i}
    missing_keys, stems, numbers = {}, {}, {}
    files = sorted(glob.glob(src + "/**/*.cpp", recursive=True) + glob.glob(src + "/**/*.h", recursive=True))
    for f in files:
        if any(s in f for s in SKIPPED):
            continue
        for n, line in enumerate(open(f, errors="replace"), 1):
            if line.strip().startswith("//"):
                continue
            where = "%s:%d" % (f, n)
            found = [m.group(1) for m in re.finditer(r'"(LOCALTEXT_[A-Za-z0-9_]+)"', line)]
            for m in re.finditer(r'GAME_GetLocalTextKey\("([A-Za-z0-9_]+)",\s*(true|false)', line):
                item, plain = m.group(1), m.group(2) == "true"
                found += ["LOCALTEXT_" + item] if plain else ["LOCALTEXT_STD_" + item, "LOCALTEXT_Irda_" + item]
            for key in found:
                if key in keys:
                    continue
                (stems if key.endswith("_") else missing_keys).setdefault(key, where)
            if TEXT_LINE.search(line):
                for m in re.finditer(r"(?<![\w.#])(\d{1,5})(?![\w.])", line):
                    v = int(m.group(1))
                    if v in placeholders and v >= 1000:
                        numbers.setdefault(v, "%s: %s" % (where, line.strip()[:100]))
    for title, table in (("keys missing", missing_keys), ("blocks showing their number", numbers),
                         ("key stems completed at run time (check by hand)", stems)):
        print("== %s: %d" % (title, len(table)))
        for k in sorted(table):
            print("%s  %s" % (k, table[k]))
    return 1 if missing_keys or numbers else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
