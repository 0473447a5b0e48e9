#!/usr/bin/env python3
"""The layers check on small trees: each case a tree of a few files, and the exact lines
and status the check gives for it, worked out from the tables by hand.

    run_layers_check_test.py CHECK ARCHITECTURE_MD

Most cases use the small document below; the last ones use the project's own
document, so that its tables are seen to forbid what they say."""
import contextlib
import importlib.util
import io
import pathlib
import sys
import tempfile

loader_of = importlib.util.spec_from_file_location("layers_check", sys.argv[1])
layers_check = importlib.util.module_from_spec(loader_of)
loader_of.loader.exec_module(layers_check)
project_doc = pathlib.Path(sys.argv[2])

# Lines 5 to 7, 11 and 12, 16 and 17, 21 to 23 are the rows.
DOC = """# A small tree

| Layer | Directory | What it holds | May use | Links |
|---|---|---|---|---|
| base | `src/base/` | the bottom | — | POSIX (its files) |
| top | `src/top/`, `src/main.cpp` | the top, and main | base | — |
| tool | `src/tool/` | the parts below | base | — (each part its own) |

| Part | Folder | What it is for | May use | Links |
|---|---|---|---|---|
| low | `tool/low/` | the lower part | — | json (here alone) |
| high | `tool/high/` | the higher part | low | — |

| Tests of | May also use | Links |
|---|---|---|
| every layer and part | `tests/support/` (the test support) | GoogleTest |
| low | high (the lower part's work seen through the higher) | — |

| Library | Headers | For |
|---|---|---|
| json | `json/*` | JSON |
| GoogleTest | `gtest/*` | the tests |
| POSIX | `unistd.h`, `sys/*` | files |
"""

# Every include allowed: 13 includes in 7 files.
TREE = {
    "src/base/b.hpp": "#include <vector>\n#include <sys/stat.h>\n",
    "src/base/b.cpp": '#include "base/b.hpp"\n',
    "src/top/t.cpp": '#include "base/b.hpp"\n',
    "src/main.cpp": '#include "top/t.hpp"\n#include "base/b.hpp"\n',
    # What its enclosing row may use too.
    "src/tool/low/l.cpp": '#include <json/json.hpp>\n#include "base/b.hpp"\n',
    "src/tool/high/h.cpp": '#include "tool/low/l.hpp"\n',
    "src/tool/low/l_test.cpp": '#include <gtest/gtest.h>\n#include "tests/support/s.hpp"\n'
                               '#include "tool/high/h.hpp"\n#include <json/json.hpp>\n',
}
ALLOWED = "layers: 13 includes in 7 files, each allowed by doc/ARCHITECTURE.md"


def faults(count, files=8):
    return f"layers: {count} against the tables of doc/ARCHITECTURE.md, in {files} files"


