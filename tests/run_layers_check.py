#!/usr/bin/env python3
"""Holds every #include under src/ to the tables of doc/ARCHITECTURE.md.

    run_layers_check.py ROOT

A file belongs to the row of the layers' or the parts' table whose folder holds it
(the deepest such folder); it may include the headers of its own row, of the rows its
"May use" cell names and of what its enclosing row may use (a part, what the companion
may use), and a test (foo_test.cpp) what the tests' table adds. A header in <...> is
the standard library's, or one of a library of the libraries' table, which only a row
whose "Links" cell names it may include. Every file under src/ belongs to a row, and
a folder among the parts needs a row of its own. Each include that breaks this is printed as
FILE:LINE with the rule and the document's row; the status is 1 then, 2 when the
document's tables cannot be read, 0 when every include is allowed."""
import fnmatch
import pathlib
import re
import sys

DOC = "doc/ARCHITECTURE.md"

STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
cwctype deque exception execution expected filesystem format forward_list fstream functional
future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale
map mdspan memory memory_resource mutex new numbers numeric optional ostream print queue random
ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span spanstream
sstream stack stacktrace stdexcept stop_token streambuf string string_view syncstream
system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
valarray variant vector version
assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
""".split())

SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".hh"}
EVERY = "every layer and part"
NONE = "—"

INCLUDE = re.compile(r'\s*#\s*include\b\s*(?:"([^"]*)"|<([^>]*)>)?')


class DocError(Exception):
    pass


class Row:
    def __init__(self, table, line, name, folders):
        self.table = table  # "layers" or "parts"
        self.line = line  # of the document
        self.name = name
        self.folders = folders  # from src/: "console/" a folder, "main.cpp" a file
        self.uses = []  # rows, and folders outside src/ ("tests/support/")
        self.links = set()
        self.parent = None

    def holds(self, path):
        return max((len(f) for f in self.folders
                    if path == f or (f.endswith("/") and path.startswith(f))), default=-1)


def tables(text):
    """Each table of the document as (line of its header, header cells, rows), where a
    row is (line, cells)."""
    found = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        if lines[i].startswith("|") and i + 1 < len(lines) and re.match(r"\|[-| ]+\|$",
                                                                         lines[i + 1]):
            header = cells(lines[i])
            rows = []
            j = i + 2
            while j < len(lines) and lines[j].startswith("|"):
                row = cells(lines[j])
                if len(row) != len(header):
                    raise DocError(f"{DOC}:{j + 1}: the row has {len(row)} cells, its table "
                                   f"{len(header)}")
                rows.append((j + 1, row))
                j += 1
            found.append((i + 1, header, rows))
            i = j
        else:
            i += 1
    return found


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def items(cell):
    """The names of a cell: between commas, without the remarks in parentheses; `—`
    is none."""
    while True:
        plain = re.sub(r"\([^()]*\)", "", cell)
        if plain == cell:
            break
        cell = plain
    names = [name.strip() for name in cell.split(",")]
    return [name for name in names if name and name != NONE]


def unquote(name):
    return name[1:-1] if len(name) > 1 and name[0] == name[-1] == "`" else name


def folder(path):
    return path[len("src/"):] if path.startswith("src/") else path


def table_with(found, first, columns):
    for line, header, rows in found:
        if header and header[0] == first:
            missing = [c for c in columns if c not in header]
            if missing:
                raise DocError(f"{DOC}:{line}: the table of {first} has no column "
                               + ", ".join(missing))
            return line, header, rows
    raise DocError(f"{DOC}: no table whose first column is {first} (with "
                   + ", ".join(columns) + ")")


class Rules:
    def __init__(self, text):
        found = tables(text)
        self.libraries = {}  # name: the patterns of its headers
        _, header, rows = table_with(found, "Library", ["Headers"])
        for _, row in rows:
            self.libraries[row[0]] = [unquote(p) for p in items(row[header.index("Headers")])]

        self.rows = []
        for table, first, where in (("layers", "Layer", "Directory"), ("parts", "Part", "Folder")):
            _, header, rows = table_with(found, first, [where, "May use", "Links"])
            for line, row in rows:
                folders = [folder(unquote(f)) for f in items(row[header.index(where)])]
                if not folders:
                    raise DocError(f"{DOC}:{line}: {row[0]} has no {where.lower()}")
                r = Row(table, line, row[0], folders)
                r.use_names = items(row[header.index("May use")])
                r.link_names = items(row[header.index("Links")])
                self.rows.append(r)
        for r in self.rows:
            r.uses = [self.used(r, name) for name in r.use_names]
            r.links = {self.library(r.line, name) for name in r.link_names}
            r.parent = self.row_of(r.folders[0], besides=r)
            for used in r.uses:
                if isinstance(used, Row) and used.table == r.table and used.line > r.line:
                    raise DocError(f"{DOC}:{r.line}: {r.name} may use {used.name}, which comes "
                                   f"after it (a row uses only rows before it in its table)")

        _, header, rows = table_with(found, "Tests of", ["May also use", "Links"])
        self.tests = {}  # the row (or EVERY): (line, uses, links)
        for line, row in rows:
            key = EVERY if row[0] == EVERY else self.used(None, row[0], line)
            if key is not EVERY and not isinstance(key, Row):
                raise DocError(f"{DOC}:{line}: tests of {row[0]}, which is no row")
            uses = [self.used(None, name, line)
                    for name in items(row[header.index("May also use")])]
            links = {self.library(line, name) for name in items(row[header.index("Links")])}
            self.tests[key] = (line, uses, links)
        # The folders outside src/ that a row names.
        named = [u for r in self.rows for u in r.uses]
        named += [u for _, uses, _ in self.tests.values() for u in uses]
        self.outside = sorted({u for u in named if isinstance(u, str)})

    def used(self, by, name, line=None):
        """The row that `name` names from row `by` (its own table first, then the
        layers'), or a folder outside src/ in backquotes."""
        line = by.line if by else line
        if name.startswith("`"):
            path = folder(unquote(name))
            for r in self.rows:
                if path in r.folders:
                    return r
            if not path.endswith("/"):
                raise DocError(f"{DOC}:{line}: {name} is neither a row's folder nor a folder")
            return path
        order = ([by.table] if by else []) + ["layers", "parts"]
        for table in order:
            for r in self.rows:
                if r.table == table and r.name == name:
                    return r
        raise DocError(f"{DOC}:{line}: \"{name}\" is no row of the tables")

    def library(self, line, name):
        if name not in self.libraries:
            raise DocError(f"{DOC}:{line}: \"{name}\" is no library of the libraries' table")
        return name

    def row_of(self, path, besides=None):
        """The row of the deepest folder that holds `path`, or None."""
        held = [(r.holds(path), r) for r in self.rows if r is not besides]
        depth, row = max(held, default=(-1, None), key=lambda pair: pair[0])
        return row if depth >= 0 else None

    def unnamed_folder(self, path, row):
        """The folder of `path` when it lies in `row`'s folder, which rows of their own
        divide (the companion's, into its parts), but in none of those."""
        if not any(r.parent is row for r in self.rows):
            return None
        depth = row.holds(path)
        inside = path[depth:]
        if "/" not in inside:
            return None
        return path[:depth] + inside.split("/")[0] + "/"


    def allowed(self, row, test):
        """What `row`'s files may include: rows and outside folders, and libraries."""
        uses, links = [row], set()
        r = row
        while r is not None:
            uses += r.uses
            links |= r.links
            r = r.parent
        if test:
            for key in (EVERY, row):
                if key in self.tests:
                    uses += self.tests[key][1]
                    links |= self.tests[key][2]
        return uses, links


def check(root):
    try:
        rules = Rules((root / DOC).read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError) as error:
        print(f"{DOC}: cannot be read: {error}")
        return 2
    except DocError as error:
        print(error)
        return 2

    faults = []
    includes = 0
    src = root / "src"
    files = sorted(p for p in src.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)
    for path in files:
        name = path.relative_to(root).as_posix()
        row = rules.row_of(path.relative_to(src).as_posix())
        if row is None:
            faults.append(f"{name}: in no folder of the tables of {DOC}")
            continue
        unnamed = rules.unnamed_folder(path.relative_to(src).as_posix(), row)
        if unnamed:
            faults.append(f"{name}: in src/{unnamed}, a folder that no row of {DOC} names")
            continue
        test = path.name.endswith("_test.cpp")
        who = f"the tests of {row.name}" if test else row.name
        uses, links = rules.allowed(row, test)
        rule = f"{DOC}:{row.line}"
        try:
            text = path.read_text(encoding="utf-8")
        except (OSError, UnicodeDecodeError) as error:
            faults.append(f"{name}: cannot be read: {error}")
            continue
        for number, line in enumerate(text.split("\n"), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            includes += 1
            quoted, angled = match.groups()
            if quoted is None and angled is None:
                fault = f"an include this check cannot read: {line.strip()}"
            elif angled is not None:
                fault = library_fault(rules, angled, links, who, rule)
            else:
                fault = header_fault(rules, quoted, uses, who, rule)
            if fault:
                faults.append(f"{name}:{number}: {fault}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} against the tables of {DOC}, in {len(files)} files")
        return 1
    print(f"layers: {includes} includes in {len(files)} files, each allowed by {DOC}")
    return 0


def library_fault(rules, header, links, who, rule):
    if header in STANDARD:
        return None
    for library, patterns in rules.libraries.items():
        if any(fnmatch.fnmatchcase(header, p) for p in patterns):
            if library in links:
                return None
            return f"{who} may not use {library}: #include <{header}> ({rule})"
    return (f"#include <{header}>: neither the standard library's nor a header of the "
            f"libraries' table ({DOC})")


def header_fault(rules, header, uses, who, rule):
    parts = header.split("/")
    if header.startswith(("/", "src/")) or "." in parts or ".." in parts or len(parts) < 2:
        return (f"#include \"{header}\": a header is included by its path from src/, as "
                f"\"layer/name.hpp\"")
    row = rules.row_of(header)
    if row is not None:
        unnamed = rules.unnamed_folder(header, row)
        if unnamed:
            return f"#include \"{header}\": in {unnamed}, a folder that no row of {DOC} names"
        if row in uses:
            return None
        return f"{who} may not use {row.name}: #include \"{header}\" ({rule})"
    for prefix in rules.outside:
        if header.startswith(prefix):
            if prefix in uses:
                return None
            return f"{who} may not use {prefix}: #include \"{header}\" ({rule})"
    return f"#include \"{header}\": in no folder of the tables of {DOC}"


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: run_layers_check.py ROOT", file=sys.stderr)
        sys.exit(2)
    sys.exit(check(pathlib.Path(sys.argv[1])))
