/*
 * Tests QPainterDC, which carries device-context style calls (pens, brushes, fonts, text, shapes,
 * bitmaps and mapping modes) onto a QPainter. Each test opens a QPainter on a white RGB32 image,
 * an SVG generator or a PDF writer and wraps it in a QPainterDC. It then checks where ink landed
 * or what the output holds. Where pixels are read, the painter lives in an inner block, so
 * painting has ended before the image is examined. The constructor's second argument picks the
 * mapping: a CPaperBase leaves a PDF writer with true argument in MM_LOMETRIC, but puts an image
 * with false into MM_ANISOTROPIC.
 */
#include "paint/QPainterDC.h"
#include "render/PaperBase.h"
#include "support/GuiApplication.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <gtest/gtest.h>

namespace paint {
namespace {

using render::POINT;
using render::RECT;

// Fonts need the application object.
class QPainterDCTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The application object is created first, and
    // InstallFontSubstitutions runs before any test selects a font by face name.
    static void SetUpTestSuite() {
        testsupport::GuiApplication();
        InstallFontSubstitutions();
    }

    // The image is filled with white, so any pixel whose grey is below 128 is ink that the test
    // drew.
    static QImage WhiteImage(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }

    // The threshold is mid grey, so antialiased edges lighter than 128 do not count as ink.
    static bool IsInk(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

    // A "W" 40 units tall, placed in `rc` as `format` says.
    static void DrawW(QPainterDC& dc, const RECT& rc, unsigned format) {
        render::LOGFONT font;
        font.lfFaceName = "Segoe UI";
        font.lfHeight = 40;
        dc.SelectFont(font);
        dc.DrawText("W", rc, format);
    }
};

TEST_F(QPainterDCTest, LineLeavesInkOnlyWhereDrawn) {
    QImage image = WhiteImage(200, 100);
    {
        QPainter painter(&image);
        QPainterDC dc(painter, false);
        dc.SelectPen({render::PS_SOLID, 1, render::RGB(0, 0, 0)});
        // This draws a horizontal line at y 50 from x 10 to 190. A point on it is ink, while
        // points above it or left of its start stay white.
        dc.MoveTo(10, 50);
        dc.LineTo(190, 50);
    }
    EXPECT_TRUE(IsInk(image, 100, 50));
    EXPECT_FALSE(IsInk(image, 100, 20));
    EXPECT_FALSE(IsInk(image, 5, 50));
}

// On the paper's y-up screen mapping, text in the top-left quarter lands
// in the top-left of the image and reads upright: an "A" is wider at its
// foot than at its apex.
TEST_F(QPainterDCTest, TextOnAnUpwardMappingReadsUpright) {
    QImage image = WhiteImage(400, 300);
    {
        QPainter painter(&image);
        QPainterDC dc(painter, false);
        // Attaching a MM_LOMETRIC paper to this image's DC gives MM_ANISOTROPIC with y growing
        // upward, which is why the rectangle's bottom is -1200.
        render::CPaperBase paper(render::MM_LOMETRIC);
        paper.SetDC(&dc);
        ASSERT_EQ(dc.GetMapMode(), render::MM_ANISOTROPIC);
        render::LOGFONT font;
        font.lfFaceName = "Meiryo UI";
        font.lfHeight = dc.PointFontHeight(720); // 72 pt
        dc.SelectFont(font);
        dc.DrawText("A", RECT{0, 0, 1600, -1200}, render::DT_LEFT | render::DT_TOP);
    }
    // The bounding box starts from impossible values, so an image with no ink leaves bottom at -1.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsInk(image, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "no ink";
    // The ink must stay inside the top-left quarter of the 400 by 300 image.
    EXPECT_LT(bottom, image.height() / 2);
    EXPECT_LT(right, image.width() / 2);
    // Gives the width of the ink on one row, or 0 when the row has no ink.
    auto inkWidth = [&](int y) {
        int l = image.width(), r = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (IsInk(image, x, y)) {
                l = std::min(l, x);
                r = std::max(r, x);
            }
        }
        return r < 0 ? 0 : r - l;
    };
    const int h = bottom - top;
    ASSERT_GT(h, 10);
    // The rows are sampled an eighth of the way in from the top and the bottom. An upright A is
    // narrower near its top, and an upside-down one would reverse the comparison.
    EXPECT_LT(inkWidth(top + h / 8), inkWidth(bottom - h / 8));
}

TEST_F(QPainterDCTest, TextAlignsInItsRectangle) {
    struct Case {
        unsigned format;
        bool right;
        bool bottom;
    };
    // right and bottom say whether the glyph should start past the middle, at 150, of the
    // 300-pixel square.
    const Case cases[] = {
        {render::DT_LEFT | render::DT_TOP, false, false},
        {render::DT_RIGHT | render::DT_BOTTOM | render::DT_SINGLELINE, true, true},
        {render::DT_CENTER | render::DT_VCENTER, false, false},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(300, 300);
        {
            QPainter painter(&image);
            QPainterDC dc(painter, false);
            DrawW(dc, RECT{0, 0, 300, 300}, c.format);
        }
        int left = 300, top = 300, right = -1, bottom = -1;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (IsInk(image, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(right, 0) << c.format;
        // Centred text straddles 150 on both axes, so it must neither start past the middle nor
        // stay clear of it.
        const bool centred = (c.format & render::DT_CENTER) != 0;
        EXPECT_EQ(left > 150, c.right) << c.format;
        EXPECT_EQ(top > 150, c.bottom) << c.format;
        if (centred) {
            EXPECT_LT(left, 150);
            EXPECT_GT(right, 150);
            EXPECT_LT(top, 150);
            EXPECT_GT(bottom, 150);
        }
    }
}

TEST_F(QPainterDCTest, ShapesFillWithTheSelectedBrush) {
    QImage image = WhiteImage(300, 100);
    {
        QPainter painter(&image);
        QPainterDC dc(painter, false);
        // FillRect takes its colour directly, before any brush has been selected.
        dc.FillRect(RECT{0, 0, 100, 100}, render::RGB(0, 0, 0));
        dc.SelectBrush(render::RGB(0, 0, 0));
        dc.Ellipse(RECT{100, 0, 200, 100});
        // nullopt selects no brush, so the round rectangle is only outlined. Its centre stays
        // white while its top edge at y 0 is ink.
        dc.SelectBrush(std::nullopt);
        dc.RoundRect(RECT{200, 0, 300, 100}, 20, 20);
    }
    EXPECT_TRUE(IsInk(image, 50, 50));
    EXPECT_TRUE(IsInk(image, 150, 50));
    EXPECT_FALSE(IsInk(image, 102, 2));  // outside the ellipse
    EXPECT_FALSE(IsInk(image, 250, 50)); // hollow
    EXPECT_TRUE(IsInk(image, 250, 0));
}

TEST_F(QPainterDCTest, DrawsIntoAnSvgDocument) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(200, 100));
    {
        QPainter painter(&generator);
        QPainterDC dc(painter, false);
        const POINT points[] = {{0, 0}, {50, 80}, {100, 10}};
        // The generator records the three-point Polyline as a polyline element, and that is the
        // text the buffer is searched for.
        dc.Polyline(points);
    }
    EXPECT_TRUE(buffer.data().contains("polyline")) << buffer.data().toStdString();
}

TEST_F(QPainterDCTest, PrinterMappingDrawsTrueMillimetres) {
    testsupport::TempFolder folder;
    QPdfWriter writer(QString::fromStdString(folder.File("page.pdf")));
    writer.setResolution(300);
    QPainter painter(&writer);
    // true selects the printer mapping, in which the paper keeps MM_LOMETRIC and one logical unit
    // is 0.1 mm.
    QPainterDC dc(painter, true);
    render::CPaperBase paper(render::MM_LOMETRIC);
    paper.SetDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), render::MM_LOMETRIC);
    // 100 mm at 300 dpi, within the rounding of the page size in millimetres.
    EXPECT_NEAR(dc.LPtoDP(POINT{1000, 0}).x - dc.LPtoDP(POINT{0, 0}).x, 1181.1, 10.0);
}

