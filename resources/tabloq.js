/*
 * tabloq: runs the SELECT statements of Quillmere's data sources over table files
 * in the browser. It gives the same rows in the same order as the editor's
 * preview: the where clause goes through the same rewriting and the same rules
 * of comparison, ordering and DISTINCT.
 *
 * A page opened from "file:" may not read other files, so every table file
 * "name.tqf" has a companion script "name.tqf.js" that hands the table to
 * tabloq.registerRows, already taken apart by the editor and written as JSON
 * (JSON.parse reads it much faster than a script could read the table's own
 * text); where that script is missing the table file itself is read (which
 * works over http). A page may load the companion scripts itself, with the
 * page, so that the tables are there when its queries run.
 */
var tabloq = (function () {
  "use strict";

  var lib = {
    tablePath: "",
    nullValue: "[NULL]"
  };

  var cacheTables = true;
  var cache = {};       // table file name -> parsed table
  var registered = {};  // table file name -> what a companion script handed over:
                        // the table's text, or the table itself
  var waiting = {};     // table file name -> callbacks waiting for that

  // ---------------------------------------------------------------------------
  // Values and comparisons

  var NUMBER = /^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;

  function isSpace(c) {
    return c === 32 || (c >= 9 && c <= 13) || c === 0x85 || c === 0xa0 || c === 0x1680 ||
      (c >= 0x2000 && c <= 0x200a) || c === 0x2028 || c === 0x2029 || c === 0x202f ||
      c === 0x205f || c === 0x3000;
  }

  function parseNumber(text) {
    return NUMBER.test(text) ? Number(text) : null;
  }

  function fold(c) {
    return c >= 65 && c <= 90 ? c + 32 : c;
  }

  // Only ASCII letters are folded, so the result is the same on every machine.
  function compareFolded(a, b) {
    var n = Math.min(a.length, b.length);
    for (var i = 0; i < n; i++) {
      var x = fold(a.charCodeAt(i)), y = fold(b.charCodeAt(i));
      if (x !== y) return x < y ? -1 : 1;
    }
    return a.length === b.length ? 0 : (a.length < b.length ? -1 : 1);
  }

  function foldedText(s) {
    return s.replace(/[A-Z]+/g, function (m) { return m.toLowerCase(); });
  }

  function compareOrderText(a, b) {
    var c = compareFolded(a, b);
    if (c !== 0) return c;
    return a < b ? -1 : (a > b ? 1 : 0);
  }

  // null < string < number < boolean, as the kinds of the editor's values
  function kindOf(v) {
    if (v === null) return 0;
    switch (typeof v) {
      case "string": return 1;
      case "number": return 2;
      default: return 3;
    }
  }

  function threeWay(a, b) {
    return a < b ? -1 : (b < a ? 1 : 0);
  }

  function compareOrderValues(a, b) {
    var ka = kindOf(a), kb = kindOf(b);
    if (ka !== kb) return ka < kb ? -1 : 1;
    if (ka === 0) return 0;
    if (ka === 1) return compareOrderText(a, b);
    if (ka === 2) return threeWay(a, b);
    return threeWay(a ? 1 : 0, b ? 1 : 0);
  }

  function textAsBool(text) {
    if (compareFolded(text, "true") === 0) return true;
    if (compareFolded(text, "false") === 0) return false;
    return null;
  }

  // null when the two cannot be compared
  function compareValues(a, b) {
    if (a === null || b === null) return null;
    var ka = kindOf(a), kb = kindOf(b);
    if (ka === kb) return ka === 1 ? threeWay(a, b) : compareOrderValues(a, b);
    var swap = ka > kb;
    var x = swap ? b : a, y = swap ? a : b;
    var kx = swap ? kb : ka, ky = swap ? ka : kb;
    var c = null;
    if (kx === 1 && ky === 2) {
      var d = parseNumber(x);
      if (d !== null) c = threeWay(d, y);
    } else if (kx === 1 && ky === 3) {
      var bx = textAsBool(x);
      if (bx !== null) c = threeWay(bx ? 1 : 0, y ? 1 : 0);
    }
    return c !== null && swap ? -c : c;
  }

  // DISTINCT compares the values themselves: ("ab", "c") and ("a", "bc") are
  // two rows, and null is not the empty text. Each value is written so that it
  // cannot run into the next one.
  function distinctKey(record) {
    var key = "";
    for (var i = 0; i < record.length; i++) {
      var v = record[i];
      if (v === null) key += "n";
      else if (typeof v === "boolean") key += v ? "b1" : "b0";
      else if (typeof v === "number") key += "d" + String(v) + ";";
      else key += "s" + v.length + ":" + v;
    }
    return key;
  }

  function fieldIndex(table, name) {
    for (var i = 0; i < table.fields.length; i++)
      if (compareFolded(table.fields[i].name, name) === 0) return i;
    return -1;
  }

  // ---------------------------------------------------------------------------
  // Table files: Array( names..., cells row by row..., column count )

  function parseTableText(text) {
    var arrayAt = text.indexOf("Array");
    if (arrayAt < 0) return null;
    var open = text.indexOf("(", arrayAt + 5);
    var close = text.lastIndexOf(")");
    if (open < 0 || close <= open) return null;
    var values = [], kinds = []; // kinds: 0 string, 1 boolean, 2 null, 3 number
    var token = "", quoted = false, afterQuote = false;
    function finish() {
      if (quoted) {
        kinds.push(0);
      } else if (token === "true" || token === "false") {
        kinds.push(1);
      } else if (token === "null") {
        kinds.push(2);
      } else if (NUMBER.test(token)) {
        kinds.push(3);
      } else {
        return false;
      }
      values.push(token);
      token = "";
      quoted = afterQuote = false;
      return true;
    }
    for (var i = open + 1; i < close; i++) {
      var c = text.charCodeAt(i);
      if (c === 44) { // ,
        if (!finish()) return null;
      } else if (isSpace(c) || c === 92) {
        continue;
      } else if (afterQuote || (token !== "" && (c === 34 || c === 39))) {
        return null;
      } else if (c === 34 || c === 39) {
        var j = i + 1, runStart = j;
        while (j < close) {
          var d = text.charCodeAt(j);
          if (d === c) break;
          if (d === 92 && j + 1 < close) {
            token += text.substring(runStart, j);
            var e = text.charAt(j + 1);
            token += e === "n" ? "\r\n" : e;
            j += 2;
            runStart = j;
          } else {
            j++;
          }
        }
        if (j >= close) return null;
        token += text.substring(runStart, j);
        quoted = afterQuote = true;
        i = j;
      } else {
        var k = i + 1;
        while (k < close) {
          var f = text.charCodeAt(k);
          if (f === 44 || f === 92 || f === 34 || f === 39 || isSpace(f)) break;
          k++;
        }
        token += text.substring(i, k);
        i = k - 1;
      }
    }
    if (!finish()) return null;
    var last = values[values.length - 1];
    if (!/^[0-9]+$/.test(last)) return null;
    var n = Number(last), before = values.length - 1;
    if (n < 1 || n > before || before % n !== 0) return null;
    for (var m = 0; m < n; m++) if (kinds[m] !== 0) return null;

    // Column types: the first cell with a value decides, another kind later makes a text column.
    var types = [];
    for (var col = 0; col < n; col++) {
      var type = null, typeKind = 2;
      for (var p = n + col; p < before; p += n) {
        var kind = kinds[p];
        if (type === null && kind !== 2) {
          typeKind = kind;
          type = kind === 0 ? "WideString" : (kind === 1 ? "Boolean" : "Float");
        } else if (type !== null && type !== "WideString" && kind !== 2 && kind !== typeKind) {
          type = "WideString";
        }
      }
      types.push(type === null ? "WideString" : type);
    }
    var table = { fields: [], rows: [] };
    for (var q = 0; q < n; q++) table.fields.push({ name: values[q], type: types[q] });
    for (var r = n; r < before; r += n) {
      var row = new Array(n);
      for (var s = 0; s < n; s++) {
        var at = r + s;
        if (kinds[at] === 2) row[s] = null;
        else if (types[s] === "Float") row[s] = Number(values[at]);
        else if (types[s] === "Boolean") row[s] = values[at] === "true";
        else row[s] = values[at];
      }
      table.rows.push(row);
    }
    return table;
  }

  // ---------------------------------------------------------------------------
  // Where-clause entries, rewriting and compilation

  function entryName(e) {
    var eq = e.indexOf("=");
    return eq < 0 ? "" : e.substring(0, eq);
  }
  function entryValue(e) {
    var eq = e.indexOf("=");
    return eq < 0 ? "" : e.substring(eq + 1);
  }
  function isName(e, n) {
    return e.length >= 2 && e.charAt(0) === n && e.charAt(1) === "=";
  }

  // The where list read as the builder writes it: a level is operands joined by
  // AND ("7") or OR ("8"), an operand is any number of NOTs ("0") before a
  // condition (its four entries) or a bracket group ("1" ... "2"). The rewrites
  // work on this form and keep the meaning of standard SQL: brackets first, then
  // NOT, then AND, then OR. null when the list is not of that form.
  var MAX_WHERE_DEPTH = 200;

  function readWhere(w) {
    var at = 0, depth = 0;
    function level(inGroup) {
      var lv = { items: [], ops: [] };
      for (;;) {
        var item = { nots: 0, cond: null, group: null };
        while (at < w.length && w[at] === "0") { item.nots++; at++; }
        if (at >= w.length) return null;
        if (w[at] === "1") {
          if (++depth > MAX_WHERE_DEPTH) return null;
          at++;
          item.group = level(true);
          if (!item.group) return null;
          depth--;
        } else if (at + 3 < w.length && isName(w[at], "3") && isName(w[at + 1], "4") &&
                   isName(w[at + 2], "5") && isName(w[at + 3], "6")) {
          item.cond = w.slice(at, at + 4);
          at += 4;
        } else {
          return null;
        }
        lv.items.push(item);
        if (at >= w.length) return inGroup ? null : lv;
        if (w[at] === "2") { at++; return inGroup ? lv : null; }
        if (w[at] !== "7" && w[at] !== "8") return null;
        lv.ops.push(w[at++]);
      }
    }
    if (w.length === 0) return null;
    var top = level(false);
    return top && at === w.length ? top : null;
  }

  function writeWhere(lv, out) {
    for (var i = 0; i < lv.items.length; i++) {
      if (i > 0) out.push(lv.ops[i - 1]);
      var item = lv.items[i];
      for (var k = 0; k < item.nots; k++) out.push("0");
      if (item.group) {
        out.push("1");
        writeWhere(item.group, out);
        out.push("2");
      } else {
        for (var c = 0; c < item.cond.length; c++) out.push(item.cond[c]);
      }
    }
  }

  function rewrite(w, change) {
    var top = readWhere(w);
    if (!top) return;
    change(top);
    var out = [];
    writeWhere(top, out);
    w.length = 0;
    for (var i = 0; i < out.length; i++) w.push(out[i]);
  }

  function isMixed(lv) {
    return lv.ops.indexOf("7") >= 0 && lv.ops.indexOf("8") >= 0;
  }

  // AND binds closer than OR: each AND run beside an OR becomes a group.
  function bracketAndRuns(lv) {
    lv.items.forEach(function (item) { if (item.group) bracketAndRuns(item.group); });
    if (!isMixed(lv)) return;
    var items = [], ops = [], i = 0;
    while (i < lv.items.length) {
      var end = i;
      while (end + 1 < lv.items.length && lv.ops[end] === "7") end++;
      if (end === i) {
        items.push(lv.items[i]);
      } else {
        var run = { items: lv.items.slice(i, end + 1), ops: [] };
        for (var k = i; k < end; k++) run.ops.push("7");
        items.push({ nots: 0, cond: null, group: run });
      }
      if (end + 1 < lv.items.length) ops.push("8");
      i = end + 1;
    }
    lv.items = items;
    lv.ops = ops;
  }

  // De Morgan: a NOT before a group negates its operands and swaps AND and OR.
  function moveNotsIntoGroups(lv) {
    lv.items.forEach(function (item) {
      if (!item.group) return;
      if (item.nots % 2 === 1) {
        if (isMixed(item.group)) bracketAndRuns(item.group);
        item.group.ops = item.group.ops.map(function (op) { return op === "7" ? "8" : "7"; });
        item.group.items.forEach(function (inner) { inner.nots = inner.nots > 0 ? inner.nots - 1 : 1; });
      }
      item.nots = 0;
      moveNotsIntoGroups(item.group);
    });
  }

  // A NOT before a condition inverts its operator; IS and IS NOT ("4=7") swap.
  var INVERSE = [5, 4, 3, 2, 1, 0, 7, 6];

  function foldNotsIntoConditions(lv) {
    lv.items.forEach(function (item) {
      if (item.group) { foldNotsIntoConditions(item.group); return; }
      if (item.nots % 2 === 0) { item.nots = 0; return; }
      var text = entryValue(item.cond[1]);
      var op = /^[+-]?[0-9]+$/.test(text) ? parseInt(text, 10) : -1;
      if (op < 0 || op > 7) return;
      item.cond[1] = "4=" + INVERSE[op];
      item.nots = 0;
    });
  }

  function removeDoubledBrackets(lv) {
    lv.items.forEach(function (item) {
      if (!item.group) return;
      while (item.group.items.length === 1 && item.group.items[0].group && item.group.items[0].nots === 0)
        item.group = item.group.items[0].group;
      removeDoubledBrackets(item.group);
    });
  }

  function normalizeWhere(w) {
    rewrite(w, bracketAndRuns);
    rewrite(w, moveNotsIntoGroups);
    rewrite(w, foldNotsIntoConditions);
    rewrite(w, function (top) {
      removeDoubledBrackets(top);
      if (top.items.length === 1 && top.items[0].group && top.items[0].nots === 0) {
        var inner = top.items[0].group;
        top.items = inner.items;
        top.ops = inner.ops;
      }
    });
    rewrite(w, bracketAndRuns);
  }

  function resolveOperand(value, ctx) {
    var dot = value.indexOf(".");
    var tableName = (dot < 0 ? value : value.substring(0, dot)) + ".tqf";
    var t = ctx.names.indexOf(tableName);
    var f = t >= 0 ? fieldIndex(ctx.tables[t], dot < 0 ? "" : value.substring(dot + 1)) : -1;
    return { table: t, field: f };
  }

  // Parts: { op: "and" | "or" | "none", children: [{ part: bool, index }] }
  function buildWhereTree(w, start, tree, ctx) {
    var k = tree.parts.length;
    var part = { op: "none", children: [] };
    tree.parts.push(part);
    var cond = null;
    function setOp(op) {
      if (part.op !== op && part.op !== "none") console.warn("tabloq: Fehler: AND-OR-Wechsel!");
      part.op = op;
    }
    for (var i = start; i < w.length; i++) {
      var e = w[i];
      if (e === "0") {
        console.warn("tabloq: Fehler in WHERE-Section - NOT gefunden!");
      } else if (e === "1") {
        part.children.push({ part: true, index: tree.parts.length });
        i = buildWhereTree(w, i + 1, tree, ctx);
      } else if (e === "2") {
        return i;
      } else if (e === "7") {
        setOp("and");
      } else if (e === "8") {
        setOp("or");
      } else if (isName(e, "3")) {
        var left = resolveOperand(entryValue(e), ctx);
        cond = { t1: left.table, f1: left.field, op: 0, type: 0, t2: -1, f2: -1, value: null };
        part.children.push({ part: false, index: tree.conditions.length });
        tree.conditions.push(cond);
      } else if (cond && isName(e, "4")) {
        cond.op = parseInt(entryValue(e), 10) || 0;
      } else if (cond && isName(e, "5")) {
        cond.type = parseInt(entryValue(e), 10) || 0;
      } else if (cond && isName(e, "6")) {
        var value = entryValue(e);
        if (cond.type === 0) {
          var right = resolveOperand(value, ctx);
          cond.t2 = right.table;
          cond.f2 = right.field;
        } else if (cond.type === 2) {
          // "," or "." as the decimal separator, whatever the locale; no group separators
          cond.value = parseNumber(value.replace(",", "."));
          if (cond.value === null && tree.error === null) tree.error = "'" + value + "' ist kein gültiger Gleitkommawert";
        } else if (cond.type === 7) {
          cond.value = value === "true";
        } else {
          cond.value = value;
        }
      }
    }
    return w.length;
  }

  function satisfies(op, c) {
    switch (op) {
      case 0: case 6: return c === 0;
      case 1: return c > 0;
      case 2: return c >= 0;
      case 3: return c < 0;
      case 4: return c <= 0;
      case 5: case 7: return c !== 0;
    }
    return false;
  }

  function isTextType(type) {
    return type === 1 || type === 3 || type === 4 || type === 5 || type === 6;
  }

  function fieldValue(ctx, rows, t, f) {
    if (t < 0 || f < 0) return undefined;
    return ctx.tables[t].rows[rows[t]][f];
  }

  function evaluateCondition(c, ctx, rows) {
    var left = fieldValue(ctx, rows, c.t1, c.f1);
    if (left === undefined) return false;
    if (ctx.tables[c.t1].fields[c.f1].type === "WideString" && isTextType(c.type))
      return satisfies(c.op, compareFolded(left === null ? "" : left, c.value));
    var right;
    if (c.type === 0) {
      right = fieldValue(ctx, rows, c.t2, c.f2);
      if (right === undefined) return false;
    } else {
      right = c.value;
    }
    var cmp = compareValues(left, right);
    // IS is decided for every row: a comparison that cannot be made is "not equal"
    if (cmp === null) return c.op === 7;
    return satisfies(c.op, cmp);
  }

  function evaluatePart(tree, k, ctx, rows) {
    var part = tree.parts[k];
    var result = part.op === "and", last = false;
    for (var i = 0; i < part.children.length; i++) {
      var ch = part.children[i];
      var value = ch.part ? evaluatePart(tree, ch.index, ctx, rows)
                          : evaluateCondition(tree.conditions[ch.index], ctx, rows);
      last = value;
      if (part.op === "and" && !value) { result = false; break; }
      if (part.op === "or" && value) { result = true; break; }
    }
    return part.op === "none" ? last : result;
  }

  function conditionTables(c, into) {
    if (c.t1 >= 0) into[c.t1] = true;
    if (c.type === 0 && c.t2 >= 0) into[c.t2] = true;
  }
  function partTables(tree, k, into) {
    var part = tree.parts[k];
    for (var i = 0; i < part.children.length; i++) {
      var ch = part.children[i];
      if (ch.part) partTables(tree, ch.index, into);
      else conditionTables(tree.conditions[ch.index], into);
    }
  }

  // ---------------------------------------------------------------------------
  // Row combinations: the nested walk over the tables in load order, first table
  // outermost. Conditions are checked as soon as their tables are positioned, and
  // an equality with an earlier table is answered from a hash of the later one.

  function walkRows(ctx, tree) {
    var n = ctx.tables.length, out = [];
    if (n === 0) return out;
    for (var t = 0; t < n; t++) if (ctx.tables[t].rows.length === 0) return out;
    var levels = [];
    for (var k = 0; k < n; k++) levels.push({ single: [], checks: [], hash: null, rows: null, map: null });
    if (tree) {
      var top = tree.parts[0], conj = [];
      if (top.op === "and" || (top.op === "none" && top.children.length === 1)) conj = top.children;
      else conj = [{ part: true, index: 0 }];
      for (var i = 0; i < conj.length; i++) {
        var ch = conj[i], used = {};
        if (ch.part) partTables(tree, ch.index, used);
        else conditionTables(tree.conditions[ch.index], used);
        var list = Object.keys(used).map(Number), lev = 0;
        for (var u = 0; u < list.length; u++) lev = Math.max(lev, list[u]);
        var level = levels[lev];
        if (list.length === 1) {
          level.single.push(ch);
        } else if (!level.hash && !ch.part && hashable(tree.conditions[ch.index], lev, ctx)) {
          var c = tree.conditions[ch.index], ownFirst = c.t1 === lev;
          level.hash = { own: ownFirst ? c.f1 : c.f2, other: ownFirst ? c.t2 : c.t1, otherField: ownFirst ? c.f2 : c.f1 };
        } else {
          level.checks.push(ch);
        }
      }
    }
    var rows = new Array(n);
    for (var x = 0; x < n; x++) rows[x] = 0;
    function passes(list) {
      for (var i = 0; i < list.length; i++) {
        var ch = list[i];
        var ok = ch.part ? evaluatePart(tree, ch.index, ctx, rows) : evaluateCondition(tree.conditions[ch.index], ctx, rows);
        if (!ok) return false;
      }
      return true;
    }
    for (var L = 0; L < n; L++) {
      var lv = levels[L], data = ctx.tables[L].rows;
      lv.rows = [];
      if (lv.hash) lv.map = new Map();
      for (var r = 0; r < data.length; r++) {
        rows[L] = r;
        if (!passes(lv.single)) continue;
        if (!lv.hash) { lv.rows.push(r); continue; }
        var key = data[r][lv.hash.own];
        if (key === null) continue;
        var bucket = lv.map.get(key);
        if (bucket) bucket.push(r); else lv.map.set(key, [r]);
      }
      rows[L] = 0;
    }
    var empty = [];
    function walk(k) {
      if (k === n) { out.push(rows.slice()); return; }
      var lv = levels[k], cand = lv.rows;
      if (lv.hash) {
        var v = ctx.tables[lv.hash.other].rows[rows[lv.hash.other]][lv.hash.otherField];
        cand = v === null ? empty : (lv.map.get(v) || empty);
      }
      for (var i = 0; i < cand.length; i++) {
        rows[k] = cand[i];
        if (passes(lv.checks)) walk(k + 1);
      }
    }
    walk(0);
    return out;
  }

  // Same field types compare equal exactly when their values are the same key.
  function hashable(c, k, ctx) {
    if (c.type !== 0 || (c.op !== 0 && c.op !== 6)) return false;
    if (c.t1 < 0 || c.t2 < 0 || c.f1 < 0 || c.f2 < 0 || c.t1 === c.t2) return false;
    if (c.t1 !== k && c.t2 !== k) return false;
    return ctx.tables[c.t1].fields[c.f1].type === ctx.tables[c.t2].fields[c.f2].type;
  }

  // ---------------------------------------------------------------------------
  // Statement text

  function baseName(file) {
    return file.replace(/\.tqf$/, "");
  }

  // The FROM list, known before any table is read; null when the text is no
  // SELECT statement, an error when its FROM list leaves a table out.
  function statementTables(sql) {
    var m = /^\s*SELECT(\s+DISTINCT)?\s+/.exec(sql);
    if (!m) return null;
    var rest = sql.substring(m[0].length);
    var star = /^\*\s+FROM\s/.test(rest);
    var fromAt = star ? rest.indexOf("FROM") + 4 : (" " + rest).indexOf(" FROM ") + 5;
    if (!star && fromAt < 5) return null;
    var tail = rest.substring(fromAt);
    var end = tail.length;
    var w = tail.indexOf(" WHERE"), o = tail.indexOf(" ORDER BY");
    if (w >= 0) end = w;
    if (o >= 0 && o < end) end = o;
    var tables = tail.substring(0, end).split(",").map(function (s) { return s.trim(); });
    // "FROM a," or "FROM a,,b": a table left out
    if (tables.indexOf("") >= 0) throw new Error("Tabelle erwartet in der FROM-Liste");
    return {
      distinct: !!m[1], star: star, tables: tables,
      select: star ? "" : rest.substring(0, Math.max(0, fromAt - 6)), clauses: tail.substring(end)
    };
  }

  function Scanner(text, tableNames, tablesByName) {
    this.s = text;
    this.p = 0;
    this.names = tableNames.slice().sort(function (a, b) { return b.length - a.length; });
    this.byName = tablesByName;
  }
  Scanner.prototype.skip = function () {
    while (this.p < this.s.length && isSpace(this.s.charCodeAt(this.p))) this.p++;
  };
  Scanner.prototype.atEnd = function () { this.skip(); return this.p >= this.s.length; };
  Scanner.prototype.word = function (w) {
    this.skip();
    if (this.s.substr(this.p, w.length) !== w) return false;
    var after = this.s.charAt(this.p + w.length);
    if (/[A-Za-z0-9_]/.test(w.charAt(w.length - 1)) && /[A-Za-z0-9_]/.test(after)) return false;
    this.p += w.length;
    return true;
  };
  // "table.field" with the longest table and field names that fit; null if none.
  Scanner.prototype.columnAt = function (at) {
    var s = this.s;
    for (var i = 0; i < this.names.length; i++) {
      var t = this.names[i];
      if (s.substr(at, t.length + 1) !== t + ".") continue;
      var from = at + t.length + 1, table = this.byName[t], best = null;
      var fields = table ? table.fields : [];
      for (var f = 0; f < fields.length; f++) {
        var name = fields[f].name, end = from + name.length;
        if (compareFolded(s.substr(from, name.length), name) !== 0) continue;
        if (end < s.length && !isSpace(s.charCodeAt(end)) && ",()=<>".indexOf(s.charAt(end)) < 0) continue;
        if (!best || name.length > best.length) best = s.substr(from, name.length);
      }
      if (best === null) {  // a field the table does not have: up to the next blank
        var e = from;
        while (e < s.length && !isSpace(s.charCodeAt(e)) && ",()=<>".indexOf(s.charAt(e)) < 0) e++;
        best = s.substring(from, e);
      }
      return { table: t, field: best, end: from + best.length };
    }
    return null;
  };
  Scanner.prototype.column = function () {
    this.skip();
    var c = this.columnAt(this.p);
    if (c) this.p = c.end;
    return c;
  };

  // A text operand: in double quotes, a backslash before a double quote or a
  // backslash for that character, \r, \n and \t for carriage return, line feed
  // and tab. Any other character after a backslash is taken with the
  // backslash, as statements written before the escaping hold it.
  var ESCAPES = { "\"": "\"", "\\": "\\", "r": "\r", "n": "\n", "t": "\t" };

  function readTextLiteral(s, p) {
    var value = "", runStart = p + 1;
    for (var q = p + 1; q < s.length; q++) {
      var c = s.charAt(q);
      if (c === "\"") return { value: value + s.substring(runStart, q), end: q + 1 };
      if (c === "\\" && q + 1 < s.length) {
        var e = s.charAt(q + 1);
        value += s.substring(runStart, q) + (Object.prototype.hasOwnProperty.call(ESCAPES, e) ? ESCAPES[e] : c + e);
        q++;
        runStart = q + 1;
      }
    }
    throw new Error("Zeichenkette nicht beendet");
  }

  var OPERATORS = [">=", "<=", "<>", "=", ">", "<", "IS"];
  var OPERATOR_CODES = [2, 4, 5, 0, 1, 3, 6];

  // The text after the column list of the statement, turned into the entries the
  // editor stores: where sections and order sections. A column is tried before
  // the keywords, since a table may be named like one ("OR-x").
  function parseClauses(sc) {
    var where = [], order = [];
    if (sc.word("WHERE")) {
      for (;;) {
        if (sc.atEnd()) break;
        sc.skip();
        var col = sc.column();
        if (!col) {
          if (sc.s.substr(sc.p, 8) === "ORDER BY") break;
          if (sc.word("NOT")) { where.push("0"); continue; }
          if (sc.word("(")) { where.push("1"); continue; }
          if (sc.word(")")) { where.push("2"); continue; }
          if (sc.word("AND")) { where.push("7"); continue; }
          if (sc.word("OR")) { where.push("8"); continue; }
          throw new Error("Spalte erwartet bei " + sc.p);
        }
        where.push("3=" + col.table + "." + col.field);
        var op = -1;
        sc.skip();
        for (var i = 0; i < OPERATORS.length && op < 0; i++)
          if (sc.word(OPERATORS[i])) op = OPERATOR_CODES[i];
        if (op < 0) throw new Error("Vergleich erwartet bei " + sc.p);
        where.push("4=" + op);
        sc.skip();
        var s = sc.s, p = sc.p;
        if (s.charAt(p) === "\"") {
          var text = readTextLiteral(s, p);
          where.push("5=1", "6=" + text.value);
          sc.p = text.end;
          continue;
        }
        var other = sc.columnAt(p);
        if (other) {
          where.push("5=0", "6=" + other.table + "." + other.field);
          sc.p = other.end;
          continue;
        }
        if (sc.word("true") || sc.word("false")) {
          where.push("5=7", "6=" + s.substring(p, sc.p).trim());
          continue;
        }
        var num = /^[^\s()]*/.exec(s.substring(p))[0];
        where.push("5=2", "6=" + num);
        sc.p = p + num.length;
      }
      // A dangling AND, a bracket left open, two conditions without AND or OR
      if (!readWhere(where)) throw new Error("WHERE-Bedingung unvollständig oder zu tief verschachtelt");
    }
    if (sc.word("ORDER BY")) {
      do {
        var oc = sc.column();
        if (!oc) throw new Error("Spalte erwartet bei " + sc.p);
        order.push("0=" + oc.table + "." + oc.field);
        if (sc.word("ASC")) order.push("1");
        else if (sc.word("DESC")) order.push("2");
      } while (sc.word(","));
    }
    if (!sc.atEnd()) throw new Error("Unerwarteter Text bei " + sc.p);
    return { where: where, order: order };
  }

  // Page data is outside input: a select list longer than this is refused.
  var MAX_SELECT_FIELDS = 1000;

  function parseSelectList(sc) {
    var fields = [];
    for (;;) {
      var col = sc.column();
      if (!col) throw new Error("Spalte erwartet bei " + sc.p);
      fields.push(col.table + ".tqf=" + col.field);
      if (fields.length > MAX_SELECT_FIELDS) throw new Error("zu viele Spalten");
      sc.skip();
      if (sc.word("AS")) {
        // The alias runs to the next ", table.field" or to the end; it names
        // nothing here, as in the editor's preview.
        var s = sc.s, q = sc.p, next = s.length;
        for (; q < s.length; q++)
          if (s.charAt(q) === "," && sc.columnAt(q + 1 + (/\s/.test(s.charAt(q + 1)) ? 1 : 0))) { next = q; break; }
        var alias = s.substring(sc.p, next).trim();
        if (alias === "") throw new Error("Name nach AS erwartet");
        if (alias.charAt(alias.length - 1) === ",") throw new Error("Spalte erwartet nach dem Komma bei " + next);
        sc.p = next;
      }
      if (sc.word(",")) continue;
      if (sc.atEnd()) return fields;
      throw new Error("Komma erwartet bei " + sc.p);
    }
  }

  // ---------------------------------------------------------------------------
  // Evaluation, in the editor's order: tables, where tree, columns, rows, order, DISTINCT

  // A data source in table mode asks for its assigned fields by their bare names:
  // the table's rows in file order, the columns as named (a name may repeat).
  function tableModeRows(names, table) {
    var columns = names.map(function (n) { return fieldIndex(table, n); });
    names = columns.map(function (c) { return table.fields[c].name; });
    // All columns in their order: the rows as they are, when no cache keeps
    // them for another query that the caller's changes could spoil.
    var whole = !cacheTables && columns.length === table.fields.length &&
      columns.every(function (c, i) { return c === i; });
    if (whole) return [names].concat(table.rows);
    return [names].concat(table.rows.map(function (r) {
      return columns.map(function (c) { return r[c]; });
    }));
  }

  // The names of a table-mode statement (one table, no DISTINCT, no clauses,
  // "*" or every entry a plain name); null for anything else, which is read as a
  // statement with columns and refused when it is none. A plain name the table
  // does not have is an error, as in the editor.
  function tableModeNames(head, tablesByName) {
    if (head.distinct || head.tables.length !== 1 || head.clauses.trim() !== "") return null;
    var table = tablesByName[head.tables[0]] || { fields: [], rows: [] };
    // Every field of one table: the table as it is.
    if (head.star) return table.fields.length > 0 ? table.fields.map(function (f) { return f.name; }) : null;
    var names = head.select.split(",").map(function (s) { return s.trim(); });
    if (names.length > MAX_SELECT_FIELDS) return null;
    var prefix = head.tables[0] + ".";
    for (var i = 0; i < names.length; i++) {
      var n = names[i];
      if (n === "") return null;
      if (n.substring(0, prefix.length) === prefix) return null;  // table.field: a column
      if (fieldIndex(table, n) >= 0) continue;
      if (!/^[^\s.,()'"]+$/.test(n)) return null;
      throw new Error("Die Tabelle " + head.tables[0] + " hat kein Feld " + n);
    }
    return names;
  }

  function evaluate(head, tablesByName) {
    var plain = tableModeNames(head, tablesByName);
    if (plain) return tableModeRows(plain, tablesByName[head.tables[0]] || { fields: [], rows: [] });
    // "table.field" is split at the first "."
    head.tables.forEach(function (t) {
      if (t.indexOf(".") >= 0) throw new Error("Der Tabellenname " + t + " enthält einen Punkt");
    });
    var sc = new Scanner(head.select, head.tables, tablesByName);
    var selectFields = head.star ? [] : parseSelectList(sc);
    var clauses = parseClauses(new Scanner(head.clauses, head.tables, tablesByName));
    var ctx = { names: [], tables: [] };
    function load(file) {
      var at = ctx.names.indexOf(file);
      if (at >= 0) return at;
      ctx.names.push(file);
      ctx.tables.push(tablesByName[baseName(file)] || { fields: [], rows: [] });
      return ctx.names.length - 1;
    }
    var outputs = [];
    if (head.star) {
      head.tables.forEach(function (t) { load(t + ".tqf"); });
    } else {
      selectFields.forEach(function (e) {
        var eq = e.indexOf("=");
        load(e.substring(0, eq));
        outputs.push(e);
      });
    }
    var w = clauses.where, o = clauses.order;
    for (var i = 0; i < w.length; i++) {
      var value = null;
      if (isName(w[i], "3")) value = entryValue(w[i]);
      else if (w[i] === "5=0" && i + 1 < w.length && isName(w[i + 1], "6")) value = entryValue(w[i + 1]);
      if (value !== null) {
        var dot = value.indexOf(".");
        load((dot < 0 ? value : value.substring(0, dot)) + ".tqf");
      }
    }
    o.forEach(function (e) {
      if (!isName(e, "0")) return;
      var v = entryValue(e), dot = v.indexOf(".");
      load((dot < 0 ? v : v.substring(0, dot)) + ".tqf");
    });

    // Every column named must be a field of its table (a table file changed
    // since the statement was put together), as in the editor.
    function requireColumn(file, field) {
      var at = ctx.names.indexOf(file);
      if (at < 0 || fieldIndex(ctx.tables[at], field) < 0)
        throw new Error("Die Tabelle " + baseName(file) + " hat kein Feld " + field);
    }
    function requireOperand(value) {
      var dot = value.indexOf(".");
      requireColumn((dot < 0 ? value : value.substring(0, dot)) + ".tqf", dot < 0 ? "" : value.substring(dot + 1));
    }
    outputs.forEach(function (e) { var eq = e.indexOf("="); requireColumn(e.substring(0, eq), e.substring(eq + 1)); });
    for (var wi = 0; wi < w.length; wi++) {
      if (isName(w[wi], "3") || (isName(w[wi], "6") && w[wi - 1] === "5=0")) requireOperand(entryValue(w[wi]));
    }
    o.forEach(function (e) { if (isName(e, "0")) requireOperand(entryValue(e)); });

    var tree = null;
    if (w.length > 0) {
      normalizeWhere(w);
      tree = { parts: [], conditions: [], error: null };
      buildWhereTree(w, 0, tree, ctx);
      if (tree.error) throw new Error(tree.error);
    }

    // Columns: a field name that occurs twice is named by its table.
    var columns = [];
    if (head.star) {
      ctx.tables.forEach(function (t, ti) {
        t.fields.forEach(function (f, fi) { columns.push({ t: ti, f: fi }); });
      });
    } else {
      outputs.forEach(function (e) {
        var eq = e.indexOf("="), ti = ctx.names.indexOf(e.substring(0, eq));
        var fi = ti < 0 ? -1 : fieldIndex(ctx.tables[ti], e.substring(eq + 1));
        if (fi >= 0) columns.push({ t: ti, f: fi });
      });
    }
    function sourceName(c) { return ctx.tables[c.t].fields[c.f].name; }
    function prefixed(c) { return baseName(ctx.names[c.t]) + "_" + sourceName(c); }
    var nameCount = new Map();
    columns.forEach(function (c) {
      var key = foldedText(sourceName(c));
      nameCount.set(key, (nameCount.get(key) || 0) + 1);
    });
    var names = columns.map(function (c) {
      return nameCount.get(foldedText(sourceName(c))) > 1 ? prefixed(c) : sourceName(c);
    });

    var sortColumns = [], desc = [];  // per ordering entry: a column named twice keeps each direction
    for (var j = 0; j < o.length; j++) {
      if (!isName(o[j], "0")) continue;
      var ov = entryValue(o[j]), odot = ov.indexOf(".");
      var otable = odot < 0 ? ov : ov.substring(0, odot), ofield = odot < 0 ? "" : ov.substring(odot + 1);
      var pos = -1;
      for (var c = 0; c < columns.length && pos < 0; c++)
        if (baseName(ctx.names[columns[c].t]) === otable && compareFolded(sourceName(columns[c]), ofield) === 0) pos = c;
      if (pos < 0 && !head.star) {
        var ti = ctx.names.indexOf(otable + ".tqf");
        var fi = ti < 0 ? -1 : fieldIndex(ctx.tables[ti], ofield);
        if (fi >= 0) {
          columns.push({ t: ti, f: fi });
          names.push(prefixed(columns[columns.length - 1]));
          pos = columns.length - 1;
        }
      }
      if (pos < 0) continue;
      sortColumns.push(pos);
      desc.push(j + 1 < o.length && o[j + 1] === "2");
      if (desc[desc.length - 1]) j++;
    }

    var combos = walkRows(ctx, tree);
    var records = combos.map(function (rows) {
      return columns.map(function (c) { return ctx.tables[c.t].rows[rows[c.t]][c.f]; });
    });
    if (sortColumns.length > 0) {
      records.sort(function (a, b) {
        for (var i = 0; i < sortColumns.length; i++) {
          var d = compareOrderValues(a[sortColumns[i]], b[sortColumns[i]]);
          if (d !== 0) return desc[i] ? -d : d;
        }
        return 0;
      });
    }
    if (head.distinct) {
      var seen = new Set();
      records = records.filter(function (r) {
        var key = distinctKey(r);
        if (seen.has(key)) return false;
        seen.add(key);
        return true;
      });
    }
    return [names].concat(records);
  }

  // ---------------------------------------------------------------------------
  // Loading tables

  function readFile(url, done) {
    try {
      var x = new XMLHttpRequest();
      x.open("GET", url, true);
      x.overrideMimeType("text/plain; charset=utf-8");
      x.onload = function () { done(x.status === 200 || (x.status === 0 && x.responseText) ? x.responseText : null); };
      x.onerror = function () { done(null); };
      x.send();
    } catch (e) {
      done(null);
    }
  }

  lib.registerTable = function (name, text) {
    registered[name] = text;
    var list = waiting[name];
    delete waiting[name];
    if (list) list.forEach(function (f) { f(text); });
  };

  // The editor's reading of a table: { names, types, rows } as JSON text.
  // Anything that is not of that shape counts as a table that cannot be read.
  lib.registerRows = function (name, json) {
    var table = null;
    try {
      var t = JSON.parse(json);
      if (t && Array.isArray(t.names) && Array.isArray(t.types) && Array.isArray(t.rows) &&
          t.names.length === t.types.length && t.names.length > 0) {
        var n = t.names.length, ok = true;
        for (var i = 0; i < t.rows.length && ok; i++) ok = Array.isArray(t.rows[i]) && t.rows[i].length === n;
        if (ok) {
          table = { fields: [], rows: t.rows };
          for (var k = 0; k < n; k++) table.fields.push({ name: String(t.names[k]), type: String(t.types[k]) });
        }
      }
    } catch (e) {
      table = null;
    }
    lib.registerTable(name, table || { unreadable: true });
  };

  function tableText(file, done) {
    if (Object.prototype.hasOwnProperty.call(registered, file)) { done(registered[file]); return; }
    if (waiting[file]) { waiting[file].push(done); return; }
    waiting[file] = [done];
    var script = document.createElement("script");
    script.src = lib.tablePath + file + ".js";
    script.onload = function () {
      script.parentNode.removeChild(script);
      if (waiting[file]) lib.registerTable(file, null);
    };
    script.onerror = function () {
      script.parentNode.removeChild(script);
      readFile(lib.tablePath + file, function (text) { lib.registerTable(file, text); });
    };
    (document.head || document.documentElement).appendChild(script);
  }

  function loadTables(names, done) {
    var result = {}, left = names.length;
    if (left === 0) { done(result); return; }
    names.forEach(function (name) {
      var file = name + ".tqf";
      if (cacheTables && cache[file]) {
        result[name] = cache[file];
        if (--left === 0) done(result);
        return;
      }
      tableText(file, function (text) {
        var table = text === null ? null : (typeof text === "string" ? parseTableText(text) : text);
        if (table && table.unreadable) table = null;
        if (text !== null && !table) console.error("tabloq: Tabellendatei nicht lesbar: " + file);
        if (text === null) console.error("tabloq: Tabellendatei nicht gefunden: " + file);
        if (!cacheTables) delete registered[file];
        else if (table) cache[file] = table;
        result[name] = table || { fields: [], rows: [] };
        if (--left === 0) done(result);
      });
    });
  }

  lib.setTableCache = function (on) {
    cacheTables = !!on;
    if (!cacheTables) cache = {};
  };

  // The answer to a statement that cannot be run: an empty list of names and
  // no rows, with the reason as "error"; the console names the statement.
  function errorAnswer(sql, message) {
    console.error("tabloq: " + message + " in " + sql);
    var rows = [[]];
    rows.error = message;
    return rows;
  }

  function readHead(sql) {
    var head = statementTables(sql);
    if (!head) throw new Error("keine SELECT-Anweisung");
    return head;
  }

  // Runs the statement and calls the global function named callbackName with the
  // rows: row 0 the column names, then one array of values per row. A statement
  // that cannot be run gives the error answer.
  lib.query = function (sql, callbackName) {
    function answer(rows) {
      var f = typeof callbackName === "function" ? callbackName : window[callbackName];
      if (typeof f === "function") f(rows);
      else console.error("tabloq: keine Funktion " + callbackName);
    }
    sql = String(sql);
    var head;
    try {
      head = readHead(sql);
    } catch (e) {
      var refused = errorAnswer(sql, e.message);
      setTimeout(function () { answer(refused); }, 0);
      return;
    }
    loadTables(head.tables, function (tables) {
      var rows;
      try {
        rows = evaluate(head, tables);
      } catch (e) {
        rows = errorAnswer(sql, e.message);
      }
      setTimeout(function () { answer(rows); }, 0);
    });
  };

  lib.htmlTableDelete = function (id) {
    var table = document.getElementById(id);
    if (!table || !table.rows) return;
    while (table.rows.length > 0) table.deleteRow(0);
  };

  // For tests and measurements: the statement over tables given as texts, with
  // the answer tabloq.query would give.
  lib.evaluateText = function (sql, texts) {
    try {
      var head = readHead(sql), tables = {};
      head.tables.forEach(function (t) {
        var text = texts[t + ".tqf"];
        tables[t] = (text !== undefined && parseTableText(text)) || { fields: [], rows: [] };
      });
      return evaluate(head, tables);
    } catch (e) {
      return errorAnswer(sql, e.message);
    }
  };

  return lib;
})();
