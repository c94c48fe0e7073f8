#pragma once
// The component clipboard. Copying puts the records of components (with
// everything nested in them) on the system clipboard as plain text, so that
// another running instance can paste them too; the content of rich-text areas
// travels beside it in a stream of this program. Pasting creates new
// components from that text in the active container of a document and, in a
// template, their copies in every open document that depends on it.

#include <QList>
#include <QString>
#include <QStringList>

class TDesignSurface;
class TWHTMLWindow;
class TWPageObject;

// The rich text of the areas copied last, in the order of their records, and
// the clipboard text it belongs to: a text another program put there (or
// another instance of this one) finds no content here.
struct TClipboardStream {
    QStringList Contents;
    QString ClipboardText;
};
TClipboardStream& ClipboardStream();

// Writes the records of comps (all in one document) to the clipboard and
// starts the paste counters of the open documents again. One component is one
// record; several are a record of "components" without a type. False when
// the clipboard could not be written (nothing is shown then).
bool CopyComponents(const QList<TWPageObject*>& comps);

// Pastes the clipboard into doc: into its selected form, else into its active
// container (forms, though, always onto the page: never a form in a form), each paste 5 pixels further down and right than the last one
// since the copy (5 more on the page the copy came from). The pasted
// components are one undo step. Returns the top-level components created;
// when there were none to paste a message says so.
QList<TWPageObject*> PasteComponents(TWHTMLWindow* doc);

// Whether text holds components this program can paste.
bool HoldsComponents(const QString& text);

// The editor's commands on a design surface: copy the selection; cut it (copy,
// then delete as one undo step, only when the copy was written); paste and
// select what was pasted.
bool CopySelection(TDesignSurface& surface);
bool CutSelection(TDesignSurface& surface);
QList<TWPageObject*> PasteIntoSurface(TDesignSurface& surface);
