/*
 * Reads and writes the project file (JSON, or JavaScript when the project asks for it) and the INI
 * desktop file beside it that lists which templates and pages were open. It also carries the open,
 * save and close commands built on these. Loading checks everything before touching the project,
 * so a refused file changes nothing. A file whose entries were refused is remembered in
 * IncompleteFile, and saving then declines to overwrite it. Opening clears the project first,
 * loads the file, offers recovery copies, reopens templates and then pages from the desktop file,
 * and finishes the recovery restore last.
 */
#include "persist/projectfile.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

#include "base/helpers.h"
#include "base/host.h"
#include "base/safefile.h"
#include "model/inspector.h"
#include "model/jsonio.h"
#include "model/proginfo.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "persist/persisttexts.h"
#include "persist/recovery.h"
#include "pages/prjinfo.h"
#include "base/tjson.h"

namespace {
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Written for an invalid date-time and turned back into a null QDateTime when read, so "never"
// survives a save and load.
const QString ZeroDateTime = QStringLiteral("1899-12-30 00:00:00");
// A fixed suffix added whatever zone dt is in; reading strips only this exact text, so a file with
// another offset fails to parse.
const QString ZoneText = QStringLiteral("+01:00");
const QString OpenTemplatesSection = QStringLiteral("OpenTemplates");
const QString OpenPagesSection = QStringLiteral("OpenPages");
}  // namespace

// Example: 5 March 2024 at 14:07:09 becomes "2024-03-05 14:07:09", then the space turns into 'T'
// and the suffix is appended.
QString DateTimeToFileText(const QDateTime& dt)
{
    const QString text = dt.isValid() ? dt.toString(DateTimeFormat) : ZeroDateTime;
    return QString(text).replace(QLatin1Char(' '), QLatin1Char('T')) + ZoneText;
}

bool FileTextToDateTime(const QString& text, QDateTime& dt)
{
    // Undoes DateTimeToFileText step by step. "2024-03-05T14:07:09+01:00" becomes "2024-03-05
    // 14:07:09", which splits into date and time at index 10.
    QString s = text;
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    s.remove(ZoneText);
    s = s.trimmed();
    const QDate date = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    QTime time(0, 0);
    // A date without a time, such as "2024-03-05", is accepted and read as midnight.
    if (s.size() > 10) {
        if (s[10] != QLatin1Char(' '))
            return false;
        time = QTime::fromString(s.mid(11).trimmed(), QStringLiteral("HH:mm:ss"));
    }
    if (!date.isValid() || !time.isValid())
        return false;
    // Only the exact zero value maps back to null; any other date-time is taken as read.
    dt = (date == QDate(1899, 12, 30) && time == QTime(0, 0)) ? QDateTime() : QDateTime(date, time);
    return true;
}

namespace {
// The project's name inside the apostrophes of the statement start: a file
// name may hold any character, the statement must stay JavaScript.
QString quotedName(const QString& name)
{
    QString s;
    s.reserve(name.size());
    for (const QChar c : name) {
        // Backslash and apostrophe would end or break the quoted name, and CR, LF, U+2028 and
        // U+2029 end a JavaScript string literal. Example: Bob's becomes Bob\'s.
        switch (c.unicode()) {
        case '\\': s += QLatin1String("\\\\"); break;
        case '\'': s += QLatin1String("\\'"); break;
        case '\n': s += QLatin1String("\\n"); break;
        case '\r': s += QLatin1String("\\r"); break;
        case 0x2028: s += QLatin1String("\\u2028"); break;
        case 0x2029: s += QLatin1String("\\u2029"); break;
        default: s += c;
        }
    }
    return s;
}
}  // namespace

QString ProjectStatementStart(const QString& projectFileName, bool associative, bool asObject)
{
    QString s = QStringLiteral("tsrProjects[");
    // completeBaseName drops only the last suffix, so "Site.v2.tpr" gives tsrProjects['Site.v2'] =
    // . Without a name key, the project is appended at tsrProjects.length.
    s += associative ? QString(QLatin1Char('\'') + quotedName(QFileInfo(projectFileName).completeBaseName()) +
                               QStringLiteral("'] = "))
                     : QStringLiteral("tsrProjects.length] = ");
    // The JSON itself follows inside a template literal, wrapped in JSON.parse when the project is
    // stored as an object.
    s += asObject ? QStringLiteral("JSON.parse(`") : QStringLiteral("`");
    return s;
}

