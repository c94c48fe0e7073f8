// Loaded before the page's own script: records script errors, marks whether
// any script from a text ran (such a script sets window.qmInjected), and
// after the load event writes what the visitor sees of every element into the
// page as JSON, where the dumped DOM carries it out.
(function () {
  var errors = [];
  window.addEventListener('error', function (e) { errors.push(String(e.message)); });
  function attrs(el) {
    var a = {};
    for (var i = 0; i < el.attributes.length; i++) a[el.attributes[i].name] = el.attributes[i].value;
    return a;
  }
  window.addEventListener('load', function () {
    var out = { errors: errors, injected: window.qmInjected === 1, title: document.title, meta: {}, elements: {} };
    var metas = document.querySelectorAll('meta[name]');
    for (var m = 0; m < metas.length; m++) out.meta[metas[m].getAttribute('name')] = metas[m].getAttribute('content');
    var all = document.querySelectorAll('[id]');
    for (var i = 0; i < all.length; i++) {
      var el = all[i];
      var e = { tag: el.tagName, text: el.textContent, value: el.value, attrs: attrs(el), parts: [] };
      var parts = el.querySelectorAll('input, option, optgroup, a, form, caption, td, span, button');
      for (var j = 0; j < parts.length; j++) {
        var p = parts[j];
        e.parts.push({ tag: p.tagName, text: p.textContent, value: p.value, attrs: attrs(p) });
      }
      out.elements[el.id] = e;
    }
    var pre = document.createElement('pre');
    pre.id = 'qm-result';
    pre.textContent = JSON.stringify(out);
    document.body.appendChild(pre);
  });
})();
