/*
 * Shows one record on a paper object inside a scroll area. The view sets the paper's zoom,
 * sensitivity, page and memo choices, and paints it into screen-wide images shifted by the scroll
 * bar values. Sizes are held in logical sheet units and turned into pixels at screen width divided
 * by 3200. UpdateScrollSizes therefore recomputes the ranges and steps whenever the record, the
 * zoom or the viewport size changes. After a record, zoom or page change, ShowTrace scrolls the
 * first page strip into view. UpdateMemo copies the record's memo fields to the paper, both from
 * SetRecord and when the frame calls it after an edit.
 */
#include "ui/wave/WaveView.h"

#include "app/ECGFramework.h"
#include "paint/QPainterDC.h"
#include "records/ECGContentsData.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The sheet size in logical units at zoom 100. LayOut and UpdateScrollSizes scale it by the zoom.
constexpr int kSheetWidth = 2060;
constexpr int kSheetHeight = 2970;
// The paper's screen mapping shows this many logical units across the
// screen's full width.
constexpr double kUnitsAcrossScreen = 3200.0;
// This equals the frame's Standard zoom, so a new window starts with Standard disabled.
constexpr int kOpeningZoom = 150;
// Qt reports one standard wheel notch as an angle delta of 120.
constexpr int kWheelNotch = 120;
constexpr int kFocusLine = 2;

QColor FromColorRef(app::COLORREF colour) {
    return QColor(render::GetRValue(colour), render::GetGValue(colour), render::GetBValue(colour));
}

// A coded memo item with one bit set: the option it selects (1-based), or
// 0 when the code selects none.
int OptionOfCode(unsigned code, int options) {
    // The code must equal one single bit. With options 3, code 4 (1 << 2) gives option 3, while
    // code 6 (two bits) or 0 gives 0.
    for (int option = 1; option <= options; ++option) {
        if (code == 1u << (option - 1))
            return option;
    }
    return 0;
}

} // namespace

CWaveView::CWaveView(app::CECGFramework& framework, QWidget* parent)
    : QAbstractScrollArea(parent), m_framework(framework) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_paper.SetFramework(&m_framework);
    // The zoom is set before UpdateScrollSizes because every size depends on it.
    m_paper.SetZoom(kOpeningZoom);
    UpdateScrollSizes();
}

void CWaveView::SetRecord(const records::CECGContentsData& record) {
    m_pRecord = &record;
    // m_graph keeps the colours that paintEvent uses for the tile background and
    // ApplyGraphOptions.
    m_graph = m_framework.GetOptions();
    m_paper.SetGraphOption(m_graph);
    m_paper.SetData(&record);
    // The memo is copied before the sizes are computed, and ShowTrace runs after them so it
    // scrolls within the new range.
    UpdateMemo();
    UpdateScrollSizes();
    ShowTrace();
    viewport()->update();
}

void CWaveView::UpdateMemo() {
    if (m_pRecord == nullptr)
        return;
    const records::CECGContentsData& record = *m_pRecord;
    // Clearing the first option clears its whole group.
    m_paper.SetSituationChoice(1, false);
    m_paper.SetSituationChoice(OptionOfCode(record.GetSituation(), 10), true);
    m_paper.SetPositionChoice(1, false);
    m_paper.SetPositionChoice(OptionOfCode(record.GetPosition(), 8), true);
    m_paper.SetPostureChoice(1, false);
    m_paper.SetPostureChoice(OptionOfCode(record.GetPosture(), 3), true);
    // Symptoms are independent bits, and several can be set. For example, symptoms 5 (binary 101)
    // selects options 1 and 3.
    for (int option = 1; option <= 10; ++option)
        m_paper.SetSymptomChoice(option, ((record.GetSymptoms() >> (option - 1)) & 1) != 0);
    m_paper.SetSituationText(record.GetSituationText());
    m_paper.SetSymptomText(record.GetSymptomText());
    m_paper.SetPositionText(record.GetPositionText());
    m_paper.SetPostureText(record.GetPostureText());
    viewport()->update();
}

void CWaveView::SetZoom(int percent) {
    m_paper.SetZoom(percent);
    UpdateScrollSizes();
    ShowTrace();
    viewport()->update();
}

