// The windows on a screen of pixel ratio 2 (800 x 600 logical pixels): the
// list's thumbnails and the wave paper are drawn with the screen's pixels,
// sharp, and laid out as on a plain screen of the same logical size.
#include "ui/ThumbnailCache.h"
#include "ui/main/MainWindowFixture.h"
#include "ui/wave/WaveFixture.h"
#include "ui/wave/WaveView.h"

#include <QPixmap>

namespace {

// Before the application starts: this program's one screen is the dense one.
const bool kDenseScreen = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RHYTHMORA_DENSE_SCREEN);
    return true;
}();

using testsupport::MainWindowTest;

// Aligned 2 x 2 blocks of a picture that are not all white, and how many of
// them are not of one colour: an enlarged picture has none of those.
struct Blocks {
    int inked = 0;
    int detailed = 0;
};
Blocks BlocksOf(const QImage& image, const QRect& area) {
    Blocks blocks;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y), c = image.pixel(x, y + 1),
                       d = image.pixel(x + 1, y + 1);
            const bool uniform = a == b && a == c && a == d;
            if (uniform && qGray(a) > 250)
                continue;
            ++blocks.inked;
            blocks.detailed += uniform ? 0 : 1;
        }
    }
    return blocks;
}

TEST_F(MainWindowTest, OnADenseScreenTheListAndThePaperAreDrawnWithItsPixels) {
    ASSERT_TRUE(kDenseScreen);
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    AddRecord("d2401010000_0001.ecg");
    Open({800, 600});

    const QPixmap list = List().viewport()->grab();
    EXPECT_EQ(list.devicePixelRatio(), 2.0);
    ui::CThumbnailCache& cache = List().Thumbnails();
    EXPECT_EQ(cache.DevicePixelRatio(), 2.0);
    const QImage& thumbnail = cache.Thumbnail(*List().Model().Record(0));
    EXPECT_EQ(thumbnail.size(), cache.ThumbnailSize() * 2);
    const QRect icon = List().IconRect(0);
    const Blocks listBlocks =
        BlocksOf(list.toImage(),
                 QRect(icon.topLeft() * 2, QSize(std::min(icon.width(), 700), icon.height()) * 2));
    ASSERT_GT(listBlocks.inked, 100);
    EXPECT_GT(listBlocks.detailed, listBlocks.inked / 5);

    Select({0});
    frame->OnCommand(app::kCmdOpen);
    ui::CWaveFrame* wave = testsupport::FindWaveFrame(framework, *List().Model().Record(0));
    ASSERT_NE(wave, nullptr);
    wave->resize(800, 600);
    QApplication::processEvents();
    ui::CWaveView& view = wave->View();
    const QImage paper = view.viewport()->grab().toImage();
    EXPECT_EQ(paper.size(), view.viewport()->size() * 2);
    const Blocks paperBlocks = BlocksOf(paper, paper.rect());
    ASSERT_GT(paperBlocks.inked, 1000);
    EXPECT_GT(paperBlocks.detailed, paperBlocks.inked / 10);
    // Laid out as on a plain screen 800 logical pixels wide.
    EXPECT_EQ(view.Paper().GetFontZoom(), 800 * 100 / 1280);
}

} // namespace
