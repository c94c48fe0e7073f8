#pragma once
// The German texts of the data views: names, row labels, pick lists and the
// texts the views show in place of values.

#include <QString>
#include <QStringList>

namespace dvtexts {

inline const QString DataLabelName = QStringLiteral("DatenTextfeld");
inline const QString DataMemoName = QStringLiteral("DatenTextbereich");
inline const QString DataTableName = QStringLiteral("DatenTabelle");
inline const QString DataListBoxName = QStringLiteral("DatenAuswahlliste");
inline const QString DataRadioGroupName = QStringLiteral("DatenOptionsschaltergruppe");
inline const QString DataBarChartName = QStringLiteral("DatenBalkendiagramm");
inline const QString DataMenuItemName = QStringLiteral("DatenmenueEintrag");
inline const QString DataMenuStructureName = QStringLiteral("DatenMenuestruktur");

// Shown by a view that has no data source, and for a field without a value.
inline const QString NoDataSource = QStringLiteral("[keine Datenquelle!]");
inline const QString NullText = QStringLiteral("[NULL]");
// Put before the source's name when the view takes it from its previous component.
inline const QString FollowerMark = QStringLiteral("→ ");

inline const QString RowDataSource = QStringLiteral("Datenquelle");
inline const QString RowPrevDataObject = QStringLiteral("Vorgänger");
inline const QString RowDataField = QStringLiteral("Datenfeld");
inline const QString RowNameDataField = QStringLiteral("Feld für Name");
inline const QString RowValueDataField = QStringLiteral("Feld für Wert");
inline const QString RowColorDataField = QStringLiteral("Feld für Farbe");
inline const QString RowMenuTextField = QStringLiteral("Feld für Menütext");
inline const QString RowParameterField = QStringLiteral("Feld für Parameter");
inline const QString RowMenuTextValue = QStringLiteral("Menütext");
inline const QString RowUnique = QStringLiteral("Duplikate ignorieren");
inline const QString RowSorted = QStringLiteral("Sortieren");
inline const QString RowSortOrder = QStringLiteral("Sortierrichtung");
inline const QString RowSelectFirst = QStringLiteral("Erster Eintrag vorausgewählt");
inline const QString RowTrueText = QStringLiteral("Text für Wahr");
inline const QString RowFalseText = QStringLiteral("Text für Falsch");
inline const QString RowColors = QStringLiteral("Balkenfarben");
inline const QString RowForbiddenChars = QStringLiteral("Verbotene Zeichen");
inline const QString RowAllowedChars = QStringLiteral("Erlaubte Zeichen");
inline const QString RowMaxLength = QStringLiteral("Maximale Parameter-Länge");

inline const QStringList SortOrderLabels{QStringLiteral("aufsteigend"), QStringLiteral("absteigend")};

inline const QString DefaultTrueText = QStringLiteral("Ja");
inline const QString DefaultFalseText = QStringLiteral("Nein");
inline const QString DefaultForbiddenChars = QStringLiteral(":/\\.,;");

// The colour dialog's caption follows the row's label.
inline const QString ColorsCaptionSuffix = QStringLiteral("Standardfarben für Balken bearbeiten");
inline const QString ColorsDialogCaption = QStringLiteral("Farben auswählen");

}  // namespace dvtexts
