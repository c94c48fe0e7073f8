// Publishing the 500-page benchmark site (about 1,500 files) to a local SFTP
// server (OpenSSH's sshd on 127.0.0.1), against the curl tool sending the
// same files over one connection: first the whole site, then after one page
// changed (the manifest comparison included) against curl sending just the
// changed files. Each figure is the median of several runs taken in turns;
// each ratio is the median of the ratios of the runs paired so, which a
// machine busy with other work disturbs least.
//
//   bench_publish [pages] [runs]

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "../../tests/support/localservers.h"
#include "../common/benchproject.h"
#include "base/host.h"
#include "publish/destination.h"
#include "publish/manifest.h"
#include "publish/publisher.h"
#include "publish/siteplan.h"
#include "website/builder.h"

namespace {

// Sorts a copy and takes the element at size/2: for {3, 1, 2, 4} that is 3, the upper of the two
// middles; an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Lists paths relative to site from all subdirectories, sorted, so curl gets them in a fixed
// order.
QStringList siteFiles(const QString& site)
{
    QStringList files;
    QDirIterator it(site, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(site.size() + 1));
    files.sort();
    return files;
}

// Milliseconds for one curl process sending files (relative to site) into remote.
double curlSend(const servers::TSshServer& ssh, const QString& home, const QString& site, const QString& remote,
                const QStringList& files)
{
    // The config reaches curl on standard input; with nothing after the colon the password is
    // empty, and the key file does the authenticating.
    QString config = QStringLiteral("silent\nshow-error\nftp-create-dirs\nuser = \"%1:\"\nkey = \"%2\"\npubkey = \"\"\n")
                         .arg(ssh.User, ssh.Key);
    // One url and upload-file pair per file, all in one curl process; remote follows the port
    // directly, so it must begin with a slash.
    for (const QString& f : files)
        config += QStringLiteral("url = \"sftp://127.0.0.1:%1%2/%3\"\nupload-file = \"%4/%3\"\n")
                      .arg(ssh.Port)
                      .arg(remote, f, site);
    QProcess curl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);  // its known hosts file, as the publisher checks the key too
    curl.setProcessEnvironment(env);
    QElapsedTimer t;
    // The timer includes starting the curl process, which every send pays.
    t.start();
    // "-K -" makes curl read the config from standard input, which closeWriteChannel then ends.
    curl.start("curl", {"-K", "-"});
    curl.write(config.toUtf8());
    curl.closeWriteChannel();
    // Waits up to ten minutes; a timeout or a nonzero exit code ends the whole benchmark.
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e6;
}

// Times one RunPublish call, exits on failure, and when sent is given stores the number of files
// sent in it.
double publish(const TPublishJob& job, int* sent = nullptr)
{
    QElapsedTimer t;
    t.start();
    const TPublishResult r = RunPublish(job);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!r.Ok()) {
        std::fprintf(stderr, "publish failed: %s\n", qPrintable(r.Message));
        std::exit(1);
    }
    if (sent)
        *sent = r.Sent;
    return ms;
}

