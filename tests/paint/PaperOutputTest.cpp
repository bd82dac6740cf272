/*
 * Checks the paper output end to end. Records are built from made-up sample arrays and written to
 * temporary files. paint::DrawReport, DrawWave or DrawThumbnail then draws them into PDF, PNG or
 * SVG bytes, which are inspected as text or as pixels. PDFs are rasterised at 254 dpi so that
 * pixel counts turn into millimetres through kPixelsPerMm. PulseHeightMm and DarkShare turn a
 * raster into a measured height or a share of dark pixels. Save picks the format from the file's
 * extension before drawing, so every WriteReport call relies on PaperFormatOf accepting the path's
 * name.
 */
#include "paint/PaperOutput.h"
#include "records/ECGContentsData.h"
#include "records/RecordBuilder.h"
#include "support/GuiApplication.h"
#include "support/PdfRaster.h"
#include "support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::GuiApplication;
using testsupport::LowestInkMm;
using testsupport::ReadFile;
using testsupport::TempFolder;

// A record whose trace is a tall spike once a second.
std::unique_ptr<records::CECGContentsData> SpikyRecord(const TempFolder& folder,
                                                       const std::string& name) {
    // 3750 samples at the 125 per second that FlatRecord's seconds * 125 implies make a 30-second
    // trace, with every sample starting at the value 1024.
    std::vector<std::uint16_t> samples(3750, 1024);
    // Every 125th sample starts a spike of six samples raised to 1700. The i + k bound keeps the
    // last spike from running past the array's end.
    for (std::size_t i = 0; i < samples.size(); i += 125)
        for (std::size_t k = 0; k < 6 && i + k < samples.size(); ++k)
            samples[i + k] = 1700;
    // Only the recorded time and the heart rate are set here, whereas FlatRecord passes default
    // fields.
    records::RecordFields fields;
    fields.recordedTime = 1704434645;
    fields.heartRate = 60;
    auto record = std::make_unique<records::CECGContentsData>();
    // The built bytes are written to a file in the temp folder, and the record is pointed at that
    // file before Load is called on it.
    record->SetPath(folder.Write(name, records::BuildRecordFile(fields, samples, true)));
    record->Load();
    return record;
}

// A record whose trace is a flat line, `seconds` long.
std::unique_ptr<records::CECGContentsData> FlatRecord(const TempFolder& folder,
                                                      const std::string& name, int seconds) {
    // The cast comes before the multiplication, so seconds * 125 is computed in size_t. Every
    // sample is the flat value 1024.
    const std::vector<std::uint16_t> samples(static_cast<std::size_t>(seconds) * 125, 1024);
    auto record = std::make_unique<records::CECGContentsData>();
    record->SetPath(folder.Write(name, records::BuildRecordFile({}, samples, true)));
    record->Load();
    return record;
}

// Rasters at 254 dpi have ten pixels to the millimetre.
constexpr int kDpi = 254;
// 254 / 25.4 is exactly 10, so a run of 37 pixels reads as 3.7 mm.
constexpr double kPixelsPerMm = kDpi / 25.4;

