// A language file of any bytes in any of the code pages a language names:
// read as the language module reads it, every text it gives is UTF-8 of
// bounded size, its escapes decoded, and every text formatted with the
// arguments callers pass stays UTF-8 of bounded size.
//
// Input: one byte choosing the code page, then the file's bytes.
#include "FuzzSupport.h"

#include "app/LanguageFile.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/TextFormat.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <array>

namespace {

// The ANSI code pages of the languages the program knows, UTF-8, and one
// no machine knows.
constexpr std::array<platform::CodePage, 12> kCodePages = {932,  1252, 65001, 936,  949,  950,
                                                           1250, 1251, 1253,  1255, 1256, 54321};

// Texts the program formats (with numbers, texts or both, in various
// orders) and texts with escapes: a sample, so that each input is looked
// up quickly; the reader takes in every line whatever is looked up.
constexpr std::array<unsigned, 14> kTextIds = {192,   32000, 51011, 51027, 62008, 62020, 62090,
                                               62091, 62093, 62410, 62413, 62841, 62842, 62858};

void CheckCut(std::string_view text, std::size_t count) {
    const std::string cut = std::string(platform::CutToCharacters(text, count));
    FUZZ_CHECK(text.starts_with(cut));
    FUZZ_CHECK(platform::CharacterCount(cut) <= count);
    FUZZ_CHECK(platform::IsValidUtf8(cut));
}

// A text as a caller shows it: escapes decoded, then formatted with
// numbers and texts in the orders the program's callers use.
void CheckText(const std::string& value) {
    FUZZ_CHECK(platform::IsValidUtf8(value));
    const std::string text = app::DecodeEscapes(value);
    FUZZ_CHECK(text.size() <= value.size());
    FUZZ_CHECK(platform::IsValidUtf8(text));
    constexpr std::string_view kName = "d240105150405_0001.ecg";
    const std::string formatted[] = {
        platform::FormatText(text, {std::int64_t{3}, std::int64_t{-12}, kName}),
        platform::FormatText(text, {kName, std::int64_t{2026}, std::int64_t{12}, "日曜日"}),
        platform::FormatText(text, {std::int64_t{INT64_MIN}, std::int64_t{INT64_MAX}}),
    };
    // Each conversion writes at most a padded number or a padded argument.
    constexpr std::size_t kMostPerConversion = 1100;
    for (const std::string& out : formatted) {
        FUZZ_CHECK(out.size() <= text.size() + 4 * kMostPerConversion);
        FUZZ_CHECK(platform::IsValidUtf8(out));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const platform::CodePage codePage = kCodePages[data[0] % kCodePages.size()];
    const std::string_view bytes = fuzz::Text(data + 1, size - 1);

    // The scan reads the id as Western text first, then the file in its
    // language's code page.
    const std::string idText =
        app::CLanguageFile::FromBytes(bytes, 1252).Value("Info", "LanguageID");
    CheckCut(idText, 9);
    app::ParseLanguageIdText(std::string(platform::CutToCharacters(idText, 9)));

    const app::CLanguageFile file = app::CLanguageFile::FromBytes(bytes, codePage);
    CheckCut(file.Value("Info", "Language"), 63);
    CheckCut(file.Value("Font", "Name"), 31);
    platform::ParseProfileInt(file.Value("Font", "Size"));
    for (const unsigned id : kTextIds) {
        const std::string value = file.Value("STRINGTABLE", "ID" + std::to_string(id));
        if (!value.empty())
            CheckText(value);
    }
    for (const auto& [section, key] : {std::pair{"MENU", "ID57601"},
                                       {"MENU", "PID57600"},
                                       {"DLG_100", "CAPTION"},
                                       {"DLG_COMMON_ID", "ID1"}})
        CheckText(file.Value(section, key));
    return 0;
}
