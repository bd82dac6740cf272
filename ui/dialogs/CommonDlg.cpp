/*
 * Shows one of two captionless information popups, picked by the template id: kRegulatory gives
 * the regulatory block and every other id gives the product and licence block. The constructor
 * builds a white block of static lines from a Line table, adds a link under the lines and an OK
 * button under the block. DoModal runs InitDialog before exec; InitDialog translates the controls
 * by template id, sets fonts and fills the certification line. The link passes a manual path to
 * the document opener, and shows a message if that fails.
 */
#include "ui/dialogs/CommonDlg.h"

#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "ui/Translate.h"
#include "ui/dialogs/CommonButton.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/LinkLabel.h"
#include "ui/dialogs/ManualPath.h"
#include "ui/dialogs/UIFontTable.h"
#include "ui/dialogs/WindowPrompts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <span>

namespace ui {

namespace {

// One static line: its control id for the language file, its template text, and whether a gap
// comes before it.
struct Line {
    unsigned id;
    const char* text;
    bool gapBefore = false; // a little space sets it apart from the line above
};

constexpr unsigned kIdHeading = 1294;
// The certification number is the device's, whatever the language says:
// the language words only its label.
constexpr unsigned kIdCertification = 1193;
// Format string id; its one argument is kCertificationNumber.
constexpr unsigned kTextCertification = 62472; // s: the number
const char kCertificationNumber[] = "418QWMTR00052000";

constexpr Line kVariousLines[] = {
    {1299, "Rhythmora 心電図データ管理ソフトウェア"},
    {1324, "Version: 1.0.1"},
    {1300, "REF TRV-RHY-0101"},
    {1302, "UDI (01)TRV520(21)SW-1.0.1"},
    {1301, "本製品はIPAフォントを使用しています。", true},
};
constexpr Line kVariousLink{1298, "ソフトウェアライセンスを表示する"};
const char kVariousHeading[] = "各種情報";
constexpr unsigned kVariousBlockId = 1304;
constexpr int kVariousBlockHeight = 250;

constexpr Line kRegulatoryLines[] = {
    {1323, "分類：管理医療機器 特定保守管理医療機器"},
    {1304, "一般的名称：発作時心臓活動記録装置"},
    {1191, "販売名：Torvane 携帯型心電計", true},
    {1192, "Vtq520"},
    {kIdCertification, ""},
    {1194, "製造販売業者：Torvane株式会社", true},
    {1195, "所在地は添付文書をご覧ください。"},
};
constexpr Line kRegulatoryLink{1196, "添付文書はこちら", true};
const char kRegulatoryHeading[] = "規制情報";
constexpr unsigned kRegulatoryBlockId = 1298;
constexpr int kRegulatoryBlockHeight = 285;

struct Texts {
    QWidget* heading;
    CLinkLabel* link;
};

// Lays out the heading, the lines and the link from top to bottom in the block. It returns the
// heading and link so the caller can wire the link and set their fonts; the lines are reached
// later only through their ids. The trailing stretch keeps the texts at the top when the block's
// minimum height is taller than they are.
Texts BuildTexts(QWidget* block, const char* heading, std::span<const Line> lines,
                 const Line& link) {
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(6);
    const Texts texts{MakeStatic(block, kIdHeading, QString::fromUtf8(heading)),
                      new CLinkLabel(QString::fromUtf8(link.text), block)};
    column->addWidget(texts.heading);
    column->addSpacing(14);
    for (const Line& line : lines) {
        if (line.gapBefore) {
            column->addSpacing(10);
        }
        column->addWidget(MakeStatic(block, line.id, QString::fromUtf8(line.text)));
    }
    SetControlId(texts.link, link.id);
    if (link.gapBefore) {
        column->addSpacing(10);
    }
    column->addWidget(texts.link, 0, Qt::AlignLeft);
    column->addStretch(1);
    return texts;
}

} // namespace

CommonDlg::CommonDlg(int templateId, QWidget* parent)
    : QDialog(parent), m_nTemplateId(templateId), m_openDocument(OpenDocument) {
    // Only kRegulatory selects the regulatory form; any other template id shows the product block.
    const bool various = templateId != kRegulatory;
    MakeCaptionlessPopup(this, ToQt(platform::LoadText(57344)));

    auto* outer = new QVBoxLayout(this);
    // The one-pixel margin leaves the dialog's edge free for the border that paintEvent draws.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* whiteBlock = new QWidget(this);
    SetWhiteBackground(whiteBlock);
    SetControlId(whiteBlock, various ? kVariousBlockId : kRegulatoryBlockId);
    whiteBlock->setMinimumHeight(various ? kVariousBlockHeight : kRegulatoryBlockHeight);
    const Texts texts =
        various ? BuildTexts(whiteBlock, kVariousHeading, kVariousLines, kVariousLink)
                : BuildTexts(whiteBlock, kRegulatoryHeading, kRegulatoryLines, kRegulatoryLink);
    m_pHeading = texts.heading;
    m_pLink = texts.link;
    const unsigned documentId = various ? kLicenceTextId : kAttachedDocumentTextId;
    // The id is captured by value, so a click opens the document for whichever form was built.
    m_pLink->SetOnClick([this, documentId] { OpenManualDocument(documentId); });
    outer->addWidget(whiteBlock);

    m_pOk = new CCommonButton(QStringLiteral("OK"), this);
    SetControlId(m_pOk, platform::kIdOk);
    m_pOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 14, 20, 14);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, [this] { done(platform::kIdOk); });
    setTabOrder(m_pLink, m_pOk);
}

