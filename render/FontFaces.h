// The font faces the papers and windows ask for by name. The device context
// of the windows says which installed font stands in for each
// (InstallFontSubstitutions).
#pragma once

namespace render {

// Japanese text: the report's memo form and the wave window's scale. IPA P
// Gothic draws each character with a glyph of its own, so a PDF's text
// reads back as drawn (InstallFontSubstitutions says why that matters).
inline constexpr const char* kFaceJapanese = "IPAPGothic";
// The interface face of the thumbnails and the dialogs.
inline constexpr const char* kFaceInterface = "Meiryo UI";
// Latin text of the thumbnails (date, heart rate) and the dialogs.
inline constexpr const char* kFaceLatin = "Segoe UI";

} // namespace render
