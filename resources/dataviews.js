/*
 * The functions that fill Quillmere's data views in the visitor's browser.
 *
 * The generator copies them into the script of every page that needs them:
 * a line "//@ name" starts the piece of that name, which runs to the next
 * such line; "//@ name needs a b" says which pieces must be on the page too.
 * A page gets each piece once, in the order its views first need them.
 *
 * The page script declares what these functions read: dataSourceList (the
 * rows of each data source, row 0 the column names), dataViewList (one entry
 * per view: its kind, source, field, filters, current value and options),
 * afterLoad (true until the first fill is complete) and ActiveDataMenuItem.
 *
 * What the editor shows at design time is the rule: texts, filters, choices
 * and the bar chart's layout follow it, so that a page shows what its
 * designer saw.
 */

//@ dataViewRows
// The column of a field in the column names: the first name that is equal
// with ASCII letters compared without case, as the editor finds its fields;
// the stored position when the name is not there.
function dataViewColumn(names, field, index) {
  var wanted = String(field).replace(/[A-Z]+/g, function (m) { return m.toLowerCase(); });
  for (var i = 0; i < names.length; i++) {
    var name = String(names[i]).replace(/[A-Z]+/g, function (m) { return m.toLowerCase(); });
    if (name === wanted) return i;
  }
  return typeof index === "number" && index >= 0 && index < names.length ? index : -1;
}

// A value as a filter compares it: the text the option of a list carries.
function dataViewKey(value) {
  if (value === null || value === undefined) return "[NULL]";
  return String(value);
}

// The rows of the view's data source that pass all of its filters, and the
// column names. A filter whose previous view has made no choice (its value
// null) lets every row through, as in the editor.
function dataViewRows(dlbName) {
  var view = dataViewList[dlbName];
  var source = dataSourceList[view["DataSource"]];
  var data = source ? source["Data"] : [];
  var names = data.length > 0 ? data[0] : [];
  var tests = [];
  var filter = view["Filter"] || {};
  for (var f in filter) {
    var value = filter[f]["Value"];
    if (value === null || value === undefined) continue;
    var key = dataViewKey(value);
    // A number compares as itself when its text is the number's own text,
    // which spares the text of every row's number.
    var number = Number(key);
    tests.push({ column: dataViewColumn(names, filter[f]["Field"], filter[f]["Index"]), key: key,
                 number: String(number) === key ? number : undefined, bool: filter[f]["DataType"] === "Boolean" });
  }
  if (tests.length === 0) return { names: names, rows: data.slice(1) };
  var rows = [];
  for (var i = 1; i < data.length; i++) {
    var row = data[i], keep = true;
    for (var k = 0; k < tests.length && keep; k++) {
      var t = tests[k];
      var v = t.column < 0 ? undefined : row[t.column];
      if (typeof v === "number") keep = t.number === undefined ? String(v) === t.key : v === t.number;
      else if (typeof v === "string") keep = v === t.key;
      else if (v === null) keep = !t.bool && t.key === "[NULL]";
      else if (typeof v === "boolean") keep = String(v) === t.key;
      else keep = false;
    }
    if (keep) rows.push(row);
  }
  return { names: names, rows: rows };
}

// The text the editor shows for a value: the true and false texts for
// booleans (no value in a boolean field counts as false), "[NULL]" for no
// value.
function dataViewText(view, value) {
  if (value === true) return view["TrueText"];
  if (value === false) return view["FalseText"];
  if (value === null || value === undefined) return view["DataType"] === "Boolean" ? view["FalseText"] : "[NULL]";
  return String(value);
}

// A text as the page shows it: with "MaskHTML" every character as itself,
// otherwise the designer's HTML; runs of two blanks stay visible and line
// breaks break the line.
function dataViewHTML(text, mask) {
  var s = String(text);
  if (mask) s = s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  return s.replace(/  /g, " &nbsp;").replace(/\r\n/g, "<br>");
}

//@ HTMLToText
function HTMLToText(h) {
  var d = document.createElement("div");
  d.innerHTML = h;
  return d.innerText;
}

//@ dataViewSingleValue needs dataViewRows
// The one value a data label or text area shows: its field in the first row
// that passes the filters, kept as the view's "FieldValue".
function dataViewSingleValue(dlbName) {
  var view = dataViewList[dlbName];
  var result = dataViewRows(dlbName);
  var column = dataViewColumn(result.names, view["DataField"], view["DataFieldIndex"]);
  // Without a row that passes the filters the visitor sees nothing (the
  // editor's hint for that case is for the designer).
  var text = result.rows.length > 0 && column >= 0 ? dataViewText(view, result.rows[0][column]) : "";
  view["FieldValue"] = text;
  return text;
}

//@ dataViewShownNumber
// A number of a numeric field as the page shows it in labels, text areas and
// tables: with the project's decimal separator (decimalSeparator, declared
// by a page whose separator is not the point).
function dataViewShownNumber(text, dataType) {
  if (typeof decimalSeparator !== "string" || (dataType !== "Float" && dataType !== "Integer")) return text;
  return String(text).replace(".", decimalSeparator);
}

//@ dataLabelSetData needs dataViewSingleValue dataViewShownNumber
function dataLabelSetData(dlbName) {
  var text = dataViewShownNumber(dataViewSingleValue(dlbName), dataViewList[dlbName]["DataType"]);
  var element = document.getElementById(dlbName);
  // The label's text goes into its span, which its box places.
  if (element && element.firstElementChild) element = element.firstElementChild;
  if (element) element.innerHTML = dataViewHTML(text, dataViewList[dlbName]["MaskHTML"]);
}

//@ dataMemoSetData needs dataViewSingleValue dataViewShownNumber HTMLToText
function dataMemoSetData(dlbName) {
  var view = dataViewList[dlbName];
  var text = dataViewShownNumber(dataViewSingleValue(dlbName), view["DataType"]);
  var element = document.getElementById(dlbName);
  if (!element) return;
  if (view["MaskHTML"]) element.value = text;
  else element.value = HTMLToText(text.replace(/\r\n/g, "<br>")).replace(/<br>/gi, "\n");
}

