#!/usr/bin/env python3
"""Generates the world and center module sets, their registrations, the modules' routing ids
and their accessors from assembly/modules.txt.

  zor_modulegen.py WORLD_HEADER CENTER_HEADER SOURCE modules.txt
  zor_modulegen.py --ids IDS_HEADER modules.txt

The headers hold the structs SWorldModules and SCenterModules, every module by value in list
order; the source defines the managers' RegAllModules and FreeAllModules and the accessors.
The ids header (server/zor_moduleids.h) holds the routing ids of each module that takes any,
zormodule::k<class without S>, from which the module's class declares its constexpr kIds and
protocol headers name the ids their messages carry. The format of the list is described at
its top.
"""
import re
import sys

IDENT = re.compile(r"^S[A-Za-z0-9_]*$")
HEADER = re.compile(r"^[a-z]+(/[a-z]+)?/zor_[a-z0-9]+\.h$")
FAMILIES = re.compile(r"^(\d+)(?:\.\.(\d+))?$")
CORES = {
    # core: (struct, manager, id fields, manager accessor)
    "world": ("SWorldModules", "SWorldModuleMgr", ("families", "center", "db"), "SGetWorldModuleMgr"),
    "center": ("SCenterModules", "SCenterModuleMgr", ("world", "db"), "SGetCenterModuleMgr"),
}
IDS_TYPE = {"world": "SWorldModuleIds", "center": "SCenterModuleIds"}
NONE = "kModuleIdNone"


def fail(text):
    sys.stderr.write("zor_modulegen: %s\n" % text)
    sys.exit(1)


def number(where, text):
    if not text.isdigit() or int(text) > 255:
        fail("%s: an id is 0..255 or -, not %s" % (where, text))
    return int(text)


class Module:
    def __init__(self, where, fields):
        self.core, self.cls, self.header, self.accessor = fields[:4]
        if self.core not in CORES:
            fail("%s: core must be world or center" % where)
        ids = fields[4:]
        if len(ids) != len(CORES[self.core][2]):
            fail("%s: a %s module has the ids %s" % (where, self.core, " ".join(CORES[self.core][2])))
        if not IDENT.match(self.cls):
            fail("%s: bad class %s" % (where, self.cls))
        if not HEADER.match(self.header):
            fail("%s: bad header %s" % (where, self.header))
        if self.accessor != "-" and not IDENT.match(self.accessor):
            fail("%s: bad accessor %s" % (where, self.accessor))
        self.member = "m_" + self.cls[1:]
        self.ids = {}
        for kind, text in zip(CORES[self.core][2], ids):
            if text == "-":
                self.ids[kind] = None
            elif kind == "families":
                m = FAMILIES.match(text)
                if m is None:
                    fail("%s: families are N or F..L" % where)
                first = number(where, m.group(1))
                last = number(where, m.group(2)) if m.group(2) else first
                if last < first:
                    fail("%s: an empty family range" % where)
                self.ids[kind] = (first, last)
            else:
                self.ids[kind] = number(where, text)

    def routes(self):
        return any(v is not None for v in self.ids.values())

    def initializer(self):
        """The kIds braces in the field order of the ids struct."""
        values = []
        for kind in CORES[self.core][2]:
            v = self.ids[kind]
            if kind == "families":
                values += [str(v[0]), str(v[1])] if v else [NONE, NONE]
            else:
                values.append(str(v) if v is not None else NONE)
        return "{%s}" % ", ".join(values)


def read_modules(path):
    modules = []
    with open(path, encoding="ascii") as f:
        for n, line in enumerate(f, 1):
            fields = line.split("#", 1)[0].split()
            if fields:
                modules.append(Module("%s:%d" % (path, n), fields))
    for core in CORES:
        mine = [m for m in modules if m.core == core]
        if not mine:
            fail("%s: no %s module" % (path, core))
        taken = {}
        for m in mine:
            for kind, v in m.ids.items():
                for i in (range(v[0], v[1] + 1) if kind == "families" and v else [v] if v is not None else []):
                    other = taken.setdefault((kind, i), m.cls)
                    if other != m.cls:
                        fail("%s: %s id %d of %s is %s's" % (path, kind, i, m.cls, other))
    for what in ("cls", "accessor"):
        seen = set()
        for m in modules:
            v = getattr(m, what)
            if v != "-" and v in seen:
                fail("%s: %s twice" % (path, v))
            seen.add(v)
    return modules


