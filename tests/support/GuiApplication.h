// The one Qt application object of a test binary, made on first use with the
// offscreen platform unless another is chosen; GuiApplication() for tests
// that paint without widgets.
#pragma once

#include <QGuiApplication>

namespace testsupport {

template <typename Application> Application& TheApplication() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rhythmora-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics (the input-device registry
    // among them) may already be gone when the application's children go.
    static Application* application = new Application(argc, argv);
    return *application;
}

inline QGuiApplication& GuiApplication() {
    return TheApplication<QGuiApplication>();
}

} // namespace testsupport