TEST_F(QPainterDCTest, BitmapsComeFromArtworkSvgFilesAndMissingOnesDrawNothing) {
    testsupport::TempFolder folder;
    // Bitmap 150 is read from Artwork/150.svg under the folder given to the DC. No file exists for
    // 151.
    folder.Write("Artwork/150.svg",
                 "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                 "<rect width='10' height='10' fill='black'/></svg>");
    QImage image = WhiteImage(100, 100);
    {
        QPainter painter(&image);
        QPainterDC dc(painter, false, folder.File("Artwork"));
        dc.StretchBitmap(150, RECT{0, 0, 50, 50});
        // The missing bitmap 151 leaves its rectangle white, as the check at (75, 75) shows.
        dc.StretchBitmap(151, RECT{50, 50, 100, 100});
    }
    EXPECT_TRUE(IsInk(image, 25, 25));
    EXPECT_FALSE(IsInk(image, 75, 75));
}

// An image for a denser screen is measured in logical pixels: a paper lays
// out on it as on the plain image, with text of the same size, drawn with
// twice the pixels each way.
TEST_F(QPainterDCTest, AnImageWithAPixelRatioIsMeasuredInLogicalPixels) {
    auto draw = [](QImage& image) {
        QPainter painter(&image);
        QPainterDC dc(painter, false);
        // The text is right-aligned in a rectangle as wide as HORZRES reports, so the glyph's
        // right edge follows the reported width.
        DrawW(dc, RECT{0, 0, dc.GetDeviceCaps(render::HORZRES), 100},
              render::DT_RIGHT | render::DT_TOP);
        return dc.GetDeviceCaps(render::HORZRES);
    };
    auto inkBox = [](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsInk(image, x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    QImage plain = WhiteImage(300, 100);
    QImage dense = WhiteImage(600, 200);
    // 600 by 200 physical pixels at ratio 2 measure 300 by 100 logical pixels, the same as the
    // plain image.
    dense.setDevicePixelRatio(2.0);
    EXPECT_EQ(DeviceCapsOf(dense).nHorzRes, 300);
    EXPECT_EQ(DeviceCapsOf(dense).nVertRes, 100);
    EXPECT_EQ(draw(plain), 300);
    EXPECT_EQ(draw(dense), 300);
    const QRect one = inkBox(plain);
    const QRect two = inkBox(dense);
    ASSERT_FALSE(one.isEmpty());
    // The same layout drawn at twice the pixels doubles the width, the height and the right edge,
    // each within 4 pixels for rounding.
    EXPECT_NEAR(two.width(), 2 * one.width(), 4);
    EXPECT_NEAR(two.height(), 2 * one.height(), 4);
    EXPECT_NEAR(two.right(), 2 * one.right(), 4);
}

} // namespace
} // namespace paint
