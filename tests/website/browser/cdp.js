// Headless Chromium driven through the DevTools protocol over a pipe (no
// package needed): start it, send commands, wait for events, open pages, and
// close it with its profile.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function launch(chromium, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-cdp-'));
  const browser = spawn(chromium, [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--allow-file-access-from-files', '--window-size=1200,900', '--user-data-dir=' + profile,
    ...extraArgs, '--remote-debugging-pipe', 'about:blank',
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

  // A tab with Page enabled: evaluate(expression) returns the value,
  // open(url) resolves with the error text or '' once the page has loaded.
  async function newTab() {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    await send('Page.enable', {}, sessionId);
    const evaluate = async (expression) => {
      const r = await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, sessionId);
      if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
      return r.result.value;
    };
    const open = async (url) => {
      const loaded = waitFor('Page.loadEventFired');
      const result = await send('Page.navigate', { url }, sessionId);
      if (result.errorText) return result.errorText;
      await loaded;
      return '';
    };
    return { sessionId, evaluate, open, send: (method, params = {}) => send(method, params, sessionId) };
  }

  // Closes the browser, removes the profile once it has let go of it (its
  // helper processes may still write for a moment: a few tries), then exits.
  function finish() {
    send('Browser.close').catch(() => {});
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
  }

  return { send, waitFor, newTab, finish };
}

module.exports = { launch };
