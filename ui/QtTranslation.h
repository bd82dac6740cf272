// Qt's own texts in the interface language: the printer and folder dialogs,
// the standard buttons and the command-line parser's help come from Qt's
// translation catalogue of the current language.
#pragma once

namespace ui {

// Installs Qt's catalogue (qtbase_<language>.qm) for the current interface
// language in place of the one installed before; a language Qt has no
// catalogue of, or none at all, leaves Qt's built-in English. Does nothing
// without a QCoreApplication.
void InstallQtTranslation();

} // namespace ui
