"""What Python's csv module and SQLite's own CSV import make of a file.

Usage: csvoracle.py FILE SEPARATOR ENCODING [sqlite]
SEPARATOR is the character or "tab"; ENCODING a Python codec name.
Prints one JSON object:
  python       rows of the csv module (lenient), rows of only empty fields left out
  pythonError  its error, when it failed
  strictError  the error of the csv module in strict mode ("" when none)
  sqlite       header and rows of sqlite3's ".import" (NULL as ""), when asked
  sqliteErr    what sqlite3 said on standard error
"""
import csv
import json
import subprocess
import sys

path, sep, encoding = sys.argv[1], sys.argv[2], sys.argv[3]
sep = "\t" if sep == "tab" else sep
out = {}


def rows(strict):
    with open(path, newline="", encoding=encoding) as f:
        return [r for r in csv.reader(f, delimiter=sep, strict=strict) if any(x != "" for x in r)]


try:
    out["python"] = rows(False)
except Exception as e:  # noqa: BLE001 - the error is the answer
    out["pythonError"] = str(e)
try:
    rows(True)
    out["strictError"] = ""
except Exception as e:  # noqa: BLE001
    out["strictError"] = str(e)

if len(sys.argv) > 4 and sys.argv[4] == "sqlite":
    separator = "\\t" if sep == "\t" else sep
    p = subprocess.run(
        ["sqlite3", "-batch", ":memory:", ".mode csv", '.separator "%s"' % separator,
         '.import "%s" t' % path, ".mode json",
         "SELECT json_group_array(name) AS h FROM pragma_table_info('t');", "SELECT * FROM t;"],
        capture_output=True, text=True, encoding="utf-8", errors="replace")
    docs, text, at = [], p.stdout.strip(), 0
    decoder = json.JSONDecoder(object_pairs_hook=list)
    while at < len(text):
        doc, at = decoder.raw_decode(text, at)
        docs.append(doc)
        while at < len(text) and text[at].isspace():
            at += 1
    header = json.loads(docs[0][0][0][1]) if docs else []
    body = docs[1] if len(docs) > 1 else []
    table = [header] + [["" if v is None else v for _, v in r] for r in body]
    out["sqlite"] = [r for r in table if any(x != "" for x in r)]
    out["sqliteErr"] = p.stderr

print(json.dumps(out))
