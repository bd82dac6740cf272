#include "records/RecordFolder.h"

#include "platform/AppLog.h"
#include "platform/Files.h"
#include "platform/UniqueFd.h"
#include "platform/Utf8Text.h"
#include "records/ParallelFor.h"

#include <fcntl.h>

#include <array>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace records {

namespace {

class DirHandle {
public:
    explicit DirHandle(const std::string& path) : m_dir(::opendir(path.c_str())) {}
    ~DirHandle() {
        if (m_dir != nullptr) {
            ::closedir(m_dir);
        }
    }
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
    DIR* Get() const { return m_dir; }

private:
    DIR* m_dir;
};

// Only regular files can be records. A symbolic link counts as what it points
// to, so a link to a folder is skipped like the folder itself. Leaving out
// devices and FIFOs here also keeps the check from opening them at all.
bool IsFileEntry(const dirent& entry, const std::string& path) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileStamp StampOf(const struct stat& st) {
    constexpr std::int64_t kNsPerSecond = 1000000000;
    return FileStamp{static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
                     st.st_mtim.tv_sec * kNsPerSecond + st.st_mtim.tv_nsec,
                     st.st_ctim.tv_sec * kNsPerSecond + st.st_ctim.tv_nsec};
}

// What one file of the folder gave.
struct Found {
    FileStamp stamp;
    RecordRef record;
};

// Reads and checks one file; no record for a file that is no record. A
// record file that cannot be read, or is damaged, is written to the
// application log (the load says what it found).
Found ReadRecordFile(const std::string& path) {
    Found found;
    const platform::CUniqueFd fd(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (platform::EndsWithNoCase(path, "ecg"))
            platform::LogAppEvent(platform::AppEvent::Record,
                                  path + ": left out of the list, cannot be opened (" +
                                      platform::ErrorText(errno) + ")");
        return found;
    }
    found.stamp = StampOf(st);
    std::array<std::uint8_t, kMaxRecordFileSize> buf;
    const auto got = platform::ReadUpTo(fd.Get(), buf);
    if (!got) {
        return found;
    }
    const std::span<const std::uint8_t> bytes(buf.data(), *got);
    auto record = std::make_shared<CECGContentsData>();
    record->SetPath(path);
    const RecordFault fault = record->LoadSummary(bytes);
    if (record->WasValidFile()) {
        if (fault != RecordFault::kNone)
            platform::LogAppEvent(platform::AppEvent::Record,
                                  path + ": listed, but " + std::string(RecordFaultText(fault)));
        found.record = std::move(record);
    } else if (fault != RecordFault::kNotRecordName) {
        platform::LogAppEvent(platform::AppEvent::Record, path + ": left out of the list, " +
                                                              std::string(RecordFaultText(fault)));
    }
    return found;
}

} // namespace

void CFolderSummaries::Reset(std::string folder) {
    m_strFolder = std::move(folder);
    m_entries.clear();
    m_bChanged = true;
}

void CFolderSummaries::Replace(std::unordered_map<std::string, Entry> entries) {
    if (entries.size() != m_entries.size()) {
        m_bChanged = true;
    } else {
        for (const auto& [name, entry] : entries) {
            const auto old = m_entries.find(name);
            if (old == m_entries.end() || old->second.stamp != entry.stamp ||
                old->second.record != entry.record) {
                m_bChanged = true;
                break;
            }
        }
    }
    m_entries = std::move(entries);
}

void CFolderSummaries::Put(std::string name, Entry entry) {
    m_entries.insert_or_assign(std::move(name), std::move(entry));
    m_bChanged = true;
}

RecordPtrs GatherRecordFolder(const std::string& folder, CFolderSummaries* known) {
    RecordPtrs records;
    if (folder.empty()) {
        return records;
    }
    std::vector<std::string> names;
    {
        const DirHandle dir(folder);
        if (dir.Get() == nullptr) {
            return records;
        }
        while (const dirent* entry = ::readdir(dir.Get())) {
            const std::string_view name = entry->d_name;
            // A save's temporary file is never a record of its own, even
            // when it holds a complete copy.
            if (name == "." || name == ".." || platform::TemporaryTarget(name)) {
                continue;
            }
            if (IsFileEntry(*entry, platform::JoinPath(folder, name))) {
                names.emplace_back(name);
            }
        }
    }

    // Each slot is filled by one thread; the slots keep the enumeration
    // order.
    std::vector<Found> found(names.size());
    ParallelFor(names.size(), [&](std::size_t i) {
        const std::string path = platform::JoinPath(folder, names[i]);
        if (known != nullptr) {
            const auto entry = known->Entries().find(names[i]);
            struct stat st {};
            if (entry != known->Entries().end() && ::stat(path.c_str(), &st) == 0 &&
                S_ISREG(st.st_mode) && StampOf(st) == entry->second.stamp) {
                found[i] = {entry->second.stamp, entry->second.record};
                return;
            }
        }
        found[i] = ReadRecordFile(path);
    });

    std::unordered_map<std::string, CFolderSummaries::Entry> entries;
    records.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].record == nullptr) {
            continue;
        }
        records.push_back(found[i].record);
        if (known != nullptr) {
            entries.emplace(std::move(names[i]),
                            CFolderSummaries::Entry{found[i].stamp, std::move(found[i].record)});
        }
    }
    if (known != nullptr) {
        known->Replace(std::move(entries));
    }
    return records;
}

} // namespace records
