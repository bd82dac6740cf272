/*
 * Copies the recording files from the card's recorder folder into a data folder. RecorderFolder
 * finds the card folder below a mount point. BuildSdFileList checks both folders and fills an
 * SdCopyPlan with the card's .ecg paths. CSdCopyWorker::Run then copies those files one by one
 * with progress, and stops on a full disk or a cancel. Refusals reach the user through the prompts
 * before any copying starts, and each run's outcome goes to the application log.
 */
#include "device/workflow/SdCopy.h"

#include "platform/AppLog.h"
#include "platform/Files.h"
#include "platform/MountPoints.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "records/RecordFileOps.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace device {

namespace {

constexpr unsigned kTextSdNotFound = 51006;    // "SD not find"
constexpr unsigned kTextDiskFull = 51007;      // "can not copy 1"
constexpr unsigned kTextSameFolder = 51008;    // "can not copy 2"
constexpr unsigned kTextNoRecords = 51009;     // "HDD not find"
constexpr unsigned kTextHddError = 51010;      // "HDD Error"
constexpr unsigned kTextCopyErrors = 51011;    // d: the files not copied
constexpr unsigned kTextCopyErrorsOne = 62481; // the same for one file

// An empty folder becomes "/"; a slash is added only when one is missing.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string WithoutOneSlash(std::string folder) {
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// True when the folder is itself a mount point, such as the card's root, and not a folder below
// one.
bool IsMountPoint(const std::string& folder) {
    std::error_code ignored;
    const auto canonical = std::filesystem::weakly_canonical(folder, ignored).string();
    const auto mounts = platform::ReadMountPoints();
    return std::any_of(mounts.begin(), mounts.end(),
                       [&](const platform::MountEntry& m) { return m.mountPoint == canonical; });
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    return std::filesystem::equivalent(a, b, ea) && !ea && !eb;
}

} // namespace

std::string RecorderFolder(const std::string& mountPoint, const std::string& dirSd) {
    // An empty setting means the default folder. A leading drive prefix such as "E:" is dropped,
    // backslashes become slashes, and leading slashes are cut so the rest joins below the mount
    // point: "E:\Vtq520\data" gives "Vtq520/data", joined under the mount point with a closing
    // slash. A setting made only of slashes leaves the mount point itself.
    std::string below = dirSd.empty() ? "Vtq520/data/" : dirSd;
    if (below.size() >= 2 && below[1] == ':')
        below.erase(0, 2);
    std::replace(below.begin(), below.end(), '\\', '/');
    below.erase(0, below.find_first_not_of('/'));
    return WithSlash(platform::JoinPath(mountPoint, below));
}

bool IsExistingFolder(const std::string& folder) {
    const std::string path = WithoutOneSlash(folder);
    // A mount point is refused as a destination in the same way as a missing folder.
    return !path.empty() && platform::IsDirectory(path) && !IsMountPoint(path);
}

int BuildSdFileList(const std::string& source, const std::string& destination,
                    platform::IUserPrompts& prompts, SdCopyPlan& plan) {
    // Each refusal shows its message and returns 0, and the plan is left unchanged.
    auto refuse = [&prompts](unsigned text) {
        prompts.ShowMessage(platform::LoadText(text), platform::MessageIcon::Exclamation);
        return 0;
    };
    // The checks run in this order, so a missing card is reported before a bad destination.
    const std::string sourcePath = WithoutOneSlash(source);
    if (sourcePath.empty() || !platform::IsDirectory(sourcePath))
        return refuse(kTextSdNotFound);
    if (!IsExistingFolder(destination))
        return refuse(kTextHddError);
    if (SameFolder(source, destination))
        return refuse(kTextSameFolder);

    plan.source = WithSlash(source);
    plan.destination = WithSlash(destination);
    plan.files.clear();
    // Only names longer than ".ecg" that end in it, in lower case, are taken, stored as full paths
    // under the card folder.
    for (const std::string& name : platform::FolderEntries(sourcePath))
        if (name.size() > 4 && name.ends_with(".ecg"))
            plan.files.push_back(plan.source + name);
    if (plan.files.empty())
        return refuse(kTextNoRecords);
    return static_cast<int>(plan.files.size());
}

CSdCopyWorker::CSdCopyWorker(IWorkerHost& host, std::string progressFormat, SdCopyPlan plan)
    : CTransferWorker(host, std::move(progressFormat)), m_plan(std::move(plan)) {}

void CSdCopyWorker::Run() {
    // A cancel before the start empties the list: nothing is copied, but stale files are still
    // removed and the run is logged as cancelled.
    const std::size_t offered = m_plan.files.size();
    if (m_bCancel != kRunning)
        m_plan.files.clear();
    // What a killed save left behind; a live one keeps its file.
    platform::RemoveStaleTemporaryFiles(m_plan.destination, ".ecg");
    const int total = static_cast<int>(m_plan.files.size());
    SetupProgress(total);
    int errors = 0;
    int copiedCount = 0;
    int done = 0;
    std::string failure;
    for (int k = 1; k <= total && m_bCancel == kRunning; ++k) {
        const std::string file = m_plan.files.front();
        m_plan.files.pop_front();
        std::string copied;
        const int code = records::CopyRecordFile(file, m_plan.destination, true, true, copied);
        // A full disk ends the whole run at once; the remaining files are not tried.
        if (code == records::kRecordFileDiskFull) {
            failure = platform::LoadText(kTextDiskFull);
            m_host.ShowMessage(failure, platform::MessageIcon::Exclamation);
            break;
        }
        // A file already in the destination comes back as skipped and counts as neither copied nor
        // failed.
        const bool added = code == records::kRecordFileDone;
        if (added)
            ++copiedCount;
        else if (code != records::kRecordFileSkipped)
            ++errors;
        StepProgress(k, added, total, copied);
        done = k;
    }
    if (errors > 0) {
        const std::string text = platform::FormatText(
            platform::LoadCountText(errors, kTextCopyErrorsOne, kTextCopyErrors), {errors});
        m_host.ShowMessage(text, platform::MessageIcon::Exclamation);
        failure += (failure.empty() ? "" : " ") + text;
    }
    // A failure outranks a cancel. With 10 files offered, a stop after the 4th gives "cancelled",
    // while a full disk at any file gives "failed".
    const std::string result = !failure.empty()                           ? "failed: " + failure
                               : static_cast<std::size_t>(done) < offered ? "cancelled"
                                                                          : "finished";
    platform::LogAppEvent(platform::AppEvent::Import,
                          "from the card " + m_plan.source + " into " + m_plan.destination + ": " +
                              std::to_string(offered) + " files, " + std::to_string(copiedCount) +
                              " copied, " + std::to_string(errors) + " not copied; " + result);
    m_bCancel = kCancelled;
    m_host.RequestClose();
}

} // namespace device
