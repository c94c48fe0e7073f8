#pragma once
// The newer area's HTML export, in the form the generator post-processes:
// upper-case "<HTML>", "<BODY" ... "</BODY>", "</HTML>" around the content and
// pictures as "<IMG src="image…">". Text is escaped, blanks stay as they are.

#include <QString>
#include <QStringList>

#include "richtext/richtext.h"

// "&", "<", ">" and both quotes as entities, for attribute values.
QString EscapeHTMLAttribute(const QString& text);

enum class TImageMode {
    References,  // the references only
    Files,       // the references, and the pictures written into ImageFolder
};

struct THtmlExportOptions {
    TCharFormat Defaults;  // the area's font, size and text colour
    TImageMode Images = TImageMode::References;
    QString ImageFolder;
    // The folder the pictures must stay in (SafeWriteFile), and where the
    // messages of pictures that could not be written go.
    QString ImageRoot;
    QStringList* WriteErrors = nullptr;
};

// The file name a picture is exported under.
QString ExportedImageName(int index);
QString ExportHTML(const TRichText& text, const THtmlExportOptions& options);
