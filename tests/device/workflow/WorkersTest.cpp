/*
 * Runs the download and write workers against a simulated device served on a serial port. The
 * checks cover the files saved, the dialog lines and questions shown by a fake host, the device's
 * stored count and the application log. Each test builds the device memory with StartDevice or
 * StartDeviceWith, both of which start a CSimServer through Serve, then sets the shared
 * DeviceState and runs a worker built by Download or by hand. Faults given to the device, and
 * file-call fault scopes, make exchanges or file system calls fail at chosen points. The tests
 * then check when a run's files are removed and when the device's count is cleared. The device and
 * the workers get clock functions built on kNow.
 */
#include "FakeWorkerHost.h"
#include "device/sim/SimServer.h"
#include "device/workflow/DownloadWorker.h"
#include "device/workflow/WriteWorker.h"
#include "platform/FileCalls.h"
#include "platform/SerialPort.h"
#include "records/ECGContentsData.h"
#include "support/AppLogCapture.h"
#include "support/FaultSteps.h"
#include "support/LinkConfig.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace device {
namespace {

using testsupport::FakeWorkerHost;
using testsupport::TempFolder;

// 2026-12-08 23:35:07 in UTC+9.
constexpr std::time_t kNow = 1796740507;

// Lists the bare file names in a folder, sorted so tests can compare them with a fixed expected
// list whatever order the directory yields them in.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the local time zone at nine hours east of UTC so file names formed from kNow in
        // local time come out the same on every machine; tzset makes the C library read the new
        // TZ.
        setenv("TZ", "JST-9", 1);
        tzset();
    }

    // A device holding `count` recordings with record numbers 1, 2, ...
    // (1 the oldest), stored after `before` others were taken.
    void StartDevice(int count, bool clockSet = true, std::vector<sim::Fault> faults = {},
                     int before = 0, int damaged = 0) {
        // Builds before + count plans; the first `before` ones are stored ahead of the offered
        // recordings and move them further along the device's slots. For example, count 3 and
        // before 98 give 101 plans whose last three carry record numbers 1, 2 and 3.
        std::vector<sim::SimRecordingPlan> plans;
        for (int i = 0; i < before + count; ++i) {
            sim::SimRecordingPlan plan;
            plan.recordNumber = static_cast<std::uint16_t>(i + 1 - before);
            // Recordings are one hour apart, the newest an hour before kNow: with before + count
            // of 3, plan 0 is three hours back and plan 2 one hour back.
            plan.recorded = kNow - 3600 * (before + count - i);
            plan.sampleCount = 400;
            // `damaged` counts from 1 among the offered recordings, so a value of 2 marks the
            // second one offered.
            plan.damaged = i - before + 1 == damaged;
            plans.push_back(plan);
        }
        StartDeviceWith(plans, count, clockSet, std::move(faults));
    }

    // A device holding the last `count` of these recordings.
    void StartDeviceWith(const std::vector<sim::SimRecordingPlan>& plans, int count,
                         bool clockSet = true, std::vector<sim::Fault> faults = {}) {
        sim::SimMemory memory;
        for (const sim::SimRecordingPlan& plan : plans)
            sim::StoreRecording(memory, sim::BuildRecordingBlock(plan));
        // Every plan is stored but the count is set on its own, and that is what makes the device
        // offer only the newest `count` of them.
        memory.count = static_cast<std::uint8_t>(count);
        memory.clockSet = clockSet;
        Serve(memory, std::move(faults));
    }

    void Serve(const sim::SimMemory& memory, std::vector<sim::Fault> faults = {}) {
        // Replacing m_server destroys any earlier server; the device's clock function reports
        // kNow, so its time matches the worker's.
        m_server = std::make_unique<sim::CSimServer>(
            sim::CSimDevice(memory, std::move(faults), [] { return std::int64_t{kNow}; }));
        // A failed start ends only this helper, not the calling test, since ASSERT returns from
        // the function it is in.
        ASSERT_TRUE(m_server->Start());
    }

    // The worker is aimed at the current server's port and the temp folder, with a clock fixed at
    // kNow; tests needing another clock or port build the worker themselves.
    CDownloadWorker Download() {
        return CDownloadWorker(host, link, "%d/%d", state, m_server->PortName(), folder.Path(),
                               [] { return kNow; });
    }

    TempFolder folder;
    FakeWorkerHost host;
    DeviceState state;
    CommLog log;
    // Declared after log, which it is handed, so log already exists when link is built; members
    // are constructed in declaration order.
    const DeviceLink link{testsupport::QuickLinkConfig(), log};
    std::unique_ptr<sim::CSimServer> m_server;
};

