#include "cli/buildtool.h"
#include "cli/tabletool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "base/host.h"
#include "data/datacomponents.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "pages/prjinfo.h"
#include "persist/projectfile.h"
#include "website/builder.h"
#include "website/sitecheck.h"

namespace {

const QString HelpText = QStringLiteral(
    "Aufruf: quillmere-build [AKTION] [OPTIONEN] PROJEKT.tpr\n"
    "\n"
    "Bearbeitet ein Quillmere-Projekt ohne Editor, etwa in Skripten.\n"
    "Ohne Aktion wird die Website des Projekts erstellt, wie mit \"Website\n"
    "aktualisieren\" im Editor, und ihr Verzeichnis ausgegeben.\n"
    "\n"
    "Aktionen:\n"
    "  --check            Öffnet das Projekt mit allen Seiten und Vorlagen wie der\n"
    "                     Editor, meldet jeden Fehler beim Laden und prüft die\n"
    "                     Website wie \"Website prüfen\" im Editor: tote Links und\n"
    "                     Menüeinträge, fehlende Bilder und Tabellendateien,\n"
    "                     abgeschnittene Texte, Lage der Komponenten, nicht\n"
    "                     erreichbare Seiten. Der Bericht steht auf der\n"
    "                     Standardausgabe, ein Befund je Zeile. Rückgabewert 1 bei\n"
    "                     Fehlern (fehlende Dateien, tote Links), 0 bei Hinweisen.\n"
    "  --save             Öffnet das Projekt mit allen Seiten und Vorlagen und\n"
    "                     speichert Seiten, Vorlagen und Projektdatei neu.\n"
    "                     Fragen werden mit \"Nein\" beantwortet; eine Datei, die\n"
    "                     nicht geladen werden konnte, wird nicht überschrieben.\n"
    "\n"
    "Optionen:\n"
    "  --format json|javascript\n"
    "                     Mit --save: stellt vorher das Dateiformat des Projekts um.\n"
    "  -h, --help         Zeigt diese Hilfe.\n"
    "\n"
    "Meldungen erscheinen auf der Standardfehlerausgabe, eine je Zeile.\n"
    "Rückgabewert: 0 ohne Fehler, 1 bei Fehlern, 2 bei falschem Aufruf.\n");

// Messages go to the tool's error stream as they come; every question is answered "No".
class TToolHost : public THeadlessHost {
public:
    explicit TToolHost(QTextStream& err) : FErr(err) { EchoToStderr = false; }
    void ShowMessage(const QString& text) override
    {
        THeadlessHost::ShowMessage(text);
        FErr << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
        FErr.flush();
    }
    TMsgResult Ask(const QString& text, TMsgButtons buttons, TMsgKind kind) override
    {
        ShowMessage(text);
        return THeadlessHost::Ask(text, buttons, kind);
    }

private:
    QTextStream& FErr;
};

struct TToolOptions {
    QString ProjectFile;
    QString Format;  // empty: leave the project's format
    QTextStream* Out = nullptr;
};

// Opens the project and every page and template it lists, as the editor would.
bool openEverything(const TToolOptions& o)
{
    if (!OpenProject(o.ProjectFile))
        return false;
    OpenAllDocuments();
    return true;
}

QList<TWHTMLWindow*> openDocuments()
{
    QList<TWHTMLWindow*> docs;
    for (TWHTMLTemplate* t : Project().TemplateList)
        docs.append(t);
    for (TWHTMLPage* p : Project().PageList)
        docs.append(p);
    return docs;
}

bool runCheck(const TToolOptions& o)
{
    if (!openEverything(o))
        return false;
    bool ok = true;
    for (const TWHTMLWindow* doc : openDocuments())
        if (!doc->IncompleteFile.isEmpty())
            ok = false;
    const TSiteCheckReport report = CheckWebsite();
    for (const QString& line : report.Lines())
        *o.Out << line << '\n';
    o.Out->flush();
    return ok && !report.HasErrors();
}

bool runSave(const TToolOptions& o)
{
    if (!openEverything(o))
        return false;
    TPrjInfo& prj = Project();
    // Saving goes through the editor's save, which also records the open
    // documents; the tool leaves the desktop file as the user had it.
    QFile desktop(prj.DesktopFileName());
    const bool hadDesktop = desktop.open(QIODevice::ReadOnly);
    const QByteArray desktopBytes = hadDesktop ? desktop.readAll() : QByteArray();
    desktop.close();

    if (!o.Format.isEmpty()) {
        prj.FileFormat = o.Format == QLatin1String("javascript") ? jffJavascript : jffJSON;
        prj.SetModified(nullptr, true);
    }
    bool ok = true;
    for (TWHTMLWindow* doc : openDocuments()) {
        // A document that could not be read is not written (its file stays as it is).
        const bool writable = doc->IncompleteFile.isEmpty() && !doc->WFileName.trimmed().isEmpty();
        ok = ok && writable;
        prj.SetModified(doc, writable);
    }
    prj.SetModified(nullptr, true);
    ok = SaveAll() && ok;

    if (hadDesktop) {
        QSaveFile restore(prj.DesktopFileName());
        if (restore.open(QIODevice::WriteOnly)) {
            restore.write(desktopBytes);
            restore.commit();
        }
    } else {
        QFile::remove(prj.DesktopFileName());
    }
    return ok;
}

// Builds the web site as "Website aktualisieren" does and tells where it is.
bool runBuild(const TToolOptions& o)
{
    if (!openEverything(o))
        return false;
    QString site;
    if (!BuildProjectWebsite(&site))
        return false;
    *o.Out << QStringLiteral("Website erstellt in ") << QDir::toNativeSeparators(site) << '\n';
    o.Out->flush();
    return true;
}

struct TAction {
    const char* Option;
    bool (*Run)(const TToolOptions&);
};
// The actions the tool offers; one of them is chosen per call.
const TAction Actions[] = {
    {"--check", runCheck},
    {"--save", runSave},
};
const TAction DefaultAction{"", runBuild};

int usageError(QTextStream& err, const QString& text)
{
    err << text << '\n' << QStringLiteral("Hilfe: quillmere-build --help") << '\n';
    err.flush();
    return 2;
}

}  // namespace

