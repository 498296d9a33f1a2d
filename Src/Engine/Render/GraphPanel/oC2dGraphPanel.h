#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class oC2dDrawer;
class oCUiDrawer;
class oC2dGraph;
class oCTexture;
class oI2dGraphNode;
class oI2dGraphPanelListener;
class oI2dGraphPlug;
class oISerializer;
class oCUiDrawer;

// The mouse as the graph panel reads it: the position in pixels relative to
// the panel's top-left corner (without the window's absolute position, which
// the drawing adds), then the button flags of the frame.
struct oS2dGraphPanelMouseEvent
{
    const void* m_pSource = nullptr; // whoever routed the event; not read
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    bool m_bLeftDown = false;
    bool m_bLeftPressed = false;
    bool m_bLeftReleased = false;
    bool m_bLeftDoubleClick = false;
    bool m_bRightDown = false;
    bool m_bRightPressed = false;
    bool m_bRightReleased = false;
    bool m_bRightDoubleClick = false;
    bool m_bMiddleDown = false;
    bool m_bMiddlePressed = false;
    bool m_bMiddleReleased = false;
};

// The keys the panel reads besides the mouse: Shift and Alt held, the wheel,
// and Page Up and Page Down just pressed. ReadFromInput fills them from the
// input module's key table.
struct oS2dGraphPanelKeys
{
    bool m_bShift = false;
    bool m_bAlt = false;
    bool m_bWheelUp = false;
    bool m_bWheelDown = false;
    bool m_bPageUp = false;
    bool m_bPageDown = false;

    static oS2dGraphPanelKeys ReadFromInput();
};

// 0 when |v| <= 8, otherwise sign(v) x 16 x (floor((|v| - 8) / 16) + 1): 9 to
// 23 give 16, 24 to 39 give 32, negative values mirror.
int32_t oSnapToGrid16(int32_t a_iValue);

// The editor window that shows and edits a node graph (shader graphs,
// post-effect graphs, game-object graphs). It draws itself through a 2D
// drawer of its own, zoomed and panned (a graph point p lands at p x zoom +
// pan + the window's absolute position), and handles the mouse itself:
// hovering, panning (middle button) and zooming (wheel) unless Alt is held,
// click and band selection, moving and resizing nodes with 16-unit snapping
// on release, dragging links between plugs (also pulling one off an input),
// float and bool plug values with the right button, plug order with Page Up
// and Page Down, deletion. The optional listener hears every edit and may
// veto links and deletions.
//
// The panel does not own the graph or the listener. Editor textures (the
// grid, the node backgrounds) are loaded on first draw and kept for the
// process; a missing one draws nothing. Main thread only.
class oC2dGraphPanel : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oC2dGraphPanel);