TEST_F(WorkersTest, ImportTakesEveryRecordingOldestFirstAndClearsTheCount) {
    StartDevice(3, true, {}, 98); // the index wraps: slots 98, 99 and 0
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    worker.Run();

    EXPECT_EQ(worker.GetCancelState(), kFinished);
    // All three names share the stamp of kNow although the recordings were taken hours apart, and
    // differ only in the record number, oldest first.
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::string>{"d261208233507_0001.ecg", "d261208233507_0002.ecg",
                                        "d261208233507_0003.ecg"}));
    // The host was told of each saved file, in the same order the worker lists them.
    EXPECT_EQ(host.added, worker.GetFiles());
    ASSERT_EQ(worker.GetFiles().size(), 3u);
    EXPECT_TRUE(worker.GetFiles()[0].ends_with("_0001.ecg"));
    EXPECT_TRUE(worker.GetFiles()[2].ends_with("_0003.ecg"));
    // The progress range is the number of recordings offered.
    EXPECT_EQ(host.range, 3);
    EXPECT_EQ(host.lines[DialogLine::Progress], "3 of 3 recordings imported");
    EXPECT_EQ(host.lines[DialogLine::Message1],
              "The ECG recordings were copied from the device to the computer.");
    EXPECT_TRUE(host.okShown);
    EXPECT_FALSE(host.cancelShown);
    EXPECT_EQ(host.closeRequests, 0);
    // Clearing the device's count is what stops the same recordings from being offered again.
    EXPECT_EQ(m_server->MemorySnapshot().count, 0);

    // Each file got its memo block with the standard position.
    records::CECGContentsData record;
    record.SetPath(worker.GetFiles().front());
    record.Load();
    EXPECT_EQ(record.GetLoadFailures(), 0);
    EXPECT_EQ(record.GetPosition(), 8);
    EXPECT_EQ(record.GetSituation(), 0);
}

TEST_F(WorkersTest, EmptyDeviceFinishesWithoutWritingTheCount) {
    // With nothing offered the run still finishes normally, reports 0 of 0 and shows the
    // nothing-new line instead of the copy message.
    StartDevice(0);
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    worker.Run();
    EXPECT_EQ(worker.GetCancelState(), kFinished);
    EXPECT_EQ(host.lines[DialogLine::Progress], "0 of 0 recordings imported");
    EXPECT_EQ(host.lines[DialogLine::Message1], "Nothing new on the device.");
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST_F(WorkersTest, UnsetClockIsSetWhenTheUserAgrees) {
    StartDevice(1, false);
    state.m_clockNotSet = true;
    // The fake host answers questions from this queue in order; OK agrees to set the device's
    // clock.
    host.answers = {platform::kIdOk};
    CDownloadWorker worker = Download();
    worker.Run();
    ASSERT_EQ(host.questions.size(), 1u);
    // Questions reach the host as one string whose parts are separated by '|'; the clock question
    // carries a Set Clock choice.
    EXPECT_NE(host.questions[0].find("|Set Clock"), std::string::npos);
    EXPECT_TRUE(m_server->MemorySnapshot().clockSet);
    EXPECT_FALSE(state.m_clockNotSet);
    // After setting the clock the worker records the time it sent, taken from its clock function.
    EXPECT_EQ(state.m_deviceClock, kNow);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 1u);
    EXPECT_TRUE(host.dialogShown);
}

