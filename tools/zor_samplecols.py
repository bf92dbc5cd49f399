#!/usr/bin/env python3
"""Adds to tab tables the columns their declaration names and they lack.

  zor_samplecols.py NAME.cols kList TABLE...

The server refuses a tab table that lacks a column of its declaration (kList of the .cols
file). For each TABLE this appends every declared column it lacks after its last column, in
declaration order: the name in row 1, the updatable flag 1 in row 2 and an empty cell in each
data row, which the server reads as the column's default. Rows keep their line ends; a table
that has every column is left as it is.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config", "gen"))
import zor_colgen  # noqa: E402


def declared(cols_path, list_name):
    parser = zor_colgen.Parser(cols_path)
    parser.read()
    for lst in parser.lists:
        if lst.name == list_name and isinstance(lst, zor_colgen.TabList):
            return [col[0] for col in lst.cols]
    sys.exit("zor_samplecols: %s declares no tab list %s" % (cols_path, list_name))


def complete(path, names):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    last = lines.pop() if lines and lines[-1] == b"" else None  # after the final line end
    ends = [b"\r" if line.endswith(b"\r") else b"" for line in lines]
    rows = [line[: len(line) - len(end)].split(b"\t") for line, end in zip(lines, ends)]
    if len(rows) < 2:
        sys.exit("zor_samplecols: %s has no column names and flags" % path)
    have = set(rows[0])
    missing = [n.encode("ascii") for n in names if n.encode("ascii") not in have]
    if not missing:
        return 0
    width = len(rows[0])
    if any(len(row) > width for row in rows):
        sys.exit("zor_samplecols: %s has a row wider than its column names" % path)
    for r, row in enumerate(rows):
        row += [b""] * (width - len(row))
        row += missing if r == 0 else [b"1" if r == 1 else b""] * len(missing)
    text = b"\n".join(b"\t".join(row) + end for row, end in zip(rows, ends))
    with open(path, "wb") as f:
        f.write(text + (b"\n" if last is not None else b""))
    return len(missing)


def main(argv):
    if len(argv) < 4:
        sys.exit("usage: zor_samplecols.py NAME.cols kList TABLE...")
    names = declared(argv[1], argv[2])
    for path in argv[3:]:
        print("%s: %d columns added" % (path, complete(path, names)))


if __name__ == "__main__":
    main(sys.argv)
