// Runs statements through the browser's query library in node (the same
// engine as Chromium's), for the test that holds the library against SQLite:
//   node tabloqrun.js tabloq.js < {"tables": {"a.tqf": text}, "statements": [sql]}
// writes one answer per statement as JSON: the rows, or {"error": why}.
"use strict";
const fs = require("fs");
const vm = require("vm");

const quiet = { error() {}, warn() {}, log() {} };  // the refusals name their statements
const context = vm.createContext({ console: quiet, setTimeout: setTimeout });
vm.runInContext(fs.readFileSync(process.argv[2], "utf8") + "\nthis.tabloq = tabloq;", context);
const input = JSON.parse(fs.readFileSync(0, "utf8"));
const answers = input.statements.map(function (sql) {
  const rows = context.tabloq.evaluateText(sql, input.tables);
  return rows.error !== undefined ? { error: rows.error } : rows;
});
process.stdout.write(JSON.stringify(answers));
