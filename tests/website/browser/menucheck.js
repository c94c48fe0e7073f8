// Opens built pages in headless Chromium through the DevTools protocol (over
// a pipe, so no package is needed) and reports what a visitor sees of the
// menus: the vertical menu's shown entries, the breadcrumb, the horizontal
// menu's sub-list before and after the mouse rests on its entry, and whether
// every menu link opens a page.
//
//   node menucheck.js CHROMIUM URL...
//
// Prints one JSON object: { pages: { url: {...} }, links: { href: error } }.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [chromium, ...urls] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-menucheck-'));
const browser = spawn(chromium, [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--allow-file-access-from-files', '--window-size=1200,900', '--user-data-dir=' + profile,
  '--remote-debugging-pipe', 'about:blank',
], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });

const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const pending = new Map();
const waiters = [];
let buffer = Buffer.alloc(0);

fromBrowser.on('data', (chunk) => {
  buffer = Buffer.concat([buffer, chunk]);
  let end;
  while ((end = buffer.indexOf(0)) >= 0) {
    const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
    buffer = buffer.subarray(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method) {
      for (let i = waiters.length - 1; i >= 0; i--) {
        if (waiters[i].method === message.method) {
          waiters[i].resolve(message.params);
          waiters.splice(i, 1);
        }
      }
    }
  }
});

function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}

function waitFor(method, ms = 20000) {
  return new Promise((resolve, reject) => {
    const waiter = { method, resolve };
    waiters.push(waiter);
    setTimeout(() => reject(new Error('timeout waiting for ' + method)), ms);
  });
}

// What the page shows of its menus; runs inside the page.
function collect() {
  const shown = (el) => !!(el.offsetWidth || el.offsetHeight || el.getClientRects().length);
  const out = { vertical: [], breadcrumb: '', hrefs: [], horizontal: null };
  for (const div of document.querySelectorAll('div[id]')) {
    const top = div.querySelector(':scope > ul');
    const first = top && top.querySelector(':scope > li');
    if (!first) continue;
    const links = div.querySelectorAll('a');
    for (const a of links) out.hrefs.push(a.href);
    // The kind of menu shows in how its entries stand: the bar's side by
    // side, the trail's in the line, the vertical menu's one below the other.
    const display = getComputedStyle(first).display;
    if (display === 'list-item') {
      for (const a of links) {
        out.vertical.push({ text: a.textContent, shown: shown(a), selected: a.classList.contains('m_selected') });
      }
    } else if (display === 'inline') {
      out.breadcrumb = top.textContent.replace(/\s+/g, ' ').trim();
    } else if (display === 'inline-block' || getComputedStyle(top).display === 'flex') {
      const item = top.querySelector(':scope > li > ul');
      if (item) {
        item.setAttribute('data-hover-probe', '1');
        const a = item.parentElement.querySelector(':scope > a');
        const r = a.getBoundingClientRect();
        out.horizontal = { text: a.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2,
                           before: getComputedStyle(item).display };
      }
    }
  }
  return out;
}

async function main() {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Page.enable', {}, sessionId);
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', { expression, returnByValue: true }, sessionId)).result.value;
  const open = async (url) => {
    const loaded = waitFor('Page.loadEventFired');
    const result = await send('Page.navigate', { url }, sessionId);
    if (result.errorText) return result.errorText;
    await loaded;
    return '';
  };

  const pages = {};
  const hrefs = new Set();
  for (const url of urls) {
    const error = await open(url);
    if (error) { pages[url] = { error }; continue; }
    const page = await evaluate('(' + collect.toString() + ')()');
    if (page.horizontal) {
      await send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: page.horizontal.x, y: page.horizontal.y },
                 sessionId);
      page.horizontal.after = await evaluate(
        "getComputedStyle(document.querySelector('[data-hover-probe]')).display");
      // QM_SHOTS names a folder for a picture of the open sub-list.
      if (process.env.QM_SHOTS) {
        const { data } = await send('Page.captureScreenshot', { format: 'png' }, sessionId);
        const name = decodeURIComponent(url.split('/').pop()).replace(/\.htm$/, '');
        fs.writeFileSync(path.join(process.env.QM_SHOTS, 'hover-' + name + '.png'), Buffer.from(data, 'base64'));
      }
      await send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 1, y: 890 }, sessionId);
      page.horizontal.away = await evaluate(
        "getComputedStyle(document.querySelector('[data-hover-probe]')).display");
    }
    page.hrefs.forEach((h) => hrefs.add(h));
    pages[url] = page;
  }
  // Every link is followed: the page must load and be the page linked to.
  const links = {};
  for (const href of hrefs) {
    const error = await open(href);
    links[href] = error || ((await evaluate('location.href')) === href ? '' : 'landed elsewhere');
  }
  process.stdout.write(JSON.stringify({ pages, links }));
  await send('Browser.close').catch(() => {});
}

main().catch((e) => {
  process.stdout.write(JSON.stringify({ error: String(e) }));
}).finally(() => {
  // The profile goes once the browser has let go of it.
  // Its helper processes may still write for a moment: a few tries.
  const done = (tries = 20) => {
    try {
      fs.rmSync(profile, { recursive: true, force: true });
    } catch (e) {
      if (tries > 0) { setTimeout(() => done(tries - 1), 100); return; }
    }
    process.exit(0);
  };
  if (browser.exitCode !== null) done();
  else { browser.once('exit', () => done()); browser.kill(); }
});