CASES = [
    ("every include allowed", {}, DOC, 0, [ALLOWED]),
    ("a layer uses one above it, under a condition",
     {"src/base/bad.cpp": '#include <string>\n#ifdef _WIN32\n#  include "top/t.hpp"\n#endif\n'},
     DOC, 1,
     ['src/base/bad.cpp:3: base may not use top: #include "top/t.hpp" (doc/ARCHITECTURE.md:5)',
      faults(1)]),
    ("a file of a row uses what the row does not name",
     {"src/main.cpp": '#include "tool/low/l.hpp"\n'}, DOC, 1,
     ['src/main.cpp:1: top may not use low: #include "tool/low/l.hpp" (doc/ARCHITECTURE.md:6)',
      faults(1, 7)]),
    ("a part uses one that comes after it",
     {"src/tool/low/bad.cpp": '#include "tool/high/h.hpp"\n'}, DOC, 1,
     ['src/tool/low/bad.cpp:1: low may not use high: #include "tool/high/h.hpp" '
      "(doc/ARCHITECTURE.md:11)", faults(1)]),
    ("a part uses a layer that its enclosing row may not",
     {"src/tool/high/bad.cpp": '#include "top/t.hpp"\n'}, DOC, 1,
     ['src/tool/high/bad.cpp:1: high may not use top: #include "top/t.hpp" '
      "(doc/ARCHITECTURE.md:12)", faults(1)]),
    ("a test uses what neither its part nor the tests' table allows",
     {"src/tool/high/h_test.cpp": '#include "tool/high/h.hpp"\n#include "top/t.hpp"\n'}, DOC, 1,
     ['src/tool/high/h_test.cpp:2: the tests of high may not use top: #include "top/t.hpp" '
      "(doc/ARCHITECTURE.md:12)", faults(1)]),
    ("the code beside a test uses what only the test may",
     {"src/tool/low/bad.cpp": '#include "tests/support/s.hpp"\n#include "tool/high/h.hpp"\n'},
     DOC, 1,
     ['src/tool/low/bad.cpp:1: low may not use tests/support/: #include "tests/support/s.hpp" '
      "(doc/ARCHITECTURE.md:11)",
      'src/tool/low/bad.cpp:2: low may not use high: #include "tool/high/h.hpp" '
      "(doc/ARCHITECTURE.md:11)", faults(2)]),
    ("a library that the row does not link",
     {"src/tool/high/bad.cpp": "#include <json/json.hpp>\n"}, DOC, 1,
     ["src/tool/high/bad.cpp:1: high may not use json: #include <json/json.hpp> "
      "(doc/ARCHITECTURE.md:12)", faults(1)]),
    ("the tests' library outside a test",
     {"src/base/bad.cpp": "#include <gtest/gtest.h>\n"}, DOC, 1,
     ["src/base/bad.cpp:1: base may not use GoogleTest: #include <gtest/gtest.h> "
      "(doc/ARCHITECTURE.md:5)", faults(1)]),
    ("a header of no library in the table",
     {"src/base/bad.cpp": "#include <boost/any.hpp>\n"}, DOC, 1,
     ["src/base/bad.cpp:1: #include <boost/any.hpp>: neither the standard library's nor a "
      "header of the libraries' table (doc/ARCHITECTURE.md)", faults(1)]),
    ("headers not by their path from src/",
     {"src/top/bad.cpp": '#include "../base/b.hpp"\n#include "t.hpp"\n'
                         '#include "src/base/b.hpp"\n'}, DOC, 1,
     [f'src/top/bad.cpp:{n}: #include "{h}": a header is included by its path from src/, as '
      '"layer/name.hpp"' for n, h in ((1, "../base/b.hpp"), (2, "t.hpp"), (3, "src/base/b.hpp"))]
     + [faults(3)]),
    ("a header in no folder of the tables",
     {"src/base/bad.cpp": '#include "elsewhere/x.hpp"\n'}, DOC, 1,
     ['src/base/bad.cpp:1: #include "elsewhere/x.hpp": in no folder of the tables of '
      "doc/ARCHITECTURE.md", faults(1)]),
    ("a file in no folder of the tables",
     {"src/stray/x.cpp": '#include "base/b.hpp"\n'}, DOC, 1,
     ["src/stray/x.cpp: in no folder of the tables of doc/ARCHITECTURE.md", faults(1)]),
    ("a folder among the parts that no row names, and a header of it",
     {"src/tool/mid/m.cpp": '#include "base/b.hpp"\n',
      "src/tool/high/bad.cpp": '#include "tool/mid/m.hpp"\n'}, DOC, 1,
     ['src/tool/high/bad.cpp:1: #include "tool/mid/m.hpp": in tool/mid/, a folder that no row '
      "of doc/ARCHITECTURE.md names",
      "src/tool/mid/m.cpp: in src/tool/mid/, a folder that no row of doc/ARCHITECTURE.md names",
      faults(2, 9)]),
    ("an include the check cannot read",
     {"src/base/bad.cpp": "#include HEADER\n"}, DOC, 1,
     ["src/base/bad.cpp:1: an include this check cannot read: #include HEADER", faults(1)]),
    # The document's own faults: status 2, the line of the table.
    ("a name that is no row", {}, DOC.replace("part | low |", "part | lowe |"), 2,
     ['doc/ARCHITECTURE.md:12: "lowe" is no row of the tables']),
    ("a row that uses one after it", {}, DOC.replace("| — | json", "| high | json"), 2,
     ["doc/ARCHITECTURE.md:11: low may use high, which comes after it (a row uses only rows "
      "before it in its table)"]),
    ("a library that is not in the libraries' table", {}, DOC.replace("| json (", "| jsn ("), 2,
     ['doc/ARCHITECTURE.md:11: "jsn" is no library of the libraries\' table']),
    ("the tests' table missing", {}, DOC.replace("| Tests of |", "| Tests |"), 2,
     ["doc/ARCHITECTURE.md: no table whose first column is Tests of (with May also use, Links)"]),
    ("a row short of a cell", {}, DOC.replace("| the bottom | — |", "| the bottom |"), 2,
     ["doc/ARCHITECTURE.md:5: the row has 4 cells, its table 5"]),
    ("a column missing", {}, DOC.replace("| What it is for | May use | Links |",
                                         "| What it is for | May use | Libraries |"), 2,
     ["doc/ARCHITECTURE.md:9: the table of Part has no column Links"]),
]

