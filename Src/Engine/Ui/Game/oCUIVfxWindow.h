#pragma once

#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"

class oCUIDesktop;
class oIScheduledVfxSettings;
struct oSTime;

// A window that plays a visual effect inside itself: it owns the scheduled
// effect and a scene graph of its own, plays while it is visible in a shown
// parent (showing, hiding and closing start and stop it) and draws the
// effect's particles in two dimensions: particle x and y are fractions of
// the window's size from its centre, the size factors halves of its size.
// An owner that shows the window again restarts the effect with Stop, an
// immediate SetVisible(true) and Play.
class oCUIVfxWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIVfxWindow);

public:
    static constexpr uint32_t kuClassId = 0x0FB84C60;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    // No insets, no clipping of the children.
    oCUIVfxWindow();
    // Forgets the settings, then lets the update registration go.
    ~oCUIVfxWindow() override;

    // The settings to play (not owned; null plays nothing), then Stop: the
    // next Play makes the effect's pool from them again.
    void SetVfxSettings(const oIScheduledVfxSettings* a_pSettings);
    const oIScheduledVfxSettings* GetVfxSettings() const { return m_pVfxSettings; }
    // With settings and while not playing: the effect takes the settings
    // when they changed, its pool follows them and it starts in the window's
    // scene graph. Then the frame update joins the desktop's update list
    // once (none without a desktop).
    void Play();
    // While playing the effect stops at once and the scene's pending work is
    // done; the frame update leaves the desktop's list.
    void Stop();
    bool IsPlaying() const { return m_oVfx.IsPlaying(); }
    bool IsUpdateRegistered() const { return m_pVfxUpdateList != nullptr; }
    oCScheduledVfx& GetVfx() { return m_oVfx; }
    oCSceneGraph& GetSceneGraph() { return m_oSceneGraph; }

    // Stop, then the window's own closing.
    void OnClose() override;
    // Play when the window is visible with no parent or a parent shown in
    // its tree, Stop otherwise.
    void OnVisibilityChanged() override;
    // A window that leaves its desktop takes its frame update off that
    // desktop's list first (it would be called for a window of another
    // tree, or after the desktop went).
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override;
    // The live particles: plain rectangles in their colours without a
    // textured renderer, otherwise quads of their atlas cells turned by their
    // angles. An atlas of 0 columns or rows is one cell, the whole texture.
    void Draw(oIUIDrawer& a_rDrawer) override;

private:
    void UpdateVfx(const oSTime& a_rTime);
    void Unregister();

    oCUIDesktop* m_pVfxUpdateList = nullptr;
    const oIScheduledVfxSettings* m_pVfxSettings = nullptr;
    oCScheduledVfx m_oVfx;
    oCSceneGraph m_oSceneGraph;
};
