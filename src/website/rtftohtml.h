#pragma once
// The generator's own converter from the RTF of the classic rich-text area to
// one HTML fragment: a fixed subset of RTF (font and colour tables, sizes,
// colours, bold, italic, underline, paragraph alignment, bullets, hex escapes).

#include <QString>

// The text strictly between the first start marker at or after from and the
// first end marker at or after that start marker; next receives the position
// after the end marker. Empty text and next -1 when a marker is missing.
QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker, int from, int& next);

// One "<div id=name ...>" with the converted text. The hidden link information
// behind each link of the classic area never reaches the page: the link's text
// becomes an "<a href>" instead.
QString RTFToHTML(const QString& rtf, const QString& name);