void CWaveView::SetSensitivity(int index) {
    m_paper.SetSensitivity(index);
    viewport()->update();
}

bool CWaveView::HasPreviousPage() const {
    // Pages are numbered from 0. With fewer than two pages, neither direction is offered.
    return m_paper.GetPageCount() >= 2 && m_paper.GetCurrentPage() > 0;
}

bool CWaveView::HasNextPage() const {
    return m_paper.GetPageCount() >= 2 && m_paper.GetCurrentPage() < m_paper.GetPageCount() - 1;
}

void CWaveView::PreviousPage() {
    m_paper.PreviousPage();
    viewport()->update();
    ScrollToTop();
    ShowTrace();
}

void CWaveView::NextPage() {
    m_paper.NextPage();
    viewport()->update();
    ScrollToTop();
    ShowTrace();
}

void CWaveView::ScrollLines(int lines) {
    QScrollBar* bar = verticalScrollBar();
    // Nothing scrolls without a range. One line is a tenth of a page, as set by UpdateScrollSizes.
    if (bar->maximum() > bar->minimum())
        bar->setValue(bar->value() + lines * m_sizeLine.height());
}

// Past the end of the sheet the keys go on along the recording: the next
// page from its trace, or the previous one from its foot.
void CWaveView::ScrollPages(int pages) {
    QScrollBar* bar = verticalScrollBar();
    // At the foot of the sheet, Page Down moves to the next page, and NextPage then scrolls to its
    // trace. At the top, Page Up goes back a page and lands at that page's foot.
    if (pages > 0 && bar->value() >= bar->maximum() && HasNextPage()) {
        NextPage();
        return;
    }
    if (pages < 0 && bar->value() <= bar->minimum() && HasPreviousPage()) {
        PreviousPage();
        bar->setValue(bar->maximum());
        return;
    }
    if (bar->maximum() > bar->minimum())
        bar->setValue(bar->value() + pages * m_sizePage.height());
}

void CWaveView::ScrollColumns(int columns) {
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > bar->minimum())
        bar->setValue(bar->value() + columns * m_sizeLine.width());
}

void CWaveView::ScrollToTop() {
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

// The contents run from the origin to minus the zoomed sheet size. At zoom 150 that is -3090
// across and -4455 down.
void CWaveView::LayOut() {
    const int zoom = m_paper.GetZoom();
    m_paper.SetContents(0, 0, -(zoom * kSheetWidth / 100), -(zoom * kSheetHeight / 100));
}

// Nothing moves when the first page strip already overlaps the visible band. Otherwise the view
// scrolls to half a line above the waveform area's zoomed top. At 1920 px wide the scale is 0.6 px
// per unit.
void CWaveView::ShowTrace() {
    LayOut();
    if (m_paper.GetPageStripCount() == 0)
        return;
    const double pixelsPerUnit = ScreenWidth() / kUnitsAcrossScreen;
    const render::RECT first = m_paper.GetPageStripRect(0);
    const render::RECT wave = m_paper.GetAreaRect(render::CPrintPaper::kAreaWaveform);
    QScrollBar* down = verticalScrollBar();
    const int top = static_cast<int>(-first.top * pixelsPerUnit);
    const int bottom = static_cast<int>(-first.bottom * pixelsPerUnit);
    if (top < down->value() + viewport()->height() && bottom > down->value())
        return;
    // From just above the calibration pulse, so the scale reads with it.
    const int margin = m_sizeLine.height() / 2;
    down->setValue(static_cast<int>(-wave.top * m_paper.GetZoom() / 100.0 * pixelsPerUnit) -
                   margin);
}

// Without a screen, or with a zero width, 1920 is used, so the pixel scale is never zero.
int CWaveView::ScreenWidth() const {
    const QScreen* shown = screen();
    const int width = shown != nullptr ? shown->geometry().width() : 0;
    return width > 0 ? width : 1920;
}

// Example: with a 1920 px screen and zoom 150, the sheet is 2060 × 1.5 × 0.6 = 1854 px wide and
// 2673 px tall. The ranges are these sizes minus the viewport, and never below 0.
void CWaveView::UpdateScrollSizes() {
    const double pixelsPerUnit = ScreenWidth() / kUnitsAcrossScreen;
    const int zoom = m_paper.GetZoom();
    auto pixels = [pixelsPerUnit](double units) {
        return std::max(1, static_cast<int>(units * pixelsPerUnit));
    };
    m_sizeTotal = QSize(pixels(zoom / 100.0 * kSheetWidth), pixels(zoom / 100.0 * kSheetHeight));
    const render::PageSize page = m_paper.GetPageSize();
    m_sizePage = QSize(pixels(page.cx), pixels(page.cy));
    // A line is a tenth of a page in each direction, and at least one pixel.
    m_sizeLine = QSize(std::max(1, m_sizePage.width() / 10), std::max(1, m_sizePage.height() / 10));

    const QSize shown = viewport()->size();
    QScrollBar* across = horizontalScrollBar();
    across->setRange(0, std::max(0, m_sizeTotal.width() - shown.width()));
    across->setPageStep(m_sizePage.width());
    across->setSingleStep(m_sizeLine.width());
    QScrollBar* down = verticalScrollBar();
    down->setRange(0, std::max(0, m_sizeTotal.height() - shown.height()));
    down->setPageStep(m_sizePage.height());
    down->setSingleStep(m_sizeLine.height());
}

void CWaveView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes the visible size, so the scroll ranges are recomputed.
    UpdateScrollSizes();
}