//@ dataViewEntries needs dataViewRows
// The entries of a list or an option group: one per kept row, without repeats
// when "Unique", sorted when "Sorted". Each entry has the text the editor
// shows and the value its option carries.
function dataViewEntries(dlbName) {
  var view = dataViewList[dlbName];
  var result = dataViewRows(dlbName);
  var column = dataViewColumn(result.names, view["DataField"], view["DataFieldIndex"]);
  var entries = [], seen = {};
  for (var i = 0; i < result.rows.length; i++) {
    var value = column < 0 ? null : result.rows[i][column];
    var number = typeof value === "boolean" ? (value ? 1 : 0) : (typeof value === "number" ? value : null);
    if (value === null && view["DataType"] === "Boolean") value = false;
    var text = dataViewText(view, value);
    if (view["Unique"]) {
      if (Object.prototype.hasOwnProperty.call(seen, text)) continue;
      seen[text] = true;
    }
    entries.push({ text: text, value: typeof value === "boolean" ? String(value) : text,
                   number: number });
  }
  if (view["Sorted"]) {
    // Numbers by value (no value first), truth values false before true,
    // texts in the language's order.
    var type = view["DataType"];
    if (type === "Float" || type === "Integer" || type === "Boolean") {
      entries.sort(function (a, b) {
        if (a.number === null || b.number === null) return (a.number === null ? 0 : 1) - (b.number === null ? 0 : 1);
        return a.number - b.number;
      });
    } else {
      entries.sort(function (a, b) { return a.text.localeCompare(b.text, "de"); });
    }
    if (!view["AscendingOrder"]) entries.reverse();
  }
  return entries;
}

// The entry to select: the stored one when it still shows the stored value,
// else, while the page loads, the one that shows it, else the first.
function dataViewChooseEntry(view, entries) {
  if (entries.length === 0) return -1;
  var index = view["ItemIndex"];
  if (index >= 0 && index < entries.length && entries[index].text === view["FieldValue"]) return index;
  if (afterLoad)
    for (var i = 0; i < entries.length; i++)
      if (entries[i].text === view["FieldValue"]) return i;
  return 0;
}

//@ dataListBoxSetData needs dataViewEntries HTMLToText
function dataListBoxSetData(dlbName) {
  var view = dataViewList[dlbName];
  var entries = dataViewEntries(dlbName);
  var list = document.getElementById(dlbName);
  if (!list) return;
  while (list.options.length > 0) list.remove(0);
  for (var i = 0; i < entries.length; i++) {
    var option = document.createElement("option");
    option.innerHTML = dataViewHTML(entries[i].text, view["MaskHTML"]);
    option.value = entries[i].value;
    list.appendChild(option);
  }
  var chosen = dataViewChooseEntry(view, entries);
  list.selectedIndex = chosen;
  view["ItemIndex"] = chosen;
  view["FieldValue"] = chosen < 0 ? "" : entries[chosen].text;
}

//@ dataRadioGroupSetData needs dataViewEntries
function dataRadioGroupSetData(dlbName) {
  var view = dataViewList[dlbName];
  var entries = dataViewEntries(dlbName);
  var group = document.getElementById(dlbName);
  var body = group ? group.getElementsByTagName("tbody")[0] : null;
  if (!body) return;
  while (body.rows.length > 0) body.deleteRow(0);
  var chosen = dataViewChooseEntry(view, entries);
  for (var i = 0; i < entries.length; i++) {
    var cell = body.insertRow(-1).insertCell(-1);
    var input = document.createElement("input");
    input.type = "radio";
    input.name = dlbName;
    input.id = dlbName + "_" + i;
    input.value = entries[i].value;
    input.checked = i === chosen;
    input.addEventListener("change", function () { dataViewChange(dlbName); });
    var label = document.createElement("label");
    label.htmlFor = input.id;
    label.innerHTML = dataViewHTML(entries[i].text, view["MaskHTML"]);
    cell.appendChild(input);
    cell.appendChild(label);
  }
  view["ItemIndex"] = chosen;
  view["FieldValue"] = chosen < 0 ? "" : entries[chosen].text;
}

//@ dataTableFill
// A data table shows the rows of its data source, the column names first.
// A long table shows them a page at a time, with a bar below them to page
// through (options "PageRows", "PageText" with %1, %2 and %3 for the first
// and last row shown and their number, "Previous", "Next"), so that it is
// there at once and the page stays responsive: each page is built apart
// from the document and put in with one change.
function dataTableFill(id, rows, options) {
  var table = document.getElementById(id);
  if (!table) return;
  table.qmRows = rows;
  table.qmOptions = options;
  dataTableShowPage(table, 0);
}

// A value as a cell shows it: the library's text for no value, the true and
// false texts, numbers with the page's decimal separator, texts as text,
// runs of two blanks kept visible.
function dataTableCell(row, value, options, header) {
  var s;
  if (value === null || value === undefined) s = tabloq.nullValue;
  else if (value === true) s = options["TrueText"];
  else if (value === false) s = options["FalseText"];
  else if (typeof value === "number" && typeof decimalSeparator === "string") s = String(value).replace(".", decimalSeparator);
  else s = String(value);
  var cell = document.createElement(header ? "th" : "td");
  if (header) cell.scope = "col";
  if (options["MaskHTML"]) cell.textContent = s.replace(/  /g, " \u00A0");
  else cell.innerHTML = s.replace(/  /g, " &nbsp;").replace(/\r?\n/g, "<br>");
  row.appendChild(cell);
}