public:
    static constexpr uint32_t ClassId = 0x06CA56D1;
    oMETA_CLASS_VIRTUALS()
    // Window flag bits the constructor sets besides the toolkit's defaults.
    static constexpr uint32_t kuPanelFlags = 0x1u | 0x40u;

    oC2dGraphPanel();
    ~oC2dGraphPanel() override;

    // --- toolkit entry points
    // Draws the panel at its desktop position (OnDraw).
    void Draw(oIUIDrawer& a_rDrawer) override;
    // Builds the panel's mouse event and key record and runs OnMouse.
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;

    // --- graph and view
    // Nothing for the graph already shown. Otherwise shows it (null: none),
    // tells the listener graph changed then graph modified, fits the graph's
    // rectangle to its nodes and selects the graph alone. A listener that
    // destroys the graph leaves the panel with none; one that destroys the
    // panel ends the call.
    void SetGraph(oC2dGraph* a_pGraph);
    // Null once the graph was destroyed (by its owner or a listener): the
    // panel then shows nothing, as after DropGraph.
    oC2dGraph* GetGraph() const { return m_oGraph; }
    // Forgets the graph (nothing is released).
    void DropGraph();
    // Loads the shown graph from a binary object file; false without graph or
    // when the load fails.
    bool LoadGraph(const char* a_pPath);
    void SetListener(oI2dGraphPanelListener* a_pListener) { m_pListener = a_pListener; }
    // Pan x, pan y and zoom through the serializer's float operation; true
    // only when all three succeed.
    bool SerializeView(oISerializer& a_rSerializer);
    // Panel pixels to graph units: (p - pan) / zoom.
    oCVec2 ScreenToGraph(const oCVec2& a_v2Point) const;

    // --- selection
    // The selection is a list of places, each holding a node and a guard on
    // its life: a node destroyed while selected (by a listener, or by the
    // graph's owner) no longer counts as selected and is never touched. The
    // panel's walks over it (a drag step, a deletion) stand on the places
    // taken when they start: a node that leaves the selection meanwhile is
    // passed over (also when it comes back: that is another place), one
    // selected meanwhile waits for the next walk, and a listener may destroy
    // nodes, the graph or the panel.
    bool IsSelected(const oI2dGraphNode* a_pNode) const;
    // No change when the node already is the only selected one; otherwise
    // the selection becomes the node and the listener hears selection changed.
    void SelectOnly(oI2dGraphNode* a_pNode);
    // A non-empty selection is emptied (listener: selection changed); an
    // active plug is dropped (listener: active plug changed to null).
    void ClearSelection();
    // No active plug: every selected node other than the graph that the
    // listener lets go is removed, then nodes deleted, graph modified and the
    // selection cleared. An active input (or output of the graph itself): its
    // incoming connector is removed (disconnected, graph modified). Another
    // active plug: nothing while it feeds a connector, else, when the
    // listener lets it go, it is removed from its node and destroyed.
    void DeleteSelection();
    // The selected nodes still alive, in selection order.
    oCTVector<oI2dGraphNode*> GetSelection() const;
    // What a Shift-click on a node does: a selected node leaves the
    // selection, another one is appended; the listener hears selection
    // changed.
    void ToggleSelection(oI2dGraphNode* a_pNode);

    // --- clipboard
    // The selected nodes with the links between them, as a text object file
    // on the system clipboard. Nothing for an empty selection.
    void CopySelection();
    // Reads the clipboard's text as a text object file holding a graph and
    // moves its nodes into the shown graph, shifted by 16 on both axes, with
    // their links; the last pasted node ends up selected. Unreadable text
    // shows "Cannot paste from clipboard.", an object that is not a graph
    // "Wrong type of object pasted." (unless message boxes are off); the
    // graph is then unchanged. False when nothing was pasted.
    bool PasteSelection();

    // --- drawing and editing (the toolkit calls these through Draw and
    // DispatchMouse; tests call them directly)
    // a_rDrawer's window position is the panel's absolute position.
    void OnDraw(oCUiDrawer& a_rDrawer);
    void OnMouse(const oS2dGraphPanelMouseEvent& a_rEvent, const oS2dGraphPanelKeys& a_rKeys);
    // Whether the event's position lies on the panel (the toolkit routes the
    // mouse of the window under it); outside, a band ends.
    virtual bool IsUnderMouse(const oS2dGraphPanelMouseEvent& a_rEvent) const;

    // The plug's square in graph units, truncated: centre - size / 2, size.
    static void GetPlugRect(const oI2dGraphPlug* a_pPlug, oCVec2& a_rv2Position, oCVec2& a_rv2Size);
    // The icon square of a node: side min(width, height) - 30 centred at
    // (x + width / 2, y + 16 + (height - 16) / 2); false when the side is not
    // above 1.
    static bool GetIconRect(const oI2dGraphNode* a_pNode, oCVec2& a_rv2Position, float& a_rfSide);
    // The ten points of a link's curve (the Catmull-Rom segment from start to
    // end shaped by the two tangents) at t = 0, 1/9, ..., 1.
    static void GetLinkPoints(const oCVec2& a_v2Start, const oCVec2& a_v2StartTangent, const oCVec2& a_v2End,
                              const oCVec2& a_v2EndTangent, oCVec2 a_av2Points[10]);
    bool IsInSelectionBand(const oI2dGraphNode* a_pNode) const;

    // --- view and editing state (read by hosts and tests); the active and
    // hovered plug and the hovered node read null once destroyed (the graph's
    // owner may destroy nodes and plugs between two frames)
    float m_fZoom = 1.0f;
    oCVec2 m_v2Pan{0.0f, 0.0f};
    oCColor m_cGraphColor{1.0f, 1.0f, 1.0f, 1.0f};
    oI2dGraphPlug* GetActivePlug() const { return m_oActivePlug; }
    oI2dGraphPlug* GetHoveredPlug() const { return m_oHoveredPlug; }
    oI2dGraphNode* GetHoveredNode() const { return m_oHoveredNode; }
    bool IsConnectionValid() const { return m_bConnectionValid; }
    bool IsBandActive() const { return m_bBandActive; }
    bool IsResizeCornerHovered() const { return m_bResizeCornerHovered; }

    // The category text a pasted node takes when not empty (process-wide).
    static oCString s_sDefaultCategory;

