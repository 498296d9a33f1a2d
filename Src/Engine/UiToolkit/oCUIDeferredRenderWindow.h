#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUIWindow.h"

// A window whose content is drawn into a target of its own and composed
// later: a layer of the game's screens. Refresh asks for a new drawing after
// the layout changed: the window takes its parent's client area (the
// parent's size less its inner spacings) and is marked for drawing.
class oCUIDeferredRenderWindow : public oCUIWindow
{
public:
    // Its view is drawn by the render pipeline: no frame of its own.
    void Draw(oIUIDrawer&) override {}
    // Inside its rectangle, hit only where a shown child is hit: a layer is
    // transparent to the mouse elsewhere, so the layers under it get it.
    bool HitTest(int32_t a_iX, int32_t a_iY) const override;
    // No insets: the layer's windows are placed in its whole rectangle.
    oCUIDeferredRenderWindow() { SetInsets(0, 0); }
    // Unbinds the windows bound to it.
    ~oCUIDeferredRenderWindow() override;
    void Refresh();
    bool NeedsRender() const { return m_bNeedsRender; }
    void OnRendered() { m_bNeedsRender = false; }
    uint32_t GetRefreshCount() const { return m_uRefreshCount; }
    // The windows whose render view this is, in binding order (not owned;
    // BindRenderView keeps the list).
    const oCTVector<oCUIWindow*>& GetBoundWindows() const { return m_vpBoundWindows; }

private:
    friend class oCUIWindow;
    oCTVector<oCUIWindow*> m_vpBoundWindows;
    bool m_bNeedsRender = true;
    uint32_t m_uRefreshCount = 0;
};
