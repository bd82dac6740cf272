/*
 * Maps a record's load state to a text id and loads a batch of record files for the commands.
 * RecordProblem returns 0 for a usable record, otherwise a file-not-found or invalid-file text id.
 * LoadRecordFiles normalises and loads each path in order and stops at the first record
 * RecordProblem rejects.
 */
#include "tools/RecordMessages.h"

#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "tools/TerminalText.h"

#include <filesystem>

namespace tool {

unsigned RecordProblem(const records::CECGContentsData& record) {
    // A path that exists but is not a regular file, such as a directory, counts as invalid rather
    // than missing.
    if (!platform::IsRegularFile(record.GetPath()))
        return platform::FileExists(record.GetPath()) ? kTextInvalidFile : kTextFileNotFound;
    // The record must have loaded and come from a file; any other kind is invalid.
    return record.IsLoaded() && record.GetKind() == records::RecordKind::kFromFile
               ? 0
               : kTextInvalidFile;
}

std::vector<std::unique_ptr<records::CECGContentsData>>
LoadRecordFiles(const std::vector<std::string>& files, std::string& problem) {
    std::vector<std::unique_ptr<records::CECGContentsData>> loaded;
    for (const std::string& file : files) {
        auto record = std::make_unique<records::CECGContentsData>();
        std::error_code ignored;
        record->SetPath(std::filesystem::absolute(file, ignored).lexically_normal().string());
        record->Load();
        if (const unsigned text = RecordProblem(*record)) {
            problem = TerminalField(file) + ": " + platform::LoadText(text);
            // On the first bad file, any records loaded so far are dropped and an empty vector
            // returned. Callers treat empty as failure and report problem, which reads "file:
            // text". An empty files list also returns empty, leaving problem unchanged.
            return {};
        }
        loaded.push_back(std::move(record));
    }
    return loaded;
}

} // namespace tool
