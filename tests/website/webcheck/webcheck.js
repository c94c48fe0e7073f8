// Checks built pages as a web developer would: every page served over http
// from the site folder and opened in headless Chromium, axe-core run in it,
// html-validate run over its file, the reading order of its accessibility
// tree and what Tab reaches. With --shots FOLDER a picture of each page at
// the design width is saved there.
//
//   node webcheck.js CHROMIUM SITE_FOLDER [--shots FOLDER] PAGE.htm...
//
// Prints one JSON object: { pages: { name: { axe: [...], validate: [...],
// order: [...], tabbed: [...], focusable: [...], charts: { id: label } } } },
// or { error }.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { launch } = require('../browser/cdp.js');

const args = process.argv.slice(2);
const chromium = args.shift();
const site = path.resolve(args.shift());
let shots = '';
if (args[0] === '--shots') { args.shift(); shots = args.shift(); }
const pages = args;

const types = { '.htm': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
                '.png': 'image/png', '.jpg': 'image/jpeg', '.gif': 'image/gif', '.ico': 'image/x-icon' };
const server = http.createServer((req, res) => {
  const file = path.join(site, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404); res.end(); return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  res.end(fs.readFileSync(file));
});

// Runs inside the page: the elements a reader meets, in the order of the
// document (the accessibility tree follows it), named by the component id
// they belong to; and every element Tab can reach.
function readingOrder() {
  const ids = [];
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT);
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    if (n.id && !n.closest('[aria-hidden="true"]')) ids.push(n.id);
  }
  // Every link and field a visitor can reach: not disabled, not one of the
  // unchecked buttons of a radio group with a checked one, and not inside an
  // entry the page keeps hidden (a vertical menu's closed branches).
  const focusable = [];
  let n = 0;
  for (const el of document.querySelectorAll('a[href], input, select, textarea, button')) {
    el.setAttribute('data-qm-tab', String(n++));
    if (el.disabled || el.closest('li[style*="display:none"]')) continue;
    if (el.type === 'radio' && !el.checked &&
        document.querySelector('input[type=radio][name="' + CSS.escape(el.name) + '"]:checked')) continue;
    focusable.push(el.getAttribute('data-qm-tab') + ' ' + el.outerHTML.slice(0, 80));
  }
  // What charts say in words.
  const charts = {};
  for (const canvas of document.querySelectorAll('canvas[id]')) charts[canvas.id] = canvas.getAttribute('aria-label');
  return { ids, focusable, charts };
}

async function main() {
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  const { HtmlValidate } = require('html-validate');
  const validator = new HtmlValidate({ extends: ['html-validate:standard'] });
  const browser = launch(chromium, ['--hide-scrollbars', '--force-device-scale-factor=1']);
  const tab = await browser.newTab();
  const out = {};
  for (const name of pages) {
    const result = {};
    const error = await tab.open(base + encodeURIComponent(name));
    if (error) { out[name] = { error }; continue; }
    await tab.evaluate('new Promise((r) => setTimeout(r, 300))');
    if (shots) {
      const height = await tab.evaluate('Math.max(document.documentElement.scrollHeight, 900)');
      const { data } = await tab.send('Page.captureScreenshot', {
        format: 'png', captureBeyondViewport: true,
        clip: { x: 0, y: 0, width: 1200, height, scale: 1 } });
      fs.writeFileSync(path.join(shots, name.replace(/\.htm$/, '.png')), Buffer.from(data, 'base64'));
    }
    await tab.evaluate(axeSource + ';0');
    const axe = await tab.evaluate(
      "axe.run(document, { resultTypes: ['violations'] }).then((r) => r.violations.map((v) => " +
      "({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.map((n) => n.html.slice(0, 120)) })))");
    result.axe = axe;
    const order = await tab.evaluate('(' + readingOrder.toString() + ')()');
    result.order = order.ids;
    result.focusable = order.focusable;
    result.charts = order.charts;
    // Tab through the page from its start: what gets the focus, in order.
    await tab.evaluate('document.activeElement && document.activeElement.blur(); window.scrollTo(0, 0); 0');
    const tabbed = [];
    for (let i = 0; i < order.focusable.length + 2; i++) {
      await tab.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 });
      await tab.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 });
      const el = await tab.evaluate("document.activeElement === document.body ? '' : " +
                                    "document.activeElement.getAttribute('data-qm-tab') + ' ' + " +
                                    "document.activeElement.outerHTML.slice(0, 80)");
      if (!el || tabbed.includes(el)) break;
      tabbed.push(el);
    }
    result.tabbed = tabbed;
    const report = await validator.validateFile(path.join(site, name));
    result.validate = report.results.flatMap((r) => r.messages.filter((m) => m.severity === 2)
      .map((m) => m.ruleId + ' ' + m.line + ':' + m.column + ' ' + m.message));
    out[name] = result;
  }
  process.stdout.write(JSON.stringify({ pages: out }));
  server.close();
  browser.finish();
}

main().catch((e) => {
  process.stdout.write(JSON.stringify({ error: String(e && e.stack || e) }));
  server.close();
  process.exit(0);
});
