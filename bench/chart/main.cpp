// Laying out a bar chart of 1,000 bars, painting it as the design surface
// does and writing its page script, against the floor of painting the same
// 1,000 bars as plain rectangles with QPainter on a picture of the same size.
//
//   bench_chart [bars] [runs]

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/chartview.h"
#include "base/helpers.h"
#include "model/barchart.h"
#include "website/chartscript.h"

namespace {

// The processor time of this thread: other programs on a busy machine do not count.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The best of the runs: the figure least disturbed by the rest of the machine.
template <typename F>
double bestMs(int runs, F&& work)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const double start = cpuMs();
        work();
        best = std::min(best, cpuMs() - start);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int bars = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;

    // A wide chart as a user would draw it for many values: the bars share
    // out the width, each with its value, name and legend entry.
    TWBarChart chart(nullptr, 600, 1600, 0, 0);
    QList<TWBarChartDataItem> items;
    for (int i = 0; i < bars; ++i)
        items.append({QStringLiteral("Wert %1").arg(i + 1), double((i * 7919) % 1000) / 4,
                      MakeColor((i * 37) % 256, (i * 91) % 256, (i * 53) % 256)});
    chart.SetDataItems(items);
    chart.WBarWidth = 0;
    chart.WBarDistance = 0;

    const TChartLayout probe = chart.Layout();
    QImage picture(probe.Width, probe.Height, QImage::Format_ARGB32_Premultiplied);

    // The floor: the bars alone, each a framed and filled rectangle.
    std::vector<QRectF> rects;
    for (int i = 0; i < bars; ++i) {
        const double x = probe.chartLeft + i * (probe.newBarWidth + probe.newBarDistance);
        const double h = std::round(chart.WDoubleValues[i] / probe.stepWidthPerPixel);
        rects.push_back(QRectF(x, probe.chartBottom - h, probe.newBarWidth, h));
    }
    const double floorMs = bestMs(runs, [&] {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillRect(picture.rect(), Qt::white);
        p.setPen(Qt::black);
        for (int i = 0; i < bars; ++i) {
            p.setBrush(ToQColor(chart.WColorValues[i]));
            p.drawRect(rects[size_t(i)]);
        }
    });

    qsizetype scriptBytes = 0;
    // The generator keeps its line lists from page to page.
    TLineList script;
    double layoutMs = 1e300, paintMs = 1e300, emitMs = 1e300;
    const double chartMs = bestMs(runs, [&] {
        double t = cpuMs();
        const TChartLayout layout = chart.Layout();
        layoutMs = std::min(layoutMs, cpuMs() - t);
        t = cpuMs();
        {
            QPainter p(&picture);
            PaintChartLayout(p, layout, chart.ChartFont());
        }
        paintMs = std::min(paintMs, cpuMs() - t);
        t = cpuMs();
        script.Clear();
        AppendChartStatements(script, layout);
        scriptBytes = script.WrittenSize();
        emitMs = std::min(emitMs, cpuMs() - t);
    });

    std::printf("bar chart of %d bars on %dx%d, best processor time of %d runs\n", bars, probe.Width, probe.Height, runs);
    std::printf("  floor, %d plain rectangles:   %8.2f ms\n", bars, floorMs);
    std::printf("  layout:                        %8.2f ms\n", layoutMs);
    std::printf("  painting:                      %8.2f ms\n", paintMs);
    std::printf("  script (%lld bytes):         %8.2f ms\n", (long long)scriptBytes, emitMs);
    std::printf("  chart, all three:              %8.2f ms\n", chartMs);
    std::printf("ratio chart / floor: %.2f (target: at most 3)\n", chartMs / floorMs);
    return 0;
}
