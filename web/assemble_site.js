// Puts the page together in the site directory beside the program's module:
//   node assemble_site.js PAGE_SOURCES XTERM_PACKAGE SITE
// the page's own files, xterm.js and its style sheet (without the reference to a
// source map the site does not carry) with xterm's licence, and the .wasm once more as a
// script, for a page opened from a file:// address, where a browser fetches nothing.
'use strict';
const fs = require('fs');
const path = require('path');

const [sources, xterm, site] = process.argv.slice(2);
fs.mkdirSync(site, {recursive: true});
for (const name of fs.readdirSync(sources)) {
  fs.copyFileSync(path.join(sources, name), path.join(site, name));
}
const withoutSourceMap = (text) => text.replace(/\n\/\/# sourceMappingURL=\S+\s*$/, '\n');
fs.writeFileSync(path.join(site, 'xterm.js'),
                 withoutSourceMap(fs.readFileSync(path.join(xterm, 'lib/xterm.js'), 'utf8')));
fs.copyFileSync(path.join(xterm, 'css/xterm.css'), path.join(site, 'xterm.css'));
fs.copyFileSync(path.join(xterm, 'LICENSE'), path.join(site, 'xterm-LICENSE.txt'));
const wasm = fs.readFileSync(path.join(site, 'acrewise-page.wasm'));
fs.writeFileSync(path.join(site, 'acrewise-page.wasm.js'),
                 `globalThis.acrewisePageWasm = '${wasm.toString('base64')}';\n`);
