#pragma once
// The German texts of the object model: pick-list labels and row labels that
// more than one class uses. Component-specific labels live with their class.

#include <QStringList>

#include "base/basetexts.h"

namespace texts {

inline const QStringList BooleanList{Yes, No};
inline const QStringList SizeUnitLabels{
    QStringLiteral("em"),  QStringLiteral("Pixel"), QStringLiteral("Prozent"), QStringLiteral("Punkt"),
    QStringLiteral("cm"),  QStringLiteral("mm"),    QStringLiteral("Inch")};
inline const QStringList HAlignLabels{QStringLiteral("Links"), QStringLiteral("Rechts"),
                                      QStringLiteral("Zentriert")};
inline const QStringList VAlignLabels{QStringLiteral("Oben"), QStringLiteral("Mitte"),
                                      QStringLiteral("Unten")};
inline const QStringList PassModeLabels{QStringLiteral("davor"), QStringLiteral("danach"),
                                        QStringLiteral("Voreinstellung"), QStringLiteral("ersetzen")};
inline const QStringList TextPositionLabels{QStringLiteral("davor"), QStringLiteral("dahinter")};

// Row labels used by several classes (the inspector finds rows by label too).
inline const QString RowName = QStringLiteral("Name");
inline const QString RowTop = QStringLiteral("Oben");
inline const QString RowLeft = QStringLiteral("Links");
inline const QString RowHeight = QStringLiteral("Höhe");
inline const QString RowWidth = QStringLiteral("Breite");
inline const QString RowBackground = QStringLiteral("Hintergrundfarbe");
inline const QString RowText = QStringLiteral("Text");
inline const QString RowAutoSize = QStringLiteral("Größe anpassen");
inline const QString RowTextColor = QStringLiteral("Schriftfarbe");
inline const QString RowFont = QStringLiteral("Schrift");
// A font name the font dialog refuses (it could not stand in a style sheet).
inline const QString BadFontName =
    QStringLiteral("Ein Schriftname darf keine Steuerzeichen, keine Leerzeichen am Anfang oder Ende und keines der "
                   "Zeichen , ; { } < > \" ' \\ enthalten.");
inline const QString RowFontSize = QStringLiteral("Schriftgröße");
inline const QString RowFontUnit = QStringLiteral("Schrifteinheit");
inline const QString RowBold = QStringLiteral("Fette Schrift");
inline const QString RowCursive = QStringLiteral("Kursive Schrift");
inline const QString RowUnderline = QStringLiteral("Unterstrichen");
inline const QString RowStrikeThrough = QStringLiteral("Durchgestrichen");
inline const QString RowHAlign = QStringLiteral("Horizontale Ausrichtung");
inline const QString RowMaskHTML = QStringLiteral("HTML maskieren");
inline const QString EditorSuffix = QStringLiteral("-Editor");

}  // namespace texts