def write_header(out, core, modules):
    struct, mgr = CORES[core][0], CORES[core][1]
    out.write("// Generated from assembly/modules.txt by assembly/gen/zor_modulegen.py: do not edit.\n")
    out.write("// %s: every logic module of a %s core, held by value in the order the module\n" % (struct, core))
    out.write("// manager registers them (%s::RegAllModules). Built with its core on the main thread;\n" % mgr)
    out.write("// everything else runs on the core's thread.\n#pragma once\n\n")
    for h in sorted({m.header for m in modules}):
        out.write("#include \"%s\"\n" % h)
    out.write("\nstruct %s {\n" % struct)
    for m in modules:
        out.write("    %s %s;\n" % (m.cls, m.member))
    out.write("};\n")


def write_ids(out, modules):
    out.write("// Generated from assembly/modules.txt by assembly/gen/zor_modulegen.py: do not edit.\n")
    out.write("// The routing ids of every module that takes any, in list order: its class's kIds is\n")
    out.write("// zormodule::k<class without S>. Constants only.\n#pragma once\n\n")
    out.write("#include \"server/zor_logicmodule.h\"\n\nnamespace zormodule {\n\n")
    for m in modules:
        if m.routes():
            out.write("inline constexpr %s k%s = %s;\n" % (IDS_TYPE[m.core], m.cls[1:], m.initializer()))
    out.write("\n}  // namespace zormodule\n")


def write_source(out, modules):
    out.write("// Generated from assembly/modules.txt by assembly/gen/zor_modulegen.py: do not edit.\n")
    out.write("#include \"assembly/zor_centermodules.h\"\n#include \"assembly/zor_worldmodules.h\"\n")
    out.write("#include \"server/zor_centermodulemgr.h\"\n#include \"server/zor_worldmodulemgr.h\"\n")
    for core in CORES:
        struct, mgr, _, getter = CORES[core]
        mine = [m for m in modules if m.core == core]
        out.write("\nvoid %s::RegAllModules() {\n    m_All = new %s;\n" % (mgr, struct))
        for m in mine:
            ids = "%s::kIds" % m.cls if m.routes() else ", ".join([NONE] * (len(CORES[core][2]) + (core == "world")))
            out.write("    RegModule(&m_All->%s, %s);\n" % (m.member, ids))
        out.write("}\n\nvoid %s::FreeAllModules() {\n    delete m_All;\n    m_All = nullptr;\n}\n" % mgr)
        for m in mine:
            if m.accessor == "-":
                continue
            out.write("\n%s* %s() {\n    %s* mgr = %s();\n" % (m.cls, m.accessor, mgr, getter))
            out.write("    return mgr != nullptr ? &mgr->GetModuleSet().%s : nullptr;\n}\n" % m.member)


def main(argv):
    if len(argv) == 4 and argv[1] == "--ids":
        modules = read_modules(argv[3])
        with open(argv[2], "w") as h:
            write_ids(h, modules)
        return
    if len(argv) != 5:
        fail("usage: zor_modulegen.py WORLD_HEADER CENTER_HEADER SOURCE modules.txt | --ids IDS_HEADER modules.txt")
    modules = read_modules(argv[4])
    with open(argv[1], "w") as h:
        write_header(h, "world", [m for m in modules if m.core == "world"])
    with open(argv[2], "w") as h:
        write_header(h, "center", [m for m in modules if m.core == "center"])
    with open(argv[3], "w") as c:
        write_source(c, modules)


if __name__ == "__main__":
    main(sys.argv)
