// The one Qt application object of a widget test binary (see
// GuiApplication.h).
#pragma once

#include "support/GuiApplication.h"

#include <QApplication>

namespace testsupport {

inline QApplication& Application() {
    return TheApplication<QApplication>();
}

} // namespace testsupport
