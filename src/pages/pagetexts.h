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

}  // namespace pagetexts
