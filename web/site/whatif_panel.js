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

  function gridTable(view) {
    const table = document.createElement('table');
    table.id = 'whatif-grid';
    const caption = table.createCaption();
    caption.textContent = 'Bid per acre ($): price change down the side, yield change across (%)';
    const head = table.createTHead().insertRow();
    const corner = document.createElement('th');
    corner.textContent = 'price / yield';
    head.append(corner);
    for (const change of view.yields) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = change.text;
      head.append(cell);
    }
    const body = table.createTBody();
    view.prices.forEach((change, row) => {
      const line = body.insertRow();
      const label = document.createElement('th');
      label.scope = 'row';
      label.textContent = change.text;
      line.append(label);
      view.grid[row].forEach((figure, column) => {
        const cell = line.insertCell();
        cell.textContent = figure.text;
        if (figure.value < 0) cell.className = 'negative';
        if (change.value === 0 && view.yields[column].value === 0) cell.classList.add('base');
      });
    });
    return table;
  }

  // The margin, the break-even changes and the cushion, where asked.
  function findings(view) {
    const list = document.createElement('dl');
    list.id = 'whatif-findings';
    const add = (term, text) => {
      const name = document.createElement('dt');
      name.textContent = term;
      const value = document.createElement('dd');
      value.textContent = text;
      list.append(name, value);
    };
    add('Bid per acre at the last computation', view.bid_per_acre.text);
    const rent = view.asking_rent;
    if (rent) {
      add('Margin per acre over the asking rent', rent.margin_per_acre.text);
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

  class WhatIfPanel {
    // `root` is #whatif; `download(name, type, text)` saves a file.
    constructor(root, download) {
      this.root = root;
      this.download = download;
      this.module = null;  // the module of the run in the terminal
      this.fileName = 'acrewise-answers.txt';
      this.fields = {
        prices: root.querySelector('#whatif-prices'),
        yields: root.querySelector('#whatif-yields'),
        asking_rent: root.querySelector('#whatif-asking-rent'),
        cushion: root.querySelector('#whatif-cushion'),
      };
      this.placeholder = root.querySelector('.placeholder');
      this.checkBox = root.querySelector('#answer-check-box');
      this.checkList = root.querySelector('#answer-check');
      this.figures = root.querySelector('#whatif-figures');
      this.csvButton = root.querySelector('#download-csv');
      this.jsonButton = root.querySelector('#download-json');
      for (const field of Object.values(this.fields)) field.addEventListener('input', () => this.update());
      root.querySelector('form').addEventListener('submit', (event) => event.preventDefault());
      this.csvButton.addEventListener('click', () => this.save(1, 'acrewise-whatif.csv', 'text/csv'));
      this.jsonButton.addEventListener('click', () => this.save(2, 'acrewise-whatif.json', 'application/json'));
    }

    // A new run: its module, and the name its answers go by in the analysis.
    attach(module, fileName) {
      this.module = module;
      this.fileName = fileName;
      // The module lays the chart out with the text measured in the page's fonts.
      module.acrewiseMeasureText = (content, size, bold) => measured(content, size, bold);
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
      this.figures.querySelector('.figures').replaceChildren(findings(view), gridTable(view));
      this.figures.querySelector('.chart').replaceChildren(chart(view.chart));
    }

    // One item per finding, as acrewise-whatif --check writes it without the file name.
    showChecks(checks) {
      const items = checks.map((finding) => {
        const item = document.createElement('li');
        item.dataset.kind = finding.kind;
        item.textContent = `Line ${finding.line}, ${finding.kind}: ${finding.message}`;
        return item;
      });
      this.checkList.replaceChildren(...items);
      this.checkBox.hidden = items.length === 0;
    }

    save(output, name, type) {
      const text = this.ask(output);
      if (text !== null) this.download(name, type, text);
    }
  }

  exports.WhatIfPanel = WhatIfPanel;
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseWhatIf = {}));
