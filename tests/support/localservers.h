#pragma once
// Real servers for the publishing tests, each started in a folder of the test
// on 127.0.0.1 and a free port: OpenSSH's sshd (a throw-away host key, the
// test's own user keys, a configuration of its own) and a small FTP/FTPS
// server on pyftpdlib (tests/publish/ftpserver.py, with a certificate made
// for the run). The publishing benchmark uses them too. A server can be killed with all the connections it serves at
// once.

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMultiHash>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servers {

inline bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// A port nobody listens on right now.
inline int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

inline bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

inline QString userName()
{
    const passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// Every process below pid (sshd puts each connection in a session of its own,
// so a process group does not reach them).
inline QList<pid_t> descendants(pid_t pid)
{
    QMultiHash<pid_t, pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t child = pid_t(entry.toInt(&number));
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so count from its end.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        children.insert(pid_t(fields.value(1).toInt()), child);
    }
    QList<pid_t> all;
    QList<pid_t> todo{pid};
    while (!todo.isEmpty())
        for (const pid_t c : children.values(todo.takeFirst())) {
            all.append(c);
            todo.append(c);
        }
    return all;
}

// A server process in a session of its own.
class TServerProcess {
public:
    ~TServerProcess() { Kill(); }
    bool Start(const QString& program, const QStringList& args, const QString& log)
    {
        FProcess = std::make_unique<QProcess>();
        FProcess->setChildProcessModifier([] { ::setsid(); });
        FProcess->setStandardOutputFile(log);
        FProcess->setProcessChannelMode(QProcess::MergedChannels);
        FProcess->start(program, args);
        return FProcess->waitForStarted(10000);
    }
    // The server and every connection it serves, at once, as a crash or a
    // pulled cable would end them.
    void Kill()
    {
        if (!FProcess || FProcess->state() == QProcess::NotRunning)
            return;
        const pid_t pid = pid_t(FProcess->processId());
        const QList<pid_t> connections = descendants(pid);
        ::kill(-pid, SIGKILL);
        for (const pid_t c : connections)
            ::kill(c, SIGKILL);
        FProcess->waitForFinished(10000);
    }
    bool Running() const { return FProcess && FProcess->state() == QProcess::Running; }

private:
    std::unique_ptr<QProcess> FProcess;
};

inline bool waitUntil(const std::function<bool()>& ready, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!ready()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(30);
    }
    return true;
}

class TSshServer {
public:
    int Port = 0;
    QString User;
    QString Key;                // the user's key without passphrase
    QString KeyWithPassphrase;  // ... and with Passphrase
    const QString Passphrase = QStringLiteral("Kuchen mit Sahne");
    QString HostKeyFingerprint;  // as ssh-keygen -l shows it
    QString HostKeyLine;         // the key as a known_hosts line takes it ("ssh-ed25519 AAAA...")
    QString Error;

    static QString Program() { return QStringLiteral("/usr/sbin/sshd"); }
    static bool Available()
    {
        return QFile::exists(Program()) && !QStandardPaths::findExecutable(QStringLiteral("ssh-keygen")).isEmpty();
    }