TEST_F(WorkersTest, DecliningTheClockImportsNothing) {
    StartDevice(2, false);
    state.m_clockNotSet = true;
    // Cancel at the clock question ends the run before any recording is read.
    host.answers = {platform::kIdCancel};
    CDownloadWorker worker = Download();
    worker.Run();
    EXPECT_EQ(worker.GetCancelState(), kCancelled);
    EXPECT_EQ(host.closeRequests, 1);
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    // Nothing was taken, so both the count and the unset clock stay as they were on the device.
    EXPECT_EQ(m_server->MemorySnapshot().count, 2);
    EXPECT_FALSE(m_server->MemorySnapshot().clockSet);
}

TEST_F(WorkersTest, CancelTakesEffectAfterTheRecordingInProgress) {
    StartDevice(5);
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    // onAdded gets how many files the host has been given so far; cancelling at the third still
    // lets that recording finish.
    host.onAdded = [&worker](std::size_t n) {
        if (n == 3)
            worker.RequestCancel();
    };
    worker.Run();
    // Exactly three files reached the host, so the cancel was not acted on until the recording in
    // progress was done.
    EXPECT_EQ(host.added.size(), 3u);
    EXPECT_EQ(host.closeRequests, 1);
    // A cancelled run removes the files it saved and leaves the count alone, so all five
    // recordings remain for a later import.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    EXPECT_EQ(m_server->MemorySnapshot().count, 5);
}

TEST_F(WorkersTest, UnpluggingMidwayReportsAndKeepsTheRecordings) {
    // Start, index, then two recordings answered before the line goes.
    StartDevice(4, true, {{sim::FaultKind::Unplug, 4}});
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    worker.Run();
    EXPECT_EQ(worker.GetCancelState(), kCancelled);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "COM Error|COM ERROR|");
    EXPECT_EQ(host.closeRequests, 1);
    // As with a cancel, the files saved before the line went are removed and the device keeps all
    // four.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    EXPECT_EQ(m_server->MemorySnapshot().count, 4);
}

TEST_F(WorkersTest, AFileThatCannotBeSavedEndsTheRunAndRemovesItsFiles) {
    struct Case {
        int error;
        const char* message;
    };
    // The second recording's file cannot be created: the fifth call to the
    // file system, after the first file's create, write, flush, rename and
    // the folder's flush.
    for (const Case& c : {Case{ENOSPC, "can not copy 1"}, Case{EACCES, "can not copy 2"},
                          Case{EIO, "can not copy 2"}}) {
        // SCOPED_TRACE adds the errno value to any failure so the failing case can be told apart.
        SCOPED_TRACE(c.error);
        StartDevice(3);
        state.m_clockNotSet = false;
        // The fixture is shared by all cases: host is reset here and StartDevice replaces the
        // server, but the folder is not cleared, which works only because each case is expected to
        // leave it empty.
        host = FakeWorkerHost();
        CDownloadWorker worker = Download();
        {
            // The fault scope closes before the checks, so listing and reading the folder are
            // neither counted nor made to fail.
            const platform::fs::CFileFaultScope fault({.failAt = 6, .error = c.error});
            worker.Run();
        }
        ASSERT_EQ(host.messages.size(), 1u);
        // The text depends on the error: running out of space gives one message, access and I/O
        // errors another.
        EXPECT_EQ(host.messages[0], c.message);
        EXPECT_TRUE(FilesIn(folder.Path()).empty());
        // Nothing is kept and the count is untouched, so a later run can still import all three
        // recordings.
        EXPECT_TRUE(worker.GetKeptFiles().empty());
        EXPECT_EQ(m_server->MemorySnapshot().count, 3);
    }
}

