// The page's text handling, without a browser: the program's output as the
// conversation view takes it, the question an input line is labelled with, the fields'
// numbers and messages, and the fields kept per source.
//
//   node page_text_test.js SITE_SOURCES   (web/site)
'use strict';
const {test} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const site = process.argv[2];
const {OutputText, questionOf} = require(path.resolve(site, 'conversation.js'));
const {typedValue, errorWords} = require(path.resolve(site, 'field_words.js'));
const {FieldStore} = require(path.resolve(site, 'field_store.js'));

// The lines that `chunks` (strings of bytes, each written at once) end, and the line
// left open.
function written(chunks) {
  const text = new OutputText();
  let ended = '';
  for (const chunk of chunks) ended += text.write(Buffer.from(chunk, 'latin1'));
  return [ended, text.open];
}

test('output bytes as a terminal lays them out, line by line', () => {
  const cases = [
    // chunks written, the lines ended, the open line
    [['ACREWISE\r\n\nEnter ACRES.\r\n.'], 'ACREWISE\n\nEnter ACRES.\n', '.'],
    [['no line end'], '', 'no line end'],
    [['abc\rX\r\n'], 'Xbc\n', ''],  // a carriage return alone: written over
    [['abcd\b\bXY\n'], 'abXY\n', ''],
    [['\b\bA\n'], 'A\n', ''],  // no column before the first
    [['ab\ncd\n'], 'ab\n  cd\n', ''],  // a line feed alone keeps the column
    [['a\tb\r\n', '12345678\tc\r\n'], 'a       b\n12345678        c\n', ''],
    [['one\r\n\f\b \rtwo\r\n'], 'one\n\ntwo\n', ''],  // a new page: a line feed and a blank overwritten
    [['x\x07\x1by\x00z\x7f\n'], 'xyz\n', ''],  // other controls show nothing
    [['\xc3', '\xa9t\xc3\xa9\r\n'], '\u00e9t\u00e9\n', ''],  // UTF-8 split between writes
    [['a\xffb\n'], 'a\ufffdb\n', ''],  // not UTF-8: shown as a replacement
    [['x'.repeat(200) + '\r\n'], 'x'.repeat(200) + '\n', ''],  // no cut at 80 columns
  ];
  for (const [chunks, lines, open] of cases) {
    assert.deepEqual(written(chunks), [lines, open], JSON.stringify(chunks));
  }
});

test('an answer ends the line it answers, and what follows starts a line of its own', () => {
  const text = new OutputText();
  assert.equal(text.write(Buffer.from('Question?\r\n  .')), 'Question?\n');
  assert.equal(text.endLine(), '  .');
  assert.equal(text.open, '');
  assert.equal(text.write(Buffer.from('Next\r\n')), 'Next\n');
});

test('the question an input line answers: the last paragraph before the prompt', () => {
  const cases = [
    ['ACREWISE\n\nDo you want a description?\n.', 'Do you want a description?'],
    ['\n\nEnter the NUMBER of acres.\nInclude acres to be set aside.\n.',
     'Enter the NUMBER of acres. Include acres to be set aside.'],
    ['Totals\n\nDo you want to LIST, CHANGE, RUN, RESTART, or STOP?\n.',
     'Do you want to LIST, CHANGE, RUN, RESTART, or STOP?'],
    ['   (1) ACRES  \n   (2) YIELD\n\n.', '(1) ACRES (2) YIELD'],  // blanks around a line dropped
    ['Press ENTER to continue', 'Press ENTER to continue'],  // no prompt line
    ['', ''],
    ['.', ''],
  ];
  for (const [text, question] of cases) assert.equal(questionOf(text), question, JSON.stringify(text));
});

test('amounts take thousands separators as typed; lists keep their commas', () => {
  const cases = [
    // field, typed, as read
    ['land_value', '11,549', '11549'],
    ['land_value', '1,154.9', '1154.9'],
    ['asking_rent', ' -1,250.50 ', ' -1250.50 '],
    ['property_tax', '1,000,000', '1000000'],
    ['land_value', '11,5', '11,5'],  // not thousands: left for the reader to refuse
    ['land_value', '1,15,49', '1,15,49'],
    ['land_value', '11549,', '11549,'],
    ['land_value', ',549', ',549'],
    ['land_value', '1,549.5,0', '1,549.5,0'],
    ['prices', '1,000', '1,000'],  // two changes, 1 and 0
    ['crop_share', '50,50', '50,50'],
    ['flexible', 'base=1,250', 'base=1,250'],
  ];
  for (const [field, typed, read] of cases) assert.equal(typedValue(field, typed), read, `${field} ${typed}`);
});

