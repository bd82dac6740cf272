/*
 * Plans and writes the export of listed records, one target file per record. ItemsInFolder pairs
 * each record with a target named after it, and ExistingTargets lists the targets already on disk.
 * CheckExport finds the first reason the list cannot be written. RunExport checks the list, then
 * generates and writes each file in order, stopping at the first problem and logging it. Records
 * are held by pointer and must outlive the items.
 */
#include "export/ExportJob.h"

#include "platform/AppLog.h"
#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "platform/Utf8Text.h"
#include "records/ECGContentsData.h"
#include "records/SampleHold.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

namespace exports {

namespace {

constexpr unsigned kTextExists = 62758;
constexpr unsigned kTextNotWritten = 62759;
constexpr unsigned kTextSameTarget = 62762;
constexpr unsigned kTextRecordTarget = 62769;
// The file went, or changed, since the list read it.
constexpr unsigned kTextRecordGone = 51012;

using platform::FormatText;
using platform::LoadText;

// A record load takes any file whose name ends in "ecg", in any case.
bool IsRecordFileName(const std::string& path) {
    return platform::EndsWithNoCase(platform::BaseName(path), "ecg");
}

// One spelling per file, so that two names of one target are seen as one.
std::string SamePlace(const std::string& path) {
    std::error_code ignored;
    // The path is made absolute first, so a relative and an absolute name of one file compare
    // equal.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored)
        .string();
}

} // namespace

std::string TargetName(const records::CECGContentsData& record, const IExportFormat& format) {
    // The record's name without its extension, then the format's extension: "rec.ecg" becomes
    // "rec" followed by the format's extension.
    const std::filesystem::path name(record.GetFileName());
    return name.stem().string() + std::string(format.Extension());
}

std::vector<ExportItem> ItemsInFolder(std::span<const records::CECGContentsData* const> records,
                                      const std::string& folder, const IExportFormat& format) {
    std::vector<ExportItem> items;
    for (const records::CECGContentsData* record : records)
        items.push_back({record, platform::JoinPath(folder, TargetName(*record, format))});
    return items;
}

std::vector<std::string> ExistingTargets(const std::vector<ExportItem>& items) {
    std::vector<std::string> existing;
    for (const ExportItem& item : items)
        if (platform::FileExists(item.strTarget))
            existing.push_back(item.strTarget);
    return existing;
}

// Returns an empty string when every item may be written; otherwise it returns the message for the
// first failing item, checked in list order.
std::string CheckExport(const std::vector<ExportItem>& items, bool replace) {
    std::set<std::string> places;
    for (const ExportItem& item : items) {
        const std::string_view target(item.strTarget);
        // A replacing save writes through a link: where it leads counts too.
        const std::string place = SamePlace(item.strTarget);
        // A target named like a recording, or resolving to one, is refused.
        if (IsRecordFileName(item.strTarget) || IsRecordFileName(place))
            return FormatText(LoadText(kTextRecordTarget), {target});
        // When two items resolve to one place, the second is refused.
        if (!places.insert(place).second)
            return FormatText(LoadText(kTextSameTarget), {target});
        if (!replace && platform::FileExists(item.strTarget))
            return FormatText(LoadText(kTextExists), {target});
    }
    return {};
}

namespace {

ExportOutcome Export(const std::vector<ExportItem>& items, const IExportFormat& format,
                     bool replace, const ExportProgress& progress) {
    ExportOutcome outcome;
    // Every item is checked before any file is written, so a bad list writes nothing.
    outcome.problem = CheckExport(items, replace);
    if (!outcome.problem.empty())
        return outcome;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Before each item, the callback gets the item's index and the item count. Returning false
        // stops the run, and files already written stay.
        if (progress && !progress(i, items.size())) {
            outcome.bCancelled = true;
            return outcome;
        }
        const ExportItem& item = items[i];
        std::string bytes;
        std::string problem;
        // A listed record is a summary: its samples are read for its file
        // and forgotten after it.
        const records::CSampleHold samples(*item.pRecord);
        if (!samples) {
            outcome.problem = item.pRecord->GetFileName() + ": " + LoadText(kTextRecordGone);
            return outcome;
        }
        // A failing generation reports the format's own text after the record's name.
        if (!format.Generate(*item.pRecord, bytes, problem)) {
            outcome.problem = item.pRecord->GetFileName() + ": " + problem;
            return outcome;
        }
        int error = 0;
        const bool saved = replace ? platform::WriteFileAtomic(item.strTarget, bytes, &error)
                                   : platform::WriteNewFileAtomic(item.strTarget, bytes, &error);
        if (!saved) {
            const std::string_view target(item.strTarget);
            // A new-file write fails with EEXIST when a file appeared after the check, and that
            // case gets the exists message. Any other error gets its system text.
            outcome.problem =
                error == EEXIST && !replace
                    ? FormatText(LoadText(kTextExists), {target})
                    : FormatText(
                          LoadText(kTextNotWritten),
                          {target, std::string_view(std::generic_category().message(error))});
            return outcome;
        }
        // Only fully written targets are listed, so after a stop the list names exactly the files
        // written.
        outcome.written.push_back(item.strTarget);
    }
    // A final call with the index equal to the count marks the end.
    if (progress)
        progress(items.size(), items.size());
    return outcome;
}

} // namespace

ExportOutcome RunExport(const std::vector<ExportItem>& items, const IExportFormat& format,
                        bool replace, const ExportProgress& progress) {
    ExportOutcome outcome = Export(items, format, replace, progress);
    // A cancel has no problem text and is not logged.
    if (!outcome.problem.empty())
        platform::LogAppEvent(
            platform::AppEvent::Export,
            std::string(format.Name()) + ", " + std::to_string(outcome.written.size()) + " of " +
                std::to_string(items.size()) + " files written: " + outcome.problem);
    return outcome;
}

} // namespace exports