TEST_F(WorkersTest, AFileOfTheSameNameIsNeverReplaced) {
    // Left from an earlier import, or saved by another one at the same time.
    const std::string taken = folder.File("d261208233507_0001.ecg");
    testsupport::WriteFile(taken, "an earlier file");
    // Two recordings with the same record number, saved within one second.
    std::vector<sim::SimRecordingPlan> plans(3);
    // The first two recordings share record number 1, and names carry only the stamp and record
    // number, so they would clash; distinct seeds make their contents differ so a wrong overwrite
    // would show in the loads below.
    for (int i = 0; i < 3; ++i) {
        plans[i].recordNumber = i < 2 ? 1 : 2;
        plans[i].recorded = kNow - 3600 * (3 - i);
        plans[i].sampleCount = 400;
        plans[i].seed = static_cast<std::uint32_t>(i + 1);
    }
    StartDeviceWith(plans, 3);
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    worker.Run();

    EXPECT_TRUE(worker.Succeeded());
    // The earlier file is untouched byte for byte.
    EXPECT_EQ(testsupport::ReadFile(taken), "an earlier file");
    // A taken name is skipped by moving the stamp part on: the two recordings numbered 1 get the
    // next two stamps, while record 2 keeps the plain one.
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::string>{"d261208233507_0001.ecg", "d261208233507_0002.ecg",
                                        "d261208233508_0001.ecg", "d261208233509_0001.ecg"}));
    EXPECT_EQ(worker.GetFiles().size(), 3u);
    for (const std::string& file : worker.GetFiles()) {
        records::CECGContentsData record;
        record.SetPath(file);
        record.Load();
        EXPECT_EQ(record.GetLoadFailures(), 0) << file;
    }
    // The count is cleared even though names had to move.
    EXPECT_EQ(m_server->MemorySnapshot().count, 0);
}

TEST_F(WorkersTest, ALostAnswerToTheCountWriteKeepsTheFiles) {
    // Start, index, two recordings; the count write is the fifth exchange.
    // The device applies every copy of it, but no answer comes back whole.
    const std::pair<const char*, std::vector<sim::Fault>> cases[] = {
        {"three bad check bytes",
         {{sim::FaultKind::BadCheck, 5},
          {sim::FaultKind::BadCheck, 6},
          {sim::FaultKind::BadCheck, 7}}},
        {"a cut answer",
         {{sim::FaultKind::Short, 5}, {sim::FaultKind::Short, 6}, {sim::FaultKind::Short, 7}}},
        {"the cable pulled", {{sim::FaultKind::Short, 5}, {sim::FaultKind::Unplug, 5}}},
    };
    for (const auto& [name, faults] : cases) {
        SCOPED_TRACE(name);
        // The folder, host and server are rebuilt for each case, so files and messages of one case
        // cannot reach the next.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        host = FakeWorkerHost();
        StartDevice(2, true, faults);
        state.m_clockNotSet = false;
        CDownloadWorker worker = Download();
        worker.Run();

        // The device did apply the write, so the count is zero even though the worker never heard
        // back.
        EXPECT_EQ(m_server->MemorySnapshot().count, 0);
        EXPECT_EQ(worker.GetCancelState(), kFinished);
        // The run is not cancelled but is not a success either: files saved yet unconfirmed are
        // kept rather than removed, since the device may no longer offer them.
        EXPECT_FALSE(worker.Succeeded());
        EXPECT_EQ(host.closeRequests, 0);
        ASSERT_EQ(host.messages.size(), 1u);
        // The message must say the count write was not confirmed; the stream prints the whole text
        // on failure.
        EXPECT_NE(host.messages[0].find("did not confirm"), std::string::npos) << host.messages[0];
        ASSERT_EQ(worker.GetKeptFiles().size(), 2u);
        EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
        // The re-save gave each file its memo.
        records::CECGContentsData record;
        record.SetPath(worker.GetKeptFiles().back());
        record.Load();
        EXPECT_EQ(record.GetPosition(), 8);
    }
}

