#!/usr/bin/env python3
"""Checks that the libraries under Src/ form layers.

Reads the libraries from CMakeLists.txt (every korvel_library call: name,
folder, FOLDERS, DEPENDS, EXCLUDE) and the quoted includes of every source under Src/.
It fails, naming file, line and include, when

- a library includes a header of another library that is not among its
  dependencies (declared directly or through the libraries it depends on);
- an include climbs out of its library through a relative path ("../");
- the declared dependencies form a cycle;
- a library under Src/Platform (what stands below the engine: the Linux side
  of small interfaces) depends on one outside Src/Platform and Src/Kernel:
  a library that builds on the engine lives beside what it stands on;
- the kernel (Src/Kernel) depends on another library of the tree.

Sources outside every library (the programs under Src/Game/Main and
Src/Tools/*) are not checked: a program includes what it links.

Usage: python3 tools/check-layers.py [--root DIR] [--graph]
--graph prints the libraries bottom-up with what each may include.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def strip_comment(line):
    out, quoted = [], False
    for ch in line:
        if ch == '"':
            quoted = not quoted
        if ch == '#' and not quoted:
            break
        out.append(ch)
    return ''.join(out)


def read_libraries(cmake_file):
    """Returns {name: (folder, [depends], [excluded subfolders], [further folders])}."""
    with open(cmake_file, encoding='utf-8') as f:
        text = '\n'.join(strip_comment(l) for l in f.read().splitlines())
    libraries = {}
    for match in re.finditer(r'\bkorvel_library\s*\(', text):
        depth, i = 1, match.end()
        while depth and i < len(text):
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
        words = text[match.end():i - 1].split()
        name, folder, section = words[0], words[1], None
        lists = {'DEPENDS': [], 'EXCLUDE': [], 'PACKAGES': [], 'SEPARATE': [], 'FOLDERS': []}
        for word in words[2:]:
            if word in lists:
                section = word
            elif section:
                lists[section].append(word)
        libraries[name] = (folder.rstrip('/'), lists['DEPENDS'], lists['EXCLUDE'],
                           [f.rstrip('/') for f in lists['FOLDERS']])
    return libraries


def find_cycle(graph):
    """Returns one cycle of the graph as a list of names, or None."""
    state = {}
    for start in sorted(graph):
        if start in state:
            continue
        stack = [(start, iter(sorted(graph[start])))]
        path = [start]
        state[start] = 1
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = 2
                stack.pop()
                path.pop()
            elif state.get(child) == 1:
                return path[path.index(child):] + [child]
            elif child not in state:
                state[child] = 1
                path.append(child)
                stack.append((child, iter(sorted(graph.get(child, ())))))
    return None


def closure(graph):
    reach = {}

    def visit(name, trail):
        if name in reach:
            return reach[name]
        result = set()
        for dep in graph.get(name, ()):
            if dep in trail:
                continue
            result.add(dep)
            result |= visit(dep, trail | {dep})
        reach[name] = result
        return result

    for name in graph:
        visit(name, {name})
    return reach


def layers(graph):
    """Libraries bottom-up: each after every library it depends on."""
    order, placed = [], set()
    remaining = sorted(graph)
    while remaining:
        ready = [n for n in remaining if all(d in placed or d not in graph for d in graph[n])]
        if not ready:
            return order + remaining
        ready.sort()
        order += ready
        placed |= set(ready)
        remaining = [n for n in remaining if n not in placed]
    return order


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--graph', action='store_true')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    src = os.path.join(root, 'Src')
    libraries = read_libraries(os.path.join(root, 'CMakeLists.txt'))
    errors = []

    graph = {}
    for name, (folder, depends, _, _) in libraries.items():
        graph[name] = [d for d in depends if d in libraries]
        for dep in depends:
            if dep not in libraries and not re.match(r'^[\w:.${}\-]+$', dep):
                errors.append(f'CMakeLists.txt: {name} depends on "{dep}", which is no library')
    cycle = find_cycle(graph)
    if cycle:
        errors.append('CMakeLists.txt: the declared dependencies form a cycle: ' + ' -> '.join(cycle))
    reach = closure(graph)
    for name, (folder, _, _, _) in sorted(libraries.items()):
        if not folder.startswith('Src/Platform/'):
            continue
        above = sorted(d for d in reach.get(name, ())
                       if not libraries[d][0].startswith(('Src/Platform/', 'Src/Kernel')))
        if above:
            errors.append(f'CMakeLists.txt: {name} ({folder}) stands below the engine but depends on '
                          f'{", ".join(above)}: it belongs beside what it stands on, not under Src/Platform')

    for name, (folder, _, _, _) in sorted(libraries.items()):
        if folder == 'Src/Kernel' and reach.get(name):
            errors.append(f'CMakeLists.txt: {name} ({folder}) is the bottom layer but depends on '
                          f'{", ".join(sorted(reach[name]))}')

    # Folder (relative to the root) of each library, longest first.
    folders = sorted(((folder, name) for name, (first, _, _, more) in libraries.items()
                      for folder in [first] + more),
                     key=lambda item: -len(item[0]))

    def owner(path):
        rel = os.path.relpath(path, root).replace(os.sep, '/')
        for folder, name in folders:
            if rel.startswith(folder + '/'):
                excluded = libraries[name][2]
                if any(rel.startswith(f'{folder}/{sub}/') for sub in excluded):
                    continue
                return name
        return None

    if args.graph:
        for name in layers(graph):
            below = sorted(reach.get(name, ()), key=layers(graph).index)
            print(f'{name} ({libraries[name][0]}): {", ".join(below) if below else "no other library"}')
        return 0

    checked = 0
    for directory, _, files in os.walk(src):
        for file in sorted(files):
            if not file.endswith(('.h', '.hpp', '.cpp', '.inl', '.c')):
                continue
            path = os.path.join(directory, file)
            library = owner(path)
            if library is None:
                continue
            checked += 1
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    include = match.group(1)
                    rel_file = os.path.relpath(path, root)
                    local = os.path.normpath(os.path.join(directory, include))
                    if os.path.exists(local) and not include.startswith(('Common/', 'Engine/', 'Platform/', 'Legacy/', 'Game/', 'Tools/')):
                        target = local
                        if '..' in include.split('/') and owner(target) != library:
                            errors.append(f'{rel_file}:{number}: "{include}" climbs out of {library} through a relative path')
                            continue
                    else:
                        target = os.path.join(src, include)
                        if not os.path.exists(target):
                            continue  # a system or generated header
                    used = owner(target)
                    if used is None or used == library or used in reach.get(library, ()):
                        continue
                    errors.append(f'{rel_file}:{number}: {library} includes "{include}" of {used}, '
                                  f'which is not among its dependencies')
    for error in errors:
        print(error)
    if errors:
        print(f'layers: {len(errors)} problem(s) in {checked} files of {len(libraries)} libraries')
        return 1
    print(f'layers: {checked} files of {len(libraries)} libraries include only what they depend on')
    return 0


if __name__ == '__main__':
    sys.exit(main())
