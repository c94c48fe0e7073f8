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
const fs = require('fs');
const path = require('path');
const { launch } = require('./cdp.js');

const [chromium, ...urls] = process.argv.slice(2);
const browser = launch(chromium);

// What the page shows of its menus; runs inside the page.
function collect() {
  const shown = (el) => !!(el.offsetWidth || el.offsetHeight || el.getClientRects().length);
  const out = { vertical: [], breadcrumb: '', hrefs: [], horizontal: null };
  for (const div of document.querySelectorAll('div[id], nav[id]')) {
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
  const tab = await browser.newTab();
  const { evaluate, open } = tab;

  const pages = {};
  const hrefs = new Set();
  for (const url of urls) {
    const error = await open(url);
    if (error) { pages[url] = { error }; continue; }
    const page = await evaluate('(' + collect.toString() + ')()');
    if (page.horizontal) {
      await tab.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: page.horizontal.x, y: page.horizontal.y });
      page.horizontal.after = await evaluate(
        "getComputedStyle(document.querySelector('[data-hover-probe]')).display");
      // QM_SHOTS names a folder for a picture of the open sub-list.
      if (process.env.QM_SHOTS) {
        const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
        const name = decodeURIComponent(url.split('/').pop()).replace(/\.htm$/, '');
        fs.writeFileSync(path.join(process.env.QM_SHOTS, 'hover-' + name + '.png'), Buffer.from(data, 'base64'));
      }
      await tab.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 1, y: 890 });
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
}

main().catch((e) => {
  process.stdout.write(JSON.stringify({ error: String(e) }));
}).finally(() => browser.finish());
