// The page's line discipline and answer-file replay, without a browser: what the
// program is handed and what the terminal echoes for the keys typed.
//
//   node line_discipline_test.js SITE_SOURCES   (web/site)
'use strict';
const {test} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const {LineDiscipline, AnswerFile} = require(path.resolve(process.argv[2], 'line_discipline.js'));

const text = (bytes) => (bytes === null ? null : Buffer.from(bytes).toString('latin1'));

// Every line handed over until the end of the input, or until none is ready.
async function linesOf(input) {
  const lines = [];
  for (;;) {
    const next = await Promise.race([input.read(65536), new Promise((r) => setImmediate(r, 'none'))]);
    if (next === 'none') return lines;
    lines.push(text(next));
    if (next === null) return lines;
  }
}

test('keys typed: the lines handed over and the echo', async () => {
  const cases = [
    // keys, lines handed over (null: the end of the input), echo
    ['N\r', ['N\n'], 'N\r\n'],
    ['160\n', ['160\n'], '160\r\n'],
    ['1600\x7f\r', ['160\n'], '1600\b \b\r\n'],
    ['12\b\b\b3\r', ['3\n'], '12\b \b\b \b3\r\n'],  // the third Backspace finds nothing
    ['\r', ['\n'], '\r\n'],
    ['abc\x15x\r', ['x\n'], 'abc\b \b\b \b\b \bx\r\n'],  // Ctrl-U
    ['a\tb\r', ['a\tb\n'], 'a^Ib\r\n'],
    ['12\x1b[D\r', ['12\x1b[D\n'], '12^[[D\r\n'],  // an arrow key, as a terminal takes it
    ['1\x1b\x7f\r', ['1\n'], '1^[\b \b\b \b\r\n'],  // ^[ is taken back whole
    ['\x03N\r', ['N\n'], 'N\r\n'],  // Ctrl-C is not passed on
    ['\x04', [null], ''],
    ['\x1a', [null], ''],
    ['AB\x04\x1aC\r', ['ABC\n'], 'ABC\r\n'],  // not at the start of a line: nothing
    ['N\r160\r\x04STOP\r', ['N\n', '160\n', null], 'N\r\n160\r\n'],  // type-ahead, in order
    ['WHEAT', [], 'WHEAT'],  // not ended: nothing handed over yet
    ['é\x7f€\r', ['€\n'], 'é\b \b€\r\n'],  // UTF-8, one character at a time
  ];
  for (const [keys, expectedLines, expectedEcho] of cases) {
    let echo = '';
    const input = new LineDiscipline((shown) => (echo += shown));
    input.type(keys);
    const handed = (await linesOf(input)).map((line) => line === null ? null : Buffer.from(line, 'latin1').toString('utf8'));
    assert.deepEqual(handed, expectedLines, JSON.stringify(keys));
    assert.equal(echo, expectedEcho, JSON.stringify(keys));
  }
});

test('a read waits for the line being typed, and the end of input stays', async () => {
  const input = new LineDiscipline(() => {});
  const first = input.read(100);
  assert.equal(input.waiting, true);
  input.type('16');
  assert.equal(input.waiting, true);
  input.type('0\r');
  assert.equal(text(await first), '160\n');
  assert.equal(input.waiting, false);
  const second = input.read(3);
  input.type('ABCDE\r\x04');
  assert.deepEqual([text(await second), text(await input.read(3)), text(await input.read(3)),
                    text(await input.read(3))],
                   ['ABC', 'DE\n', null, null]);
});