void CommonDlg::InitDialog() {
    // Translation runs before the certification line is filled, so any text the language file
    // gives that line is replaced below.
    TranslateDialog(this, static_cast<unsigned>(m_nTemplateId));
    StylePrimary(m_pOk);
    ApplyUIFont(this, 1, true);
    ApplyUIFont(m_pHeading, 7, false);
    ApplyUIFont(m_pOk, 4, false);
    ApplyUIFont(m_pLink, 8, false);
    if (m_nTemplateId == kRegulatory) {
        // If no label carries the id, Control returns nullptr and the line stays as it was.
        if (auto* certification = Control(kIdCertification)) {
            certification->setText(ToQt(platform::FormatText(
                platform::LoadText(kTextCertification), {std::string_view(kCertificationNumber)})));
        }
    }
    m_pOk->setFocus();
}

// Searches the dialog's QLabel children on every call and returns the first one with the id, or
// nullptr. Only labels count, so the white block's id never matches.
QLabel* CommonDlg::Control(unsigned id) const {
    for (QLabel* label : findChildren<QLabel*>()) {
        if (ControlId(label) == id) {
            return label;
        }
    }
    return nullptr;
}

// InitDialog runs on every call, so texts and fonts are set again each time the dialog is shown.
int CommonDlg::DoModal() {
    InitDialog();
    return exec();
}

void CommonDlg::SetDocumentOpener(std::function<bool(const std::string&)> opener) {
    m_openDocument = std::move(opener);
}

void CommonDlg::OpenManualDocument(unsigned stringId) {
    const std::string path = BuildManualPath(stringId);
    // An empty opener, or one that returns false, falls through to the message.
    if (m_openDocument && m_openDocument(path)) {
        return;
    }
    std::string message = platform::LoadText(61448);
    // With an empty path the message is text 61448 alone; otherwise the path follows on its own
    // line.
    if (!path.empty()) {
        message += "\n" + path;
    }
    CWindowPrompts windowPrompts;
    // Without injected prompts, the message goes through a CWindowPrompts that lives only for this
    // call.
    platform::IUserPrompts& prompts = m_pPrompts != nullptr ? *m_pPrompts : windowPrompts;
    prompts.ShowMessage(message, platform::MessageIcon::Hand);
}

void CommonDlg::reject() {
    // Escape and other rejections end with kIdCancel instead of QDialog::Rejected.
    done(platform::kIdCancel);
}

void CommonDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawThinBorder(painter, this);
}

} // namespace ui
