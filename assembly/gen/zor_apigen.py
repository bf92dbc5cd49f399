#!/usr/bin/env python3
"""Generates the bindings of the world and center script packages from their API lists.

  zor_apigen.py [--runners] HEADER SOURCE lists...

With --runners the source also defines SIsScriptTextRunner over every runs-text function of
the lists (the server's packages; a test package leaves it out).

A list names every user type, root function, class, class function and variable of its
package. What is marked bound is registered; the rest stays listed so the gap is visible:

  package NAME                                  the package (zor_world_all, zor_center_all)
  usertype NAME [@header]                       a user type that is not a class of the package
  root NAME(ARGS) [-> R] [@header] [=cxx] [runs-text]
                                                a root function; bound with the header that
                                                declares the C++ function (named NAME or cxx)
  class NAME sub=N [global=G] [base=B] [@header]
                                                a class; registered when its header is given
  fn NAME(ARGS) [-> R] [or (ARGS) [-> R]]...    a listed function of the class above
  bind NAME(ARGS) [-> R] [or ...] [=cxx] [runs-text]
                                                a bound function: calls the C++ member NAME
  var NAME KIND ro|rw [=member]                 a variable of the class above: KIND n (signed),
                                                u (unsigned) or s (text, read only); bound
                                                with its class, the C++ member NAME or member

ARGS are n (number), s (text) or a class name, each optionally with a default (n=0,
s=empty, SNpc=nil). Forms joined by "or" are tried in the order written. runs-text marks
a function that runs script text it is given: the client's script calls never reach it.
# starts a comment.
"""
import re
import sys

IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
HEAD = re.compile(r"^(\w+)\s*(\(.*)$")
FORM = re.compile(r"^\(([^()]*)\)(?:\s*->\s*(\w+))?")


def fail(where, text):
    sys.stderr.write("zor_apigen: %s: %s\n" % (where, text))
    sys.exit(1)


class Form:
    def __init__(self, args, result):
        self.args = args  # [(kind, default or None)]
        self.result = result  # None, "n", "s" or a class name


class Function:
    def __init__(self, name, forms, bound, cxx, runs_text):
        self.name, self.forms, self.bound = name, forms, bound
        self.cxx, self.runs_text = cxx or name, runs_text
        self.header = None  # roots only


class Class:
    def __init__(self, name, sub, global_name, base, header):
        self.name, self.sub, self.global_name, self.base, self.header = name, sub, global_name, base, header
        self.functions, self.variables = [], []


class Package:
    def __init__(self, path):
        self.path, self.name = path, None
        self.usertypes = []  # (name, header)
        self.roots, self.classes = [], []


def parse_args(text, where):
    args = []
    if not text.strip():
        return args
    for item in text.split(","):
        kind, _, default = item.strip().partition("=")
        if not IDENT.match(kind):
            fail(where, "bad argument %s" % item)
        if default:
            if kind == "s" and default not in ("empty", "nil") or kind not in ("n", "s") and default != "nil":
                fail(where, "bad default %s" % item)
            if kind == "n":
                float(default)
        args.append((kind, default or None))
    return args


def parse_signature(text, where):
    """NAME(ARGS) [-> R] [or (ARGS) [-> R]]... followed by words; returns name, forms, words."""
    m = HEAD.match(text)
    if not m:
        fail(where, "expected NAME(ARGS)")
    name, rest = m.group(1), m.group(2)
    forms = []
    while True:
        f = FORM.match(rest)
        if not f:
            fail(where, "expected (ARGS)")
        forms.append(Form(parse_args(f.group(1), where), f.group(2)))
        rest = rest[f.end():].strip()
        if rest.startswith("or "):
            rest = rest[3:].strip()
            continue
        return name, forms, rest.split()


