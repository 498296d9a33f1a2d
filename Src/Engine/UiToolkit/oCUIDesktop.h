#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIWindow.h"

class oIUIWindowUpdater;

// The root window of one render window: its desktop is itself, it has no
// inner spacing, does not take the mouse itself and does not clip its
// children. It keeps the update list
// of its tree (the delegates called every frame with the frame time: fading
// and animating windows, highlight windows), the window updaters, the
// overlay drawers, an optional background colour and the mouse fields the
// manager's routing keeps.
class oCUIDesktop : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIDesktop);

public:
    static constexpr uint32_t kuClassId = 0x0221A128u;

    oCUIDesktop();
    ~oCUIDesktop() override;
    oMETA_CLASS_VIRTUALS()

    // One frame: walks the update list, calling each delegate with a
    // pointer to the frame time (a delegate may register or unregister
    // delegates during the walk: none is skipped or called twice), then
    // ticks every registered window updater in order; an updater that
    // detaches itself or others during the walk is taken off at once and the
    // walk goes on with the next one still registered; one attached during
    // the walk (a new one, one detached and attached again, one built in a
    // deleted one's storage) is first ticked in the next frame.
    void Update(const oSTime& a_rTime);
    // The update list: Register appends (no duplicate check), Unregister
    // removes the first equal delegate.
    void Register(const oSCallback& a_rDelegate);
    void Unregister(const oSCallback& a_rDelegate);
    bool IsRegistered(const oSCallback& a_rDelegate) const;
    uint32_t GetUpdateCount() const { return m_oUpdateList.m_aEntries.Count(); }
    // The update list of the window updaters (Attach and Detach keep it).
    void AddUpdater(oIUIWindowUpdater* a_pUpdater);
    void RemoveUpdater(oIUIWindowUpdater* a_pUpdater);
    uint32_t GetUpdaterCount() const { return m_oUpdaters.Size(); }
    // The background colour over the whole area when its alpha is not 0.
    void Draw(oIUIDrawer& a_rDrawer) override;

    // Called with the pass's UI drawer after the main desktop's window tree.
    // One added while the drawers run is first called in the next pass.
    void AddOverlayDrawer(const oSCallback& a_rCallback) { m_oOverlayDrawers.Add(a_rCallback); }
    std::uint32_t GetOverlayDrawerCount() const { return m_oOverlayDrawers.Size(); }
    // Each overlay callback with the drawer, in order, then the immediate
    // render module's draw callbacks. False when an overlay callback
    // destroyed the desktop (the module's callbacks are not run then, and
    // the caller touches nothing of the desktop). Defined with the window UI
    // pass (the GL render library): a caller links it.
    [[nodiscard]] bool RunOverlayDrawers(oIUIDrawer& a_rDrawer);

    // Ends when the desktop leaves its manager's desktop list (EndListPlace)
    // and with the desktop: a walk of that list passes over one that left.
    const oCLifeAnchor& GetListPlace() const { return m_oListPlace; }
    void EndListPlace() { m_oListPlace.Invalidate(); }

    float m_afMousePosition[2] = {};
    float m_afMouseMovement[2] = {};
    float m_afMouseRelativePosition[2] = {};
    float m_afMouseRelativeMovement[2] = {};
    float m_afSize[2] = {};
    void* m_pRenderWindow = nullptr;
    // Filled over the desktop when its alpha is not 0.
    oCColor m_oBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};

private:
    oSCallbackVector m_oUpdateList;
    oCTReentrantList<oIUIWindowUpdater*> m_oUpdaters;
    oCTReentrantList<oSCallback> m_oOverlayDrawers;
    oCLifeAnchor m_oListPlace;
};
