#pragma once
// The messages of the web-site generator.

#include <QString>
#include <QStringList>

namespace websitetexts {

inline const QString SaveProjectFirst = QStringLiteral("Bitte das Projekt vorher speichern!");
inline const QString FolderError = QStringLiteral("Fehler beim Erstellen des Verzeichnisses ");
inline const QString NotWritten = QStringLiteral("Diese Dateien und Ordner der Website konnten nicht geschrieben werden:");
inline const QString OpenError = QStringLiteral("ShellExecute-Fehler");
// Pages whose document was not read completely keep the files of their last build.
inline QString PagesNotBuilt(const QStringList& names)
{
    return (names.size() == 1 ? QStringLiteral("Die Seite \"") + names[0] +
                                    QStringLiteral("\" wurde nicht vollständig geladen und daher nicht erstellt; "
                                                   "ihre bisherigen Dateien bleiben unverändert.")
                              : QStringLiteral("Die Seiten \"") + names.join(QStringLiteral("\", \"")) +
                                    QStringLiteral("\" wurden nicht vollständig geladen und daher nicht erstellt; "
                                                   "ihre bisherigen Dateien bleiben unverändert."));
}

// The end of a build: how many pages were written.
inline QString PagesBuilt(int count)
{
    return count == 1 ? QStringLiteral("1 Seite erstellt.") : QString::number(count) + QStringLiteral(" Seiten erstellt.");
}
// Files a component names outside the project folder stay out of the site.
inline const QString OutsideProjectHeader =
    QStringLiteral("Diese Dateien liegen außerhalb des Projektordners und wurden nicht in die Website übernommen:");
inline QString ComponentOnPage(const QString& component, const QString& page)
{
    return component + QStringLiteral(" (Seite ") + page + QLatin1Char(')');
}

// The bar below a data table that shows its rows a page at a time.
inline const QString TablePageText = QStringLiteral("Zeilen %1–%2 von %3");
inline const QString TablePrevious = QStringLiteral("‹ Zurück");
inline const QString TableNext = QStringLiteral("Weiter ›");

}  // namespace websitetexts