// The calibration pulse's height in millimetres: the longest vertical run
// of its grey in the columns where it stands, 20 to 25 mm from the left.
double PulseHeightMm(const QImage& page) {
    // The scan covers columns 200 to 249 and rows 900 to 1299 at ten pixels per millimetre, which
    // is the window from 90 to 130 mm down the page.
    int longest = 0;
    for (int x = static_cast<int>(20 * kPixelsPerMm); x < 25 * kPixelsPerMm; ++x) {
        int run = 0;
        for (int y = static_cast<int>(90 * kPixelsPerMm); y < 130 * kPixelsPerMm; ++y) {
            const QRgb c = page.pixel(x, y);
            // A pixel counts only when its three channels are equal and within 8 of 95. Any
            // coloured pixel, or a grey outside that range, ends the run.
            const bool pulse =
                qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && std::abs(qRed(c) - 95) <= 8;
            // A pixel that is not part of the pulse resets the run. Because the longest run is
            // kept over all columns, one unbroken column decides the result.
            run = pulse ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    // The count is converted back to millimetres, so for example 100 pixels gives 10.0 mm.
    return longest / kPixelsPerMm;
}

// Share of the pixels darker than `grey` in a band of rows of the image.
double DarkShare(const QImage& image, double top, double bottom, int grey = 100) {
    int dark = 0, all = 0;
    // top and bottom are fractions of the height. On a 1000-row image, 0.35 and 0.9 cover rows 350
    // to 899.
    for (int y = static_cast<int>(image.height() * top); y < image.height() * bottom; ++y)
        for (int x = 0; x < image.width(); ++x, ++all)
            dark += qGray(image.pixel(x, y)) < grey;
    // An empty band, such as top equal to bottom, returns 0 instead of dividing by zero.
    return all ? static_cast<double>(dark) / all : 0;
}

// The paper drawn into the file named, in the format its name asks for.
template <typename Draw> bool Save(const std::string& path, std::string& error, Draw draw) {
    // The format comes from the path's extension alone. A path that PaperFormatOf rejects fails
    // before anything is drawn.
    const std::optional<paint::PaperFormat> format = paint::PaperFormatOf(path);
    std::string bytes;
    // A missing format and a drawer that returns false give the same message, and in neither case
    // is a file written.
    if (!format || !draw(*format, bytes)) {
        error = "not drawn: " + path;
        return false;
    }
    testsupport::WriteFile(path, bytes);
    return true;
}

// Draws every record in list as one report, in the format the path's extension asks for, and
// writes it to the path. error is set only when this returns false.
bool WriteReport(std::span<const records::CECGContentsData* const> list, const std::string& path,
                 const app::CGraphOption& options, int sensitivity, paint::PaperSize paper,
                 std::string& error) {
    return Save(path, error, [&](paint::PaperFormat format, std::string& bytes) {
        return paint::DrawReport(list, format, options, sensitivity, paper, bytes);
    });
}

class PaperOutputTest : public ::testing::Test {
protected:
    // The GUI application object is created in the constructor, so it exists before any test body
    // draws.
    PaperOutputTest() { GuiApplication(); }
    TempFolder folder;
    app::CGraphOption options;
    std::string error;
};

TEST_F(PaperOutputTest, ReportPdfHasOnePagePerRecord) {
    const auto a = SpikyRecord(folder, "a.ecg");
    const auto b = SpikyRecord(folder, "b.ecg");
    const std::vector<const records::CECGContentsData*> list{a.get(), b.get()};
    ASSERT_TRUE(WriteReport(list, folder.File("r.pdf"), options, 1, paint::PaperSize::A4, error))
        << error;
    const std::string pdf = ReadFile(folder.File("r.pdf"));
    // rfind with position 0 can only match at the start, so this checks that the file begins with
    // the PDF signature.
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    // Each "/Type /Page" hit counts as one page unless its 12 characters are "/Type /Pages", which
    // is the page tree node rather than a page.
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2u);
}

TEST_F(PaperOutputTest, ImagesCarryTheWaveformWhereItBelongs) {
    const auto record = SpikyRecord(folder, "a.ecg");
    ASSERT_TRUE(WriteReport(std::vector<const records::CECGContentsData*>{record.get()},
                            folder.File("r.png"), options, 1, paint::PaperSize::A4, error))
        << error;
    const QImage page(QString::fromStdString(folder.File("r.png")));
    ASSERT_FALSE(page.isNull());
    // The strips fill the lower two thirds of the page; the trace and its
    // spikes darken them, the margin below the footer stays white.
    EXPECT_GT(DarkShare(page, 0.35, 0.9), 0.002);
    EXPECT_LT(DarkShare(page, 0.985, 1.0), 0.0001);

    std::string png;
    // The same string is reused for the wave and then for the thumbnail, and each call must fill
    // it with a complete PNG that QImage can decode.
    ASSERT_TRUE(paint::DrawWave(*record, paint::PaperFormat::Png, options, 200, 1, png));
    EXPECT_GT(DarkShare(QImage::fromData(QByteArray::fromStdString(png)), 0.4, 0.8), 0.001);

    ASSERT_TRUE(paint::DrawThumbnail(*record, paint::PaperFormat::Png, options, png));
    const QImage thumb = QImage::fromData(QByteArray::fromStdString(png));
    // This record's thumbnail must be exactly 144 pixels tall.
    EXPECT_EQ(thumb.height(), 144);
    EXPECT_GT(DarkShare(thumb, 0.0, 1.0), 0.002);
}

// The PDF as a person gets it: the 1 mV pulse is as tall as the footer's
// label says.
TEST_F(PaperOutputTest, TheReportPdfDrawsThePulseAtTheLabelledHeight) {
    // A flat record keeps spikes out of the window where the pulse is measured.
    const auto record = FlatRecord(folder, "a.ecg", 7);
    const std::vector<const records::CECGContentsData*> list{record.get()};
    // Sensitivities 0, 1 and 2 must draw the pulse 20, 10 and 5 mm tall, halving at each step.
    for (const auto& [sensitivity, mm] :
         {std::pair{0, 20.0}, std::pair{1, 10.0}, std::pair{2, 5.0}}) {
        const std::string pdf = folder.File("s" + std::to_string(sensitivity) + ".pdf");
        ASSERT_TRUE(WriteReport(list, pdf, options, sensitivity, paint::PaperSize::A4, error))
            << error;
        const auto pages = testsupport::RasterisePdf(pdf, kDpi);
        ASSERT_EQ(pages.size(), 1u);
        // The tolerance of 0.3 mm is three pixels at 254 dpi.
        EXPECT_NEAR(PulseHeightMm(pages[0]), mm, 0.3) << sensitivity;
    }
}

// Each paper holds the whole page: the footer's line is the last thing
// drawn, where its layout puts it, with its texts above it and white below.
TEST_F(PaperOutputTest, TheReportFitsItsPaperWithTheWholeFooter) {
    struct Case {
        paint::PaperSize paper;
        double widthMm, heightMm, footerLineMm;
    };
    const auto record = SpikyRecord(folder, "a.ecg");
    const std::vector<const records::CECGContentsData*> list{record.get()};
    // A4 is 210 by 297 mm and Letter is 215.9 by 279.4 mm. The footer line is expected at 287.8
    // and 271.8 mm from the top.
    for (const Case& c : {Case{paint::PaperSize::A4, 210, 297, 287.8},
                          Case{paint::PaperSize::Letter, 215.9, 279.4, 271.8}}) {
        const std::string pdf = folder.File("p.pdf");
        ASSERT_TRUE(WriteReport(list, pdf, options, 0, c.paper, error)) << error;
        const auto pages = testsupport::RasterisePdf(pdf, kDpi);
        ASSERT_EQ(pages.size(), 1u);
        const QImage& page = pages[0];
        // The page size is checked to within 0.2 mm, which is two pixels at this resolution.
        EXPECT_NEAR(page.width() / kPixelsPerMm, c.widthMm, 0.2) << c.heightMm;
        EXPECT_NEAR(page.height() / kPixelsPerMm, c.heightMm, 0.2) << c.heightMm;
        EXPECT_NEAR(LowestInkMm(page, kDpi), c.footerLineMm, 0.3) << c.heightMm;
        // The white margin below the lowest ink must be more than 7 mm. For A4 that margin is 297
        // - 287.8 = 9.2 mm.
        EXPECT_GT(c.heightMm - LowestInkMm(page, kDpi), 7.0) << c.heightMm;
        // The doctor's comment heading between the scale line and the line.
        EXPECT_GT(DarkShare(page, (c.footerLineMm - 4) / c.heightMm,
                            (c.footerLineMm - 1) / c.heightMm, 200),
                  0.001)
            << c.heightMm;
    }
}

TEST_F(PaperOutputTest, EveryPageOfAJobIsThePageItsRecordGetsAlone) {
    // A 14-second flat record and a 30-second spiky one make two pages that differ in both length
    // and content.
    const auto shorter = FlatRecord(folder, "a.ecg", 14);
    const auto longer = SpikyRecord(folder, "b.ecg");
    const std::vector<const records::CECGContentsData*> list{shorter.get(), longer.get()};
    ASSERT_TRUE(WriteReport(list, folder.File("job.pdf"), options, 1, paint::PaperSize::A4, error))
        << error;
    // 100 dpi is enough here, because the pages are compared with each other rather than measured.
    const auto job = testsupport::RasterisePdf(folder.File("job.pdf"), 100);
    ASSERT_EQ(job.size(), 2u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string pdf = folder.File("alone" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(
            WriteReport(std::span(&list[i], 1), pdf, options, 1, paint::PaperSize::A4, error))
            << error;
        const auto alone = testsupport::RasterisePdf(pdf, 100);
        ASSERT_EQ(alone.size(), 1u);
        // QImage equality compares every pixel. The job's page i must therefore be identical to
        // the report drawn for that record alone, with nothing carried over from the record before
        // it.
        EXPECT_TRUE(alone[0] == job[i]) << "page " << i + 1;
    }
}

TEST_F(PaperOutputTest, TheFormatFollowsTheExtensionInAnyCaseAndAPdfHoldsOnlyTheReport) {
    // The extension is matched in any case and only in the last path component. "dir.png/t.PNG" is
    // PNG, "dir.pdf/r" has no format, and a name that is only "pdf" has no extension.
    const struct {
        const char* name;
        std::optional<paint::PaperFormat> format;
    } cases[] = {
        {"r.pdf", paint::PaperFormat::Pdf}, {"R.PDF", paint::PaperFormat::Pdf},
        {"w.Svg", paint::PaperFormat::Svg}, {"dir.png/t.PNG", paint::PaperFormat::Png},
        {"r.pdf.txt", std::nullopt},        {"pdf", std::nullopt},
        {"dir.pdf/r", std::nullopt},        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paint::PaperFormatOf(c.name), c.format) << c.name;

    const auto record = SpikyRecord(folder, "a.ecg");
    std::string bytes;
    // The wave and the thumbnail refuse PDF, which only the report is drawn in, while SVG works
    // for the thumbnail.
    EXPECT_FALSE(paint::DrawWave(*record, paint::PaperFormat::Pdf, options, 100, 1, bytes));
    EXPECT_FALSE(paint::DrawThumbnail(*record, paint::PaperFormat::Pdf, options, bytes));
    ASSERT_TRUE(paint::DrawThumbnail(*record, paint::PaperFormat::Svg, options, bytes));
    EXPECT_NE(bytes.find("<svg"), std::string::npos);
}

} // namespace
