/*
 * Builds one shared table of kUIFontCount pixel-sized fonts from kFonts on first use and hands
 * them out by index. ApplyUIFont sets one of them on a single widget or on the widgets inside a
 * window. The table is made once, through the static local in UIFont, after
 * paint::InstallFontSubstitutions has run, so every lookup returns a reference into the same
 * array.
 */
#include "ui/dialogs/UIFontTable.h"

#include "paint/QPainterDC.h"
#include "render/FontFaces.h"

#include <QWidget>

#include <array>

namespace ui {

namespace {

struct FontEntry {
    const char* face;
    int pixelHeight;
    bool bold;
    bool underline;
};

// Entries 0 to 8 use the interface face and 9 to 14 the Latin face. Callers choose by index; for
// example, 12 is Latin at 16 pixels bold, and 3 is the interface face at 16 pixels bold.
constexpr std::array<FontEntry, kUIFontCount> kFonts{{
    {render::kFaceInterface, 16, false, false},
    {render::kFaceInterface, 14, false, false},
    {render::kFaceInterface, 12, false, false},
    {render::kFaceInterface, 16, true, false},
    {render::kFaceInterface, 14, true, false},
    {render::kFaceInterface, 12, true, false},
    {render::kFaceInterface, 14, false, false},
    {render::kFaceInterface, 16, true, false},
    {render::kFaceInterface, 14, false, true},
    {render::kFaceLatin, 16, false, false},
    {render::kFaceLatin, 14, false, false},
    {render::kFaceLatin, 12, false, false},
    {render::kFaceLatin, 16, true, false},
    {render::kFaceLatin, 14, true, false},
    {render::kFaceLatin, 12, true, false},
}};

std::array<QFont, kUIFontCount> MakeTable() {
    // The faces are asked for by name; the substitutions say what this
    // desktop has in their place, and must exist before the first font.
    paint::InstallFontSubstitutions();
    std::array<QFont, kUIFontCount> table;
    for (int i = 0; i < kUIFontCount; ++i) {
        const FontEntry& entry = kFonts[static_cast<std::size_t>(i)];
        QFont font(QString::fromLatin1(entry.face));
        // Pixel sizes keep the text the same height in pixels whatever the screen's resolution in
        // dots per inch.
        font.setPixelSize(entry.pixelHeight);
        font.setWeight(entry.bold ? QFont::Bold : QFont::Normal);
        font.setUnderline(entry.underline);
        font.setItalic(false);
        font.setStrikeOut(false);
        font.setStyleStrategy(QFont::PreferQuality);
        table[static_cast<std::size_t>(i)] = font;
    }
    return table;
}

} // namespace

const QFont& UIFont(int index) {
    static const std::array<QFont, kUIFontCount> table = MakeTable();
    // An index out of range falls back to entry 0, so -1 or kUIFontCount returns the 16-pixel
    // interface font.
    if (index < 0 || index >= kUIFontCount) {
        index = 0;
    }
    return table[static_cast<std::size_t>(index)];
}

void ApplyUIFont(QWidget* window, int index, bool toDescendants) {
    // Unlike UIFont, this ignores an index out of range and changes nothing.
    if (window == nullptr || index < 0 || index >= kUIFontCount) {
        return;
    }
    const QFont& font = UIFont(index);
    if (!toDescendants) {
        window->setFont(font);
        return;
    }
    // Child windows (dialogs owned by this one) keep their own fonts.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isWindow()) {
            child->setFont(font);
        }
    }
}

} // namespace ui
