/*
 * Turns records into file bytes held in memory, never touching a file. DrawReport runs the print
 * manager through a CPagedTarget on a QPdfWriter for PDF, or through a one-page target for PNG and
 * SVG. DrawWave and DrawThumbnail instead set up a wave or preview paper on a QPainterDC. Every
 * image output goes through DrawImage, which opens a painter on a QImage or QSvgGenerator writing
 * into a QBuffer, runs the caller's drawing function and copies the buffer into the caller's
 * string.
 */
#include "paint/PaperOutput.h"

#include "paint/PagedTarget.h"
#include "paint/QPainterDC.h"
#include "platform/Utf8Text.h"
#include "render/PreviewPaper.h"
#include "render/PrintJob.h"
#include "render/WavePaper.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace paint {

namespace {

// Image outputs of a page are made at this resolution.
constexpr int kImageDpi = 150;

// Copies by size, so NUL bytes inside PNG or PDF data are kept.
std::string Bytes(const QByteArray& data) {
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

// One page on any paint device; further pages are not drawn.
class CSinglePageTarget : public render::IPrintTarget {
public:
    // DrawReport hands this target at most one record, so only one page ever reaches it.
    explicit CSinglePageTarget(QPainter& painter) : m_dc(painter, true) {}
    render::CDC& GetDC() override { return m_dc; }
    void StartDoc(std::string_view) override {}
    void StartPage() override {}
    void EndPage() override {}
    void EndDoc() override {}

private:
    QPainterDC m_dc;
};

// Draws with `draw` into a PNG or SVG of the given size.
template <typename Draw>
bool DrawImage(PaperFormat format, QSize size, int dpi, Draw draw, std::string& bytes) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (format == PaperFormat::Png) {
        QImage image(size, QImage::Format_RGB32);
        // Dots per metre from dots per inch: 150 / 0.0254 ≈ 5905.5, truncated to 5905.
        image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
        image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
        // A new QImage's pixels are not initialised, so the page starts white.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        // The painter must end before saving so all drawing is in the image.
        painter.end();
        if (!image.save(&buffer, "PNG"))
            return false;
    } else if (format == PaperFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(dpi);
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        draw(painter);
        painter.end();
    } else {
        return false;
    }
    // Only reached on success; on every false return the caller's string is left as it was.
    bytes = Bytes(data);
    return true;
}

} // namespace

PaperSize PaperSizeOf(const app::CGraphOption& options) {
    // Any value other than 1 gives A4.
    return options.paperSize == 1 ? PaperSize::Letter : PaperSize::A4;
}

PaperSize PaperSizeOf(const QPageSize& page) {
    return page.id() == QPageSize::Letter ? PaperSize::Letter : PaperSize::A4;
}

QPageSize PageSizeOf(PaperSize paper) {
    return QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

app::CGraphOption OnPaper(app::CGraphOption options, PaperSize paper) {
    options.paperSize = paper == PaperSize::Letter ? 1 : 0;
    return options;
}

std::optional<PaperFormat> PaperFormatOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    // The extension keeps its dot and uses the last dot: "scan.v2.PDF" gives ".pdf", and a name
    // with no dot gives no format.
    const std::string extension = platform::LowerAsciiText(fileName.substr(dot));
    if (extension == ".pdf")
        return PaperFormat::Pdf;
    if (extension == ".svg")
        return PaperFormat::Svg;
    if (extension == ".png")
        return PaperFormat::Png;
    return std::nullopt;
}

