/*
 * Device settings dialog: shows the battery level, the device and computer clocks and a filter
 * switch, and writes the choices through a CDeviceWriteExecDlg. InitDialog copies battery, filter
 * and clock warning from the framework's shared DeviceState. OnWrite puts the clock flag and
 * filter back into that state, then picks a port and runs the write. A one-second timer runs only
 * inside DoModal; it refreshes the clocks and closes the dialog with kIdDeviceGone once no device
 * port is found.
 */
#include "ui/dialogs/EcgDeviceDlg.h"

#include "app/ECGFramework.h"
#include "device/DevicePorts.h"
#include "device/workflow/DeviceTimeText.h"
#include "device/workflow/ImportStart.h"
#include "platform/CommonTexts.h"
#include "platform/ResourceText.h"
#include "records/RecordFormat.h"
#include "ui/Artwork.h"
#include "ui/Translate.h"
#include "ui/dialogs/CommonButton.h"
#include "ui/dialogs/DeviceWriteExecDlg.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/UIFontTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <ctime>

namespace ui {

namespace {

const char kTemplateCaption[] = "機器設定";
const char kTemplateBattery[] = "電池残量：";
const char kTemplateClock[] = "機器時刻：";
const char kTemplateFilter[] = "フィルター：";
const char kTemplateBatteryWarning[] = "電池交換してください。";
const char kTemplateDeviceClock[] = "不明";
const char kTemplateClockCheck[] = "パソコンの時刻に合わせる";
const char kTemplateClockNote[] = "チェックを入れると、機器の時刻をパソコンの時刻に合わせます。";
const char kTemplateFilterNote[] =
    "フィルターをオンにすると、記録される波形の雑音が少なくなります。";
const char kTemplateWrite[] = "機器書き込み";
// The language files translate the "on" text with the dialog; "off" and
// the clock warning are texts of their own.
constexpr unsigned kTextClockNotSet = 62403;

constexpr unsigned kArtBattery1 = 331;
constexpr unsigned kArtBattery2 = 332;
constexpr unsigned kArtBattery3 = 333;
constexpr unsigned kArtDevice = 335;
constexpr unsigned kArtFilterOn = 336;
constexpr unsigned kArtFilterOff = 337;
const QSize kBatterySize{48, 24};
const QSize kDeviceSize{128, 80};
const QSize kFilterSize{64, 32};

// Filter value written when the person turns the filter on.
constexpr int kFilterOn = 2;
// The clocks show minutes; the device check needs no finer step either.
constexpr int kTickMs = 1000;
constexpr int kMargin = 24;
constexpr int kNoteWidth = 380;

const QColor kWarningColour{255, 0, 0};

// Red for a warning, black otherwise; set every time, so a label can go back to black.
void SetTextColour(QLabel* label, bool warning) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, warning ? kWarningColour : QColor(Qt::black));
    label->setPalette(palette);
}

// An empty picture label of fixed size; its pixmap is set later.
QLabel* MakePicture(QWidget* parent, unsigned controlId, QSize size) {
    auto* picture = new QLabel(parent);
    SetControlId(picture, controlId);
    picture->setFixedSize(size);
    return picture;
}

} // namespace

CEcgDeviceDlg::CEcgDeviceDlg(app::CECGFramework& framework, std::string port, QWidget* parent)
    : QDialog(parent), m_framework(framework), m_strPort(std::move(port)) {
    BuildControls();
}

CEcgDeviceDlg::~CEcgDeviceDlg() = default;

