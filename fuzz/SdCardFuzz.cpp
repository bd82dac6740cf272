// An SD card's recorder folder of any names and contents (files, folders,
// links, named pipes) copied as the SD import copies it: the card is only
// read, the data folder gets exactly the recordings of the card's valid
// record files, each once, under a record file name, and nothing else.
#include "CardImage.h"
#include "FuzzSupport.h"

#include "device/workflow/FakeWorkerHost.h"
#include "device/workflow/SdCopy.h"
#include "platform/Files.h"
#include "records/ECGContentsData.h"
#include "records/RecordEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

constexpr std::size_t kMaxNameBytes = 255;

// A name the file system takes: no '/' or NUL inside, not "." or "..".
std::string UsableName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\0', '_');
    name.resize(std::min(name.size(), kMaxNameBytes));
    return name == "." || name == ".." ? std::string() : name;
}

// Makes the entry; false when its name is taken or unusable.
bool MakeEntry(const std::string& folder, const fuzz::CardEntry& entry) {
    const std::string name = UsableName(entry.name);
    if (name.empty())
        return false;
    const std::string path = platform::JoinPath(folder, name);
    if (platform::FileExists(path))
        return false;
    switch (entry.kind) {
    case fuzz::EntryKind::File:
        return platform::WriteNewFileAtomic(path, entry.content);
    case fuzz::EntryKind::Folder:
        return platform::CreateOneFolder(path);
    case fuzz::EntryKind::Link:
        // Only to a neighbour: the target must not leave the card.
        return ::symlink(UsableName(entry.content).c_str(), path.c_str()) == 0;
    case fuzz::EntryKind::Pipe:
        return ::mkfifo(path.c_str(), 0600) == 0;
    }
    return false;
}

bool IsValidRecord(const std::string& path) {
    records::CECGContentsData record;
    record.SetPath(path);
    record.Load();
    return record.IsLoaded() && record.IsValidFile();
}

// The recording a file holds (header and samples; the memo is not part of
// it).
std::string Recording(const std::string& path) {
    return std::string(records::RecordingPart(platform::ReadWholeFile(path, 1 << 20).value_or("")));
}

// The recordings of the card's valid record files, as the SD import picks
// them: names ending in ".ecg" after at least one character.
std::set<std::string> CardRecordings(const std::string& folder) {
    std::set<std::string> recordings;
    for (const std::string& name : platform::FolderEntries(folder)) {
        const std::string path = platform::JoinPath(folder, name);
        if (name.size() > 4 && name.ends_with(".ecg") && IsValidRecord(path))
            recordings.insert(Recording(path));
    }
    return recordings;
}

std::set<std::string> Listing(const std::string& folder) {
    const std::vector<std::string> names = platform::FolderEntries(folder);
    return {names.begin(), names.end()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder scratch;
    scratch.Clear();
    const fuzz::CardImage card = fuzz::DecodeCard(fuzz::Text(data, size));

    const std::string mount = platform::JoinPath(scratch.Path(), "card");
    const std::string source = device::RecorderFolder(mount, card.dirSd);
    FUZZ_CHECK(source.starts_with(mount + "/") && source.ends_with("/"));
    // A setting may name any folder; only one below the card is made here.
    const std::string normal = std::filesystem::path(source).lexically_normal().string();
    if (!normal.starts_with(mount + "/") || !platform::CreateFolderTree(source))
        return 0;
    const std::string dataFolder = platform::JoinPath(scratch.Path(), "data");
    platform::CreateOneFolder(dataFolder);
    for (const fuzz::CardEntry& entry : card.entries)
        MakeEntry(source, entry);
    const std::set<std::string> cardBefore = Listing(source);
    const std::set<std::string> expected = CardRecordings(source);

    testsupport::FakeWorkerHost host;
    device::SdCopyPlan plan;
    const int listed = device::BuildSdFileList(source, dataFolder, host, plan);
    FUZZ_CHECK(listed == static_cast<int>(plan.files.size()));
    if (listed > 0) {
        device::CSdCopyWorker worker(host, "%d / %d", plan);
        worker.Run();
    }

    FUZZ_CHECK(Listing(source) == cardBefore);
    std::set<std::string> copied;
    for (const std::string& name : platform::FolderEntries(dataFolder)) {
        const std::string path = platform::JoinPath(dataFolder, name);
        FUZZ_CHECK(name.ends_with(".ecg") && !name.starts_with("."));
        FUZZ_CHECK(IsValidRecord(path));
        FUZZ_CHECK(copied.insert(Recording(path)).second);
    }
    FUZZ_CHECK(copied == expected);
    FUZZ_CHECK(host.added.size() == copied.size());
    return 0;
}