bool DrawReport(std::span<const records::CECGContentsData* const> records, PaperFormat format,
                const app::CGraphOption& options, int sensitivity, PaperSize paper,
                std::string& bytes) {
    render::CPrintManager manager;
    const app::CGraphOption layout = OnPaper(options, paper);
    if (format == PaperFormat::Pdf) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            // The report's pages are laid out on a 600 dpi device.
            writer.setResolution(600);
            writer.setPageSize(PageSizeOf(paper));
            // No margins, so the report's own layout covers the whole page.
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setCreator("Rhythmora");
            writer.setTitle(QString::fromStdString(render::CPrintManager::DocumentName(records)));
            // The writer is titled before this target opens it. The enclosing block destroys the
            // target and then the writer, finishing the PDF in the buffer before its bytes are
            // copied.
            CPagedTarget target(writer);
            if (!target.IsOpen())
                return false;
            // Text is measured with the painter the report draws with, so measured and drawn
            // widths agree.
            manager.GetPaper().SetTextMeasure(target.GetPainterDC().Measure());
            manager.PrintRecords(target, records, layout, sensitivity);
        }
        bytes = Bytes(data);
        return true;
    }
    const QSizeF mm = PageSizeOf(paper).size(QPageSize::Millimeter);
    // A4 is 210 × 297 mm; at 150 dpi that is 1240.2 and 1753.9, truncated to 1240 × 1753 pixels.
    const QSize size(static_cast<int>(mm.width() / 25.4 * kImageDpi),
                     static_cast<int>(mm.height() / 25.4 * kImageDpi));
    // Only the first record is printed; an empty span stays empty.
    const auto first = records.first(records.empty() ? 0 : 1);
    return DrawImage(
        format, size, kImageDpi,
        [&](QPainter& painter) {
            CSinglePageTarget target(painter);
            manager.GetPaper().SetTextMeasure(static_cast<QPainterDC&>(target.GetDC()).Measure());
            manager.PrintRecords(target, first, layout, sensitivity);
        },
        bytes);
}

bool DrawWave(const records::CECGContentsData& record, PaperFormat format,
              const app::CGraphOption& options, int zoom, int sensitivity, std::string& bytes) {
    // The screen the wave window would be on: 320 mm across 1920 pixels.
    const int width = 1920;
    // Worked for zoom 100: 297 × 1920 / 320 = 1782, plus 60 gives 1842 pixels.
    const int height = static_cast<int>(297.0 * width / 320.0 * zoom / 100.0) + 60;
    return DrawImage(
        format, QSize(width, height), 96,
        [&](QPainter& painter) {
            QPainterDC dc(painter, false);
            render::CWavePaper paper;
            paper.SetGraphOption(options);
            paper.SetTextMeasure(dc.Measure());
            paper.SetData(&record);
            paper.SetZoom(zoom);
            paper.SetSensitivity(sensitivity);
            paper.SetDC(&dc);
            // The extents scale with zoom in integer arithmetic: zoom 150 gives -3090 and -4455.
            paper.SetContents(0, 0, -(zoom * 2060 / 100), -(zoom * 2970 / 100));
            paper.ApplyGraphOptions(options.colours);
            paper.Draw();
        },
        bytes);
}

bool DrawThumbnail(const records::CECGContentsData& record, PaperFormat format,
                   const app::CGraphOption& options, std::string& bytes) {
    render::CPreviewPaper paper(5.0, 5.0);
    paper.SetData(&record);
    // The thumbnail's own rectangle, found on a scratch image first.
    QImage scratch(8, 8, QImage::Format_RGB32);
    QSize size(900, 150);
    {
        QPainter painter(&scratch);
        QPainterDC dc(painter, false);
        paper.SetDC(&dc);
        // The absolute values keep the size positive when the mapping makes bottom less than top.
        const render::RECT rc = paper.GetPaperRect();
        size = QSize(std::abs(rc.right - rc.left), std::abs(rc.bottom - rc.top));
    }
    return DrawImage(
        format, size, 96,
        [&](QPainter& painter) {
            QPainterDC dc(painter, false);
            paper.SetTextMeasure(dc.Measure());
            paper.ApplyGraphOptions(options.colours);
            // The scratch painter's DC is gone by now, so the paper is pointed at the output
            // painter's DC before drawing.
            paper.SetDC(&dc);
            paper.Draw();
        },
        bytes);
}

} // namespace paint