test('an answer file: its lines as read, echoed as typed, then the end', async () => {
  const cases = [
    // file, lines handed over, echo
    ['N\n160\n', ['N\n', '160\n', null], 'N\r\n160\r\n'],
    ['N\r\n160', ['N\r\n', '160', null], 'N\r\n160'],  // CR LF ends; no LF at the end
    ['\n\n', ['\n', '\n', null], '\r\n\r\n'],
    ['A\x1aB\n', ['A\x1aB\n', null], 'A^ZB\r\n'],
    ['', [null], ''],
  ];
  for (const [file, expectedLines, expectedEcho] of cases) {
    let echo = '';
    const input = new AnswerFile(Buffer.from(file, 'latin1'), (shown) => (echo += shown));
    assert.deepEqual(await linesOf(input), expectedLines, JSON.stringify(file));
    assert.equal(echo, expectedEcho, JSON.stringify(file));
  }
  // A line longer than a read goes in pieces, echoed as it goes.
  let echo = '';
  const input = new AnswerFile(Buffer.from('ABCDE\nF\n'), (shown) => (echo += shown));
  assert.deepEqual([text(await input.read(2)), text(await input.read(2)), text(await input.read(9))],
                   ['AB', 'CD', 'E\n']);
  assert.equal(echo, 'ABCDE\r\n');
});

test('each line ended is told as answered, as typed or entered whole', async () => {
  const cases = [
    // what is done, the lines told (null: the end of the input), the lines handed over, echo
    [(input) => input.type('16\x7f0\r'), ['10'], ['10\n'], '16\b \b0\r\n'],
    [(input) => input.line('160'), ['160'], ['160\n'], '160\r\n'],
    [(input) => input.line('a\tb\x7f'), ['a\tb\x7f'], ['a\tb\x7f\n'], 'a^Ib^?\r\n'],  // whole, nothing edited
    [(input) => input.line(''), [''], ['\n'], '\r\n'],
    [(input) => { input.type('12'); input.end(); }, [null], [null], '12\b \b\b \b'],  // the partial line dropped
    [(input) => { input.end(); input.line('N'); input.end(); }, [null], [null], ''],  // once ended, nothing more
    [(input) => input.type('N\r\x04'), ['N', null], ['N\n', null], 'N\r\n'],
  ];
  for (const [act, told, handed, expectedEcho] of cases) {
    let echo = '';
    const answered = [];
    const input = new LineDiscipline((shown) => (echo += shown), (text) => answered.push(text));
    act(input);
    assert.deepEqual(answered, told, act.toString());
    assert.deepEqual((await linesOf(input)).map((line) => line === null ? null : Buffer.from(line, 'latin1').toString('utf8')),
                     handed, act.toString());
    assert.equal(echo, expectedEcho, act.toString());
  }
});

test('the line being typed can be taken off, to go on in another input', () => {
  let echo = '';
  const input = new LineDiscipline((shown) => (echo += shown));
  input.type('1\x1b6');
  assert.equal(input.takeEditing(), '1\x1b6');
  assert.equal(echo, '1^[6\b \b\b \b\b \b\b \b');
  assert.equal(input.takeEditing(), '');
});

test('an answer file tells each line read as answered, once, and the end once', async () => {
  const cases = [
    // file, the lines told
    ['N\n160\n', ['N', '160', null]],
    ['N\r\n160', ['N', '160', null]],
    ['A\x1aB\n\n', ['A\x1aB', '', null]],
    ['', [null]],
  ];
  for (const [file, told] of cases) {
    const answered = [];
    const input = new AnswerFile(Buffer.from(file, 'latin1'), () => {}, (text) => answered.push(text));
    await linesOf(input);
    await input.read(10);  // read again after the end: not told again
    assert.deepEqual(answered, told, JSON.stringify(file));
  }
  // A line read in pieces is one answer, told once its end is read.
  const answered = [];
  const input = new AnswerFile(Buffer.from('ABCDE\nF'), () => {}, (text) => answered.push(text));
  await input.read(2);
  assert.deepEqual(answered, []);
  await input.read(2);
  await input.read(9);
  assert.deepEqual(answered, ['ABCDE']);
  await input.read(9);
  assert.deepEqual(answered, ['ABCDE', 'F']);
});
