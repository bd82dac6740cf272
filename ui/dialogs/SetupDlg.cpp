/*
 * Edits the data folder kept in the options' dirHdd. DoModal first runs InitDialog, which styles
 * the controls, sizes the dialog and shows the current folder, and then runs the dialog. Browse
 * asks m_chooseFolder, a system folder picker unless one is set in its place, for a new folder;
 * the answer is only held in m_strFolder and shown. accept checks that folder against the drive
 * table and either explains the refusal through Prompts() and stays open, or stores the folder,
 * saves the options at once and closes with platform::kIdOk. reject closes with
 * platform::kIdCancel and stores nothing.
 */
#include "ui/dialogs/SetupDlg.h"

#include "app/ECGOptions.h"
#include "app/FolderChoice.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "ui/Translate.h"
#include "ui/dialogs/CommonButton.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/UIFontTable.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <system_error>

namespace ui {

namespace {

const char kTemplateCaption[] = "オプション";
const char kTemplateGroup[] = "データフォルダー";
const char kTemplateFolderLabel[] = "心電図データを保存するフォルダー：";
const char kTemplateHint[] =
    "SDカードやドライブの最上位ではなく、パソコンのフォルダーを選んでください。";
const char kTemplateBrowse[] = "参照...";
const char kTemplateOk[] = "OK";

constexpr unsigned kTextBrowseTitle = 10047; // "Select Computer Save Folder."
// "The new data folder is used from now on, but the settings could not be saved ..."
constexpr unsigned kTextNotSaved = 62407;

// This margin lies around the group box and the buttons; the bottom margin stays fixed at 16.
constexpr int kMargin = 20;
// Room for a typical home-folder path without scrolling the edit box.
constexpr int kMinFolderWidth = 420;
// The line edit's frame and inner margins around its text.
constexpr int kFolderFrame = 12;

// QFileDialog returns an empty string when the picker is cancelled, and OnBrowse takes that to
// mean no folder was chosen.
QString BrowseForFolder(QWidget* owner, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, ToQt(platform::LoadText(kTextBrowseTitle)),
                                             start, QFileDialog::ShowDirsOnly);
}

} // namespace

