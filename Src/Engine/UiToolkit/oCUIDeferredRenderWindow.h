#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUIWindow.h"

// A window that draws, inside its own draw, the windows bound to it as their
// render view (BindRenderView), each at its own place in the tree: they show
// where and when this window is drawn, and never elsewhere. A layer of the
// game's screens. Refresh asks for a new drawing after the layout changed:
// the window takes its parent's client area (the parent's size less its
// inner spacings) and is marked for drawing.
class oCUIDeferredRenderWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIDeferredRenderWindow);

public:
    static constexpr uint32_t kuClassId = 0x0C962A17;
    oMETA_CLASS_VIRTUALS()

    // Every bound window whose alpha is above 0, in binding order: the
    // drawer's origin at the window's root position, its client origin
    // inside the window's insets, this window as the render view while the
    // window renders.
    void Draw(oIUIDrawer& a_rDrawer) override;
    // Closing lets the bound windows go (they would keep a view that is
    // about to be deleted).
    void OnClose() override;
    // Inside its rectangle, hit only where a shown child is hit: a layer is
    // transparent to the mouse elsewhere, so the layers under it get it.
    bool HitTest(int32_t a_iX, int32_t a_iY) const override;
    // No insets: the layer's windows are placed in its whole rectangle.
    oCUIDeferredRenderWindow() { SetInsets(0, 0); }
    // Lets every bound window go.
    void UnbindAll();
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
