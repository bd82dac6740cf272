#include "ui/StartOptions.h"

#include "app/Language.h"
#include "app/StartUp.h"
#include "ui/QtTranslation.h"
#include "ui/dialogs/DialogLook.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <string_view>

namespace ui {

namespace {

constexpr unsigned kTextDescription = 62530;
constexpr unsigned kTextDemoOption = 62531;

// The options with their help in the interface language in force.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption demo{"demo", TextOf(kTextDemoOption)};
    Parser() {
        parser.setApplicationDescription(TextOf(kTextDescription));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(demo);
    }
};

bool IsInformationOption(std::string_view word) {
    return word == "-h" || word == "--help" || word == "--help-all" || word == "-v" ||
           word == "--version";
}

} // namespace

std::optional<int> AnswerInformationOptions(int argc, char* argv[]) {
    bool asked = false;
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i)
        asked = asked || IsInformationOption(argv[i]);
    if (!asked)
        return std::nullopt;
    // A plain core application reads the arguments as Qt would and needs
    // no display; the help is in the language the windows would show.
    QCoreApplication core(argc, argv);
    app::FixLocaleAndTimeZone();
    const app::CLanguageSession languages;
    InstallQtTranslation();
    Parser p;
    if (!p.parser.parse(QCoreApplication::arguments()) || p.parser.isSet("help") ||
        p.parser.isSet("help-all")) {
        std::fputs(qPrintable(p.parser.helpText()), stdout);
        return 0;
    }
    std::printf("rhythmora (Rhythmora) %s\n", RHYTHMORA_VERSION);
    return 0;
}

std::optional<StartOptions> ParseStartOptions(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments)) {
        // Told in the language the windows would show, which the start-up
        // has not chosen yet.
        const app::CLanguageSession languages;
        InstallQtTranslation();
        Parser worded;
        worded.parser.parse(arguments);
        std::fprintf(stderr, "rhythmora: %s\n%s", qPrintable(worded.parser.errorText()),
                     qPrintable(worded.parser.helpText()));
        return std::nullopt;
    }
    StartOptions options;
    options.demo = p.parser.isSet(p.demo);
    return options;
}

} // namespace ui
