// The command line and the report file in the user's language: every
// message and help of both programs in English has no Japanese script, and
// in Japanese none is left in the English wording of a text the Japanese
// language file words otherwise; a report PDF's text reads back as drawn.
#include "RunTool.h"
#include "records/RecordBuilder.h"
#include "support/LanguageCheck.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::RunProgram;
using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::ToolRun;

constexpr const char* kCommands[] = {
    "info",         "list",     "memo",   "settings", "ports",     "device-info", "import",
    "device-write", "simulate", "report", "wave",     "thumbnail", "export"};

struct Language {
    const char* locale;
    bool japanese;
};

class LanguageOutputTest : public ::testing::TestWithParam<Language> {
protected:
    std::vector<std::string> Env() const {
        return testsupport::HomeEnvironment(home.Path(), GetParam().locale);
    }

    std::string Record() const {
        records::RecordFields fields;
        fields.recordedTime = 1704412800;
        fields.heartRate = 72;
        fields.deviceValueByte = 2;
        return home.Write("d.ecg", records::BuildRecordFile(
                                       fields, std::vector<std::uint16_t>(1250, 2048), true));
    }

    TempFolder home;
};

// A stream of output as a person reads it: each line, and the whole, which
// is how a text of several lines is worded in the language files; a JSON
// document's message is read out of its quotes.
std::vector<std::string> Readings(const std::string& output) {
    std::vector<std::string> readings;
    std::string whole = output;
    while (!whole.empty() && whole.back() == '\n')
        whole.pop_back();
    readings.push_back(whole);
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        const std::string key = "\"message\": \"";
        if (const std::size_t at = line.find(key); at != std::string::npos)
            line = line.substr(at + key.size(), line.rfind('"') - at - key.size());
        readings.push_back(line);
        start = end + 1;
    }
    return readings;
}

TEST_P(LanguageOutputTest, EveryMessageAndHelpIsInTheLanguage) {
    const std::string record = Record();
    const std::string card = home.File("card");
    std::filesystem::create_directories(card);
    std::vector<std::vector<std::string>> runs = {
        {},
        {"help"},
        {"no-such-command"},
        {"info", home.File("gone.ecg")},
        {"report", record},
        {"report", record, "-o", home.File("r.pdf"), "--paper", "a3"},
        {"memo", record, "--situation", "99"},
        {"import", "--port", card, "--json"},
        {"import", "--port", card},
        {"device-info", "--port", home.File("card/not-a-port")},
        {"thumbnail", home.File("gone.ecg"), "-o", home.File("t.png")},
    };
    for (const char* command : kCommands)
        runs.push_back({command, "--help"});

    std::vector<std::pair<std::string, std::string>> shown; // the run, a reading
    const auto collect = [&](const std::string& what, const ToolRun& run) {
        for (const std::string* output : {&run.out, &run.err})
            for (const std::string& reading : Readings(*output))
                shown.emplace_back(what, reading);
    };
    for (const auto& args : runs) {
        std::string what = "rhythmora-tool";
        for (const std::string& arg : args)
            what += " " + arg;
        collect(what, RunTool(args, Env()));
    }
    // The window program's own help, Qt's lines among it.
    const ToolRun help = RunProgram(RHYTHMORA_BINARY, {"--help"}, Env());
    collect("rhythmora --help", help);
    if (GetParam().japanese) {
        // Qt's catalogue words what Qt itself prints.
        for (const char* word : {"Usage:", "Options:"})
            EXPECT_EQ(help.out.find(word), std::string::npos) << word << " in:\n" << help.out;
    }

    const testsupport::EnglishLeftovers english;
    for (const auto& [what, text] : shown) {
        if (GetParam().japanese) {
            const std::optional<std::string> left = english.Match(text);
            EXPECT_FALSE(left) << what << ": " << text << " (the English \"" << left.value_or("")
                               << "\")";
        } else {
            EXPECT_FALSE(testsupport::HasJapaneseScript(text)) << what << ": " << text;
        }
    }
}

// The report's words can be searched and copied: its text extracts to the
// characters drawn, kanji and all.
TEST_P(LanguageOutputTest, ReportTextReadsBackAsDrawn) {
    const std::string pdf = home.File("r.pdf");
    const ToolRun report = RunTool({"report", Record(), "-o", pdf}, Env());
    ASSERT_EQ(report.status, 0) << report.err;
    const ToolRun text = RunProgram("/usr/bin/pdftotext", {"-enc", "UTF-8", pdf, "-"}, {});
    ASSERT_EQ(text.status, 0) << "pdftotext (poppler-utils): " << text.err;
    const std::vector<const char*> words =
        GetParam().japanese
            ? std::vector<const char*>{"心電図データ", "心拍数：", "ドクターコメント", "接触状態"}
            : std::vector<const char*>{"ECG Recording", "Heart rate:", "Doctor's comment",
                                       "Poor contact"};
    for (const char* word : words)
        EXPECT_NE(text.out.find(word), std::string::npos) << word << " in:\n" << text.out;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageOutputTest,
                         ::testing::Values(Language{"en_US.UTF-8", false},
                                           Language{"ja_JP.UTF-8", true}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return info.param.japanese ? "Japanese" : "English";
                         });

} // namespace
