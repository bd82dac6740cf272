#include "ui/ThumbnailCache.h"

#include "paint/QPainterDC.h"
#include "records/ECGContentsData.h"
#include "records/SampleHold.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// Five pixels per millimetre both ways, as the list has always drawn them.
constexpr double kPixelsPerMm = 5.0;

} // namespace

CThumbnailCache::CThumbnailCache() : m_preview(kPixelsPerMm, kPixelsPerMm) {
    // The paper's rectangle follows from the device's text metrics, so it
    // is measured on a scratch image once.
    QImage scratch(8, 8, QImage::Format_RGB32);
    QPainter painter(&scratch);
    paint::QPainterDC dc(painter, false);
    m_preview.SetTextMeasure(dc.Measure());
    m_preview.SetData(nullptr);
    m_preview.SetDC(&dc);
    const render::RECT rc = m_preview.GetPaperRect();
    m_size = QSize(std::abs(rc.right - rc.left), std::abs(rc.bottom - rc.top));
    // The measure lives with the scratch painter; each drawing lends its own.
    m_preview.SetTextMeasure(nullptr);
}

int CThumbnailCache::Capacity() const {
    const QSize pixels = DevicePixelSize();
    const qsizetype bytes = std::max<qsizetype>(1, qsizetype{pixels.width()} * pixels.height() * 4);
    const int byBytes = static_cast<int>(std::max<qsizetype>(1, kMaxBytes / bytes));
    return m_nLimit > 0 ? std::min(m_nLimit, byBytes) : byBytes;
}

QSize CThumbnailCache::DevicePixelSize() const {
    return QSize(static_cast<int>(std::ceil(m_size.width() * m_dRatio)),
                 static_cast<int>(std::ceil(m_size.height() * m_dRatio)));
}

void CThumbnailCache::SetDevicePixelRatio(double ratio) {
    // A ratio from a screen that reports nonsense draws as on a plain one.
    if (!(ratio >= 1.0 && ratio <= 8.0))
        ratio = 1.0;
    if (ratio == m_dRatio)
        return;
    m_dRatio = ratio;
    m_images.clear();
    Clear();
}

const QImage& CThumbnailCache::Thumbnail(records::CECGContentsData& record) {
    if (!record.IsLoaded())
        record.LoadSummary();
    if (record.HasImageSlot() && record.GetImageSlot() >= 0 && record.GetImageSlot() < Count())
        return m_images[static_cast<std::size_t>(record.GetImageSlot())];
    if (Count() >= Capacity())
        Clear();
    if (m_nCount == static_cast<int>(m_images.size()))
        m_images.emplace_back();
    QImage& image = m_images[static_cast<std::size_t>(m_nCount)];
    Draw(record, image);
    record.SetImageSlot(m_nCount++);
    return image;
}

void CThumbnailCache::Redraw(records::CECGContentsData& record) {
    if (record.HasImageSlot() && record.GetImageSlot() >= 0 && record.GetImageSlot() < Count())
        Draw(record, m_images[static_cast<std::size_t>(record.GetImageSlot())]);
}

void CThumbnailCache::Clear() {
    m_nCount = 0;
    // Images beyond a lowered limit are not needed again.
    if (static_cast<int>(m_images.size()) > Capacity())
        m_images.resize(static_cast<std::size_t>(Capacity()));
    if (m_forgetAll)
        m_forgetAll();
}

void CThumbnailCache::Draw(records::CECGContentsData& record, QImage& image) {
    // The slot's image is reused as it is; only a new ratio makes a new one.
    // Full colour: the trace's smoothed edges band in fewer bits.
    if (image.size() != DevicePixelSize() || image.format() != QImage::Format_RGB32) {
        image = QImage(DevicePixelSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(m_dRatio);
    }
    image.fill(Qt::white);
    DrawInto(record, image);
}

void CThumbnailCache::DrawInto(records::CECGContentsData& record, QImage& target) {
    // The list's records are summaries: the samples are read for the
    // drawing and forgotten after it.
    const records::CSampleHold samples(record);
    QPainter painter(&target);
    paint::QPainterDC dc(painter, false);
    m_preview.SetTextMeasure(dc.Measure());
    m_preview.ApplyGraphOptions(m_colours);
    m_preview.SetData(&record);
    m_preview.SetDC(&dc);
    m_preview.Draw();
    m_preview.SetTextMeasure(nullptr);
    ++m_nDrawn;
}

} // namespace ui
