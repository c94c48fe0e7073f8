// The memory a rich-text area takes for its side file: a 10 MB RTF file
// (paragraphs of German text with bold, italic, coloured and larger words, as
// a word processor writes them) loaded into the classic area the way the
// editor loads a side file. Printed: the peak memory the load adds, against
// the file's size (the anchor). Each load runs in a process of its own, so
// that its peak is its own.
//
//   bench_rtfmemory [megabytes] [runs]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "base/host.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"

namespace {

QByteArray rtfFile(qint64 size)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Times New "
                     "Roman;}}{\\colortbl ;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs24\\cf1 ";
    static const char* const words[] = {"Kaffee", "und", "Kuchen", "am", "Marktplatz", "gibt", "es", "jeden",
                                        "Tag", "frisch", "aus", "der", "B\\'e4ckerei", "gro\\'dfe", "Auswahl"};
    int n = 0;
    while (rtf.size() < size) {
        for (int w = 0; w < 60; ++w, ++n) {
            switch (n % 23) {
            case 3: rtf += "\\b "; rtf += words[n % 15]; rtf += "\\b0 "; break;
            case 9: rtf += "\\i "; rtf += words[n % 15]; rtf += "\\i0 "; break;
            case 15: rtf += "\\cf2 "; rtf += words[n % 15]; rtf += "\\cf1 "; break;
            case 20: rtf += "\\f1\\fs32 "; rtf += words[n % 15]; rtf += "\\f0\\fs24 "; break;
            default: rtf += words[n % 15]; rtf += ' '; break;
            }
        }
        rtf += "\\par\r\n";
    }
    return rtf + '}';
}

qint64 peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The child: loads the side file of area Text1 on page Startseite in the
// project folder as the editor does, and prints the kilobytes its peak grew by.
int load(const QString& projectDir)
{
    THeadlessHost host;
    host.EchoToStderr = false;
    SetHost(&host);
    Project().FileDir = projectDir;
    TWHTMLPage page;
    page.WName = QStringLiteral("Startseite");
    auto* area = static_cast<TWText*>(page.CreateComponent(wotText, &page, 10, 10, 400, 300, false));
    area->WName = QStringLiteral("Text1");
    const qint64 before = peakKb();
    LoadSideFile(area);
    const qint64 after = peakKb();
    if (!host.Messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(host.Messages.join('\n')));
        return 1;
    }
    std::printf("%lld %d\n", after - before, area->Content.Length());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--load") == 0)
        return load(QString::fromLocal8Bit(argv[2]));

    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("rtf"));
    const QString file = dir.filePath("rtf/Startseite_Text1.rtf");
    const QByteArray rtf = rtfFile(qint64(megabytes * 1024 * 1024));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(rtf);
    }
    std::vector<double> peaks;
    QString characters;
    for (int r = 0; r < runs; ++r) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--load", dir.path()});
        child.waitForFinished(-1);
        const QStringList out = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
        if (child.exitCode() != 0 || out.size() < 2) {
            std::printf("the load failed\n");
            return 1;
        }
        peaks.push_back(out[0].toDouble() * 1024);
        characters = out[1].trimmed();
    }
    std::sort(peaks.begin(), peaks.end());
    const double peak = peaks[peaks.size() / 2];
    std::printf("RTF side file of %.1f MB (anchor), %s characters of text, median of %d loads\n",
                double(rtf.size()) / 1048576, qPrintable(characters), runs);
    std::printf("  peak memory the load adds: %.1f MB\n", peak / 1048576);
    std::printf("ratio %.2f bytes of memory per byte of RTF (target at most 10)\n", peak / double(rtf.size()));
    return 0;
}
