/*
 * Shows the framework's record store as a single column of thumbnails. The view is attached to the
 * store for its lifetime; RecordsReplaced rebuilds the model sorted, and RecordChanged redraws one
 * thumbnail and signals that the marks changed. Each selection change is pushed to the framework
 * as the selected records in row order. A left click on an icon's mark box, or Space, toggles the
 * record's print mark through the store. A double click emits OpenRecord, and Return or Enter
 * emits OpenSelected.
 */
#include "ui/RecordListView.h"

#include "app/ECGFramework.h"
#include "records/RecordFolder.h"
#include "ui/Sinora2Doc.h"
#include "ui/ThumbnailDelegate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The print mark's box inside an icon rectangle.
constexpr int kMarkLeft = 22;
// The box is relative to the icon's top-left corner, and IsInPrintMarkBox treats its edges as
// inside.
constexpr int kMarkRight = 50;
constexpr int kMarkTop = 12;
constexpr int kMarkBottom = 40;

// Shows the wait cursor for its scope and restores the cursor on every exit.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CSinora2View::CSinora2View(app::CECGFramework& framework, CSinora2Doc& document, QWidget* parent)
    : QListView(parent), m_framework(framework), m_document(document), m_model(this),
      m_pDelegate(new CThumbnailDelegate(m_model, m_cache, this)) {
    m_cache.SetFramework(&m_framework);
    // This callback, given to the cache, makes each listed record forget its image slot.
    m_cache.SetForgetAll([this] {
        for (const auto& record : m_model.Records())
            record->ForgetImageSlot();
    });
    // Detached again in the destructor.
    m_framework.Records().Attach(*this);
    setModel(&m_model);
    setItemDelegate(m_pDelegate);
    // A single column of thumbnails that never moves or wraps; uniform
    // sizes keep a folder of thousands quick to lay out.
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(false);
    setDragEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kBackground);
    setPalette(colours);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSinora2View::OnSelectionChanged);
}

CSinora2View::~CSinora2View() {
    m_framework.Records().Detach(*this);
}

void CSinora2View::ApplyGraphOptions() {
    const app::CECGOptions& options = m_framework.GetOptions();
    m_cache.SetColours(options);
    m_cache.SetLimit(options.maxImageListSize);
}

void CSinora2View::Refill() {
    const app::CECGOptions& options = m_framework.GetOptions();
    // The document takes the data folder from the options before the store refills from it.
    m_document.m_strDataFolder = options.dirHdd;
    const WaitCursor wait;
    m_framework.Records().Refill(m_document.m_strDataFolder, options.searchColumns);
    // The cache only speeds up the next start: the list shows first.
    QTimer::singleShot(0, this, [this] { m_framework.Records().SaveSummaryCache(); });
}

void CSinora2View::ApplyFilter() {
    m_framework.Records().Filter(m_framework.GetOptions().searchColumns);
}

void CSinora2View::RecordsReplaced() {
    // Updates stay off while the model is emptied, the cache is cleared and the sorted records are
    // set. Each refill goes back to sorting by key, descending.
    setUpdatesEnabled(false);
    m_framework.ClearSelected();
    m_model.Reset({});
    m_cache.Clear();
    ApplyGraphOptions();
    records::RecordPtrs shown = m_framework.Records().Records();
    m_nSortMode = records::kSortByKeyDescending;
    records::SortRecords(shown, m_nSortMode);
    m_model.Reset(std::move(shown));
    setUpdatesEnabled(true);

    if (m_model.rowCount() > 0) {
        const QModelIndex first = m_model.index(0);
        // Making the first row current and selected fires selectionChanged, which reaches
        // OnSelectionChanged.
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        scrollTo(first);
    } else {
        // An empty list raises no selection signal, so the handler is called directly before
        // RefilledEmpty.
        OnSelectionChanged();
        emit RefilledEmpty();
    }
    setFocus();
}

void CSinora2View::RecordChanged(const records::CECGContentsData& record) {
    const int row = m_model.RowOf(&record);
    if (row < 0)
        return;
    m_cache.Redraw(*m_model.Record(row));
    m_model.NotifyChanged(row);
    viewport()->update();
    emit MarksChanged();
}

void CSinora2View::Sort(int mode, bool force) {
    // The same mode again sets the low bit: choosing 4 while 4 is in force gives 5. Choosing 4
    // again then gives 4, because 4 differs from 5. With force set, the mode is used unchanged.
    if (mode == m_nSortMode && !force)
        mode |= 1;
    m_nSortMode = mode;
    m_model.Sort(mode);
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void CSinora2View::SelectAll(bool select) {
    const WaitCursor wait;
    if (select)
        selectAll();
    else
        clearSelection();
}

int CSinora2View::SelectedItemCount() const {
    // With a single column, each selected index is one selected row.
    return static_cast<int>(selectionModel()->selectedIndexes().size());
}

QRect CSinora2View::IconRect(int row) const {
    return m_pDelegate->IconRect(visualRect(m_model.index(row)).topLeft());
}

bool CSinora2View::IsInPrintMarkBox(QPoint relative) {
    // For example, (22, 12) is inside the box and (51, 12) is outside it.
    return relative.x() >= kMarkLeft && relative.x() <= kMarkRight && relative.y() >= kMarkTop &&
           relative.y() <= kMarkBottom;
}

void CSinora2View::OnSelectionChanged() {
    QModelIndexList rows = selectionModel()->selectedIndexes();
    // Sorting by row puts the framework's selection in list order, whatever order the clicks came
    // in.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    app::CECGFramework::RecordList selected;
    selected.reserve(static_cast<std::size_t>(rows.size()));
    for (const QModelIndex& index : rows)
        selected.push_back(m_model.Shared(index.row()));
    m_framework.SetSelected(std::move(selected));
    // The record goes with the signal only when exactly one row is selected.
    emit SelectionUpdated(rows.size() == 1 ? m_model.Record(rows.front()) : nullptr);
    viewport()->update();
}

void CSinora2View::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    // The second click of a double click opens the record; it does not
    // toggle the mark back.
    const bool secondClick = std::exchange(m_bDoubleClicked, false);
    if (event->button() != Qt::LeftButton || secondClick)
        return;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    records::CECGContentsData* record = m_model.Record(index);
    if (record == nullptr)
        return;
    const QRect icon = IconRect(index.row());
    // The point must lie inside the icon and inside its mark box.
    if (!icon.contains(at) || !IsInPrintMarkBox(at - icon.topLeft()))
        return;
    m_framework.Records().ToggleMark(*record);
}

void CSinora2View::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    m_bDoubleClicked = true;
    // A double click on empty space gives row -1, so Shared returns empty and nothing is emitted.
    if (const records::RecordRef record =
            m_model.Shared(indexAt(event->position().toPoint()).row()))
        emit OpenRecord(record);
}

void CSinora2View::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are handled before the base class, so QListView never receives them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit OpenSelected();
        return;
    }
    // Space marks the focused recording for printing, or clears its mark,
    // as a click on the mark's box does.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (records::CECGContentsData* record = m_model.Record(currentIndex()))
            m_framework.Records().ToggleMark(*record);
        // The event is accepted even without a current record, so the base class never handles an
        // unmodified Space.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace ui
