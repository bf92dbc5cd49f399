#!/usr/bin/env python3
"""Refuses a relative "../" include in any source of the tree: it would reach a header past
the include roots that keep the layers apart. Reads the sources named one per line in LIST
and touches STAMP when every one passes; otherwise prints each offending line and fails.

    zor_includecheck.py LIST STAMP
"""
import pathlib
import re
import sys

RELATIVE = re.compile(r'^\s*#\s*include\s*["<](\.\./[^">]*)')


def main(listing, stamp):
    bad = []
    for name in pathlib.Path(listing).read_text().split('\n'):
        if not name:
            continue
        with open(name, encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = RELATIVE.match(line)
                if match:
                    bad.append(f'{name}:{number}: relative include "{match.group(1)}"')
    if bad:
        print('Includes name headers from the tree\'s root, never by a relative path:')
        print('\n'.join(bad))
        return 1
    pathlib.Path(stamp).touch()
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
