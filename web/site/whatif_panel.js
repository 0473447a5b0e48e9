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

  // The chart's text measured in the fonts it is drawn in, as the panel's module
  // measured it to lay it out.
  const {fontFamily, measurer} = globalThis.acrewisePanelModule;
  const measured = measurer();

  // The chart as the page's module laid it out (acrewise-whatif's own chart layout):
  // every shape placed and coloured there, drawn here in the order given.
  const chartWords = {
    bids: 'Bid per acre against the price change, one line per yield change',
    rents: "Rents per acre against the price change at the base yield: the tenant's bid and each lease's rent",
    risk: "How often the tenant's margin under each lease is at most each amount, over the risk's draws",
  };

  function chart(layout, kind) {
    const {width, height} = layout;
    const svg = element('svg', {viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
                                'data-kind': kind, 'aria-label': chartWords[kind]});
    drawShapes(svg, layout.shapes);
    return svg;
  }

  // The shapes of a layout into `svg`, in their order (the lines of the series together).
  function drawShapes(svg, shapes, inherited = false) {
    const series = element('g', {class: 'series'});
    const dots = new Map();
    for (const shape of shapes) {
      switch (shape.shape) {
        case 'rect':
          svg.append(element('rect', {...shape.box, fill: shape.fill}));
          break;
        case 'polygon':
          svg.append(element('polygon', {points: shape.points.map((p) => p.join(',')).join(' '),
                                         fill: shape.fill}));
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
        case 'polyline': {
          const dashes = shape.dashed ? {'stroke-dasharray': `${shape.width * 3} ${shape.width * 2}`} : {};
          series.append(element('polyline', {points: shape.points.map((p) => p.join(',')).join(' '), fill: 'none',
                                             stroke: shape.stroke, 'stroke-width': shape.width,
                                             'stroke-linejoin': 'round', 'stroke-linecap': 'round',
                                             'data-series': shape.name, ...dashes}));
          if (series.parentNode === null) svg.append(series);
          break;
        }
        case 'marker': {
          if (shape.kind !== 'dot') {
            svg.append(marker(shape));
            break;
          }
          // The dots of one colour and size as one path: a grid of 3,721 cells has as
          // many, which the browser draws far sooner so.
          const key = `${shape.fill} ${shape.radius}`;
          let path = dots.get(key);
          if (path === undefined) {
            path = {element: element('path', {fill: shape.fill, class: 'dots'}), d: []};
            dots.set(key, path);
            svg.append(path.element);
          }
          const r = shape.radius;
          path.d.push(`M${shape.x - r} ${shape.y}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`);
          break;
        }
        case 'text':
          svg.append(text(shape, inherited));
          break;
      }
    }
    for (const path of dots.values()) path.element.setAttribute('d', path.d.join(''));
  }

  // A page of the sheet, as acrewise-whatif --sheet lays it out: its light grounds, its
  // rules, its texts and its chart, in points.
  function sheetPage(sheet, page, number) {
    const {width, height} = sheet;
    const svg = element('svg', {viewBox: `0 0 ${width} ${height}`, width: `${width}pt`, height: `${height}pt`,
                                class: 'sheet-page', role: 'img', 'aria-label': `Sheet, page ${number}`,
                                'font-family': fontFamily, 'font-weight': 'normal'});
    for (const box of page.shades) svg.append(element('rect', {...box, fill: sheet.shade}));
    drawShapes(svg, page.rules);
    drawShapes(svg, page.texts, true);
    if (page.chart) drawShapes(svg, page.chart.shapes);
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
  // The font's ascent is that of its size and weight, whatever the text: measured once.
  const ascents = new Map();
  function ascentOf(size, bold) {
    const key = `${size} ${bold}`;
    if (!ascents.has(key)) ascents.set(key, measured('0', size, bold).ascent);
    return ascents.get(key);
  }

  // `inherited`: the font's family is the picture's own (a sheet's page sets it once).
  function text({text: content, box, size, bold = false, fill, upright = false}, inherited = false) {
    const ascent = ascentOf(size, bold);
    const at = upright ? {transform: `translate(${box.x} ${box.y + box.height}) rotate(-90)`, x: 0, y: ascent}
                       : {x: box.x, y: box.y + ascent};
    const font = inherited ? {} : {'font-family': fontFamily};
    const weight = bold ? {'font-weight': 'bold'} : (inherited ? {} : {'font-weight': 'normal'});
    return element('text', {...at, fill, ...font, 'font-size': size, ...weight}, content);
  }

  // Grids of more cells than this have in the page only the rows in sight in their box
  // (and some either side), filled in the frame after the update: the browser lays out
  // 200,000 cells in seconds, and 3,721 in a tenth of a second, on every update, where
  // the rows in sight take a few milliseconds.
  const wholeGridCells = 2500;
  const rowsBeyondSight = 20;

  // One price change's row of the grid: its label and its figures, red (and hatched)
  // where the tenant is short; a dash where a lease gives no rent.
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
      cell.textContent = figure === null ? '\u2014' : figure.text;
      if (figure !== null && figure.short) cell.className = 'below-asking-rent';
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
    const shown = view.grids.find((one) => one.key === view.grid_key);
    const caption = document.createElement('p');
    caption.id = 'whatif-grid-caption';
    caption.className = 'grid-caption';
    caption.textContent = `${shown.label} ($): price change down the side, yield change across (%)`;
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
    let drawn = () => {};
    if (view.prices.length * view.yields.length <= wholeGridCells) {
      for (let row = 0; row < view.prices.length; ++row) body.append(gridRow(view, rent, row));
    } else {
      const rows = new RowWindow(box, body, view, rent);
      drawn = () => new Promise((resolve) => requestAnimationFrame(() => {
        rows.show();
        resolve();
      }));
    }
    box.append(table);
    const parts = [caption, box];
    // The bid's grid is red below an asking rent, and only with one; the others where
    // the tenant is short.
    if (view.grid_key !== 'bid') parts.push(shortLegend(`In red: ${shown.short}.`));
    else if (rent !== null) parts.push(shortLegend(`In red: below the asking rent of ${rent.text} per acre.`));
    return {parts, box, shown: drawn};
  }

  function shortLegend(words) {
    const legend = document.createElement('p');
    legend.className = 'colour-legend';
    const sample = document.createElement('span');
    sample.className = 'below-asking-rent sample';
    sample.setAttribute('aria-hidden', 'true');
    legend.append(sample, words);
    return legend;
  }

  // The grids the figures have, to choose which the table shows.
  function gridChoice(view, choose) {
    const label = htmlElement('label', {for: 'whatif-grid-choice', class: 'grid-choice'}, 'Grid ');
    const select = htmlElement('select', {id: 'whatif-grid-choice'});
    for (const one of view.grids) {
      const option = htmlElement('option', {value: one.key}, one.label);
      option.selected = one.key === view.grid_key;
      select.append(option);
    }
    select.addEventListener('change', () => choose(select.value));
    label.append(select);
    return label;
  }

  // The charts as tabs, one shown at a time (the keyboard's arrows go from tab to tab).
  function chartTabs(charts, chosen, choose) {
    const shown = charts.find((one) => one.kind === chosen) || charts[0];
    const list = htmlElement('div', {role: 'tablist', 'aria-label': 'Charts', class: 'chart-tabs'});
    const tabs = charts.map((one) => {
      const tab = htmlElement('button', {type: 'button', role: 'tab', id: `whatif-chart-tab-${one.kind}`,
                                         'aria-controls': 'whatif-chart-panel',
                                         'aria-selected': String(one === shown), tabindex: one === shown ? 0 : -1},
                              one.title);
      tab.addEventListener('click', () => choose(one.kind));
      return tab;
    });
    list.addEventListener('keydown', (event) => {
      const at = tabs.indexOf(document.activeElement);
      const step = {ArrowRight: 1, ArrowLeft: -1, Home: -at, End: tabs.length - 1 - at}[event.key];
      if (at < 0 || step === undefined) return;
      event.preventDefault();
      const next = tabs[(at + step + tabs.length) % tabs.length];
      next.focus();
      next.click();
    });
    list.append(...tabs);
    const panel = htmlElement('div', {role: 'tabpanel', id: 'whatif-chart-panel',
                                      'aria-labelledby': `whatif-chart-tab-${shown.kind}`});
    panel.append(chart(shown.chart, shown.kind));
    return [list, panel];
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
                           `Break-even per crop against the ${against.label.toLowerCase()} of ${against.rent.text}` +
                           ' (the other crops unchanged)',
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
      section.append(table('whatif-risk-leases', 'Per lease, in dollars per acre (margin: bid less rent)',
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
    // `root` is #whatif; `engine` makes the figures (panel_engine.js); `download(name,
    // type, text)` saves a file; `shown(view)` is told of each view shown (null: none).
    constructor(root, engine, download, shown = () => {}) {
      this.root = root;
      this.engine = engine;
      this.download = download;
      this.shown = shown;
      this.module = null;  // the dialogue's module of the run shown, whose answers these are
      this.fileName = 'acrewise-answers.txt';
      this.queued = false;
      // Updates asked for and made: each update is of the fields as they are when it is
      // made; one made while a later one was asked for is not shown.
      this.asked = 0;
      this.made = 0;
      this.making = false;
      this.settledWaiting = [];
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
      this.tractReasons = root.querySelector('#download-tract-reasons');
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
      this.gridKey = 'bid';
      this.chartKind = 'bids';
      this.drawn = {};  // each section of the figures: the parts it was drawn from
      // The width the charts are laid out at: the panel's, less its padding, as the
      // panel's heading spans it (told after each layout, never asked for one); laid out
      // again at a width they no longer suit.
      const heading = root.querySelector('h2');
      this.width = Math.max(200, Math.floor(heading.getBoundingClientRect().width));
      new ResizeObserver(([entry]) => {
        this.width = Math.max(200, Math.floor(entry.contentRect.width));
        if (this.askedWidth !== undefined && Math.abs(this.width - this.askedWidth) >= 16) this.refresh();
      }).observe(heading);
      this.tractButton.addEventListener('click', () => this.save(3, `${stem(this.tract ? this.tract.name : this.fileName)}.toml`,
                                                                   'application/toml'));
      this.printButton.addEventListener('click', () => this.printSheet());
      this.sheetPages = document.getElementById('sheet-pages');
      root.querySelector('form').addEventListener('submit', (event) => event.preventDefault());
      this.csvButton.addEventListener('click', () => this.save(1, 'acrewise-whatif.csv', 'text/csv'));
      this.jsonButton.addEventListener('click', () => this.save(2, 'acrewise-whatif.json', 'application/json'));
      root.dataset.state = 'shown';
    }

    // The fields take input (`on`), or wait (while the page is loading).
    enable(on) {
      for (const control of this.root.querySelector('form').elements) control.disabled = !on;
    }

    // A new run: the dialogue's module, and the name its answers go by in the analysis.
    attach(module, fileName) {
      this.module = module;
      this.fileName = fileName;
      this.tract = null;
    }

    // A tract file (its name and bytes) for the panel's figures, apart from the
    // dialogue's run, until the next run starts. Resolves, once its figures are shown,
    // with its error lines (none: it was read).
    loadTract(name, bytes) {
      this.tract = {name, bytes};
      this.refresh();
      return this.settled().then(() => (this.lastView ? this.lastView.tract_errors || [] : []));
    }

    // Resolves once every update asked for has been made.
    settled() {
      if (!this.making && this.made === this.asked) return Promise.resolve();
      return new Promise((resolve) => this.settledWaiting.push(resolve));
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

    // An update of the fields as they are, made by the engine; while one is being made
    // the next waits, and only the last asked for is shown: a stale view never takes
    // the place of a newer one. A failure shows in the panel, with no figures that it
    // may have left half drawn, and goes no further.
    refresh() {
      ++this.asked;
      this.root.dataset.state = 'pending';
      if (!this.making) this.makeUpdates();
    }

    async makeUpdates() {
      this.making = true;
      while (this.made < this.asked) {
        const update = this.asked;
        let parts;
        try {
          parts = await this.ask(0, true);
        } catch (error) {
          this.made = update;
          if (update === this.asked) this.showFailure('The what-if figures could not be made', error);
          continue;
        }
        this.made = update;
        if (update !== this.asked) continue;  // the fields have changed since: made again
        try {
          if (parts !== null && !(await this.updateParts(parts))) continue;  // drawn anew
          await this.drawing;  // a long grid's rows in sight, in the next frame
          this.failure.hidden = true;
          if (this.made === this.asked) this.root.dataset.state = 'shown';
        } catch (error) {
          this.showFailure('The what-if figures could not be shown', error);
        }
      }
      this.making = false;
      for (const resolve of this.settledWaiting.splice(0)) resolve();
    }

    showFailure(what, error) {
      this.lastView = null;
      this.lastParts = null;
      this.drawn = {};
      this.shown(null);
      this.figures.hidden = true;
      this.csvButton.disabled = true;
      this.jsonButton.disabled = true;
      this.failure.textContent = `${what}: ${error && error.message ? error.message : error}. ` +
                                 "The dialogue's run goes on.";
      this.failure.hidden = false;
      this.root.dataset.state = 'failed';
    }

    // The engine's text for the fields as they are (null where it makes none), of the
    // tract file loaded or of the answers the dialogue has read so far; with `parts`, the
    // view in parts.
    ask(output, parts = false) {
      const module = this.module;
      if (this.tract === null && (module === null || !module.asm)) return Promise.resolve(null);  // not started
      this.askedWidth = this.width;
      const today = new Date();
      const date = [today.getFullYear(), today.getMonth() + 1, today.getDate()]
                       .map((part) => String(part).padStart(2, '0')).join('-');
      const typed = {more_draws: this.moreDraws.checked, grid: this.gridKey, chart_width: this.askedWidth, date};
      for (const [name, field] of Object.entries(this.fields)) typed[name] = typedValue(name, field.value);
      let bytes;
      if (this.tract !== null) {
        bytes = this.tract.bytes;
      } else {
        const start = module._page_input();
        bytes = module.HEAPU8.slice(start, start + module._page_input_size());
      }
      return this.engine.ask({fields: JSON.stringify(typed), file: this.tract ? this.tract.name : this.fileName,
                              bytes, tract: this.tract !== null, output, parts});
    }

    // A view in parts: each part the same as the last one's keeps what was read of it;
    // only the others are read again.
    updateParts(parts) {
      const last = this.lastParts;
      const read = new Map();
      const view = globalThis.acrewisePanelModule.viewOf(parts, (key, text) => {
        const value = last && last[key] === text ? this.lastRead.get(key) : JSON.parse(text);
        read.set(key, value);
        return value;
      });
      this.lastParts = parts;
      this.lastRead = read;
      return this.update(view, parts);
    }

    // `parts`: those the view was read from (none: draw it all).
    update(view, parts = null) {
      this.root.dataset.views = String(Number(this.root.dataset.views || 0) + 1);
      this.lastView = view;
      this.shown(view);
      return this.show(view, parts);
    }

    // Shows `view`: at once what tells of the fields and the source, then the figures
    // section by section, each drawn again only where the parts it is drawn from
    // changed (`parts`; none: all of them), the browser given its turn between sections.
    // Resolves false where a newer update is asked for meanwhile: the sections not yet
    // drawn wait for it.
    async show(view, parts = null) {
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
      this.tractButton.disabled = !usable || toTract.length > 0;
      this.tractButton.title = toTract.length > 0
          ? `Not a tract file: ${toTract.join('; ')}`
          : 'The plan with the terms of the panel as a tract file';
      this.tractReasons.textContent = usable && toTract.length > 0
          ? `No tract file: ${toTract.join('; ')}.` : '';
      this.root.dataset.computed = String(view.computed);
      if (!usable) {
        // Figures of fields that no longer read would mislead: they go until put right.
        if (!view.computed || tractErrors.length > 0) {
          this.figures.hidden = true;
          this.drawn = {};
        }
        this.figures.classList.toggle('stale', view.computed);
        return true;
      }
      this.figures.classList.remove('stale');
      this.figures.hidden = false;
      const update = this.asked;
      const kind = (view.charts.find((one) => one.kind === this.chartKind) || view.charts[0]).kind;
      const sections = [
        ['figures', ['tract', 'plan', 'bid_per_acre', 'asking_rent', 'cushion', 'prices', 'yields', 'grids',
                     'grid_key', 'grid'], () => this.drawFigures(view)],
        ['leases', ['negotiation', 'risk'], () => this.drawLeases(view)],
        ['chart', ['charts', `chart:${kind}`], () => this.drawCharts(view, this.chartKind)],
      ];
      let first = true;
      for (const [section, keys, draw] of sections) {
        const drawnFrom = parts === null ? null : keys.map((key) => parts[key]).join('\u0000');
        if (drawnFrom !== null && this.drawn[section] === drawnFrom) continue;
        if (!first) {
          await new Promise((resolve) => setTimeout(resolve, 0));
          if (update !== this.asked) return false;
        }
        first = false;
        draw();
        this.drawn[section] = drawnFrom;
      }
      return true;
    }

    drawFigures(view) {
      const figures = this.figures.querySelector('.figures');
      figures.replaceChildren(...plan(view), findings(view));
      const {parts, box, shown} = grid(view);
      if (view.grids.length > 1) figures.append(gridChoice(view, (key) => this.choose({grid: key})));
      figures.append(...parts);
      this.drawing = shown();
      // Kept clear of the headings once the grid is laid out (never laid out here).
      this.headings.disconnect();
      this.headings.observe(box.querySelector('thead'));
      this.headings.observe(box.querySelector('thead th'));
    }

    drawLeases(view) {
      this.showFileTerms(view.negotiation.terms);
      const leases = [negotiation(view)];
      if (view.risk) leases.push(risk(view));
      this.figures.querySelector('.leases').replaceChildren(...leases);
    }

    drawCharts(view, kind) {
      this.figures.querySelector('.chart').replaceChildren(
          ...chartTabs(view.charts, kind, (next) => this.choose({chart: next})));
    }

    // Another grid or chart shown: the grid is made anew, a chart drawn from the view.
    choose({grid, chart: kind}) {
      if (grid !== undefined) {
        this.gridKey = grid;
        this.refresh();
      }
      if (kind !== undefined && this.lastView) {
        this.chartKind = kind;
        this.drawCharts(this.lastView, kind);
        delete this.drawn.chart;  // drawn from the view's part of another chart
        this.figures.querySelector(`#whatif-chart-tab-${kind}`).focus();
      }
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

    // The sheet of acrewise-whatif --sheet for the figures, printed by the browser.
    async printSheet() {
      try {
        const text = await this.ask(4);
        if (text === null) return;
        const sheet = JSON.parse(text);
        this.sheetPages.replaceChildren(...sheet.pages.map((page, k) => sheetPage(sheet, page, k + 1)));
        this.sheetPages.dataset.pages = String(sheet.pages.length);
        document.body.classList.add('sheet-ready');
        window.print();
      } catch (error) {
        this.showFailure('The sheet could not be made', error);
      }
    }

    async save(output, name, type) {
      try {
        const text = await this.ask(output);
        if (text !== null) this.download(name, type, text);
      } catch (error) {
        this.showFailure(`${name} could not be made`, error);
      }
    }
  }

  exports.WhatIfPanel = WhatIfPanel;
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseWhatIf = {}));
