// The what-if panel: the grid of the bid per acre for price and yield changes, the
// margin against an asking rent with its break-even changes, a cushioned bid and a
// chart, for the answers given so far in the terminal's run. Every figure and every
// text of a figure comes from the what-if layer compiled into the page's module
// (every part of acrewise-whatif but its painting), the same computation as the
// command's; the chart is the command's own chart layout, drawn here as SVG.
'use strict';
(function (exports) {
  const svgSpace = 'http://www.w3.org/2000/svg';

  function element(name, attributes = {}, text = null) {
    const node = document.createElementNS(svgSpace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== null) node.textContent = text;
    return node;
  }

  // The chart's fonts, for measuring its text as for drawing it.
  const fontFamily = '"DejaVu Sans", sans-serif';
  const fontOf = (size, bold) => `${bold ? 'bold ' : ''}${size}px ${fontFamily}`;
  let measuringContext = null;
  function measured(text, size, bold) {
    if (measuringContext === null) measuringContext = document.createElement('canvas').getContext('2d');
    measuringContext.font = fontOf(size, bold);
    const metrics = measuringContext.measureText(text);
    const ascent = metrics.fontBoundingBoxAscent ?? size * 0.93;
    const descent = metrics.fontBoundingBoxDescent ?? size * 0.24;
    return {width: metrics.width, height: ascent + descent, ascent};
  }

  // The chart as the page's module laid it out (acrewise-whatif's own chart layout):
  // every shape placed and coloured there, drawn here in the order given.
  function chart(layout) {
    const {width, height} = layout;
    const svg = element('svg', {viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
                                'aria-label': 'Bid per acre against the price change, one line per yield change'});
    const series = element('g', {class: 'series'});
    for (const shape of layout.shapes) {
      switch (shape.shape) {
        case 'rect':
          svg.append(element('rect', {...shape.box, fill: shape.fill}));
          break;
        case 'backing':
          svg.append(element('rect', {...shape.box, fill: 'rgb(255,255,255)', 'fill-opacity': 0.88}));
          break;
        case 'line': {
          const dashes = shape.dashed ? {'stroke-dasharray': `${shape.width * 4} ${shape.width * 3}`} : {};
          svg.append(element('line', {x1: shape.x1, y1: shape.y1, x2: shape.x2, y2: shape.y2, stroke: shape.stroke,
                                      'stroke-width': shape.width, class: shape.role, ...dashes}));
          break;
        }
        case 'polyline':
          series.append(element('polyline', {points: shape.points.map((p) => p.join(',')).join(' '), fill: 'none',
                                             stroke: shape.stroke, 'stroke-width': shape.width,
                                             'stroke-linejoin': 'round', 'stroke-linecap': 'round',
                                             'data-yield-change': shape.yield_change}));
          if (series.parentNode === null) svg.append(series);
          break;
        case 'marker':
          svg.append(marker(shape));
          break;
        case 'text':
          svg.append(text(shape));
          break;
      }
    }
    return svg;
  }

  function marker({kind, x, y, radius: r, fill}) {
    switch (kind) {
      case 'base': {
        const group = element('g', {class: 'base'});
        group.append(element('circle', {cx: x, cy: y, r, fill: '#fff', stroke: fill, 'stroke-width': r * 0.4}),
                     element('circle', {cx: x, cy: y, r: r * 0.3, fill}));
        return group;
      }
      case 'break-even':
        return element('path', {d: `M ${x} ${y - r} L ${x + r} ${y} L ${x} ${y + r} L ${x - r} ${y} Z`, fill,
                                stroke: '#fff', 'stroke-width': r * 0.2, class: 'break-even'});
      default:
        return element('circle', {cx: x, cy: y, r, fill});
    }
  }

  // A line of text at the top left of its box; an upright one reads up the page.
  function text({text: content, box, size, bold, fill, upright}) {
    const {ascent} = measured(content, size, bold);
    const at = upright ? {transform: `translate(${box.x} ${box.y + box.height}) rotate(-90)`, x: 0, y: ascent}
                       : {x: box.x, y: box.y + ascent};
    return element('text', {...at, fill, 'font-family': fontFamily, 'font-size': size,
                            'font-weight': bold ? 'bold' : 'normal'}, content);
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

  function htmlElement(name, attributes = {}, text = null) {
    const node = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== null) node.textContent = text;
    return node;
  }

  // A table of `rows` (arrays of texts or {text, className}) under `headings`.
  function table(id, caption, headings, rows) {
    const result = htmlElement('table', {id, class: 'figures-table'});
    if (caption) result.createCaption().textContent = caption;
    const head = result.createTHead().insertRow();
    for (const heading of headings) head.append(htmlElement('th', {scope: 'col'}, heading));
    const body = result.createTBody();
    for (const row of rows) {
      const line = body.insertRow();
      row.forEach((cell, column) => {
        const shown = typeof cell === 'string' ? {text: cell} : cell;
        const node = column === 0 ? htmlElement('th', {scope: 'row'}, shown.text) : line.insertCell();
        if (column === 0) line.append(node); else node.textContent = shown.text;
        if (shown.className) node.className = shown.className;
      });
    }
    return result;
  }

  // A tract file's names, the plan's acres and crops: what the figures assume.
  function plan(view) {
    const parts = [];
    if (view.tract) {
      const names = htmlElement('dl', {id: 'whatif-tract'});
      const add = (term, text) => {
        if (text) names.append(htmlElement('dt', {}, term), htmlElement('dd', {}, text));
      };
      add('Tract', view.tract.name);
      add('Operator', view.tract.operator);
      add('Landowner', view.tract.landowner);
      add('Location', view.tract.location);
      parts.push(names);
    }
    const p = view.plan;
    const withPayments = p.crops.some((crop) => crop.payments !== '0.00');
    const headings = ['Crop', 'Acres', 'Yield', 'Price ($)', 'Cash costs ($/acre)'];
    if (withPayments) headings.push('Payments ($/acre)');
    const rows = p.crops.map((crop) => {
      const row = [crop.name, crop.acres, `${crop.yield} ${crop.unit}`, crop.price, crop.cash_costs];
      if (withPayments) row.push(crop.payments);
      return row;
    });
    const fallow = p.fallow_acres === '0.00' ? '' : `, ${p.fallow_acres} fallow`;
    parts.push(table('whatif-plan', `The plan: ${p.acres} acres${fallow}`, headings, rows));
    return parts;
  }

  const bindsWords = {base: 'the base rent', bonus: 'the bonus', share: 'the share', min: 'the minimum',
                      max: 'the maximum'};

  // Both sides of the rent at the plan as it is: the bid against the owner's floor and
  // every rent the terms give, with the terms that give them.
  function negotiation(view) {
    const n = view.negotiation;
    const terms = n.terms.map((term) => `${term.term} ${term.text}${term.from === 'file' ? ' (tract file)' : ''}`);
    const section = htmlElement('section', {id: 'whatif-negotiation', 'aria-labelledby': 'whatif-negotiation-title'});
    section.append(htmlElement('h3', {id: 'whatif-negotiation-title'}, 'Negotiation'));
    if (terms.length > 0) section.append(htmlElement('p', {class: 'terms'}, `Terms: ${terms.join('; ')}.`));
    const list = htmlElement('dl', {class: 'pairs'});
    const add = (term, text, className = '') => {
      list.append(htmlElement('dt', {}, term), htmlElement('dd', className ? {class: className} : {}, text));
    };
    add("Tenant's maximum bid per acre", n.bid_per_acre.text);
    add('Revenue per acre (R)', n.revenue_per_acre.text);
    if (n.floor_per_acre) {
      add("Owner's floor per acre", n.floor_per_acre.text);
      add('Band (bid less floor)', n.band_per_acre.text);
    }
    if (n.gross_return_on_value_pct) add("Bid's gross return on land value", n.gross_return_on_value_pct.text);
    if (n.net_return_on_value_pct) add("Bid's net return on land value", n.net_return_on_value_pct.text);
    section.append(list);
    if (n.floor_above_bid) {
      section.append(htmlElement('p', {class: 'floor-above-bid'},
                                 `The owner's floor is ${n.floor_per_acre.text}, above the tenant's bid of ` +
                                 `${n.bid_per_acre.text}: no rent satisfies both.`));
    }
    if (n.methods.length > 0) {
      // Without the owner's floor there is no band to be inside.
      const banded = n.floor_per_acre !== undefined;
      const rows = n.methods.map((m) => {
        const row = [m.binds ? `${m.label} (${bindsWords[m.binds]} sets it)` : m.label, m.rent.text, m.margin.text];
        if (banded) row.push(m.inside_band ? 'yes' : 'no');
        return row;
      });
      const headings = ['Rent method', 'Rent per acre', "Tenant's margin"];
      if (banded) headings.push('Inside the band');
      section.append(table('whatif-rent-methods', null, headings, rows));
    }
    for (const against of n.break_even_by_rent) {
      const rows = against.crops.map((crop) => [crop.crop, crop.price ? crop.price.text : 'none in range',
                                               crop.yield ? crop.yield.text : 'none in range']);
      section.append(table(`whatif-break-even-${against.lease}`,
                           `${against.heading}, per crop (the other crops unchanged)`,
                           ['Crop', 'Price ($/unit)', 'Yield (units/acre)'], rows));
    }
    return section;
  }

  // How likely each lease is to cost the tenant more than the tract can pay.
  function risk(view) {
    const r = view.risk;
    const section = htmlElement('section', {id: 'whatif-risk', 'aria-labelledby': 'whatif-risk-title'});
    section.append(htmlElement('h3', {id: 'whatif-risk-title'}, 'Risk'));
    const t = r.terms;
    section.append(htmlElement('p', {class: 'terms'},
                               `${t.draws.toLocaleString('en-US')} draws, seed ${t.seed}: every crop's price ` +
                               `(sd ${t.price_sd}%) and yield (sd ${t.yield_sd}%), correlation ${t.correlation}.`));
    section.append(table('whatif-risk-bid', "The tenant's bid per acre over the draws",
                         ['', 'Mean', '5th percentile', 'Median', '95th percentile'],
                         [['Bid', r.bid.mean.text, r.bid.p5.text, r.bid.p50.text, r.bid.p95.text]]));
    if (r.leases.length > 0) {
      // A column per lease: the figures read down, as many leases as the terms give.
      const figures = [['Rent above the bid', 'probability_short'], ['Mean margin', 'mean_margin'],
                       ['Margin, 5th percentile', 'p5_margin'], ['Margin, median', 'p50_margin'],
                       ['Expected shortfall', 'expected_shortfall'], ["Owner's mean rent", 'owner_mean_rent'],
                       ["Owner's rent, sd", 'owner_sd_rent'], ["Owner's rent, 5th percentile", 'owner_p5_rent']];
      const rows = figures.map(([label, key]) => [label, ...r.leases.map((l) => l[key].text)]);
      section.append(table('whatif-risk-leases', 'Per lease, per acre (margin: bid less rent)',
                           ['', ...r.leases.map((l) => l.label)], rows));
    }
    return section;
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
  // The fields by the names the page's module reads them by.
  const fieldNames = ['prices', 'yields', 'asking_rent', 'cushion', 'flexible', 'crop_share', 'share_of_gross',
                      'land_value', 'return_rate', 'property_tax', 'owner_costs', 'risk'];
  // A file's name without its extension, as --to-tract names the tract.
  function stem(name) {
    const dot = name.lastIndexOf('.');
    return dot > 0 ? name.slice(0, dot) : name;
  }

  const {typedValue, errorWords} = globalThis.acrewiseFieldWords;

  class WhatIfPanel {
    // `root` is #whatif; `download(name, type, text)` saves a file; `shown(view)` is
    // told of each view shown (null: none).
    constructor(root, download, shown = () => {}) {
      this.root = root;
      this.download = download;
      this.shown = shown;
      this.module = null;  // the module of the run in the terminal
      this.fileName = 'acrewise-answers.txt';
      this.queued = false;
      this.headings = new ResizeObserver((changes) => {
        for (const change of changes) clearOfHeadings(change.target.closest('.grid-box'));
      });
      this.fields = {};
      for (const name of fieldNames) this.fields[name] = root.querySelector(`#whatif-${name.replace(/_/g, '-')}`);
      this.moreDraws = root.querySelector('#whatif-more-draws');
      this.tract = null;  // a tract file loaded: {name, bytes}
      this.source = root.querySelector('#whatif-source');
      this.tractErrorsBox = root.querySelector('#tract-errors-box');
      this.tractErrors = root.querySelector('#tract-errors');
      this.tractButton = root.querySelector('#download-tract');
      this.printButton = root.querySelector('#print-sheet');
      this.placeholder = root.querySelector('.placeholder');
      this.failure = root.querySelector('#whatif-failure');
      this.checkBox = root.querySelector('#answer-check-box');
      this.checkList = root.querySelector('#answer-check');
      this.figures = root.querySelector('#whatif-figures');
      this.csvButton = root.querySelector('#download-csv');
      this.jsonButton = root.querySelector('#download-json');
      for (const field of Object.values(this.fields)) field.addEventListener('input', () => this.refresh());
      this.moreDraws.addEventListener('change', () => this.refresh());
      this.tractButton.addEventListener('click', () => this.save(3, `${stem(this.fileName)}.toml`, 'application/toml'));
      this.printButton.addEventListener('click', () => window.print());
      root.querySelector('form').addEventListener('submit', (event) => event.preventDefault());
      this.csvButton.addEventListener('click', () => this.save(1, 'acrewise-whatif.csv', 'text/csv'));
      this.jsonButton.addEventListener('click', () => this.save(2, 'acrewise-whatif.json', 'application/json'));
      root.dataset.state = 'shown';
    }

    // The fields take input (`on`), or wait (while the page is loading).
    enable(on) {
      for (const control of this.root.querySelector('form').elements) control.disabled = !on;
    }

    // A new run: its module, and the name its answers go by in the analysis.
    attach(module, fileName) {
      this.module = module;
      this.fileName = fileName;
      this.tract = null;
      // The module lays the chart out with the text measured in the page's fonts.
      module.acrewiseMeasureText = (content, size, bold) => measured(content, size, bold);
    }

    // A tract file (its name and bytes) for the panel's figures, apart from the run in
    // the terminal, until the next run starts.
    // Resolves with the tract file's error lines (none: it was read).
    loadTract(name, bytes) {
      this.tract = {name, bytes};
      this.refresh();
      return Promise.resolve(this.lastView ? this.lastView.tract_errors || [] : []);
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
      this.lastView = null;
      this.shown(null);
      this.figures.hidden = true;
      this.csvButton.disabled = true;
      this.jsonButton.disabled = true;
      this.failure.textContent = `${what}: ${error && error.message ? error.message : error}. ` +
                                 "The dialogue's run goes on.";
      this.failure.hidden = false;
      this.root.dataset.state = 'failed';
    }

    // page_whatif's text for the fields as they are; null where it makes none.
    ask(output) {
      const module = this.module;
      if (module === null || !module.asm) return null;  // not instantiated yet
      const typed = {more_draws: this.moreDraws.checked};
      for (const [name, field] of Object.entries(this.fields)) typed[name] = typedValue(name, field.value);
      const encoder = new TextEncoder();
      const texts = [JSON.stringify(typed), this.tract ? this.tract.name : this.fileName];
      const bytes = this.tract ? this.tract.bytes : new Uint8Array(0);
      const pointers = [];
      try {
        for (const text of texts) {
          const encoded = encoder.encode(text);
          const pointer = module._malloc(encoded.length + 1);
          pointers.push(pointer);
          module.HEAPU8.set(encoded, pointer);
          module.HEAPU8[pointer + encoded.length] = 0;
        }
        const tract = module._malloc(bytes.length + 1);
        pointers.push(tract);
        module.HEAPU8.set(bytes, tract);
        const result = module._page_whatif(pointers[0], pointers[1], tract, bytes.length, this.tract ? 1 : 0, output);
        return result === 0 ? null : module.UTF8ToString(result);
      } finally {
        for (const pointer of pointers) module._free(pointer);
      }
    }

    update() {
      const text = this.ask(0);
      if (text === null) return;
      const view = JSON.parse(text);
      this.lastView = view;
      this.show(view);
      this.shown(view);
    }

    show(view) {
      this.showSource(view);
      this.showChecks(view.answer_check || []);
      const tractErrors = view.tract_errors || [];
      this.tractErrors.replaceChildren(...tractErrors.map((line) => htmlElement('li', {}, line)));
      this.tractErrorsBox.hidden = tractErrors.length === 0;
      for (const [name, field] of Object.entries(this.fields)) {
        const message = view.errors[name];
        const shown = this.root.querySelector(`#${field.id}-error`);
        shown.textContent = message ? errorWords(name, field.value, message) : '';
        field.setAttribute('aria-invalid', message ? 'true' : 'false');
      }
      const usable = view.computed && Object.keys(view.errors).length === 0;
      this.placeholder.hidden = view.computed;
      this.csvButton.disabled = !usable;
      this.jsonButton.disabled = !usable;
      this.printButton.disabled = !usable;
      const toTract = view.to_tract || [];
      this.tractButton.disabled = !usable || view.source.tract || toTract.length > 0;
      this.tractButton.title = toTract.length > 0
          ? `Not a tract file: ${toTract.join('; ')}`
          : 'The plan of the answers as a tract file, as acrewise-whatif --to-tract writes it';
      this.root.dataset.computed = String(view.computed);
      if (!usable) {
        // Figures of fields that no longer read would mislead: they go until put right.
        if (!view.computed || tractErrors.length > 0) this.figures.hidden = true;
        this.figures.classList.toggle('stale', view.computed);
        return;
      }
      this.figures.classList.remove('stale');
      this.figures.hidden = false;
      const figures = this.figures.querySelector('.figures');
      figures.replaceChildren(...plan(view), findings(view));
      const {parts, box, shown} = grid(view);
      figures.append(...parts);
      shown();
      clearOfHeadings(box);
      this.headings.disconnect();
      this.headings.observe(box.querySelector('thead'));
      this.headings.observe(box.querySelector('thead th'));
      this.showFileTerms(view.negotiation.terms);
      const leases = [negotiation(view)];
      if (view.risk) leases.push(risk(view));
      this.figures.querySelector('.leases').replaceChildren(...leases);
      this.figures.querySelector('.chart').replaceChildren(chart(view.chart));
    }

    // A tract file's terms as the placeholders of the fields that would take their place.
    showFileTerms(terms) {
      for (const field of Object.values(this.fields)) {
        if (field.dataset.placeholder === undefined) field.dataset.placeholder = field.placeholder;
        field.placeholder = field.dataset.placeholder;
      }
      for (const term of terms) {
        if (term.from === 'file') this.fields[term.field].placeholder = `${term.text} (tract file)`;
      }
    }

    // Where the figures come from: a tract file, read as acrewise-whatif reads it, or
    // the answers in the terminal.
    showSource(view) {
      this.root.dataset.source = view.source.tract ? 'tract' : 'answers';
      this.source.textContent = view.source.tract
          ? `The figures come from the tract file ${view.source.file}, not from the dialogue's run.`
          : `The figures come from the answers of the dialogue (${view.source.file}).`;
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
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseWhatIf = {}));
