#pragma once
// German texts of the editor's own windows that are not part of a dialog:
// the status bar and the captions.

#include <QLocale>
#include <QString>

namespace apptexts {

// Shown before the caption of the main window and of a document's tab while
// there are unsaved changes.
inline const QString ModifiedMark = QStringLiteral("*");
inline const QString TabModifiedTip = QStringLiteral("Ungespeicherte Änderungen");

// "3 Seiten", "1 Seite".
inline QString PageCount(int pages)
{
    return QString::number(pages) + (pages == 1 ? QStringLiteral(" Seite") : QStringLiteral(" Seiten"));
}

// "850 ms", "2,4 s".
inline QString Duration(qint64 ms)
{
    if (ms < 1000)
        return QString::number(ms) + QStringLiteral(" ms");
    return QLocale(QLocale::German).toString(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// The end of "Website erstellen" and "Website aktualisieren" in the status
// bar: what was built, how long it took, and the folder as a link.
inline QString BuildDone(bool update, int pages, qint64 ms, const QString& folderLink)
{
    return (update ? QStringLiteral("Website aktualisiert: ") : QStringLiteral("Website erstellt: ")) + PageCount(pages) +
           QStringLiteral(" in ") + Duration(ms) + QStringLiteral(" – ") + folderLink;
}

inline QString Removed(bool isTemplate, const QString& name)
{
    return (isTemplate ? QStringLiteral("Vorlage „") : QStringLiteral("Seite „")) + name +
           QStringLiteral("“ aus dem Projekt entfernt. Rückgängig mit Strg+Z.");
}

}  // namespace apptexts
