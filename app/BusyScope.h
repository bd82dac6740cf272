// The busy frame as a scope: entering it disables every window of the
// program, leaving it (by any path, an exception included) enables them
// again. A command that finds the frame already entered does nothing.
//
//     const app::CBusyScope busy(framework);
//     if (!busy)
//         return;         // another operation runs
//     ...                 // the windows stay disabled until the scope ends
#pragma once

namespace app {

class CECGFramework;

class CBusyScope {
public:
    explicit CBusyScope(CECGFramework& framework);
    ~CBusyScope();
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

    // False when the windows were busy already: the command must not run.
    explicit operator bool() const { return m_bEntered; }

private:
    CECGFramework& m_framework;
    bool m_bEntered;
};

} // namespace app