    bool Start(const QString& dir)
    {
        FDir = dir;
        User = userName();
        Key = dir + QStringLiteral("/id_ed25519");
        KeyWithPassphrase = dir + QStringLiteral("/id_passphrase");
        const QString hostKey = dir + QStringLiteral("/host_ed25519");
        QByteArray out;
        if (!run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "host", "-f", hostKey}) ||
            !run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "test", "-f", Key}) ||
            !run("ssh-keygen", {"-q", "-t", "ed25519", "-N", Passphrase, "-C", "test", "-f", KeyWithPassphrase}) ||
            !run("ssh-keygen", {"-l", "-E", "sha256", "-f", hostKey + ".pub"}, &out))
            return fail(QStringLiteral("ssh-keygen failed"));
        HostKeyFingerprint = QString::fromLatin1(out.split(' ').value(1));
        const QList<QByteArray> pub = readFile(hostKey + ".pub").split(' ');
        HostKeyLine = QString::fromLatin1(pub.value(0) + ' ' + pub.value(1));
        const QByteArray authorized = readFile(Key + ".pub") + readFile(KeyWithPassphrase + ".pub");
        if (!writeFile(dir + "/authorized_keys", authorized))
            return fail(QStringLiteral("cannot write authorized_keys"));
        // sshd wants its privilege separation folder even when it is not the
        // system's sshd; the package makes it at boot, a container may lack it.
        if (::getuid() == 0 && !QDir(QStringLiteral("/run/sshd")).exists())
            QDir().mkpath(QStringLiteral("/run/sshd"));
        Port = freePort();
        const QString config = QStringLiteral(
                                   "Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile none\n"
                                   "AuthorizedKeysFile %3/authorized_keys\nPermitRootLogin yes\n"
                                   "PasswordAuthentication yes\nKbdInteractiveAuthentication no\nUsePAM no\n"
                                   "StrictModes no\nMaxStartups 50\nMaxSessions 50\n"
                                   "Subsystem sftp internal-sftp\n")
                                   .arg(Port)
                                   .arg(hostKey, dir);
        if (!writeFile(dir + "/sshd_config", config.toUtf8()))
            return fail(QStringLiteral("cannot write sshd_config"));
        return Restart();
    }

    // Starts the server again (after Kill) on the same port with the same keys.
    bool Restart()
    {
        FLogs++;
        if (!FProcess.Start(Program(), {"-D", "-e", "-f", FDir + "/sshd_config"},
                            FDir + QStringLiteral("/sshd%1.log").arg(FLogs)))
            return fail(QStringLiteral("sshd does not start"));
        if (!waitUntil([this] { return accepts(Port) || !FProcess.Running(); }) || !FProcess.Running())
            return fail(QStringLiteral("sshd does not listen: ") +
                        QString::fromLocal8Bit(readFile(FDir + QStringLiteral("/sshd%1.log").arg(FLogs))));
        return true;
    }
    void Kill() { FProcess.Kill(); }

private:
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() + '\n' : QByteArray();
    }
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    bool fail(const QString& why)
    {
        Error = why;
        return false;
    }
    QString FDir;
    int FLogs = 0;
    TServerProcess FProcess;
};

class TFtpServer {
public:
    int Port = 0;
    QString User = QStringLiteral("anna");
    QString Password = QStringLiteral("Apfelstrudel");
    QString CertificateFingerprint;  // SHA-256 of the certificate's public key, as openssl computes it
    QString Error;
    QString Script;  // ftpserver.py

    static QString Python() { return QStringLiteral("/usr/bin/python3"); }
    static bool Available()
    {
        return QFile::exists(Python()) && run(Python(), {"-c", "import pyftpdlib, OpenSSL"}) &&
               !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
    }

    // root: the user's login folder. tls: explicit TLS required, with a
    // certificate made now. extra: further options of ftpserver.py.
    bool Start(const QString& dir, const QString& root, bool tls, const QStringList& extra = {})
    {
        QStringList args{Script, "--root", root, "--user", User, "--password", Password};
        if (tls) {
            const QString cert = dir + "/cert.pem", key = dir + "/cert.key";
            if (!QFile::exists(cert) &&
                !run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                                 "-days", "2", "-subj", "/CN=localhost"}))
                return fail(QStringLiteral("openssl req failed"));
            QByteArray der;
            QProcess pubkey;
            pubkey.start("sh", {"-c", "openssl x509 -in '" + cert + "' -pubkey -noout | openssl pkey -pubin -outform der"});
            if (!pubkey.waitForFinished(30000) || pubkey.exitCode() != 0)
                return fail(QStringLiteral("openssl pkey failed"));
            der = pubkey.readAllStandardOutput();
            CertificateFingerprint =
                QStringLiteral("SHA256:") +
                QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256)
                                        .toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
            args << "--cert" << cert << "--key" << key;
        }
        args << extra;
        Port = 0;
        const QString log = dir + QStringLiteral("/ftp%1.log").arg(++FLogs);
        if (!FProcess.Start(Python(), args, log))
            return fail(QStringLiteral("ftpserver.py does not start"));
        // The server prints its port once it listens.
        if (!waitUntil([&] {
                QFile f(log);
                if (f.open(QIODevice::ReadOnly))
                    for (const QByteArray& line : f.readAll().split('\n'))
                        if (line.startsWith("PORT "))
                            Port = line.mid(5).trimmed().toInt();
                return Port > 0 || !FProcess.Running();
            }) ||
            Port <= 0) {
            QFile f(log);
            f.open(QIODevice::ReadOnly);
            return fail(QStringLiteral("ftpserver.py does not listen: ") + QString::fromLocal8Bit(f.readAll()));
        }
        return true;
    }
    void Kill() { FProcess.Kill(); }

private:
    bool fail(const QString& why)
    {
        Error = why;
        return false;
    }
    int FLogs = 0;
    TServerProcess FProcess;
};

}  // namespace servers
