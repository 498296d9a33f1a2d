#pragma once

#include "Kernel/Containers/oCTMap.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/UiToolkit/oCUIWindow.h"

class oCCamera;
class oCUIDeferredRenderWindow;
class oCUILayoutWindow;

// The window under which the game's screens are shown. It keeps the game's
// 16:9 picture in its content window ("GameDesktop MainLayer"): on a
// narrower screen the content is letterboxed between a bar above and a bar
// below. It holds one deferred-render window per UI layer, found by layer
// identifier, and places windows at the screen position of 3D points for
// on-screen markers.
//
// The content window, the bars and the layer windows are children in the
// window tree, which owns them.
class oCGameUiDesktop : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCGameUiDesktop);

public:
    // The game screen's root draws nothing of its own, only its layers.
    void Draw(oIUIDrawer&) override {}
    // Having no size of its own, it is hit where a shown child (the main
    // layer, a bar) is: so the mouse reaches the screens of its layers.
    bool HitTest(int32_t a_iX, int32_t a_iY) const override;
    // Where PlaceAtWorldPoint pulled a window that would leave the screen.
    enum : uint32_t
    {
        EdgeNone = 0,
        EdgeTop = 1,
        EdgeBottom = 2,
        EdgeLeft = 4,
        EdgeRight = 8,
    };

    struct oSLayerName
    {
        int32_t m_iId = 0;
        oCString m_sName;
    };

    oCGameUiDesktop();
    ~oCGameUiDesktop() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }
    std::uint32_t GetClassId() const override { return StaticClassId; }

    // Lays the content out on a screen of the given size: full when the
    // screen is at least 16:9, else the content is width / (16/9) high
    // (rounded to the nearest unit, an exact half down) between a top bar of
    // ceil((height - width / (16/9)) / 2) and a bottom bar one unit higher.
    // Every layer window is refreshed.
    void Fit(int32_t a_iWidth, int32_t a_iHeight);
    // Fits to the parent's size; nothing without a parent. Called when the
    // desktop or its parent was resized.
    void OnParentResized();

    // Adds a layer: a deferred-render window named after it under the
    // content window, at (0, 0), of the content window's inner size.
    oCUIDeferredRenderWindow* AddLayer(int32_t a_iId, const char* a_pName);
    // The layer's window, or the content window when no layer has the id.
    oCUIWindow* GetLayerWindow(int32_t a_iId) const;
    const oCTVector<oSLayerName>& GetLayerNames() const { return m_vLayerNames; }

    // Places the window centred on the screen position of the point as the
    // camera sees it, clamped to the screen edges, and answers the edge code
    // (0 when the point is on screen, else the edge the window was pulled
    // to). A point behind the camera is mirrored first, so the marker shows
    // on the side towards which the camera must turn. A point whose
    // projected w is 0 leaves the window where it is (edge code 0). The
    // screen is the desktop's parent (the main window's desktop), or the
    // desktop itself without one.
    uint32_t PlaceAtWorldPoint(oCUIWindow* a_pWindow, const oCVec3& a_rPoint, const oCCamera& a_rCamera) const;

    // Centres the window on the screen position of the point as the camera
    // sees it (the identity when the camera's eye and target meet), shifted
    // by offsets in normalised device units, in the first layer's
    // coordinates; the screen height is the desktop's parent's (its own
    // without one). Nothing without a layer of some size, or for a point
    // whose projected w is 0 or not finite.
    void PlaceAtWorldPosition(oCUIWindow* a_pWindow, const oCVec3& a_rPoint, const oCCamera& a_rCamera,
                              float a_fOffsetX, float a_fOffsetY) const;

    void GetContentOrigin(int32_t& a_riX, int32_t& a_riY) const;
    oCUILayoutWindow* GetContentWindow() const { return m_pContent; }
    oCUIWindow* GetTopBar() const { return m_pTopBar; }
    oCUIWindow* GetBottomBar() const { return m_pBottomBar; }
    float GetTargetAspect() const { return m_fTargetAspect; }
    float GetCurrentAspect() const { return m_fCurrentAspect; }

private:
    static void HideBar(oCUIWindow* a_pBar);

    float m_fTargetAspect = 16.0f / 9.0f;
    float m_fCurrentAspect = 1.0f;
    oCUILayoutWindow* m_pContent = nullptr;
    oCUIWindow* m_pTopBar = nullptr;
    oCUIWindow* m_pBottomBar = nullptr;
    oCTMap<int32_t, oCUIDeferredRenderWindow*> m_oLayers;
    oCTVector<oSLayerName> m_vLayerNames;
};