TEST_F(WorkersTest, AfterAnUnansweredCountWriteTheNextImportSavesNothingTwice) {
    // The line goes as the count write is sent: the device never sees it.
    StartDevice(2, true, {{sim::FaultKind::Unplug, 4}});
    state.m_clockNotSet = false;
    {
        CDownloadWorker first = Download();
        first.Run();
        // With the count write lost, the device still offers both recordings, yet the worker keeps
        // what it saved.
        EXPECT_EQ(first.GetKeptFiles().size(), 2u);
    }
    // The snapshot, count still 2, is served again by a fresh server, as if the device were
    // plugged back in.
    const sim::SimMemory memory = m_server->MemorySnapshot();
    ASSERT_EQ(memory.count, 2);
    Serve(memory);

    host = FakeWorkerHost();
    // A clock a minute later gives any new file a different stamp, so skipping duplicates here
    // cannot rest on a name clash.
    CDownloadWorker again(host, link, "%d/%d", state, m_server->PortName(), folder.Path(),
                          [] { return kNow + 60; });
    again.Run();
    EXPECT_TRUE(again.Succeeded());
    EXPECT_TRUE(again.GetFiles().empty());
    // Both recordings are recognised in the folder and counted as present rather than saved.
    EXPECT_EQ(again.GetPresent().size(), 2u);
    EXPECT_TRUE(host.added.empty());
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
    // The count is still cleared, so the device stops offering them.
    EXPECT_EQ(m_server->MemorySnapshot().count, 0);
    EXPECT_EQ(host.lines[DialogLine::Message1],
              "Nothing new on the device: the 2 recordings it holds were already in the data "
              "folder.");
}

TEST_F(WorkersTest, ACancelAfterTheLastRecordingNoLongerStopsTheRun) {
    // Built by hand rather than with StartDevice because the server needs its change handler
    // before it starts.
    sim::SimMemory memory;
    for (int i = 0; i < 3; ++i) {
        sim::SimRecordingPlan plan;
        plan.recordNumber = static_cast<std::uint16_t>(i + 1);
        plan.recorded = kNow - 3600 * (3 - i);
        plan.sampleCount = 400;
        sim::StoreRecording(memory, sim::BuildRecordingBlock(plan));
    }
    memory.count = 3;
    // The cancel comes as the device takes the count write, before it
    // answers the access end that follows.
    std::atomic<CDownloadWorker*> running{nullptr};
    m_server = std::make_unique<sim::CSimServer>(
        sim::CSimDevice(memory, {}, [] { return std::int64_t{kNow}; }));
    // The handler sees the device memory after each change; once the count reaches zero it cancels
    // the running worker. The pointer is atomic because the handler reads it while Run is working.
    m_server->SetChangeHandler([&running](const sim::SimMemory& now) {
        if (CDownloadWorker* worker = running.load(); worker != nullptr && now.count == 0)
            worker->RequestCancel();
    });
    ASSERT_TRUE(m_server->Start());
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    // Set only around Run and cleared after it, so the handler cannot reach the worker before it
    // runs or after Run returns.
    running = &worker;
    worker.Run();
    running = nullptr;

    // The cancel came after the count was cleared, so the run ends finished and successful and
    // keeps all three files.
    EXPECT_EQ(worker.GetCancelState(), kFinished);
    EXPECT_TRUE(worker.Succeeded());
    EXPECT_EQ(host.closeRequests, 0);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 3u);
    EXPECT_EQ(m_server->MemorySnapshot().count, 0);
    // A cancel once the run has finished changes nothing.
    worker.RequestCancel();
    EXPECT_EQ(worker.GetCancelState(), kFinished);
}

TEST_F(WorkersTest, PortsThatCannotBeOpenedAreExplained) {
    StartDevice(1);
    state.m_clockNotSet = false;
    // Holding the simulated port open from a second CSerialPort makes the worker's own open fail
    // as busy.
    platform::CSerialPort other;
    ASSERT_TRUE(other.Open(m_server->PortName(), 1500000, 100, 100));
    {
        CDownloadWorker worker = Download();
        worker.Run();
    }
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find("in use by another program"), std::string::npos)
        << host.questions[0];
    other.Close();

    host = FakeWorkerHost();
    // A port path inside the temp folder that does not exist; a missing port gives the plain COM
    // error, not the in-use text.
    CDownloadWorker gone(host, link, "%d/%d", state, folder.File("ttyACM9"), folder.Path());
    gone.Run();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "COM Error|COM ERROR|");
    // Neither failed open touched the device, which still offers its one recording.
    EXPECT_EQ(m_server->MemorySnapshot().count, 1);
}

