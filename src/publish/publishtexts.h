/*
 * Holds the German text of publishing as inline constants plus small builders that join the
 * caller's host, folder, file, port or fingerprint with fixed wording. Each builder returns a new
 * QString, so a caller can append the tails below (IncompleteTail, RemovalTail, TrustQuestion) to
 * any of them. Multi-line messages put "\r\n" between lines. Only the two refusal notes at the end
 * use a plain "\n".
 */
#pragma once
// The messages of publishing. None of them ever carries a password or a key:
// they name the server, the folder and the file at most.

#include <QString>

namespace publishtexts {

// Shared number formatting for the builders. int counts and ports widen to qint64, and the result
// has no grouping separators: Num(443) gives "443".
inline QString Num(qint64 n) { return QString::number(n); }

// Wrong destination addresses (quillmere-build --publish-to).
inline const QString UrlForm = QStringLiteral(
    "Die Adresse muss die Form sftp://benutzer@server[:port]/ordner, ftps://… oder ftp://… haben.");
// The address is not repeated: a mistyped one may hold a password.
inline const QString BadUrl = QStringLiteral("Ungültige Zieladresse. ") + UrlForm;
// Points to the environment variable instead of the address. The address itself is not quoted here
// either.
inline const QString PasswordInUrl = QStringLiteral(
    "Das Passwort gehört nicht in die Zieladresse (sie erscheint in Prozesslisten und Protokollen). "
    "Bitte die Umgebungsvariable QUILLMERE_PUBLISH_PASSWORD setzen.");
// Names the editor's menu path, for a project that has no destination set up yet.
inline const QString NotSetUp = QStringLiteral(
    "Für dieses Projekt ist noch kein Ziel zum Veröffentlichen eingerichtet (Projekt > Veröffentlichen...).");
inline const QString NoHost = QStringLiteral("Bitte den Server angeben.");
inline const QString NoUser = QStringLiteral("Bitte den Benutzernamen angeben.");
// The range a TCP port can take.
inline const QString BadPort = QStringLiteral("Der Port muss eine Zahl von 1 bis 65535 sein.");
// For a key file chosen with FTPS or FTP.
inline const QString KeyOnlySftp = QStringLiteral("Eine Schlüsseldatei gibt es nur bei SFTP.");

// Before anything is sent.
inline QString PublishDespiteErrors(int errors)
{
    // "Fehler" is the same in singular and plural, so one form fits every count: 3 gives "Die
    // Website-Prüfung hat 3 Fehler gefunden. …".
    return QStringLiteral("Die Website-Prüfung hat ") + Num(errors) +
           QStringLiteral(" Fehler gefunden. Website trotzdem veröffentlichen?");
}
inline QString SiteMissing(const QString& dir)
{
    // dir is inserted as given. The message also says that nothing was published.
    return QStringLiteral("Die Website in ") + dir + QStringLiteral(" ist leer oder fehlt; es wurde nichts veröffentlicht.");
}
inline QString LocalFileError(const QString& file)
{
    // Names the site file that could not be read, inserted as the caller gives it.
    return QStringLiteral("Die Datei ") + file + QStringLiteral(" der Website konnte nicht gelesen werden.");
}
inline QString KeyFileError(const QString& file)
{
    return QStringLiteral("Die Schlüsseldatei ") + file + QStringLiteral(" kann nicht gelesen werden.");
}
inline QString ManifestError(const QString& file)
{
    // The manifest's path is placed inside the parentheses.
    return QStringLiteral("Die Liste der veröffentlichten Dateien (") + file +
           QStringLiteral(") kann nicht geschrieben werden.");
}
// Offers both ways to supply the password: the environment variable or the keyring of the editor.
inline const QString NoPassword = QStringLiteral(
    "Kein Passwort für das Ziel gefunden. Bitte die Umgebungsvariable QUILLMERE_PUBLISH_PASSWORD setzen "
    "oder das Passwort im Editor unter Projekt > Veröffentlichen... im Schlüsselbund speichern.");

// What went wrong on the way to the server.
inline QString LoginFailed(const QString& host, bool withKey)
{
    // withKey chooses the cause. With a key, the server refused the key or the passphrase is
    // wrong. Without one, the user name or password is wrong.
    return withKey ? QStringLiteral("Die Anmeldung bei ") + host +
                         QStringLiteral(" ist fehlgeschlagen: Der Server hat den Schlüssel nicht angenommen "
                                        "oder die Passphrase des Schlüssels ist falsch.")
                   : QStringLiteral("Die Anmeldung bei ") + host +
                         QStringLiteral(" ist fehlgeschlagen: Benutzername oder Passwort ist falsch.");
}
inline QString HostKeyUnknown(const QString& host, const QString& fingerprint)
{
    // The fingerprint stands on its own line between "\r\n" breaks so it can be compared with the
    // provider's. TrustQuestion or TrustWithOption can be appended after it.
    return QStringLiteral("Der Server ") + host +
           QStringLiteral(" ist noch unbekannt. Sein Schlüssel hat den Fingerabdruck\r\n") + fingerprint +
           QStringLiteral("\r\nBitte vergleichen Sie ihn mit dem Fingerabdruck, den Ihr Anbieter nennt.");
}
inline QString HostKeyChanged(const QString& host, const QString& fingerprint, const QString& knownHosts)
{
    // Besides the new fingerprint, it names knownHosts and the ssh-keygen -R command for host,
    // which removes a renewed key's old entry. It also states that nothing was transferred.
    return QStringLiteral("Der Schlüssel des Servers ") + host +
           QStringLiteral(" hat sich geändert (Fingerabdruck jetzt ") + fingerprint +
           QStringLiteral("). Das kann ein Angriff sein; es wurde nichts übertragen. Hat Ihr Anbieter den "
                          "Schlüssel erneuert, entfernen Sie den alten Eintrag aus ") +
           knownHosts + QStringLiteral(" (ssh-keygen -R ") + host + QStringLiteral(").");
}
inline QString CertificateUnknown(const QString& host, const QString& fingerprint)
{
    // The FTPS counterpart of HostKeyUnknown, with the same fingerprint layout and closing
    // request.
    return QStringLiteral("Das Zertifikat des Servers ") + host +
           QStringLiteral(" ist von keiner bekannten Stelle bestätigt. Sein Schlüssel hat den Fingerabdruck\r\n") +
           fingerprint + QStringLiteral("\r\nBitte vergleichen Sie ihn mit dem Fingerabdruck, den Ihr Anbieter nennt.");
}
inline QString CertificateChanged(const QString& host, const QString& fingerprint)
{
    // Unlike HostKeyChanged, there is no known-hosts file to point to, so only the new fingerprint
    // and "nothing transferred" are given.
    return QStringLiteral("Das Zertifikat des Servers ") + host +
           QStringLiteral(" hat einen anderen Schlüssel als der, dem Sie vertraut haben (Fingerabdruck jetzt ") +
           fingerprint + QStringLiteral("). Das kann ein Angriff sein; es wurde nichts übertragen.");
}
inline const QString TrustHint = QStringLiteral("Mit --trust-host-key ");
// Builds the command-line hint: fingerprint "SHA256:x" gives "Mit --trust-host-key SHA256:x wird
// ihm vertraut."
inline QString TrustWithOption(const QString& fingerprint)
{
    return TrustHint + fingerprint + QStringLiteral(" wird ihm vertraut.");
}
// Starts with two line breaks so that, appended to a key or certificate message, the question
// stands as its own paragraph.
inline const QString TrustQuestion = QStringLiteral("\r\n\r\nDiesem Server vertrauen und fortfahren?");
inline QString HostUnreachable(const QString& host, int port)
{
    // The port is printed next to the host so that a wrong port shows in the message.
    return QStringLiteral("Der Server ") + host + QStringLiteral(" ist nicht erreichbar (Port ") + Num(port) +
           QStringLiteral("). Bitte Servername, Port und Internetverbindung prüfen.");
}
inline QString NoTls(const QString& host)
{
    return QStringLiteral("Der Server ") + host +
           QStringLiteral(" bietet keine verschlüsselte Verbindung (FTPS) an. Es wurde nichts übertragen.");
}
inline QString PermissionDenied(const QString& where)
{
    // where may name a file or a folder. The text asks the user to check the destination folder
    // and the user's rights.
    return QStringLiteral("Keine Berechtigung auf dem Server: ") + where +
           QStringLiteral(" kann nicht geschrieben oder gelöscht werden. Bitte den Zielordner und die Rechte "
                          "des Benutzers prüfen.");
}
inline QString DiskFull(const QString& file)
{
    return QStringLiteral("Der Speicherplatz auf dem Server ist voll: ") + file +
           QStringLiteral(" konnte nicht abgelegt werden.");
}
inline const QString ConnectionLost = QStringLiteral(
    "Die Verbindung zum Server ist abgebrochen und auch nach drei weiteren Versuchen nicht wieder zustande "
    "gekommen.");
inline QString TransferFailed(const QString& file, const QString& detail)
{
    // detail follows a colon unchanged, for example TTransferResult::Detail.
    return QStringLiteral("Fehler beim Übertragen von ") + file + QStringLiteral(": ") + detail;
}
inline const QString Cancelled = QStringLiteral("Das Veröffentlichen wurde abgebrochen.");
// Added to every failure after the connection was made.
inline const QString IncompleteTail = QStringLiteral(
    " Auf dem Server wurde nichts gelöscht. Die Website dort ist noch nicht vollständig; das nächste "
    "Veröffentlichen sendet den Rest.");
// Like IncompleteTail, it starts with a space so it can be appended. It is worded for the case
// where every site file was sent and only removals were left undone.
inline const QString RemovalTail = QStringLiteral(
    " Alle Dateien der Website sind gesendet; die übrigen alten Dateien bleiben auf dem Server, bis das "
    "nächste Veröffentlichen sie entfernt.");

// The end of a complete publish.
inline QString Summary(int sent, int removed, int unchanged)
{
    // Only the sent count changes the noun: 1 gives "1 Datei gesendet", any other count "Dateien".
    // Removed and unchanged have no noun, so (2, 0, 5) gives "2 Dateien gesendet, 0 entfernt, 5
    // unverändert."
    return QStringLiteral("Website veröffentlicht: ") + Num(sent) +
           (sent == 1 ? QStringLiteral(" Datei gesendet, ") : QStringLiteral(" Dateien gesendet, ")) + Num(removed) +
           QStringLiteral(" entfernt, ") + Num(unchanged) + QStringLiteral(" unverändert.");
}

// The progress dialog and the settings dialog.
inline const QString ProgressTitle = QStringLiteral("Website veröffentlichen");
inline const QString Cancel = QStringLiteral("Abbrechen");
inline const QString Close = QStringLiteral("Schließen");
inline const QString Connecting = QStringLiteral("Verbindung wird aufgebaut...");
inline const QString Comparing = QStringLiteral("Dateien werden verglichen...");
inline const QString Cancelling = QStringLiteral("Wird abgebrochen...");
inline const QString Retrying = QStringLiteral("Verbindung unterbrochen, neuer Versuch...");
// done and total are printed as given: (3, 10) gives "Dateien: 3 von 10".
inline QString FilesProgress(int done, int total)
{
    return QStringLiteral("Dateien: ") + Num(done) + QStringLiteral(" von ") + Num(total);
}
// The file name is appended after the prefix as given; Sending below works the same way.
inline QString Removing(const QString& file) { return QStringLiteral("Entfernt: ") + file; }
inline QString Sending(const QString& file) { return QStringLiteral("Sendet: ") + file; }
inline const QString RunningQuestion = QStringLiteral(
    "Die Website wird gerade veröffentlicht. Abbrechen und das Projekt schließen?");

inline const QString SettingsTitle = QStringLiteral("Veröffentlichen");
inline const QString FtpWarning = QStringLiteral(
    "Achtung: FTP sendet Passwort und Dateien unverschlüsselt. Wenn Ihr Anbieter SFTP oder FTPS anbietet, "
    "wählen Sie bitte eines davon.");
inline const QString KeyringMissing = QStringLiteral(
    "Der Schlüsselbund des Desktops ist nicht erreichbar; das Passwort wird nur bis zum Programmende behalten.");
// Both prompts end in a space; the caller appends the destination after it.
inline const QString AskPassword = QStringLiteral("Passwort für ");
inline const QString AskPassphrase = QStringLiteral("Passphrase des Schlüssels für ");
// These two end in "\n", not "\r\n" like the longer messages above.
inline const QString PasswordRefused = QStringLiteral("Der Server hat das Passwort nicht angenommen.\n");
inline const QString PassphraseRefused = QStringLiteral("Der Server hat die Anmeldung mit dem Schlüssel nicht angenommen.\n");

}  // namespace publishtexts
