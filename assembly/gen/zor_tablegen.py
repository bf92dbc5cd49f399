#!/usr/bin/env python3
"""Generates the table catalogue and the slots and accessors of the core table lists from
assembly/tables.txt.

  zor_tablegen.py HEADER SOURCE tables.txt

The header holds the slots of the world and center lists (SWorldCfgSlots, SCenterCfgSlots)
and the registration groups; the source holds the slot names, the creators of the tables
without a class of their own, the registrations in list order and the typed accessors.
The format of the list is described at its top.
"""
import re
import sys

KINDS = ("tab", "ini", "own", "class")
HELPERS = {"tab": "STabConfigHelper", "ini": "SIniConfigHelper"}
PASSES = {"1": "kCfgLoadFirstPass", "2": "kCfgLoadSecondPass"}
CORES = ("w", "c", "wc")
# The slots of each core list: its struct and its mark in the cores field.
LISTS = (("SWorldCfgSlots", "w"), ("SCenterCfgSlots", "c"))
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
HEADER = re.compile(r"^[a-z]+/zor_[a-z0-9]+\.h$")
FOLDER = re.compile(r"^[a-z]+$")
INI_PATH = re.compile(r"^([^\[\]]+)(?:\[(\w+)\](\w+))?$")


def fail(text):
    sys.stderr.write("zor_tablegen: %s\n" % text)
    sys.exit(1)


def slot_of(name):
    """The slot identifier of a table name: "enhance_base" -> "EnhanceBase"."""
    parts = [p for p in name.split("_") if p]
    return "".join(p[0].upper() + p[1:] for p in parts)


class Table:
    def __init__(self, where, fields):
        (self.name, self.cores, self.passno, self.kind, self.cls, self.accessor, self.owner,
         self.path) = fields[:8]
        self.global_creator = fields[8] if len(fields) == 9 else None
        if self.global_creator is not None and (self.kind != "class" or not IDENT.match(self.global_creator)):
            fail("%s: only a class table names a global creator" % where)
        self.slot = slot_of(self.name)
        if not IDENT.match(self.slot):
            fail("%s: table name %s makes no slot identifier" % (where, self.name))
        if self.cores not in CORES:
            fail("%s: cores must be one of %s" % (where, " ".join(CORES)))
        if self.passno not in PASSES:
            fail("%s: pass must be 1 or 2" % where)
        if self.kind not in KINDS:
            fail("%s: kind must be one of %s" % (where, " ".join(KINDS)))
        generic = self.kind in HELPERS
        if generic != (self.cls == "-") or (not generic and not IDENT.match(self.cls)):
            fail("%s: %s tables %s" % (where, self.kind, "have no class" if generic else "name their class"))
        if generic == (self.path == "-"):
            fail("%s: %s tables %s" % (where, self.kind, "name their file" if generic else "have no path"))
        if self.accessor != "-" and not IDENT.match(self.accessor):
            fail("%s: bad accessor %s" % (where, self.accessor))
        if FOLDER.match(self.owner):
            self.header = "%s/zor_%stables.h" % (self.owner, self.owner)
        elif HEADER.match(self.owner):
            self.header = self.owner
        else:
            fail("%s: owner must be a folder or a header, not %s" % (where, self.owner))
        if not generic and FOLDER.match(self.owner):
            fail("%s: %s tables are owned by the header of their class" % (where, self.kind))
        self.section = self.key = None
        if self.kind == "ini":
            m = INI_PATH.match(self.path)
            if m is None:
                fail("%s: an ini path is file or file[Section]Key" % where)
            self.path, self.section, self.key = m.group(1), m.group(2) or "Common", m.group(3) or "Id"
        elif "[" in self.path or "]" in self.path:
            fail("%s: only an ini path names a section and key" % where)

    def type(self):
        return HELPERS.get(self.kind, self.cls)

    def creator(self):
        if self.kind == "class":
            return self.global_creator or "%s::m_Creator" % self.cls
        return "g_%sCreator" % self.slot


def read_tables(path):
    """The list as steps of the top level: ("table", t), ("family", f), ("group", g, steps)."""
    top = []
    stack = [top]
    groups = set()
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            where = "%s:%d" % (path, number)
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if fields[0] == "group":
                if len(fields) != 2 or not IDENT.match(fields[1]) or len(stack) != 1:
                    fail("%s: expected: group Function, outside any group" % where)
                if fields[1] in groups:
                    fail("%s: group %s twice" % (where, fields[1]))
                groups.add(fields[1])
                steps = []
                stack[-1].append(("group", fields[1], steps))
                stack.append(steps)
            elif fields[0] == "end":
                if len(fields) != 1 or len(stack) != 2:
                    fail("%s: end without a group" % where)
                stack.pop()
            elif fields[0] == "family":
                if len(fields) != 3 or not IDENT.match(fields[1]) or not HEADER.match(fields[2]):
                    fail("%s: expected: family Function folder/zor_header.h" % where)
                stack[-1].append(("family", fields[1], fields[2]))
            elif len(fields) in (8, 9):
                stack[-1].append(("table", Table(where, fields)))
            else:
                fail("%s: expected: name cores pass kind class accessor owner path [creator]" % where)
    if len(stack) != 1:
        fail("%s: group without end" % path)
    return top