function dataTableShowPage(table, page) {
  var rows = table.qmRows, options = table.qmOptions;
  var size = options["PageRows"] > 0 ? options["PageRows"] : rows.length;
  var count = Math.max(0, rows.length - 1);
  var pages = Math.max(1, Math.ceil(count / size));
  page = Math.min(Math.max(0, page), pages - 1);
  var first = page * size + 1, last = Math.min(count, (page + 1) * size);
  var body = table.tBodies.length > 0 ? table.tBodies[0] : table.appendChild(document.createElement("tbody"));
  var fragment = document.createDocumentFragment();
  var shown = rows.length > 0 ? [0] : [];
  for (var i = first; i <= last; i++) shown.push(i);
  for (var k = 0; k < shown.length; k++) {
    var row = document.createElement("tr"), values = rows[shown[k]];
    for (var j = 0; j < values.length; j++) dataTableCell(row, values[j], options, k === 0);
    fragment.appendChild(row);
  }
  body.textContent = "";
  body.appendChild(fragment);
  if (table.tFoot) table.deleteTFoot();
  table.qmPage = page;
  if (pages < 2) return;
  // The bar: where the visitor is, and the way back and on.
  var cell = table.createTFoot().insertRow(-1).insertCell(-1);
  cell.colSpan = Math.max(1, rows[0].length);
  cell.className = "qmPager";
  // The bar stays in sight at the lower edge while the visitor scrolls
  // through the rows.
  cell.style.position = "sticky";
  cell.style.bottom = "0";
  var background = getComputedStyle(table).backgroundColor;
  cell.style.backgroundColor = /^(transparent|rgba\(.*, 0\))$/.test(background) ? "#FFFFFF" : background;
  var button = function (text, target, enabled) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = text;
    b.disabled = !enabled;
    b.addEventListener("click", function () { dataTableShowPage(table, target); });
    return b;
  };
  cell.appendChild(button(options["Previous"], page - 1, page > 0));
  var where = document.createElement("span");
  where.textContent = " " + String(options["PageText"]).replace("%1", first).replace("%2", last)
    .replace("%3", count) + " ";
  cell.appendChild(where);
  cell.appendChild(button(options["Next"], page + 1, page + 1 < pages));
}

//@ dataViewChange
// What a view has chosen, as the filters of its followers compare it; null
// when it has nothing to choose from.
function dataViewChoice(name) {
  var view = dataViewList[name];
  var type = view["DataViewType"];
  if (type === "DataListBox") {
    var list = document.getElementById(name);
    return list && list.selectedIndex >= 0 ? list.options[list.selectedIndex].value : null;
  }
  if (type === "DataRadioGroup") {
    var inputs = document.getElementsByName(name);
    for (var i = 0; i < inputs.length; i++)
      if (inputs[i].checked) return inputs[i].value;
    return null;
  }
  if (type === "DataMenuItem") {
    if (view["ItemIndex"] < 0) return null;
    return view["DataType"] === "Boolean" ? view["FieldValue"] === view["TrueText"] : view["FieldValue"];
  }
  return null;
}

// Remembers the entry the visitor chose, as the editor does.
function dataViewRemember(name) {
  var view = dataViewList[name];
  var type = view["DataViewType"];
  var chosen = -1, text = "";
  if (type === "DataListBox") {
    var list = document.getElementById(name);
    chosen = list ? list.selectedIndex : -1;
    if (chosen >= 0) text = HTMLToText(list.options[chosen].innerHTML);
  } else if (type === "DataRadioGroup") {
    var inputs = document.getElementsByName(name);
    for (var i = 0; i < inputs.length; i++) {
      if (!inputs[i].checked) continue;
      chosen = i;
      text = inputs[i].labels && inputs[i].labels.length ? inputs[i].labels[0].innerText : inputs[i].value;
    }
  } else {
    return;
  }
  if (chosen < 0) return;
  view["ItemIndex"] = chosen;
  view["FieldValue"] = text;
}

function dataViewSetNextFilter(dlbName, prevArray) {
  var next = dataViewList[dlbName]["NextDataObjectList"] || {};
  var newArray = prevArray.concat([dlbName]);
  for (var d in next) {
    var follower = dataViewList[d];
    if (!follower) continue;
    var filter = follower["Filter"] || {};
    for (var i = 0; i < newArray.length; i++) {
      if (filter[newArray[i]]) filter[newArray[i]]["Value"] = dataViewChoice(newArray[i]);
    }
    follower["ItemIndex"] = 0;
    switch (follower["DataViewType"]) {
      case "DataLabel": dataLabelSetData(d); break;
      case "DataMemo": dataMemoSetData(d); break;
      case "DataListBox": dataListBoxSetData(d); break;
      case "DataRadioGroup": dataRadioGroupSetData(d); break;
      case "DataBarChart": dataBarChartSetData(d); break;
    }
    dataViewSetNextFilter(d, newArray);
  }
}

function dataViewChange(dlbName) {
  if (typeof HTMLToText === "function") dataViewRemember(dlbName);
  dataViewSetNextFilter(dlbName, []);
}

//@ editParameters needs dataViewChange
// The values a data menu's link passes ("?field0=...&field1=..."), checked
// like the editor checks them, become the current values of the page's data
// menu item and of the views its filters name; then its followers are filled.
function editParameters() {
  var query = window.location.search.replace(/^\?/, "");
  if (query === "" || !dataViewList[ActiveDataMenuItem]) return;
  var parameters = query.split("&");
  var values = [];
  for (var i = parameters.length - 1; i >= 0; i--) {
    var p = parameters[i], prefix = "field" + i + "=";
    if (p.substring(0, prefix.length) !== prefix) return;
    var value;
    try {
      value = decodeURIComponent(p.substring(prefix.length).replace(/\+/g, "%20"));
    } catch (e) {
      return;
    }
    values.push(value);
  }
  var item = dataViewList[ActiveDataMenuItem];
  var names = [ActiveDataMenuItem];
  if (values.length > 0) {
    item["FieldValue"] = values[0];
    for (var f in item["Filter"] || {}) {
      if (names.length >= values.length) return;
      names.push(f);
    }
  }
  if (values.length !== names.length) return;
  for (var k = 0; k < names.length; k++) {
    var view = dataViewList[names[k]], text = values[k];
    if (!view) return;
    if (typeof view["MaxLength"] === "number" && text.length > view["MaxLength"]) return;
    var forbidden = view["ForbiddenChars"] || "", allowed = view["AllowedChars"] || "";
    for (var c = 0; c < text.length; c++) {
      if (forbidden !== "") {
        if (forbidden.indexOf(text.charAt(c)) >= 0) return;
      } else if (allowed !== "" && allowed.indexOf(text.charAt(c)) < 0) {
        return;
      }
    }
    switch (view["DataType"]) {
      case "WideString": break;
      case "Float": values[k] = text = text.replace(/,/g, "."); if (text === "" || isNaN(Number(text))) return; break;
      case "Integer": if (!/^[+-]?[0-9]+$/.test(text)) return; break;
      case "Boolean": if (text !== view["TrueText"] && text !== view["FalseText"]) return; break;
      default: return;
    }
  }
  // What a filter compares: the truth value behind a true or false text.
  var keys = [];
  for (var m = 0; m < names.length; m++) {
    var named = dataViewList[names[m]];
    keys.push(named["DataType"] === "Boolean" ? values[m] === named["TrueText"] : values[m]);
  }
  for (var n = 0; n < names.length; n++) {
    var listed = dataViewList[names[n]];
    listed["FieldValue"] = values[n];
    for (var g in listed["Filter"] || {}) {
      var at = names.indexOf(g);
      if (at < 0) return;
      listed["Filter"][g]["Value"] = keys[at];
    }
  }
  // The passed value is the item's choice.
  if (!(item["ItemIndex"] >= 0)) item["ItemIndex"] = 0;
  for (var v in dataViewList) {
    var filters = dataViewList[v]["Filter"] || {};
    for (var h in filters) {
      var pos = names.indexOf(h);
      if (pos >= 0) filters[h]["Value"] = keys[pos];
    }
  }
  dataViewChange(ActiveDataMenuItem);
}

