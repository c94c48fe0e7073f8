#pragma once
// The project file, the desktop file beside it (which documents were open),
// and the commands that open, save and close a project.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// "2024-03-05T14:07:09+01:00"; a null date-time (0) is 1899-12-30T00:00:00+01:00.
QString DateTimeToFileText(const QDateTime& dt);
// The reverse; 1899-12-30T00:00:00 gives a null date-time. False for a text
// that is not a date-time of that form.
bool FileTextToDateTime(const QString& text, QDateTime& dt);

// The JavaScript text before the JSON of a project file.
QString ProjectStatementStart(const QString& projectFileName, bool associative, bool asObject);

using TNameFileList = QList<QPair<QString, QString>>;
// Reads a section of an INI file as name=value lines (empty when the file or section is missing).
TNameFileList ReadIniSection(const QString& path, const QString& section);
// Replaces the given sections of an INI file (other sections stay), writing safely.
// error gets the German message when the file could not be written.
bool WriteIniSections(const QString& path, const QList<QPair<QString, TNameFileList>>& sections,
                      QString* error = nullptr);

class TPrjInfo;
// The project file: written to FileDir/FileName (the save time goes into
// LastSave), and read (false with a message when it cannot be taken over).
bool SaveProject(TPrjInfo& prj);
bool LoadProject(TPrjInfo& prj, const QString& fn);
// The open documents of the desktop file, and writing them.
TNameFileList GetOpenPages(const TPrjInfo& prj);
TNameFileList GetOpenTemplates(const TPrjInfo& prj);
bool SaveOpenPages(const TPrjInfo& prj);

// Opens a project file (the open command after its dialog and question):
// clears the project, loads the file and reopens the documents of the desktop file.
bool OpenProject(const QString& fn);
// Opens every page and template of the project that is not open yet.
void OpenAllDocuments();

// The commands.
bool OpenProjectCommand();
bool SaveProjectCommand();
bool SaveProjectAs();
bool CloseProject();
