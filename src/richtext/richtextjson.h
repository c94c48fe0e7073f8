#pragma once
// The newer area's side file: the formatted text as versioned JSON,
//   {"format": "quillmere-richtext", "version": 1,
//    "paragraphs": [{"align": "center", "bullet": true, "runs": [{"text": ..., "bold": true, ...}]}],
//    "images": [{"width": .., "height": .., "png": base64}]}
// Attributes at their defaults are left out; a reader ignores keys it does not know.

#include <QString>

#include "richtext/richtext.h"

constexpr int RichTextFormatVersion = 1;

QString WriteRichTextJSON(const TRichText& text);
// False when the text is no such document; text is then left empty.
bool ReadRichTextJSON(const QString& json, TRichText& text);
