// Gathering a data folder of full-length records (10,000, or --records=N):
// the time a warm-cache refill of the record list takes beside a plain read
// of the same files, a refill that finds every file unchanged, and the
// memory the listed records hold.
#include "bench/RecordFolderFixture.h"
#include "records/RecordFolder.h"
#include "records/RecordList.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::Folder;
using bench::ResidentKb;

// What `find FOLDER -exec cat {} +` does with the bytes: every file read
// once, one after the other, nothing checked.
std::size_t ReadEveryFile(const std::string& folder) {
    std::size_t total = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    std::array<char, 64 * 1024> buffer;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const int fd = ::open((folder + "/" + entry->d_name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += static_cast<std::size_t>(got);
        ::close(fd);
    }
    ::closedir(dir);
    return total;
}

// Runs first, before any other benchmark has grown the heap.
void BM_ResidentGrowthOfListedFolder(benchmark::State& state) {
    const std::string& folder = Folder();
    for (auto _ : state) {
        const long before = ResidentKb();
        records::RecordPtrs list = records::GatherRecordFolder(folder);
        const long after = ResidentKb();
        benchmark::DoNotOptimize(list.data());
        const double growthMb = static_cast<double>(after - before) / 1024.0;
        state.counters["records"] = static_cast<double>(list.size());
        state.counters["rss_growth_MB"] = growthMb;
        std::printf("resident growth holding %zu listed records: %.1f MB\n", list.size(), growthMb);
    }
}
BENCHMARK(BM_ResidentGrowthOfListedFolder)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RawReadOfFolder(benchmark::State& state) {
    const std::string& folder = Folder();
    ReadEveryFile(folder); // warm the page cache
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = ReadEveryFile(folder);
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RawReadOfFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the list command does: every file read and checked, the records
// filtered and sorted.
void BM_GatherFolder(benchmark::State& state) {
    const std::string& folder = Folder();
    records::RecordPtrs list = records::GatherRecordFolder(folder); // warm the page cache
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
        list = records::GatherRecordFolder(folder);
        records::SortByDescendingKey(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["records"] = static_cast<double>(list.size());
}
BENCHMARK(BM_GatherFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// A refill of the window's list after an import: every file unchanged
// since the last one is taken again without being read.
void BM_RefillUnchangedFolder(benchmark::State& state) {
    const std::string& folder = Folder();
    records::CFolderSummaries known;
    known.Reset(folder);
    records::RecordPtrs list = records::GatherRecordFolder(folder, &known);
    for (auto _ : state) {
        list = records::GatherRecordFolder(folder, &known);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["records"] = static_cast<double>(list.size());
}
BENCHMARK(BM_RefillUnchangedFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    bench::TakeRecordCount(argc, argv);
    // `--make-folder=DIR`: only writes the records into DIR, for timing the
    // command line against a plain read (bench/list_vs_read.py).
    if (argc == 2 && std::string(argv[1]).starts_with("--make-folder=")) {
        bench::WriteRecords(argv[1] + 14, bench::RecordCount());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
