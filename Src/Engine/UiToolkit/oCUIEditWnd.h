#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

class oCUIEdit;

// The large editor an edit opens on a right click: a modal window on the
// edit's desktop holding a multi-line edit of at least 400 x 200 with the
// edit's text and an "Ok" button that writes the text back, raises the
// edit's command committed and gives it the focus again. It has no meta
// class of its own.
class oCUIEditWnd : public oCUIWindow
{
public:
    oCUIEditWnd() = default;

    // Pushes the window as modal on the target's desktop and fills it. The
    // desktop owns it from there; OnOk queues it for deletion.
    void Open(oCUIEdit* a_pTarget);
    void OnOk();

    oCUIEdit* GetLargeEdit() const { return m_pLargeEdit; }
    oCUIEdit* GetTarget() const { return m_pTarget; }

private:
    static intptr_t OkClicked(void* a_pWindow, void* a_pEvent);

    oCUIEdit* m_pLargeEdit = nullptr;
    oCUIEdit* m_pTarget = nullptr;
};