private:
    oI2dGraphPanelListener& Listener() const;
    void DrawGraph(oC2dDrawer& a_rDrawer);
    void DrawNode(oI2dGraphNode* a_pNode, oCTexture* a_pBackground, oC2dDrawer& a_rDrawer, const oCColor& a_cColor);
    void DrawPlug(oI2dGraphPlug* a_pPlug, const oCColor& a_cColor, oC2dDrawer& a_rDrawer);
    void DrawLink(const oCVec2& a_v2Start, const oCVec2& a_v2StartTangent, const oCVec2& a_v2End,
                  const oCVec2& a_v2EndTangent, const oCColor& a_cColor, bool a_bShadow, bool a_bWide,
                  oC2dDrawer& a_rDrawer);
    void DrawConnector(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget, const oCColor& a_cColor, bool a_bShadow,
                       oC2dDrawer& a_rDrawer);
    void HighlightNode(oI2dGraphNode* a_pNode, const oCColor& a_cColor, oC2dDrawer& a_rDrawer);
    void DrawNodeRect(oI2dGraphNode* a_pNode, float a_fWidth, const oCColor& a_cColor, float a_fFillAlpha,
                      oC2dDrawer& a_rDrawer);
    void RedrawConnectorsOf(const oI2dGraphPlug* a_pPlug, const oI2dGraphNode* a_pNode, const oCColor& a_cColor,
                            oC2dDrawer& a_rDrawer);
    void UpdateHover(const oCVec2& a_v2Graph);
    void ResolveClick(const oS2dGraphPanelMouseEvent& a_rEvent, const oS2dGraphPanelKeys& a_rKeys);
    // Moves or resizes what the press took; false when a listener destroyed
    // the panel (touch nothing of it then).
    [[nodiscard]] bool Drag(const oS2dGraphPanelMouseEvent& a_rEvent, const oCVec2& a_v2Delta);
    // Drops the selection's places whose node died.
    void ForgetDeadNodes();
    struct oSSelected;
    void AddSelected(oI2dGraphNode* a_pNode);
    // Visits the places selected when it starts, each while it is still in
    // the selection (see the selection's comment); the visitor may return
    // false to stop. False when a visit destroyed the panel.
    template <class F> [[nodiscard]] bool WalkSelection(F&& a_fnVisit);
    void EditValue(const oCVec2& a_v2Delta, const oS2dGraphPanelKeys& a_rKeys);

    oI2dGraphPanelListener* m_pListener = nullptr;
    std::vector<std::unique_ptr<oSSelected>> m_vpSelection;
    // A node or plug the panel keeps across frames (what the mouse hovers,
    // pressed, drags a link from), which the graph's owner or a listener may
    // destroy meanwhile: each read asks its guard, and a gone one reads as
    // null.
    template <class T> class oTHeld
    {
    public:
        oTHeld() = default;
        oTHeld(const oTHeld&) = delete;
        // Holds what the other one holds, under a guard of its own.
        oTHeld& operator=(const oTHeld& a_rOther) { return *this = a_rOther.Get(); }
        oTHeld& operator=(T* a_p)
        {
            m_oAlive.reset();
            m_p = a_p;
            if (a_p)
                m_oAlive.emplace(a_p->GetLifeAnchor());
            return *this;
        }
        T* Get() const { return m_oAlive && m_oAlive->IsAlive() ? m_p : nullptr; }
        operator T*() const { return Get(); }
        T* operator->() const { return Get(); }

    private:
        T* m_p = nullptr;
        std::optional<oCLifeGuard> m_oAlive;
    };

    // The graph shown, which its owner may destroy behind the panel's back.
    oTHeld<oC2dGraph> m_oGraph;
    oTHeld<oI2dGraphPlug> m_oActivePlug;
    oCVec2 m_v2PreviousMouse{0.0f, 0.0f};
    oCVec2 m_v2PressPosition{0.0f, 0.0f};
    bool m_bConnectionValid = false;
    // The connector the listener asked to replace with the link being made
    // (an index into the graph's connectors), -1 for none.
    int32_t m_iReplaceConnector = -1;
    oTHeld<oI2dGraphPlug> m_oHoveredPlug;
    oTHeld<oI2dGraphNode> m_oHoveredNode;
    oTHeld<oI2dGraphNode> m_oPressedNode;
    bool m_bLeftDown = false;
    bool m_bResizeCornerHovered = false;
    bool m_bResizing = false;
    bool m_bLinkDetached = false;
    bool m_bBandActive = false;
    oCVec2 m_v2BandStart{0.0f, 0.0f};
};