// ---------------------------------------------------------------- INI files

namespace {
using TSections = QList<QPair<QString, TNameFileList>>;

// A file that cannot be read gives an empty list, so callers treat a missing desktop file as
// having no sections.
TSections readIni(const QString& path)
{
    TSections sections;
    QByteArray bytes;
    if (SafeReadFile(path, bytes) != TFileRead::Ok)
        return sections;
    // Lines are split at LF only; the trimming below removes the CR of CRLF files.
    const QStringList lines = DecodeTextFile(bytes).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines before the first section, lines without '=' or starting with it, and ';' comments
        // are skipped, so a rewrite does not keep them.
        if (sections.isEmpty() || eq <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        sections.last().second.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return sections;
}
}  // namespace

// Section names compare case-insensitively, and when a section appears twice the first one wins.
TNameFileList ReadIniSection(const QString& path, const QString& section)
{
    for (const auto& s : readIni(path))
        if (s.first.compare(section, Qt::CaseInsensitive) == 0)
            return s.second;
    return {};
}

bool WriteIniSections(const QString& path, const QList<QPair<QString, TNameFileList>>& replaced, QString* error)
{
    TSections sections = readIni(path);
    // Every section with a replaced name goes, including duplicates; the new ones are appended at
    // the end in the given order.
    for (const auto& r : replaced)
        sections.removeIf([&](const auto& s) { return s.first.compare(r.first, Qt::CaseInsensitive) == 0; });
    sections += replaced;
    QString text;
    // Sections are separated by a blank line, and every line ends in CRLF.
    for (int i = 0; i < sections.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += QLatin1Char('[') + sections[i].first + QStringLiteral("]\r\n");
        for (const auto& line : sections[i].second)
            text += line.first + QLatin1Char('=') + line.second + QStringLiteral("\r\n");
    }
    // Beside the project file, in a folder that must still be there.
    return SafeWriteFile(path, {text.toUtf8()}, TFileWrite{QFileInfo(path).absolutePath()}, error);
}

// ---------------------------------------------------------------- TPrjInfo file forms

namespace {
void writeEntries(TJSON& js, const QString& key, const TInfoList& infos)
{
    // Documents that were never saved have no file to point to yet.
    const auto saved = [](const TInfoList::Line& line) { return line.Info->LastSave.isValid(); };
    // When no document has been saved, an empty array is still written, so the key is always
    // present.
    if (std::none_of(infos.begin(), infos.end(), saved)) {
        js.AddStringArray(key);  // the one line "key": []
        js.SetPrevContainer();
        return;
    }
    // Only saved entries are listed; an unsaved document is simply absent from the file.
    js.AddObjectArray(key);
    for (const auto& line : infos) {
        if (!saved(line))
            continue;
        js.AddObject(QString());
        js.AddString(QStringLiteral("name"), line.Name);
        js.AddString(QStringLiteral("fileName"), line.Value);
        js.AddString(QStringLiteral("templateName"), line.Info->TemplateName);
        js.AddString(QStringLiteral("dataMenuItemName"), line.Info->DataMenuItemName);
        js.AddString(QStringLiteral("lastSave"), DateTimeToFileText(line.Info->LastSave));
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
}

struct TEntry {
    QString Name;
    QString FileName;
    QString TemplateName;
    QString DataMenuItemName;
    QDateTime LastSave;
};

// Reads the entries of one array; false (with a message) for a date-time that
// cannot be read. An entry with an invalid name is left out and counted.
bool readEntries(TJSON& js, const QString& key, const QString& shownFile, QList<TEntry>& entries, int& refused)
{
    // Once a bad date-time is met, ok stays false and the remaining objects of the array are
    // passed over. refused accumulates across the pages and templates calls.
    bool ok = true;
    jsonio::ForEachObject(js, key, [&](int) {
        if (!ok)
            return;
        TEntry e;
        js.GetString(QStringLiteral("name"), e.Name);
        js.GetString(QStringLiteral("fileName"), e.FileName);
        js.GetString(QStringLiteral("templateName"), e.TemplateName);
        js.GetString(QStringLiteral("dataMenuItemName"), e.DataMenuItemName);
        QString text;
        // A missing lastSave is read as now, which keeps the entry valid.
        if (!js.GetString(QStringLiteral("lastSave"), text))
            e.LastSave = QDateTime::currentDateTime();
        else if (!FileTextToDateTime(text, e.LastSave)) {
            Host().ShowMessage(ptexts::BadDateTime(text, shownFile));
            ok = false;
            return;
        }
        // Checked after the date, so a bad date stops the load even for an entry whose name is
        // invalid.
        if (!IsValidWName(e.Name)) {
            Host().ShowMessage(ptexts::InvalidName(e.Name, shownFile));
            ++refused;
            return;
        }
        entries.append(e);
    });
    return ok;
}

// Each entry gets its own TPageInfo, added under its name with the file name as the list value.
// Entries are appended, so the lists should be cleared beforehand.
void addEntries(TInfoList& infos, const QList<TEntry>& entries)
{
    for (const TEntry& e : entries) {
        auto info = std::make_unique<TPageInfo>();
        info->Name = e.Name;
        info->FileName = e.FileName;
        info->TemplateName = e.TemplateName;
        info->DataMenuItemName = e.DataMenuItemName;
        info->LastSave = e.LastSave;
        infos.Add(e.Name, e.FileName, std::move(info));
    }
}
}  // namespace

// ---------------------------------------------------------------- publishing settings

namespace {
// The publishing settings are one object at the end of the project file,
// written only once the user set them up, so that other projects keep the
// file they always had. Every key in it may be missing.
const QString PublishKey = QStringLiteral("publish");
// The text keys of the object, between "protocol" and "port".
const struct {
    // Write and read walk this same table, so keys and fields always pair up the same way.
    const char* Key;
    QString TPublishSettings::*Field;
} PublishTexts[] = {
    {"host", &TPublishSettings::Host},
    {"user", &TPublishSettings::User},
    {"folder", &TPublishSettings::Folder},
    {"keyFile", &TPublishSettings::KeyFile},
    {"trustedCertificate", &TPublishSettings::TrustedCertificate},
};

void writePublishSettings(TJSON& js, const TPublishSettings& p)
{
    // Settings that were never set leave no "publish" object behind.
    if (!p.IsSet())
        return;
    js.AddObject(PublishKey);
    js.AddString(QStringLiteral("protocol"), PublishProtocolName(p.Protocol));
    for (const auto& t : PublishTexts)
        js.AddString(QString::fromLatin1(t.Key), p.*t.Field);
    js.AddInteger(QStringLiteral("port"), p.Port);
    js.SetPrevContainer();
}

TPublishSettings readPublishSettings(TJSON& js)
{
    TPublishSettings p;
    // Without the object, the defaults of TPublishSettings are returned.
    if (!js.SetActContainer(jsObject, PublishKey))
        return p;
    QString protocol;
    if (js.GetString(QStringLiteral("protocol"), protocol))
        PublishProtocolFromName(protocol, p.Protocol);
    for (const auto& t : PublishTexts)
        js.GetString(QString::fromLatin1(t.Key), p.*t.Field);
    js.GetInteger(QStringLiteral("port"), p.Port);
    // A port outside the TCP range, such as 70000, becomes 0.
    if (p.Port < 0 || p.Port > 65535)
        p.Port = 0;
    js.SetPrevContainer();
    return p;
}
}  // namespace

bool SaveProject(TPrjInfo& prj)
{
    const TProgInfo& pi = ProgInfo();
    TJSON js;
    js.FileFormat = prj.FileFormat;
    js.JavascriptAsAssociativeArray = prj.JavascriptAsAssociativeArray;
    js.JavascriptAsObject = prj.JavascriptAsObject;
    // In JavaScript form, the statement start heads the file and the JSON follows it.
    if (prj.FileFormat == jffJavascript)
        js.SetKey(ProjectStatementStart(prj.FileName, prj.JavascriptAsAssociativeArray, prj.JavascriptAsObject));
    // Taken once, so the file's lastSave and prj.LastSave hold the same text.
    const QString saveTime = DateTimeToFileText(QDateTime::currentDateTime());
    js.AddString(QStringLiteral("name"), QFileInfo(prj.FileName).completeBaseName());
    js.AddInteger(QStringLiteral("lastPageID"), prj.LastPageID);
    js.AddInteger(QStringLiteral("fileFormat"), int(prj.FileFormat));
    js.AddBoolean(QStringLiteral("javascriptAsAssociativeArray"), prj.JavascriptAsAssociativeArray);
    js.AddBoolean(QStringLiteral("javascriptAsObject"), prj.JavascriptAsObject);
    // Written only when it differs from the point: a project that never
    // chose keeps its file as it was.
    if (prj.DecimalSeparator != u'.')
        js.AddString(QStringLiteral("decimalSeparator"), QString(prj.DecimalSeparator));
    js.AddString(QStringLiteral("dataStandard"), pi.DataStandard);
    js.AddString(QStringLiteral("dataVersion"), pi.DataVersion);
    js.AddString(QStringLiteral("progName"), pi.ProgName);
    js.AddString(QStringLiteral("progVersion"), pi.ProgVersion);
    js.AddBoolean(QStringLiteral("beta"), pi.Beta);
    js.AddString(QStringLiteral("lastSave"), saveTime);
    js.AddString(QStringLiteral("lastWebsiteUpdate"), DateTimeToFileText(prj.LastWebsiteUpdate));
    writeEntries(js, QStringLiteral("templates"), prj.TemplateInfoList);
    writeEntries(js, QStringLiteral("pages"), prj.PageInfoList);
    writePublishSettings(js, prj.Publish);
    // Written only when set: other projects keep the file they always had.
    if (!prj.IconFile.isEmpty())
        js.AddString(QStringLiteral("icon"), prj.IconFile);
    const QString path = prj.FileDir + QLatin1Char('/') + prj.FileName;
    // Entries refused while loading would be dropped from the file.
    if (!prj.IncompleteFile.isEmpty() && QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == prj.IncompleteFile) {
        Host().ShowMessage(ptexts::ProjectNotOverwritten(QDir::toNativeSeparators(path)));
        prj.SetModified(nullptr, true);
        return false;
    }
    // A project that could not be written still needs saving.
    QString error;
    if (!js.Save(path, TFileWrite{prj.FileDir}, &error)) {
        Host().ShowMessage(error);
        return false;
    }
    prj.LastSave = saveTime;
    // Documents with unsaved changes still need saving.
    prj.SetModified(nullptr, prj.AnyDocumentModified());
    return true;
}

bool LoadProject(TPrjInfo& prj, const QString& fn)
{
    const QString shown = QDir::toNativeSeparators(fn);
    TJSON js;
    QString readError;
    // The reader's detail, when there is one, is appended on its own line below the general
    // message.
    if (js.LoadEx(fn, &readError) != jlrOk) {
        Host().ShowMessage(readError.isEmpty() ? ptexts::LoadError(shown)
                                               : ptexts::LoadError(shown) + QStringLiteral("\r\n") + readError);
        return false;
    }
    // Everything is read first, so that a refused file changes nothing.
    QDateTime websiteUpdate;
    QString text;
    // A missing key leaves websiteUpdate null, while a malformed one refuses the whole file.
    if (js.GetString(QStringLiteral("lastWebsiteUpdate"), text) && !FileTextToDateTime(text, websiteUpdate)) {
        Host().ShowMessage(ptexts::BadDateTime(text, shown));
        return false;
    }
    QList<TEntry> pages, templates;
    int refused = 0;
    if (!readEntries(js, QStringLiteral("pages"), shown, pages, refused) ||
        !readEntries(js, QStringLiteral("templates"), shown, templates, refused))
        return false;
    // Publish settings and icon are read into locals as well, and are only assigned once nothing
    // else can fail.
    const TPublishSettings publish = readPublishSettings(js);
    QString icon;
    js.GetString(QStringLiteral("icon"), icon);

    js.GetInteger(QStringLiteral("lastPageID"), prj.LastPageID);
    int format = 0;
    if (js.GetInteger(QStringLiteral("fileFormat"), format))
        prj.FileFormat = (format & 0xFF) == jffJavascript ? jffJavascript : jffJSON;
    js.GetBoolean(QStringLiteral("javascriptAsAssociativeArray"), prj.JavascriptAsAssociativeArray);
    js.GetBoolean(QStringLiteral("javascriptAsObject"), prj.JavascriptAsObject);
    // Projects from before the setting show numbers with a point, as their
    // tables and labels did.
    QString separator;
    js.GetString(QStringLiteral("decimalSeparator"), separator);
    // Only "," gives a comma; a missing key or any other text gives a point.
    prj.DecimalSeparator = separator == QLatin1String(",") ? u',' : u'.';
    js.GetString(QStringLiteral("dataStandard"), prj.DataStandard);
    js.GetString(QStringLiteral("dataVersion"), prj.DataVersion);
    js.GetString(QStringLiteral("progName"), prj.ProgName);
    js.GetString(QStringLiteral("progVersion"), prj.ProgVersion);
    js.GetString(QStringLiteral("lastSave"), prj.LastSave);
    prj.LastWebsiteUpdate = websiteUpdate;
    prj.Publish = publish;
    prj.IconFile = icon;
    addEntries(prj.PageInfoList, pages);
    addEntries(prj.TemplateInfoList, templates);
    prj.Modified = false;
    const QFileInfo fi(fn);
    prj.FileName = fi.fileName();
    prj.FileDir = fi.absolutePath();
    // A later SaveProject to this same path is refused while IncompleteFile is set.
    prj.IncompleteFile = refused > 0 ? QDir::cleanPath(fi.absoluteFilePath()) : QString();
    return true;
}

TNameFileList GetOpenPages(const TPrjInfo& prj) { return ReadIniSection(prj.DesktopFileName(), OpenPagesSection); }

TNameFileList GetOpenTemplates(const TPrjInfo& prj)
{
    return ReadIniSection(prj.DesktopFileName(), OpenTemplatesSection);
}

// Without a project file there is no desktop file to write beside it.
bool SaveOpenPages(const TPrjInfo& prj)
{
    if (prj.FileDir.isEmpty() || prj.FileName.isEmpty())
        return false;
    auto lines = [](const auto& open, const TInfoList& infos) {
        TNameFileList list;
        for (const TWHTMLWindow* doc : open) {
            const int i = infos.IndexOfName(doc->WName);
            // A document missing from the info list is written with an empty file, and reopen then
            // never matches it.
            list.append({doc->WName, i < 0 ? QString() : infos[i].Value});
        }
        return list;
    };
    QString error;
    // Both sections are written in one call; other sections of the file stay.
    if (WriteIniSections(prj.DesktopFileName(),
                         {{OpenTemplatesSection, lines(prj.TemplateList, prj.TemplateInfoList)},
                          {OpenPagesSection, lines(prj.PageList, prj.PageInfoList)}},
                         &error))
        return true;
    Host().ShowMessage(error);
    return false;
}

// ---------------------------------------------------------------- commands

namespace {
// Reopens the documents of one desktop section that still belong to the project
// under the same file.
void reopen(bool isTemplate, const TNameFileList& open)
{
    const TInfoList& infos = isTemplate ? Project().TemplateInfoList : Project().PageInfoList;
    for (const auto& line : open) {
        const int i = infos.IndexOfName(line.first);
        // A document restored from its recovery copy is open already.
        const bool isOpen = isTemplate ? Project().OpenTemplate(line.first) != nullptr
                                       : Project().OpenPage(line.first) != nullptr;
        // A document is reopened only if its entry still points at the same file it had when the
        // desktop file was written.
        if (i >= 0 && infos[i].Value == line.second && !isOpen)
            OpenProjectDocument(isTemplate, line.first);
    }
}

void listNames(bool isTemplate)
{
    TPrjInfo& prj = Project();
    if (!prj.ListView)
        return;
    for (const auto& line : isTemplate ? prj.TemplateInfoList : prj.PageInfoList)
        prj.ListView->AddName(isTemplate, line.Name);
}

bool askToSaveProject()
{
    TPrjInfo& prj = Project();
    // Nothing is asked when neither the project nor any document has unsaved changes.
    if (!prj.Modified && !prj.AnyDocumentModified())
        return true;
    // Yes returns whatever SaveAll returns. No drops the recovery copies, so they are not offered
    // again. Abort or any other answer stops the caller.
    switch (Host().Ask(ptexts::SaveProjectQuestion, TMsgButtons::YesNoAbort)) {
    case TMsgResult::Yes: return SaveAll();
    case TMsgResult::No:
        DiscardRecoveryCopies();
        return true;
    default: return false;
    }
}

void clearProject()
{
    TPrjInfo& prj = Project();
    // Runs before Clear2, because ending the session still looks at the project's open documents
    // to decide whether its copies can go.
    EndRecoverySession();
    prj.Clear2();
    Inspector().Clear();
    if (prj.ListView)
        prj.ListView->ClearNames();
}
}  // namespace

bool OpenProject(const QString& fn)
{
    TPrjInfo& prj = Project();
    clearProject();
    if (!LoadProject(prj, fn))
        return false;
    // Restored documents are opened here, before the desktop file is replayed, so reopen skips
    // them as already open.
    OfferRecoveryCopies();
    // Templates are reopened and listed before pages.
    reopen(true, GetOpenTemplates(prj));
    listNames(true);
    reopen(false, GetOpenPages(prj));
    listNames(false);
    // Called last, after the desktop documents are open, so restored documents get their real
    // files back and copying resumes.
    FinishRecoveryRestore();
    return true;
}

void OpenAllDocuments()
{
    TPrjInfo& prj = Project();
    for (const bool isTemplate : {true, false}) {
        // Names are copied first, so the loop does not walk the info list itself while documents
        // are being opened.
        QStringList names;
        for (const auto& line : isTemplate ? prj.TemplateInfoList : prj.PageInfoList)
            names.append(line.Name);
        for (const QString& name : names) {
            const bool open = isTemplate ? prj.OpenTemplate(name) != nullptr : prj.OpenPage(name) != nullptr;
            if (!open)
                OpenProjectDocument(isTemplate, name);
        }
    }
}

bool OpenProjectCommand()
{
    TFileDialogSpec spec{ptexts::OpenProjectTitle, ptexts::ProjectFilter, QStringLiteral("tpr"),
                         Project().FileDir};
    const QString fn = Host().OpenFileName(spec);
    // A cancelled dialog returns before the save question, so cancelling changes nothing.
    if (fn.isEmpty() || !askToSaveProject())
        return false;
    Host().SetBusy(true);
    const bool ok = OpenProject(fn);
    Host().SetBusy(false);
    return ok;
}

bool SaveProjectCommand()
{
    TPrjInfo& prj = Project();
    // A project without a location goes through the save dialog instead.
    bool ok = !prj.FileName.isEmpty() && !prj.FileDir.isEmpty() ? SaveProject(prj) : SaveProjectAs();
    // The desktop file is written only after the project file is written, and its own result does
    // not change the outcome.
    if (ok)
        SaveOpenPages(prj);
    return ok;
}

bool SaveProjectAs()
{
    TPrjInfo& prj = Project();
    // The dialog starts at the current file, or at the bare file name when there is no folder.
    TFileDialogSpec spec{ptexts::SaveProjectTitle, ptexts::ProjectFilter, QStringLiteral("tpr"),
                         prj.FileDir.isEmpty() ? prj.FileName : prj.FileDir + QLatin1Char('/') + prj.FileName};
    const QString fn = Host().SaveFileName(spec);
    if (fn.isEmpty())
        return false;
    // The new location is set before saving and stays set even when the write fails.
    const QFileInfo fi(fn);
    prj.FileName = fi.fileName();
    prj.FileDir = fi.absolutePath();
    return SaveProject(prj);
}

bool CloseProject()
{
    // A declined or aborted question keeps the project open.
    if (!askToSaveProject())
        return false;
    clearProject();
    return true;
}