//@ dataBarChartLayout
// The layout of a bar chart, step for step as the editor lays out its charts
// (the quantities keep their names): from the settings, the items (name,
// value, colour) and the text measure come the canvas size and the drawing
// commands. Times are milliseconds since midnight.
var dataBarChartUnitMs = [1, 1000, 60000, 3600000];
var dataBarChartUnitRange = [1000, 60, 60, 24];

// Halves away from zero, as the editor rounds.
function dataBarChartRound(x) {
  return x < 0 ? -Math.round(-x) : Math.round(x);
}

function dataBarChartFixed(value, decimals, point) {
  var s;
  if (Math.abs(value) < 1e21) s = value.toFixed(decimals);
  else s = String(value);
  return point === "." ? s : s.replace(".", point);
}

// Fifteen significant digits, no grouping, no trailing zeros.
function dataBarChartNumberText(value, point) {
  if (value === 0 || !isFinite(value)) return "0";
  var exponent = Number(value.toExponential(14).split("e")[1]);
  var s = dataBarChartFixed(value, Math.min(15, Math.max(0, 14 - exponent)), ".");
  if (s.indexOf(".") >= 0) s = s.replace(/0+$/, "").replace(/\.$/, "");
  if (s === "-0") s = "0";
  return point === "." ? s : s.replace(".", point);
}

function dataBarChartDecimals(value) {
  var s = dataBarChartNumberText(value, ".");
  var dot = s.indexOf(".");
  return dot < 0 ? 0 : s.length - dot - 1;
}

function dataBarChartZeroDigits(text) {
  return text.replace(/[0-9]/g, "0");
}

function dataBarChartPad(n, width) {
  var s = String(n);
  while (s.length < width) s = "0" + s;
  return s;
}

function dataBarChartUnitPart(ms, unit) {
  return Math.floor(ms / dataBarChartUnitMs[unit]) % dataBarChartUnitRange[unit];
}

// A time in the units from maxUnit down to minUnit ("08:30:00", "01,500");
// the largest unit counts everything above it too.
function dataBarChartTimeText(ms, maxUnit, minUnit) {
  var s = "";
  for (var u = maxUnit; u >= minUnit; u--) {
    if (u !== maxUnit) s += u === 0 ? "," : ":";
    var part = u === maxUnit ? Math.floor(ms / dataBarChartUnitMs[u]) : dataBarChartUnitPart(ms, u);
    s += dataBarChartPad(part, u === 0 ? 3 : 2);
  }
  return s;
}

// The smallest and largest unit that occur: minute and hour when no value
// has a time.
function dataBarChartTimeUnits(values) {
  var minUnit = 3, maxUnit = 0, any = false;
  for (var i = 0; i < values.length; i++) {
    var ms = values[i];
    if (ms !== 0) any = true;
    for (var u = minUnit - 1; u >= 0; u--) if (dataBarChartUnitPart(ms, u) !== 0) minUnit = u;
    for (var w = maxUnit + 1; w <= 3; w++) if (dataBarChartUnitPart(ms, w) !== 0) maxUnit = w;
  }
  if (!any) { minUnit = 2; maxUnit = 3; }
  return { minUnit: minUnit, maxUnit: maxUnit };
}

function dataBarChartStepText(ms, maxUnit) {
  return dataBarChartTimeText(ms, maxUnit, maxUnit === 0 ? 0 : maxUnit - 1);
}

function dataBarChartAutoStep(chartMaxValue, lineLimit, start, divisors) {
  var d = start, step = d;
  for (var k = 0; k < 2000; k++) {
    step = d;
    d /= divisors[k % divisors.length];
    if (Math.floor(chartMaxValue / d) > lineLimit) break;
  }
  return step;
}

function dataBarChartNumberStep(chartMaxValue, lineLimit) {
  return dataBarChartAutoStep(chartMaxValue, lineLimit, Math.pow(10, Math.ceil(Math.log10(chartMaxValue))), [2, 2.5, 2]);
}

function dataBarChartTimeStep(chartMaxValue, lineLimit, maxUnit) {
  switch (maxUnit) {
    case 3: return dataBarChartAutoStep(chartMaxValue, lineLimit, 86400000, [2, 2, 3, 2]);
    case 2: return dataBarChartAutoStep(chartMaxValue, lineLimit, 3600000, [2, 2, 3, 5]);
    case 1: return dataBarChartAutoStep(chartMaxValue, lineLimit, 60000, [2, 2, 3, 5]);
  }
  return dataBarChartAutoStep(chartMaxValue, lineLimit, Math.pow(10, Math.ceil(Math.log10(chartMaxValue))), [2, 2.5, 2, 1]);
}

function dataBarChartUserStep(stepWidth, chartMaxValue, lineLimit) {
  var stepGuess = stepWidth * Math.floor(chartMaxValue / stepWidth) / Math.max(1, lineLimit - 1);
  return stepGuess > stepWidth ? Math.ceil(stepGuess / stepWidth) * stepWidth : stepWidth;
}