// The log tells a support person how each import ended, with its counts
// and what the person was told of a failure.
TEST_F(WorkersTest, EachImportsOutcomeIsLogged) {
    // Captures the application log into a file in the temp folder for this test, so entries can be
    // read back by subject.
    const testsupport::AppLogCapture log(folder.File("log"));
    // Three recordings with the second damaged, so the first entry shows one damaged.
    StartDevice(3, true, {}, 0, 2);
    state.m_clockNotSet = false;
    Download().Run();
    // A second run against a port that does not exist supplies the failed entry.
    CDownloadWorker(host, link, "%d/%d", state, folder.File("ttyACM9"), folder.Path()).Run();

    // Each entry names port and folder, then the counts, then how the run ended; a failure adds
    // the reason the person was shown.
    const std::string into = " into " + folder.Path() + ": ";
    EXPECT_EQ(log.Texts("import"),
              (std::vector<std::string>{
                  "from " + m_server->PortName() + into +
                      "3 offered, 3 saved, 0 already present, 1 damaged, 0 without memo; "
                      "finished",
                  "from " + folder.File("ttyACM9") + into +
                      "0 offered, 0 saved, 0 already present, 0 damaged, 0 without memo; "
                      "failed, the run's files removed: OP001 COM ERROR",
              }));
}

TEST_F(WorkersTest, DamagedRecordingIsKeptAndNamed) {
    StartDevice(3, true, {}, 0, 2);
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    worker.Run();
    EXPECT_EQ(worker.GetCancelState(), kFinished);
    ASSERT_EQ(worker.GetFiles().size(), 3u);
    std::vector<bool> valid;
    for (const std::string& file : worker.GetFiles()) {
        records::CECGContentsData record;
        record.SetPath(file);
        // The damaged recording is still saved under its own name; only its file fails
        // IsValidFile.
        valid.push_back(record.IsValidFile());
    }
    EXPECT_EQ(valid, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(worker.GetDamaged(), std::vector<std::string>{worker.GetFiles()[1]});
    const std::string& message = host.lines[DialogLine::Message2];
    EXPECT_NE(message.find("1 recording arrived damaged"), std::string::npos) << message;
    EXPECT_NE(message.find(folder.Path()), std::string::npos) << message;
    // The message points the person at the damaged file by folder and name.
    EXPECT_NE(message.find("d261208233507_0002.ecg"), std::string::npos) << message;
    // A damaged recording still counts as taken, so the count is cleared.
    EXPECT_EQ(m_server->MemorySnapshot().count, 0);
}

TEST_F(WorkersTest, AFailedRunRemovesItsDamagedFilesToo) {
    // Start, index, three recordings (the second damaged), then the line goes.
    StartDevice(4, true, {{sim::FaultKind::Unplug, 5}}, 0, 2);
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    worker.Run();
    // GetFiles still lists the three files the run saved, the damaged one included, although the
    // failure removed them all from the folder.
    EXPECT_EQ(worker.GetFiles().size(), 3u);
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    EXPECT_EQ(m_server->MemorySnapshot().count, 4);
}

TEST_F(WorkersTest, AnErrorAfterTheCountIsClearedKeepsTheFiles) {
    // Start, index, two recordings, the cleared count; the access end fails.
    StartDevice(2, true, {{sim::FaultKind::Unplug, 5}});
    state.m_clockNotSet = false;
    CDownloadWorker worker = Download();
    // Once the count is cleared the saved files are the only copy, so an error at the access end
    // is reported but the files stay and the run counts as finished.
    worker.Run();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "COM Error|COM ERROR|");
    EXPECT_EQ(m_server->MemorySnapshot().count, 0);
    EXPECT_EQ(worker.GetCancelState(), kFinished);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
    records::CECGContentsData record;
    record.SetPath(worker.GetFiles().back());
    record.Load();
    EXPECT_EQ(record.GetPosition(), 8);
}

