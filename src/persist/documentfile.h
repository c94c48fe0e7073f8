#pragma once
// Page and template files: the file envelope, loading (with the template chain),
// saving, rich-text side files, and the document commands on them.

#include <QString>

class TJSON;
class TWHTMLWindow;
class TWPageObject;

// The file of a document: its stored name taken relative to the project folder
// unless it is absolute.
QString DocumentFilePath(const TWHTMLWindow* doc);
// Where a modified template is written when its changes are not to be saved yet.
QString TemporaryTemplatePath();
// The JavaScript text before the JSON of a page or template file.
QString DocumentStatementStart(const TWHTMLWindow* doc, bool associative, bool asObject);

// Writes the root object of a page or template file.
void WriteDocument(TJSON& js, const TWHTMLWindow* doc);
// The whole file as saving writes it: the project's format, the JavaScript
// statement start and the root object.
void WriteDocumentFile(TJSON& js, const TWHTMLWindow* doc);

// Loads a document's file and merges the copies of its template chain.
// templatesOnly: only the chain's components are merged into an already loaded
// document. takeTemplateHeader: the document takes over the nearest template's
// header values (colours, cache time, indexing).
bool LoadDocument(TWHTMLWindow* doc, bool templatesOnly, bool takeTemplateHeader);
// Links the components of a loaded document by the names they refer to each
// other by: menus to their structures, data views to their sources and to
// the views before them, the document to its data menu item.
void ResolveDocumentReferences(TWHTMLWindow* doc);
// Lets documents merge their template chain from the files (call once at start).
void InstallDocumentFiles();
// Writes the document (and, unless to the temporary copy, its side files, its
// project entry and the project file).
bool SaveDocument(TWHTMLWindow* doc, bool toTemporaryCopy = false);
bool SaveDocumentAs(TWHTMLWindow* doc);
// Saves every modified open page and template, then the project. False when a
// save as was cancelled or a document could not be written.
bool SaveAll();
// Closes an open document, asking whether to save it first. Always true; a
// cancelled close leaves the document open.
bool CloseDocument(TWHTMLWindow* doc);

// A new page or template in the project (no file yet), shown in a new tab.
TWHTMLWindow* NewDocument(bool isTemplate);
// Opens the document of a project entry: loaded, registered as open and shown.
TWHTMLWindow* OpenProjectDocument(bool isTemplate, const QString& name);
// Opens a page or template file into the project (the open commands without their dialog).
bool OpenDocumentFile(bool isTemplate, const QString& path);
// The open commands: the file dialog, then OpenDocumentFile.
bool OpenDocumentCommand(bool isTemplate);
// Removes a page or template from the project after asking (a saved one:
// whether its file is to be deleted too, or nothing is to happen at all). The
// removal is a step of the project's undo stack that brings the document back
// as it was. False when nothing was removed. (persist/removefromproject.cpp)
bool RemoveFromProject(bool isTemplate, const QString& documentName);

// Rich-text side files of the two rich-text areas: the file the area's content
// is kept in (its name inside the project folder, "rte/Startseite_Text1.rte",
// empty for other components), and reading it into the area (a template copy
// reads its original's).
QString SideFileName(const TWHTMLWindow* doc, const TWPageObject* area);
QString SideFilePath(const TWHTMLWindow* doc, const TWPageObject* area);
// The file LoadSideFile reads an area's content from (a copy's is its
// original's); empty for other components.
QString SideFileSource(const TWPageObject* area);
void LoadSideFile(TWPageObject* area);
