// Where the page's program reads its lines from, as a terminal would hand them over.
//
// LineDiscipline is the terminal's line discipline (a terminal driver's canonical
// mode): characters typed are echoed and gathered into a line, Backspace takes back the
// last one and Ctrl-U the whole line, Enter ends the line and is echoed as CR LF, Ctrl-D
// or Ctrl-Z at the start of a line end the input, and lines ended before the program
// asks for them wait in order (type-ahead). Other control characters go into the line
// as a terminal puts them there, echoed as ^X; Ctrl-C is not passed on.
//
// AnswerFile replays an answer file as the input of a run, as `acrewise < FILE` reads
// it: each line is handed over when the program asks for it and echoed then, as if it
// were typed at that prompt, and the input ends with the file.
//
// Both hand the program whole lines as UTF-8 bytes through read(size), a promise of at
// most `size` bytes, or of null once the input has ended, and tell `answered(text)` of
// each line as it is ended (its text without the line's end; null for the end of the
// input), for the page's conversation view.
'use strict';
(function (exports) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();  // replaces what is not UTF-8, for the echo only

  // A character as a terminal echoes it: itself, or a control character as ^X.
  function echoOf(character) {
    const code = character.codePointAt(0);
    if (code < 0x20) return '^' + String.fromCharCode(code + 0x40);
    if (code === 0x7f) return '^?';
    return character;
  }

  class LineDiscipline {
    // `echo(text)` writes to the terminal.
    constructor(echo, answered = () => {}) {
      this.echo = echo;
      this.answered = answered;
      this.editing = [];  // the characters of the line being typed
      this.lines = [];    // lines ended and not yet read, as bytes; null: the input ended
      this.ended = false;
      this.reader = null;  // a read waiting for the next line
    }

    // What the terminal reports as typed or pasted.
    type(data) {
      for (const character of data) this.key(character);
    }

    key(character) {
      if (this.ended) return;
      switch (character) {
        case '\r':
        case '\n':
          this.enter();
          return;
        case '\x7f':
        case '\b':
          this.erase(1);
          return;
        case '\x15':  // Ctrl-U
          this.erase(this.editing.length);
          return;
        case '\x04':  // Ctrl-D
        case '\x1a':  // Ctrl-Z
          if (this.editing.length === 0) this.end();
          return;
        case '\x03':  // Ctrl-C
          return;
      }
      this.editing.push(character);
      this.echo(echoOf(character));
    }

    // `text` typed as it stands and ended, as from an input line of the page: its
    // characters go into the line, control characters too, none of them editing it.
    line(text) {
      if (this.ended) return;
      for (const character of text) {
        this.editing.push(character);
        this.echo(echoOf(character));
      }
      this.enter();
    }

    // The input ended, as by Ctrl-D at the start of a line (what is being typed is
    // dropped, as the line discipline's own Ctrl-D would not hand it over either).
    end() {
      if (this.ended) return;
      this.erase(this.editing.length);
      this.ended = true;
      this.answered(null);
      this.finish(null);
    }

    // The characters typed on the line being edited, taken off it (the echo erased),
    // for another input to go on with.
    takeEditing() {
      const text = this.editing.join('');
      this.erase(this.editing.length);
      return text;
    }

    enter() {
      const text = this.editing.join('');
      this.editing = [];
      this.echo('\r\n');
      this.answered(text);
      this.finish(encoder.encode(text + '\n'));
    }

    erase(count) {
      for (; count > 0 && this.editing.length > 0; --count) {
        this.echo('\b \b'.repeat(echoOf(this.editing.pop()).length));
      }
    }

    finish(line) {
      this.lines.push(line);
      if (this.reader !== null) {
        const reader = this.reader;
        this.reader = null;
        reader();
      }
    }

    // True while the program waits for a line that has not been typed yet.
    get waiting() {
      return this.reader !== null;
    }

    read(size) {
      if (this.lines.length > 0) return Promise.resolve(this.take(size));
      return new Promise((resolve) => {
        this.reader = () => resolve(this.take(size));
      });
    }

    take(size) {
      const line = this.lines[0];
      if (line === null) return null;  // and stays so for every later read
      if (line.length <= size) {
        this.lines.shift();
        return line;
      }
      this.lines[0] = line.subarray(size);
      return line.subarray(0, size);
    }
  }

  class AnswerFile {
    // `bytes` is the file's content (a Uint8Array); `echo(text)` writes to the terminal.
    constructor(bytes, echo, answered = () => {}) {
      this.bytes = bytes;
      this.at = 0;
      this.echo = echo;
      this.answered = answered;
      this.lineStart = null;  // where a line handed over in pieces began
      this.endSaid = false;
    }

    get waiting() {
      return false;
    }

    read(size) {
      if (this.at >= this.bytes.length) {
        if (!this.endSaid) {
          this.endSaid = true;
          this.answered(null);
        }
        return Promise.resolve(null);
      }
      const feed = this.bytes.indexOf(10, this.at);
      const end = Math.min(feed < 0 ? this.bytes.length : feed + 1, this.at + size);
      const line = this.bytes.subarray(this.at, end);
      this.at = end;
      this.echo(AnswerFile.echoOf(line));
      // A line handed over in pieces is one answer, told once its last piece is read.
      if (line[line.length - 1] === 10 || end === this.bytes.length) {
        const start = this.lineStart ?? end - line.length;
        this.lineStart = null;
        this.answered(decoder.decode(this.bytes.subarray(start, end)).replace(/\r?\n$/, ''));
      } else if (this.lineStart === null) {
        this.lineStart = end - line.length;
      }
      return Promise.resolve(line);
    }

    // A line of the file as it shows when typed: its end as Enter's CR LF (with the CR
    // of a CR LF end left out), control characters as ^X.
    static echoOf(line) {
      let text = decoder.decode(line);
      let end = '';
      if (text.endsWith('\n')) {
        text = text.slice(0, text.endsWith('\r\n') ? -2 : -1);
        end = '\r\n';
      }
      return Array.from(text, echoOf).join('') + end;
    }
  }

  exports.LineDiscipline = LineDiscipline;
  exports.AnswerFile = AnswerFile;
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseInput = {}));
