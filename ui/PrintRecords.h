// Printing the framework's print list from a window: the printer dialog,
// or without a printer a PDF file the person names, then one report page per
// record as one job.
#pragma once

#include "app/ECGFramework.h"
#include "render/PrintJob.h"

#include <QString>

#include <functional>
#include <span>
#include <string>

class QPrinter;
class QWidget;

namespace records {
class CECGContentsData;
}

namespace ui {

inline constexpr const char* kPrintDialogLock = "__Rhythmora_PrintDlg_Mutex__";

// 1 when no other process holds the print dialog's lock, else 0.
int IsPrintDialogFree();

// Lets the person choose the printer; false when they cancel.
using PrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
bool ShowPrintDialog(QPrinter& printer, QWidget* parent);

// Lets the person name the PDF file, starting from `suggested`; empty when
// they cancel. The file dialog leaves the question about a file that
// exists to the print.
using PdfFileChooser = std::function<QString(const QString& suggested, QWidget* parent)>;
QString ChoosePdfFile(const QString& suggested, QWidget* parent);

// How a print finds its output: whether the print system has a printer,
// the printer dialog, the PDF file dialog.
struct PrintChoosers {
    std::function<bool()> hasPrinter = HasPrinter;
    PrinterChooser printer = ShowPrintDialog;
    PdfFileChooser pdfFile = ChoosePdfFile;

    static bool HasPrinter();
};

// The PDF file's name for a job: the recording's name without its
// extension, or for several the first and the last one's, joined.
std::string PdfFileName(std::span<const records::CECGContentsData* const> records);

// Prints every record of the framework's print list, each on the page it
// gets alone, on the settings' paper unless the dialog chose another.
// Without a printer the job goes to a PDF file the person names; a file
// that exists is replaced only when they say so, and they are told where
// the file went. The printing flag is set while the job runs. False when
// nothing was printed: a dialog was cancelled, or no printer (not even a
// PDF file) can be used, which the prompts are told.
bool PrintRecords(QWidget* parent, app::CECGFramework& framework, render::CPrintManager& manager,
                  const PrintChoosers& choose = {});

} // namespace ui
