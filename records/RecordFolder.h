// Which files of a data folder are records: the record list of a folder as
// the main window fills it, each record read once, checked and kept as a
// summary (its samples are read when a view needs them).
#pragma once

#include "records/RecordList.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace records {

// The identity, size and times of a file: what is known of its record
// stays true while they stay the same. The inode catches what the clock's
// coarse ticks may not: every save of a record is a new file renamed into
// place.
struct FileStamp {
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The records a folder held when it was last gathered, by file name, each
// with its file's stamp: a gathering takes such a record again without
// reading its file while the stamp is unchanged.
class CFolderSummaries {
public:
    struct Entry {
        FileStamp stamp;
        RecordRef record;
    };

    const std::string& Folder() const { return m_strFolder; }
    // Forgets everything: the summaries of another folder start empty.
    void Reset(std::string folder);
    const std::unordered_map<std::string, Entry>& Entries() const { return m_entries; }
    // Replaces every entry, as a gathering found them; Changed() tells
    // whether any entry came, went or changed since the last MarkSaved.
    void Replace(std::unordered_map<std::string, Entry> entries);
    void Put(std::string name, Entry entry);
    bool Changed() const { return m_bChanged; }
    void MarkSaved() { m_bChanged = false; }

private:
    std::string m_strFolder;
    std::unordered_map<std::string, Entry> m_entries;
    bool m_bChanged = false;
};

// One record per file of the folder (one level, enumeration order; folders,
// links to folders, devices, FIFOs and the temporary files of saves are
// skipped) that passes IsValidFile, loaded as a summary: each file is read
// once. With `known`, a file whose stamp is unchanged gives the record
// known for it without being read, and `known` is brought up to date. A
// folder that cannot be read gives an empty list. Files are read on all
// cores.
RecordPtrs GatherRecordFolder(const std::string& folder, CFolderSummaries* known = nullptr);

} // namespace records
