#pragma once
// The classic area's content as RTF: the subset the generator's converter
// understands (font and colour tables, sizes, bold, italic, underline,
// paragraph alignment and bullets, protected and hidden text, hex escapes)
// and Unicode escapes for characters beyond Latin-1.

#include <QByteArray>
#include <QString>

#include "richtext/richtext.h"

// defaults: the area's font, size and colour for text that leaves them open.
QString WriteRTF(const TRichText& text, const TCharFormat& defaults);
// Reads RTF leniently: unknown words and destinations are passed over. A
// text that does not start as RTF is taken as plain text.
TRichText ReadRTF(const QString& rtf);
// A side file's bytes, decoded as the editor decodes text files; a file of
// plain ASCII (as RTF writers write it) is read without a decoded copy.
TRichText ReadRTFFile(const QByteArray& bytes);
