#!/usr/bin/env python3
"""Makes the number arguments of tolua++'s environment package bindings safe.

  zor_envbind.py TOLUA_OUTPUT BINDING

tolua++ converts a script number to an integer parameter with a C cast, which is undefined
for a number outside the parameter's range (a debugger tool may send any). Every such cast
becomes the script bindings' own conversion (SScriptNumTo, script/zor_scriptbind.h): NaN
reads as 0 and an out-of-range number as the nearest value of the type. Fails when the output
holds a conversion this does not recognise, so that none is left unchecked.
"""
import re
import sys

CAST = re.compile(r"\(\((?P<type>[A-Za-z_][A-Za-z0-9_ ]*?)\)\s*tolua_tonumber\((?P<args>[^()]*)\)\)")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    text = CAST.sub(lambda m: "SScriptNumTo<%s>(tolua_tonumber(%s))" % (m.group("type"), m.group("args")), text)
    if text.count("tolua_tonumber(") != text.count("SScriptNumTo<"):
        sys.stderr.write("zor_envbind: a number conversion of another form is left in %s\n" % argv[1])
        return 1
    include = '#include "tolua++.h"\n'
    if include not in text:
        sys.stderr.write("zor_envbind: no tolua++ include in %s\n" % argv[1])
        return 1
    text = text.replace(include, include + '#include "script/zor_scriptbind.h"\n', 1)
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
