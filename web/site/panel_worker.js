// The what-if panel's worker: the panel's module, fetched and compiled here, answers the
// page's requests one at a time, off the page's thread, so that typing in the panel's
// fields never waits on the figures.
//
// From the page: {type: 'start', size} (the .wasm's size, for the progress), then
// {type: 'ask', id, request} (PanelRunner.run's request; with `parts`, the view in
// parts, viewParts). To the page: {type: 'progress', received, size}, {type: 'ready'},
// {type: 'failed', message} (no panel), and per request {type: 'answer', id, text} or
// {type: 'answer', id, error}.
'use strict';
importScripts('panel_module.js', 'acrewise-panel.js');

const {PanelRunner, fetchBytes, canMeasure, viewParts} = globalThis.acrewisePanelModule;
let runner = null;
let turn = Promise.resolve();  // requests answered in the order they came, one at a time

async function start(size) {
  if (!canMeasure()) throw new Error('this browser cannot measure text in a worker');
  const bytes = await fetchBytes('acrewise-panel.wasm',
                                 (received) => postMessage({type: 'progress', received, size}));
  runner = new PanelRunner(await WebAssembly.compile(bytes), createAcrewisePanel);
}

onmessage = async ({data}) => {
  if (data.type === 'start') {
    try {
      await start(data.size);
      postMessage({type: 'ready'});
    } catch (error) {
      postMessage({type: 'failed', message: error.message});
    }
    return;
  }
  turn = turn.then(async () => {
    try {
      const text = await runner.run(data.request);
      // A view in parts, taken apart here, off the page's thread.
      postMessage({type: 'answer', id: data.id, text: data.request.parts ? viewParts(text) : text});
    } catch (error) {
      postMessage({type: 'answer', id: data.id, error: error && error.message ? error.message : String(error)});
    }
  });
};