int RunBuildTool(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (IsTableToolCall(args) && !args.contains(QLatin1String("-h")) && !args.contains(QLatin1String("--help")))
        return RunTableTool(args, out, err);
    const TAction* action = nullptr;
    TToolOptions options;
    options.Out = &out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            out << HelpText << '\n' << TableToolHelp();
            out.flush();
            return 0;
        }
        if (a == QLatin1String("--format") || a.startsWith(QLatin1String("--format="))) {
            const bool joined = a.contains(QLatin1Char('='));
            if (!joined && i + 1 >= args.size())
                return usageError(err, QStringLiteral("Zu --format fehlt das Format (json oder javascript)."));
            options.Format = joined ? a.section(QLatin1Char('='), 1) : args[++i];
            if (options.Format != QLatin1String("json") && options.Format != QLatin1String("javascript"))
                return usageError(err, QStringLiteral("Unbekanntes Format \"") + options.Format +
                                           QStringLiteral("\" (erlaubt: json, javascript)."));
            continue;
        }
        const TAction* match = nullptr;
        for (const TAction& act : Actions)
            if (a == QLatin1String(act.Option))
                match = &act;
        if (match) {
            if (action && action != match)
                return usageError(err, QStringLiteral("Bitte nur eine Aktion angeben."));
            action = match;
            continue;
        }
        if (a.startsWith(QLatin1Char('-')))
            return usageError(err, QStringLiteral("Unbekannte Option \"") + a + QStringLiteral("\"."));
        if (!options.ProjectFile.isEmpty())
            return usageError(err, QStringLiteral("Bitte nur eine Projektdatei angeben."));
        options.ProjectFile = a;
    }
    if (!action)
        action = &DefaultAction;
    if (!options.Format.isEmpty() && action->Run != runSave)
        return usageError(err, QStringLiteral("--format gilt nur zusammen mit --save."));
    if (options.ProjectFile.isEmpty())
        return usageError(err, QStringLiteral("Keine Projektdatei angegeben."));

    const QFileInfo fi(options.ProjectFile);
    if (!fi.exists() || !fi.isFile()) {
        err << QStringLiteral("Projektdatei \"") << options.ProjectFile << QStringLiteral("\" nicht gefunden.") << '\n';
        err.flush();
        return 1;
    }
    if (!fi.isReadable()) {
        err << QStringLiteral("Projektdatei \"") << options.ProjectFile << QStringLiteral("\" ist nicht lesbar.") << '\n';
        err.flush();
        return 1;
    }

    TToolHost host(err);
    THost* previous = &Host();
    SetHost(&host);
    InstallDocumentFiles();
    InstallDataComponents();
    const bool ok = action->Run(options);
    const bool quiet = host.Messages.isEmpty();
    Project().Clear2();
    SetHost(previous == &host ? nullptr : previous);
    return ok && quiet ? 0 : 1;
}
