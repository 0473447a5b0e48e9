#!/usr/bin/env python3
"""sheet_pages_check.py PDF [CELLS]

Checks a printed sheet (acrewise-whatif --sheet, or the page's Print sheet) as
`pdftotext -bbox` reads it: every word inside the page's margins (40 points at the
sides, 30 at the head and the foot) and clear of every other word on its page; where
the grid has pages of its own, each says which of them it is ("page K of N of the
grid", K from 1 to N, in order). With CELLS, a file of the grid's figures one a line,
every figure is on the grid's pages (or on the first page where it is the only one),
as often as the grid has it, whether or not its thousands are set apart. Prints the number of pages; exits 1, naming each fault.
"""
import collections
import html
import re
import subprocess
import sys

SLACK = 0.5  # points: a font's box reaches a little past its line

page_tag = re.compile(r'<page width="([0-9.]+)" height="([0-9.]+)">')
word_tag = re.compile(
    r'<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>')


def pages_of(pdf):
    """Each page: its size and its words, each (text, x0, y0, x1, y1)."""
    xhtml = subprocess.run(['pdftotext', '-bbox', pdf, '-'], check=True, capture_output=True,
                           text=True).stdout
    pages = []
    for part in xhtml.split('</page>'):
        size = page_tag.search(part)
        if size is None:
            continue
        words = [(html.unescape(m[5]), float(m[1]), float(m[2]), float(m[3]), float(m[4]))
                 for m in word_tag.finditer(part)]
        pages.append({'width': float(size[1]), 'height': float(size[2]), 'words': words})
    return pages


def faults_of_page(number, page):
    faults = []
    left, top = 40 - SLACK, 30 - SLACK
    right, bottom = page['width'] - 40 + SLACK, page['height'] - 30 + SLACK
    words = sorted(page['words'], key=lambda word: word[2])
    for text, x0, y0, x1, y1 in words:
        if x0 < left or y0 < top or x1 > right or y1 > bottom:
            faults.append(f'page {number}: "{text}" at {x0:.1f},{y0:.1f} to {x1:.1f},{y1:.1f} '
                          'is off the page or in its margin')
    # Two words over one another, their boxes a half point smaller all round; each word
    # against those that begin above its foot.
    for i, (text, x0, y0, x1, y1) in enumerate(words):
        for other, a0, b0, a1, b1 in words[i + 1:]:
            if b0 >= y1 - SLACK:
                break
            if min(x1, a1) - max(x0, a0) > 2 * SLACK and min(y1, b1) - max(y0, b0) > 2 * SLACK:
                faults.append(f'page {number}: "{text}" over "{other}"')
    return faults


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    pages = pages_of(sys.argv[1])
    faults = []
    for number, page in enumerate(pages, 1):
        faults += faults_of_page(number, page)
    texts = [' '.join(word[0] for word in page['words']) for page in pages]
    grid_pages = len(pages) - 1
    for k in range(1, grid_pages + 1):
        if f'page {k} of {grid_pages} of the grid' not in texts[k]:
            faults.append(f'page {k + 1} does not say it is page {k} of {grid_pages} of the grid')
    if len(sys.argv) == 3:
        # A figure as the sheet writes it has its thousands set apart: "13,798.00".
        plain = lambda text: text.replace(',', '')
        with open(sys.argv[2], encoding='utf-8') as cells:
            wanted = collections.Counter(plain(line.strip()) for line in cells if line.strip())
        held = collections.Counter(plain(word[0]) for page in (pages[1:] or pages) for word in page['words'])
        for figure, count in sorted(wanted.items()):
            if held[figure] < count:
                faults.append(f'the grid has {figure} {count} times, the pages {held[figure]}')
    for fault in faults[:50]:
        print(fault, file=sys.stderr)
    if len(faults) > 50:
        print(f'... {len(faults) - 50} faults more', file=sys.stderr)
    print(len(pages))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
