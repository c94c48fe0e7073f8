/*
 * The command-line tool that works on a project without the editor. It runs one action on it:
 * build the site (the default), check it, save it again, or publish it. RunBuildTool turns the
 * arguments into a TToolOptions, chooses one TAction and checks which options may go with that
 * action. It then puts a TToolHost in place, so every message goes to the error stream, and runs
 * the action against the global project reached through Project(). Afterwards it clears the
 * project and puts the previous host back. Table-tool calls are passed on before any of this, and
 * an action run exits 0 only when it succeeds and shows no message.
 */
#include "cli/buildtool.h"
#include "cli/tabletool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "base/host.h"
#include "base/safefile.h"
#include "data/datacomponents.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "pages/prjinfo.h"
#include "persist/projectfile.h"
#include "publish/destination.h"
#include "publish/keyring.h"
#include "publish/projectpublish.h"
#include "publish/publishtexts.h"
#include "publish/publisher.h"
#include "website/builder.h"
#include "website/sitecheck.h"
#include "website/websitetexts.h"

namespace {

// Printed by -h or --help, followed by the table tool's own help text.
const QString HelpText = QStringLiteral(
    "Aufruf: quillmere-build [AKTION] [OPTIONEN] PROJEKT.tpr\n"
    "\n"
    "Bearbeitet ein Quillmere-Projekt ohne Editor, etwa in Skripten.\n"
    "Ohne Aktion wird die Website des Projekts erstellt, wie mit \"Website\n"
    "aktualisieren\" im Editor, und ihr Verzeichnis und die Zahl der erstellten\n"
    "Seiten ausgegeben.\n"
    "\n"
    "Aktionen:\n"
    "  --check            Öffnet das Projekt mit allen Seiten und Vorlagen wie der\n"
    "                     Editor, meldet jeden Fehler beim Laden und prüft die\n"
    "                     Website wie \"Website prüfen\" im Editor: tote Links und\n"
    "                     Menüpunkte, fehlende Bilder und Tabellendateien,\n"
    "                     abgeschnittene Texte, Lage der Komponenten, nicht\n"
    "                     erreichbare Seiten. Der Bericht steht auf der\n"
    "                     Standardausgabe, ein Befund je Zeile. Rückgabewert 1 bei\n"
    "                     Fehlern (fehlende Dateien, tote Links), 0 bei Hinweisen.\n"
    "  --publish          Erstellt die Website wie ohne Aktion und veröffentlicht sie\n"
    "                     an das Ziel aus den Projekteinstellungen (Projekt >\n"
    "                     Veröffentlichen...). Gesendet werden nur neue und\n"
    "                     geänderte Dateien; Dateien, die ein früheres\n"
    "                     Veröffentlichen gesendet hat und die die Website nicht\n"
    "                     mehr hat, werden entfernt, andere nie. Findet die\n"
    "                     Website-Prüfung Fehler, wird nichts veröffentlicht.\n"
    "                     Das Passwort (oder die Passphrase der Schlüsseldatei)\n"
    "                     kommt aus der Umgebungsvariablen\n"
    "                     QUILLMERE_PUBLISH_PASSWORD, sonst aus dem Schlüsselbund.\n"
    "                     Rückgabewert 0 nur, wenn die Website auf dem Server\n"
    "                     vollständig ist.\n"
    "  --publish-to URL   Wie --publish, aber an das Ziel URL:\n"
    "                     sftp://benutzer@server[:port]/ordner (absolut; /~/ordner\n"
    "                     im Anmeldeordner), ftps://benutzer@server[:port]/ordner\n"
    "                     (FTP mit TLS) oder ftp://... (unverschlüsselt; ordner im\n"
    "                     Anmeldeordner, /%2F... absolut).\n"
    "  --save             Öffnet das Projekt mit allen Seiten und Vorlagen und\n"
    "                     speichert Seiten, Vorlagen und Projektdatei neu.\n"
    "                     Fragen werden mit \"Nein\" beantwortet; eine Datei, die\n"
    "                     nicht geladen werden konnte, wird nicht überschrieben.\n"
    "\n"
    "Optionen:\n"
    "  --format json|javascript\n"
    "                     Mit --save: stellt vorher das Dateiformat des Projekts um.\n"
    "  --trust-host-key SHA256:...\n"
    "                     Mit --publish: vertraut einem noch unbekannten Server,\n"
    "                     dessen Schlüssel (SFTP) oder Zertifikatsschlüssel (FTPS)\n"
    "                     diesen Fingerabdruck hat. Ein SFTP-Server wird dann in\n"
    "                     ~/.ssh/known_hosts eingetragen. Unbekannte Server werden\n"
    "                     sonst abgelehnt, geänderte Schlüssel immer.\n"
    "  --key-file DATEI   Mit --publish-to sftp://...: meldet sich mit dieser\n"
    "                     privaten Schlüsseldatei an statt mit dem Passwort.\n"
    "  -h, --help         Zeigt diese Hilfe.\n"
    "\n"
    "Meldungen erscheinen auf der Standardfehlerausgabe, eine je Zeile.\n"
    "Rückgabewert: 0 ohne Fehler, 1 bei Fehlern, 2 bei falschem Aufruf.\n");

// Messages go to the tool's error stream as they come; every question is answered "No".
class TToolHost : public THeadlessHost {
public:
    // EchoToStderr is switched off because ShowMessage below writes each message to the err stream
    // itself.
    explicit TToolHost(QTextStream& err) : FErr(err) { EchoToStderr = false; }
    void ShowMessage(const QString& text) override
    {
        // The base call is kept so that the message reaches Messages, which RunBuildTool checks to
        // decide the exit code.
        THeadlessHost::ShowMessage(text);
        // CR LF inside a message becomes LF, so "a\r\nb" is printed as "a\nb\n".
        FErr << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
        FErr.flush();
    }
    // The question goes through ShowMessage, so a run that asked anything counts as not quiet and
    // exits with 1.
    TMsgResult Ask(const QString& text, TMsgButtons buttons, TMsgKind kind) override
    {
        ShowMessage(text);
        return THeadlessHost::Ask(text, buttons, kind);
    }

private:
    QTextStream& FErr;
};

// Filled while the arguments are read and then passed read-only to the chosen action; Out is set
// to the standard output stream before parsing starts.
struct TToolOptions {
    QString ProjectFile;
    QString Format;  // empty: leave the project's format
    QString PublishTo;      // empty: the project's publishing settings
    QString TrustHostKey;   // a fingerprint to trust an unknown server by
    // Accepted only together with --publish-to.
    QString KeyFile;
    QTextStream* Out = nullptr;
};

// Opens the project and every page and template it lists, as the editor would.
bool openEverything(const TToolOptions& o)
{
    // When the project itself cannot be opened, no page or template is opened either.
    if (!OpenProject(o.ProjectFile))
        return false;
    OpenAllDocuments();
    return true;
}

// Templates come before pages; the pointers belong to the project lists.
QList<TWHTMLWindow*> openDocuments()
{
    QList<TWHTMLWindow*> docs;
    for (TWHTMLTemplate* t : Project().TemplateList)
        docs.append(t);
    for (TWHTMLPage* p : Project().PageList)
        docs.append(p);
    return docs;
}

// Any document whose IncompleteFile is set makes the check fail, even when the site report has no
// errors; the report is printed either way.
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

// The desktop bytes are read before SaveAll, which rewrites that file, so the exact old content
// can be written back afterwards.
bool runSave(const TToolOptions& o)
{
    if (!openEverything(o))
        return false;
    TPrjInfo& prj = Project();
    // Saving goes through the editor's save, which also records the open
    // documents; the tool leaves the desktop file as the user had it.
    QByteArray desktopBytes;
    const bool hadDesktop = SafeReadFile(prj.DesktopFileName(), desktopBytes) == TFileRead::Ok;

    if (!o.Format.isEmpty()) {
        // Any value other than "javascript" means JSON; parsing has already limited the value to
        // these two.
        prj.FileFormat = o.Format == QLatin1String("javascript") ? jffJavascript : jffJSON;
        // Marks the project file itself as modified, so it is written in the new format.
        prj.SetModified(nullptr, true);
    }
    bool ok = true;
    for (TWHTMLWindow* doc : openDocuments()) {
        // A document that could not be read is not written (its file stays as it is).
        const bool writable = doc->IncompleteFile.isEmpty() && !doc->WFileName.trimmed().isEmpty();
        ok = ok && writable;
        // Only documents that were read completely and have a file name are marked, so SaveAll
        // leaves the others' files alone; one unreadable document makes ok false but the rest are
        // still saved.
        prj.SetModified(doc, writable);
    }
    // The project file is always written.
    prj.SetModified(nullptr, true);
    // SaveAll comes first in the expression so that it runs even when ok is already false.
    ok = SaveAll() && ok;

    if (hadDesktop) {
        QString error;
        // Writes back the bytes read before the save, through SafeWriteFile.
        if (!SafeWriteFile(prj.DesktopFileName(), {desktopBytes}, TFileWrite{prj.FileDir}, &error)) {
            Host().ShowMessage(error);
            ok = false;
        }
    } else {
        // There was no desktop file before, so the one written by the save is removed again.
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
    int pages = 0;
    const bool ok = BuildProjectWebsite(&site, &pages);
    // A build that failed but still produced pages prints its place and page count before
    // returning false; only a build with no pages prints nothing.
    if (!ok && pages == 0)
        return false;
    *o.Out << QStringLiteral("Website erstellt in ") << QDir::toNativeSeparators(site) << '\n'
           << websitetexts::PagesBuilt(pages) << '\n';
    o.Out->flush();
    return ok;
}

// ---------------------------------------------------------------- publishing

const char* const PasswordVariable = "QUILLMERE_PUBLISH_PASSWORD";

// The destination of --publish-to, or the project's own.
bool publishDestination(const TToolOptions& o, TPublishSettings& dest)
{
    // RunBuildTool has already parsed the URL, but the parsed settings are not kept, so it is
    // parsed again here.
    QString error;
    if (!o.PublishTo.isEmpty()) {
        if (!ParsePublishUrl(o.PublishTo, dest, error)) {
            Host().ShowMessage(error);
            return false;
        }
        // The key file applies only to a URL destination; the project's settings keep their own
        // KeyFile.
        dest.KeyFile = o.KeyFile;
    } else if (!Project().Publish.IsSet()) {
        Host().ShowMessage(publishtexts::NotSetUp);
        return false;
    } else {
        dest = Project().Publish;
    }
    // Both sources pass through CheckPublishSettings; any text it returns is shown and means
    // failure.
    error = CheckPublishSettings(dest);
    if (!error.isEmpty())
        Host().ShowMessage(error);
    return error.isEmpty();
}

// The password from the environment, else from the keyring. Without either a
// key file is tried without passphrase; a password login cannot go on.
bool publishSecret(const TPublishSettings& dest, QString& secret)
{
    // The variable wins even when it is set but empty: "QUILLMERE_PUBLISH_PASSWORD=" gives an
    // empty secret and returns true.
    if (qEnvironmentVariableIsSet(PasswordVariable)) {
        secret = qEnvironmentVariable(PasswordVariable);
        return true;
    }
    QString error;
    // The keyring's error text is dropped; failing to read the keyring is not an error when a key
    // file is set.
    if (Keyring().Read(PublishAccount(dest), secret, &error) || !dest.KeyFile.isEmpty())
        return true;
    Host().ShowMessage(publishtexts::NoPassword);
    return false;
}

// The order is: open, destination, build and check, then job and secret, then transfer. Each step
// that fails stops the run before the next one.
bool runPublish(const TToolOptions& o)
{
    TPublishSettings dest;
    if (!openEverything(o) || !publishDestination(o, dest))
        return false;
    // The question whether to publish a site the check finds broken is
    // answered "No" here; the report goes to the standard output.
    const auto printReport = [&o](const TSiteCheckReport& report) {
        for (const QString& line : report.Lines())
            *o.Out << line << '\n';
        o.Out->flush();
    };
    // A false result stops here, before any password is read or any transfer starts.
    if (!BuildForPublishing(false, printReport))
        return false;
    TPublishJob job = ProjectPublishJob(dest);
    // This stays empty unless --trust-host-key was given.
    job.Transfer.TrustFingerprint = o.TrustHostKey;
    // Each file the job reports is printed as it finishes, marked "gesendet:" or "entfernt:".
    job.OnFileDone = [&o](const QString& path, bool removed) {
        *o.Out << (removed ? QStringLiteral("entfernt: ") : QStringLiteral("gesendet: ")) << path << '\n';
    };
    if (!publishSecret(dest, job.Transfer.Secret))
        return false;
    const TPublishResult result = RunPublish(job);
    if (!result.Ok()) {
        QString text = result.Message;
        // Only an unknown host key or certificate gets the hint about the option and fingerprint;
        // any other failure shows just the message.
        if (result.Error == TPublishError::HostKeyUnknown || result.Error == TPublishError::CertificateUnknown)
            text += QStringLiteral("\r\n") + publishtexts::TrustWithOption(result.Fingerprint);
        Host().ShowMessage(text);
        return false;
    }
    *o.Out << result.Message << '\n';
    o.Out->flush();
    return true;
}

// Run is also compared by pointer later, to tell which action was chosen.
struct TAction {
    const char* Option;
    bool (*Run)(const TToolOptions&);
};
// The actions the tool offers; one of them is chosen per call.
const TAction Actions[] = {
    {"--check", runCheck},
    {"--save", runSave},
    {"--publish", runPublish},
};

// Options that take a value: "--name VALUE" or "--name=VALUE".
struct TValueOption {
    const char* Name;
    // A pointer to a member of TToolOptions, so one loop can fill any of these fields.
    QString TToolOptions::*Field;
    // Shown when the option is the last argument and has no value.
    const char* Missing;
};
// Names are matched exactly, or followed by '=', so "--publish" never matches "--publish-to".
const TValueOption ValueOptions[] = {
    {"--publish-to", &TToolOptions::PublishTo, "Zu --publish-to fehlt die Zieladresse."},
    {"--trust-host-key", &TToolOptions::TrustHostKey, "Zu --trust-host-key fehlt der Fingerabdruck (SHA256:...)."},
    {"--key-file", &TToolOptions::KeyFile, "Zu --key-file fehlt die Schlüsseldatei."},
};
// Its empty option is not in Actions, so it is never matched; it is used when no action is given
// and nothing is published.
const TAction DefaultAction{"", runBuild};

// Exit code 2 marks a wrong call.
int usageError(QTextStream& err, const QString& text)
{
    err << text << '\n' << QStringLiteral("Hilfe: quillmere-build --help") << '\n';
    err.flush();
    return 2;
}

}  // namespace

int RunBuildTool(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // When help is asked for, the call stays here so that both help texts are printed.
    if (IsTableToolCall(args) && !args.contains(QLatin1String("-h")) && !args.contains(QLatin1String("--help")))
        return RunTableTool(args, out, err);
    const TAction* action = nullptr;
    TToolOptions options;
    options.Out = &out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Arguments are handled in order, so an error found earlier wins: "--format xml -h"
        // returns 2.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            out << HelpText << '\n' << TableToolHelp();
            out.flush();
            return 0;
        }
        if (a == QLatin1String("--format") || a.startsWith(QLatin1String("--format="))) {
            // In the joined form, section takes everything after the first '=', so "--format=json"
            // gives "json"; otherwise the next argument is taken and skipped.
            const bool joined = a.contains(QLatin1Char('='));
            if (!joined && i + 1 >= args.size())
                return usageError(err, QStringLiteral("Zu --format fehlt das Format (json oder javascript)."));
            options.Format = joined ? a.section(QLatin1Char('='), 1) : args[++i];
            if (options.Format != QLatin1String("json") && options.Format != QLatin1String("javascript"))
                return usageError(err, QStringLiteral("Unbekanntes Format \"") + options.Format +
                                           QStringLiteral("\" (erlaubt: json, javascript)."));
            continue;
        }
        const TValueOption* valueOption = nullptr;
        for (const TValueOption& v : ValueOptions)
            if (a == QLatin1String(v.Name) || a.startsWith(QLatin1String(v.Name) + QLatin1Char('=')))
                valueOption = &v;
        if (valueOption) {
            const bool joined = a.contains(QLatin1Char('='));
            if (!joined && i + 1 >= args.size())
                return usageError(err, QString::fromUtf8(valueOption->Missing));
            // Only the first '=' splits: "--key-file=/k=1" gives "/k=1".
            options.*(valueOption->Field) = joined ? a.section(QLatin1Char('='), 1) : args[++i];
            continue;
        }
        const TAction* match = nullptr;
        for (const TAction& act : Actions)
            if (a == QLatin1String(act.Option))
                match = &act;
        if (match) {
            // Naming the same action twice is accepted; two different actions are not.
            if (action && action != match)
                return usageError(err, QStringLiteral("Bitte nur eine Aktion angeben."));
            action = match;
            continue;
        }
        // Any other argument starting with '-' is unknown; anything else is the project file, and
        // only one is allowed.
        if (a.startsWith(QLatin1Char('-')))
            return usageError(err, QStringLiteral("Unbekannte Option \"") + a + QStringLiteral("\"."));
        if (!options.ProjectFile.isEmpty())
            return usageError(err, QStringLiteral("Bitte nur eine Projektdatei angeben."));
        options.ProjectFile = a;
    }
    const bool publishing = !options.PublishTo.isEmpty();
    // --publish-to implies publishing, so combining it with --check or --save is refused.
    if (publishing && action && action->Run != runPublish)
        return usageError(err, QStringLiteral("Bitte nur eine Aktion angeben."));
    if (!action)
        action = publishing ? &Actions[2] : &DefaultAction;
    if ((!options.TrustHostKey.isEmpty() || !options.KeyFile.isEmpty()) && action->Run != runPublish)
        return usageError(err, QStringLiteral("--trust-host-key und --key-file gelten nur zusammen mit --publish."));
    // An empty result from FingerprintHash means the text is not a valid fingerprint.
    if (!options.TrustHostKey.isEmpty() && FingerprintHash(options.TrustHostKey).isEmpty())
        return usageError(err, QStringLiteral("Ungültiger Fingerabdruck \"") + options.TrustHostKey +
                                   QStringLiteral("\" (erwartet: SHA256: und 43 Zeichen Base64)."));
    if (!options.KeyFile.isEmpty() && options.PublishTo.isEmpty())
        return usageError(err, QStringLiteral("--key-file gilt nur zusammen mit --publish-to."));
    // Parsing the URL before the project is opened makes a bad URL a usage error (2) rather than a
    // failed run (1).
    if (publishing) {
        TPublishSettings parsed;
        QString error;
        if (!ParsePublishUrl(options.PublishTo, parsed, error))
            return usageError(err, error);
    }
    if (!options.Format.isEmpty() && action->Run != runSave)
        return usageError(err, QStringLiteral("--format gilt nur zusammen mit --save."));
    if (options.ProjectFile.isEmpty())
        return usageError(err, QStringLiteral("Keine Projektdatei angegeben."));

    // A missing or unreadable project file counts as a failed run (1), not a wrong call.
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

    // From here on, every message and question goes through this host until the previous one is
    // put back.
    TToolHost host(err);
    THost* previous = &Host();
    SetHost(&host);
    InstallDocumentFiles();
    InstallDataComponents();
    const bool ok = action->Run(options);
    // Taken before Clear2, so nothing reported while clearing changes the exit code.
    const bool quiet = host.Messages.isEmpty();
    Project().Clear2();
    SetHost(previous == &host ? nullptr : previous);
    // A successful action that showed even one message still returns 1; for example, a build that
    // worked but gave a warning.
    return ok && quiet ? 0 : 1;
}