void CEcgDeviceDlg::BuildControls() {
    setWindowTitle(QString::fromUtf8(kTemplateCaption));
    // A caption with only a close button, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    SetWhiteBackground(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin - 4, kMargin, 16);
    column->setSpacing(10);
    // The dialog takes its layout's size and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* heading = new QHBoxLayout;
    m_pDevicePicture = MakePicture(this, kIdDevicePicture, kDeviceSize);
    heading->addWidget(m_pDevicePicture);
    heading->addSpacing(12);
    heading->addWidget(MakeStatic(this, kIdModelName, QString::fromUtf8(records::kDeviceModel)), 1,
                       Qt::AlignVCenter);
    column->addLayout(heading);
    column->addSpacing(4);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    // Row labels, right-aligned against the values in column 1, which takes all spare width.
    const auto label = [this](unsigned id, const char* text) {
        QLabel* item = MakeStatic(this, id, QString::fromUtf8(text));
        item->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    // Grey explanatory text, wrapped at a fixed width so that long translations grow downward
    // instead of widening the dialog.
    const auto note = [this](unsigned id, const char* text) {
        QLabel* item = MakeStatic(this, id, QString::fromUtf8(text));
        item->setWordWrap(true);
        item->setFixedWidth(kNoteWidth);
        QPalette palette = item->palette();
        palette.setColor(QPalette::WindowText, QColor(96, 96, 96));
        item->setPalette(palette);
        return item;
    };

    // Grid rows: 0 battery, 1 device clock, 2 clock check and computer clock, 3 clock note, 4
    // filter, 5 filter note.
    grid->addWidget(label(kIdBatteryLabel, kTemplateBattery), 0, 0);
    auto* battery = new QHBoxLayout;
    battery->setSpacing(10);
    m_pBatteryPicture = MakePicture(this, kIdBatteryPicture, kBatterySize);
    battery->addWidget(m_pBatteryPicture);
    m_pBatteryWarning =
        MakeStatic(this, kIdBatteryWarning, QString::fromUtf8(kTemplateBatteryWarning));
    battery->addWidget(m_pBatteryWarning, 1);
    grid->addLayout(battery, 0, 1);

    grid->addWidget(label(kIdClockLabel, kTemplateClock), 1, 0);
    m_pDeviceClock = MakeStatic(this, kIdDeviceClock, QString::fromUtf8(kTemplateDeviceClock));
    grid->addWidget(m_pDeviceClock, 1, 1);
    auto* computer = new QHBoxLayout;
    computer->setSpacing(12);
    m_pClockCheck = new QCheckBox(QString::fromUtf8(kTemplateClockCheck), this);
    SetControlId(m_pClockCheck, kIdClockCheck);
    // Tristate lets the code show the indeterminate state; OnClockCheck, not Qt's own cycle,
    // decides the state after each click.
    m_pClockCheck->setTristate(true);
    computer->addWidget(m_pClockCheck);
    m_pComputerClock = MakeStatic(this, kIdComputerClock, QString());
    computer->addWidget(m_pComputerClock, 1);
    grid->addLayout(computer, 2, 1);
    grid->addWidget(note(kIdClockNote, kTemplateClockNote), 3, 1);

    grid->addWidget(label(kIdFilterLabel, kTemplateFilter), 4, 0);
    auto* filter = new QHBoxLayout;
    filter->setSpacing(10);
    m_pFilterButton = new QPushButton(this);
    SetControlId(m_pFilterButton, kIdFilterButton);
    m_pFilterButton->setFlat(true);
    m_pFilterButton->setIconSize(kFilterSize);
    m_pFilterButton->setFixedSize(kFilterSize + QSize(8, 8));
    m_pFilterButton->setAutoDefault(false);
    m_pFilterButton->setCursor(Qt::PointingHandCursor);
    filter->addWidget(m_pFilterButton);
    // Starts with the common "on" text so TranslateDialog can replace it by id; InitDialog reads
    // it back from this label.
    m_pFilterText = MakeStatic(this, kIdFilterText, TextOf(platform::kTextOn));
    filter->addWidget(m_pFilterText, 1);
    grid->addLayout(filter, 4, 1);
    grid->addWidget(note(kIdFilterNote, kTemplateFilterNote), 5, 1);
    column->addLayout(grid);

    m_pWrite = new CCommonButton(QString::fromUtf8(kTemplateWrite), this);
    SetControlId(m_pWrite, kIdWriteButton);
    m_pWrite->setDefault(true);
    m_pCancel = new CCommonButton(CancelLabel(), this);
    SetControlId(m_pCancel, kIdCancelButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pWrite);
    buttons->addWidget(m_pCancel);
    column->addSpacing(8);
    column->addLayout(buttons);

    connect(m_pClockCheck, &QCheckBox::clicked, this, &CEcgDeviceDlg::OnClockCheck);
    connect(m_pFilterButton, &QPushButton::clicked, this, &CEcgDeviceDlg::OnFilterButton);
    connect(m_pWrite, &QPushButton::clicked, this, &CEcgDeviceDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CEcgDeviceDlg::reject);

    m_pTick = new QTimer(this);
    m_pTick->setInterval(kTickMs);
    connect(m_pTick, &QTimer::timeout, this, [this] {
        RefreshClocks();
        CheckDevicePresent();
    });

    // Runs once, at construction; DoModal does not repeat it.
    InitDialog();
}

void CEcgDeviceDlg::InitDialog() {
    TranslateDialog(this, kTemplateId);
    ApplyUIFont(this, 1, true);
    ApplyUIFont(m_pWrite, 4, false);
    ApplyUIFont(m_pCancel, 4, false);
    StylePrimary(m_pWrite);
    StyleSecondary(m_pCancel);

    // Read after TranslateDialog, so it holds the translated "on" text. It must be read before
    // ShowFilter overwrites the label with on or off.
    m_strOnText = m_pFilterText->text();
    m_strOffText = TextOf(platform::kTextOff);

    const device::DeviceState& state = m_framework.GetDeviceState();
    m_nBattery = state.m_battery;
    ShowBattery();
    // A negative filter value in the device state shows as on, so writing without touching the
    // button writes kFilterOn.
    m_nFilter = state.m_filter < 0 ? kFilterOn : state.m_filter;
    ShowFilter();
    m_bClockWarn = state.m_clockNotSet;
    // An unset device clock starts the box indeterminate. m_nClockCheck keeps the state from
    // before each click for OnClockCheck.
    m_pClockCheck->setCheckState(m_bClockWarn ? Qt::PartiallyChecked : Qt::Unchecked);
    m_nClockCheck = m_pClockCheck->checkState();
    m_pDevicePicture->setPixmap(ArtworkPixmap(kArtDevice, kDeviceSize, devicePixelRatioF()));
    RefreshClocks();
}

platform::IUserPrompts& CEcgDeviceDlg::Prompts() {
    return PickPrompts(m_pPrompts, m_framework.GetPrompts(), m_windowPrompts);
}

void CEcgDeviceDlg::ShowBattery() {
    unsigned art = kArtBattery1;
    // Levels 2 and 3 have their own pictures; 1 and any other value show kArtBattery1. Example: a
    // reported 0 becomes 1 and shows the lowest picture with the red warning.
    switch (m_nBattery) {
    case 2:
        art = kArtBattery2;
        break;
    case 3:
        art = kArtBattery3;
        break;
    default:
        // A level the device should not report counts as the lowest, so
        // the person is told to replace the battery rather than nothing.
        m_nBattery = 1;
        break;
    }
    m_pBatteryPicture->setPixmap(ArtworkPixmap(art, kBatterySize, devicePixelRatioF()));
    // The warning text is cleared at levels 2 and 3, and the label is red only at level 1.
    if (m_nBattery != 1) {
        m_pBatteryWarning->clear();
    }
    SetTextColour(m_pBatteryWarning, m_nBattery == 1);
}

void CEcgDeviceDlg::ShowFilter() {
    // Any nonzero value counts as on.
    const bool on = m_nFilter != 0;
    m_pFilterButton->setIcon(ArtworkIcon(on ? kArtFilterOn : kArtFilterOff, kFilterSize));
    m_pFilterText->setText(on ? m_strOnText : m_strOffText);
    // The accessible name follows the shown text, because the button itself shows only a picture.
    m_pFilterButton->setAccessibleName(m_pFilterText->text());
}

void CEcgDeviceDlg::RefreshClocks() {
    const device::DeviceState& state = m_framework.GetDeviceState();
    // The warning sticks: once the state reports an unset clock, it stays for the life of the
    // dialog, even if the flag later clears.
    if (state.m_clockNotSet) {
        m_bClockWarn = true;
    }
    if (m_bClockWarn) {
        m_pDeviceClock->setText(ToQt(platform::LoadText(kTextClockNotSet)));
    } else if (state.m_deviceClock != 0) {
        m_pDeviceClock->setText(ToQt(device::FormatDeviceTime(state.m_deviceClock)));
    }
    SetTextColour(m_pDeviceClock, m_bClockWarn);
    // An injected clock replaces the system time, so the time shown can be fixed.
    const std::time_t now = m_clock ? m_clock() : std::time(nullptr);
    m_pComputerClock->setText(ToQt(device::FormatDeviceTime(now)));
}

void CEcgDeviceDlg::OnClockCheck() {
    // An ordinary check box, except that the indeterminate state (the
    // device clock is not set) cannot be left: that clock must be written.
    if (m_nClockCheck == Qt::Checked) {
        m_pClockCheck->setCheckState(Qt::Unchecked);
    } else if (m_nClockCheck == Qt::PartiallyChecked) {
        m_pClockCheck->setCheckState(Qt::PartiallyChecked);
    } else {
        m_pClockCheck->setCheckState(Qt::Checked);
    }
    // Qt has already moved the box to its next state when clicked fires, so the branches above go
    // by m_nClockCheck, the state before the click. Unchecked becomes Checked, Checked becomes
    // Unchecked and PartiallyChecked stays; the result is stored for the next click.
    m_nClockCheck = m_pClockCheck->checkState();
    RefreshClocks();
}

void CEcgDeviceDlg::OnFilterButton() {
    m_nFilter = m_nFilter != 0 ? 0 : kFilterOn;
    ShowFilter();
}

void CEcgDeviceDlg::accept() {
    // Reached through the default button as well as the Write button; with Cancel focused it acts
    // as Cancel instead of writing.
    if (focusWidget() == m_pCancel) {
        m_pCancel->click();
        return;
    }
    OnWrite();
}

void CEcgDeviceDlg::reject() {
    // Escape and the close button end with kIdCancel, not QDialog::Rejected.
    done(platform::kIdCancel);
}

void CEcgDeviceDlg::OnWrite() {
    device::DeviceState& state = m_framework.GetDeviceState();
    // The flag is true for both checked and indeterminate. Both values reach the shared state
    // before a port is chosen, so they stay there even if no write follows.
    state.m_clockNotSet = m_pClockCheck->checkState() != Qt::Unchecked;
    state.m_filter = m_nFilter;

    device::FindDevicePorts(m_framework.GetDeviceLinkConfig().idPatterns, m_ports);
    const std::optional<std::string> port = device::ChooseDevicePort(m_ports, Prompts());
    // With no port chosen, or a name that is not a serial port, the dialog stays open and nothing
    // is written.
    if (!port || !device::IsSerialPortName(*port)) {
        return;
    }
    // The write dialog owns the device now; its removal is its to report.
    m_bWriting = true;
    m_pTick->stop();
    CDeviceWriteExecDlg write(m_framework, this);
    write.SetPrompts(&Prompts());
    write.SetClock(m_clock);
    write.SetPort(*port);
    const int answer = write.DoModal();
    m_bWriting = false;
    // Any answer from the write dialog other than kIdOk closes this dialog with kIdCancel.
    done(answer == platform::kIdOk ? platform::kIdOk : platform::kIdCancel);
}

void CEcgDeviceDlg::CheckDevicePresent() {
    // Skipped while the write dialog runs and while this dialog is hidden.
    if (m_bWriting || !isVisible()) {
        return;
    }
    device::FindDevicePorts(m_framework.GetDeviceLinkConfig().idPatterns, m_ports);
    // An empty port list closes the dialog with kIdDeviceGone, which DoModal then returns.
    if (m_ports.empty()) {
        done(kIdDeviceGone);
    }
}

int CEcgDeviceDlg::DoModal() {
    // The timer runs only for the length of exec, so the clock and device checks never run outside
    // the modal loop.
    m_pTick->start();
    const int answer = exec();
    m_pTick->stop();
    return answer;
}

} // namespace ui
