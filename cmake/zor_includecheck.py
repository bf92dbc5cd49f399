#!/usr/bin/env python3
"""Refuses an include path with a ".." segment in any source of the tree ("../x.h",
"./../x.h", "tests/../../x.h"): it would reach a header past the include roots that keep the
layers apart. Reads the sources named one per line in LIST and touches STAMP when every one
passes; otherwise prints each offending line and fails.

Given the game layer's folders (GAME, separated by ","), it also reports how many of their
ordered folder pairs an include joins, and the headers that reach the most production
sources: the figures that tell whether the game layer's coupling grows or falls.

    zor_includecheck.py LIST STAMP [GAME]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>)')


def climbs(path):
    """Whether the include path has a ".." segment (either slash separates segments)."""
    return '..' in re.split(r'[/\\]', path)


def folder_of(path, game):
    """The game folder holding path (the longest that prefixes it), or None."""
    best = None
    for folder in game:
        if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
            best = folder
    return best


def report_coupling(includes, lines, root, game):
    """Prints the game layer's folder-to-folder include edges and its heaviest headers: those
    whose own text and what they pull in, times the production sources that reach them, cost
    the build the most lines to read."""
    def relative(path):
        return str(pathlib.Path(path).relative_to(root))

    def resolve(name, path):
        for candidate in (root / path, pathlib.Path(name).parent / path):
            key = str(candidate.resolve())
            if key in includes:
                return key
        return None

    resolved = {name: [r for r in (resolve(name, p) for p in paths) if r]
                for name, paths in includes.items()}

    def closure(name):
        seen, stack = set(), list(resolved[name])
        while stack:
            header = stack.pop()
            if header not in seen:
                seen.add(header)
                stack.extend(resolved[header])
        return seen

    edges = set()
    for name, targets in resolved.items():
        source = folder_of(relative(name), game)
        if source is None or '/tests/' in name:
            continue
        for target in targets:
            folder = folder_of(relative(target), game)
            if folder is not None and folder != source:
                edges.add((source, folder))
    outside = ('tests', 'bench', 'fuzz', 'tools')
    production = [n for n in includes if n.endswith(('.cpp', '.c')) and '/tests/' not in n
                  and pathlib.Path(n).relative_to(root).parts[0] not in outside]
    reach = {}
    for name in production:
        for header in closure(name):
            if folder_of(relative(header), game) is not None:
                reach[header] = reach.get(header, 0) + 1
    weight = {h: n * (lines[h] + sum(lines[d] for d in closure(h))) for h, n in reach.items()}
    heaviest = sorted(weight, key=lambda h: -weight[h])[:3]
    print(f'Game layer: {len(edges)} of {len(game) * (len(game) - 1)} folder pairs joined by an '
          'include; heaviest headers: ' +
          ', '.join(f'{relative(h)} reached by {reach[h]}' for h in heaviest) +
          f' of {len(production)} sources')


def main(listing, stamp, game=''):
    bad = []
    includes, lines = {}, {}
    for name in pathlib.Path(listing).read_text().split('\n'):
        if not name:
            continue
        key = str(pathlib.Path(name).resolve())
        paths = includes.setdefault(key, [])
        lines[key] = 0
        with open(name, encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                lines[key] = number
                match = INCLUDE.match(line)
                if match:
                    path = match.group(1) if match.group(1) is not None else match.group(2)
                    if climbs(path):
                        bad.append(f'{name}:{number}: relative include "{path}"')
                    elif match.group(1) is not None:
                        paths.append(path)
    if game:
        report_coupling(includes, lines, pathlib.Path(__file__).resolve().parent.parent, game.split(","))
    if bad:
        print('Includes name headers from the tree\'s root, never through a ".." segment:')
        print('\n'.join(bad))
        return 1
    pathlib.Path(stamp).touch()
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
