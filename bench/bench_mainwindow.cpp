// The main window on a data folder of records (10,000, or --records=N): the
// time from creating the window to its first paint on a first start (every
// file read) and on the next one (the summaries from the cache), scrolling
// the whole list (each thumbnail drawn only when its item shows), a change
// of the search switches, opening a wave window, and the resident memory.
#include "app/ECGFramework.h"
#include "bench/RecordFolderFixture.h"
#include "records/ECGContentsData.h"
#include "ui/MainFrame.h"
#include "ui/RecordListView.h"
#include "ui/wave/RecordWindows.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The application is made on first use and never deleted. argc and argv are static because
// QApplication keeps referring to them for its whole life.
QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_mainwindow";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Viewports per scroll step: 1 draws every thumbnail; more passes over
// the list sooner (`--scroll-step=K`).
int& ScrollStep() {
    static int step = 1;
    return step;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The window made at `start` shown, filled and painted; the milliseconds
// since `start`.
double FirstPaint(ui::CMainFrame& frame, std::chrono::steady_clock::time_point start) {
    // A fixed size keeps runs comparable, and grab() forces a full paint, so the time includes the
    // first paint and not only the layout.
    frame.resize(1000, 700);
    frame.show();
    frame.RefreshList();
    frame.grab();
    return MillisecondsSince(start);
}

void BM_MainWindow(benchmark::State& state) {
    const std::string& folder = bench::Folder();
    const std::string cache = folder + ".summaries.cache";
    Application();
    for (auto _ : state) {
        // Without the cache, the first window has to read every file.
        std::filesystem::remove(cache);
        double firstStartMs = 0;
        {
            app::CECGFramework framework;
            framework.GetOptions().dirHdd = folder;
            framework.Records().SetSummaryCache(cache);
            const auto start = std::chrono::steady_clock::now();
            ui::CMainFrame frame(framework);
            firstStartMs = FirstPaint(frame, start);
            // What the window does once it shows: it writes the cache.
            QCoreApplication::processEvents();
        }
        app::CECGFramework framework;
        framework.GetOptions().dirHdd = folder;
        framework.GetOptions().maxImageListSize = 100;
        framework.Records().SetSummaryCache(cache);
        const auto start = std::chrono::steady_clock::now();
        ui::CMainFrame frame(framework);
        const double nextStartMs = FirstPaint(frame, start);
        ui::CSinora2View& list = frame.List();
        // Read before any scrolling, so it counts only the thumbnails drawn for the first paint.
        const int drawnAtStart = list.Thumbnails().DrawCount();
        const double firstPaintMb = static_cast<double>(bench::ResidentKb()) / 1024.0;

        const auto scrollStart = std::chrono::steady_clock::now();
        QScrollBar* bar = list.verticalScrollBar();
        // The step is in pixels. For example, a 600-pixel viewport with a scroll step of 1 moves
        // 600 pixels per step.
        const int step = list.viewport()->height() * ScrollStep();
        long peakKb = bench::ResidentKb();
        int steps = 0;
        // The loop runs one step past the maximum so the end of the list is always reached; the
        // scroll bar clamps larger values. For example, maximum 1000 and step 600 give 0, 600 and
        // 1200, which is clamped to 1000.
        for (int value = 0; value <= bar->maximum() + step; value += step) {
            bar->setValue(value);
            // repaint paints at once, and processEvents then runs whatever that paint queued.
            list.viewport()->repaint();
            QApplication::processEvents();
            // Reading /proc takes time, so the resident size is sampled only every 64 steps; the
            // read after the loop catches the final state.
            if (++steps % 64 == 0)
                peakKb = std::max(peakKb, bench::ResidentKb());
        }
        peakKb = std::max(peakKb, bench::ResidentKb());
        const double scrollSeconds = MillisecondsSince(scrollStart) / 1000.0;

        // Only the fast rates, then every record again.
        app::CECGOptions& options = framework.GetOptions();
        const auto filterStart = std::chrono::steady_clock::now();
        options.searchColumns = {false, false, true, false, false, false};
        list.ApplyFilter();
        const int filtered = list.RecordCount();
        options.searchColumns = {true, true, true, true, true, true};
        list.ApplyFilter();
        // The mean of the two filter applications.
        const double filterMs = MillisecondsSince(filterStart) / 2;

        framework.GetOptions().maxWaveDialog = 30;
        // Selects the last record, the same one whose window opens below.
        framework.SetSelected({framework.Records().Records().back()});
        const auto waveStart = std::chrono::steady_clock::now();
        ui::OpenRecordWindow(framework, &frame, framework.Records().Records().back());
        // Lets the new window's queued work run before the time is taken.
        QApplication::processEvents();
        const double waveMs = MillisecondsSince(waveStart);
        framework.CloseAllRecordWindows();

        state.counters["first_start_ms"] = firstStartMs;
        state.counters["next_start_ms"] = nextStartMs;
        // Read after the filter is back to all columns, so this is the full count.
        state.counters["records"] = list.RecordCount();
        state.counters["thumbnails_first_paint"] = drawnAtStart;
        state.counters["thumbnails_scrolled"] = list.Thumbnails().DrawCount();
        state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
        state.counters["filter_ms"] = filterMs;
        state.counters["wave_window_ms"] = waveMs;
        std::printf("first paint of %d records: first start %.0f ms, next start %.0f ms, %d "
                    "thumbnails drawn, resident %.1f MB\n",
                    list.RecordCount(), firstStartMs, nextStartMs, drawnAtStart, firstPaintMb);
        std::printf(
            "scrolling the whole list (%d viewport a step): %.1f s, %d thumbnails drawn, peak "
            "resident %.1f MB\n",
            ScrollStep(), scrollSeconds, list.Thumbnails().DrawCount(),
            static_cast<double>(peakKb) / 1024.0);
        std::printf("search switches applied: %.1f ms (%d of them fast); a wave window opens "
                    "in %.1f ms\n",
                    filterMs, filtered, waveMs);
    }
    // The cache file sits beside the folder, not inside it, so removing the folder at exit would
    // leave it behind.
    std::filesystem::remove(cache);
}
BENCHMARK(BM_MainWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::TakeRecordCount(argc, argv);
    // The switch is recognized only as the last argument left after `--records=` is taken out. A
    // value below 1, or one that is not a number, gives 1.
    if (argc > 1 && std::string(argv[argc - 1]).starts_with("--scroll-step=")) {
        ScrollStep() = std::max(1, std::atoi(argv[argc - 1] + 14));
        --argc;
    }
    // Set before Application() first makes the QApplication, which only happens inside the
    // benchmark.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