def read_package(path):
    pkg = Package(path)
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = "%s:%d" % (path, number)
            word, _, rest = line.partition(" ")
            rest = rest.strip()
            if word == "package":
                pkg.name = rest
            elif word == "usertype":
                words = rest.split()
                header = words[1][1:] if len(words) > 1 and words[1].startswith("@") else None
                pkg.usertypes.append((words[0], header))
            elif word == "class":
                words = rest.split()
                opts = dict(w.split("=", 1) for w in words[1:] if "=" in w)
                header = next((w[1:] for w in words[1:] if w.startswith("@")), None)
                if "sub" not in opts:
                    fail(where, "a class names its subsystem (sub=N)")
                pkg.classes.append(Class(words[0], opts["sub"], opts.get("global"), opts.get("base"), header))
            elif word in ("root", "fn", "bind"):
                name, forms, words = parse_signature(rest, where)
                header = next((w[1:] for w in words if w.startswith("@")), None)
                cxx = next((w[1:] for w in words if w.startswith("=")), None)
                runs_text = "runs-text" in words
                for w in words:
                    if w[0] not in "@=" and w != "runs-text":
                        fail(where, "unknown word %s" % w)
                if word == "root":
                    fn = Function(name, forms, header is not None, cxx, runs_text)
                    fn.header = header
                    pkg.roots.append(fn)
                    continue
                if not pkg.classes:
                    fail(where, "a function before the first class")
                owner = pkg.classes[-1]
                if word == "bind" and owner.header is None:
                    fail(where, "%s is bound but its class %s is not" % (name, owner.name))
                if header is not None:
                    fail(where, "a class function takes its class's header")
                owner.functions.append(Function(name, forms, word == "bind", cxx, runs_text))
            elif word == "var":
                words = rest.split()
                member = words.pop()[1:] if len(words) == 4 and words[3].startswith("=") else None
                if len(words) != 3 or words[1] not in ("n", "u", "s") or words[2] not in ("ro", "rw"):
                    fail(where, "expected: var NAME n|u|s ro|rw [=member]")
                if words[1] == "s" and words[2] == "rw":
                    fail(where, "a text variable is read only")
                if not pkg.classes:
                    fail(where, "a variable before the first class")
                pkg.classes[-1].variables.append((words[0], words[1], words[2], member or words[0]))
            else:
                fail(where, "unknown line %s" % word)
    if pkg.name is None:
        fail(path, "no package line")
    check_package(pkg)
    return pkg


def check_package(pkg):
    bound_types = {c.name for c in pkg.classes if c.header} | {u for u, h in pkg.usertypes if h}
    known = {c.name for c in pkg.classes} | {u for u, _ in pkg.usertypes}
    for c in pkg.classes:
        if c.base and c.header and c.base not in bound_types:
            fail(pkg.path, "%s is bound but its base %s is not" % (c.name, c.base))
        names = [f.name for f in c.functions]
        if len(set(names)) != len(names):
            fail(pkg.path, "%s lists a function twice" % c.name)
    for fn in pkg.roots + [f for c in pkg.classes for f in c.functions]:
        for form in fn.forms:
            kinds = [k for k, _ in form.args] + ([form.result] if form.result else [])
            for kind in kinds:
                if kind not in ("n", "s") and kind not in known:
                    fail(pkg.path, "%s names the unknown type %s" % (fn.name, kind))
                if fn.bound and kind not in ("n", "s") and kind not in bound_types:
                    fail(pkg.path, "%s is bound but its type %s is not" % (fn.name, kind))


def c_name(pkg, cls, fn, index):
    middle = "%s_" % cls.name if cls else ""
    return "tolua_%s_%s%s%02d" % (pkg.name, middle, fn.name, index)


def arg_check(position, kind, default):
    opt = 0 if default is None else 1
    if kind == "n":
        number = "0" if default is None else default
        return "SScriptNumArg(L, %d, top, %s, %s, &a%d, &err)" % (position, "true" if opt else "false", number, position)
    if kind == "s":
        return "tolua_isstring(L, %d, %d, &err)" % (position, opt)
    return 'tolua_isusertype(L, %d, "%s", %d, &err)' % (position, kind, opt)


def arg_value(position, kind):
    if kind == "n":
        return "SScriptNum{a%d}" % position
    if kind == "s":
        return "SScriptArgText(L, %d, top)" % position
    return "SScriptArgObj<%s>(L, %d)" % (kind, position)


