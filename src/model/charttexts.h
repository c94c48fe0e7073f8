/*
 * Holds the German display strings of the bar chart's settings: one label per property row, the
 * entries of the value-type and legend-position pick lists, and the captions and default entry
 * text of the data editor. Each is a C++17 inline variable, so every file that includes the header
 * refers to the same object.
 */
#pragma once
// Row labels, pick lists and dialog texts of the bar chart.

#include <QStringList>

namespace charttexts {

inline const QString RowVerticalBars = QStringLiteral("Senkrechte Balken");
inline const QString RowAxisVisible = QStringLiteral("Achsen anzeigen");
inline const QString RowHeaderText = QStringLiteral("Kopfzeile");
inline const QString RowFooterText = QStringLiteral("Fußzeile");
inline const QString RowBarLabels = QStringLiteral("Achsentext anzeigen");
inline const QString RowStepWidth = QStringLiteral("Schrittweite");
inline const QString RowStepLineColor = QStringLiteral("Abschnittslinienfarbe");
inline const QString RowStepLabels = QStringLiteral("Schrittweitentext");
inline const QString RowStepLabelUnitText = QStringLiteral("Zusatztext für Werte");
inline const QString RowValueToBar = QStringLiteral("Balkentext");
inline const QString RowValueToBarVertical = QStringLiteral("Balkentext vertikal");
inline const QString RowBarDistance = QStringLiteral("Balkenabstand");
inline const QString RowBarWidth = QStringLiteral("Balkenbreite");
inline const QString RowMargin = QStringLiteral("Seitenabstand");
inline const QString RowDataValues = QStringLiteral("Daten");
inline const QString RowValueType = QStringLiteral("Daten-Typ");
inline const QString RowLegend = QStringLiteral("Legende");
inline const QString RowLegendBackgroundColor = QStringLiteral("Legenden-Hintergrundfarbe");
inline const QString RowLegendAlign = QStringLiteral("Legenden-Position");

// The entries come in the same order as TChartValueType's two values: number, then time.
inline const QStringList ValueTypeLabels{QStringLiteral("Zahl"), QStringLiteral("Zeit")};
// Four entries: left, right, top and bottom.
inline const QStringList LegendAlignLabels{QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Oben"),
                                           QStringLiteral("Unten")};

// Caption of the data dialog; the shorter panel caption below leaves out the chart's name.
inline const QString DataDialogCaption = QStringLiteral("Datenfelder für Balkendiagramm bearbeiten");
inline const QString DataPanelCaption = QStringLiteral("Datenfelder bearbeiten");
// The trailing space is part of the string, so anything appended to it follows after a gap.
inline const QString NewEntryText = QStringLiteral("Text ");

}  // namespace charttexts
