// The record list of the main window: one column of thumbnails of the
// store's records, newest names first. It follows the store (a refill, a
// changed record), keeps the framework's selection, toggles print marks (a
// click on the mark, Space on the focused record) and asks for records to be
// opened.
#pragma once

#include "records/RecordStore.h"
#include "ui/RecordListModel.h"
#include "ui/ThumbnailCache.h"

#include <QListView>

namespace app {
class CECGFramework;
}

namespace ui {

class CSinora2Doc;
class CThumbnailDelegate;

class CSinora2View : public QListView, public records::IRecordObserver {
    Q_OBJECT
public:
    static constexpr QColor kBackground{224, 224, 224};

    CSinora2View(app::CECGFramework& framework, CSinora2Doc& document, QWidget* parent = nullptr);
    ~CSinora2View() override;

    // The store refills from the document's folder with the search
    // switches (marks kept by path); the list shows its records in
    // descending sort-key order, the first selected and focused.
    void Refill();
    // The list with the settings' search switches applied anew to the
    // records the store holds.
    void ApplyFilter();
    // Mode as records::kSortBy...; the same mode twice without force
    // reverses it.
    void Sort(int mode, bool force);
    int SortMode() const { return m_nSortMode; }
    void SelectAll(bool select);

    int RecordCount() const { return m_model.rowCount(); }
    int SelectedItemCount() const;
    const CRecordListModel& Model() const { return m_model; }
    CThumbnailCache& Thumbnails() { return m_cache; }
    // The rectangle of an item's icon, in viewport coordinates.
    QRect IconRect(int row) const;

    // The print-mark box relative to an icon rectangle, edges included.
    static bool IsInPrintMarkBox(QPoint relative);

signals:
    // After every change of the selection; `single` is the record when
    // exactly one is selected.
    void SelectionUpdated(const records::CECGContentsData* single);
    // A refill that found no record.
    void RefilledEmpty();
    void MarksChanged();
    void OpenRecord(const records::RecordRef& record);
    void OpenSelected();

protected:
    // records::IRecordObserver
    void RecordsReplaced() override;
    void RecordChanged(const records::CECGContentsData& record) override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSelectionChanged();
    void ApplyGraphOptions();

    app::CECGFramework& m_framework;
    CSinora2Doc& m_document;
    CRecordListModel m_model;
    CThumbnailCache m_cache;
    CThumbnailDelegate* m_pDelegate;
    int m_nSortMode = records::kSortByTimeDescending;
    bool m_bDoubleClicked = false;
};

} // namespace ui
