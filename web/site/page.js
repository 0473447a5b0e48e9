// The ACREWISE page: the program's own dialogue, compiled to WebAssembly, shown as a
// conversation (text that reflows, the browser's own input line) or in a terminal
// (xterm.js, loaded when first shown), both of the same run. Every run is a fresh
// instance of the module (acrewise-page.js), whose reads wait on the line discipline
// or on an answer file being replayed.
//
// For tests and for pages that embed this one, #terminal carries the run's state in
// data attributes: data-state (loading, running, reading: waiting for a line, ended,
// failed), data-run (the runs started so far, this one included), data-lines-read (the
// lines the program has read in this run) and, once the run has ended,
// data-exit-status; #whatif carries data-state (pending: an update is to be made,
// shown, failed: the message is in the panel) and data-views (the views shown so far);
// body carries data-view (conversation or terminal).
'use strict';
(function () {
  const terminalElement = document.getElementById('terminal');
  const statusElement = document.getElementById('run-status');
  const loadInput = document.getElementById('load-answers');
  const newRunButton = document.getElementById('new-run');
  const loading = document.getElementById('loading');
  const loadingWords = document.getElementById('loading-words');
  const loadingProgress = document.getElementById('loading-progress');

  function say(text, problem = false) {
    statusElement.textContent = text;
    statusElement.classList.toggle('said-problem', problem);
  }

  function setState(state) {
    terminalElement.dataset.state = state;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    document.getElementById('no-webassembly').hidden = false;
    loading.hidden = true;
    setState('failed');
    return;
  }

  const {LineDiscipline, AnswerFile} = globalThis.acrewiseInput;
  const {loadScript} = globalThis.acrewisePanelEngine;
  const {FieldStore, browserStorage} = globalThis.acrewiseFields;
  const storage = browserStorage();
  const summary = makeSummary();
  // The what-if panel's module, in a worker: started once the dialogue's module has
  // come, so that on a slow line the first prompt does not wait on it.
  const panelLoading = document.getElementById('whatif-loading');
  const panelProgress = document.getElementById('whatif-loading-progress');
  const panelWords = document.getElementById('whatif-loading-words');
  let engineStart = null;
  const engineStarted = new Promise((resolve) => {
    engineStart = () => resolve(panelEngine());
  });
  function panelEngine() {
    const size = Number(document.body.dataset.panelSize) || 0;
    const made = new globalThis.acrewisePanelEngine.PanelEngine(size, (received, size) => {
      const percent = size > 0 ? Math.min(100, Math.floor((100 * received) / size)) : 0;
      panelLoading.hidden = false;
      panelProgress.value = percent;
      panelWords.textContent = `The what-if figures are loading: ${percent}% of ` +
                               `${Math.round(size / 1024).toLocaleString('en-US')} KB`;
    });
    made.ready.then(() => {
      panelLoading.hidden = true;
    }, (error) => {
      panelLoading.hidden = false;
      panelWords.textContent = `The what-if figures cannot be made in this browser: ${error.message}`;
      panelProgress.hidden = true;
    });
    return made;
  }
  const panel = new globalThis.acrewiseWhatIf.WhatIfPanel(
      document.getElementById('whatif'), {ask: (request) => engineStarted.then((made) => made.ask(request))},
      download, (view) => summary.show(view));
  const fieldStore = new FieldStore({...panel.fields, more_draws: panel.moreDraws}, storage);
  for (const field of [...Object.values(panel.fields), panel.moreDraws]) {
    field.addEventListener(field.type === 'checkbox' ? 'change' : 'input', () => fieldStore.save());
  }
  document.getElementById('clear-fields').addEventListener('click', () => {
    fieldStore.clear();
    panel.refresh();
  });
  const conversation = new globalThis.acrewiseConversation.ConversationView(
      document.getElementById('conversation'), {send: sendLine, end: endInput});
  let terminal = null;  // made when first shown
  // For pages that embed this one, and for the tests.
  globalThis.acrewisePage = {terminal: null, panel, conversation, showView, engine: () => engineStarted};

  // The module's code, compiled once for all runs. A page opened from a file:// address
  // cannot fetch it, so there it comes from a script holding the same bytes.
  const compiled = (location.protocol === 'file:' ? wasmFromScript() : wasmFromServer())
                       .then((bytes) => {
                         loadingWords.textContent = 'Starting ACREWISE\u2026';
                         loadingProgress.removeAttribute('value');
                         engineStart();
                         return WebAssembly.compile(bytes);
                       });

  // The module's bytes, its progress shown as they come (counted against its size as
  // built: a server may send it compressed).
  function wasmFromServer() {
    const size = Number(document.body.dataset.moduleSize) || 0;
    return globalThis.acrewisePanelModule.fetchBytes('acrewise-page.wasm', (received) => {
      if (size > 0) progress(Math.min(received, size), size);
    });
  }

  function progress(received, size) {
    const percent = Math.floor((100 * received) / size);
    loadingProgress.value = percent;
    loadingWords.textContent =
        `Loading ACREWISE: ${percent}% of ${Math.round(size / 1024).toLocaleString('en-US')} KB`;
  }

  function wasmFromScript() {
    return loadScript('acrewise-page.wasm.js').then(() => {
      const text = atob(globalThis.acrewisePageWasm);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return bytes;
    });
  }

  let started = false;  // the first prompt has been shown: the controls work from then on

  function firstPrompt() {
    if (started) return;
    started = true;
    loading.hidden = true;
    for (const control of [document.getElementById('download-answers'), loadInput, newRunButton,
                           conversation.input, document.getElementById('conversation-send')]) {
      control.disabled = false;
    }
    loadInput.closest('.file-button').classList.remove('disabled');
    panel.enable(true);
    keepOffline();
  }

  let run = null;  // the run now shown
  let terminalLog = [];  // what this run wrote to the terminal, for a terminal made later

  function toTerminal(data) {
    terminalLog.push(data);
    if (terminal !== null) terminal.write(data);
  }

  // Starts a fresh run on `input` (a LineDiscipline or an AnswerFile); a run still
  // going on is left behind, its read never answered.
  function startRun(makeInput, description, fileName, source) {
    const input = makeInput(toTerminal, (text) => conversation.answer(text));
    const thisRun = {input, description, linesRead: 0, ended: false, module: null};
    run = thisRun;
    terminalLog = [];
    if (terminal !== null) terminal.reset();
    conversation.reset();
    conversation.ask('The program is starting\u2026');
    terminalElement.dataset.run = String(Number(terminalElement.dataset.run || 0) + 1);
    terminalElement.dataset.linesRead = '0';
    delete terminalElement.dataset.exitStatus;
    setState('loading');
    say(description);
    const current = () => run === thisRun;
    const module = {
      instantiateWasm(imports, done) {
        // Once the view can show the prompt (the terminal made, where it is shown).
        Promise.all([compiled, viewReady])
            .then(([module]) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
            .catch(fail);
        return {};
      },
      acrewiseRead(size) {
        if (!current()) return new Promise(() => {});
        // Everything read so far has been answered: the panel follows the run, once this
        // read has returned.
        panel.schedule();
        if (input.waiting || !(input instanceof AnswerFile)) {
          setState('reading');
          conversation.ask(conversation.waitingFor);
          firstPrompt();
        }
        return input.read(size).then((bytes) => {
          if (!current()) return new Promise(() => {});
          setState('running');
          if (bytes !== null) terminalElement.dataset.linesRead = String(++thisRun.linesRead);
          return bytes;
        });
      },
      acrewiseWrite(bytes) {
        if (!current()) return;
        toTerminal(bytes);
        conversation.output(bytes);
      },
      acrewiseEnded(status) {
        if (!current()) return;
        thisRun.ended = true;
        panel.schedule();
        terminalElement.dataset.exitStatus = String(status);
        setState('ended');
        firstPrompt();
        conversation.ask('The run has ended: Enter (or Send) starts a new run.');
        say(`${description}: the run has ended${status === 0 ? '' : ` (exit status ${status})`}. ` +
            'Press Enter, or New run, to start again.');
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    };
    thisRun.module = module;
    panel.attach(module, fileName);
    fieldStore.use(source);
    if (input instanceof AnswerFile) conversation.ask('The answer file is being replayed.');
    createAcrewisePage(module).catch(fail);
  }

  function fail(error) {
    setState('failed');
    loading.hidden = false;
    loading.classList.add('problem');
    loadingProgress.hidden = true;
    loadingWords.textContent = `The program could not be started: ${error.message}`;
    say(`The program could not be started: ${error.message}`, true);
    console.error(error);
  }

  function typedRun() {
    startRun((echo, answered) => new LineDiscipline(echo, answered), 'Typed answers', 'acrewise-answers.txt',
             'typed');
    focusDialogue();
  }

  // A line entered in the conversation view; after the end of a run, a new run.
  function sendLine(text) {
    if (run === null) return;
    if (run.ended) typedRun();
    else if (run.input instanceof LineDiscipline) run.input.line(text);
  }

  function endInput() {
    if (run !== null && !run.ended && run.input instanceof LineDiscipline) run.input.end();
  }

  // An answer file is replayed; a tract file (.toml) goes to the panel alone, as
  // acrewise-whatif reads it, and the run goes on.
  function load(file) {
    file.arrayBuffer().then((content) => {
      if (/\.toml$/i.test(file.name)) {
        loadTract(file.name, new Uint8Array(content));
        return;
      }
      startRun((echo, answered) => new AnswerFile(new Uint8Array(content), echo, answered),
               `Replay of ${file.name}`, file.name, `answers:${file.name}`);
      focusDialogue();
    }, (error) => say(`${file.name} could not be read: ${error.message}`, true));
  }

  function loadTract(name, bytes) {
    fieldStore.use(`tract:${name}`);
    panel.loadTract(name, bytes).then((errors) => {
      if (errors.length === 0) {
        say(`Tract file ${name}: its figures are in the what-if panel; the dialogue's run is apart from them.`);
        return;
      }
      say(`Tract file ${name} could not be read: ${errors.length === 1 ? 'an error' : `${errors.length} errors`}, ` +
          'listed in the what-if panel. Its figures are not shown until they are put right.', true);
      const box = document.getElementById('tract-errors-box');
      box.scrollIntoView({block: 'start', behavior: 'auto'});
      box.focus({preventScroll: true});
    });
  }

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

  // The answers of the run so far, as `acrewise --record` writes them.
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
    if (!started) return;
    load(event.dataTransfer.files[0]);
  });

  // The terminal, made the first time it is shown, with what the run has written so far.
  let terminalLoading = null;
  function terminalMade() {
    if (terminalLoading !== null) return terminalLoading;
    const style = document.createElement('link');
    style.rel = 'stylesheet';
    style.href = 'xterm.css';
    document.head.append(style);
    const styled = new Promise((resolve) => {
      style.onload = resolve;
      style.onerror = resolve;  // the terminal works without it, if plainer
    });
    terminalLoading = Promise.all([loadScript('xterm.js'), styled]).then(() => {
      terminal = new Terminal({
        cols: 80,
        rows: 24,
        scrollback: 10000,
        cursorBlink: true,
        fontFamily: '"DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, monospace',
        fontSize: 15,
        theme: {background: '#10201a', foreground: '#e8f0e0', cursor: '#f0d060'},
      });
      terminal.open(terminalElement);
      for (const data of terminalLog) terminal.write(data);
      globalThis.acrewisePage.terminal = terminal;
      // Tab moves the focus on through the page, so that the keyboard alone can leave
      // the terminal for the buttons and the panel; no answer needs a tab.
      terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
      terminal.onData((data) => {
        if (run === null) return;
        if (run.ended) {
          if (data.includes('\r')) typedRun();
        } else if (run.input instanceof LineDiscipline) {
          run.input.type(data);
        }
      });
      return terminal;
    });
    terminalLoading.catch((error) => say(`The terminal could not be shown: ${error.message}`, true));
    return terminalLoading;
  }

  // The conversation or the terminal; `remember`: the user's own choice, kept.
  let view = null;
  const conversationPane = document.getElementById('conversation');
  const terminalPane = document.getElementById('terminal-pane');
  const switches = {conversation: document.getElementById('show-conversation'),
                    terminal: document.getElementById('show-terminal')};

  function showView(name, remember = false) {
    if (remember && storage) {
      try {
        storage.setItem('acrewise.view', name);
      } catch {
        // kept for this visit only
      }
    }
    if (name === view) return terminalLoading && name === 'terminal' ? terminalLoading : Promise.resolve();
    const previous = view;
    view = name;
    document.body.dataset.view = name;
    for (const [key, button] of Object.entries(switches)) button.setAttribute('aria-pressed', String(key === name));
    conversationPane.hidden = name !== 'conversation';
    terminalPane.hidden = name !== 'terminal';
    const discipline = run !== null && run.input instanceof LineDiscipline ? run.input : null;
    if (name === 'conversation') {
      // What was being typed in the terminal goes on in the input line.
      if (discipline !== null && previous !== null) conversation.input.value += discipline.takeEditing();
      conversation.follow(true);  // at the end, where it left off when shown last
      return Promise.resolve();
    }
    const typed = conversation.input.value;
    conversation.input.value = '';
    return terminalMade().then((made) => {
      if (discipline !== null && run !== null && run.input === discipline) discipline.type(typed);
      made.refresh(0, made.rows - 1);
    });
  }

  for (const [name, button] of Object.entries(switches)) {
    button.addEventListener('click', () => showView(name, true).then(focusDialogue));
  }

  function focusDialogue() {
    if (view === 'terminal') {
      if (terminal !== null) terminal.focus();
    } else if (!matchMedia('(pointer: coarse)').matches) {
      // Not on a touch screen, where the focus would raise the keyboard over the page.
      conversation.input.focus({preventScroll: true});
    }
  }

  function chosenView() {
    try {
      const kept = storage && storage.getItem('acrewise.view');
      if (kept === 'conversation' || kept === 'terminal') return kept;
    } catch {
      // as if nothing were kept
    }
    return null;
  }
  // Below 700 pixels the conversation, unless the user chose; wider, the terminal.
  const narrow = matchMedia('(max-width: 699.98px)');
  narrow.addEventListener('change', () => {
    if (chosenView() === null) showView(narrow.matches ? 'conversation' : 'terminal');
  });

  // Once the page has run, a service worker keeps its files for the next visit without a
  // connection (http and https only; a file:// page has its files already).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn(`The page will not open without a connection: ${error.message}`);
    });
  }

  // The bid and the negotiation's verdict above the page's fold, and said once per change
  // to a screen reader: a new summary waits until the fields have been still a moment.
  // While a field does not read, the figures shown are the last ones, and say so.
  function makeSummary() {
    const bar = document.getElementById('summary');
    const words = document.getElementById('summary-text');
    const said = document.getElementById('summary-said');
    let timer = null;
    let lastSaid = '';
    return {
      show(view) {
        const waiting = view !== null && view.computed && Object.keys(view.errors).length > 0;
        const text = view === null || waiting ? null : summaryOf(view);
        if (!waiting) {
          bar.hidden = text === null;
          if (text !== null) words.textContent = text;
        }
        bar.classList.toggle('stale', waiting);
        clearTimeout(timer);
        if (text === null) return;
        timer = setTimeout(() => {
          if (text !== lastSaid) said.textContent = text;
          lastSaid = text;
        }, 1000);
      },
    };
  }

  // The summary's words: the bid, the margin against an asking rent, the owner's floor
  // and what follows from it; null where there are no figures.
  function summaryOf(view) {
    if (!view.computed || !view.bid_per_acre) return null;
    const parts = [`Maximum bid ${view.bid_per_acre.text} per acre`];
    if (view.asking_rent) {
      const margin = view.asking_rent.margin_per_acre;
      parts.push(`asking rent ${view.asking_rent.rent_per_acre.text}: margin ${margin.text}` +
                 (margin.value < 0 ? ' (the bid is below it)' : ''));
    }
    const n = view.negotiation;
    if (n && n.floor_per_acre) {
      parts.push(n.floor_above_bid ? `owner's floor ${n.floor_per_acre.text}: no rent satisfies both`
                                   : `owner's floor ${n.floor_per_acre.text}: band ${n.band_per_acre.text}`);
    }
    const from = view.source && view.source.tract ? ` (tract file ${view.source.file})` : '';
    return `${parts.join('; ')}${from}.`;
  }

  const viewReady = showView(chosenView() ?? (narrow.matches ? 'conversation' : 'terminal'));
  viewReady.then(focusDialogue, () => {});
  panel.enable(false);
  typedRun();
})();
