#!/usr/bin/env python3
"""Generates the stored-procedure wrappers from db/procs.txt.

  zor_procgen.py --cpp HEADER SOURCE procs.txt   the SDB... wrappers and the name table g_ProcType

Each line of procs.txt is: id name type... (argument types in push order); # starts a comment.
"""
import sys

CPP_TYPES = {
    "i8": "char", "u8": "unsigned char", "i16": "short", "u16": "unsigned short",
    "i32": "int", "u32": "unsigned int", "i64": "long long", "u64": "unsigned long long",
    "str": "const char*", "wstr": "char*", "bin": "const SBinary&",
}


def fail(text):
    sys.stderr.write("zor_procgen: %s\n" % text)
    sys.exit(1)


def read_procs(path):
    procs = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            if len(line) < 2 or not line[0].isdigit():
                fail("%s:%d: expected: id name types..." % (path, number))
            pid, name, types = int(line[0]), line[1], line[2:]
            if pid != len(procs):
                fail("%s:%d: id %d out of order" % (path, number, pid))
            for t in types:
                if t not in CPP_TYPES:
                    fail("%s:%d: unknown type %s" % (path, number, t))
            procs.append((name, types))
    names = [p[0] for p in procs]
    if names != sorted(names, key=str.lower):
        fail("%s: names are not in alphabetical order" % path)
    return procs


def signature(name, types):
    params = ["%s a%d" % (CPP_TYPES[t], i) for i, t in enumerate(types)]
    params += ["unsigned char* context", "unsigned int contextLength", "int db"]
    return "int SDB%s(%s)" % (name, ", ".join(params))


def write_cpp(procs, header, source):
    with open(header, "w") as h:
        h.write("// Generated from db/procs.txt by db/gen/zor_procgen.py: do not edit.\n")
        h.write("// One wrapper per stored procedure: builds the call on the calling core's data channel\n")
        h.write("// (db -1 the main database, n child server n) and queues it; 1 when queued, else 0.\n")
        h.write("// Callable on any core's thread; each uses that core's channel.\n")
        h.write("#pragma once\n\n#include \"db/zor_dbservice.h\"\n\n")
        h.write("constexpr int kDBProcCount = %d;\n" % len(procs))
        h.write("// Procedure names by id.\nextern const char* const g_ProcType[kDBProcCount];\n\n")
        for name, types in procs:
            h.write(signature(name, types) + ";\n")
    with open(source, "w") as c:
        c.write("// Generated from db/procs.txt by db/gen/zor_procgen.py: do not edit.\n")
        c.write("#include \"db/zor_dbprocs.h\"\n\n#include \"db/zor_dbcall.h\"\n\n")
        c.write("const char* const g_ProcType[kDBProcCount] = {\n")
        for name, _ in procs:
            c.write("    \"%s\",\n" % name)
        c.write("};\n")
        for pid, (name, types) in enumerate(procs):
            c.write("\n%s {\n" % signature(name, types))
            c.write("    SDBCall call(%d, g_ProcType[%d], db);\n" % (pid, pid))
            for i in range(len(types)):
                c.write("    call.Push(a%d);\n" % i)
            c.write("    return call.Finish(context, contextLength);\n}\n")


def main(argv):
    if len(argv) == 5 and argv[1] == "--cpp":
        write_cpp(read_procs(argv[4]), argv[2], argv[3])
    else:
        fail("usage: zor_procgen.py --cpp HEADER SOURCE procs.txt")


if __name__ == "__main__":
    main(sys.argv)
