/*
 * Holds the German user-facing texts for pages and templates as inline constants: the labels of
 * the indexing choice, the captions of the inspector rows for header texts and their pass modes,
 * two messages about a template that is still in use, and small functions that word the loader's
 * description of a damaged component list or entry.
 */
#pragma once
// The German texts of pages and templates.

#include <QStringList>

namespace pagetexts {

inline const QStringList RobotsLabels{QStringLiteral("Ja"), QStringLiteral("Nein"),
                                      QStringLiteral("Nur aktuelle Seite"), QStringLiteral("Nur Folgeseiten")};

inline const QString RowTitle = QStringLiteral("Titel");
inline const QString RowDescription = QStringLiteral("Beschreibung");
inline const QString RowExpire = QStringLiteral("Cache-Zeit");
inline const QString RowAuthor = QStringLiteral("Autor");
inline const QString RowKeywords = QStringLiteral("Schlagwörter");
inline const QString RowRobots = QStringLiteral("Indizierung");
inline const QString RowPageTextColor = QStringLiteral("Textfarbe");
inline const QString RowTemplate = QStringLiteral("Vorlage");
inline const QString RowDataMenu = QStringLiteral("Datenmenü");
inline const QString RowTitlePassMode = QStringLiteral("Titel-Weitergabemodus");
inline const QString RowDescriptionPassMode = QStringLiteral("Beschreibung-Weitergabemodus");
inline const QString RowAuthorPassMode = QStringLiteral("Autor-Weitergabemodus");
inline const QString RowKeywordsPassMode = QStringLiteral("Schlagwörter-Weitergabemodus");

inline const QString TemplateUsedByPage = QStringLiteral("Vorlage wird bereits für Seite verwendet!");
inline const QString TemplateUsedByTemplate = QStringLiteral("Vorlage wird bereits für andere Vorlage verwendet!");

// Damaged entries of a component list, as the loader's message lists them.
inline QString ListNotArray() { return QStringLiteral("die Komponentenliste (keine Liste)"); }
// The owner name is put between quotes as it is given, with no escaping, so a name that itself
// holds a quote shows unchanged.
inline QString ListNotArrayOf(const QString& owner)
{
    return QStringLiteral("die Komponentenliste von \"") + owner + QStringLiteral("\" (keine Liste)");
}
// n is printed exactly as passed, so the caller decides whether entries are counted from 0 or from
// 1.
inline QString NotARecord(int n) { return QStringLiteral("Eintrag ") + QString::number(n) + QStringLiteral(" (kein Objekt)"); }
inline QString NotARecordOf(int n, const QString& owner)
{
    return QStringLiteral("Eintrag ") + QString::number(n) + QStringLiteral(" in \"") + owner +
           QStringLiteral("\" (kein Objekt)");
}
inline QString TypeNotText(const QString& name)
{
    return QStringLiteral("\"") + name + QStringLiteral("\" (die Art ist kein Text)");
}

}  // namespace pagetexts