// s: the view's settings (the keys of its entry in dataViewList); items:
// { text, value, color }; width(text): the text's width in pixels. The
// result holds the canvas size (newWidth, newHeight), the figures of the
// layout and ops, the drawing commands: [kind, ...arguments].
function dataBarChartLayout(s, items, width) {
  var MaxBarLength = 100000, MaxSteps = 10000;
  var L = { ops: [] };
  var ops = L.ops;
  var fillColor = null, strokeColor = null, stack = [];
  function fill(c) { if (c !== fillColor) { ops.push(["fillStyle", c]); fillColor = c; } }
  function stroke(c) { if (c !== strokeColor) { ops.push(["strokeStyle", c]); strokeColor = c; } }
  function text(t, x, y, anchor) { ops.push(["fillText", t, x, y, anchor || "start"]); }
  function save() { ops.push(["save"]); stack.push([fillColor, strokeColor]); }
  function restore() {
    ops.push(["restore"]);
    if (stack.length > 0) { var top = stack.pop(); fillColor = top[0]; strokeColor = top[1]; }
  }

  var n = items.length;
  var FH = Math.max(1, s["FontHeight"]);
  L.FontHeight = FH;
  var g = dataBarChartRound(FH / 3), G = Math.ceil(FH / 3);
  var m = s["DrawAreaMargin"];
  var vertical = !!s["VerticalBars"];
  var time = s["ValueDataType"] === "Time";
  var axisLabels = !!(s["AxisVisible"] && s["AxisLabels"]);
  var stepLabels = axisLabels && s["StepLabels"] !== false;
  var unitText = s["StepLabelUnitText"] || "";
  var point = s["DecimalPoint"] || ".";
  var header = !!s["HeaderText"], footer = !!s["FooterText"];
  var legendAlign = s["LegendAlign"];
  var sideLegend = !!s["Legend"] && (legendAlign === "Left" || legendAlign === "Right");
  var rowLegend = !!s["Legend"] && (legendAlign === "Top" || legendAlign === "Bottom");
  var stepSeparator = time ? "," : point;

  // 1. Item measures.
  var units = { minUnit: 2, maxUnit: 3 };
  var values = [], valueTexts = [], itemsValueWidth = [], itemsTextWidth = [];
  if (time) units = dataBarChartTimeUnits(items.map(function (it) { return isFinite(it.value) ? it.value : 0; }));
  L.maxItemValue = 0;
  L.maxItemTextWidth = 0;
  for (var i = 0; i < n; i++) {
    var v = isFinite(items[i].value) ? items[i].value : 0;
    valueTexts.push(time ? dataBarChartTimeText(v, units.maxUnit, units.minUnit) : dataBarChartNumberText(v, point));
    values.push(v);
    itemsValueWidth.push(width(valueTexts[i]));
    itemsTextWidth.push(width(items[i].text));
    L.maxItemValue = Math.max(L.maxItemValue, v);
    L.maxItemTextWidth = Math.max(L.maxItemTextWidth, itemsTextWidth[i]);
  }
  L.valueTexts = valueTexts;

  // 2. Legend entries: the value on the left, the name on the right.
  var rightWidth = [], rightTexts = [], maxLeft = 0, maxRight = 0;
  if (s["Legend"]) {
    for (i = 0; i < n; i++) {
      rightTexts.push(" " + items[i].text);
      rightWidth.push(width(rightTexts[i]));
      maxLeft = Math.max(maxLeft, itemsValueWidth[i]);
      maxRight = Math.max(maxRight, rightWidth[i]);
    }
  }
  var colWidth = [], colMaxLeft = [];
  L.legendWidth = 0;
  L.legendHeight = 0;
  L.rowAnz = 0;
  L.colAnz = 0;
  if (sideLegend) {
    L.legendWidth = 2 * FH + maxLeft + maxRight + 2 * g;
    L.legendHeight = n * FH + (n + 1) * g;
    L.rowAnz = n;
    L.colAnz = 1;
    colWidth = [L.legendWidth - 2 * g];
    colMaxLeft = [maxLeft];
  }

  // 3. Canvas size: with bar width and distance both set the bars decide
  // the length of the bar axis.
  var fitted = s["BarWidth"] !== 0 && s["BarDistance"] !== 0;
  var roughWidth = s["Width"], roughHeight = s["Height"];
  if (fitted && vertical) {
    roughWidth = 2 * m + (s["AxisVisible"] ? 5 : 0);
    if (stepLabels) {
      if (time) {
        roughWidth += width(dataBarChartZeroDigits(dataBarChartStepText(Math.trunc(L.maxItemValue), units.maxUnit)));
      } else {
        var digits = dataBarChartNumberText(Math.floor(L.maxItemValue), ".").length;
        roughWidth += width(new Array(digits + 1).join("0")) +
          width(point + new Array(dataBarChartDecimals(Math.max(0, s["StepWidth"])) + 1).join("0"));
      }
      if (unitText !== "") roughWidth += width(unitText);
    }
    if (sideLegend) roughWidth += L.legendWidth + m;
    roughWidth += n * (s["BarWidth"] + s["BarDistance"]);
  }
  var W = Math.max(0, Math.ceil(roughWidth));

  // 4. A legend above or below the chart takes as few rows as let it fit.
  if (rowLegend) {
    L.legendWidth = 2 * g;
    for (var rowAnz = 1; rowAnz <= n; rowAnz++) {
      var colAnz = Math.floor((n + rowAnz - 1) / rowAnz);
      colWidth = [];
      colMaxLeft = [];
      var colMaxRight = [];
      for (var c = 0; c < colAnz; c++) { colWidth.push(0); colMaxLeft.push(0); colMaxRight.push(0); }
      for (i = 0; i < n; i++) {
        var col = i % colAnz;
        colMaxLeft[col] = Math.max(colMaxLeft[col], itemsValueWidth[i]);
        colMaxRight[col] = Math.max(colMaxRight[col], rightWidth[i]);
      }
      var total = 2 * g;
      for (c = 0; c < colAnz; c++) {
        colWidth[c] = colMaxLeft[c] + colMaxRight[c] + FH * (c === 0 ? 2 : 3);
        total += colWidth[c];
      }
      L.legendWidth = total;
      L.rowAnz = rowAnz;
      L.colAnz = colAnz;
      if (total + 2 * m <= W) break;
    }
    L.legendHeight = L.rowAnz * FH + (L.rowAnz + 1) * g;
  }
  if (fitted && !vertical) {
    roughHeight = 2 * m + (s["AxisVisible"] ? 5 : 0) + (stepLabels ? FH : 0) + (header ? FH + G : 0) +
      (footer ? FH + G : 0) + (rowLegend ? L.legendHeight + m : 0) + n * (s["BarWidth"] + s["BarDistance"]);
  }
  var H = Math.max(0, Math.ceil(roughHeight));
  L.newWidth = W;
  L.newHeight = H;

  // 5. Drawing area.
  L.chartLeft = m;
  L.chartRight = W - m;
  L.chartTop = m;
  L.chartBottom = H - m;
  if (header) L.chartTop += FH + G;
  if (footer) L.chartBottom -= FH + G;
  if (s["Legend"]) {
    switch (legendAlign) {
      case "Left": L.chartLeft += L.legendWidth + m; break;
      case "Right": L.chartRight -= L.legendWidth + m; break;
      case "Top": L.chartTop += L.legendHeight + m; break;
      case "Bottom": L.chartBottom -= L.legendHeight + m; break;
    }
  }
  L.chartLeft += 5;
  L.chartBottom -= 5;
  if (axisLabels) L.chartBottom -= FH;
  L.chartHeight = L.chartBottom - L.chartTop;
  if (!vertical && axisLabels) L.chartLeft += L.maxItemTextWidth;
  L.chartWidth = L.chartRight - L.chartLeft;

  // 6. Value scale along the bars, with room for the values at their ends.
  var length = vertical ? L.chartHeight : L.chartWidth;
  var usable = length - 5;
  if (s["ValueToBar"]) {
    var textAlongBar = vertical === !!s["ValueToBarVertical"];
    if (!textAlongBar) {
      usable -= FH + 4 + G;
    } else {
      var overhang = 0;
      for (i = 0; i < n; i++) {
        var vw = itemsValueWidth[i];
        var barRoom = usable - vw - 4 - G;
        var ratio = L.maxItemValue > 0 ? values[i] / L.maxItemValue : 0;
        overhang = Math.max(overhang, Math.ceil(barRoom * ratio) + vw + 4 + G - barRoom);
      }
      usable -= overhang;
    }
  }
  usable = Math.max(usable, 1);
  L.chartMaxValue = L.maxItemValue > 0 && length > 0 ? length * L.maxItemValue / usable : 0;
  if (vertical) {
    L.lineLimit = 1 + Math.trunc(dataBarChartRound(L.chartHeight / (FH + G)));
  } else {
    var sample = "";
    if (L.chartMaxValue > 0)
      sample = time ? dataBarChartZeroDigits(dataBarChartStepText(Math.trunc(L.chartMaxValue), units.maxUnit))
                    : dataBarChartNumberText(Math.pow(10, Math.floor(Math.log10(L.chartMaxValue))), point);
    L.lineLimit = 1 + Math.trunc(dataBarChartRound(L.chartWidth / (width(sample) + Math.ceil(FH / 0.4))));
  }
  L.lineLimit = Math.max(1, L.lineLimit);

  // 7, 8. Step width and the pixels per step.
  var userStep = s["StepWidth"] > 0 ? (time ? s["StepWidth"] * 1000 : s["StepWidth"]) : 0;
  if (L.chartMaxValue > 0) {
    if (userStep > 0) L.newStepWidth = dataBarChartUserStep(userStep, L.chartMaxValue, L.lineLimit);
    else if (time) L.newStepWidth = dataBarChartTimeStep(L.chartMaxValue, L.lineLimit, units.maxUnit);
    else L.newStepWidth = dataBarChartNumberStep(L.chartMaxValue, L.lineLimit);
    L.pixelPerStep = (length / L.chartMaxValue) * L.newStepWidth;
    L.stepWidthPerPixel = L.newStepWidth / L.pixelPerStep;
    L.stepAnz = Math.trunc(Math.min(MaxSteps, Math.floor(length / L.pixelPerStep) + 1));
  } else {
    L.newStepWidth = userStep > 0 ? userStep : 1;
    L.pixelPerStep = 1;
    L.stepWidthPerPixel = 1;
    L.stepAnz = 1;
  }

  // 9. Step labels, aligned on their decimal separator.
  var stepTexts = [], stepLeftWidth = [], maxStepLeft = 0, maxStepRight = 0;
  L.maxStepValueWidth = 0;
  if (stepLabels) {
    var decimals = time ? 0 : dataBarChartDecimals(L.newStepWidth);
    for (i = 0; i < L.stepAnz; i++) {
      var sv = i * L.newStepWidth;
      var st = time ? dataBarChartStepText(dataBarChartRound(sv), units.maxUnit) : dataBarChartFixed(sv, decimals, point);
      var cut = st.indexOf(stepSeparator);
      var left = cut < 0 ? st : st.substring(0, cut);
      var right = (cut < 0 ? "" : st.substring(cut)) + unitText;
      stepTexts.push(st + unitText);
      stepLeftWidth.push(width(left));
      maxStepLeft = Math.max(maxStepLeft, stepLeftWidth[i]);
      if (right !== "") maxStepRight = Math.max(maxStepRight, width(right));
    }
    L.maxStepValueWidth = maxStepLeft + maxStepRight;
    if (vertical) {
      L.chartLeft += L.maxStepValueWidth;
      L.chartWidth = L.chartRight - L.chartLeft;
    }
  }

  // 10. Bar thickness and distance; zero means shared out over the bar axis.
  var barAxis = vertical ? L.chartWidth : L.chartHeight;
  L.newBarWidth = 0;
  L.newBarDistance = 0;
  if (n > 0) {
    L.newBarWidth = s["BarWidth"] !== 0 ? s["BarWidth"] : (barAxis - Math.floor(n * s["BarDistance"])) / n;
    L.newBarDistance = s["BarDistance"] !== 0 ? s["BarDistance"] : (barAxis - Math.floor(n * L.newBarWidth)) / n;
  }
  var pitch = L.newBarDistance + L.newBarWidth;
  function barLength(k) {
    var len = dataBarChartRound(values[k] / L.stepWidthPerPixel);
    return Math.min(MaxBarLength, Math.max(-MaxBarLength, len));
  }
  function barStart(k) {
    if (vertical) return L.chartLeft + Math.floor(L.newBarDistance / 2) + k * pitch;
    return L.chartBottom - Math.floor(L.newBarDistance / 2) - L.newBarWidth - (n - 1 - k) * pitch;
  }
  var halfFont = Math.floor(FH / 2);

  // Drawing 1: background and the drawing area.
  fill(s["BackgroundColor"]);
  ops.push(["fillRect", 0, 0, W, H]);
  stroke(s["TextColor"]);
  ops.push(["strokeRect", L.chartLeft, L.chartTop, L.chartWidth, L.chartHeight]);

  // Drawing 2: legend.
  if (s["Legend"]) {
    var shift = FH + G;
    var bx = W - L.legendWidth - m;
    var by = m + (header ? shift : 0);
    switch (legendAlign) {
      case "Left": bx = m; break;
      case "Top": bx = Math.floor(W / 2) - Math.floor(L.legendWidth / 2); break;
      case "Bottom":
        bx = Math.floor(W / 2) - Math.floor(L.legendWidth / 2);
        by = H - L.legendHeight - m - (footer ? shift : 0);
        break;
    }
    stroke("black");
    ops.push(["strokeRect", bx, by, L.legendWidth, L.legendHeight]);
    fill(s["LegendBackgroundColor"]);
    ops.push(["fillRect", bx + 1, by + 1, L.legendWidth - 2, L.legendHeight - 2]);
    var colX = [bx + g];
    for (c = 1; c < Math.max(1, L.colAnz); c++) colX.push(colX[c - 1] + colWidth[c - 1]);
    for (i = 0; i < n; i++) {
      var lc = L.colAnz > 0 ? i % L.colAnz : 0;
      var lr = L.colAnz > 0 ? Math.floor(i / L.colAnz) : i;
      var sx = colX[lc] + (lc > 0 ? FH : 0);
      var sy = by + g + lr * (FH + g);
      ops.push(["strokeRect", sx, sy, FH, FH]);
      fill(items[i].color);
      ops.push(["fillRect", sx + 1, sy + 1, FH - 2, FH - 2]);
      fill(s["TextColor"]);
      text(valueTexts[i] + rightTexts[i], sx + 2 * FH + (colMaxLeft[lc] - itemsValueWidth[i]), sy + FH);
    }
  }

  // Drawing 3: axes with their step lines, ticks and labels.
  if (s["AxisVisible"]) {
    stroke(s["StepLineColor"]);
    fill(s["TextColor"]);
    var x, y;
    if (vertical) {
      for (i = 0; i < L.stepAnz; i++) {
        y = L.chartBottom - Math.floor(i * L.pixelPerStep);
        ops.push(["line", L.chartLeft - 5, y, i === 0 ? L.chartLeft : L.chartRight, y]);
        if (stepLabels) text(stepTexts[i], L.chartLeft - 5 - maxStepRight - stepLeftWidth[i], y + halfFont);
      }
      for (i = 0; i < n; i++) {
        x = barStart(i) + L.newBarWidth / 2;
        ops.push(["line", x, L.chartBottom, x, L.chartBottom + 5]);
        if (axisLabels) text(items[i].text, x - dataBarChartRound(itemsTextWidth[i] / 2), L.chartBottom + FH + 5);
      }
    } else {
      for (i = n - 1; i >= 0; i--) {
        y = barStart(i) + L.newBarWidth / 2;
        ops.push(["line", L.chartLeft - 5, y, L.chartLeft, y]);
        if (axisLabels) text(items[i].text, L.chartLeft - 5 - L.maxItemTextWidth - 1, y + halfFont);
      }
      for (i = 0; i < L.stepAnz; i++) {
        x = L.chartLeft + Math.floor(i * L.pixelPerStep);
        ops.push(["line", x, L.chartBottom + 5, x, i === 0 ? L.chartBottom : L.chartTop]);
        if (stepLabels) {
          var tw = width(stepTexts[i]);
          text(stepTexts[i], Math.max(0, Math.min(x - dataBarChartRound(tw / 2), W - tw)), L.chartBottom + FH + 7);
        }
      }
    }
  }

  // Drawing 4: bars; horizontal bars from the last item up.
  stroke("black");
  var bw = L.newBarWidth;
  for (var k = 0; k < n; k++) {
    i = vertical ? k : n - 1 - k;
    var len = barLength(i), start = barStart(i);
    if (vertical) {
      if (len !== 0) {
        ops.push(["strokeRect", start, L.chartBottom - len, bw, len - 1]);
        fill(items[i].color);
        ops.push(["fillRect", start + 1, L.chartBottom - len + 1, bw - 2, len - 3]);
      } else {
        fill(items[i].color);
        ops.push(["fillRect", start, L.chartBottom - 1, bw, 2]);
      }
    } else if (len !== 0) {
      ops.push(["strokeRect", L.chartLeft + 1, start, len - 1, bw]);
      fill(items[i].color);
      ops.push(["fillRect", L.chartLeft + 2, start + 1, len - 3, bw - 2]);
    } else {
      fill(items[i].color);
      ops.push(["fillRect", L.chartLeft - 1, start + 1, 2, bw - 2]);
    }
  }

  // Drawing 5: the values at the bar ends, in a box.
  if (s["ValueToBar"]) {
    stroke(s["StepLineColor"]);
    for (k = 0; k < n; k++) {
      i = vertical ? k : n - 1 - k;
      var w = itemsValueWidth[i], hw = Math.floor(w / 2), t = valueTexts[i], l = barLength(i);
      if (vertical) {
        var bxc = barStart(i) + bw / 2, top = L.chartBottom - l;
        ops.push(["line", bxc, top, bxc, top - 5]);
        if (s["ValueToBarVertical"]) {
          var boxTop = -(FH - halfFont) - 2;
          save();
          ops.push(["translate", bxc, top]);
          ops.push(["rotate", 270]);
          ops.push(["strokeRect", 5, boxTop, w + 4, FH + 4]);
          fill(s["LegendBackgroundColor"]);
          ops.push(["fillRect", 6, boxTop + 1, w + 2, FH + 2]);
          fill(s["TextColor"]);
          text(t, 7, halfFont + 1);
          restore();
        } else {
          ops.push(["strokeRect", bxc - hw - 1, top - 5 - FH - 1, w + 4, FH + 2]);
          fill(s["LegendBackgroundColor"]);
          ops.push(["fillRect", bxc - hw, top - 5 - FH, w + 2, FH]);
          fill(s["TextColor"]);
          text(t, bxc - hw + 1, top - 4);
        }
      } else {
        var byc = barStart(i) + bw / 2, end = L.chartLeft + l;
        ops.push(["line", end, byc, end + 5, byc]);
        if (s["ValueToBarVertical"]) {
          save();
          ops.push(["translate", end + 5, byc]);
          ops.push(["rotate", 90]);
          ops.push(["strokeRect", -hw - 3, -FH - 4, w + 4, FH + 4]);
          fill(s["LegendBackgroundColor"]);
          ops.push(["fillRect", -hw - 2, -FH - 3, w + 2, FH + 2]);
          fill(s["TextColor"]);
          text(t, -hw - 1, -1);
          restore();
        } else {
          ops.push(["strokeRect", end + 4, byc - halfFont - 1, w + 3, FH + 2]);
          fill(s["LegendBackgroundColor"]);
          ops.push(["fillRect", end + 5, byc - halfFont, w + 1, FH]);
          fill(s["TextColor"]);
          text(t, end + 5, byc + halfFont + 1);
        }
      }
    }
  }

  // Drawing 6: header and footer, measured when they are drawn.
  if (header || footer) {
    fill(s["TextColor"]);
    var hx = m, anchor = "start";
    if (s["HAlign"] === "Right") { hx = W - m; anchor = "end"; }
    else if (s["HAlign"] === "Center") { hx = Math.floor(W / 2); anchor = "center"; }
    if (header) text(s["HeaderText"], hx, FH + m, anchor);
    if (footer) text(s["FooterText"], hx, H - m, anchor);
  }
  return L;
}

