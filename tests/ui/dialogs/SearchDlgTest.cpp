// The record search dialog: the boxes it opens with, how the "all" box and
// the six group boxes follow each other, what OK stores and Cancel keeps,
// and where it opens.
#include "ui/dialogs/SearchDlg.h"

#include "DialogTestSupport.h"
#include "app/ECGOptions.h"
#include "platform/UserPrompts.h"
#include "ui/dialogs/CommonButton.h"
#include "ui/dialogs/DialogPlacement.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using dialogtest::Control;
using dialogtest::PressKey;
using dialogtest::RunModal;
using platform::kIdCancel;
using platform::kIdOk;
using ui::CSearchDlg;
using Switches = std::array<bool, 6>;

// Seven characters, "all" then the six groups: 1 checked, 0 not.
std::string Boxes(CSearchDlg& dialog) {
    std::string boxes;
    // The loop assumes the seven ids run contiguously from kIdAll to kIdFirstGroup + 5. The cases
    // below click 1296 as the "all" box and 1297 to 1302 as the groups, in that order.
    for (unsigned id = CSearchDlg::kIdAll; id <= CSearchDlg::kIdFirstGroup + 5; ++id) {
        boxes += Control<QCheckBox>(&dialog, id)->isChecked() ? '1' : '0';
    }
    return boxes;
}

// Switch i of a stored array is shown by character i + 1 of a box string, because character 0 is
// the "all" box. So {0, 1, 0, 0, 0, 0} opens as "0010000". An all-false array means no filter and
// opens as "1111111", while all six true opens with the "all" box off.
struct SearchCase {
    const char* name;
    Switches before;
    const char* opened;           // the boxes when the dialog opens
    std::vector<unsigned> clicks; // control ids clicked in turn
    const char* afterClicks;
    Switches stored; // after OK
};

// GoogleTest calls this to print a parameter in failure messages and test listings, so a failing
// case is named by its sentence.
void PrintTo(const SearchCase& search, std::ostream* out) {
    *out << search.name;
}

// Clicking 1299 unchecks the third group: "1111111" becomes "0110111" and stores {1, 1, 0, 1, 1,
// 1}. Clicking it again brings back "1111111", which stores six true switches, not the all-false
// no-filter state.
const SearchCase kCases[] = {
    {"no filter opens with every box and stores every switch",
     {},
     "1111111",
     {},
     "1111111",
     {1, 1, 1, 1, 1, 1}},
    {"one switch", {0, 1, 0, 0, 0, 0}, "0010000", {}, "0010000", {0, 1, 0, 0, 0, 0}},
    {"all six switches open with the all box off",
     {1, 1, 1, 1, 1, 1},
     "0111111",
     {},
     "0111111",
     {1, 1, 1, 1, 1, 1}},
    {"a group off turns all off", {}, "1111111", {1299}, "0110111", {1, 1, 0, 1, 1, 1}},
    {"the last group on turns all on", {}, "1111111", {1299, 1299}, "1111111", {1, 1, 1, 1, 1, 1}},
    {"a group on with others off leaves all off",
     {0, 0, 0, 0, 0, 1},
     "0000001",
     {1297},
     "0100001",
     {1, 0, 0, 0, 0, 1}},
    {"all off clears the groups, which means no filter",
     {},
     "1111111",
     {1296},
     "0000000",
     {0, 0, 0, 0, 0, 0}},
    {"all on sets every group",
     {0, 0, 1, 0, 0, 0},
     "0001000",
     {1296},
     "1111111",
     {1, 1, 1, 1, 1, 1}},
    {"all off, then one group on", {}, "1111111", {1296, 1302}, "0000001", {0, 0, 0, 0, 0, 1}},
};

class SearchBoxTest : public ::testing::TestWithParam<SearchCase> {
protected:
    // The language scope is a member, so it lasts for each whole test.
    SearchBoxTest() : m_language(dialogtest::kNoLanguage) {}
    dialogtest::LanguageScope m_language;
};

TEST_P(SearchBoxTest, BoxesFollowEachOtherAndOkStoresThem) {
    const SearchCase& search = GetParam();
    app::CECGOptions options;
    options.searchColumns = search.before;
    CSearchDlg dialog(options);
    // The lambda runs while the dialog's modal loop is running. The dialog's result code is
    // returned after the OK click ends the loop.
    const int answer = RunModal(dialog, [&] {
        EXPECT_EQ(Boxes(dialog), search.opened);
        for (unsigned id : search.clicks) {
            Control<QCheckBox>(&dialog, id)->click();
        }
        EXPECT_EQ(Boxes(dialog), search.afterClicks);
        Control<ui::CCommonButton>(&dialog, kIdOk)->click();
    });
    EXPECT_EQ(answer, kIdOk);
    // The dialog writes the groups back into the same options object it was built from.
    EXPECT_EQ(options.searchColumns, search.stored);
}

