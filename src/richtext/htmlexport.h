#pragma once
// The newer area's HTML export, in the form the generator post-processes:
// upper-case "<HTML>", "<BODY" ... "</BODY>", "</HTML>" around the content and
// pictures as "<IMG src="image…">". Text is escaped, blanks stay as they are.

#include <QString>
#include <QStringList>

#include "richtext/richtext.h"

// "&", "<", ">" and both quotes as entities, for attribute values.
QString EscapeHTMLAttribute(const QString& text);

struct THtmlExportOptions {
    TCharFormat Defaults;  // the area's font, size and text colour
};

// The file name a picture is referred to by (the caller writes the pictures).
QString ExportedImageName(int index);
QString ExportHTML(const TRichText& text, const THtmlExportOptions& options);