def tables_of(steps):
    for step in steps:
        if step[0] == "table":
            yield step[1]
        elif step[0] == "group":
            yield from tables_of(step[2])


def families_of(steps):
    for step in steps:
        if step[0] == "family":
            yield step
        elif step[0] == "group":
            yield from families_of(step[2])


def slots_of(tables, core):
    return [t for t in tables if core in t.cores]


def check(tables):
    for what in ("name", "slot", "accessor"):
        seen = set()
        for t in tables:
            value = getattr(t, what)
            if value != "-" and value in seen:
                fail("%s %s twice" % (what, value))
            seen.add(value)


def write_header(out, top, tables):
    out.write("// Generated from assembly/tables.txt by assembly/gen/zor_tablegen.py: do not edit.\n")
    out.write("// The slots of the world and center table lists and the groups of the table catalogue,\n")
    out.write("// in the order of the list.\n")
    out.write("#pragma once\n")
    for struct, core in LISTS:
        out.write("\nstruct %s {\n    enum SSlot : int {\n" % struct)
        for t in slots_of(tables, core):
            out.write("        k%s,\n" % t.slot)
        out.write("        kSlotNum\n    };\n")
        out.write("    // The table name each slot reads.\n")
        out.write("    static const char* const kSlotNames[kSlotNum];\n")
        out.write("    static const char* SlotName(SSlot slot) { return kSlotNames[slot]; }\n};\n")
    out.write("\n// Each registers its part of the catalogue in order: 1, or 0 at the first refused\n")
    out.write("// registration (the rest is not registered).\n")
    for step in top:
        if step[0] == "group":
            out.write("int %s();\n" % step[1])
    out.write("// The whole catalogue.\nint SRegGlobalCfgs();\n")


def write_steps(out, function, steps):
    """One registration function: runs of tables as arrays, families and groups as calls."""
    arrays, calls, run = [], [], []
    for step in steps + [None]:
        if step is not None and step[0] == "table":
            run.append(step[1])
            continue
        if run:
            arrays.append(run)
            calls.append("SRegCfgs(kTables%d)" % (len(arrays) - 1))
            run = []
        if step is not None:
            calls.append("%s()" % step[1])
    out.write("\nint %s() {\n" % function)
    for i, run in enumerate(arrays):
        out.write("    static const SCfgReg kTables%d[] = {\n" % i)
        for t in run:
            out.write("        {\"%s\", &%s, %s},\n" % (t.name, t.creator(), PASSES[t.passno]))
        out.write("    };\n")
    out.write("    return %s ? 1 : 0;\n}\n" % " &&\n           ".join("%s != 0" % c for c in calls))


def write_source(out, top, tables):
    out.write("// Generated from assembly/tables.txt by assembly/gen/zor_tablegen.py: do not edit.\n")
    out.write("#include \"assembly/zor_cfgtables.h\"\n\n")
    headers = {"assembly/zor_cfgcatalogue.h", "assembly/zor_cfglookup.h", "config/zor_cfgcreator.h"}
    headers.update(t.header for t in tables if t.accessor != "-" or t.kind not in HELPERS)
    headers.update(f[2] for f in families_of(top))
    for h in sorted(headers):
        out.write("#include \"%s\"\n" % h)
    for struct, core in LISTS:
        out.write("\nconst char* const %s::kSlotNames[kSlotNum] = {\n" % struct)
        for t in slots_of(tables, core):
            out.write("    \"%s\",\n" % t.name)
        out.write("};\n")
    out.write("\nnamespace {\n\n")
    for t in tables:
        settings = "./settings/" + t.path
        if t.kind == "tab":
            out.write("STabTableCreator<STabConfigHelper> %s(\"%s\");\n" % (t.creator(), settings))
        elif t.kind == "ini":
            out.write("SIniTableCreator<SIniConfigHelper> %s(\"%s\", \"%s\", \"%s\");\n"
                      % (t.creator(), settings, t.section, t.key))
        elif t.kind == "own":
            out.write("SOwnTableCreator<%s> %s;\n" % (t.cls, t.creator()))
    out.write("\n}  // namespace\n")
    for step in top:
        if step[0] == "group":
            write_steps(out, step[1], step[2])
    write_steps(out, "SRegGlobalCfgs", [s if s[0] != "group" else ("group", s[1]) for s in top])
    for t in tables:
        if t.accessor == "-":
            continue
        if t.cores == "w":
            body = "SWorldTable<%s>(SWorldCfgList::k%s)" % (t.type(), t.slot)
        elif t.cores == "c":
            body = "SCenterTable<%s>(SCenterCfgList::k%s)" % (t.type(), t.slot)
        else:
            body = "SCoreTable<%s>(SWorldCfgList::k%s, SCenterCfgList::k%s)" % (t.type(), t.slot, t.slot)
        out.write("\n%s* %s() {\n    return %s;\n}\n" % (t.type(), t.accessor, body))


def main(argv):
    if len(argv) != 4:
        fail("usage: zor_tablegen.py HEADER SOURCE tables.txt")
    top = read_tables(argv[3])
    tables = list(tables_of(top))
    check(tables)
    with open(argv[1], "w") as h:
        write_header(h, top, tables)
    with open(argv[2], "w") as c:
        write_source(c, top, tables)


if __name__ == "__main__":
    main(sys.argv)
