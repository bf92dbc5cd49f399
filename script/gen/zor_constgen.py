#!/usr/bin/env python3
"""Generates the script constant modules from script/consts.txt.

  zor_constgen.py HEADER SOURCE consts.txt

HEADER holds every constant as a C++ constexpr in a namespace named after its module, so
server code uses the scripts' numbers; SOURCE registers the modules into a Lua state
(SRegScriptConstModules), the same for the world and the center states.
"""
import re
import sys

NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
INT32 = (-2147483648, 2147483647)


def fail(text):
    sys.stderr.write("zor_constgen: %s\n" % text)
    sys.exit(1)


def integer(text, where):
    try:
        value = int(text)
    except ValueError:
        fail("%s: %s is not an integer" % (where, text))
    if not INT32[0] <= value <= INT32[1]:
        fail("%s: %d does not fit 32 bits" % (where, value))
    return value


def names_of(text, where):
    names = text.split()
    for name in names:
        if not NAME.match(name):
            fail("%s: bad name %s" % (where, name))
    if not names:
        fail("%s: no names" % where)
    return names


def read_modules(path):
    modules = []  # (name, expected count, [(constant, value)])
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = "%s:%d" % (path, number)
            words = line.split()
            if words[0] == "module":
                if len(words) != 3 or not NAME.match(words[1]):
                    fail("%s: expected: module NAME COUNT" % where)
                modules.append((words[1], integer(words[2], where), []))
                continue
            if not modules:
                fail("%s: constant before the first module" % where)
            constants = modules[-1][2]
            if words[0] == "from":
                head, _, rest = line.partition(":")
                first = integer(head.split()[1], where)
                for i, name in enumerate(names_of(rest, where)):
                    constants.append((name, integer(str(first + i), where)))
            elif words[0] == "flags":
                head, _, rest = line.partition(":")
                low, _, high = head.split()[1].partition("..")
                value, last = integer(low, where), integer(high, where)
                names = names_of(rest, where)
                for name in names:
                    constants.append((name, value))
                    value *= 2
                if value // 2 != last:
                    fail("%s: %d names do not reach %d" % (where, len(names), last))
            elif len(words) == 3 and words[1] == "=":
                names_of(words[0], where)
                constants.append((words[0], integer(words[2], where)))
            else:
                fail("%s: expected: name = value, from v: names or flags v..w: names" % where)
    seen_modules = set()
    for name, count, constants in modules:
        if name in seen_modules:
            fail("%s: module %s twice" % (path, name))
        seen_modules.add(name)
        if len(constants) != count:
            fail("%s: module %s has %d constants, not %d" % (path, name, len(constants), count))
        names = [c[0] for c in constants]
        if len(set(names)) != len(names):
            fail("%s: module %s names a constant twice" % (path, name))
    return modules


def literal(value):
    # -2147483648 is not a literal of int: write it as an expression.
    return "(-2147483647 - 1)" if value == INT32[0] else str(value)


def write_header(modules, path):
    with open(path, "w") as h:
        h.write("// Generated from script/consts.txt by script/gen/zor_constgen.py: do not edit.\n")
        h.write("// The constants that the world and center scripts read as fields of their module tables;\n")
        h.write("// server code uses the same numbers through these namespaces.\n")
        h.write("#pragma once\n\n#include <cstdint>\n\nstruct lua_State;\n\n")
        for name, _, constants in modules:
            h.write("namespace %s {\n" % name)
            for constant, value in constants:
                h.write("constexpr int32_t %s = %s;\n" % (constant, literal(value)))
            h.write("}  // namespace %s\n\n" % name)
        h.write("// Every module of the list as a table of the globals, in list order.\n")
        h.write("void SRegScriptConstModules(lua_State* L);\n\n")
        h.write("struct SScriptConstModule {\n    const char* name;\n    uint32_t count;\n};\n")
        h.write("// The modules with their number of constants, in registration order.\n")
        h.write("extern const SScriptConstModule g_ScriptConstModules[%d];\n" % len(modules))


def write_source(modules, header, path):
    with open(path, "w") as c:
        c.write("// Generated from script/consts.txt by script/gen/zor_constgen.py: do not edit.\n")
        c.write('#include "script/%s"\n\n#include <tolua++.h>\n\n' % header)
        c.write("namespace {\n\nstruct SConstant {\n    const char* name;\n    int32_t value;\n};\n\n")
        for name, _, constants in modules:
            c.write("const SConstant k%s[] = {\n" % name)
            for constant, value in constants:
                c.write('    {"%s", %s::%s},\n' % (constant, name, constant))
            c.write("};\n\n")
        c.write("template <size_t N>\nvoid RegModule(lua_State* L, const char* name, const SConstant (&constants)[N]) {\n")
        c.write("    tolua_module(L, name, 0);\n    tolua_beginmodule(L, name);\n")
        c.write("    for (const SConstant& k : constants) tolua_constant(L, k.name, k.value);\n")
        c.write("    tolua_endmodule(L);\n}\n\n}  // namespace\n\n")
        c.write("const SScriptConstModule g_ScriptConstModules[%d] = {\n" % len(modules))
        for name, _, constants in modules:
            c.write('    {"%s", %d},\n' % (name, len(constants)))
        c.write("};\n\n")
        c.write("void SRegScriptConstModules(lua_State* L) {\n")
        c.write("    tolua_module(L, nullptr, 0);\n    tolua_beginmodule(L, nullptr);\n")
        for name, _, _ in modules:
            c.write('    RegModule(L, "%s", k%s);\n' % (name, name))
        c.write("    tolua_endmodule(L);\n}\n")


def main(argv):
    if len(argv) != 4:
        fail("usage: zor_constgen.py HEADER SOURCE consts.txt")
    modules = read_modules(argv[3])
    write_header(modules, argv[1])
    write_source(modules, argv[1].rsplit("/", 1)[-1], argv[2])


if __name__ == "__main__":
    main(sys.argv)
