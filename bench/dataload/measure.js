// Opens pages in headless Chromium without a virtual time budget, so that the
// page's clock runs in real time, and prints as JSON what each page left in
// its element <pre id="out"> once it has written it.
//
//   node measure.js RUNS WARMUP URL...   ->  [[run 1 of URL 1, run 1 of URL 2, ...], ...]
//
// WARMUP ("-" for none) is opened first in each browser, until it has written
// its element too.
//
// Chromium is driven through its debugging pipe (fd 3 commands, fd 4 answers);
// every run is a fresh browser with a fresh profile.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const profiles = [];  // removed at the end: the browser's helpers may still write for a moment

async function pageOutput(url, warmUp) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bench-dataload-"));
  const browser = spawn(fs.existsSync("/usr/bin/chromium") ? "/usr/bin/chromium" : "chromium",
    ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
     "--disable-background-networking", "--disable-component-update", "--disable-sync",
     "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank"],
    { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
  const commands = browser.stdio[3], answers = browser.stdio[4];
  let next = 0, buffer = "";
  const pending = {};
  answers.on("data", (d) => {
    buffer += d;
    let end;
    while ((end = buffer.indexOf("\0")) >= 0) {
      const m = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (m.id && pending[m.id]) { pending[m.id](m); delete pending[m.id]; }
    }
  });
  function send(method, params, sessionId) {
    return new Promise((resolve) => {
      const m = { id: ++next, method, params: params || {} };
      if (sessionId) m.sessionId = sessionId;
      pending[m.id] = resolve;
      commands.write(JSON.stringify(m) + "\0");
    });
  }
  let out = null;
  try {
    const targets = await send("Target.getTargets");
    const page = targets.result.targetInfos.find((t) => t.type === "page");
    const session = (await send("Target.attachToTarget", { targetId: page.targetId, flatten: true })).result.sessionId;
    const read = "(function () { var e = document.getElementById('out'); return e ? e.textContent : ''; })()";
    // A first page warms the browser up (its renderer, its fonts), so that
    // the clock of the measured page counts the page's own work.
    if (warmUp) {
      await send("Page.navigate", { url: warmUp }, session);
      for (let i = 0; i < 600; i++) {
        const r = await send("Runtime.evaluate", { expression: read, returnByValue: true }, session);
        if (r.result && r.result.result && r.result.result.value) break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    await send("Page.navigate", { url }, session);
    for (let i = 0; i < 1200 && !out; i++) {
      const r = await send("Runtime.evaluate", { expression: read, returnByValue: true }, session);
      out = r.result && r.result.result ? r.result.result.value : null;
      if (!out) await new Promise((resolve) => setTimeout(resolve, 50));
    }
  } finally {
    const exited = new Promise((resolve) => browser.once("exit", resolve));
    browser.kill();
    await exited;
    profiles.push(profile);
  }
  return out || "";
}

(async () => {
  const runs = Number(process.argv[2]) || 1, warmUp = process.argv[3] === "-" ? "" : process.argv[3];
  const urls = process.argv.slice(4), result = [];
  for (let r = 0; r < runs; r++) {
    const row = [];
    for (const url of urls) row.push(await pageOutput(url, warmUp));
    result.push(row);
  }
  console.log(JSON.stringify(result));
  await new Promise((resolve) => setTimeout(resolve, 500));
  for (const profile of profiles) {
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    } catch (e) {
      // left in the temporary folder
    }
  }
  process.exit(0);
})();
