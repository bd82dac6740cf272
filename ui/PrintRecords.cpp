/*
 * Prints the framework's print list as one job. The records of the list and one sample hold per
 * record are kept until the job returns, and a scope object holds the framework's printing flag
 * for the same span. A high-resolution QPrinter starts on the settings' paper. Output then goes
 * through the printer chooser, or, when no printer is reported, to a PDF file named through the
 * PDF chooser. Once a paged target opens on the printer, the print manager lays the pages out for
 * the paper finally in force. A printer that cannot be used, or a job that cannot start, is logged
 * and shown to the person.
 */
#include "ui/PrintRecords.h"

#include "paint/PagedTarget.h"
#include "paint/PaperOutput.h"
#include "platform/AppLog.h"
#include "platform/KnownFolders.h"
#include "platform/NamedLock.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "records/ECGContentsData.h"
#include "records/SampleHold.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>
#include <system_error>
#include <vector>

namespace ui {

namespace {

constexpr unsigned kTextNoPrinter = 61914;
constexpr unsigned kTextProgramTitle = 57344;
constexpr unsigned kTextSavePdf = 62602;
constexpr unsigned kTextPdfFilter = 62603;
constexpr unsigned kTextReplacePdf = 62604;
constexpr unsigned kTextPdfSaved = 62605;
constexpr const char* kPdfSuffix = ".pdf";

// Loads a resource text and converts it to a QString for the Qt dialogs.
QString Text(unsigned id) {
    return QString::fromStdString(platform::LoadText(id));
}

// A recording's file name without its extension, safe as a file name.
std::string Stem(const records::CECGContentsData& record) {
    // For example, "rec01.ecg" becomes "rec01". A ':' or '/' still left in the stem becomes '_',
    // so "a:b" becomes "a_b".
    std::string name = std::filesystem::path(record.GetFileName()).stem().string();
    for (char& c : name)
        if (c == '/' || c == ':')
            c = '_';
    return name;
}

// Without a printer the job goes to a PDF file the person names, proposed
// in the Documents folder after the recordings. A file that exists is
// replaced only when they say so. Empty when they cancel.
std::string ChoosePdfTarget(QWidget* parent, const PrintChoosers& choose,
                            std::span<const records::CECGContentsData* const> list,
                            platform::IUserPrompts* prompts) {
    // The proposal is the Documents folder joined with PdfFileName, for example "<Documents>/rec01
    // - rec09.pdf".
    const QString suggested = QString::fromStdString(
        (std::filesystem::path(platform::DocumentsFolder()) / PdfFileName(list)).string());
    // A PDF chooser that is not set counts as a cancel.
    QString chosen = choose.pdfFile ? choose.pdfFile(suggested, parent) : QString();
    if (chosen.isEmpty())
        return {};
    // The check ignores case, so "Report.PDF" stays as it is, while "report" becomes "report.pdf".
    if (!chosen.endsWith(kPdfSuffix, Qt::CaseInsensitive))
        chosen += kPdfSuffix;
    const std::string path = chosen.toStdString();
    std::error_code error;
    // With the error_code overload, a failed check counts as no such file, so the path is returned
    // without a question.
    if (std::filesystem::exists(path, error)) {
        // Without prompts an existing file is never replaced; only an answer of kIdOk lets the
        // path through.
        if (prompts == nullptr ||
            prompts->Ask(platform::LoadText(kTextSavePdf),
                         platform::FormatText(platform::LoadText(kTextReplacePdf), {path}),
                         platform::PromptForm::YesNo) != platform::kIdOk)
            return {};
    }
    return path;
}

// Sets the framework's printing flag for its lifetime, so every return from PrintRecords clears it
// again; copying is deleted so the flag is cleared once only.
class PrintingScope {
public:
    explicit PrintingScope(app::CECGFramework& framework) : m_framework(framework) {
        m_framework.SetPrinting(true);
    }
    ~PrintingScope() { m_framework.SetPrinting(false); }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

private:
    app::CECGFramework& m_framework;
};

} // namespace

// Answers 0 while any process holds the named lock kPrintDialogLock, else 1.
int IsPrintDialogFree() {
    return platform::CNamedLock::IsTaken(kPrintDialogLock) ? 0 : 1;
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // Only the whole job can be printed: selection, page range and current page are switched off,
    // printing to a file stays allowed, and the range is set to all pages.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

QString ChoosePdfFile(const QString& suggested, QWidget* parent) {
    // Overwrite confirmation is off because ChoosePdfTarget asks about an existing file itself.
    return QFileDialog::getSaveFileName(parent, Text(kTextSavePdf), suggested, Text(kTextPdfFilter),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

bool PrintChoosers::HasPrinter() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

// For "a.ecg", "b.ecg", "c.ecg" the name is "a - c.pdf"; for "a.ecg" alone it is "a.pdf". With no
// records, the program title text is used before ".pdf".
std::string PdfFileName(std::span<const records::CECGContentsData* const> records) {
    std::string name;
    if (!records.empty() && records.front() != nullptr)
        name = Stem(*records.front());
    if (records.size() > 1 && records.back() != nullptr)
        name += " - " + Stem(*records.back());
    return (name.empty() ? platform::LoadText(kTextProgramTitle) : name) + kPdfSuffix;
}

bool PrintRecords(QWidget* parent, app::CECGFramework& framework, render::CPrintManager& manager,
                  const PrintChoosers& choose) {
    // The job holds its records: a refill of the list meanwhile (a window
    // refreshing it) cannot pull them away.
    const app::CECGFramework::RecordList held = framework.PrintList();
    // Both vectors live until the function returns, so each record and its sample hold stay alive
    // for the whole job; list keeps only raw pointers for the print manager.
    std::vector<const records::CECGContentsData*> list;
    std::vector<std::unique_ptr<records::CSampleHold>> samples;
    for (const records::RecordRef& record : held) {
        samples.push_back(std::make_unique<records::CSampleHold>(*record));
        list.push_back(record.get());
    }
    // The flag is set only after the records are held, and it is cleared on each return below.
    const PrintingScope printing(framework);
    const std::string documentName = render::CPrintManager::DocumentName(list);

    const app::CECGOptions& options = framework.GetOptions();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(documentName));
    // Without a printer the job is a PDF file from the start, so it is a
    // printer that can be used.
    const bool toPdf = !choose.hasPrinter || !choose.hasPrinter();
    if (toPdf)
        printer.setOutputFormat(QPrinter::PdfFormat);
    // The settings' paper is the dialog's first choice; a setting that names
    // no paper leaves the printer's own.
    if (options.printerPaper != app::kPrinterPaperUntouched)
        printer.setPageSize(paint::PageSizeOf(paint::PaperSizeOf(options)));
    // A printer that is invalid even as a PDF target is logged and reported, and nothing is
    // printed.
    if (!printer.isValid()) {
        platform::LogAppEvent(platform::AppEvent::Print, documentName + ": no printer can be used");
        if (platform::IUserPrompts* prompts = framework.GetPrompts())
            prompts->ShowMessage(platform::LoadText(kTextNoPrinter),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    if (toPdf) {
        // An empty path means the person cancelled or declined to replace the file; this returns
        // false without a message.
        const std::string path = ChoosePdfTarget(parent, choose, list, framework.GetPrompts());
        if (path.empty())
            return false;
        printer.setOutputFileName(QString::fromStdString(path));
    } else if (!choose.printer || !choose.printer(printer, parent)) {
        return false;
    }

    paint::CPagedTarget target(printer);
    if (!target.IsOpen()) {
        // The log names the PDF file when one is set, else the printer.
        const QString place =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        platform::LogAppEvent(platform::AppEvent::Print,
                              documentName + ": the job could not start on " + place.toStdString());
        if (platform::IUserPrompts* prompts = framework.GetPrompts())
            prompts->ShowMessage(platform::LoadText(kTextNoPrinter),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    // Text is measured with the target's painter before layout, so the page is laid out to match
    // the device it prints on.
    manager.GetPaper().SetTextMeasure(target.GetPainterDC().Measure());
    // The page is laid out for the paper finally chosen in the dialog.
    manager.PrintRecords(
        target, list, paint::OnPaper(options, paint::PaperSizeOf(printer.pageLayout().pageSize())),
        framework.GetSensitivity());
    // After a PDF, the person is told its path with a single OK; the answer is not used.
    if (toPdf) {
        if (platform::IUserPrompts* prompts = framework.GetPrompts())
            prompts->Ask(platform::LoadText(kTextSavePdf),
                         platform::FormatText(platform::LoadText(kTextPdfSaved),
                                              {printer.outputFileName().toStdString()}),
                         platform::PromptForm::OneOk);
    }
    return true;
}

} // namespace ui
