// Opening wave windows: a record's window (or its open one brought
// forward) within the window limit, placed maximised for one record or
// cascaded for several.
#pragma once

#include "app/ECGFramework.h"

#include <functional>

class QWidget;

namespace ui {

// 1 when the record's window is open (new, or the one already open brought
// forward), 0 after a message: the record cannot be read, or the limit of
// open windows ("MaxWaveDialog") is reached. `refreshList` goes to the new
// window; without it, a parent that is the main window is refreshed.
int OpenRecordWindow(app::CECGFramework& framework, QWidget* parent,
                     const records::RecordRef& record, std::function<void()> refreshList = {});
// Opens the selected records in selection order, stopping at the first that
// fails; more selected records than the limit open nothing.
void OpenSelectedRecords(app::CECGFramework& framework, QWidget* parent,
                         std::function<void()> refreshList = {});
} // namespace ui
