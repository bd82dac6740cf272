// Wave windows over record files made by the test, in English, with the
// prompts scripted and the settings in a temporary home.
#pragma once

#include "app/ECGFramework.h"
#include "app/Language.h"
#include "records/ECGContentsData.h"
#include "records/RecordBuilder.h"
#include "support/QtApplication.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"
#include "ui/wave/RecordWindows.h"
#include "ui/wave/WaveFrame.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The wave window the framework has registered for a record, among the
// program's windows; nullptr when none is.
inline ui::CWaveFrame* FindWaveFrame(const app::CECGFramework& framework,
                                     const records::CECGContentsData& record) {
    // The framework's registry is asked first; a record with no registered window returns nullptr
    // without scanning any widgets.
    const app::IRecordWindow* registered = framework.FindRecordWindow(record);
    if (registered == nullptr)
        return nullptr;
    // The scan returns a pointer only if it is a live top-level CWaveFrame equal to the registered
    // window; a registered window that is not one gives nullptr.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<ui::CWaveFrame*>(widget);
        if (frame != nullptr && frame == registered)
            return frame;
    }
    return nullptr;
}

class WaveWindowTest : public testing::Test {
protected:
    // home is declared before m_config, so it already exists when its path is taken for
    // XDG_CONFIG_HOME; LANG is set to en_US.UTF-8 and LC_ALL is unset for the whole test.
    WaveWindowTest()
        : m_lang("LANG", "en_US.UTF-8"), m_lcAll("LC_ALL", std::nullopt),
          m_config("XDG_CONFIG_HOME", home.File("config")) {
        Application();
        app::StartLanguages();
        // Records are written under data, which is given to the framework as its record folder; 30
        // is the open-window limit the record-window tests count against.
        framework.GetOptions().dirHdd = data.Path();
        framework.GetOptions().maxWaveDialog = 30;
        framework.SetPrompts(&prompts);
    }
    ~WaveWindowTest() override {
        // Record windows are closed and their deferred deletes run before the languages are
        // released, so no window is still alive when they go.
        framework.CloseAllRecordWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::ReleaseLanguages();
    }

    // A loaded record of a new file: a beat a second on a flat line.
    records::CECGContentsData& AddRecord(const std::string& name, std::uint16_t heartRate = 72,
                                         std::size_t sampleCount = 1250,
                                         std::uint16_t sampleRate = 125) {
        records::RecordFields fields;
        fields.recordedTime = 1704412800;
        fields.heartRate = heartRate;
        fields.sampleRate = sampleRate;
        std::vector<std::uint16_t> samples(sampleCount);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint16_t>(i % sampleRate < 10 ? 2600 : 2048);
        auto record = std::make_shared<records::CECGContentsData>();
        // The file is built from the fields and samples, written under data, then loaded; keeping
        // the shared pointer in owned makes the returned reference stay valid and lets Ref find
        // it.
        record->SetPath(data.Write(name, records::BuildRecordFile(fields, samples, true)));
        record->Load();
        owned.push_back(record);
        return *record;
    }

    // The shared reference of a record the test added.
    records::RecordRef Ref(const records::CECGContentsData& record) const {
        // Searches by address among the records this fixture added; any other record gives
        // nullptr.
        for (const records::RecordRef& held : owned) {
            if (held.get() == &record)
                return held;
        }
        return nullptr;
    }

    // Records named d24010100NN_00NN.ecg, NN from `first`.
    std::vector<records::CECGContentsData*> AddRecords(int count, int first = 1) {
        std::vector<records::CECGContentsData*> added;
        for (int i = first; i < first + count; ++i) {
            char name[32];
            // The minute field is i % 60 so it stays two digits; for example, i = 61 gives
            // d2401010001_0061.ecg.
            std::snprintf(name, sizeof name, "d24010100%02d_%04d.ecg", i % 60, i);
            added.push_back(&AddRecord(name));
        }
        return added;
    }

    void Select(const std::vector<records::CECGContentsData*>& chosen) {
        app::CECGFramework::RecordList selected;
        for (records::CECGContentsData* record : chosen)
            selected.push_back(Ref(*record));
        framework.SetSelected(std::move(selected));
    }

    // The window of a record opened alone, shown at a fixed size.
    ui::CWaveFrame& OpenAlone(records::CECGContentsData& record) {
        Select({&record});
        // The callback passed to the open counts list refreshes in refreshes, which the delete and
        // memo tests check.
        EXPECT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(record), [this] { ++refreshes; }),
                  1);
        ui::CWaveFrame* frame = Frame(record);
        EXPECT_NE(frame, nullptr);
        frame->SetPrompts(&prompts);
        // showNormal undoes the maximizing a lone record gets, so the fixed 900 × 550 size holds;
        // the events that follow let the layout and scroll ranges settle.
        frame->showNormal();
        frame->resize(900, 550);
        QApplication::processEvents();
        return *frame;
    }

    ui::CWaveFrame* Frame(const records::CECGContentsData& record) {
        return FindWaveFrame(framework, record);
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        // Texts of the prompts shown, in the order they appeared.
        for (const auto& shown : prompts.shown)
            texts.push_back(shown.text);
        return texts;
    }

    TempFolder data;
    TempFolder home;
    ScriptedPrompts prompts;
    app::CECGFramework framework;
    std::vector<records::RecordRef> owned;
    // Incremented once per refresh callback of windows opened through OpenAlone.
    int refreshes = 0;

private:
    ScopedEnv m_lang;
    ScopedEnv m_lcAll;
    ScopedEnv m_config;
};

} // namespace testsupport
