#pragma once

#include "Common/Kernel/Threads/oSCallbackVector.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIWindow.h"

class oIUIWindowUpdater;

// The root window of one render window: its desktop is itself, it has no
// inner spacing and does not take the mouse itself. It keeps the windows
// whose show or hide transition runs and the listeners called every frame
// with the frame time, and the mouse fields the manager's routing keeps.
class oCUIDesktop : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIDesktop);

public:
    static constexpr uint32_t kuClassId = 0x0221A128u;

    oCUIDesktop();
    ~oCUIDesktop() override;
    oMETA_CLASS_VIRTUALS()

    // One frame: calls the per-frame listeners with a pointer to the frame
    // time, then advances every running transition (a finished one leaves
    // the list).
    void Update(float a_fFrameTime);
    // The same, then a tick of every registered window updater in order;
    // an updater that detaches itself or others during the walk is taken
    // off at once and the walk goes on with the next one still registered.
    void Update(const oSTime& a_rTime);
    // The update list of the window updaters (Attach and Detach keep it).
    void AddUpdater(oIUIWindowUpdater* a_pUpdater);
    void RemoveUpdater(oIUIWindowUpdater* a_pUpdater);
    uint32_t GetUpdaterCount() const { return m_vpUpdaters.Count(); }
    // A window of this desktop whose transition started.
    void AddAnimatedWindow(oCUIWindow* a_pWindow);
    void RemoveAnimatedWindow(oCUIWindow* a_pWindow);
    uint32_t GetAnimatedWindowCount() const { return m_vpAnimated.Count(); }
    oSCallbackVector& GetFrameListeners() { return m_oFrameListeners; }

    // Called with the pass's UI drawer after the main desktop's window tree.
    void AddOverlayDrawer(const oSCallback& a_rCallback) { m_vOverlayDrawers.Add(a_rCallback); }
    const oCTVector<oSCallback>& GetOverlayDrawers() const { return m_vOverlayDrawers; }
    // Each overlay callback with the drawer, in order, then the immediate
    // render module's draw callbacks. Defined with the window UI pass (the
    // GL render library): a caller links it.
    void RunOverlayDrawers(oIUIDrawer& a_rDrawer);

    float m_afMousePosition[2] = {};
    float m_afMouseMovement[2] = {};
    float m_afMouseRelativePosition[2] = {};
    float m_afMouseRelativeMovement[2] = {};
    float m_afSize[2] = {};
    void* m_pRenderWindow = nullptr;

private:
    oCTVector<oCUIWindow*> m_vpAnimated;
    oCTVector<oIUIWindowUpdater*> m_vpUpdaters;
    // The index of the updater being ticked; -1 outside the walk.
    int64_t m_iUpdaterCursor = -1;
    oSCallbackVector m_oFrameListeners;
    oCTVector<oSCallback> m_vOverlayDrawers;
};