def write_form(out, pkg, cls, fn, form, index):
    first = 2 if cls else 1
    checks = ['tolua_isusertype(L, 1, "%s", 0, &err)' % cls.name] if cls else []
    numbers = []
    for i, (kind, default) in enumerate(form.args):
        checks.append(arg_check(first + i, kind, default))
        if kind == "n":
            numbers.append("a%d" % (first + i))
    checks.append("SScriptNoMoreArgs(top, %d, &err)" % (first + len(form.args) - 1))
    name = c_name(pkg, cls, fn, index)
    out.append("int %s(lua_State* L) {" % name)
    out.append("    tolua_Error err;")
    out.append("    const int top = lua_gettop(L);")
    if numbers:
        out.append("    double %s;" % ", ".join(numbers))
    out.append("    if (!(%s))" % ("\n          && ".join(checks)))
    if index > 0:
        out.append("        return %s(L);" % c_name(pkg, cls, fn, index - 1))
    else:
        out.append("        return SScriptArgError(L, \"#ferror in function '%s'.\", &err);" % fn.name)
    values = ", ".join(arg_value(first + i, k) for i, (k, _) in enumerate(form.args))
    if cls:
        out.append("    auto* self = SScriptArgObj<%s>(L, 1);" % cls.name)
        out.append("    if (self == nullptr) return SScriptSelfError(L, \"invalid 'self' in function '%s'\");" % fn.name)
        call = "self->%s(%s)" % (fn.cxx, values)
    else:
        call = "::%s(%s)" % (fn.cxx, values)
    if form.result is None:
        out.append("    %s;" % call)
        out.append("    return 0;")
    else:
        if form.result == "n":
            out.append("    SScriptPushNum(L, %s);" % call)
        elif form.result == "s":
            out.append("    SScriptPushText(L, %s);" % call)
        else:
            out.append('    SScriptPushObj<%s>(L, %s, "%s");' % (form.result, call, form.result))
        out.append("    return 1;")
    out.append("}")
    out.append("")
    return name


def write_function(out, pkg, cls, fn, runners):
    """The forms registered from the last written (00) to the first, which gets the name."""
    count = len(fn.forms)
    name = None
    for index in range(count):
        name = write_form(out, pkg, cls, fn, fn.forms[count - 1 - index], index)
        if fn.runs_text:
            runners.append(name)
    return name


def write_variable(out, cls, variable):
    """The getter and, for a writable variable, the setter; returns their names."""
    name, kind, access, member = variable
    suffix = "%s_%s%s" % (cls.name, "unsigned_" if kind == "u" else "", name)
    self_check = [
        "    auto* self = SScriptArgObj<%s>(L, 1);" % cls.name,
        "    if (self == nullptr) return SScriptSelfError(L, \"invalid 'self' in accessing variable '%s'\");" % name,
    ]
    getter = "tolua_get_%s" % suffix
    out.append("int %s(lua_State* L) {" % getter)
    out.extend(self_check)
    push = "SScriptPushText" if kind == "s" else "SScriptPushNum"
    out.append("    %s(L, self->%s);" % (push, member))
    out.append("    return 1;")
    out.append("}")
    out.append("")
    if access == "ro":
        return getter, "nullptr"
    setter = "tolua_set_%s" % suffix
    out.append("int %s(lua_State* L) {" % setter)
    out.extend(self_check)
    out.append("    tolua_Error err;")
    out.append("    double value;")
    out.append("    if (!SScriptNumArg(L, 2, lua_gettop(L), false, 0, &value, &err))")
    out.append("        return SScriptArgError(L, \"#vinvalid type in variable assignment.\", &err);")
    out.append("    self->%s = SScriptNum{value};" % member)
    out.append("    return 0;")
    out.append("}")
    out.append("")
    return getter, setter


def package_code(pkg, out, runners):
    regs = []  # lines of the registration function
    bound_types = [u for u, h in pkg.usertypes if h] + [c.name for c in pkg.classes if c.header]
    for t in bound_types:
        regs.append('    tolua_usertype(L, "%s");' % t)
    regs.append("    tolua_module(L, nullptr, 0);")
    regs.append("    tolua_beginmodule(L, nullptr);")
    for c in pkg.classes:
        if not c.header:
            continue
        regs.append('    tolua_cclass(L, "%s", "%s", "%s", nullptr);' % (c.name, c.name, c.base or ""))
        regs.append('    tolua_beginmodule(L, "%s");' % c.name)
        for fn in c.functions:
            if fn.bound:
                regs.append('    tolua_function(L, "%s", %s);' % (fn.name, write_function(out, pkg, c, fn, runners)))
        for v in c.variables:
            regs.append('    tolua_variable(L, "%s", %s, %s);' % ((v[0],) + write_variable(out, c, v)))
        regs.append("    tolua_endmodule(L);")
    for fn in pkg.roots:
        if fn.bound:
            regs.append('    tolua_function(L, "%s", %s);' % (fn.name, write_function(out, pkg, None, fn, runners)))
    regs.append("    tolua_endmodule(L);")
    return regs


