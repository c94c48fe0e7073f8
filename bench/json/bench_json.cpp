// Reads and writes a page-shaped document of about 5 MB with TJSON, and parses and
// dumps the same text with nlohmann::ordered_json in the same run, in memory and
// through files. Prints the best of several runs and the ratio TJSON / nlohmann.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/tjson.h"

namespace {

// 6000 components of 25 keys each; the document's size is measured and printed rather than fixed
// here.
constexpr int Components = 6000;
// BestMs runs each timed body this many times and keeps the fastest.
constexpr int Repetitions = 7;

// 25 keys a component, like the label records of a page file.
void BuildPage(TJSON& doc)
{
    doc.AddString("name", "Startseite");
    doc.AddInteger("id", 1);
    doc.AddString("templateName", "");
    doc.AddString("title", "Willkommen auf der Startseite");
    // Opens the array that holds the component objects; the last SetPrevContainer after the loop
    // leaves it again.
    doc.AddObjectArray("components");
    for (int i = 0; i < Components; ++i) {
        const QString n = QString::number(i);
        // An empty name suits an element of the array; the keys that follow go into this object
        // until the SetPrevContainer calls below.
        doc.AddObject("");
        doc.AddString("name", "Textfeld" + n);
        doc.AddString("type", "label");
        doc.AddInteger("top", 10 + i % 700);
        doc.AddInteger("left", 20 + i % 300);
        doc.AddInteger("width", 120 + i % 50);
        doc.AddInteger("height", 24);
        // Carries non-ASCII letters, quotes, a newline, a tab and a backslash, so both writers
        // must escape text.
        doc.AddString("text", "Gr\u00fc\u00dfe aus \"K\u00f6ln\" \u2013 Zeile " + n +
                                  "\nmit Tabulator\tund Pfad C:\\Daten/Seiten, " +
                                  "\u00c4rger \u00fcber \u00d6ffnungszeiten " + n);
        doc.AddString("fonts", "Arial, Helvetica, sans-serif");
        doc.AddBoolean("autoSize", i % 3 == 0);
        doc.AddString("linkURL", "https://www.example.org/seiten/seite" + n + ".htm?a=1&b=2");
        doc.AddString("backgroundColor", "FFFFFF");
        doc.AddInteger("hAlign", i % 3);
        doc.AddInteger("vAlign", i % 2);
        doc.AddBoolean("wordWrap", true);
        doc.AddFloat("borderWidthLeft", 0.5);
        // Cycles through 0, 1.25, 2.5 and 3.75.
        doc.AddFloat("borderWidthRight", 1.25 * (i % 4));
        doc.AddInteger("borderUnit", 1);
        doc.AddString("textColor", "1F2E3D");
        doc.AddFloat("fontSize", 10 + (i % 9) * 0.5);
        doc.AddInteger("fontSizeUnit", 3);
        doc.AddBoolean("bold", i % 2 == 0);
        doc.AddBoolean("cursive", false);
        doc.AddBoolean("underline", i % 5 == 0);
        // When i % 7 == 6 this gives 1/7, which has no short decimal form, so number formatting is
        // exercised.
        doc.AddFloat("opacity", 1.0 / (1 + i % 7));
        doc.AddStringArray("classes");
        // Elements of the string array take empty names.
        doc.AddString("", "rahmen");
        doc.AddString("", "schrift-" + n);
        doc.AddString("", "\u00fcberschrift");
        // The first call leaves the classes array and the second leaves the component object, so
        // the next AddObject lands in the components array again.
        doc.SetPrevContainer();
        doc.SetPrevContainer();
    }
    doc.SetPrevContainer();
}

double BestMs(const std::function<void()>& run)
{
    // Starts above any possible time, so the first run always becomes the best.
    double best = 1e300;
    for (int i = 0; i < Repetitions; ++i) {
        // A fresh timer each repetition, so only run() lies between start and reading.
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

std::string ReadFile(const std::string& fn)
{
    std::ifstream in(fn, std::ios::binary);
    // Reads the whole file in binary mode; if the file cannot be opened, the result is an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Report(const char* what, double tjson, double nlohmann)
{
    std::printf("%-30s TJSON %8.2f ms   nlohmann %8.2f ms   ratio TJSON/nlohmann %.2f\n", what, tjson,
                nlohmann, tjson / nlohmann);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    TJSON page;
    BuildPage(page);
    // The text both libraries work from in every phase; its count of CRLF pairs is printed as the
    // number of lines.
    const QString text = page.GetJSONString(false);
    const QByteArray utf8 = text.toUtf8();
    // nlohmann parses this UTF-8 copy, so both sides start from the same characters.
    const std::string bytes(utf8.constData(), size_t(utf8.size()));
    std::printf("document: %d components, %.2f MB UTF-8, %lld lines\n", Components, utf8.size() / 1e6,
                (long long)text.count(QLatin1String("\r\n")));

    {
        TJSON check;
        // Checked before any timing: the text must parse and be written back identical, or the
        // figures would compare different work.
        if (!check.SetJSONString(text) || check.GetJSONString(false) != text) {
            std::fprintf(stderr, "TJSON does not read back its own text\n");
            return 1;
        }
    }

    QTemporaryDir dir;
    const QString source = dir.filePath("seite.tpg");
    const QString target = dir.filePath("kopie.tpg");
    if (!page.Save(source)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }
    const std::string sourceName = source.toStdString();
    const std::string targetName = target.toStdString();

    size_t sink = 0;  // keeps the results alive
    const double tjsonRead = BestMs([&] {
        TJSON doc;
        // The bool result of SetJSONString adds 0 or 1 to sink.
        sink += doc.SetJSONString(text);
    });
    const double nlohmannRead = BestMs([&] { sink += nlohmann::ordered_json::parse(bytes).size(); });
    // Both documents are parsed once outside the timers, so the write phases time only writing.
    TJSON readDoc;
    readDoc.SetJSONString(text);
    const auto readJson = nlohmann::ordered_json::parse(bytes);
    const double tjsonWrite = BestMs([&] { sink += size_t(readDoc.GetJSONString(false).size()); });
    // dump(2) writes indented text, so nlohmann also produces formatted output.
    const double nlohmannWrite = BestMs([&] { sink += readJson.dump(2).size(); });
    const double tjsonMemory = BestMs([&] {
        TJSON doc;
        doc.SetJSONString(text);
        sink += size_t(doc.GetJSONString(false).size());
    });
    const double nlohmannMemory = BestMs([&] {
        const auto doc = nlohmann::ordered_json::parse(bytes);
        sink += doc.dump(2).size();
    });
    // Each run loads the source file and saves to the target, overwriting the previous run's copy.
    const double tjsonFiles = BestMs([&] {
        TJSON doc;
        doc.Load(source);
        sink += doc.Save(target);
    });
    const double nlohmannFiles = BestMs([&] {
        const auto doc = nlohmann::ordered_json::parse(ReadFile(sourceName));
        const std::string out = doc.dump(2);
        // The temporary stream closes at the end of this statement, so flushing to the file falls
        // inside the timed run.
        std::ofstream(targetName, std::ios::binary).write(out.data(), std::streamsize(out.size()));
        sink += out.size();
    });

    std::printf("best of %d runs:\n", Repetitions);
    Report("read (parse)", tjsonRead, nlohmannRead);
    Report("write (dump)", tjsonWrite, nlohmannWrite);
    Report("read + write in memory", tjsonMemory, nlohmannMemory);
    Report("read + write through files", tjsonFiles, nlohmannFiles);
    // The exit status is 0 when any result reached sink and 1 otherwise, so the accumulated sizes
    // are used.
    return sink == 0;
}
