#!/usr/bin/env python3
"""Refuses an include path with a ".." segment in any source of the tree ("../x.h",
"./../x.h", "tests/../../x.h"): it would reach a header past the include roots that keep the
layers apart. Reads the sources named one per line in LIST and touches STAMP when every one
passes; otherwise prints each offending line and fails.

    zor_includecheck.py LIST STAMP
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>)')


def climbs(path):
    """Whether the include path has a ".." segment (either slash separates segments)."""
    return '..' in re.split(r'[/\\]', path)


def main(listing, stamp):
    bad = []
    for name in pathlib.Path(listing).read_text().split('\n'):
        if not name:
            continue
        with open(name, encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if match:
                    path = match.group(1) if match.group(1) is not None else match.group(2)
                    if climbs(path):
                        bad.append(f'{name}:{number}: relative include "{path}"')
    if bad:
        print('Includes name headers from the tree\'s root, never through a ".." segment:')
        print('\n'.join(bad))
        return 1
    pathlib.Path(stamp).touch()
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