def entries(pkg):
    rows = []
    for u, h in pkg.usertypes:
        rows.append(("usertype", "", u, h is not None))
    for fn in pkg.roots:
        rows.append(("root", "", fn.name, fn.bound))
    for c in pkg.classes:
        rows.append(("class", c.name, c.name, c.header is not None))
        for fn in c.functions:
            rows.append(("function", c.name, fn.name, fn.bound))
        for v in c.variables:
            rows.append(("variable", c.name, v[0], c.header is not None))
    return rows


def reg_name(pkg):
    return "SReg_%s" % pkg.name


def write(header, source, packages, with_runners):
    with open(header, "w") as h:
        h.write("// Generated by assembly/gen/zor_apigen.py from %s: do not edit.\n" % ", ".join(p.path.rsplit("/", 1)[-1] for p in packages))
        h.write("// The bound part of each script package, and every listed entry with its state.\n")
        h.write('#pragma once\n\n#include "script/zor_scriptbind.h"\n\n')
        for pkg in packages:
            h.write("// The user types, classes and root functions of %s that are bound.\n" % pkg.name)
            h.write("void %s(lua_State* L);\n" % reg_name(pkg))
            h.write("extern const SScriptApiEntry g_%s_entries[%d];\n\n" % (pkg.name, len(entries(pkg))))
    includes = set()
    for pkg in packages:
        includes |= {c.header for c in pkg.classes if c.header}
        includes |= {u[1] for u in pkg.usertypes if u[1]}
        includes |= {f.header for f in pkg.roots if f.header}
    out = []
    runners = []
    regs = {}
    for pkg in packages:
        out.append("// %s" % pkg.name)
        regs[pkg.name] = package_code(pkg, out, runners)
    with open(source, "w") as c:
        c.write("// Generated by assembly/gen/zor_apigen.py: do not edit.\n")
        c.write('#include "assembly/%s"\n\n' % header.rsplit("/", 1)[-1])
        for inc in sorted(includes):
            c.write('#include "%s"\n' % inc)
        c.write('#include "script/zor_scriptbind.h"\n\n')
        c.write("namespace {\n\n")
        c.write("\n".join(out))
        if with_runners:
            c.write("\nconst lua_CFunction kTextRunners[] = {%s};\n\n" % ", ".join(runners + ["nullptr"]))
        c.write("}  // namespace\n\n")
        if with_runners:
            c.write("bool SIsScriptTextRunner(lua_CFunction function) {\n")
            c.write("    for (lua_CFunction runner : kTextRunners)\n")
            c.write("        if (runner != nullptr && runner == function) return true;\n")
            c.write("    return false;\n}\n\n")
        for pkg in packages:
            c.write("void %s(lua_State* L) {\n" % reg_name(pkg))
            c.write("\n".join(regs[pkg.name]))
            c.write("\n}\n\n")
            rows = entries(pkg)
            c.write("const SScriptApiEntry g_%s_entries[%d] = {\n" % (pkg.name, len(rows)))
            for kind, owner, name, bound in rows:
                c.write('    {"%s", "%s", "%s", %s},\n' % (kind, owner, name, "true" if bound else "false"))
            c.write("};\n\n")


def main(argv):
    with_runners = len(argv) > 1 and argv[1] == "--runners"
    args = argv[2:] if with_runners else argv[1:]
    if len(args) < 3:
        fail("usage", "zor_apigen.py [--runners] HEADER SOURCE lists...")
    write(args[0], args[1], [read_package(p) for p in args[2:]], with_runners)


if __name__ == "__main__":
    main(sys.argv)