test('messages name a term by its field\'s words, the key in parentheses', () => {
  const cases = [
    // field, typed, the message read, as shown
    ['land_value', '-1', 'land_value is -1: it must not be negative',
     'Land value (land_value) is -1: it must not be negative'],
    ['return_rate', '2', 'return_rate is given without land_value',
     'Return rate (return_rate) is given without land value (land_value)'],
    ['crop_share', '150', 'owner_share is 150: it must be at most 100',
     "Owner's share (owner_share) is 150: it must be at most 100"],
    ['risk', 'price_sd=300', 'price_sd is 300: it must be at most 100',
     "Prices' standard deviation (price_sd) is 300: it must be at most 100"],
    ['flexible', 'min=3', 'min 300 is above max 200', 'Min 300 is above max 200'],
    ['risk', 'draws=200000', 'draws=200000 is more than the page runs (100000)',
     'draws=200000 is more than the page runs (100000)'],  // a key as typed stays as typed
    ['land_value', 'ten', "'ten' is not a number", "'ten' is not a number: type digits, such as 250 or 1,250.50"],
    ['asking_rent', '$80', "'$80' is not a number", "'$80' is not a number: type the number without the $ or % sign"],
    ['cushion', '5%', "'5%' is not a number", "'5%' is not a number: type the number without the $ or % sign"],
    ['land_value', '11,5', "'11,5' is not a number",
     "'11,5' is not a number: a comma goes only between thousands, as in 11,549"],
    ['prices', 'abc', "'abc' is not a number", "'abc' is not a number"],  // a list: no amount's hint
  ];
  for (const [field, typed, message, shown] of cases) assert.equal(errorWords(field, typed, message), shown, message);
});

// A Storage as the browser's, in memory; `refusing`, every call throws as a browser's
// does with storage turned off.
class MemoryStorage {
  constructor(refusing = false) {
    this.items = new Map();
    this.refusing = refusing;
  }
  check() {
    if (this.refusing) throw new Error('SecurityError');
  }
  getItem(key) {
    this.check();
    return this.items.has(key) ? this.items.get(key) : null;
  }
  setItem(key, value) {
    this.check();
    this.items.set(key, String(value));
  }
  removeItem(key) {
    this.check();
    this.items.delete(key);
  }
}

// Fields as the form's inputs are: a value, a default value, and checkboxes checked.
function fields() {
  return {
    prices: {type: 'text', value: '-30:30:10', defaultValue: '-30:30:10'},
    asking_rent: {type: 'text', value: '', defaultValue: ''},
    more_draws: {type: 'checkbox', checked: false},
  };
}

test('the fields are kept per source, come back, and are cleared', () => {
  const storage = new MemoryStorage();
  const shown = fields();
  const store = new FieldStore(shown, storage);
  assert.equal(store.use('typed'), false, 'nothing kept yet');
  shown.asking_rent.value = '250';
  shown.more_draws.checked = true;
  store.save();
  // Another source with nothing kept takes the fields as they stand, and keeps them.
  assert.equal(store.use('tract:a.toml'), false);
  assert.equal(shown.asking_rent.value, '250');
  shown.asking_rent.value = '240';
  shown.more_draws.checked = false;
  store.save();
  // A new page (a reload): each source's own.
  const again = fields();
  const reloaded = new FieldStore(again, storage);
  assert.equal(reloaded.use('typed'), true);
  assert.deepEqual(reloaded.values(), {prices: '-30:30:10', asking_rent: '250', more_draws: true});
  assert.equal(reloaded.use('tract:a.toml'), true);
  assert.deepEqual(reloaded.values(), {prices: '-30:30:10', asking_rent: '240', more_draws: false});
  // Cleared: the defaults, and nothing kept for that source; the others' stay.
  again.prices.value = '-10:10:5';
  reloaded.clear();
  assert.deepEqual(reloaded.values(), {prices: '-30:30:10', asking_rent: '', more_draws: false});
  assert.equal(storage.getItem('acrewise.fields.tract:a.toml'), null);
  assert.notEqual(storage.getItem('acrewise.fields.typed'), null);
});

test('fields kept that do not read, and storage that refuses, lose nothing typed', () => {
  for (const kept of ['not json', '"a string"', 'null', '[1]', '{"asking_rent": 5}']) {
    const storage = new MemoryStorage();
    storage.setItem('acrewise.fields.typed', kept);
    const shown = fields();
    shown.asking_rent.value = '99';
    const store = new FieldStore(shown, storage);
    const restored = store.use('typed');
    // Only an object restores; a value that is not a field's text falls back to its default.
    assert.equal(restored, kept.startsWith('{'), kept);
    assert.equal(shown.asking_rent.value, restored ? '' : '99', kept);
  }
  for (const storage of [new MemoryStorage(true), null]) {
    const shown = fields();
    const store = new FieldStore(shown, storage);
    assert.equal(store.use('typed'), false);
    shown.asking_rent.value = '77';
    store.save();
    store.clear();
    assert.deepEqual(store.values(), {prices: '-30:30:10', asking_rent: '', more_draws: false});
  }
});
