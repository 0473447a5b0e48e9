// Where the page's what-if panel has its figures made: the panel's module in a worker
// (panel_worker.js), or, where the page can start none (opened from a file:// address,
// where a browser runs no worker), on the page's own thread, its module read from a
// script (acrewise-panel.wasm.js) as a file:// page must.
//
// ask(request) resolves with the output's text (null: none can be made; with
// request.parts, the view in parts, viewParts in panel_module.js) or rejects with the
// fault; `progress(received, size)` is told as the module arrives.
'use strict';
(function (exports) {
  class PanelEngine {
    // `size` is the panel's .wasm's size as built (for the progress).
    constructor(size, progress) {
      this.size = size;
      this.progress = progress;
      this.next = 1;
      this.waiting = new Map();  // request id: its promise's resolve and reject
      this.ready = location.protocol === 'file:' || typeof Worker !== 'function'
                       ? this.startHere() : this.startWorker().catch(() => this.startHere());
    }

    startWorker() {
      return new Promise((resolve, reject) => {
        const worker = new Worker('panel_worker.js');
        worker.onmessage = ({data}) => {
          switch (data.type) {
            case 'progress':
              this.progress(data.received, data.size);
              break;
            case 'ready':
              this.worker = worker;
              resolve();
              break;
            case 'failed':
              worker.terminate();
              reject(new Error(data.message));
              break;
            case 'answer': {
              const waiting = this.waiting.get(data.id);
              this.waiting.delete(data.id);
              if (data.error !== undefined) waiting.reject(new Error(data.error));
              else waiting.resolve(data.text);
              break;
            }
          }
        };
        // The worker itself failed (its script, or it ran out of memory): what waits
        // fails, and the next request starts a worker afresh.
        worker.onerror = (event) => {
          event.preventDefault();
          const fault = new Error(event.message || 'the what-if worker stopped');
          for (const waiting of this.waiting.values()) waiting.reject(fault);
          this.waiting.clear();
          worker.terminate();
          if (this.worker === worker) {
            this.worker = undefined;
            this.ready = this.startWorker();
          }
          reject(fault);
        };
        worker.postMessage({type: 'start', size: this.size});
      });
    }

    async startHere() {
      const {PanelRunner, fetchBytes} = globalThis.acrewisePanelModule;
      await loadScript('acrewise-panel.js');
      let bytes;
      if (location.protocol === 'file:') {
        await loadScript('acrewise-panel.wasm.js');
        const text = atob(globalThis.acrewisePanelWasm);
        bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      } else {
        bytes = await fetchBytes('acrewise-panel.wasm', (received) => this.progress(received, this.size));
      }
      this.runner = new PanelRunner(await WebAssembly.compile(bytes), globalThis.createAcrewisePanel);
    }

    async ask(request) {
      await this.ready;
      if (this.worker === undefined) {
        const text = await this.runner.run(request);
        return request.parts ? globalThis.acrewisePanelModule.viewParts(text) : text;
      }
      const id = this.next++;
      return new Promise((resolve, reject) => {
        this.waiting.set(id, {resolve, reject});
        this.worker.postMessage({type: 'ask', id, request});
      });
    }
  }

  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${name} could not be loaded`));
      document.head.appendChild(script);
    });
  }

  exports.PanelEngine = PanelEngine;
  exports.loadScript = loadScript;
})(globalThis.acrewisePanelEngine = {});
