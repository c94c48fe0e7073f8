// Loaded before the page's own script: records script errors, and after the
// load event writes every element's box, form state and pictures into the page
// as JSON, where the dumped DOM carries it out.
(function () {
  var errors = [];
  window.addEventListener('error', function (e) { errors.push(String(e.message)); });
  function px(v) { return parseFloat(v) || 0; }
  function box(el) {
    var r = el.getBoundingClientRect();
    var s = getComputedStyle(el);
    var b = { x: r.left, y: r.top, w: r.width, h: r.height, tag: el.tagName, sizing: s.boxSizing,
              cw: r.width - px(s.borderLeftWidth) - px(s.borderRightWidth) - px(s.paddingLeft) - px(s.paddingRight),
              ch: r.height - px(s.borderTopWidth) - px(s.borderBottomWidth) - px(s.paddingTop) - px(s.paddingBottom) };
    return b;
  }
  window.addEventListener('load', function () {
    var out = { errors: errors, elements: {} };
    var all = document.querySelectorAll('[id]');
    for (var i = 0; i < all.length; i++) {
      var el = all[i];
      var b = box(el);
      if (el.tagName === 'TEXTAREA' || el.tagName === 'BUTTON') { b.value = el.value; b.type = el.type; b.disabled = el.disabled; b.readOnly = el.readOnly; }
      if (el.tagName === 'BUTTON') b.text = el.textContent.trim();
      if (el.tagName === 'SELECT') {
        b.multiple = el.multiple;
        b.selected = [];
        for (var k = 0; k < el.options.length; k++) if (el.options[k].selected) b.selected.push(el.options[k].value);
      }
      b.inputs = [];
      var inputs = el.querySelectorAll('input');
      for (var j = 0; j < inputs.length; j++) {
        var x = inputs[j];
        b.inputs.push({ name: x.name, type: x.type, value: x.value, checked: x.checked, disabled: x.disabled });
      }
      var caption = el.tagName === 'TABLE' ? el.querySelector('caption') : null;
      b.caption = caption ? caption.getBoundingClientRect().height : 0;
      var img = el.querySelector('img');
      if (img) {
        var ir = img.getBoundingClientRect();
        b.img = { w: ir.width, h: ir.height, loaded: img.complete && img.naturalWidth > 0 };
      }
      b.text = b.text || el.textContent.replace(/\s+/g, ' ').trim();
      out.elements[el.id] = b;
    }
    var pre = document.createElement('pre');
    pre.id = 'qm-result';
    pre.textContent = JSON.stringify(out);
    document.body.appendChild(pre);
  });
})();