void changePage(int run)
{
    // The first component of the seventh page, cast as a label; putting the run number in its text
    // makes every run change the built page.
    auto* label = static_cast<TWLabel*>(Project().PageList[6]->PageComponents[0]);
    label->WText = QStringLiteral("Geändert in Lauf %1").arg(run);
    // Rebuilds the site so its files reflect the change before the second scan compares them.
    if (!BuildWebsite(false)) {
        std::fprintf(stderr, "build failed\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 500;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    // Checked first, so no server is started when the tools are missing.
    if (!servers::TSshServer::Available() || QStandardPaths::findExecutable("curl").isEmpty()) {
        std::fprintf(stderr, "needs sshd, ssh-keygen and curl (scripts/install-deps.sh)\n");
        return 1;
    }
    THeadlessHost host;
    SetHost(&host);
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    QDir().mkpath(home + "/.ssh");
    QDir().mkpath(dir.path() + "/ssh");
    servers::TSshServer ssh;
    if (!ssh.Start(dir.path() + "/ssh")) {
        std::fprintf(stderr, "sshd: %s\n", qPrintable(ssh.Error));
        return 1;
    }
    // A known-hosts entry in the [host]:port form used for a non-default port; both the publisher
    // and curl check the server key against this file.
    const QString knownHosts = home + "/.ssh/known_hosts";
    {
        QFile f(knownHosts);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[127.0.0.1]:%1 %2\n").arg(ssh.Port).arg(ssh.HostKeyLine).toUtf8());
    }

    const QString project = dir.path() + "/project";
    benchsite::MakeProject(project, pages, 50);
    if (!BuildWebsite(false)) {
        std::fprintf(stderr, "build failed\n");
        return 1;
    }
    const QString site = project + "/website";
    const QStringList files = siteFiles(site);
    qint64 bytes = 0;
    for (const QString& f : files)
        bytes += QFileInfo(site + '/' + f).size();

    const QString remote = dir.path() + "/remote/site";
    const QString curlRemote = dir.path() + "/remote/curl";
    TPublishJob job;
    job.SiteDir = site;
    job.ProjectDir = project;
    QString error;
    ParsePublishUrl(QStringLiteral("sftp://%1@127.0.0.1:%2%3").arg(ssh.User).arg(ssh.Port).arg(remote),
                    job.Transfer.Destination, error);
    job.Transfer.Destination.KeyFile = ssh.Key;
    job.Transfer.KnownHosts = knownHosts;
    // The manifest path is looked up once, so each full run can delete the file and start with
    // nothing to compare against.
    const QString manifest = TPublishManifest(project, job.Transfer.Destination).FilePath();

    QList<double> full, curlFull, one, curlOne;
    int sentOne = 0;
    QStringList changed;
    for (int r = 0; r < runs; ++r) {
        // Clearing both the remote copy and the manifest makes every run in this loop a full
        // publish.
        QDir(remote).removeRecursively();
        QFile::remove(manifest);
        full.append(publish(job));
        QDir(curlRemote).removeRecursively();
        curlFull.append(curlSend(ssh, home, site, curlRemote, files));
    }
    // Twice as many one-page runs; each starts from the remote state the previous run left, so the
    // publisher sends only what its manifest comparison finds changed.
    for (int r = 0; r < runs * 2; ++r) {
        TSiteFiles before, after;
        ScanSite(site, before, error);
        changePage(r);
        ScanSite(site, after, error);
        changed.clear();
        // A file counts as changed when it is new or its scanned value differs; a file that is
        // gone after the build does not appear.
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != *it)
                changed.append(it.key());
        // sentOne and changed keep only the last run's counts, and those are what the report
        // prints.
        one.append(publish(job, &sentOne));
        // curl sends into curlRemote, which still holds the last full copy.
        curlOne.append(curlSend(ssh, home, site, curlRemote, changed));
    }
    ssh.Kill();

    // Divides run i of ours by run i of theirs, so both lists must have the same length.
    const auto ratios = [](const QList<double>& ours, const QList<double>& theirs) {
        QList<double> r;
        for (int i = 0; i < ours.size(); ++i)
            r.append(ours[i] / theirs[i]);
        return median(r);
    };
    const double f = median(full), cf = median(curlFull), o = median(one), co = median(curlOne);
    std::printf("publish: %d pages, %lld files, %.1f MB, to sshd on 127.0.0.1 (median of %d and %d runs)\n", pages,
                static_cast<long long>(files.size()), bytes / 1e6, runs, runs * 2);
    std::printf("  full publish:                         %8.1f ms\n", f);
    std::printf("  curl, the same files, one connection: %8.1f ms\n", cf);
    std::printf("  one page changed, publish:            %8.1f ms  (%d files sent)\n", o, sentOne);
    std::printf("  curl, the changed files:              %8.1f ms  (%lld files)\n", co,
                static_cast<long long>(changed.size()));
    // The targets are only printed; the exit status does not depend on them.
    std::printf("ratio full publish / curl: %.2f (target: at most 1.5); ratio one-page publish / curl: %.2f (target: at most 2)\n",
                ratios(full, curlFull), ratios(one, curlOne));
    Project().Clear2();
    return 0;
}
