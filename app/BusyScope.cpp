/*
 * Enters the busy frame when built; leaves it only if this entry succeeded.
 */
#include "app/BusyScope.h"

#include "app/ECGFramework.h"

namespace app {

CBusyScope::CBusyScope(CECGFramework& framework)
    : m_framework(framework), m_bEntered(framework.EnterBusy()) {}

CBusyScope::~CBusyScope() {
    if (m_bEntered)
        m_framework.LeaveBusy();
}

} // namespace app
