#!/usr/bin/env python3
"""Every relative link and picture of README.md and doc/*.md names a file that is in the
tree, and every #anchor a heading of the file it points into, so that moving a section
or a picture cannot leave a dead link behind. Usage: run_doc_links_check.py SOURCE_DIR"""

import pathlib
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")


def anchor(heading):
    """The anchor that a Markdown renderer gives a heading: lower case, punctuation
    other than hyphens dropped, blanks made hyphens."""
    text = heading.strip().lower().replace("`", "")
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def prose_lines(path):
    """The lines outside code blocks (fenced, or indented by four blanks), numbered."""
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if not fenced and not line.startswith("    "):
            yield number, line


def anchors(path):
    return {anchor(line.lstrip("#")) for _, line in prose_lines(path) if line.startswith("#")}


def faults(root):
    documents = [root / "README.md", *sorted((root / "doc").glob("*.md"))]
    for document in documents:
        for number, line in prose_lines(document):
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue
                file_part, _, fragment = target.partition("#")
                linked = (document.parent / file_part).resolve() if file_part else document
                where = f"{document.relative_to(root)}:{number}"
                if not linked.exists():
                    yield f"{where}: '{target}' names no file"
                elif fragment and linked.suffix == ".md" and fragment not in anchors(linked):
                    yield f"{where}: '{target}' names no heading of {linked.name}"


def main():
    found = list(faults(pathlib.Path(sys.argv[1]).resolve()))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
