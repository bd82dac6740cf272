/*
 * Runs one import from the device into a data folder. Run calls Import and then LogOutcome. Import
 * clears stale temporary record files and runs Transfer under a catch for DeviceError. It then
 * picks Undo or Finish depending on whether the count write was sent (m_bCountSent). Transfer
 * opens the port, reads the index, may ask to set the device clock, saves each recording through
 * SaveRecordFile, syncs the files and the folder, and clears the device's count. Finish re-saves
 * the new files and fills the dialog; Undo deletes the run's new files and closes the dialog.
 */
#include "device/workflow/DownloadWorker.h"

#include "device/DeviceAccess.h"
#include "device/DeviceError.h"
#include "device/DeviceErrorText.h"
#include "device/workflow/DeviceTimeText.h"
#include "device/workflow/RecordFileWriter.h"
#include "platform/AppLog.h"
#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "records/ECGContentsData.h"

#include <algorithm>
#include <array>

namespace device {

namespace {

constexpr unsigned kTextCopyFailed1 = 51007; // "can not copy 1": disk full
constexpr unsigned kTextCopyFailed2 = 51008; // "can not copy 2": not saved
constexpr unsigned kTextComErrorHeading = 52026;
constexpr unsigned kTextClockHeading = 52027;
constexpr unsigned kTextClockQuestion = 51027;
// A text about a count has a second id worded for one.
constexpr unsigned kTextImported = 62410; // dd
constexpr unsigned kTextImportedOne = 62482;
constexpr unsigned kTextImportedMessage = 62411;
constexpr unsigned kTextAlreadyPresent = 62412; // d
constexpr unsigned kTextAlreadyPresentOne = 62483;
constexpr unsigned kTextDamaged = 62413; // ds
constexpr unsigned kTextDamagedOne = 62484;
constexpr unsigned kTextMoreFiles = 62414;
constexpr unsigned kTextCountUnconfirmed = 62415;
constexpr unsigned kTextIncomplete = 62416; // d
constexpr unsigned kTextIncompleteOne = 62485;
constexpr unsigned kTextNothingNew = 62858;
constexpr unsigned kTextNothingNewPresent = 62859; // d
constexpr unsigned kTextNothingNewPresentOne = 62486;
constexpr unsigned kTextSetClockButton = 62456;
// Written as the position of every new file by CompleteFiles.
constexpr std::uint16_t kStandardPosition = 0x08;
// The finished message names this many damaged files at most.
constexpr std::size_t kNamedDamaged = 5;

// Widens sizes to the integer type FormatText takes for its count arguments.
std::int64_t Count(std::size_t n) {
    return static_cast<std::int64_t>(n);
}

// With 7 damaged files, this gives the count line, 5 base names, then the "more files" line with
// 2.
std::string DamagedText(const std::vector<std::string>& damaged, const std::string& folder) {
    std::string text = platform::FormatText(
        platform::LoadCountText(Count(damaged.size()), kTextDamagedOne, kTextDamaged),
        {Count(damaged.size()), folder});
    const std::size_t named = std::min(damaged.size(), kNamedDamaged);
    for (std::size_t i = 0; i < named; ++i) {
        text += '\n';
        text += platform::BaseName(damaged[i]);
    }
    if (damaged.size() > named) {
        text += '\n';
        text += platform::FormatText(platform::LoadText(kTextMoreFiles),
                                     {Count(damaged.size() - named)});
    }
    return text;
}

} // namespace

CDownloadWorker::CDownloadWorker(IWorkerHost& host, const DeviceLink& link,
                                 std::string progressFormat, DeviceState& state, std::string port,
                                 std::string folder, Clock now)
    : CTransferWorker(host, std::move(progressFormat)), m_link(link), m_state(state),
      m_strPort(std::move(port)), m_strFolder(std::move(folder)),
      m_now(now ? std::move(now) : Clock([] { return std::time(nullptr); })) {}

// After Undo the run's files are deleted, so both getters return nothing.
std::vector<std::string> CDownloadWorker::GetKeptFiles() const {
    return m_bUndone ? std::vector<std::string>{} : m_files;
}

std::vector<std::string> CDownloadWorker::GetDamaged() const {
    return m_bUndone ? std::vector<std::string>{} : m_damaged;
}

// A run with nothing offered sends no count write and can still succeed.
bool CDownloadWorker::Succeeded() const {
    return m_bCancel == kFinished && (m_bCountConfirmed || m_nOffered == 0) && m_nIncomplete == 0;
}

void CDownloadWorker::Run() {
    Import();
    LogOutcome();
}

void CDownloadWorker::Import() {
    // A cancel before the start: m_files is empty, so Undo only closes the dialog.
    if (m_bCancel != kRunning) {
        Undo();
        return;
    }
    m_host.ShowOkButton(false);
    // What a killed save left behind; a live one keeps its file.
    platform::RemoveStaleTemporaryFiles(m_strFolder, ".ecg");
    try {
        Transfer();
    } catch (const DeviceError& error) {
        // Before the count write the device still holds everything, so the run's files go.
        if (!m_bCountSent) {
            ReportError(error);
            Undo();
            return;
        }
        // The device may or may not have let go of its recordings; they are
        // on the computer either way.
        if (!m_bCountConfirmed) {
            m_strFailure = platform::LoadText(kTextCountUnconfirmed);
            m_host.ShowMessage(m_strFailure, platform::MessageIcon::Exclamation);
        } else {
            ReportError(error);
        }
    }
    // Cancelled before the count write (clock declined, or a cancel during the reads): undo.
    // Otherwise, including every error after the count write, the files stay and Finish runs.
    if (!m_bCountSent && m_bCancel != kRunning)
        Undo();
    else
        Finish();
}

void CDownloadWorker::LogOutcome() const {
    const char* result = m_bUndone ? (m_strFailure.empty() ? "cancelled, the run's files removed"
                                                           : "failed, the run's files removed")
                         : Succeeded() ? "finished"
                                       : "finished with a problem";
    std::string text = "from " + m_strPort + " into " + m_strFolder + ": " +
                       std::to_string(m_nOffered) + " offered, " + std::to_string(m_files.size()) +
                       " saved, " + std::to_string(m_present.size()) + " already present, " +
                       std::to_string(m_damaged.size()) + " damaged, " +
                       std::to_string(m_nIncomplete) + " without memo; " + result;
    if (!m_strFailure.empty())
        text += ": " + m_strFailure;
    platform::LogAppEvent(platform::AppEvent::Import, text);
}

bool CDownloadWorker::AskToSetClock(DeviceAccess& access) {
    m_host.ShowDialog(false);
    // One time value serves both the question and the clock write, so the device gets the time the
    // person saw.
    const std::time_t now = m_now();
    std::tm local{};
    localtime_r(&now, &local);
    const std::string question =
        platform::FormatText(platform::LoadText(kTextClockQuestion),
                             {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                              WeekdayName(local.tm_wday), local.tm_hour, local.tm_min});
    if (m_host.Ask(platform::LoadText(kTextClockHeading), question,
                   platform::PromptForm::TwoButtons,
                   platform::LoadText(kTextSetClockButton)) != platform::kIdOk)
        return false;
    std::array<std::uint8_t, kControlBlockSize> status{};
    // WriteDeviceClock takes the status block, so it is read first; the access sequence is then
    // restarted before the recordings are read.
    access.ReadDeviceStatus(status);
    access.WriteDeviceClock(status, now);
    access.EndAccess();
    access.StartAccess();
    m_state.m_clockNotSet = false;
    m_state.m_deviceClock = now;
    m_host.ShowDialog(true);
    return true;
}

void CDownloadWorker::Transfer() {
    // Closes the port on every way out, without ending the access sequence
    // when an error cut it short.
    DeviceAccess access(m_link);
    access.Open(m_strPort);
    access.StartAccess();
    std::array<std::uint8_t, kControlBlockSize> index{};
    access.ReadRecordIndex(index);

    int count = OfferedRecordings(index);
    // Declining sets count to 0, so nothing is read and Import then undoes the run.
    if (m_state.m_clockNotSet && !AskToSetClock(access)) {
        m_bCancel = kCancelled;
        count = 0;
    }
    m_nOffered = count;

    SetupProgress(count);
    const std::array<std::uint8_t, 20> extra{};
    // SaveRecordFile adds each new file to this set, so a recording the device offers twice in one
    // run is also found as present.
    records::CKnownRecordings known(m_strFolder);
    bool allRead = true;
    for (int k = 0; k < count; ++k) {
        std::array<std::uint8_t, kRecordBlockSize> block{};
        // Indexes go from high to low: with count 3 the reads are 2, 1, 0.
        access.ReadRecordBlock(count - 1 - k, index, block);
        const SavedRecording saved = SaveRecordFile(block, extra, m_strFolder, m_now(), &known);
        if (saved.present) {
            m_present.push_back(saved.path);
        } else {
            m_files.push_back(saved.path);
            if (saved.damaged)
                m_damaged.push_back(saved.path);
        }
        StepProgress(k + 1, !saved.present, count, saved.path);
        // A cancel takes effect after the recording in progress. Once the
        // last one is in, a cancel comes too late to spare the device
        // anything and no longer stops the run.
        if (m_bCancel != kRunning) {
            allRead = false;
            break;
        }
    }
    // A cancel leaves allRead false, so the device keeps its count and its recordings.
    if (count > 0 && allRead) {
        // The device forgets its recordings once the count is cleared: the
        // files must be on the disk, not in a cache, by then.
        for (const std::vector<std::string>* files : {&m_files, &m_present})
            for (const std::string& file : *files)
                if (!platform::SyncPath(file))
                    throw DeviceError(kErrWriteFile);
        if (!platform::SyncPath(m_strFolder))
            throw DeviceError(kErrWriteFile);
        // Set before the write, so an exception inside ClearRecordCount is treated as sent and the
        // files are kept.
        m_bCountSent = true;
        access.ClearRecordCount(index, 0);
        m_bCountConfirmed = true;
    }
    access.EndAccess();
    access.Close();
}

void CDownloadWorker::ReportError(const DeviceError& error) {
    const std::string_view code = error.Code();
    // File errors get the copy texts as a message. Any other error shows its device text in a
    // one-button prompt and keeps the code in m_strFailure for the log.
    if (code == kErrCreateFile || code == kErrWriteFile || code == kErrDiskFull) {
        m_strFailure =
            platform::LoadText(code == kErrDiskFull ? kTextCopyFailed1 : kTextCopyFailed2);
        m_host.ShowMessage(m_strFailure, platform::MessageIcon::Exclamation);
        return;
    }
    const std::string message = DeviceErrorText(error, m_strPort);
    m_strFailure = std::string(code) + " " + message;
    m_host.Ask(platform::LoadText(kTextComErrorHeading), message, platform::PromptForm::OneOk);
}

void CDownloadWorker::Undo() {
    // Marks the run as cancelled, so LogOutcome and Succeeded see an ended run; files that were
    // already present are not in m_files and stay.
    m_bCancel = kCancelled;
    m_host.RequestClose();
    // The run's own files go, damaged ones included, which the guarded
    // delete would keep because they fail the record check. Files that
    // held a recording before the run are not the run's.
    for (const std::string& file : m_files)
        platform::RemoveFile(file);
    m_bUndone = true;
}

// Only new files are re-saved with the standard position and situation 0; a Save result of 0
// counts the file as incomplete.
int CDownloadWorker::CompleteFiles() {
    int incomplete = 0;
    for (const std::string& file : m_files) {
        records::CECGContentsData record;
        record.SetPath(file);
        record.Load();
        record.SetPosition(kStandardPosition);
        record.SetSituation(0);
        // A damaged file does not load and is kept as it came.
        if (record.Save() == 0)
            ++incomplete;
        record.Reset();
    }
    return incomplete;
}

void CDownloadWorker::Finish() {
    // Runs on every Finish, including after a failure following the count write, so the memo write
    // happens whenever the files stay.
    m_nIncomplete = CompleteFiles();
    if (m_nIncomplete > 0)
        m_host.ShowMessage(
            platform::FormatText(
                platform::LoadCountText(m_nIncomplete, kTextIncompleteOne, kTextIncomplete),
                {m_nIncomplete}),
            platform::MessageIcon::Exclamation);
    // Said as it is when the run brought nothing new.
    std::string message;
    // Three cases: new files, with a note of any already present; nothing new and nothing present;
    // or only files already present.
    if (!m_files.empty()) {
        message = platform::LoadText(kTextImportedMessage);
        if (!m_present.empty()) {
            message += '\n';
            message += platform::FormatText(platform::LoadCountText(Count(m_present.size()),
                                                                    kTextAlreadyPresentOne,
                                                                    kTextAlreadyPresent),
                                            {Count(m_present.size())});
        }
    } else if (m_present.empty()) {
        message = platform::LoadText(kTextNothingNew);
    } else {
        message = platform::FormatText(platform::LoadCountText(Count(m_present.size()),
                                                               kTextNothingNewPresentOne,
                                                               kTextNothingNewPresent),
                                       {Count(m_present.size())});
    }
    m_host.SetLine(
        DialogLine::Progress,
        platform::FormatText(platform::LoadCountText(m_nOffered, kTextImportedOne, kTextImported),
                             {m_nOffered, m_nOffered}));
    m_host.SetLine(DialogLine::Message1, message);
    m_host.SetLine(DialogLine::Message2,
                   m_damaged.empty() ? std::string("　") : DamagedText(m_damaged, m_strFolder));
    m_host.ShowCancelButton(false);
    m_host.ShowOkButton(true);
    // kFinished is what Succeeded requires, and it is only set here.
    m_bCancel = kFinished;
}

} // namespace device
