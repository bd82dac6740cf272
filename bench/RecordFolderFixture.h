// A data folder of full-length records (10,000 unless the command line
// says `--records=N`) made once per benchmark run and removed at exit, and
// the process's resident memory.
#pragma once

#include "records/RecordBuilder.h"
#include "records/RecordFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline int& RecordCount() {
    static int count = 10000;
    return count;
}

// Takes `--records=N` out of the arguments before the benchmark library
// sees them.
inline void TakeRecordCount(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--records="))
            RecordCount() = std::max(1, std::atoi(argument.c_str() + 10));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

// Writes `count` records of 35 seconds into the folder.
inline void WriteRecords(const std::string& folder, int count) {
    std::vector<std::uint16_t> samples(records::kMaxSamples);
    for (int r = 0; r < count; ++r) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::uint16_t>((i * 7 + r) & 0xFFF);
        }
        const records::RecordFields fields{.recordNumber = static_cast<std::uint16_t>(r),
                                           .recordedTime = 1700000000u + 60u * r,
                                           .flags = static_cast<std::uint32_t>(r) & 0x7FFF};
        const std::string bytes = records::BuildRecordFile(fields, samples, true);
        char name[32];
        std::snprintf(name, sizeof name, "d240105%06d_%04x.ecg", r, r & 0xFFFF);
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// The folder of records, made once per run and removed at exit.
class RecordFolderFixture {
public:
    RecordFolderFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rhythmora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
        WriteRecords(m_path, RecordCount());
    }
    ~RecordFolderFixture() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

inline const std::string& Folder() {
    static const RecordFolderFixture fixture;
    return fixture.Path();
}

inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

} // namespace bench
