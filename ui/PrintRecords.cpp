#include "ui/PrintRecords.h"

#include "paint/PagedTarget.h"
#include "paint/PaperOutput.h"
#include "platform/AppLog.h"
#include "platform/KnownFolders.h"
#include "platform/NamedLock.h"
#include "platform/ResourceText.h"
#include "records/ECGContentsData.h"
#include "records/SampleHold.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <vector>

namespace ui {

namespace {

constexpr unsigned kTextNoPrinter = 61914;

// Without a printer of the print system the job goes to a PDF file in the
// Documents folder, named after the document.
void OfferPdfFile(QPrinter& printer, const std::string& documentName) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return;
    QString name = QString::fromStdString(documentName);
    for (QChar& c : name)
        if (c == '/' || c == ':')
            c = '_';
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(platform::DocumentsFolder()) + "/" + name +
                              ".pdf");
}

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

int IsPrintDialogFree() {
    return platform::CNamedLock::IsTaken(kPrintDialogLock) ? 0 : 1;
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintRecords(QWidget* parent, app::CECGFramework& framework, render::CPrintManager& manager,
                  const PrinterChooser& choose) {
    // The job holds its records: a refill of the list meanwhile (a window
    // refreshing it) cannot pull them away.
    const app::CECGFramework::RecordList held = framework.PrintList();
    std::vector<const records::CECGContentsData*> list;
    std::vector<std::unique_ptr<records::CSampleHold>> samples;
    for (const records::RecordRef& record : held) {
        samples.push_back(std::make_unique<records::CSampleHold>(*record));
        list.push_back(record.get());
    }
    const PrintingScope printing(framework);
    const std::string documentName = render::CPrintManager::DocumentName(list);

    const app::CECGOptions& options = framework.GetOptions();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(documentName));
    OfferPdfFile(printer, documentName);
    // The settings' paper is the dialog's first choice; a setting that names
    // no paper leaves the printer's own.
    if (options.printerPaper != app::kPrinterPaperUntouched)
        printer.setPageSize(paint::PageSizeOf(paint::PaperSizeOf(options)));
    if (!printer.isValid()) {
        platform::LogAppEvent(platform::AppEvent::Print, documentName + ": no printer can be used");
        if (platform::IUserPrompts* prompts = framework.GetPrompts())
            prompts->ShowMessage(platform::LoadText(kTextNoPrinter),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    if (!choose(printer, parent))
        return false;

    paint::CPagedTarget target(printer);
    if (!target.IsOpen()) {
        const QString place =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        platform::LogAppEvent(platform::AppEvent::Print,
                              documentName + ": the job could not start on " + place.toStdString());
        if (platform::IUserPrompts* prompts = framework.GetPrompts())
            prompts->ShowMessage(platform::LoadText(kTextNoPrinter),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    manager.GetPaper().SetTextMeasure(target.GetPainterDC().Measure());
    // The page is laid out for the paper finally chosen in the dialog.
    manager.PrintRecords(
        target, list, paint::OnPaper(options, paint::PaperSizeOf(printer.pageLayout().pageSize())),
        framework.GetSensitivity());
    return true;
}

} // namespace ui
