#pragma once
// The German texts of the navigation menus and their two dialogs.

#include <QString>

namespace mtexts {

inline const QString RowMenuItems = QStringLiteral("Menüpunkte");
inline const QString RowMenuStructure = QStringLiteral("Menüstruktur");
inline const QString RowIndent = QStringLiteral("Untermenü-Einzug");
inline const QString RowIndentUnit = QStringLiteral("Untermenü-Einzug-Einheit");
inline const QString RowSeperator = QStringLiteral("Trennzeichen");

// Blank, arrow, blank.
inline const QString DefaultSeperator = QStringLiteral(" \u2192 ");

// The menu structure dialog.
inline const QString StructureCaption = QStringLiteral("Menüstruktur bearbeiten");
inline const QString ActNewEntry = QStringLiteral("Neuer Menüpunkt");
inline const QString ActNewChild = QStringLiteral("Neuer Untermenüpunkt");
inline const QString ActDelete = QStringLiteral("Menüpunkt löschen");
inline const QString ActUp = QStringLiteral("Nach oben verschieben");
inline const QString ActDown = QStringLiteral("Nach unten verschieben");
inline const QString ActRight = QStringLiteral("Nach rechts verschieben");
inline const QString ActLeft = QStringLiteral("Nach links verschieben");
inline const QString PageLabel = QStringLiteral("Seite:");
// Shown after the page name of an entry whose page is no longer in the project.
inline const QString PageMissing = QStringLiteral(" (nicht im Projekt)");

// The new entry dialog.
inline const QString NewEntryCaption = QStringLiteral("Neueintrag");
inline const QString ModeSingle = QStringLiteral("Einen Menüpunkt hinzufügen");
inline const QString ModeMultiple = QStringLiteral("Mehrere Menüpunkte hinzufügen");
inline const QString ColumnText = QStringLiteral("Menütext");
inline const QString ColumnPage = QStringLiteral("Seite");
inline const QString NewRowText = QStringLiteral("neuer Menüpunkt");
inline const QString ClearAll = QStringLiteral("Alles löschen");

// The build: entries that lead to pages the project no longer has.
inline const QString MissingPagesHeader =
    QStringLiteral("Folgende Menüpunkte führen zu Seiten, die es im Projekt nicht gibt:");
inline QString MissingPageLine(const QString& where, const QString& text, const QString& page)
{
    return where + QStringLiteral(": \"") + text + QStringLiteral("\" \u2192 ") + page;
}

}  // namespace mtexts
