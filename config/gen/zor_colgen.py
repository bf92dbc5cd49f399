#!/usr/bin/env python3
"""Generates a table's column or key constants and its declaration from its .cols file.

  zor_colgen.py NAME.cols HEADER SOURCE INCLUDE

INCLUDE is the header's include path ("actor/zor_npctemplatesetcols.h"). The header holds the
constants (enums or constexpr ints) and declares each list; the source defines the lists, the
columns or the sections and keys in declaration order, which the table's creator declares.

A .cols file holds one or more lists; # starts a comment. A comment line just before a tab,
ini or section line is copied above the enum it makes; a comment after a constant follows it.

  tab kList [enum=SName] [count=kNum]     a tab table's columns: kList is an SCfgColumnList
  ini kList [enum=SName] [count=kNum]     an ini table's sections: kList is an SCfgSectionList
  section Name [kConst] [enum=SName] [count=kNum]
                                          an ini section, then its keys; kConst its index
  repeat N [first=F] [count=kNum] [stride=kStride] [at=kAt] [fields=SName]
  end                                     the lines between, for k = F .. F + N - 1 (default 0)
  name [type] [N | F..L | N*SName]... [kConst] [count=kNum] [stride=kStride]
                                          a column or key, or a family of them
  fields SName [stride=kStride] kMember...
                                          the members of one group of a two-level family

A column's type is int (the default), float, str, or strL (an ini text of at most L
characters). Each number or range after it makes a family: the name's %d take the member
numbers, the last fastest; a name's %d take, from the end, the numbers of its own families
and then of the repeats around it, and %N$d takes the N-th of the repeats' numbers (outermost
first) followed by its families'. kConst is the index of the first member (in the first
repeat), and = names it as that member's column. enum=SName gathers a list's or section's
constants into enum SName; count=kNum names the number of columns, keys or sections; without
an enum the constants are constexpr ints. A repeat's count=kNum is its N,
stride=kStride its columns or sections per repetition, at=kAt the index of its first column;
fields=SName gathers the constants of its body into enum SName as offsets from the start of a
repetition.

A flat family whose members come in groups (a formula's factor and terms per difficulty slot,
numbered 4 x slot + term) is a two-level family. A fields line makes no column: it names the
members of one group, constexpr ints of their offsets 0, 1, ... (no enum: code adds them to a
column's constant, and arithmetic between two enums is deprecated) and stride=kStride their
number; SName names the group for the column lines.
N*SName in a column line is N such groups, numbered flat (group x members + member) in one %d.
On a column line, count=kNum names the number of members of its first family (the groups of a
two-level one) and stride=kStride the columns one of them spans (the product of the rest).
"""
import re
import sys

IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
NAME = re.compile(r"^[A-Za-z0-9_%$.\[\]-]+$")
POSITIONAL = re.compile(r"%(\d+)\$d")
TYPE = re.compile(r"^(int|float|str)(\d+)?$")
RANGE = re.compile(r"^(\d+)(?:\.\.(\d+))?$")
GROUPS = re.compile(r"^(\d+)\*([A-Za-z_][A-Za-z0-9_]*)$")
KINDS = {"int": "kCfgInt", "float": "kCfgFloat", "str": "kCfgStr"}


def fail(where, text):
    sys.stderr.write("zor_colgen: %s: %s\n" % (where, text))
    sys.exit(1)


class Const:
    """A named index or count with its value and an optional trailing comment; a plain one
    is a constexpr int even where its group is an enum."""

    def __init__(self, name, value, note, plain):
        self.name, self.value, self.note, self.plain = name, value, note, plain


class Group:
    """Where constants go: an enum (named) or constexpr ints (name None), in order."""

    def __init__(self, enum, doc):
        self.enum, self.doc, self.consts = enum, doc, []
        self.section = None  # the section whose keys these are, in an ini list
        self.base = 0  # a repeat's fields count from its first column


class TabList:
    def __init__(self, name, group):
        self.name, self.group, self.cols = name, group, []  # cols: (name, kind, len)


class IniList:
    def __init__(self, name, group):
        self.name, self.group, self.sections = name, group, []  # (name, [(key, kind, len)])


def options(where, tokens, allowed):
    """Splits key=value tokens from the rest."""
    opts, rest = {}, []
    for t in tokens:
        if "=" in t:
            key, value = t.split("=", 1)
            if key not in allowed or key in opts:
                fail(where, "unexpected %s" % t)
            if key == "first":
                if not value.isdigit():
                    fail(where, "first= takes a number")
            elif not IDENT.match(value):
                fail(where, "%s= takes an identifier" % key)
            opts[key] = value
        else:
            rest.append(t)
    return opts, rest


