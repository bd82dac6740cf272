// The wave window: one record's waveform on screen paper with its own menu,
// large-button toolbar, zoom and sensitivity toolbar and status bar, and
// the record commands print, delete and user memo.
#pragma once

#include "records/RecordList.h"
#include "records/SampleHold.h"
#include "ui/CommandFrame.h"

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QToolBar;

namespace ui {

class CWaveView;

// The wave window's command ids.
namespace wave {
inline constexpr unsigned kCmdZoomSmall = 32871;
inline constexpr unsigned kCmdZoomStandard = 32887;
inline constexpr unsigned kCmdZoomLarge = 32870;
inline constexpr unsigned kCmdSensitivity20 = 32897;
inline constexpr unsigned kCmdSensitivity10 = 32898;
inline constexpr unsigned kCmdSensitivity5 = 32899;
inline constexpr unsigned kCmdPreviousPage = 32873;
inline constexpr unsigned kCmdNextPage = 32874;
inline constexpr unsigned kCmdPrint = 252;
inline constexpr unsigned kCmdPrintButton = 32889;
inline constexpr unsigned kCmdMemo = 32877;
inline constexpr unsigned kCmdMemoButton = 32862;
inline constexpr unsigned kCmdDelete = 32885;
inline constexpr unsigned kCmdHelp = 204;
inline constexpr unsigned kCmdClose = 258;
inline constexpr unsigned kCmdLineDown = 256;
inline constexpr unsigned kCmdLineUp = 257;
inline constexpr unsigned kCmdPageDown = 254;
inline constexpr unsigned kCmdPageUp = 255;
inline constexpr unsigned kCmdScrollLeft = 32890;
inline constexpr unsigned kCmdScrollRight = 32891;
// The sensitivity list of the scale toolbar and its label.
inline constexpr unsigned kSensitivityList = 295;
inline constexpr unsigned kSensitivityLabel = 32892;
} // namespace wave

class CWaveFrame : public CCommandFrame, public app::IRecordWindow {
    Q_OBJECT
public:
    // The window of one record, which it shares with the list: a refill of
    // the list leaves it to the window. `refreshList` is called after the
    // window deleted its record or changed its memo, so the main list
    // follows.
    CWaveFrame(app::CECGFramework& framework, records::RecordRef record,
               std::function<void()> refreshList, QWidget* parent = nullptr);
    ~CWaveFrame() override;

    records::CECGContentsData& Record() { return *m_pRecord; }
    // Registers the window under its key; false when another has it.
    bool Register();

    // app::IRecordWindow
    const std::string& Key() const override { return m_key; }
    void Destroy() override { delete this; }
    // Re-applies the interface language to menus, toolbars and panes.
    void ApplyLanguage() override;

    CWaveView& View() { return *m_pView; }
    QComboBox& SensitivityList() { return *m_pSensitivity; }
    QToolBar& ToolBar() { return *m_pToolBar; }
    QToolBar& ScaleBar() { return *m_pScaleBar; }

protected:
    bool CommandEnabled(unsigned command) const override;
    bool NeedsBusyFrame(unsigned command) const override;
    void RunCommand(unsigned command) override;
    QWidget* CommandView() const override;
    std::vector<unsigned> ContextCommands() const override;
    void CommandStatesUpdated() override;
    void OnActivated() override;
    void OnClosing() override;

private:
    void CreateActions();
    void CreateToolBars();
    void ApplyButtonTexts();
    void UpdateStatus();

    void SetZoom(int percent);
    void SetSensitivity(int index);
    void PrintRecord();
    void DeleteRecord();
    void EditMemo();
    void Unregister();

    records::RecordRef m_pRecord;
    // The samples stay read while the window shows them.
    records::CSampleHold m_samples;
    std::function<void()> m_refreshList;
    std::string m_key;
    bool m_bRegistered = false;
    CWaveView* m_pView = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QToolBar* m_pScaleBar = nullptr;
    QLabel* m_pSensitivityLabel = nullptr;
    QComboBox* m_pSensitivity = nullptr;
};

} // namespace ui
