// Puts the page together in the site directory beside the program's two modules:
//   node assemble_site.js PAGE_SOURCES XTERM_PACKAGE SERVICE_WORKER SITE
// the page's own files (index.html told the modules' sizes, for the loading indicators
// to count their progress against), xterm.js and its style sheet (without the
// reference to a source map the site does not carry) with xterm's licence, each .wasm
// once more as a script, for a page opened from a file:// address, where a browser
// fetches nothing;
// the service worker, with the list of the files it keeps and their version; and a
// gzip (.gz) and a brotli (.br) copy of each file that a server sends, for a server to
// send in its place to a browser that takes it (site_server.js does).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [sources, xterm, serviceWorker, site] = process.argv.slice(2);
fs.mkdirSync(site, {recursive: true});
// The modules, each by the placeholder of its size in index.html and the global that
// holds its bytes as a script.
const modules = [
  {name: 'acrewise-page.wasm', size: '@MODULE_SIZE@', global: 'acrewisePageWasm'},
  {name: 'acrewise-panel.wasm', size: '@PANEL_SIZE@', global: 'acrewisePanelWasm'},
];
for (const module of modules) module.bytes = fs.readFileSync(path.join(site, module.name));
for (const name of fs.readdirSync(sources)) {
  const from = path.join(sources, name);
  if (name === 'index.html') {
    let page = fs.readFileSync(from, 'utf8');
    for (const module of modules) {
      if (!page.includes(module.size)) throw new Error(`${from} has no ${module.size} for ${module.name}'s size`);
      page = page.replaceAll(module.size, String(module.bytes.length));
    }
    fs.writeFileSync(path.join(site, name), page);
  } else {
    fs.copyFileSync(from, path.join(site, name));
  }
}
const withoutSourceMap = (text) => text.replace(/\n\/\/# sourceMappingURL=\S+\s*$/, '\n');
fs.writeFileSync(path.join(site, 'xterm.js'),
                 withoutSourceMap(fs.readFileSync(path.join(xterm, 'lib/xterm.js'), 'utf8')));
fs.copyFileSync(path.join(xterm, 'css/xterm.css'), path.join(site, 'xterm.css'));
fs.copyFileSync(path.join(xterm, 'LICENSE'), path.join(site, 'xterm-LICENSE.txt'));
const fileScripts = modules.map((module) => `${module.name}.js`);
for (const module of modules) {
  fs.writeFileSync(path.join(site, `${module.name}.js`),
                   `globalThis.${module.global} = '${module.bytes.toString('base64')}';\n`);
}

// What a server sends: every file but the compressed copies, the worker itself and the
// modules as scripts (read only from a file:// address, where there is no server).
const workerName = 'service-worker.js';
const isCopy = (name) => /\.(gz|br)$/.test(name);
const served = fs.readdirSync(site).filter((name) => !isCopy(name) && name !== workerName && !fileScripts.includes(name))
                   .sort();
const version = crypto.createHash('sha256');
for (const name of served) version.update(name).update('\0').update(fs.readFileSync(path.join(site, name)));
const worker = fs.readFileSync(serviceWorker, 'utf8')
                   .replace('@VERSION@', version.digest('hex').slice(0, 16))
                   .replace('@FILES@', JSON.stringify(['./', ...served]));
fs.writeFileSync(path.join(site, workerName), worker);

for (const name of [...served, workerName]) {
  const file = path.join(site, name);
  const content = fs.readFileSync(file);
  const copies = {
    '.gz': zlib.gzipSync(content, {level: 9}),
    '.br': zlib.brotliCompressSync(content, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: content.length,
    }}),
  };
  for (const [suffix, copy] of Object.entries(copies)) {
    // A copy no smaller than the file is not worth sending.
    if (copy.length < content.length) fs.writeFileSync(file + suffix, copy);
    else fs.rmSync(file + suffix, {force: true});
  }
}
