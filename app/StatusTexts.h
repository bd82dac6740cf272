// The four status-bar panes of the main window for one record: recording
// time, device model, average heart rate and the analysis message, worded
// as the record's thumbnail and paper show them.
#pragma once

#include "records/RecordFormat.h"

#include <array>
#include <cstdint>
#include <string>

namespace records {
class CECGContentsData;
}

namespace app {

inline constexpr int kStatusPaneCount = 4;
using records::kDeviceModel;

std::array<std::string, kStatusPaneCount> StatusPaneTexts(const records::CECGContentsData& record);

// Pane 0: the recording time on a 12-hour clock; an undated recording shows
// the dashes its paper shows, not the time it was saved.
std::string StatusTimeText(std::int64_t recorded);
std::string StatusTimeText(const records::CECGContentsData& record);
// Whether a heart rate is one the analysis can have measured (30 to 200);
// any other value is shown as dashes.
bool IsShownHeartRate(int rate);
// Pane 2: "72 bpm", or "-- bpm" for a rate that is not shown.
std::string StatusHeartRateText(int rate);
// Pane 3: the analysis message of a class 0-12; other classes give the
// format with two empty texts.
std::string StatusResultText(int analysisClass);

} // namespace app