// Replays the drawing commands of a layout on a canvas context.
function dataBarChartDraw(ctx, ops) {
  for (var i = 0; i < ops.length; i++) {
    var op = ops[i];
    switch (op[0]) {
      case "fillStyle": ctx.fillStyle = op[1]; break;
      case "strokeStyle": ctx.strokeStyle = op[1]; break;
      case "fillRect": ctx.fillRect(op[1], op[2], op[3], op[4]); break;
      case "strokeRect": ctx.strokeRect(op[1], op[2], op[3], op[4]); break;
      case "line":
        ctx.beginPath();
        ctx.moveTo(op[1], op[2]);
        ctx.lineTo(op[3], op[4]);
        ctx.stroke();
        break;
      case "fillText":
        var x = op[2];
        if (op[4] === "end") x -= ctx.measureText(op[1]).width;
        else if (op[4] === "center") x -= Math.round(ctx.measureText(op[1]).width / 2);
        ctx.fillText(op[1], x, op[3]);
        break;
      case "save": ctx.save(); break;
      case "restore": ctx.restore(); break;
      case "translate": ctx.translate(op[1], op[2]); break;
      case "rotate": ctx.rotate(op[1] * Math.PI / 180); break;
    }
  }
}

//@ dataBarChartSetData needs dataViewRows dataBarChartLayout HTMLToText
// A colour of a colour field: a number is a colour value (red in the low
// byte), a text six hexadecimal digits red, green, blue ("#" in front is
// allowed); anything else is black.
function dataBarChartColor(value) {
  if (typeof value === "number" && isFinite(value)) {
    var c = Math.min(0xFFFFFF, Math.max(0, dataBarChartRound(value)));
    var hex = function (b) { return ("0" + b.toString(16).toUpperCase()).slice(-2); };
    return "#" + hex(c & 0xFF) + hex((c >> 8) & 0xFF) + hex((c >> 16) & 0xFF);
  }
  if (typeof value === "string") {
    var t = value.charAt(0) === "#" ? value.substring(1) : value;
    if (/^[0-9A-Fa-f]{6}/.test(t)) return "#" + t.substring(0, 6).toUpperCase();
  }
  return "#000000";
}

