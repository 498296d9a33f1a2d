#pragma once

#include "Engine/Ui/oIUiCommand.h"
#include "Engine/UiToolkit/oCUIWindow.h"

// A command calling bound functions: the execute delegate runs it (called
// with the command), the refresh delegate is called with it every frame
// before the context is stored. Execute is refused while a modal window is
// up; a menu entry's forced execution is not.
class oCUiSlotCommand : public oIUiCommand
{
public:
    void Update(float a_fFrameTime, bool a_bContextActive) override;
    void Execute() override;
    void ExecuteForced() override;
    // "// Unscripted command ".
    void WriteScript(oCString& a_rsOut) const override;

    oSCallback m_oExecuteDelegate;
    oSCallback m_oRefreshDelegate;
};
