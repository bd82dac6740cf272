/*
 * Copies and deletes record files, and tells whether a path still holds a loadable record or names
 * an existing path. Copy and delete both open the file as a CECGContentsData first, refuse
 * anything that is not a valid record, and answer with a RecordFileResult code. A copy loads the
 * record fully and reads the source bytes. It then makes the target folder and hands
 * EnterRecordFile a function that builds each candidate name. That call's outcome is mapped back
 * to a result code, with out-of-space and quota errors reported apart.
 */
#include "records/RecordFileOps.h"

#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/Utf8Text.h"
#include "records/ECGContentsData.h"
#include "records/RecordEntry.h"
#include "records/RecordTime.h"

#include <unistd.h>

#include <cerrno>

namespace records {

namespace {

// The record's analysis class is added to this base to pick the text resource whose first
// character goes into a time-named copy's name.
constexpr unsigned kTextAnalysisMessage = 62020;
// A record file is a few kilobytes; anything far larger is not copied whole
// into memory.
constexpr std::size_t kMaxCopyBytes = 16 * 1024 * 1024;

// The first character (not byte) of the text, made safe for a file name.
std::string FirstCharacter(const std::string& text) {
    const std::string first(platform::CutToCharacters(text, 1));
    // A slash would add a folder level to the name and a NUL would cut it short, so either becomes
    // an underscore.
    return first == "/" || first == std::string(1, '\0') ? "_" : first;
}

} // namespace

int CopyRecordFile(const std::string& source, const std::string& folder, bool skipIfPresent,
                   bool nameByTime, std::string& newPath) {
    if (source.empty() || folder.empty())
        return kRecordFileNoPath;

    CECGContentsData record;
    record.SetPath(source);
    // A record that fails to load is refused as well, not only one that fails the file check.
    record.Load();
    if (!record.IsLoaded() || !record.IsValidFile())
        return kRecordFileNotRecord;

    const std::string name = platform::BaseName(source);
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    // For the source "/d/a.ecg" the stem is "a" and the extension ".ecg"; a name without a dot
    // keeps all of it as the stem and gets no extension.
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string mark =
        nameByTime ? FirstCharacter(platform::LoadText(
                         kTextAnalysisMessage + static_cast<unsigned>(record.GetAnalysisClass())))
                   : std::string();
    // A taken name is followed by the next second of the recording time, or
    // by a number after the source's name: the same pattern either way.
    auto nameFor = [&](int k) {
        if (nameByTime)
            return FormatRecordTime(record.GetRecordTime() + k, true) + "_" + mark + extension;
        // k counts the attempts: 0 gives "a.ecg" and 2 gives "a_2.ecg"; when naming by time, k
        // seconds are added to the recording time before formatting.
        return k == 0 ? stem + extension : stem + "_" + std::to_string(k) + extension;
    };

    const std::optional<std::string> bytes = platform::ReadWholeFile(source, kMaxCopyBytes);
    if (!bytes)
        return kRecordFileCopyFailed;
    platform::CreateOneFolder(folder);
    const RecordEntry entry = EnterRecordFile(folder, nameFor, *bytes, skipIfPresent);
    switch (entry.result) {
    case EntryResult::Entered:
        newPath = entry.path;
        return kRecordFileDone;
    case EntryResult::Present:
        newPath = entry.path;
        return kRecordFileSkipped;
    case EntryResult::Failed:
        break;
    }
    return entry.error == ENOSPC || entry.error == EDQUOT ? kRecordFileDiskFull
                                                          : kRecordFileCopyFailed;
}

int DeleteRecordFile(const std::string& path, bool checkWriteAccess) {
    if (path.empty())
        return kRecordFileNoPath;
    CECGContentsData record;
    record.SetPath(path);
    if (!record.IsValidFile())
        return kRecordFileNotRecord;
    // The write test comes after the record check, so a file that is not a record answers
    // NotRecord even when it is read-only.
    if (checkWriteAccess && !platform::CanWrite(path))
        return kRecordFileNotWritable;
    ::unlink(path.c_str());
    return kRecordFileDone;
}

bool IsUsableFolder(const std::string& path) {
    return !path.empty() && platform::FileExists(path);
}

bool IsLoadableRecordFile(const std::string& path) {
    CECGContentsData fresh;
    fresh.SetPath(path);
    if (!fresh.IsValidFile())
        return false;
    fresh.Load();
    return fresh.IsLoaded();
}

} // namespace records