TEST_F(WorkersTest, AnImportThatFailsAtAnyStepLosesNoRecording) {
    // Each error is injected at every file system call in turn.
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        bool succeeded = false;
        // ForEachFailingCall repeats the reset, the run and the check for each call that is made
        // to fail with `error`, and returns the number of calls counted.
        const std::uint64_t calls = testsupport::ForEachFailingCall(
            error,
            [&] {
                std::filesystem::remove_all(folder.Path());
                std::filesystem::create_directories(folder.Path());
                host = FakeWorkerHost();
                StartDevice(3);
                state.m_clockNotSet = false;
            },
            [&] {
                CDownloadWorker worker = Download();
                worker.Run();
                succeeded = worker.Succeeded();
            },
            [&](std::uint64_t failed) {
                // No temporary file may be left, whichever call failed.
                EXPECT_TRUE(testsupport::TemporaryFiles(folder.Path()).empty());
                const std::vector<std::string> files = FilesIn(folder.Path());
                const bool told = !host.messages.empty() || !host.questions.empty();
                // There are two allowed outcomes. Either the device still offers all three
                // recordings, and then the run must have left nothing and told the person. Or the
                // count was cleared, and then the folder must hold records 1, 2 and 3, each
                // loading cleanly.
                if (m_server->MemorySnapshot().count == 3) {
                    // The device still offers everything: the run left nothing.
                    EXPECT_NE(failed, 0u);
                    EXPECT_TRUE(files.empty());
                    EXPECT_TRUE(told);
                    return;
                }
                EXPECT_EQ(m_server->MemorySnapshot().count, 0);
                std::vector<int> numbers;
                for (const std::string& name : files) {
                    records::CECGContentsData record;
                    record.SetPath(folder.File(name));
                    record.Load();
                    EXPECT_EQ(record.GetLoadFailures(), 0) << name;
                    numbers.push_back(record.GetRecordNumber());
                }
                std::sort(numbers.begin(), numbers.end());
                EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
                // A run that cleared the count succeeds exactly when no message or question was
                // shown.
                EXPECT_EQ(succeeded, !told);
            });
        // Three files entered, flushed twice, the count, three re-saves.
        EXPECT_GT(calls, 20u);
    }
}

TEST_F(WorkersTest, WriteSendsTheFilterAndTheClockWhenAsked) {
    StartDevice(0);
    // The first run sends filter 0 without asking for the clock to be set.
    state.m_filter = 0;
    state.m_clockNotSet = false;
    {
        CWriteWorker worker(host, link, "%d/%d", state, m_server->PortName(), [] { return kNow; });
        worker.Run();
    }
    EXPECT_EQ(m_server->MemorySnapshot().filter, 0);
    EXPECT_EQ(host.lines[DialogLine::Progress], "Complete");
    EXPECT_TRUE(host.okShown);

    // The second run asks for filter 2 and a clock setting, with a clock a minute after kNow so
    // the stored device clock shows which run set it.
    state.m_filter = 2;
    state.m_clockNotSet = true;
    CWriteWorker clock(host, link, "%d/%d", state, m_server->PortName(), [] { return kNow + 60; });
    clock.Run();
    const sim::SimMemory memory = m_server->MemorySnapshot();
    EXPECT_EQ(memory.filter, 2);
    EXPECT_TRUE(memory.clockSet);
    // Setting the clock clears the request in the shared state and records the time sent.
    EXPECT_FALSE(state.m_clockNotSet);
    EXPECT_EQ(state.m_deviceClock, kNow + 60);
}

TEST_F(WorkersTest, WriteFailureKeepsTheValuesToSend) {
    StartDevice(0, true, {{sim::FaultKind::Refuse, 0}});
    state.m_filter = 0;
    state.m_clockNotSet = true;
    CWriteWorker worker(host, link, "%d/%d", state, m_server->PortName(), [] { return kNow; });
    worker.Run();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "COM Error|COM ERROR|");
    EXPECT_EQ(host.closeRequests, 1);
    // The clock request stays in the shared state, so a later write will send it again.
    EXPECT_TRUE(state.m_clockNotSet);
}

} // namespace
} // namespace device
