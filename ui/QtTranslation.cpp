#include "ui/QtTranslation.h"

#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace ui {

namespace {

// The catalogue in force; it belongs to the application object, so it goes
// with it.
QPointer<QTranslator>& Installed() {
    static QPointer<QTranslator> installed;
    return installed;
}

// The locale name of the current interface language; empty without one.
QString CurrentLocaleName() {
    const app::LanguageEntry* current = app::Languages().Current();
    if (current == nullptr)
        return {};
    const std::optional<app::LanguageInfo> info = app::FindLanguageInfo(current->id);
    return info ? QString::fromUtf8(info->localeName.data(),
                                    static_cast<qsizetype>(info->localeName.size()))
                : QString();
}

} // namespace

void InstallQtTranslation() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    if (QTranslator* previous = Installed()) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    const QString locale = CurrentLocaleName();
    if (locale.isEmpty())
        return;
    auto* translator = new QTranslator(application);
    // qtbase_ja_JP.qm, else qtbase_ja.qm, as Qt names its catalogues.
    if (!translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    Installed() = translator;
}

} // namespace ui
