// `list`: the record list of a folder as the main window fills it.
#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "records/RecordFolder.h"
#include "records/RecordList.h"
#include "records/RecordTime.h"
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Json.h"
#include "tools/TerminalText.h"
#include "tools/ToolContext.h"
#include "tools/ToolTexts.h"

#include <array>
#include <iostream>

namespace tool {

namespace {

// Accepts only a string exactly kSearchSwitchCount characters long made of '0' and '1'. Character
// i sets switch i, so with three switches "101" turns on switches 0 and 2. Any other text throws
// Usage naming --filter and the text, including an empty string, a wrong length or another digit.
std::array<bool, records::kSearchSwitchCount> ParseFilter(const std::string& bits) {
    std::array<bool, records::kSearchSwitchCount> switches{};
    if (bits.size() != switches.size() || bits.find_first_not_of("01") != std::string::npos)
        throw Usage(kTextSwitchDigits, {"--filter", bits});
    for (std::size_t i = 0; i < switches.size(); ++i)
        switches[i] = bits[i] == '1';
    return switches;
}

} // namespace

int RunList(std::span<const std::string> args) {
    // "--json" is a bare flag, while "--folder" and "--filter" take values; list accepts no file
    // names.
    const Arguments arguments(args, {"--json"}, {"--folder", "--filter"});
    if (!arguments.Positionals().empty())
        throw Usage(kTextNoFiles, {"list"});

    app::CECGOptions options;
    LoadToolSettings(options);
    // The saved settings' search columns are the default. A given --filter replaces all of them at
    // once rather than switch by switch.
    std::array<bool, records::kSearchSwitchCount> switches = options.searchColumns;
    if (const auto bits = arguments.Value("--filter"))
        switches = ParseFilter(*bits);
    // Without --folder, the folder comes from the settings' dirHdd.
    const std::string folder = arguments.Value("--folder").value_or(options.dirHdd);

    // A folder that is not a directory ends the command before anything is gathered.
    if (!platform::IsDirectory(folder))
        return Fail(platform::FormatText(platform::LoadText(kTextDataFolderMissing),
                                         {TerminalField(folder)}));

    records::RecordPtrs list = records::GatherRecordFolder(folder);
    records::FilterRecords(list, switches);
    // Output order is by descending sort key, after filtering has dropped the records the switches
    // exclude.
    records::SortByDescendingKey(list);

    if (arguments.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginArray();
        for (const auto& record : list) {
            json.BeginObject();
            json.PathField("path", record->GetPath());
            json.PathField("file_name", record->GetFileName());
            json.Field("sort_key", record->GetSortKey());
            // The record time is widened to long long so the JSON field is written as a plain
            // integer.
            json.Field("recorded", static_cast<long long>(record->GetRecordTime()));
            json.Field("analysis_class", record->GetAnalysisClass());
            json.EndObject();
        }
        json.EndArray();
    } else {
        // Plain output is one tab-separated line per record: file name, formatted record time,
        // analysis class.
        for (const auto& record : list)
            std::cout << TerminalField(record->GetFileName()) << '\t'
                      << records::FormatRecordTime(record->GetRecordTime(), false) << '\t'
                      << record->GetAnalysisClass() << '\n';
    }
    return kExitOk;
}

} // namespace tool