CSetupDlg::CSetupDlg(app::CECGOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_chooseFolder(BrowseForFolder) {
    BuildControls();
}

void CSetupDlg::BuildControls() {
    setWindowTitle(QString::fromUtf8(kTemplateCaption));
    SetWhiteBackground(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin - 4, kMargin, 16);
    column->setSpacing(12);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(QString::fromUtf8(kTemplateGroup), this);
    SetControlId(group, kIdFolderGroup);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->setContentsMargins(12, 10, 12, 12);
    inGroup->setSpacing(6);

    QLabel* folderLabel =
        MakeStatic(group, kIdFolderLabel, QString::fromUtf8(kTemplateFolderLabel));
    m_pFolder = new QLineEdit(group);
    SetControlId(m_pFolder, kIdFolderEdit);
    // The folder is read-only, so it can change only through Browse, and every new value passes
    // through OnBrowse's trailing-slash step.
    m_pFolder->setReadOnly(true);
    m_pFolder->setMinimumWidth(kMinFolderWidth);
    folderLabel->setBuddy(m_pFolder);
    m_pBrowse = new CCommonButton(QString::fromUtf8(kTemplateBrowse), group);
    SetControlId(m_pBrowse, kIdBrowse);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    // The stretch factor of 1 gives all spare width to the edit, while the Browse button keeps its
    // own size.
    folderRow->addWidget(m_pFolder, 1);
    folderRow->addWidget(m_pBrowse);
    QLabel* hint = MakeStatic(group, kIdHintLabel, QString::fromUtf8(kTemplateHint));
    hint->setWordWrap(true);
    inGroup->addWidget(folderLabel);
    inGroup->addLayout(folderRow);
    inGroup->addWidget(hint);
    column->addWidget(group);

    m_pOk = new CCommonButton(QString::fromUtf8(kTemplateOk), this);
    SetControlId(m_pOk, platform::kIdOk);
    m_pCancel = new CCommonButton(CancelLabel(), this);
    SetControlId(m_pCancel, platform::kIdCancel);
    m_pOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    column->addLayout(buttons);

    // The tab order runs from the folder to Browse, then OK, then Cancel, whatever order the
    // widgets were made in.
    setTabOrder(m_pFolder, m_pBrowse);
    setTabOrder(m_pBrowse, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
    connect(m_pBrowse, &QPushButton::clicked, this, &CSetupDlg::OnBrowse);
    connect(m_pOk, &QPushButton::clicked, this, &CSetupDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CSetupDlg::reject);
}

void CSetupDlg::SetPrompts(platform::IUserPrompts* prompts) {
    m_pPrompts = prompts;
}

void CSetupDlg::SetFolderChooser(FolderChooser chooser) {
    // An empty function falls back to the picker, so m_chooseFolder is never empty when OnBrowse
    // calls it.
    m_chooseFolder = chooser ? std::move(chooser) : FolderChooser(BrowseForFolder);
}

platform::IUserPrompts& CSetupDlg::Prompts() {
    // Prompts() uses the prompts set through SetPrompts, or the dialog's own window prompts while
    // none are set.
    return m_pPrompts != nullptr ? *m_pPrompts : m_windowPrompts;
}

void CSetupDlg::InitDialog() {
    TranslateDialog(this, kTemplateId);
    ApplyUIFont(this, 1, true);
    StylePrimary(m_pOk);
    StyleSecondary(m_pCancel);
    StyleSecondary(m_pBrowse);
    // The dialog is sized before ShowFolder runs, so the edit already has its laid-out width when
    // the room for the path is measured.
    adjustSize();
    ShowFolder(ToQt(m_options.dirHdd));
    m_pBrowse->setFocus();
}

// A long path is shortened in its middle: its start says where it lies, its
// end which folder it is. The whole path is the tooltip.
void CSetupDlg::ShowFolder(const QString& folder) {
    m_strFolder = folder;
    const QMargins margins = m_pFolder->textMargins();
    // Room is the edit's width less its text margins and the 12-pixel frame. A 420-pixel edit with
    // no text margins gives 408 pixels for the path.
    const int room = m_pFolder->width() - margins.left() - margins.right() - kFolderFrame;
    m_pFolder->setText(m_pFolder->fontMetrics().elidedText(folder, Qt::ElideMiddle, room));
    m_pFolder->setToolTip(folder);
    // Putting the cursor at 0 keeps the start of the text in view instead of scrolling to its end.
    m_pFolder->setCursorPosition(0);
}

int CSetupDlg::DoModal() {
    InitDialog();
    return exec();
}

void CSetupDlg::OnBrowse() {
    // The picker opens at the full folder held in m_strFolder and not at the shortened text the
    // edit shows.
    QString chosen = m_chooseFolder(this, m_strFolder);
    if (chosen.isEmpty()) {
        return;
    }
    // Every chosen folder ends in a slash: "/home/a" becomes "/home/a/", and "/home/a/" stays as
    // it is.
    if (!chosen.endsWith(QLatin1Char('/'))) {
        chosen += QLatin1Char('/');
    }
    ShowFolder(chosen);
}

void CSetupDlg::accept() {
    // The check and the options use the full folder from m_strFolder, never the shortened text in
    // the edit.
    const std::string folder = m_strFolder.toStdString();
    const app::FolderRefusal refusal = app::CheckDataFolder(folder, app::ReadDriveTable());
    if (refusal != app::FolderRefusal::kNone) {
        // Returning here keeps the dialog open and leaves the options unchanged, so the person can
        // browse again or cancel.
        Prompts().ShowMessage(app::RefusalText(refusal), platform::MessageIcon::Exclamation);
        return;
    }
    // The folder is stored before the save runs, so a failed save still leaves the new folder in
    // use.
    m_options.SetDirHdd(folder);
    // Saved at once, so that a crash or a failed save at exit cannot lose
    // the choice; the folder is taken even when the file cannot be written.
    if (const app::CECGOptions::SaveResult saved = m_options.Save(); !saved)
        Prompts().ShowMessage(
            platform::FormatText(platform::LoadText(kTextNotSaved),
                                 {m_options.iniPath, std::generic_category().message(saved.error)}),
            platform::MessageIcon::Exclamation);
    // Closing with platform::kIdOk also follows a failed save, once the message has been shown.
    done(platform::kIdOk);
}

void CSetupDlg::reject() {
    done(platform::kIdCancel);
}

} // namespace ui
