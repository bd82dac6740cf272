// The windows the framework knows, as the framework sees them: the main
// window and the record windows (one per record shown). The window side
// implements these; the framework enables, brings forward, translates and
// closes them through them, never knowing their classes.
//
//     class CWaveFrame : public QMainWindow, public app::IRecordWindow { ... };
//     framework.RegisterWindow(frame);    // false: that record's window is open
//     framework.FindRecordWindow(record)->BringForward();
//     framework.UnregisterWindow(frame);  // before the window goes
#pragma once

#include <string>

namespace app {

class IFrameWindow {
public:
    // Whether the window is the one the person works in now.
    virtual bool IsActiveFrame() const = 0;
    // Restores, raises and activates the window and focuses its view.
    virtual void BringForward() = 0;
    // The busy frame's part for this window: disabled with its commands
    // greyed while an operation runs, and back afterwards.
    virtual void EnableForBusy(bool enable) = 0;
    // The interface language changed.
    virtual void ApplyLanguage() = 0;

protected:
    ~IFrameWindow() = default;
};

class IRecordWindow : public virtual IFrameWindow {
public:
    // The registry key and title: the program's name, "：" and the file name.
    virtual const std::string& Key() const = 0;
    // Closes and destroys the window at once.
    virtual void Destroy() = 0;

protected:
    ~IRecordWindow() = default;
};

} // namespace app