# The project's document: a row's line, found by its first cell.
project_lines = project_doc.read_text(encoding="utf-8").split("\n")


def row(name):
    return next(n for n, line in enumerate(project_lines, 1) if line.startswith(f"| {name} |"))


PROJECT_TREE = {
    "src/console/bad.cpp": '#include "dialogue/farm_plan.hpp"\n',
    "src/whatif/analysis/bad.cpp": '#include "whatif/check/check.hpp"\n',
    "src/whatif/check/good.cpp": '#include "answers/answer_observer.hpp"\n'
                                 '#include "whatif/analysis/what_if.hpp"\n',
    "src/whatif/pictures/bad.cpp": '#include "whatif/paint/chart_paint.hpp"\n',
    "src/whatif/pictures/bad_test.cpp": '#include "whatif/paint/chart_paint.hpp"\n'
                                        '#include "tests/support/tract_fixtures.hpp"\n',
    "src/whatif/writers/bad.cpp": "#include <toml++/toml.h>\n#include <nlohmann/json.hpp>\n",
    "src/page/bad.cpp": '#include "whatif/paint/chart_paint.hpp"\n'
                        '#include "program/exit_status.hpp"\n',
    "src/page/bad_test.cpp": '#include "whatif/paint/chart_paint.hpp"\n',
}
PROJECT_CASE = (
    "the project's tables", PROJECT_TREE, None, 1,
    [f'src/console/bad.cpp:1: console may not use dialogue: #include "dialogue/farm_plan.hpp" '
     f"(doc/ARCHITECTURE.md:{row('console')})",
     f'src/page/bad.cpp:1: page may not use paint: #include "whatif/paint/chart_paint.hpp" '
     f"(doc/ARCHITECTURE.md:{row('page')})",
     f'src/whatif/analysis/bad.cpp:1: analysis may not use check: #include '
     f'"whatif/check/check.hpp" (doc/ARCHITECTURE.md:{row("analysis")})',
     f'src/whatif/pictures/bad.cpp:1: pictures may not use paint: #include '
     f'"whatif/paint/chart_paint.hpp" (doc/ARCHITECTURE.md:{row("pictures")})',
     f"src/whatif/writers/bad.cpp:1: writers may not use toml++: #include <toml++/toml.h> "
     f"(doc/ARCHITECTURE.md:{row('writers')})",
     "layers: 5 against the tables of doc/ARCHITECTURE.md, in 8 files"])


def run(files, doc):
    with tempfile.TemporaryDirectory() as root:
        tree = pathlib.Path(root)
        (tree / "doc").mkdir()
        (tree / "doc" / "ARCHITECTURE.md").write_text(
            doc if doc is not None else project_doc.read_text(encoding="utf-8"), encoding="utf-8")
        for name, text in files.items():
            (tree / name).parent.mkdir(parents=True, exist_ok=True)
            (tree / name).write_text(text, encoding="utf-8")
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = layers_check.check(tree)
        return status, out.getvalue().splitlines()


failed = 0
for what, added, doc, status, expected in CASES + [PROJECT_CASE]:
    got_status, got = run(added if doc is None else {**TREE, **added}, doc)
    if (got_status, got) != (status, expected):
        failed += 1
        print(f"FAIL: {what}: status {got_status} (expected {status})")
        for line in got:
            print(f"  got:      {line}")
        for line in expected:
            print(f"  expected: {line}")
print(f"{len(CASES) + 1 - failed} of {len(CASES) + 1} trees as expected")
sys.exit(1 if failed else 0)
