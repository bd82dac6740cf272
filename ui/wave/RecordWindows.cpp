/*
 * Opens waveform windows for records. OpenRecordWindow checks in turn that the record loads, that
 * it has no open window already, that the framework's window limit is not reached and that its
 * file still loads; only then does it make and register a CWaveFrame and show it, maximised or
 * cascaded. OpenSelectedRecords checks the whole selection against the limit, then opens each
 * chosen record in turn.
 */
#include "ui/wave/RecordWindows.h"

#include "platform/ResourceText.h"
#include "records/ECGContentsData.h"
#include "records/RecordFileOps.h"
#include "ui/MainFrame.h"
#include "ui/wave/WaveFrame.h"
#include "ui/wave/WaveView.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace ui {

namespace {

constexpr unsigned kTextInvalidFile = 10019;
constexpr unsigned kTextWindowLimit = 10020;
constexpr unsigned kTextFileNotFound = 61448;
constexpr QSize kCascadedSize{900, 550};

// With no prompts from the framework, nothing is shown.
void Tell(app::CECGFramework& framework, unsigned textId, platform::MessageIcon icon) {
    if (platform::IUserPrompts* prompts = framework.GetPrompts())
        prompts->ShowMessage(platform::LoadText(textId), icon);
}

// The n-th window's corner: one caption height further right and down from
// the parent's corner per open window, starting again near the work area's
// corner when the next step would leave it.
QPoint CascadePosition(const QWidget* parent, int count) {
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen();
    // With no screen at all, a fixed 1920 by 1080 work area is used.
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    QPoint corner = parent != nullptr ? parent->frameGeometry().topLeft() : work.topLeft();
    for (int i = 0; i < count; ++i) {
        const int previousX = corner.x();
        corner += QPoint(caption, caption);
        // Example with a 30-pixel caption and a work area ending at x 1919: from x 1860, 1860 + 60
        // passes 1919, so the corner starts again at the work area's corner plus 30, 30.
        if (previousX + 2 * caption > work.right() || corner.y() + caption > work.bottom())
            corner = work.topLeft() + QPoint(caption, caption);
    }
    return corner;
}

std::function<void()> MainListRefresh(QWidget* parent) {
    // QPointer makes the refresh do nothing once the main frame is gone; a parent that is not a
    // CMainFrame gives an empty function.
    QPointer<CMainFrame> main = qobject_cast<CMainFrame*>(parent);
    if (main.isNull())
        return {};
    return [main] {
        if (!main.isNull())
            main->RefreshList();
    };
}

int MaxWindows(const app::CECGFramework& framework) {
    return framework.GetOptions().maxWaveDialog;
}

} // namespace

// Returns 1 when a window shows, new or already open, and 0 after telling why not.
int OpenRecordWindow(app::CECGFramework& framework, QWidget* parent,
                     const records::RecordRef& record, std::function<void()> refreshList) {
    if (!record->IsLoaded())
        record->LoadSummary();
    if (!record->IsLoaded()) {
        Tell(framework, kTextInvalidFile, platform::MessageIcon::Hand);
        return 0;
    }
    // Checked before the limit, so a record that is already open is brought forward even at the
    // limit.
    if (app::IRecordWindow* open = framework.FindRecordWindow(*record)) {
        framework.BringForward(*open);
        return 1;
    }
    if (framework.GetRecordWindowCount() >= MaxWindows(framework)) {
        Tell(framework, kTextWindowLimit, platform::MessageIcon::Exclamation);
        return 0;
    }
    // The file may have gone, or changed, since the list read it.
    if (!records::IsLoadableRecordFile(record->GetPath())) {
        Tell(framework, kTextFileNotFound, platform::MessageIcon::Hand);
        return 0;
    }
    if (!refreshList)
        refreshList = MainListRefresh(parent);
    auto* frame = new CWaveFrame(framework, record, std::move(refreshList));
    // A frame that fails to register is deleted before it ever shows.
    if (!frame->Register()) {
        delete frame;
        Tell(framework, kTextFileNotFound, platform::MessageIcon::Hand);
        return 0;
    }
    if (framework.IsBusy())
        frame->EnableForBusy(false);
    if (framework.GetSelectedCount() == 1) {
        frame->showMaximized();
    } else {
        frame->resize(kCascadedSize);
        frame->move(CascadePosition(parent, framework.GetRecordWindowCount()));
        frame->show();
    }
    frame->raise();
    frame->activateWindow();
    return 1;
}

void OpenSelectedRecords(app::CECGFramework& framework, QWidget* parent,
                         std::function<void()> refreshList) {
    // Only the selection's size is compared with the limit; windows already open are not added to
    // it.
    if (framework.GetSelectedCount() > MaxWindows(framework)) {
        Tell(framework, kTextWindowLimit, platform::MessageIcon::Exclamation);
        return;
    }
    // A window opened on the way may refresh the list, which changes the
    // selection; the records chosen now are the ones to open.
    const app::CECGFramework::RecordList chosen = framework.Selected();
    for (const records::RecordRef& record : chosen) {
        // The first failure stops the loop, so at most one message is shown.
        if (OpenRecordWindow(framework, parent, record, refreshList) == 0)
            return;
    }
}

} // namespace ui
