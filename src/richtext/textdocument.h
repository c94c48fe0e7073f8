#pragma once
// The bridge between the stored text and the QTextDocument the editor shows.
// Hidden text has no form in a QTextDocument: each hidden run is shown as one
// object character that takes no room and carries the run's text, so positions
// differ between the two where hidden text is (see the position functions).

#include <QTextCharFormat>

#include "richtext/richtext.h"

class QTextDocument;

// Object type and properties of the formats the editor's document carries.
enum TTextDocumentFormat {
    HiddenTextObject = QTextFormat::UserObject + 1,
    ProtectedProperty = QTextFormat::UserProperty + 1,
    HiddenTextProperty = QTextFormat::UserProperty + 2,
    NewWindowProperty = QTextFormat::UserProperty + 3,
    // A block that is a table row: its tabs separate the cells.
    TableRowProperty = QTextFormat::UserProperty + 4,
};

// How the editor draws links of the newer area: in the area's link colour
// and underline, whatever their stored look.
struct TDocumentStyle {
    TColor LinkColor = -1;
    bool LinkUnderline = true;
};


QTextCharFormat ToTextCharFormat(const TCharFormat& format, const TDocumentStyle& style = TDocumentStyle());
TCharFormat FromTextCharFormat(const QTextCharFormat& format);
// What text typed at a place takes over from it: never protection, a link,
// hidden text or a picture.
QTextCharFormat TypingCharFormat(const QTextCharFormat& format);

// Replaces the document's content. undoable: one undo step in the document
// (a formatting command), else the document's undo history starts afresh.
void RichTextToDocument(const TRichText& text, QTextDocument& doc, const TDocumentStyle& style, bool undoable);
TRichText RichTextFromDocument(const QTextDocument& doc);

int ModelToDocumentPosition(const TRichText& text, int pos);
int DocumentToModelPosition(const TRichText& text, int pos);