TEST_P(SearchBoxTest, CancelAndEscapeKeepTheSwitches) {
    const SearchCase& search = GetParam();
    // Each round builds fresh options and a fresh dialog, so clicks from the Cancel round cannot
    // leak into the Escape round.
    for (bool escape : {false, true}) {
        app::CECGOptions options;
        options.searchColumns = search.before;
        CSearchDlg dialog(options);
        const int answer = RunModal(dialog, [&] {
            for (unsigned id : search.clicks) {
                Control<QCheckBox>(&dialog, id)->click();
            }
            if (escape) {
                // Escape goes to the focused widget, as a real key press would.
                PressKey(dialog.focusWidget(), Qt::Key_Escape);
            } else {
                Control<ui::CCommonButton>(&dialog, kIdCancel)->click();
            }
        });
        EXPECT_EQ(answer, kIdCancel);
        EXPECT_EQ(options.searchColumns, search.before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchBoxTest, ::testing::ValuesIn(kCases));

class SearchDlgTest : public ::testing::Test {
protected:
    SearchDlgTest() : m_language(dialogtest::kEnglish) {}
    dialogtest::LanguageScope m_language;
};

// Default options open as "1111111" with focus on "All". Space clears every box. Two Tabs reach
// 1298, the second group, and Space checks it. Return then accepts through OK, storing only switch
// 1.
TEST_F(SearchDlgTest, KeyboardAloneChoosesAGroup) {
    app::CECGOptions options;
    CSearchDlg dialog(options);
    const int answer = RunModal(dialog, [&] {
        auto* all = Control<QCheckBox>(&dialog, CSearchDlg::kIdAll);
        EXPECT_EQ(dialog.focusWidget(), all);
        EXPECT_EQ(all->text(), "All");
        EXPECT_EQ(Control<QCheckBox>(&dialog, 1302)->text(), "Cannot be analysed");
        PressKey(all, Qt::Key_Space);
        PressKey(all, Qt::Key_Tab);
        PressKey(dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), Control<QCheckBox>(&dialog, 1298));
        PressKey(dialog.focusWidget(), Qt::Key_Space);
        PressKey(dialog.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_EQ(options.searchColumns, (Switches{0, 1, 0, 0, 0, 0}));
}

TEST_F(SearchDlgTest, OpensAtTheStoredPlaceButAlwaysOnScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Place {
        QPoint stored;
        bool kept;
    };
    // The first place lies inside the available area and must be kept exactly. The other two lie
    // far outside and only need to end up fully on screen.
    for (const Place& place : {Place{screen.topLeft() + QPoint(30, 40), true},
                               Place{QPoint(screen.right() + 2000, screen.bottom() + 2000), false},
                               Place{QPoint(-5000, 100), false}}) {
        app::CECGOptions options;
        options.searchDlgX = place.stored.x();
        options.searchDlgY = place.stored.y();
        CSearchDlg dialog(options);
        RunModal(dialog, [&] {
            const QRect frame = dialog.frameGeometry();
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
            if (place.kept) {
                EXPECT_EQ(frame.topLeft(), place.stored);
            }
            // Rejecting ends the modal loop so the next place can be tried.
            dialog.reject();
        });
    }
}

TEST(DialogPlacementTest, MovesAsLittleAsNeededOntoTheBestScreen) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize size(300, 200);
    struct Case {
        QPoint wanted;
        QPoint placed;
    };
    // Each case uses a 300 x 200 window. At 1700 its right edge is 2000, 80 past 1920, so it moves
    // to 1620. At (1900, 900) it overlaps the first screen by 20 x 180 and the second by 280 x
    // 124, so it goes to the second: x becomes 1920 and y becomes 1024 - 200 = 824. At (5000,
    // 5000) it lands at (3200 - 300, 824).
    const Case cases[] = {
        {{100, 100}, {100, 100}},    // fully on the first screen
        {{1700, 100}, {1620, 100}},  // mostly on the first: pulled back onto it
        {{1900, 900}, {1920, 824}},  // mostly on the second: onto it
        {{5000, 5000}, {2900, 824}}, // beyond all: the nearest screen's corner
        {{-400, -300}, {0, 0}},      // above and left of all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::PlaceOnScreen(c.wanted, size, screens), c.placed)
            << c.wanted.x() << "," << c.wanted.y();
    }
    // Too large for any screen: its top-left corner stays visible.
    EXPECT_EQ(ui::PlaceOnScreen({100, 100}, QSize(3000, 2000), screens), QPoint(0, 0));
    // With no screens to fit, the wanted point comes back unchanged.
    EXPECT_EQ(ui::PlaceOnScreen({5000, 5000}, size, {}), QPoint(5000, 5000));
}

} // namespace
