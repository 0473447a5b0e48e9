// The ACREWISE page: the program's own dialogue, compiled to WebAssembly, in a terminal.
// Every run is a fresh instance of the module (acrewise-page.js), whose reads wait on
// the terminal's line discipline or on an answer file being replayed.
//
// For tests and for pages that embed this one, #terminal carries the run's state in
// data attributes: data-state (loading, running, reading: waiting for a line, ended,
// failed), data-lines-read (the lines the program has read in this run) and, once the
// run has ended, data-exit-status; #whatif carries data-state (pending: an update waits
// for the read to return, shown, failed: the message is in the panel).
'use strict';
(function () {
  const terminalElement = document.getElementById('terminal');
  const statusElement = document.getElementById('run-status');
  const loadInput = document.getElementById('load-answers');
  const newRunButton = document.getElementById('new-run');

  function say(text) {
    statusElement.textContent = text;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    document.getElementById('no-webassembly').hidden = false;
    terminalElement.dataset.state = 'failed';
    return;
  }

  const {LineDiscipline, AnswerFile} = globalThis.acrewiseInput;
  const panel = new globalThis.acrewiseWhatIf.WhatIfPanel(document.getElementById('whatif'), download);
  const terminal = new Terminal({
    cols: 80,
    rows: 24,
    scrollback: 10000,
    cursorBlink: true,
    fontFamily: '"DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, monospace',
    fontSize: 15,
    theme: {background: '#10201a', foreground: '#e8f0e0', cursor: '#f0d060'},
  });
  terminal.open(terminalElement);
  // For pages that embed this one, and for the tests: the terminal (xterm.js).
  globalThis.acrewisePage = {terminal, panel};
  // Tab moves the focus on through the page, so that the keyboard alone can leave the
  // terminal for the buttons and the panel; no answer needs a tab.
  terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');

  // The module's code, compiled once for all runs. A page opened from a file:// address
  // cannot fetch it, so there it comes from a script holding the same bytes.
  const compiled = (location.protocol === 'file:' ? wasmFromScript() : wasmFromServer())
                       .then((bytes) => WebAssembly.compile(bytes));

  function wasmFromServer() {
    return fetch('acrewise-page.wasm').then((response) => {
      if (!response.ok) throw new Error(`acrewise-page.wasm: ${response.status} ${response.statusText}`);
      return response.arrayBuffer();
    });
  }

  function wasmFromScript() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'acrewise-page.wasm.js';
      script.onload = () => {
        const text = atob(globalThis.acrewisePageWasm);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        resolve(bytes);
      };
      script.onerror = () => reject(new Error('acrewise-page.wasm.js could not be loaded'));
      document.head.appendChild(script);
    });
  }

  let run = null;  // the run now in the terminal

  function setState(state) {
    terminalElement.dataset.state = state;
  }

  function echo(text) {
    terminal.write(text);
  }

  // Starts a fresh run on `input` (a LineDiscipline or an AnswerFile); a run still
  // going on in the terminal is left behind, its read never answered.
  function startRun(input, description, fileName) {
    const thisRun = {input, description, linesRead: 0, ended: false, module: null};
    run = thisRun;
    terminal.reset();
    terminalElement.dataset.linesRead = '0';
    delete terminalElement.dataset.exitStatus;
    setState('loading');
    say(description);
    const current = () => run === thisRun;
    const module = {
      instantiateWasm(imports, done) {
        compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
            .catch(fail);
        return {};
      },
      acrewiseRead(size) {
        if (!current()) return new Promise(() => {});
        // Everything read so far has been answered: the panel follows the run, once this
        // read has returned.
        panel.schedule();
        if (input.waiting || !(input instanceof AnswerFile)) setState('reading');
        return input.read(size).then((bytes) => {
          if (!current()) return new Promise(() => {});
          setState('running');
          if (bytes !== null) terminalElement.dataset.linesRead = String(++thisRun.linesRead);
          return bytes;
        });
      },
      acrewiseWrite(bytes) {
        if (current()) terminal.write(bytes);
      },
      acrewiseEnded(status) {
        if (!current()) return;
        thisRun.ended = true;
        panel.schedule();
        terminalElement.dataset.exitStatus = String(status);
        setState('ended');
        say(`${description}: the run has ended${status === 0 ? '' : ` (exit status ${status})`}. ` +
            'Press Enter in the terminal, or New run, to start again.');
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    };
    thisRun.module = module;
    panel.attach(module, fileName);
    createAcrewisePage(module).catch(fail);
  }

  function fail(error) {
    setState('failed');
    say(`The program could not be started: ${error.message}`);
    console.error(error);
  }

  function typedRun() {
    startRun(new LineDiscipline(echo), 'Typed answers', 'acrewise-answers.txt');
    terminal.focus();
  }

  // An answer file is replayed in the terminal; a tract file (.toml) goes to the panel
  // alone, as acrewise-whatif reads it, and the run in the terminal goes on.
  function load(file) {
    file.arrayBuffer().then((content) => {
      if (/\.toml$/i.test(file.name)) {
        panel.loadTract(file.name, new Uint8Array(content));
        say(`Tract file ${file.name}: its figures are in the what-if panel; the terminal's run is apart from them.`);
        return;
      }
      startRun(new AnswerFile(new Uint8Array(content), echo), `Replay of ${file.name}`, file.name);
      terminal.focus();
    }, (error) => say(`${file.name} could not be read: ${error.message}`));
  }

  terminal.onData((data) => {
    if (run === null) return;
    if (run.ended) {
      if (data.includes('\r')) typedRun();
    } else if (run.input instanceof LineDiscipline) {
      run.input.type(data);
    }
  });

  // Saves `text` (a string or bytes) as a file named `name`, as a browser saves a download.
  function download(name, type, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type}));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // The answers of the run in the terminal so far, as `acrewise --record` writes them.
  function recordedAnswers() {
    const module = run === null ? null : run.module;
    if (module === null || !module.asm) return new Uint8Array(0);
    const start = module._page_recording();
    return module.HEAPU8.slice(start, start + module._page_recording_size());
  }

  document.getElementById('download-answers').addEventListener('click', () => {
    download('acrewise-answers.txt', 'text/plain', recordedAnswers());
  });

  newRunButton.addEventListener('click', typedRun);

  loadInput.addEventListener('change', () => {
    const file = loadInput.files[0];
    loadInput.value = '';  // the same file may be loaded again
    if (file) load(file);
  });

  // An answer or tract file dropped anywhere on the page is loaded as by the button.
  document.addEventListener('dragover', (event) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) document.body.classList.remove('dropping');
  });
  document.addEventListener('drop', (event) => {
    document.body.classList.remove('dropping');
    if (event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    load(event.dataTransfer.files[0]);
  });

  typedRun();
})();
