#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <optional>

class oCUIEdit;

// The large editor an edit opens on a right click: a modal window on the
// edit's desktop holding a multi-line edit of at least 400 x 200 with the
// edit's text and an "Ok" button that writes the text back, raises the
// edit's command committed and gives it the focus again. The edit may be
// deleted while the window is open (its panel rebuilt): the window forgets
// it, and "Ok" then only closes. It has no meta class of its own.
class oCUIEditWnd : public oCUIWindow
{
public:
    oCUIEditWnd() = default;

    // Pushes the window as modal on the target's desktop and fills it. The
    // desktop owns it from there; OnOk queues it for deletion.
    void Open(oCUIEdit* a_pTarget);
    void OnOk();

    oCUIEdit* GetLargeEdit() const { return m_pLargeEdit; }
    // Null once the target was deleted.
    oCUIEdit* GetTarget() const { return m_oTargetAlive && m_oTargetAlive->IsAlive() ? m_pTarget : nullptr; }

private:
    static intptr_t OkClicked(void* a_pWindow, void* a_pEvent);

    oCUIEdit* m_pLargeEdit = nullptr;
    oCUIEdit* m_pTarget = nullptr;
    // The target's life while the window is open.
    std::optional<oCLifeGuard> m_oTargetAlive;
};
