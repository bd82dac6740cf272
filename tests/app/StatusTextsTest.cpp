// The status-bar texts of one record, from the built-in texts: the 12-hour
// clock, the heart rate and date worded as the thumbnail and the paper word
// them, and analysis classes outside the table.
#include "app/StatusTexts.h"
#include "platform/ResourceText.h"
#include "records/ECGContentsData.h"
#include "records/RecordBuilder.h"
#include "records/RecordTime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::TempFolder;

// Record times are shown in UTC+9: 2024-01-05 00:00 there (a Friday).
constexpr std::int64_t kMidnightJst = 1704380400;

TEST(StatusTexts, TwelveHourClock) {
    setenv("TZ", "JST-9", 1);
    tzset();
    struct Case {
        int secondsAfterMidnight;
        const char* text;
    };
    const Case cases[] = {
        {0 * 3600 + 15 * 60 + 7, "2024/1/5/(Friday)AM12:15:07•b"},
        {11 * 3600 + 59 * 60 + 59, "2024/1/5/(Friday)AM11:59:59•b"},
        {12 * 3600 + 15 * 60, "2024/1/5/(Friday)PM12:15:00•b"},
        {13 * 3600 + 15 * 60, "2024/1/5/(Friday)PM01:15:00•b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::StatusTimeText(kMidnightJst + c.secondsAfterMidnight), c.text)
            << c.secondsAfterMidnight;
}

TEST(StatusTexts, ResultMessageAndClassesOutsideTheTable) {
    EXPECT_EQ(app::StatusResultText(0), "Message A");
    EXPECT_EQ(app::StatusResultText(12), "Message M");
    EXPECT_EQ(app::StatusResultText(13), "");
    EXPECT_EQ(app::StatusResultText(-1), "");
}

TEST(StatusTexts, PanesOfARecordFile) {
    setenv("TZ", "JST-9", 1);
    tzset();
    TempFolder folder;
    const std::vector<std::uint16_t> samples(200, 1024);
    struct Case {
        std::uint16_t heartRate;
        std::uint32_t flags;
        std::uint8_t kind;
        const char* timeText;
        const char* rateText;
        const char* resultText;
    };
    // A rate the thumbnail shows as "-- bpm" reads so in the status bar too,
    // and an undated recording shows the paper's dashes, not when it was saved.
    const Case cases[] = {
        {72, 0, 1, "2024/1/5/(Friday)AM09:00:00•b", "72 bpm", "Message A"},
        {30, 0, 2, "2024/1/5/(Friday)AM09:00:00•b", "30 bpm", "Message A"},
        {200, 0, 1, "2024/1/5/(Friday)AM09:00:00•b", "200 bpm", "Message A"},
        {0xFFFF, 0x0040, 1, "2024/1/5/(Friday)AM09:00:00•b", "-- bpm", "Message F"},
        {0, 0, 0, records::kUndatedTimeText, "-- bpm", "Message A"},
        {29, 0, 3, records::kUndatedTimeText, "-- bpm", "Message A"},
        {201, 0, 1, "2024/1/5/(Friday)AM09:00:00•b", "-- bpm", "Message A"},
    };
    for (const Case& c : cases) {
        records::RecordFields fields;
        fields.recordedTime = 1704412800;
        fields.heartRate = c.heartRate;
        fields.flags = c.flags;
        fields.kindByte = c.kind;
        const std::string path =
            folder.Write("d2401050900.ecg", records::BuildRecordFile(fields, samples, true));
        records::CECGContentsData record;
        record.SetPath(path);
        record.Load();
        const auto panes = app::StatusPaneTexts(record);
        EXPECT_EQ(panes[0], c.timeText) << c.heartRate;
        EXPECT_EQ(panes[1], "model: VTQ-7700S");
        EXPECT_EQ(panes[2], c.rateText) << c.heartRate;
        EXPECT_EQ(panes[3], c.resultText) << c.heartRate;
    }
}

} // namespace