// A time of day as text ("hh:nn:ss,zzz", as far as it goes) in milliseconds:
// a part that is no number counts 0, hours, minutes and seconds out of range too.
function dataBarChartTimeValue(text) {
  var s = String(text);
  function part(from, count, longerThan, limit) {
    if (s.length <= longerThan) return 0;
    var p = s.substring(from, from + count);
    if (!/^\s*[+-]?[0-9]+\s*$/.test(p)) return 0;
    var v = parseInt(p, 10);
    return v < 0 || (limit >= 0 && v > limit) ? 0 : v;
  }
  return part(0, 2, 1, 23) * 3600000 + part(3, 2, 4, 59) * 60000 + part(6, 2, 7, 59) * 1000 + part(9, 3, 9, -1);
}

function dataBarChartSetData(dlbName) {
  var view = dataViewList[dlbName];
  var canvas = document.getElementById(dlbName);
  if (!canvas || !canvas.getContext) return;
  var ctx = canvas.getContext("2d");
  var result = dataViewRows(dlbName);
  var nameColumn = dataViewColumn(result.names, view["NameDataField"], view["NameDataFieldIndex"]);
  var valueColumn = dataViewColumn(result.names, view["ValueDataField"], view["ValueDataFieldIndex"]);
  var colorColumn = view["ColorDataField"] ? dataViewColumn(result.names, view["ColorDataField"], view["ColorDataFieldIndex"]) : -1;
  var colors = view["BarColors"] || [];
  var time = view["ValueDataType"] === "Time";
  var items = [];
  for (var i = 0; i < result.rows.length; i++) {
    var row = result.rows[i];
    var name = dataViewText(view, nameColumn < 0 ? null : row[nameColumn]);
    if (!view["MaskHTML"]) name = HTMLToText(name);
    var raw = valueColumn < 0 ? null : row[valueColumn];
    var value = time ? (raw === null ? 0 : dataBarChartTimeValue(raw)) : (typeof raw === "number" ? raw : 0);
    var color;
    if (colorColumn >= 0) color = dataBarChartColor(row[colorColumn]);
    else color = colors.length > 0 ? colors[i % colors.length] : "#000000";
    items.push({ text: name, value: value, color: color });
  }
  if (view["Font"]) ctx.font = view["Font"];
  var font = ctx.font;
  var layout = dataBarChartLayout(view, items, function (t) { return ctx.measureText(t).width; });
  canvas.width = layout.newWidth;
  canvas.height = layout.newHeight;
  // A new size resets the context.
  ctx.font = font;
  ctx.textBaseline = "bottom";
  dataBarChartDraw(ctx, layout.ops);
  // What the chart shows, in words, for those who cannot see it.
  var words = [];
  for (var w = 0; w < items.length; w++) words.push(items[w].text + ": " + layout.valueTexts[w]);
  var said = [];
  if (view["HeaderText"]) said.push(view["HeaderText"]);
  if (words.length > 0) said.push(words.join(", "));
  if (view["FooterText"]) said.push(view["FooterText"]);
  canvas.setAttribute("aria-label", said.join(". "));
}
