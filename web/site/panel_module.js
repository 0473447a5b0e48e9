// The what-if panel's module (acrewise-panel.js and its .wasm) run where the page runs
// it: in a worker (panel_worker.js), or on the page's own thread where it can start no
// worker (a page opened from a file:// address). PanelRunner answers one request at a
// time: the panel's output for the fields typed, of the dialogue's answers or of a
// tract file. A request that traps (a fault, memory run out) leaves the instance
// broken: the next one gets a fresh instance of the same compiled module.
'use strict';
(function (exports) {
  // The charts' fonts, for measuring their text as the page draws it.
  const fontFamily = '"DejaVu Sans", sans-serif';
  const fontOf = (size, bold) => `${bold ? 'bold ' : ''}${size}px ${fontFamily}`;

  function measurer() {
    const canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1)
                                                         : document.createElement('canvas');
    const context = canvas.getContext('2d');
    return (text, size, bold) => {
      context.font = fontOf(size, bold);
      const metrics = context.measureText(text);
      const ascent = metrics.fontBoundingBoxAscent ?? size * 0.93;
      const descent = metrics.fontBoundingBoxDescent ?? size * 0.24;
      return {width: metrics.width, height: ascent + descent, ascent};
    };
  }

  // Whether this thread can measure text (a worker needs OffscreenCanvas).
  function canMeasure() {
    return typeof OffscreenCanvas === 'function' || typeof document === 'object';
  }

  // The bytes of `name`, `progress(received)` told as they come.
  async function fetchBytes(name, progress) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const pieces = [];
    let received = 0;
    const reader = response.body.getReader();
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      pieces.push(value);
      received += value.length;
      progress(received);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }

  class PanelRunner {
    // `compiled` is the panel's WebAssembly.Module; `create` its module's factory
    // (createAcrewisePanel).
    constructor(compiled, create) {
      this.compiled = compiled;
      this.create = create;
      this.measure = measurer();
      this.instance = null;
    }

    async instantiate() {
      const module = {
        instantiateWasm: (imports, done) => {
          WebAssembly.instantiate(this.compiled, imports).then((instance) => done(instance, this.compiled));
          return {};
        },
        acrewiseMeasureText: this.measure,
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
      };
      return this.create(module);
    }

    // {fields (a JSON text), file, bytes (Uint8Array), tract, output}: the output's
    // text, or null where none can be made.
    async run({fields, file, bytes, tract, output}) {
      if (this.instance === null) this.instance = await this.instantiate();
      const module = this.instance;
      const encoder = new TextEncoder();
      const pointers = [];
      const put = (encoded, terminated) => {
        const pointer = module._malloc(encoded.length + 1);
        pointers.push(pointer);
        module.HEAPU8.set(encoded, pointer);
        if (terminated) module.HEAPU8[pointer + encoded.length] = 0;
        return pointer;
      };
      try {
        const result = module._panel_whatif(put(encoder.encode(fields), true), put(encoder.encode(file), true),
                                            put(bytes, false), bytes.length, tract ? 1 : 0, output);
        const text = result === 0 ? null : module.UTF8ToString(result);
        for (const pointer of pointers.splice(0)) module._free(pointer);
        return text;
      } catch (error) {
        this.instance = null;  // trapped: not to be called again
        throw error;
      }
    }
  }

  // The panel's view as the text of each of its members, each chart apart (as
  // "chart:KIND"): the page parses again only what has changed since the view it shows,
  // and draws again only that. viewOf puts a view together again.
  function viewParts(text) {
    if (text === null) return null;
    const parts = {};
    for (const [key, value] of Object.entries(JSON.parse(text))) {
      if (key !== 'charts') {
        parts[key] = JSON.stringify(value);
        continue;
      }
      parts.charts = JSON.stringify(value.map((chart) => chart.kind));
      for (const chart of value) parts[`chart:${chart.kind}`] = JSON.stringify(chart);
    }
    return parts;
  }

  // The view of `parts`, each part read by `read(key, text)`.
  function viewOf(parts, read) {
    const view = {};
    for (const [key, text] of Object.entries(parts)) {
      if (!key.startsWith('chart:')) view[key] = read(key, text);
    }
    if (view.charts) view.charts = view.charts.map((kind) => read(`chart:${kind}`, parts[`chart:${kind}`]));
    return view;
  }

  exports.viewParts = viewParts;
  exports.viewOf = viewOf;
  exports.fontFamily = fontFamily;
  exports.PanelRunner = PanelRunner;
  exports.fetchBytes = fetchBytes;
  exports.canMeasure = canMeasure;
  exports.measurer = measurer;
})(typeof module === 'object' ? module.exports : (globalThis.acrewisePanelModule = {}));
