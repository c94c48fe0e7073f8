// quillmere-build --check on a project whose one page holds 4,000 and then
// 40,000 components (labels, fields, buttons, pictures, tables, menus of one
// structure, forms with their fields): the time should grow with the number
// of components, so ten times the components should take about ten times as
// long. The 4,000-component page is the anchor.
//
//   bench_bigpage [small] [large] [runs] [folder]
//
// With a folder, the two projects are written there and kept (for a profiler:
// quillmere-build --check folder/gross/bench.tpr).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "base/host.h"
#include "cli/buildtool.h"

namespace {

// The page file written as the program writes it (its records in the same
// keys), without building the page in memory first.
QByteArray pageFile(int components)
{
    QString s;
    QTextStream out(&s);
    out << "{\n  \"name\": \"Startseite\",\n  \"id\": 1,\n  \"templateName\": \"\",\n  \"components\": [\n";
    auto box = [&](const QString& name, const char* type, int i) {
        out << "    { \"name\": \"" << name << "\", \"type\": \"" << type << "\", \"top\": " << 10 + (i / 20) * 40
            << ", \"left\": " << 10 + (i % 20) * 60 << ", \"width\": 50, \"height\": 30";
    };
    out << "    { \"name\": \"Navigation\", \"type\": \"menuStructure\", \"top\": 0, \"left\": 0, \"items\": [ "
           "{ \"text\": \"Start\", \"level\": 0, \"page\": \"Startseite\" }, "
           "{ \"text\": \"Mehr\", \"level\": 1, \"page\": \"Startseite\" } ], \"menuList\": [] }";
    for (int i = 1; i < components; ++i) {
        out << ",\n";
        switch (i % 8) {
        case 0:
            box(QStringLiteral("Text%1").arg(i), "label", i);
            out << ", \"text\": \"Text " << i << "\" }";
            break;
        case 1:
            box(QStringLiteral("Eingabefeld%1").arg(i), "textField", i);
            out << " }";
            break;
        case 2:
            box(QStringLiteral("Schaltflaeche%1").arg(i), "button", i);
            out << ", \"text\": \"OK\" }";
            break;
        case 3:
            box(QStringLiteral("Bild%1").arg(i), "image", i);
            out << ", \"fileName\": \"\" }";
            break;
        case 4:
            box(QStringLiteral("Tabelle%1").arg(i), "table", i);
            out << ", \"rowCount\": 2, \"colCount\": 2, \"rows\": [ { \"cells\": [ \"a\", \"b\" ] }, "
                   "{ \"cells\": [ \"c\", \"d\" ] } ] }";
            break;
        case 5:
            box(QStringLiteral("HorizontalMenue%1").arg(i), "horizontalMenu", i);
            out << ", \"menuStructure\": \"Navigation\" }";
            break;
        case 6:
            box(QStringLiteral("Kontrollkaestchen%1").arg(i), "checkBox", i);
            out << ", \"text\": \"Ja\" }";
            break;
        default:
            box(QStringLiteral("Formular%1").arg(i), "form", i);
            out << ", \"components\": [ { \"name\": \"Feld" << i
                << "\", \"type\": \"textField\", \"top\": 2, \"left\": 2, \"width\": 40, \"height\": 20 } ] }";
            break;
        }
    }
    out << "\n  ]\n}\n";
    out.flush();
    return s.toUtf8();
}

void writeProject(const QString& dir, int components)
{
    QDir().mkpath(dir);
    QFile page(dir + "/Startseite.tpg");
    page.open(QIODevice::WriteOnly);
    page.write(pageFile(components));
    QFile project(dir + "/bench.tpr");
    project.open(QIODevice::WriteOnly);
    project.write("{\n  \"name\": \"bench\",\n  \"lastPageID\": 1,\n  \"templates\": [],\n  \"pages\": [ { \"name\": "
                  "\"Startseite\", \"fileName\": \"Startseite.tpg\", \"templateName\": \"\", \"dataMenuItemName\": "
                  "\"\", \"lastSave\": \"2024-01-01T00:00:00+01:00\" } ]\n}\n");
}

// Processor time of one --check, in milliseconds.
double checkMs(const QString& project)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::clock_t start = std::clock();
    RunBuildTool({QStringLiteral("--check"), project}, o, e);
    return 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int small = argc > 1 ? std::atoi(argv[1]) : 4000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 40000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    QTemporaryDir temporary;
    const QString folder = argc > 4 ? QString::fromLocal8Bit(argv[4]) : temporary.path();
    writeProject(folder + "/klein", small);
    writeProject(folder + "/gross", large);

    std::vector<double> smallMs, largeMs;
    for (int r = 0; r < runs; ++r) {
        smallMs.push_back(checkMs(folder + "/klein/bench.tpr"));
        largeMs.push_back(checkMs(folder + "/gross/bench.tpr"));
    }
    const double a = median(smallMs), b = median(largeMs);
    std::printf("quillmere-build --check, one page, processor time, median of %d runs\n", runs);
    std::printf("  %6d components (anchor): %10.1f ms  %8.3f ms per 1000\n", small, a, a * 1000 / small);
    std::printf("  %6d components:          %10.1f ms  %8.3f ms per 1000\n", large, b, b * 1000 / large);
    std::printf("ratio %.2f for %.0f times the components (target at most 12, linear 10)\n", b / a,
                double(large) / small);
    return 0;
}