def fill(where, pattern, numbers):
    if POSITIONAL.search(pattern):
        if POSITIONAL.sub("", pattern).count("%"):
            fail(where, "%%d and %%N$d do not mix: %s" % pattern)
        def number(m):
            n = int(m.group(1))
            if not 1 <= n <= len(numbers):
                fail(where, "%s has no number %d around it" % (pattern, n))
            return str(numbers[n - 1])
        return POSITIONAL.sub(number, pattern)
    holes = pattern.count("%d")
    if pattern.replace("%d", "").count("%"):
        fail(where, "only %%d or %%N$d may stand in a name: %s" % pattern)
    if holes > len(numbers):
        fail(where, "%s has more %%d than numbers around it" % pattern)
    return pattern % tuple(numbers[len(numbers) - holes:]) if holes else pattern


class Parser:
    """Reads a .cols file into its lists and the groups of constants, in order."""

    def __init__(self, path):
        self.path = path
        self.lists = []
        self.groups = []
        self.doc = []
        with open(path, encoding="ascii") as f:
            self.lines = []
            for number, text in enumerate(f, 1):
                body, _, note = text.partition("#")
                self.lines.append((number, body.split() or None, note.strip()))
        self.pos = 0
        self.shapes = {}  # a fields line's enum: its number of members

    def where(self, number):
        return "%s:%d" % (self.path, number)

    def next_line(self):
        """The next line with fields (not consumed), gathering comment lines as the pending
        doc; None at the end of the file."""
        while self.pos < len(self.lines):
            number, fields, note = self.lines[self.pos]
            if fields is not None:
                return number, fields, note
            self.doc = self.doc + [note] if note else []
            self.pos += 1
        return None

    def take_doc(self):
        doc, self.doc = self.doc, []
        return doc

    def group(self, enum):
        g = Group(enum, self.take_doc())
        self.groups.append(g)
        return g

    def add_const(self, where, group, name, value, note="", plain=False):
        if not IDENT.match(name):
            fail(where, "bad constant %s" % name)
        if any(c.name == name for g in self.groups for c in g.consts):
            fail(where, "constant %s twice" % name)
        group.consts.append(Const(name, value, note, plain))

    def read(self):
        while True:
            line = self.next_line()
            if line is None:
                break
            number, fields, _ = line
            where = self.where(number)
            self.pos += 1
            if fields[0] not in ("tab", "ini"):
                fail(where, "expected tab or ini")
            opts, rest = options(where, fields[1:], ("enum", "count"))
            if len(rest) != 1 or not IDENT.match(rest[0]):
                fail(where, "expected: %s kList [enum=SName] [count=kNum]" % fields[0])
            if fields[0] == "tab":
                lst = TabList(rest[0], self.group(opts.get("enum")))
                self.columns(lst.group, lst.cols, [], 0, False)
                size = len(lst.cols)
            else:
                lst = IniList(rest[0], self.group(opts.get("enum")))
                self.sections(lst, [], 0)
                size = len(lst.sections)
            if size == 0:
                fail(where, "an empty list")
            if "count" in opts:
                self.add_const(where, lst.group, opts["count"], size)
            self.lists.append(lst)
        if not self.lists:
            fail(self.path, "no list")

    def repeat(self, where, fields, note, group, run, numbers, size):
        """Runs the repeat's body once per member number; its constants only from the first."""
        opts, rest = options(where, fields[1:], ("first", "count", "stride", "at", "fields"))
        if len(rest) != 1 or not rest[0].isdigit() or int(rest[0]) == 0:
            fail(where, "expected: repeat N [first=F] [count=kNum] [stride=kStride] [at=kAt] "
                        "[fields=SName]")
        count, first = int(rest[0]), int(opts.get("first", 0))
        start, per, at = self.pos, None, size()
        inner = group
        if group is not None and "fields" in opts:
            inner = self.group(opts["fields"])
            inner.base = at
        self.doc = []
        for k in range(first, first + count):
            self.pos = start
            before = size()
            run(numbers + [k], inner if k == first else None)
            per = size() - before if per is None else per
        if group is not None:
            if "count" in opts:
                self.add_const(where, group, opts["count"], count, note, plain=True)
            if "stride" in opts:
                self.add_const(where, group, opts["stride"], per, note, plain=True)
            if "at" in opts:
                self.add_const(where, group, opts["at"], at, note, plain=True)

    def sections(self, ini, numbers, depth, group=True):
        """Sections and repeats of sections until their end or the next list. group is None
        in every repetition but the first, which alone gives constants."""
        while True:
            line = self.next_line()
            if line is None or line[1][0] in ("tab", "ini"):
                if depth:
                    fail(self.path, "repeat without end")
                return
            number, fields, note = line
            where = self.where(number)
            self.pos += 1
            if fields[0] == "end":
                if not depth or len(fields) != 1:
                    fail(where, "end without repeat")
                return
            if fields[0] == "repeat":
                self.doc = []
                self.repeat(where, fields, note, ini.group if group else None,
                            lambda n, g: self.sections(ini, n, depth + 1, g is not None), numbers,
                            lambda: len(ini.sections))
                continue
            if fields[0] != "section":
                fail(where, "expected section, repeat or end")
            opts, rest = options(where, fields[1:], ("enum", "count"))
            if not 1 <= len(rest) <= 2 or not NAME.match(rest[0]):
                fail(where, "expected: section Name [kConst] [enum=SName] [count=kNum]")
            index, keys = len(ini.sections), []
            keygroup = None
            if group:
                if len(rest) == 2:
                    self.add_const(where, ini.group, rest[1], index, note)
                keygroup = self.group(opts.get("enum"))
                keygroup.section = index
            else:
                self.take_doc()
            self.columns(keygroup, keys, numbers, 0, True)
            if keygroup is not None and "count" in opts:
                self.add_const(where, keygroup, opts["count"], len(keys))
            ini.sections.append((fill(where, rest[0], numbers), keys))

    def columns(self, group, out, numbers, depth, in_ini):
        """Columns or keys and their repeats until their end, a section or the next list.
        group is None where constants are not taken (every repetition but the first)."""
        while True:
            line = self.next_line()
            if line is None or line[1][0] in ("tab", "ini", "section"):
                if depth:
                    fail(self.path, "repeat without end")
                if line is not None and line[1][0] == "section" and not in_ini:
                    fail(self.where(line[0]), "a section outside an ini list")
                return
            number, fields, note = line
            where = self.where(number)
            if fields[0] == "fields":
                self.pos += 1
                self.shape(where, fields, group)
                continue
            if fields[0] != "repeat":
                self.doc = []  # a comment among columns documents no enum but a repeat's or fields'
            if fields[0] == "end":
                if depth == 0 and in_ini:
                    return  # the end of a repeat of sections
                self.pos += 1
                if not depth or len(fields) != 1:
                    fail(where, "end without repeat")
                return
            if fields[0] == "repeat" and depth == 0 and in_ini and self.repeats_sections():
                return
            self.pos += 1
            if fields[0] == "repeat":
                self.repeat(where, fields, note, group,
                            lambda n, g: self.columns(g, out, n, depth + 1, in_ini), numbers,
                            lambda: len(out))
                continue
            self.column(where, fields, note, group, out, numbers, in_ini)

    def shape(self, where, fields, group):
        """A fields line: the constants of one group's member offsets, given in the first
        repetition only (group None in the others)."""
        opts, rest = options(where, fields[1:], ("stride",))
        if len(rest) < 2 or not all(IDENT.match(t) for t in rest):
            fail(where, "expected: fields SName [stride=kStride] kMember...")
        name, members = rest[0], rest[1:]
        if group is None:
            self.doc = []
            return
        if name in self.shapes:
            fail(where, "fields %s twice" % name)
        self.shapes[name] = len(members)
        shape = self.group(name)
        for k, member in enumerate(members):
            self.add_const(where, shape, member, k, plain=True)
        if "stride" in opts:
            self.add_const(where, shape, opts["stride"], len(members), plain=True)

    def repeats_sections(self):
        """Whether the repeat at the current line holds sections rather than keys."""
        for _, fields, _ in self.lines[self.pos + 1:]:
            if fields is not None and fields[0] != "repeat":
                return fields[0] == "section"
        return False

    def column(self, where, fields, note, group, out, numbers, in_ini):
        pattern = fields[0]
        if not NAME.match(pattern) or pattern in ("repeat", "end", "section", "fields"):
            fail(where, "bad column name %s" % pattern)
        kind, length, families, const = "int", 0, [], None
        dims, opts = [], {}  # dims: the families' sizes, a two-level one's groups and members apart
        for t in fields[1:]:
            m, r, g = TYPE.match(t), RANGE.match(t), GROUPS.match(t)
            key, eq, value = t.partition("=")
            if key in ("count", "stride") and eq:
                if key in opts or not IDENT.match(value):
                    fail(where, "unexpected %s" % t)
                opts[key] = value
            elif g:
                if g.group(2) not in self.shapes:
                    fail(where, "no fields %s before it" % g.group(2))
                groups, size = int(g.group(1)), self.shapes[g.group(2)]
                if groups == 0:
                    fail(where, "an empty family")
                families.append(range(groups * size))
                dims += [groups, size]
            elif m:
                kind, length = m.group(1), int(m.group(2) or 0)
                if length and kind != "str":
                    fail(where, "only a text has a length")
            elif r:
                low = int(r.group(1))
                span = range(low, int(r.group(2)) + 1) if r.group(2) else range(low)
                if len(span) == 0:
                    fail(where, "an empty family")
                families.append(span)
                dims.append(len(span))
            elif (IDENT.match(t) or t == "=") and const is None:
                const = t
            else:
                fail(where, "unexpected %s" % t)
        if in_ini and kind == "str" and not length:
            fail(where, "an ini text needs its length: strL")
        if not in_ini and length:
            fail(where, "a tab text has no length")
        index, members = len(out), [[]]
        for span in families:
            members = [m + [k] for m in members for k in span]
        for m in members:
            out.append((fill(where, pattern, numbers + m), kind, length))
        if const == "=":
            const = out[index][0]
        if const is not None and group is not None:
            self.add_const(where, group, const, index - group.base, note)
        if opts and not dims:
            fail(where, "count= and stride= name a family's")
        if group is not None:
            if "count" in opts:
                self.add_const(where, group, opts["count"], dims[0], plain=True)
            if "stride" in opts:
                self.add_const(where, group, opts["stride"], len(members) // dims[0], plain=True)


def write_header(out, source, parser):
    out.write("// Generated from %s by config/gen/zor_colgen.py: do not edit.\n" % source)
    out.write("#pragma once\n\n#include \"config/zor_cfgcolumns.h\"\n")
    for g in parser.groups:
        if not g.consts:
            continue
        out.write("\n")
        for d in g.doc:
            out.write("// %s\n" % d)
        members = [c for c in g.consts if g.enum is not None and not c.plain]
        if members:
            out.write("enum %s : int {\n" % g.enum)
            for c in members:
                note = "  // %s" % c.note if c.note else ""
                out.write("    %s = %d,%s\n" % (c.name, c.value, note))
            out.write("};\n")
        for c in g.consts:
            if c not in members:
                note = "  // %s" % c.note if c.note else ""
                out.write("constexpr int %s = %d;%s\n" % (c.name, c.value, note))
    out.write("\n// The declarations in order, which the tables' creators declare.\n")
    for lst in parser.lists:
        kind = "SCfgColumnList" if isinstance(lst, TabList) else "SCfgSectionList"
        out.write("extern const %s %s;\n" % (kind, lst.name))


def write_cols(out, name, cols):
    out.write("const SCfgColumnDec %s[] = {\n" % name)
    for col, kind, length in cols:
        out.write("    {\"%s\", %s, %d},\n" % (col, KINDS[kind], length))
    out.write("};\n")


def write_source(out, source, include, parser):
    out.write("// Generated from %s by config/gen/zor_colgen.py: do not edit.\n" % source)
    out.write("#include \"%s\"\n\n#include \"config/zor_iniconfig.h\"\n\nnamespace {\n\n" % include)
    for lst in parser.lists:
        if isinstance(lst, TabList):
            write_cols(out, lst.name + "Decs", lst.cols)
            continue
        # Sections of the same keys share one array.
        arrays = {}
        for name, keys in lst.sections:
            key = tuple(keys)
            if key not in arrays:
                arrays[key] = "%sKeys%d" % (lst.name, len(arrays))
                write_cols(out, arrays[key], keys)
        out.write("const SCfgSectionDec %sDecs[] = {\n" % lst.name)
        for name, keys in lst.sections:
            out.write("    {\"%s\", {%s, %d}},\n" % (name, arrays[tuple(keys)], len(keys)))
        out.write("};\n")
    out.write("\n}  // namespace\n")
    for lst in parser.lists:
        if isinstance(lst, TabList):
            out.write("\nconst SCfgColumnList %s = {%sDecs, %d};\n" % (lst.name, lst.name, len(lst.cols)))
        else:
            out.write("\nconst SCfgSectionList %s = {%sDecs, %d};\n" % (lst.name, lst.name,
                                                                     len(lst.sections)))


def write_if_changed(path, write):
    """Writes through write(out) and keeps the old file (and its time) when nothing changed."""
    import io
    text = io.StringIO()
    write(text)
    try:
        with open(path, encoding="ascii") as f:
            if f.read() == text.getvalue():
                return
    except OSError:
        pass
    with open(path, "w", encoding="ascii") as f:
        f.write(text.getvalue())


def main(argv):
    if len(argv) != 5:
        fail("usage", "zor_colgen.py NAME.cols HEADER SOURCE INCLUDE")
    path, header, source, include = argv[1:]
    parser = Parser(path)
    parser.read()
    shown = include[: -len("cols.h")] + ".cols"
    write_if_changed(header, lambda out: write_header(out, shown, parser))
    write_if_changed(source, lambda out: write_source(out, shown, include, parser))


if __name__ == "__main__":
    main(sys.argv)
