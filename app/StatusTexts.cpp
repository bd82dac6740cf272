/*
 * Builds the four status-bar texts of a record from resource texts: the recording time on a
 * 12-hour clock, the device model, the heart rate or its not-shown text, and the analysis message.
 * Each text is loaded by its resource number with LoadText and filled by FormatText, with the
 * arguments in the order the format expects. StatusPaneTexts gathers the four in pane order, and
 * each of the other functions also works on its own.
 */
#include "app/StatusTexts.h"

#include "app/ListDateText.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "platform/Utf8Text.h"
#include "records/ECGContentsData.h"
#include "records/RecordTime.h"

#include <cstdint>
#include <ctime>

namespace app {

namespace {

constexpr unsigned kTextAm = 62009;
constexpr unsigned kTextPm = 62010;
// The analysis messages are numbered from here, so class k uses the text kTextAnalysis + k, for k
// from 0 to kAnalysisCount - 1.
constexpr unsigned kTextAnalysis = 62020;
constexpr unsigned kTextTime = 62091;
constexpr unsigned kTextResult = 62093;
constexpr unsigned kTextModel = 62094;
constexpr unsigned kTextHeartRate = 62464;
constexpr unsigned kTextHeartRateNotShown = 62465;
constexpr int kAnalysisCount = 13;
// Both bounds are inclusive: 30 and 200 are shown, while 29 and 201 are not.
constexpr int kLowestHeartRate = 30;
constexpr int kHighestHeartRate = 200;

using platform::FormatText;
using platform::LoadText;

} // namespace

std::string StatusTimeText(std::int64_t recorded) {
    const auto t = static_cast<std::time_t>(recorded);
    std::tm local{};
    // When the time cannot be converted, the date gets a null and the time format still gets all
    // four of its arguments: the pm text and -1 for hour, minute and second.
    if (::localtime_r(&t, &local) == nullptr) {
        return FormatListDate(nullptr) +
               FormatText(LoadText(kTextTime),
                          {std::string_view(LoadText(kTextPm)), std::int64_t{-1}, std::int64_t{-1},
                           std::int64_t{-1}});
    }
    // Hours 0 to 11 take the am text. For example, 13:05:09 gives pm, hour 1, minute 5 and second
    // 9.
    const std::string half = LoadText(local.tm_hour < 12 ? kTextAm : kTextPm);
    // A 12-hour clock shows 12 for both midnight and noon.
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return FormatListDate(&local) +
           FormatText(LoadText(kTextTime),
                      {std::string_view(half), std::int64_t{hour}, std::int64_t{local.tm_min},
                       std::int64_t{local.tm_sec}});
}

std::string StatusTimeText(const records::CECGContentsData& record) {
    // An undated record takes the fixed text and never converts its stored time.
    return record.IsUndated() ? std::string(records::kUndatedTimeText)
                              : StatusTimeText(record.GetRecordTime());
}

bool IsShownHeartRate(int rate) {
    return rate >= kLowestHeartRate && rate <= kHighestHeartRate;
}

std::string StatusHeartRateText(int rate) {
    return IsShownHeartRate(rate) ? FormatText(LoadText(kTextHeartRate), {std::int64_t{rate}})
                                  : LoadText(kTextHeartRateNotShown);
}

std::string StatusResultText(int analysisClass) {
    // A class outside 0 to 12, such as -1 or 13, still fills the result format, with two empty
    // texts.
    if (analysisClass < 0 || analysisClass >= kAnalysisCount)
        return FormatText(LoadText(kTextResult), {std::string_view(), std::string_view()});
    const std::string message = LoadText(kTextAnalysis + static_cast<unsigned>(analysisClass));
    // The first character stands apart from the rest in some languages'
    // formats; split at a whole UTF-8 character, never inside one.
    const std::size_t first = platform::CutToCharacters(message, 1).size();
    // `first` is the byte length of the message's first character, so a message that starts with a
    // 3-byte character is split at byte 3.
    return FormatText(LoadText(kTextResult), {std::string_view(message).substr(0, first),
                                              std::string_view(message).substr(first)});
}

std::array<std::string, kStatusPaneCount> StatusPaneTexts(const records::CECGContentsData& record) {
    // The element order is the pane index: 0 time, 1 model, 2 heart rate, 3 result.
    return {
        StatusTimeText(record), FormatText(LoadText(kTextModel), {std::string_view(kDeviceModel)}),
        StatusHeartRateText(record.GetHeartRate()), StatusResultText(record.GetAnalysisClass())};
}

} // namespace app