void CWaveView::wheelEvent(QWheelEvent* event) {
    // Integer division turns deltas below 120, such as a touchpad's small steps, into 0; they are
    // passed on unhandled. A delta of 240 scrolls two lines up.
    const int notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0) {
        event->ignore();
        return;
    }
    // Forward is up the sheet.
    ScrollLines(-notches);
    event->accept();
}

void CWaveView::paintEvent(QPaintEvent*) {
    const QSize shown = viewport()->size();
    if (shown.isEmpty())
        return;
    // The paper takes its scale from the device it draws on, so it draws on
    // tiles as wide as the screen, side by side for a view wider than that.
    // A tile has the screen's pixel ratio, so the paper is as large as at
    // ratio 1 and as sharp as the screen allows.
    const int tileWidth = ScreenWidth();
    // The ratio never drops below 1. A 1920-wide tile at ratio 1.5 is 2880 device pixels.
    const qreal ratio = std::max<qreal>(1.0, viewport()->devicePixelRatio());
    const QColor background = FromColorRef(m_graph.colours[app::kColourBackground]);
    QPainter target(viewport());
    for (int left = 0; left < shown.width(); left += tileWidth) {
        QImage tile(static_cast<int>(std::ceil(tileWidth * ratio)),
                    static_cast<int>(std::ceil(shown.height() * ratio)), QImage::Format_RGB32);
        tile.setDevicePixelRatio(ratio);
        tile.fill(background);
        {
            QPainter painter(&tile);
            painter.setRenderHint(QPainter::Antialiasing);
            // The shift by both scroll values plus the tile's left edge makes each tile draw its
            // own part of the sheet.
            painter.translate(-(horizontalScrollBar()->value() + left),
                              -verticalScrollBar()->value());
            paint::QPainterDC dc(painter, false);
            // The paper gets the tile's device only for this draw, and the pointer is cleared
            // before the local dc goes out of scope.
            m_paper.SetTextMeasure(dc.Measure());
            m_paper.SetDC(&dc);
            // LayOut runs again before each draw so the contents match the current zoom.
            LayOut();
            m_paper.ApplyGraphOptions(m_graph.colours);
            m_paper.Draw();
            m_paper.SetDC(nullptr);
            m_paper.SetTextMeasure({});
        }
        target.drawImage(left, 0, tile);
    }
    // The keys act on the paper only while it has the focus: say so.
    if (hasFocus()) {
        // The focus frame is two pixels wide and inset by half its width, so the whole stroke
        // falls inside the viewport.
        target.setPen(QPen(palette().color(QPalette::Highlight), kFocusLine));
        target.setBrush(Qt::NoBrush);
        target.drawRect(QRectF(QPointF(0, 0), QSizeF(shown))
                            .adjusted(kFocusLine / 2.0, kFocusLine / 2.0, -kFocusLine / 2.0,
                                      -kFocusLine / 2.0));
    }
}

void CWaveView::focusInEvent(QFocusEvent* event) {
    // A repaint on each focus change adds or removes the focus frame.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CWaveView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace ui
