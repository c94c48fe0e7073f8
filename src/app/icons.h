#pragma once
// The editor's icons, drawn in code so that they scale and need no files.

#include <QIcon>
#include <QList>

#include "base/types.h"

QIcon PaletteIcon(TWebObjectType kind);
// Icons of the web-site commands and the application.
QIcon BuildIcon();
QIcon UpdateIcon();
QIcon BrowseIcon();
QIcon PublishIcon();
QIcon ContactIcon();
QIcon NewPageIcon();
QIcon SaveAllIcon();
// The component clipboard's commands.
QIcon CutIcon();
QIcon CopyIcon();
QIcon PasteIcon();
QIcon AppIcon();
// A small square of a colour with a thin frame (colour boxes).
QIcon ColorSwatch(TColor color);
// What a colour box offers: the sixteen standard colours, then the four
// extended ones (money green, sky blue, cream, medium grey).
const QList<TColor>& ColorBoxColors();
constexpr int StandardColorCount = 16;
