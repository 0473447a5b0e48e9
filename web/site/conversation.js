// The conversation view: the dialogue as text that reflows to the width of the screen,
// with an input line of the browser's own (a phone's keyboard, its scrolling, a screen
// reader's reading of it) beside the terminal, which shows the same run.
//
// OutputText takes the program's output bytes as a terminal takes them, line by line:
// a carriage return goes back to the start of the line (what follows is written over
// it), a backspace one column back, a tab to the next multiple of 8, a line feed (and a
// form feed or vertical tab, as a terminal takes them) to the next line at the same
// column; other control characters show nothing. A line is never cut at 80 columns:
// the view wraps it at its spaces.
//
// ConversationView shows that text in #conversation: the lines said, each answer after
// the prompt that it answered, the line being written (the prompt) last; every piece
// added goes into a polite live region (role log), and the input line is labelled with
// the question it answers. Its text without the answers is the program's output, line
// feeds for line ends.
'use strict';
(function (exports) {
  const tabWidth = 8;

  class OutputText {
    constructor() {
      this.decoder = new TextDecoder();  // UTF-8, kept across writes split in a character
      this.line = [];  // the characters of the line being written
      this.column = 0;
    }

    // Takes `bytes` (a Uint8Array); returns the text of the lines it ended, each with
    // its line feed.
    write(bytes) {
      let ended = '';
      for (const character of this.decoder.decode(bytes, {stream: true})) {
        switch (character) {
          case '\r':
            this.column = 0;
            break;
          case '\n':
          case '\v':
          case '\f':
            ended += this.line.join('') + '\n';
            this.line = [];  // and the column stays where it was, as on a terminal
            break;
          case '\b':
            this.column = Math.max(0, this.column - 1);
            break;
          case '\t':
            this.column = (Math.floor(this.column / tabWidth) + 1) * tabWidth;
            break;
          default:
            if (character < ' ' || character === '\x7f') break;
            while (this.line.length < this.column) this.line.push(' ');
            this.line[this.column++] = character;
        }
      }
      return ended;
    }

    // The line being written, as it stands.
    get open() {
      return this.line.join('');
    }

    // Ends the line being written where the program reads an answer: the answer's own
    // line end (the terminal's echo) puts what follows on a line of its own. Returns
    // the line's text.
    endLine() {
      const text = this.open;
      this.line = [];
      this.column = 0;
      return text;
    }
  }

  // The question that an input line answers: the last paragraph written before the
  // prompt (the lines after the last empty one), without the prompt itself.
  function questionOf(text) {
    const lines = text.split('\n').map((line) => line.trimEnd());
    while (lines.length > 0 && /^[.\s]*$/.test(lines[lines.length - 1])) lines.pop();
    const start = lines.lastIndexOf('') + 1;
    return lines.slice(start).map((line) => line.trim()).join(' ');
  }

  // An answer as the terminal echoes it: a control character as ^X.
  function echoed(text) {
    return text.replace(/[\x00-\x1f\x7f]/g,
                        (c) => (c === '\x7f' ? '^?' : `^${String.fromCharCode(c.charCodeAt(0) + 64)}`));
  }

  class ConversationView {
    // `root` is #conversation; `send(text)` takes a line entered, `end()` the end of
    // the input (Ctrl-D or Ctrl-Z on an empty line).
    constructor(root, {send, end}) {
      this.root = root;
      this.log = root.querySelector('#conversation-log');
      this.form = root.querySelector('form');
      this.input = root.querySelector('#conversation-input');
      this.question = root.querySelector('#conversation-question');
      this.atEnd = true;  // the reader is at the end of the log, not scrolled back
      this.log.addEventListener('scroll', () => {
        const log = this.log;
        this.atEnd = log.scrollHeight - log.scrollTop - log.clientHeight < 24;
      });
      this.reset();
      this.form.addEventListener('submit', (event) => {
        event.preventDefault();
        const text = this.input.value;
        this.input.value = '';
        send(text);
      });
      this.input.addEventListener('keydown', (event) => {
        if (!event.ctrlKey || event.altKey || event.metaKey) return;
        const key = event.key.toLowerCase();
        if (key === 'u') {  // as the line discipline's Ctrl-U
          event.preventDefault();
          this.input.value = '';
        } else if ((key === 'd' || key === 'z') && this.input.value === '') {
          event.preventDefault();
          end();
        }
      });
    }

    // A new run: nothing said yet.
    reset() {
      this.text = new OutputText();
      this.since = '';  // what the program has written since the last answer
      this.openLine = document.createElement('span');
      this.openLine.className = 'open-line';
      this.log.replaceChildren(this.openLine);
      this.follow(true);
      this.ask('');
    }

    // Bytes the program wrote.
    output(bytes) {
      const ended = this.text.write(bytes);
      if (ended !== '') {
        const said = document.createElement('span');
        said.className = 'said';
        said.textContent = ended;
        this.openLine.before(said);
      }
      this.openLine.textContent = this.text.open;
      this.since += ended;
      this.follow();
    }

    // A line handed to the program (null: the end of the input), shown after the line
    // that it answers.
    answer(text) {
      const line = this.text.endLine();
      if (line !== '') {
        const said = document.createElement('span');
        said.className = 'said';
        said.textContent = line;
        this.openLine.before(said);
      }
      const answer = document.createElement('span');
      answer.className = text === null ? 'answer end-of-input' : 'answer';
      answer.textContent = text === null ? '' : echoed(text);
      this.openLine.before(answer);
      this.openLine.textContent = '';
      this.since = '';
      this.follow();
    }

    // The input line's label: the question asked (or what else the line does now).
    ask(words) {
      this.question.textContent = words;
    }

    // The question of the prompt the program now waits at.
    get waitingFor() {
      return questionOf(this.since + this.text.open);
    }

    // The program's output as the view holds it, without the answers.
    get outputText() {
      return Array.from(this.log.querySelectorAll('.said, .open-line'), (part) => part.textContent).join('');
    }

    // Kept scrolled to the end while the reader is there, not where they scrolled back
    // to (`always`: to the end whatever).
    follow(always = false) {
      if (always) this.atEnd = true;
      if (this.atEnd) this.log.scrollTop = this.log.scrollHeight;
    }
  }

  exports.OutputText = OutputText;
  exports.questionOf = questionOf;
  exports.ConversationView = ConversationView;
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseConversation = {}));
