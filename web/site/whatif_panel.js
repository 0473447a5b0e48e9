// The what-if panel: the grid of the bid per acre for price and yield changes, the
// margin against an asking rent with its break-even changes, a cushioned bid and a
// chart, for the answers given so far in the terminal's run. Every figure and every
// text of a figure comes from the what-if layer compiled into the page's module
// (page_whatif), the same computation as acrewise-whatif's; the chart is SVG built
// through the DOM from those figures.
'use strict';
(function (exports) {
  const svgSpace = 'http://www.w3.org/2000/svg';
  // Told apart without colour vision too: a dash pattern beside each colour.
  const seriesStyles = [
    ['#1b6ca8', ''], ['#d1495b', '6 3'], ['#2a9d4b', '2 3'], ['#8d5a97', '9 3 2 3'],
    ['#c77d02', '4 4'], ['#4f4f4f', '1 2'], ['#0f8b8d', '10 4'],
  ];

  // The least and the greatest of `values`, by a loop: spread into Math.min, a large
  // grid's figures are more arguments than a call can take.
  function extent(values) {
    let low = Infinity;
    let high = -Infinity;
    for (const value of values) {
      if (value < low) low = value;
      if (value > high) high = value;
    }
    return [low, high];
  }

  function element(name, attributes = {}, text = null) {
    const node = document.createElementNS(svgSpace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== null) node.textContent = text;
    return node;
  }

  // Round ticks covering [low, high]: steps of 1, 2 or 5 times a power of ten, about
  // `count` of them.
  function ticks(low, high, count) {
    if (high <= low) {
      const pad = Math.max(1, Math.abs(low) * 0.1);
      low -= pad;
      high += pad;
    }
    const rough = (high - low) / count;
    const power = 10 ** Math.floor(Math.log10(rough));
    const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough);
    const first = Math.floor(low / step) * step;
    const last = Math.ceil(high / step) * step;
    const values = [];
    for (let i = 0; first + i * step <= last + step / 1e6; ++i) values.push(first + i * step);
    return {values, step, low: first, high: last};
  }

  function tickText(value, step) {
    const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    const text = value.toFixed(decimals);
    return /^-0(\.0*)?$/.test(text) ? text.slice(1) : text;
  }

  // The bid per acre against the price change, one line per yield change; the base
  // case marked with its figure; the asking rent and its break-even price change; the
  // answers' file name in the title.
  function chart(view, fileName) {
    const width = 600;
    const height = 360;
    const margin = {left: 64, right: 16, top: 34, bottom: 48};
    const plotWidth = width - margin.left - margin.right;
    const plotHeight = height - margin.top - margin.bottom;
    const prices = view.prices.map((p) => p.value);
    const bids = view.grid.flat().map((cell) => cell.value);
    if (view.asking_rent) bids.push(view.asking_rent.rent_per_acre.value);
    const xs = ticks(...extent(prices), 6);
    const ys = ticks(...extent(bids), 6);
    const x = (value) => margin.left + (value - xs.low) / (xs.high - xs.low) * plotWidth;
    const y = (value) => margin.top + (ys.high - value) / (ys.high - ys.low) * plotHeight;

    const svg = element('svg', {viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
                                'aria-labelledby': 'whatif-chart-title'});
    svg.append(element('title', {id: 'whatif-chart-title'},
                       'Bid per acre against the price change, one line per yield change'));
    svg.append(element('text', {x: margin.left, y: 20, class: 'chart-title'},
                       `Bid per acre, ${fileName}`));
    const axes = element('g', {class: 'axes'});
    for (const value of ys.values) {
      axes.append(element('line', {x1: margin.left, x2: width - margin.right, y1: y(value), y2: y(value),
                                   class: value === 0 ? 'zero' : 'grid-line'}));
      axes.append(element('text', {x: margin.left - 6, y: y(value) + 4, 'text-anchor': 'end'},
                          tickText(value, ys.step)));
    }
    for (const value of xs.values) {
      axes.append(element('line', {x1: x(value), x2: x(value), y1: height - margin.bottom,
                                   y2: height - margin.bottom + 5}));
      axes.append(element('text', {x: x(value), y: height - margin.bottom + 18, 'text-anchor': 'middle'},
                          tickText(value, xs.step)));
    }
    axes.append(element('rect', {x: margin.left, y: margin.top, width: plotWidth, height: plotHeight,
                                 class: 'frame'}));
    axes.append(element('text', {x: margin.left + plotWidth / 2, y: height - 8, 'text-anchor': 'middle',
                                 class: 'axis-label'}, 'Price change (%)'));
    axes.append(element('text', {x: 14, y: margin.top + plotHeight / 2, 'text-anchor': 'middle',
                                 transform: `rotate(-90 14 ${margin.top + plotHeight / 2})`,
                                 class: 'axis-label'}, 'Bid per acre ($)'));
    svg.append(axes);

    const rent = view.asking_rent;
    if (rent) {
      const at = y(rent.rent_per_acre.value);
      svg.append(element('line', {x1: margin.left, x2: width - margin.right, y1: at, y2: at,
                                  class: 'asking-rent'}));
      svg.append(element('text', {x: width - margin.right - 4, y: at - 5, 'text-anchor': 'end',
                                  class: 'asking-rent-label'},
                         `Asking rent ${rent.rent_per_acre.text}`));
    }

    const series = element('g', {class: 'series'});
    view.yields.forEach((change, column) => {
      const [colour, dashes] = seriesStyles[column % seriesStyles.length];
      const points = view.prices.map((price, row) => `${x(price.value)},${y(view.grid[row][column].value)}`);
      series.append(element('polyline', {points: points.join(' '), stroke: colour,
                                         'stroke-dasharray': dashes, 'data-yield-change': change.text}));
    });
    svg.append(series);

    // The base case: no price and no yield change.
    const baseRow = view.prices.findIndex((p) => p.value === 0);
    const baseColumn = view.yields.findIndex((c) => c.value === 0);
    if (baseRow >= 0 && baseColumn >= 0) {
      const cell = view.grid[baseRow][baseColumn];
      svg.append(element('circle', {cx: x(0), cy: y(cell.value), r: 5, class: 'base'}));
      svg.append(element('text', {x: x(0) + 8, y: y(cell.value) - 8, class: 'base-label'},
                         `Base ${cell.text}`));
    }
    if (rent && rent.price_change && baseColumn >= 0) {
      const change = rent.price_change.value;
      if (change >= xs.low && change <= xs.high) {
        svg.append(element('path', {d: `M ${x(change)} ${y(rent.rent_per_acre.value) - 7} l 6 7 l -6 7 l -6 -7 z`,
                                    class: 'break-even'}));
        svg.append(element('text', {x: x(change), y: y(rent.rent_per_acre.value) + 22,
                                    'text-anchor': 'middle', class: 'break-even-label'},
                           `break-even ${rent.price_change.text}%`));
      }
    }
    return svg;
  }

  function legend(view) {
    const list = document.createElement('ul');
    list.className = 'legend';
    view.yields.forEach((change, column) => {
      const [colour, dashes] = seriesStyles[column % seriesStyles.length];
      const item = document.createElement('li');
      const sample = element('svg', {width: 28, height: 10, 'aria-hidden': 'true'});
      sample.append(element('line', {x1: 0, x2: 28, y1: 5, y2: 5, stroke: colour, 'stroke-dasharray': dashes}));
      item.append(sample, ` yield ${change.text}%`);
      list.append(item);
    });
    return list;
  }

  // Grids of more cells than this have in the page only the rows in sight in their box
  // (and some either side): the browser lays out 200,000 cells in seconds, on every
  // update, where the rows in sight take a few milliseconds.
  const wholeGridCells = 20000;
  const rowsBeyondSight = 20;

  // One price change's row of the grid: its label and its bids, red below the asking
  // rent.
  function gridRow(view, rent, row) {
    const change = view.prices[row];
    const line = document.createElement('tr');
    line.setAttribute('aria-rowindex', String(row + 2));
    const label = document.createElement('th');
    label.scope = 'row';
    label.textContent = change.text;
    line.append(label);
    view.grid[row].forEach((figure, column) => {
      const cell = line.insertCell();
      cell.textContent = figure.text;
      if (rent !== null && figure.value < rent.value) cell.className = 'below-asking-rent';
      if (change.value === 0 && view.yields[column].value === 0) cell.classList.add('base');
    });
    return line;
  }

  // The rows of a long grid in sight in its box, between two empty rows as tall as the
  // rows they stand for, so that the box scrolls as over the whole grid.
  class RowWindow {
    constructor(box, body, view, rent) {
      this.box = box;
      this.body = body;
      this.view = view;
      this.rent = rent;
      this.rowHeight = 0;  // measured once the grid is on the page
      this.shown = [-1, -1];
      this.queued = false;
      // As tall as a long grid's box may be, whatever rows it holds at the moment.
      box.classList.add('row-window');
      box.addEventListener('scroll', () => this.queue());
      new ResizeObserver(() => this.queue()).observe(box);
    }

    queue() {
      if (this.queued) return;
      this.queued = true;
      requestAnimationFrame(() => {
        this.queued = false;
        this.show();
      });
    }

    spacer(rows) {
      const line = document.createElement('tr');
      line.className = 'rows-out-of-sight';
      line.setAttribute('aria-hidden', 'true');
      const cell = line.insertCell();
      cell.colSpan = this.view.yields.length + 1;
      cell.style.height = `${rows * this.rowHeight}px`;
      return line;
    }

    // Shows the rows in sight; the first time, one row, to measure it.
    show() {
      const count = this.view.prices.length;
      if (this.rowHeight === 0) {
        this.body.replaceChildren(gridRow(this.view, this.rent, 0));
        this.rowHeight = this.body.rows[0].getBoundingClientRect().height || 20;
      }
      const head = this.body.parentElement.tHead.offsetHeight;
      const top = Math.max(0, this.box.scrollTop - head);
      const first = Math.max(0, Math.floor(top / this.rowHeight) - rowsBeyondSight);
      const end = Math.min(count, Math.ceil((top + this.box.clientHeight) / this.rowHeight) + rowsBeyondSight);
      if (first === this.shown[0] && end === this.shown[1]) return;
      this.shown = [first, end];
      const rows = document.createDocumentFragment();
      if (first > 0) rows.append(this.spacer(first));
      for (let row = first; row < end; ++row) rows.append(gridRow(this.view, this.rent, row));
      if (end < count) rows.append(this.spacer(count - end));
      this.body.replaceChildren(rows);
    }
  }

  // The grid in a box of its own, which scrolls where the grid is wider or longer than
  // the panel, its headings held in view; with an asking rent, the bids below it in red
  // and a legend saying so (without one, nothing is red). Returns the parts to show and
  // what to do once they are on the page.
  function grid(view) {
    const rent = view.asking_rent ? view.asking_rent.rent_per_acre : null;
    const caption = document.createElement('p');
    caption.id = 'whatif-grid-caption';
    caption.className = 'grid-caption';
    caption.textContent = 'Bid per acre ($): price change down the side, yield change across (%)';
    const box = document.createElement('div');
    box.className = 'grid-box';
    box.tabIndex = 0;  // so that the keyboard can scroll it too
    box.setAttribute('role', 'region');
    box.setAttribute('aria-labelledby', caption.id);
    const table = document.createElement('table');
    table.id = 'whatif-grid';
    table.setAttribute('aria-labelledby', caption.id);
    table.setAttribute('aria-rowcount', String(view.prices.length + 1));
    const head = table.createTHead().insertRow();
    head.setAttribute('aria-rowindex', '1');
    const corner = document.createElement('th');
    corner.textContent = 'price\u00a0/ yield';  // on two lines at most
    head.append(corner);
    for (const change of view.yields) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = change.text;
      head.append(cell);
    }
    const body = table.createTBody();
    let shown = () => {};
    if (view.prices.length * view.yields.length <= wholeGridCells) {
      for (let row = 0; row < view.prices.length; ++row) body.append(gridRow(view, rent, row));
    } else {
      const rows = new RowWindow(box, body, view, rent);
      shown = () => rows.show();
    }
    box.append(table);
    const parts = [caption, box];
    if (rent !== null) parts.push(belowRentLegend(rent));
    return {parts, box, shown};
  }

  function belowRentLegend(rent) {
    const legend = document.createElement('p');
    legend.className = 'colour-legend';
    const sample = document.createElement('span');
    sample.className = 'below-asking-rent sample';
    sample.setAttribute('aria-hidden', 'true');
    legend.append(sample, `In red: below the asking rent of ${rent.text} per acre.`);
    return legend;
  }

  // The margin, the break-even changes and the cushion, where asked.
  function findings(view) {
    const list = document.createElement('dl');
    list.id = 'whatif-findings';
    const add = (term, text, belowRent = false) => {
      const name = document.createElement('dt');
      name.textContent = term;
      const value = document.createElement('dd');
      value.textContent = text;
      if (belowRent) value.className = 'below-asking-rent';
      list.append(name, value);
    };
    add('Bid per acre at the last computation', view.bid_per_acre.text);
    const rent = view.asking_rent;
    if (rent) {
      add('Margin per acre over the asking rent', rent.margin_per_acre.text, rent.margin_per_acre.value < 0);
      add('Break-even price change', rent.price_change ? `${rent.price_change.text}%` : 'none up to +1000%');
      add('Break-even yield change', rent.yield_change ? `${rent.yield_change.text}%` : 'none up to +1000%');
    }
    const cushion = view.cushion;
    if (cushion) {
      add(`Bid with a cushion of ${cushion.percent}% of gross returns`, cushion.max_rent_bid.text);
      add('Cushioned bid per acre', cushion.max_rent_bid_per_acre.text);
    }
    return list;
  }

  // Scrolled to a cell, the box keeps it clear of the headings held at its top and left
  // (their size changes with the panel's width: the corner's words may wrap).
  function clearOfHeadings(box) {
    const table = box.querySelector('table');
    box.style.scrollPaddingTop = `${table.tHead.offsetHeight}px`;
    box.style.scrollPaddingLeft = `${table.tHead.rows[0].cells[0].offsetWidth}px`;
  }

  // The panel's data-state, for tests and for pages that embed this one: pending while
  // an update waits to run, shown once it has, failed where it could not be made.
  class WhatIfPanel {
    // `root` is #whatif; `download(name, type, text)` saves a file.
    constructor(root, download) {
      this.root = root;
      this.download = download;
      this.module = null;  // the module of the run in the terminal
      this.fileName = 'acrewise-answers.txt';
      this.queued = false;
      this.headings = new ResizeObserver((changes) => {
        for (const change of changes) clearOfHeadings(change.target.closest('.grid-box'));
      });
      this.fields = {
        prices: root.querySelector('#whatif-prices'),
        yields: root.querySelector('#whatif-yields'),
        asking_rent: root.querySelector('#whatif-asking-rent'),
        cushion: root.querySelector('#whatif-cushion'),
      };
      this.placeholder = root.querySelector('.placeholder');
      this.failure = root.querySelector('#whatif-failure');
      this.checkBox = root.querySelector('#answer-check-box');
      this.checkList = root.querySelector('#answer-check');
      this.figures = root.querySelector('#whatif-figures');
      this.csvButton = root.querySelector('#download-csv');
      this.jsonButton = root.querySelector('#download-json');
      for (const field of Object.values(this.fields)) field.addEventListener('input', () => this.refresh());
      root.querySelector('form').addEventListener('submit', (event) => event.preventDefault());
      this.csvButton.addEventListener('click', () => this.save(1, 'acrewise-whatif.csv', 'text/csv'));
      this.jsonButton.addEventListener('click', () => this.save(2, 'acrewise-whatif.json', 'application/json'));
      root.dataset.state = 'shown';
    }

    // A new run: its module, and the name its answers go by in the analysis.
    attach(module, fileName) {
      this.module = module;
      this.fileName = fileName;
    }

    // An update once the terminal's read has been answered and the page's code has
    // returned to the browser: the panel's work, however long and whatever becomes of
    // it, never runs inside the program's read. Updates asked for meanwhile (a file
    // replayed reads many lines at once) make one.
    schedule() {
      if (this.queued) return;
      this.queued = true;
      this.root.dataset.state = 'pending';
      setTimeout(() => {
        this.queued = false;
        this.refresh();
      }, 0);
    }

    // Updates now; a failure shows in the panel, with no figures that it may have left
    // half drawn, and goes no further.
    refresh() {
      try {
        this.update();
        this.failure.hidden = true;
        this.root.dataset.state = 'shown';
      } catch (error) {
        this.showFailure('The what-if figures could not be made', error);
      }
    }

    showFailure(what, error) {
      this.figures.hidden = true;
      this.csvButton.disabled = true;
      this.jsonButton.disabled = true;
      this.failure.textContent = `${what}: ${error && error.message ? error.message : error}. ` +
                                 'The run in the terminal goes on.';
      this.failure.hidden = false;
      this.root.dataset.state = 'failed';
    }

    // page_whatif's text for the fields as they are; null where it makes none.
    ask(output) {
      const module = this.module;
      if (module === null || !module.asm) return null;  // not instantiated yet
      const encoder = new TextEncoder();
      const texts = [this.fields.prices.value, this.fields.yields.value, this.fields.asking_rent.value,
                     this.fields.cushion.value, this.fileName];
      const pointers = texts.map((text) => {
        const bytes = encoder.encode(text);
        const pointer = module._malloc(bytes.length + 1);
        module.HEAPU8.set(bytes, pointer);
        module.HEAPU8[pointer + bytes.length] = 0;
        return pointer;
      });
      try {
        const result = module._page_whatif(...pointers, output);
        return result === 0 ? null : module.UTF8ToString(result);
      } finally {
        for (const pointer of pointers) module._free(pointer);
      }
    }

    update() {
      const text = this.ask(0);
      if (text === null) return;
      const view = JSON.parse(text);
      this.showChecks(view.answer_check);
      for (const [name, field] of Object.entries(this.fields)) {
        const message = view.errors[name];
        const shown = this.root.querySelector(`#${field.id}-error`);
        shown.textContent = message ? message : '';
        field.setAttribute('aria-invalid', message ? 'true' : 'false');
      }
      const usable = view.computed && Object.keys(view.errors).length === 0;
      this.placeholder.hidden = view.computed;
      this.csvButton.disabled = !usable;
      this.jsonButton.disabled = !usable;
      this.root.dataset.computed = String(view.computed);
      if (!usable) {
        // Figures of fields that no longer read would mislead: they go until put right.
        if (!view.computed) this.figures.hidden = true;
        this.figures.classList.toggle('stale', view.computed);
        return;
      }
      this.figures.classList.remove('stale');
      this.figures.hidden = false;
      const figures = this.figures.querySelector('.figures');
      figures.replaceChildren(findings(view));
      const {parts, box, shown} = grid(view);
      figures.append(...parts);
      shown();
      clearOfHeadings(box);
      this.headings.disconnect();
      this.headings.observe(box.querySelector('thead'));
      this.headings.observe(box.querySelector('thead th'));
      this.figures.querySelector('.chart').replaceChildren(chart(view, this.fileName), legend(view));
    }

    // One item per finding, as acrewise-whatif --check writes it without the file name;
    // appended one by one, as a file may have more findings than a call takes arguments.
    showChecks(checks) {
      const items = document.createDocumentFragment();
      for (const finding of checks) {
        const item = document.createElement('li');
        item.dataset.kind = finding.kind;
        item.textContent = `Line ${finding.line}, ${finding.kind}: ${finding.message}`;
        items.append(item);
      }
      this.checkList.replaceChildren(items);
      this.checkBox.hidden = checks.length === 0;
    }

    save(output, name, type) {
      try {
        const text = this.ask(output);
        if (text !== null) this.download(name, type, text);
      } catch (error) {
        this.showFailure(`${name} could not be made`, error);
      }
    }
  }

  exports.WhatIfPanel = WhatIfPanel;
  exports.ticks = ticks;
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseWhatIf = {}));
