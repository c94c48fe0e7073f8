#pragma once
// Page and template files: loading (with the template chain), saving, and the
// document commands on them.

class TWHTMLWindow;

// Loads a document's file and merges the copies of its template chain.
// templatesOnly: only the chain's components are merged into an already loaded
// document. takeTemplateHeader: the document takes over the nearest template's
// header values (colours, cache time, indexing).
bool LoadDocument(TWHTMLWindow* doc, bool templatesOnly, bool takeTemplateHeader);
