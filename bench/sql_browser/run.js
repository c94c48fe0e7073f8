// tabloq.js against alasql on the same statement in one headless Chromium page.
//
//   SELECT a.x, b.y FROM a, b WHERE a.k = b.k AND a.v > 10 ORDER BY b.y
//
// over two tables of 10,000 rows and five columns. tabloq starts from the table
// files' text (reading included); alasql gets the rows as ready-made objects.
// Usage: node run.js path/to/tabloq.js
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const tabloqPath = process.argv[2] || path.join(__dirname, "../../resources/tabloq.js");
const alasqlPath = path.join(__dirname, "node_modules/alasql/dist/alasql.min.js");
const SQL = "SELECT a.x, b.y FROM a, b WHERE a.k = b.k AND a.v > 10 ORDER BY b.y";
const N = 10000, RUNS = 7;

function random(seed) {
  return function () {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
function makeRows(seed) {
  const r = random(seed), rows = [];
  for (let i = 0; i < N; i++)
    rows.push({ k: Math.floor(r() * N), v: Math.floor(r() * 1000) / 10, x: "x" + Math.floor(r() * 1e5),
                y: "y" + Math.floor(r() * 1e5), f: r() < 0.5 });
  return rows;
}
function tableText(rows) {
  return "var t = new Array(\"k\",\"v\",\"x\",\"y\",\"f\",\n" +
    rows.map((r) => `${r.k},${r.v},"${r.x}","${r.y}",${r.f},\n`).join("") + "5);\n";
}

const rows = { a: makeRows(1), b: makeRows(2) };
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "bench-sql-browser-"));
fs.copyFileSync(tabloqPath, path.join(dir, "tabloq.js"));
fs.copyFileSync(alasqlPath, path.join(dir, "alasql.min.js"));
fs.writeFileSync(path.join(dir, "data.js"),
  "var TEXTS = " + JSON.stringify({ "a.tqf": tableText(rows.a), "b.tqf": tableText(rows.b) }) + ";\n" +
  "var ROWS = " + JSON.stringify(rows) + ";\n");
fs.writeFileSync(path.join(dir, "bench.htm"), `<!DOCTYPE html>
<html><head><meta charset="utf-8">
<script src="tabloq.js"></script><script src="alasql.min.js"></script><script src="data.js"></script>
<script>
var SQL = ${JSON.stringify(SQL)};
function best(f) {
  var min = Infinity, result;
  for (var i = 0; i < ${RUNS}; i++) {
    var t0 = performance.now();
    result = f();
    min = Math.min(min, performance.now() - t0);
  }
  return { ms: min, rows: result };
}
function viaTabloq() { return tabloq.evaluateText(SQL, TEXTS).length - 1; }
function viaAlasql() {
  var db = new alasql.Database();
  db.exec("CREATE TABLE a (k INT, v NUMBER, x STRING, y STRING, f BOOLEAN)");
  db.exec("CREATE TABLE b (k INT, v NUMBER, x STRING, y STRING, f BOOLEAN)");
  db.tables.a.data = ROWS.a.slice();
  db.tables.b.data = ROWS.b.slice();
  return db.exec(SQL).length;
}
function run() {
  var out = { tabloq: best(viaTabloq), alasql: best(viaAlasql) };
  document.getElementById("out").textContent = encodeURIComponent(JSON.stringify(out));
}
</script></head><body onload="run()"><pre id="out"></pre></body></html>
`);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bench-profile-"));
const dom = execFileSync("/usr/bin/chromium", ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
  "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--user-data-dir=" + profile, "--dump-dom", "file://" + path.join(dir, "bench.htm")],
  { encoding: "utf8", timeout: 300000, stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 26 });
fs.rmSync(dir, { recursive: true, force: true });
fs.rmSync(profile, { recursive: true, force: true });
const m = /<pre id="out">([^<]*)<\/pre>/.exec(dom);
if (!m || !m[1]) { console.error("no result from the page"); process.exit(1); }
const r = JSON.parse(decodeURIComponent(m[1]));
console.log(`two tables of ${N} rows x 5 columns, ${r.tabloq.rows} result rows (alasql ${r.alasql.rows})`);
console.log(`tabloq (table texts read and parsed): ${r.tabloq.ms.toFixed(2).padStart(9)} ms`);
console.log(`alasql (rows given as objects):       ${r.alasql.ms.toFixed(2).padStart(9)} ms`);
console.log(`ratio tabloq / alasql: ${(r.tabloq.ms / r.alasql.ms).toFixed(2)}  (target <= 2)`);
process.exit(r.tabloq.rows === r.alasql.rows ? 0 : 1);
