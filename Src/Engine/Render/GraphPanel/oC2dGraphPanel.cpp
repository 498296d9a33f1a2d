/*
 * Shows a node graph in a toolkit window and lets the mouse edit it. DispatchMouse packs mouse and
 * key state into one event for OnMouse, which finds what lies under the mouse, then starts,
 * continues or ends a gesture: selecting, banding, moving, resizing, linking or changing a value.
 * Drawing reads the state those gestures leave behind (hovered and active plug, band, last mouse
 * position) and makes one edit itself, detaching a link that is being pulled off its target. The
 * graph is itself a node and takes part in drawing, hovering and selection, but is neither moved
 * nor deleted. Listener calls may destroy nodes, the graph or the panel, so the longer operations
 * take life guards first and test them after each call.
 */
#include "Engine/Render/GraphPanel/oC2dGraphPanel.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oCatmullRomSegment.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Render/Gl/oC2dDrawer.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/GraphPanel/oI2dGraphPanelListener.h"
#include "Engine/Render/Resources/Textures/oTextureGlobalRefs.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

oCString oC2dGraphPanel::s_sDefaultCategory;

namespace oGraphPanelDetail
{
// Also the colour in which OnDraw paints over a link that the dragged one would replace.
constexpr oCColor kBackground(0.75f, 0.75f, 0.75f, 1.0f);
constexpr oCColor kHover(0.5f, 0.5f, 0.5f, 1.0f);
constexpr oCColor kSelection(0.0f, 1.0f, 0.0f, 1.0f);
constexpr oCColor kText(0.0f, 0.0f, 0.0f, 1.0f);
constexpr oCColor kLinkShadow(0.0f, 0.0f, 0.0f, 0.25f);
constexpr oCColor kValueText(1.0f, 1.0f, 1.0f, 1.0f);
constexpr oCColor kValueShadow(0.0f, 0.0f, 0.0f, 1.0f);
constexpr oCColor kObsolete(1.0f, 0.0f, 0.0f, 1.0f);
// Source corners of the node nine-slices, in texels of their 32 x 32 images.
const oCInt2 kaNineSliceSource[4] = {oCInt2(0, 0), oCInt2(9, 17), oCInt2(21, 21), oCInt2(32, 32)};
// A link counts as dragged once the mouse is this far from where it was
// pressed.
constexpr float kfDragDistance = 15.0f;

// Stands in while no listener is set, so that Listener() can return a reference and its callers
// need no null test.
oI2dGraphPanelListener& DefaultListener()
{
    static oI2dGraphPanelListener s_oListener;
    return s_oListener;
}

oCColor WithAlpha(const oCColor& a_c, float a_fAlpha)
{
    return oCColor(a_c.m_fR, a_c.m_fG, a_c.m_fB, a_fAlpha);
}

float Distance(const oCVec2& a_v2A, const oCVec2& a_v2B)
{
    const float fX = a_v2A.m_fX - a_v2B.m_fX, fY = a_v2A.m_fY - a_v2B.m_fY;
    return std::sqrt(fX * fX + fY * fY);
}

oCInt2 Truncated(const oCVec2& a_v2)
{
    return oCInt2(oC2dDrawer::Truncate(a_v2.m_fX), oC2dDrawer::Truncate(a_v2.m_fY));
}

// Text size with the default font at scale 1; (0, 0) without a font.
oCVec2 MeasureDefault(const char* a_pText)
{
    const oCFont* pFont = oGetDefaultFont();
    if (!pFont || !a_pText)
        return oCVec2(0.0f, 0.0f);
    return oMeasureText(*pFont, 1.0f, a_pText, -1, nullptr, nullptr);
}

// The flag is set before Resolve runs, so resolving is tried once and not again on each frame.
// Callers must expect a null texture.
oCTexture* EditorTexture(oSTextureGlobalRefs::Ref& a_rRef, bool& a_rbResolved)
{
    if (!a_rbResolved)
    {
        a_rbResolved = true;
        a_rRef.Resolve();
    }
    return a_rRef.GetResource();
}

// The references are global, so these flags are shared by all panels and not kept per panel.
bool s_bGridResolved = false;
bool s_bNodeResolved = false;
bool s_bNodeSizedResolved = false;
bool s_bNoteResolved = false;

bool IsNote(const oI2dGraphNode* a_pNode)
{
    return dynamic_cast<const oCNoteGraphNode*>(a_pNode) != nullptr;
}

// The node must not be null. The rectangle grows by the margin on all four sides and its edges
// count as inside: a node at (100, 50) of size (80, 40) with margin 5 takes x from 95 to 185 and y
// from 45 to 95.
bool Inside(const oCVec2& a_v2Point, const oI2dGraphNode* a_pNode, float a_fMargin)
{
    const oCVec2& v2P = a_pNode->GetPosition();
    const oCVec2& v2S = a_pNode->GetSize();
    return a_v2Point.m_fX >= v2P.m_fX - a_fMargin && a_v2Point.m_fY >= v2P.m_fY - a_fMargin &&
           a_v2Point.m_fX <= v2P.m_fX + v2S.m_fX + a_fMargin && a_v2Point.m_fY <= v2P.m_fY + v2S.m_fY + a_fMargin;
}

// The target is a fixed 10 x 10 square in graph units, whatever size the plug is drawn with. Its
// half side equals the margin UpdateHover passes to Inside, so a plug centred on a node's left or
// right border can also be hit on its outer half.
bool PlugHit(const oCVec2& a_v2Point, const oI2dGraphPlug* a_pPlug)
{
    const oCVec2 v2Centre = a_pPlug->GetPosition();
    return std::fabs(a_v2Point.m_fX - v2Centre.m_fX) <= 5.0f && std::fabs(a_v2Point.m_fY - v2Centre.m_fY) <= 5.0f;
}
} // namespace oGraphPanelDetail

// Rounds to the nearest multiple of 16, mirrored around zero: 9 gives 16 * (1 / 16 + 1) = 16, 23
// gives 16, 24 gives 32 and -24 gives -32. Halves go away from zero, except that 8 and -8 end at 0
// through the early return.
int32_t oSnapToGrid16(int32_t a_iValue)
{
    // Widened before the negation, because the magnitude of INT32_MIN does not fit 32 bits.
    const int64_t iAbs = a_iValue < 0 ? -int64_t(a_iValue) : int64_t(a_iValue);
    if (iAbs <= 8)
        return 0;
    const int64_t iSnapped = 16 * ((iAbs - 8) / 16 + 1);
    const int64_t iSigned = a_iValue < 0 ? -iSnapped : iSnapped;
    // Rounding up can pass the 32-bit range: INT32_MAX snaps to 2147483648 and is held to
    // 2147483647, which is then no multiple of 16.
    return int32_t(std::clamp<int64_t>(iSigned, INT32_MIN, INT32_MAX));
}

oS2dGraphPanelKeys oS2dGraphPanelKeys::ReadFromInput()
{
    // The page keys count on their stroke and not while suppressed, so a plug moves one place per
    // stroke. The modifiers and the wheel below are read as held states instead.
    const auto fnJustPressed = [](uint32_t a_uCode)
    {
        const oSInputKeyState& rState = oGetInputKeyState(a_uCode);
        return rState.IsJustStroke() && !rState.IsSuppressed();
    };
    oS2dGraphPanelKeys oKeys;
    oKeys.m_bShift = oGetInputKeyState(oEInputKey_Shift).IsHeld();
    oKeys.m_bAlt = oGetInputKeyState(oEInputKey_Alt).IsHeld();
    oKeys.m_bWheelUp = oGetInputKeyState(oEInputKey_MouseWheelUp).IsHeld();
    oKeys.m_bWheelDown = oGetInputKeyState(oEInputKey_MouseWheelDown).IsHeld();
    oKeys.m_bPageUp = fnJustPressed(oEInputKey_PageUp);
    oKeys.m_bPageDown = fnJustPressed(oEInputKey_PageDown);
    return oKeys;
}

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPanel, oC2dGraphPanel::ClassId, oCUILayoutWindow, oEMetaRoute::Virtual)

oC2dGraphPanel::oC2dGraphPanel()
{
    m_uFlags |= kuPanelFlags;
    // The panel places nothing itself and keeps the size it is given.
    SetLayouter(nullptr);
    SetAutoSize(false);
}

// One place in the selection. Its life ends when the node leaves the
// selection; the guard tells whether the node still lives (a null node,
// which SelectOnly accepts, always does).
struct oC2dGraphPanel::oSSelected
{
    explicit oSSelected(oI2dGraphNode* a_pNode) : m_pNode(a_pNode)
    {
        // A null node leaves the guard empty, and IsNodeAlive reads an empty guard as alive.
        if (a_pNode)
            m_oNode.emplace(a_pNode->GetLifeAnchor());
    }
    bool IsNodeAlive() const { return !m_oNode || m_oNode->IsAlive(); }
    // The pointer alone is not enough: once the node is destroyed, a new one may get the same
    // address and would pass for the selected one.
    bool Holds(const oI2dGraphNode* a_pNode) const { return m_pNode == a_pNode && IsNodeAlive(); }

    // Dangles once the node is destroyed, so test IsNodeAlive, and for null, before following it.
    oI2dGraphNode* const m_pNode;
    std::optional<oCLifeGuard> m_oNode;
    // Lets WalkSelection and DeleteSelection notice that this place was erased while a listener
    // ran, even if its node lives on.
    oCLifeAnchor m_oPlace;
};

// Defined here because destroying the unique_ptr elements needs the complete oSSelected.
oC2dGraphPanel::~oC2dGraphPanel() = default;

// Tests for no duplicate and tells no listener. Callers make sure first that the node has no
// living place, and report the change themselves.
void oC2dGraphPanel::AddSelected(oI2dGraphNode* a_pNode)
{
    m_vpSelection.push_back(std::make_unique<oSSelected>(a_pNode));
}

template <class F> bool oC2dGraphPanel::WalkSelection(F&& a_fnVisit)
{
    // The walk runs over a copy of the place pointers, so the visitor may erase from or add to
    // m_vpSelection without upsetting the iteration. Places added meanwhile are not visited. Both
    // users take a false result to mean that the panel is gone and return without touching a
    // member.
    std::vector<oSSelected*> vpPlaces;
    vpPlaces.reserve(m_vpSelection.size());
    for (const std::unique_ptr<oSSelected>& p : m_vpSelection)
        vpPlaces.push_back(p.get());
    return oWalkLifeGuarded(
        vpPlaces.data(), std::uint32_t(vpPlaces.size()), GetLifeAnchor(),
        [](oSSelected& a_rPlace) -> const oCLifeAnchor& { return a_rPlace.m_oPlace; }, a_fnVisit);
}

oI2dGraphPanelListener& oC2dGraphPanel::Listener() const
{
    return m_pListener ? *m_pListener : oGraphPanelDetail::DefaultListener();
}

// --- toolkit entry points ----------------------------------------------------------

void oC2dGraphPanel::Draw(oIUIDrawer& a_rUiDrawer)
{
    // An unchecked downcast: the toolkit must hand this window an oCUiDrawer.
    OnDraw(static_cast<oCUiDrawer&>(a_rUiDrawer));
}

// The keys are sampled here, once per event, so that OnMouse and the methods it calls all decide
// on the same state.
void oC2dGraphPanel::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oS2dGraphPanelMouseEvent oEvent;
    oEvent.m_pSource = &a_rMouse;
    oEvent.m_iX = a_iX;
    oEvent.m_iY = a_iY;
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    const oSUIMouseButton& rRight = a_rMouse.m_aButtons[oSUIMouseState::Right];
    const oSUIMouseButton& rMiddle = a_rMouse.m_aButtons[oSUIMouseState::Middle];
    oEvent.m_bLeftDown = rLeft.m_bDown;
    oEvent.m_bLeftPressed = rLeft.m_bPressed;
    oEvent.m_bLeftReleased = rLeft.m_bReleased;
    oEvent.m_bLeftDoubleClick = rLeft.m_bDoubleClicked;
    oEvent.m_bRightDown = rRight.m_bDown;
    oEvent.m_bRightPressed = rRight.m_bPressed;
    oEvent.m_bRightReleased = rRight.m_bReleased;
    oEvent.m_bRightDoubleClick = rRight.m_bDoubleClicked;
    oEvent.m_bMiddleDown = rMiddle.m_bDown;
    oEvent.m_bMiddlePressed = rMiddle.m_bPressed;
    oEvent.m_bMiddleReleased = rMiddle.m_bReleased;
    OnMouse(oEvent, oS2dGraphPanelKeys::ReadFromInput());
}

// The position is relative to the window, and the right and bottom edges lie outside: with a width
// of 200, x runs from 0 to 199.
bool oC2dGraphPanel::IsUnderMouse(const oS2dGraphPanelMouseEvent& a_rEvent) const
{
    return a_rEvent.m_iX >= 0 && a_rEvent.m_iY >= 0 && a_rEvent.m_iX < m_iWidth && a_rEvent.m_iY < m_iHeight;
}

// --- graph and view ------------------------------------------------------------------

void oC2dGraphPanel::SetGraph(oC2dGraph* a_pGraph)
{
    // Setting the graph already shown changes nothing and tells the listener nothing.
    if (a_pGraph == m_oGraph)
        return;
    // All references into the old graph are dropped before the first listener call, so a listener
    // that queries the panel finds none of the old nodes or plugs.
    m_oGraph = a_pGraph;
    m_oActivePlug = nullptr;
    m_oHoveredPlug = nullptr;
    m_oHoveredNode = nullptr;
    m_oPressedNode = nullptr;
    m_vpSelection.clear();
    // The listener may destroy the graph (then held as gone: nothing more
    // is done with it) or the panel (the call ends).
    const oCLifeGuard oAlive(GetLifeAnchor());
    Listener().OnGraphChanged(a_pGraph);
    if (!oAlive.IsAlive())
        return;
    Listener().OnGraphModified();
    if (!oAlive.IsAlive())
        return;
    // The member is tested and not the argument, since the argument would dangle if the listener
    // destroyed the graph.
    if (m_oGraph)
    {
        m_oGraph->FitToNodes();
        // The graph itself becomes the first selection. This comes last because SelectOnly calls
        // the listener, after which the panel may be gone.
        SelectOnly(m_oGraph);
    }
}

// Unlike SetGraph, this tells no listener and leaves the selection and the plug references as they
// are. While the graph is null, OnMouse returns at once and OnDraw paints just the background.
void oC2dGraphPanel::DropGraph()
{
    m_oGraph = nullptr;
}

// Loads into the graph already set. Without one it returns false and reads nothing, and a null
// path is passed on as an empty one. The listener is not called from here.
bool oC2dGraphPanel::LoadGraph(const char* a_pPath)
{
    return m_oGraph && LoadObjectFile(m_oGraph, oCString(a_pPath ? a_pPath : ""), true);
}

bool oC2dGraphPanel::SerializeView(oISerializer& a_rSerializer)
{
    // The order pan x, pan y, zoom is the stored format. The chain stops at the first failure, and
    // the values after it keep what they had.
    return a_rSerializer.SerializeFloat(&m_v2Pan.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v2Pan.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fZoom, nullptr);
}

// Takes window-relative pixels to graph units: with pan (100, 40) and zoom 2, the point (300, 140)
// becomes (100, 50). Between the two lies a third space, pixels with the pan taken off but the
// zoom still in, which m_v2PreviousMouse, m_v2BandStart and m_v2PressPosition use. The zoom must
// not be 0.
oCVec2 oC2dGraphPanel::ScreenToGraph(const oCVec2& a_v2Point) const
{
    return oCVec2((a_v2Point.m_fX - m_v2Pan.m_fX) / m_fZoom, (a_v2Point.m_fY - m_v2Pan.m_fY) / m_fZoom);
}

// --- selection ---------------------------------------------------------------------------

bool oC2dGraphPanel::IsSelected(const oI2dGraphNode* a_pNode) const
{
    for (const std::unique_ptr<oSSelected>& p : m_vpSelection)
        if (p->Holds(a_pNode))
            return true;
    return false;
}

// Returns raw pointers in the order of selection, with null included if null was selected. They
// carry no guard, so do not keep them across a listener call that may destroy nodes.
oCTVector<oI2dGraphNode*> oC2dGraphPanel::GetSelection() const
{
    oCTVector<oI2dGraphNode*> vpNodes;
    for (const std::unique_ptr<oSSelected>& p : m_vpSelection)
        if (p->IsNodeAlive())
            vpNodes.Add(p->m_pNode);
    return vpNodes;
}

void oC2dGraphPanel::SelectOnly(oI2dGraphNode* a_pNode)
{
    // Selecting what is already the sole selection stays silent, so repeated calls cause no
    // notifications.
    if (m_vpSelection.size() == 1 && m_vpSelection[0]->Holds(a_pNode))
        return;
    m_vpSelection.clear();
    // Null is stored as a place of its own, so the selection then has one entry and is not empty.
    AddSelected(a_pNode);
    Listener().OnSelectionChanged(0);
}

void oC2dGraphPanel::ToggleSelection(oI2dGraphNode* a_pNode)
{
    // Holds skips the place of a dead node, so a new node at the same address is added and not
    // taken for the old one.
    const auto it = std::find_if(m_vpSelection.begin(), m_vpSelection.end(),
                                 [a_pNode](const std::unique_ptr<oSSelected>& p) {
                                     return p->Holds(a_pNode);
                                 });
    if (it != m_vpSelection.end())
        m_vpSelection.erase(it);
    else
        AddSelected(a_pNode);
    Listener().OnSelectionChanged(0);
}

// Ends two separate states, the selected nodes and the active plug. Each is reported only if it
// was set, so calling this with nothing selected is silent.
void oC2dGraphPanel::ClearSelection()
{
    if (!m_vpSelection.empty())
    {
        m_vpSelection.clear();
        Listener().OnSelectionChanged(0);
    }
    if (m_oActivePlug)
    {
        m_oActivePlug = nullptr;
        Listener().OnActivePlugChanged(nullptr);
    }
}

// An active plug takes precedence: then its incoming link, or the plug itself, is deleted and the
// selected nodes stay. Without one, the selected nodes go, each after the listener agreed.
void oC2dGraphPanel::DeleteSelection()
{
    if (!m_oGraph)
        return;
    if (!m_oActivePlug)
    {
        // The listener asked about a node may change the selection, remove
        // (so destroy) nodes, destroy the graph or the panel.
        oC2dGraph* const pGraph = m_oGraph;
        const oCLifeGuard oGraphAlive(pGraph->GetLifeAnchor());
        const oCLifeGuard oAlive(GetLifeAnchor());
        const bool bPanelAlive = WalkSelection(
            [&](oSSelected& a_rPlace)
            {
                // Two tests, because the listener may destroy the graph or may just give the panel
                // another one while the old graph lives on.
                if (!oGraphAlive.IsAlive() || m_oGraph != pGraph)
                    return false;
                oI2dGraphNode* const pNode = a_rPlace.m_pNode;
                // Returning true passes over this place and goes on with the next. The graph can
                // be selected like a node but is not deleted here.
                if (!pNode || pNode == pGraph || !a_rPlace.IsNodeAlive())
                    return true;
                // Alive, so the pointer names this node: a node the graph does
                // not hold is not the graph's to remove.
                if (!pGraph->GetNodes().Find(pNode))
                    return true;
                // The two guards answer different questions: whether the node still exists, and
                // whether it is still selected. A listener can end one without the other.
                const oCLifeGuard oNodeAlive(pNode->GetLifeAnchor());
                const oCLifeGuard oPlaceAlive(a_rPlace.m_oPlace);
                const bool bMay = Listener().MayDeleteNode(pNode);
                if (!oAlive.IsAlive())
                    return false;
                // A refusal, a lost node or a dropped place spares this node but does not end the
                // walk. If the graph went, the next visit stops at its first test.
                if (!bMay || !oNodeAlive.IsAlive() || !oPlaceAlive.IsAlive() || !oGraphAlive.IsAlive() ||
                    m_oGraph != pGraph)
                    return true;
                // The erase destroys a_rPlace, so it must not be used afterwards; RemoveNode gets
                // the pointer copied earlier.
                m_vpSelection.erase(std::find_if(m_vpSelection.begin(), m_vpSelection.end(),
                                                 [&a_rPlace](const std::unique_ptr<oSSelected>& p)
                                                 { return p.get() == &a_rPlace; }));
                pGraph->RemoveNode(pNode);
                return true;
            });
        if (!bPanelAlive)
            return;
        // The listener may have destroyed other selected nodes than the one it was asked about,
        // and their places are still in the list.
        ForgetDeadNodes();
        Listener().OnNodesDeleted();
        if (!oAlive.IsAlive())
            return;
        Listener().OnGraphModified();
        if (!oAlive.IsAlive())
            return;
        // What is left are nodes the listener refused to delete, the graph or null; they are
        // deselected too.
        ClearSelection();
        return;
    }
    oI2dGraphPlug* pPlug = m_oActivePlug;
    // Links end at an input or, inside the graph, at one of the graph's own outputs. For such a
    // plug the delete takes the link away and keeps the plug.
    if (pPlug->IsInput() || (pPlug->IsOutput() && pPlug->m_pOwner == m_oGraph))
    {
        if (const oC2dGraphConnector* pConnector = m_oGraph->FindConnectorTo(pPlug))
        {
            // Read before the removal, because the connector's address says nothing reliable once
            // it has left the graph's list.
            oI2dGraphPlug* pSource = pConnector->m_pSource;
            m_oGraph->RemoveConnector(pConnector);
            Listener().OnDisconnected(pSource, pPlug);
            Listener().OnGraphModified();
        }
        return;
    }
    // A plug some link still uses stays: the link would point at nothing.
    if (m_oGraph->IsPlugConnected(pPlug) || !Listener().MayDeletePlug(pPlug))
        return;
    if (m_oActivePlug != pPlug)
        return; // the listener destroyed the plug or its node, or took another

    // The owner forgets the plug before it is destroyed; the other way round its plug list would
    // hold a dead pointer for a while.
    if (pPlug->m_pOwner)
        pPlug->m_pOwner->RemovePlug(pPlug);
    if (m_oHoveredPlug == pPlug)
        m_oHoveredPlug = nullptr;
    m_oActivePlug = nullptr;
    oDestroySerializable(pPlug);
    Listener().OnGraphModified();
}

// --- geometry helpers --------------------------------------------------------------------

void oC2dGraphPanel::GetPlugRect(const oI2dGraphPlug* a_pPlug, oCVec2& a_rv2Position, oCVec2& a_rv2Size)
{
    // The plug's position is its centre, and the corner and the size are truncated separately: a
    // centre of (100.5, 20) with size (9, 9) gives the corner (96, 15), from 15.5, and the size
    // (9, 9).
    const oCVec2 v2Centre = a_pPlug->GetPosition();
    const oCVec2 v2Size = a_pPlug->GetSize();
    a_rv2Position = oCVec2(float(oC2dDrawer::Truncate(v2Centre.m_fX - v2Size.m_fX / 2.0f)),
                           float(oC2dDrawer::Truncate(v2Centre.m_fY - v2Size.m_fY / 2.0f)));
    a_rv2Size = oCVec2(float(oC2dDrawer::Truncate(v2Size.m_fX)), float(oC2dDrawer::Truncate(v2Size.m_fY)));
}

// The icon is a square centred in the area below a 16-unit title strip, its side 30 less than the
// node's smaller dimension. A node at (0, 0) of size (100, 80) gives side 50, centre (50, 48) and
// corner (25, 23).
bool oC2dGraphPanel::GetIconRect(const oI2dGraphNode* a_pNode, oCVec2& a_rv2Position, float& a_rfSide)
{
    const oCVec2& v2P = a_pNode->GetPosition();
    const oCVec2& v2S = a_pNode->GetSize();
    const float fSide = std::min(v2S.m_fX, v2S.m_fY) - 30.0f;
    // A node whose smaller dimension is 31 or less shows no icon. The negated comparison also
    // turns away a side that is not a number, and the outputs then stay untouched.
    if (!(fSide > 1.0f))
        return false;
    const float fCentreX = v2P.m_fX + v2S.m_fX / 2.0f;
    const float fCentreY = v2P.m_fY + 16.0f + (v2S.m_fY - 16.0f) / 2.0f;
    a_rv2Position = oCVec2(fCentreX - fSide / 2.0f, fCentreY - fSide / 2.0f);
    a_rfSide = fSide;
    return true;
}

void oC2dGraphPanel::GetLinkPoints(const oCVec2& a_v2Start, const oCVec2& a_v2StartTangent, const oCVec2& a_v2End,
                                   const oCVec2& a_v2EndTangent, oCVec2 a_av2Points[10])
{
    // The tangents are offsets from the link's ends. They place the two outer control points,
    // which bend the curve but are not on it; the curve runs from start to end.
    const oCVec2 v2P0(a_v2Start.m_fX + a_v2StartTangent.m_fX, a_v2Start.m_fY + a_v2StartTangent.m_fY);
    const oCVec2 v2P3(a_v2End.m_fX + a_v2EndTangent.m_fX, a_v2End.m_fY + a_v2EndTangent.m_fY);
    // Ten points in steps of 1/9, so the first has parameter 0 and the last 1. The caller's array
    // must hold ten, as the language does not check the bound in the parameter.
    for (int i = 0; i < 10; ++i)
        a_av2Points[i] = oCatmullRomSegment(v2P0, a_v2Start, a_v2End, v2P3, float(i) / 9.0f);
}

// A node must lie wholly inside the band, edges included. Both corners already have the pan taken
// off, so dividing by the zoom gives graph units: at zoom 2 the corners (200, 100) and (40, 300)
// span x 20 to 100 and y 50 to 150, and a node at (30, 60) of size (60, 80) is in.
bool oC2dGraphPanel::IsInSelectionBand(const oI2dGraphNode* a_pNode) const
{
    if (!m_bBandActive || !a_pNode)
        return false;
    const oCVec2 v2A(m_v2BandStart.m_fX / m_fZoom, m_v2BandStart.m_fY / m_fZoom);
    const oCVec2 v2B(m_v2PreviousMouse.m_fX / m_fZoom, m_v2PreviousMouse.m_fY / m_fZoom);
    const float fMinX = std::min(v2A.m_fX, v2B.m_fX), fMaxX = std::max(v2A.m_fX, v2B.m_fX);
    const float fMinY = std::min(v2A.m_fY, v2B.m_fY), fMaxY = std::max(v2A.m_fY, v2B.m_fY);
    const oCVec2& v2P = a_pNode->GetPosition();
    const oCVec2& v2S = a_pNode->GetSize();
    return v2P.m_fX >= fMinX && v2P.m_fY >= fMinY && v2P.m_fX + v2S.m_fX <= fMaxX && v2P.m_fY + v2S.m_fY <= fMaxY;
}

// --- drawing -------------------------------------------------------------------------------

void oC2dGraphPanel::OnDraw(oCUiDrawer& a_rDrawer)
{
    using namespace oGraphPanelDetail;
    oI2dRenderModule* pModule = a_rDrawer.m_pModule;
    if (!pModule)
        return;
    const oCInt2 iWindow = a_rDrawer.GetOrigin();
    a_rDrawer.FillRect(iWindow, oCInt2(m_iWidth, m_iHeight), kBackground);

    oC2dDrawer oDrawer(pModule);
    oDrawer.m_fScale = m_fZoom;
    // The mouse path works relative to the window, the drawer on the whole screen, so the window's
    // origin is added to the pan here.
    oDrawer.m_v2Offset = oCVec2(m_v2Pan.m_fX + float(iWindow.m_iX), m_v2Pan.m_fY + float(iWindow.m_iY));
    if (!m_oGraph)
        return;
    DrawGraph(oDrawer);

    // A selected node gets no hover colour, so its selection colour stays clear.
    if (m_oHoveredNode && !IsSelected(m_oHoveredNode))
        HighlightNode(m_oHoveredNode, kHover, oDrawer);
    for (const std::unique_ptr<oSSelected>& p : m_vpSelection)
        if (p->m_pNode && p->IsNodeAlive())
            HighlightNode(p->m_pNode, kSelection, oDrawer);

    if (m_bBandActive)
    {
        const oCVec2 v2A(m_v2BandStart.m_fX / m_fZoom, m_v2BandStart.m_fY / m_fZoom);
        const oCVec2 v2B(m_v2PreviousMouse.m_fX / m_fZoom, m_v2PreviousMouse.m_fY / m_fZoom);
        const oCVec2 v2Min(std::min(v2A.m_fX, v2B.m_fX), std::min(v2A.m_fY, v2B.m_fY));
        const oCVec2 v2Size(std::fabs(v2A.m_fX - v2B.m_fX), std::fabs(v2A.m_fY - v2B.m_fY));
        // Transform applies zoom and offset to the corner, but a size must only be scaled; hence
        // the separate product on the next line.
        const oCVec2 v2Screen = oDrawer.Transform(v2Min);
        const oCVec2 v2ScreenSize(v2Size.m_fX * m_fZoom, v2Size.m_fY * m_fZoom);
        pModule->DrawRect(v2Screen, v2ScreenSize, m_fZoom, kSelection);
        pModule->FillRect(v2Screen, v2ScreenSize, WithAlpha(kSelection, 0.1f));
        // Previews what releasing the button would select, using the same test as ResolveClick.
        for (oI2dGraphNode* pNode : m_oGraph->GetNodes())
            if (IsInSelectionBand(pNode))
                DrawNodeRect(pNode, m_fZoom, kSelection, 0.3f, oDrawer);
    }

    if (m_oActivePlug)
    {
        oI2dGraphPlug* pActive = m_oActivePlug;
        const bool bTakesLinks = pActive->IsInput() || (pActive->IsOutput() && pActive->m_pOwner == m_oGraph);
        // Both positions are in pixels, so the drag distance is the same on screen at any zoom.
        if (m_bLeftDown && bTakesLinks && Distance(m_v2PressPosition, m_v2PreviousMouse) > kfDragDistance)
            if (oI2dGraphPlug* pSource = m_oGraph->FindLinkSource(pActive))
            {
                // The user pulls the old link's free end away from the input.
                DeleteSelection();
                // With a plug active, DeleteSelection removed just the link. Making its source
                // active lets the same drag go on as a new link from there.
                m_oActivePlug = pSource;
                // Keeps ResolveClick from reporting a plug action when the pulled-off link is
                // dropped on empty space.
                m_bLinkDetached = true;
            }
        // Read again, because the detaching above may have replaced the active plug.
        pActive = m_oActivePlug;
        oCVec2 v2RectPosition, v2RectSize;
        GetPlugRect(pActive, v2RectPosition, v2RectSize);
        const float fOutline = m_fZoom * (m_bConnectionValid ? 5.0f : 2.0f);
        pModule->DrawRect(oDrawer.Transform(v2RectPosition), v2RectSize * m_fZoom, fOutline, kSelection);
        // While the button is down the new link follows the mouse, with no tangent at its free
        // end. Otherwise the links the plug already has are highlighted.
        if (m_bLeftDown)
        {
            const oCVec2 v2Mouse(m_v2PreviousMouse.m_fX / m_fZoom, m_v2PreviousMouse.m_fY / m_fZoom);
            DrawLink(pActive->GetAnchor(v2Mouse), pActive->GetTangent(v2Mouse), v2Mouse, oCVec2(0.0f, 0.0f), kSelection,
                     false, m_bConnectionValid, oDrawer);
            if (m_bConnectionValid && m_oHoveredPlug && m_oHoveredPlug != pActive)
            {
                GetPlugRect(m_oHoveredPlug, v2RectPosition, v2RectSize);
                pModule->DrawRect(oDrawer.Transform(v2RectPosition), v2RectSize * m_fZoom, fOutline, kSelection);
                // The link the new one would replace disappears under it.
                oI2dGraphPlug* pFeeding = m_oGraph->FindLinkSource(m_oHoveredPlug);
                if (pFeeding && pFeeding != pActive)
                    DrawConnector(pFeeding, m_oHoveredPlug, kBackground, false, oDrawer);
            }
        }
        else
            RedrawConnectorsOf(pActive, nullptr, kSelection, oDrawer);
        if (pActive->IsInput())
        {
            const oCString sValue = pActive->GetValueText();
            const oCVec2 v2Centre = pActive->GetPosition();
            // The same text is drawn twice, first in black one graph unit down and to the right,
            // so the white value stays readable on light ground.
            pModule->DrawText(sValue.GetText(), oDrawer.Transform(oCVec2(v2Centre.m_fX + 1.0f, v2Centre.m_fY + 1.0f)),
                              kValueShadow, nullptr, m_fZoom, nullptr);
            pModule->DrawText(sValue.GetText(), oDrawer.Transform(v2Centre), kValueText, nullptr, m_fZoom, nullptr);
        }
    }
}

// The paint order makes the depth: the graph's area, the notes, the links, then the other nodes.
// Notes therefore lie under the links, and nodes cover the links that pass them.
void oC2dGraphPanel::DrawGraph(oC2dDrawer& a_rDrawer)
{
    using namespace oGraphPanelDetail;
    oCTexture* pGrid = EditorTexture(oSTextureGlobalRefs::GraphGrid, s_bGridResolved);
    if (pGrid)
        pGrid->SetWrap(oETextureWrap::Repeat);
    DrawNode(m_oGraph, pGrid, a_rDrawer, m_cGraphColor);

    oCTexture* pNoteTexture = EditorTexture(oSTextureGlobalRefs::NodeSplitNoteSized, s_bNoteResolved);
    for (oI2dGraphNode* pNode : m_oGraph->GetNodes())
    {
        if (!pNode || !IsNote(pNode))
            continue;
        const oCVec2& v2P = pNode->GetPosition();
        const oCVec2& v2S = pNode->GetSize();
        if (pNoteTexture)
            a_rDrawer.m_pModule->DrawNinePatch(pNoteTexture, kaNineSliceSource, a_rDrawer.TransformSnapped(Truncated(v2P)),
                                               a_rDrawer.TransformSnapped(Truncated(v2P + v2S)), pNode->GetColor());
        // A note's name stands in a 16-unit strip above its rectangle, not inside it as for other
        // nodes.
        a_rDrawer.DrawTextInRect(pNode->m_sName.GetText(), oCVec2(v2P.m_fX, v2P.m_fY - 16.0f), oCVec2(v2S.m_fX, 16.0f),
                                 oEGfxAlign::Center, oEGfxAlign::Center, kText, nullptr, 1.0f, false, nullptr);
    }
    // All shadows are drawn in the first pass and all links in the second, so no shadow falls on
    // another link.
    for (int iPass = 0; iPass < 2; ++iPass)
        for (const oC2dGraphConnector& rConnector : m_oGraph->GetConnectors())
            if (rConnector.m_pSource && rConnector.m_pTarget)
                DrawConnector(rConnector.m_pSource, rConnector.m_pTarget, rConnector.m_pSource->GetColor(), iPass == 0,
                              a_rDrawer);
    for (oI2dGraphNode* pNode : m_oGraph->GetNodes())
        if (pNode && !IsNote(pNode))
            DrawNode(pNode, nullptr, a_rDrawer, pNode->GetColor());
}

void oC2dGraphPanel::DrawNode(oI2dGraphNode* a_pNode, oCTexture* a_pBackground, oC2dDrawer& a_rDrawer,
                              const oCColor& a_cColor)
{
    using namespace oGraphPanelDetail;
    // Measured at scale 1, so the height is in graph units and DrawTextInRect can apply the zoom.
    // It is 0 when there is no default font.
    const float fTitleHeight = MeasureDefault(a_pNode->m_sName.GetText()).m_fY;
    const oCVec2& v2P = a_pNode->GetPosition();
    const oCVec2& v2S = a_pNode->GetSize();
    // The graph is drawn as a tiled area with a thin frame; the background argument matters in
    // this branch alone.
    if (a_pNode == m_oGraph)
    {
        // The grid's texels are the graph's own coordinates, so it tiles in
        // graph space and scrolls with the pan.
        const oCInt2 iA = Truncated(v2P), iB = Truncated(v2P + v2S);
        // The corners run around the rectangle from the top left, by way of the top right.
        const oCInt2 aTexels[4] = {iA, oCInt2(iB.m_iX, iA.m_iY), iB, oCInt2(iA.m_iX, iB.m_iY)};
        a_rDrawer.DrawImageRegion(a_pBackground, aTexels, iA, iB, a_cColor);
        a_rDrawer.m_pModule->DrawRect(a_rDrawer.Transform(v2P), v2S * m_fZoom, m_fZoom, kText);
    }
    else
    {
        oCTexture* pTexture = a_pNode->IsResizable() ? EditorTexture(oSTextureGlobalRefs::NodeSplitSized, s_bNodeSizedResolved)
                                                     : EditorTexture(oSTextureGlobalRefs::NodeSplit, s_bNodeResolved);
        // Without the image the node's body is left out, but its icon, name and plugs are still
        // drawn.
        if (pTexture)
            a_rDrawer.m_pModule->DrawNinePatch(pTexture, kaNineSliceSource, a_rDrawer.TransformSnapped(Truncated(v2P)),
                                               a_rDrawer.TransformSnapped(Truncated(v2P + v2S)), a_cColor);
        oCVec2 v2Icon;
        float fSide = 0.0f;
        if (oCTexture* pIcon = a_pNode->GetIcon(); pIcon && GetIconRect(a_pNode, v2Icon, fSide))
            a_rDrawer.DrawImageF(pIcon, v2Icon, oCVec2(v2Icon.m_fX + fSide, v2Icon.m_fY + fSide));
    }
    a_rDrawer.DrawTextInRect(a_pNode->m_sName.GetText(), v2P, oCVec2(v2S.m_fX, fTitleHeight), oEGfxAlign::Center,
                             oEGfxAlign::Center, kText, nullptr, 1.0f, false, nullptr);
    for (oI2dGraphPlug* pPlug : a_pNode->GetInputPlugs())
        if (pPlug)
            DrawPlug(pPlug, pPlug->GetColor(), a_rDrawer);
    for (oI2dGraphPlug* pPlug : a_pNode->GetOutputPlugs())
        if (pPlug)
            DrawPlug(pPlug, pPlug->GetColor(), a_rDrawer);
}

void oC2dGraphPanel::DrawPlug(oI2dGraphPlug* a_pPlug, const oCColor& a_cColor, oC2dDrawer& a_rDrawer)
{
    using namespace oGraphPanelDetail;
    oCColor cColor = a_cColor;
    float fLabelOffset = 1.0f;
    // The marker anywhere in the name overrides the given colour with red and moves the label out
    // by one more plug width.
    if (std::strstr(a_pPlug->m_sName.GetText(), "_OBSOLETE_"))
    {
        cColor = kObsolete;
        fLabelOffset = 2.0f;
    }
    oCVec2 v2Position, v2Size;
    GetPlugRect(a_pPlug, v2Position, v2Size);
    a_rDrawer.m_pModule->FillRect(a_rDrawer.Transform(v2Position), v2Size * m_fZoom, cColor);

    // While a link is dragged, the labels of all named plugs show, so a target can be found. It
    // does not hold while the mouse is still on the plug it started from.
    const bool bLinking = m_bLeftDown && m_oActivePlug && m_oActivePlug != m_oHoveredPlug;
    // Outside a link drag, only the plugs of the graph itself and of the hovered node are
    // labelled.
    if (a_pPlug->m_sName.IsEmpty() ||
        !(a_pPlug->m_pOwner == m_oGraph || a_pPlug->m_pOwner == m_oHoveredNode || bLinking))
        return;
    oCString sLabel = a_pPlug->m_sName;
    if (!a_pPlug->m_sComment.IsEmpty())
    {
        sLabel.AppendCStr("\n  ");
        sLabel.AppendCStr(a_pPlug->m_sComment.GetText());
    }
    const oCVec2 v2Text = MeasureDefault(sLabel.GetText());
    const oCVec2 v2Centre = a_pPlug->GetPosition();
    const oCVec2 v2PlugSize = a_pPlug->GetSize();
    // Labels point away from the node, left of an input and right of an output. An input centred
    // at x 100, 10 wide, with a text of 40 starts at 100 - 10 - 40 = 50, or at 40 when marked
    // obsolete.
    const float fX = a_pPlug->IsInput() ? v2Centre.m_fX - v2PlugSize.m_fX * fLabelOffset - v2Text.m_fX
                                        : v2Centre.m_fX + v2PlugSize.m_fX * fLabelOffset;
    a_rDrawer.DrawTextInRect(sLabel.GetText(), oCVec2(fX, v2Centre.m_fY - v2Text.m_fY / 2.0f), v2Text,
                             oEGfxAlign::Left, oEGfxAlign::Left, kText, nullptr, 1.0f, false, nullptr);
}

void oC2dGraphPanel::DrawLink(const oCVec2& a_v2Start, const oCVec2& a_v2StartTangent, const oCVec2& a_v2End,
                              const oCVec2& a_v2EndTangent, const oCColor& a_cColor, bool a_bShadow, bool a_bWide,
                              oC2dDrawer& a_rDrawer)
{
    oCVec2 av2Points[10];
    GetLinkPoints(a_v2Start, a_v2StartTangent, a_v2End, a_v2EndTangent, av2Points);
    float fWidth = a_bWide ? 5.0f : 2.0f;
    oCColor cColor = a_cColor;
    // The shadow is the same curve moved by one graph unit both ways and drawn one unit wider; the
    // caller's colour is ignored.
    if (a_bShadow)
    {
        for (oCVec2& v2 : av2Points)
            v2 = oCVec2(v2.m_fX + 1.0f, v2.m_fY + 1.0f);
        fWidth += 1.0f;
        cColor = oGraphPanelDetail::kLinkShadow;
    }
    // This call gets graph points along with the zoom and offset, while the arrow call takes
    // points already transformed. The arrow lies on the curve's last step, so it follows the
    // direction in which the link arrives.
    a_rDrawer.m_pModule->DrawPolylineTransformed(av2Points, 9, m_fZoom * fWidth, cColor, m_fZoom, a_rDrawer.m_v2Offset);
    a_rDrawer.m_pModule->DrawArrow(a_rDrawer.Transform(av2Points[8]), a_rDrawer.Transform(av2Points[9]), m_fZoom * 5.0f,
                                   m_fZoom * fWidth, cColor);
}

void oC2dGraphPanel::DrawConnector(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget, const oCColor& a_cColor,
                                   bool a_bShadow, oC2dDrawer& a_rDrawer)
{
    // Each plug chooses its anchor and tangent from where the other one's centre is, so a link
    // adapts when either node moves. Both plugs must be set; the callers test that.
    const oCVec2 v2SourceCentre = a_pSource->GetPosition();
    const oCVec2 v2TargetCentre = a_pTarget->GetPosition();
    DrawLink(a_pSource->GetAnchor(v2TargetCentre), a_pSource->GetTangent(v2TargetCentre),
             a_pTarget->GetAnchor(v2SourceCentre), a_pTarget->GetTangent(v2SourceCentre), a_cColor, a_bShadow, false,
             a_rDrawer);
}

void oC2dGraphPanel::DrawNodeRect(oI2dGraphNode* a_pNode, float a_fWidth, const oCColor& a_cColor, float a_fFillAlpha,
                                  oC2dDrawer& a_rDrawer)
{
    const oCVec2 v2Screen = a_rDrawer.Transform(a_pNode->GetPosition());
    const oCVec2 v2Size = a_pNode->GetSize() * m_fZoom;
    a_rDrawer.m_pModule->DrawRect(v2Screen, v2Size, a_fWidth, a_cColor);
    // A fill alpha of 0 leaves just the frame.
    if (a_fFillAlpha > 0.0f)
        a_rDrawer.m_pModule->FillRect(v2Screen, v2Size, oGraphPanelDetail::WithAlpha(a_cColor, a_fFillAlpha));
}

void oC2dGraphPanel::RedrawConnectorsOf(const oI2dGraphPlug* a_pPlug, const oI2dGraphNode* a_pNode,
                                        const oCColor& a_cColor, oC2dDrawer& a_rDrawer)
{
    for (const oC2dGraphConnector& rConnector : m_oGraph->GetConnectors())
    {
        if (!rConnector.m_pSource || !rConnector.m_pTarget)
            continue;
        // A given plug decides alone; the node counts only when the plug is null. The links are
        // painted again over the ones already drawn, without a shadow.
        const bool bTouches = a_pPlug ? (rConnector.m_pSource == a_pPlug || rConnector.m_pTarget == a_pPlug)
                                      : (rConnector.m_pSource->m_pOwner == a_pNode || rConnector.m_pTarget->m_pOwner == a_pNode);
        if (bTouches)
            DrawConnector(rConnector.m_pSource, rConnector.m_pTarget, a_cColor, false, a_rDrawer);
    }
}

void oC2dGraphPanel::HighlightNode(oI2dGraphNode* a_pNode, const oCColor& a_cColor, oC2dDrawer& a_rDrawer)
{
    const bool bGraph = a_pNode == m_oGraph;
    // The graph gets a frame but no fill, which would tint everything inside it, and its links are
    // not recoloured.
    DrawNodeRect(a_pNode, m_fZoom * 2.0f, a_cColor, bGraph ? 0.0f : 0.1f, a_rDrawer);
    if (!bGraph)
        RedrawConnectorsOf(nullptr, a_pNode, a_cColor, a_rDrawer);
}

// --- editing -----------------------------------------------------------------------------

void oC2dGraphPanel::UpdateHover(const oCVec2& a_v2Graph)
{
    using namespace oGraphPanelDetail;
    // All hover results are cleared first, so none from an earlier event survives. OnMouse sets
    // the connection state again after this call, and must save the old hovered plug before it.
    m_bConnectionValid = false;
    m_iReplaceConnector = -1;
    m_oHoveredPlug = nullptr;
    m_oHoveredNode = nullptr;
    m_bResizeCornerHovered = false;
    const oCTVector<oI2dGraphNode*>& rvpNodes = m_oGraph->GetNodes();
    // The children from the last (drawn on top) to the first, then the graph.
    for (uint32_t uVisit = 0; uVisit <= rvpNodes.Count(); ++uVisit)
    {
        oI2dGraphNode* pNode = uVisit < rvpNodes.Count() ? rvpNodes[rvpNodes.Count() - 1 - uVisit] : m_oGraph;
        if (!pNode || !Inside(a_v2Graph, pNode, 5.0f))
            continue;
        // A node found later replaces the first hit only from a higher layer, so among equal
        // layers the one drawn on top wins. The graph never becomes the hovered node.
        if (pNode != m_oGraph && (!m_oHoveredNode || m_oHoveredNode->GetLayer() < pNode->GetLayer()))
        {
            m_oHoveredNode = pNode;
            const oCVec2& v2P = pNode->GetPosition();
            const oCVec2& v2S = pNode->GetSize();
            // The resize corner starts 10 units inside the lower right corner and, through the
            // margin above, reaches 5 outside: for a node at (0, 0) of size (100, 60) it spans x
            // 90 to 105 and y 50 to 65.
            m_bResizeCornerHovered = pNode->IsResizable() && a_v2Graph.m_fX >= v2P.m_fX + v2S.m_fX - 10.0f &&
                                     a_v2Graph.m_fY >= v2P.m_fY + v2S.m_fY - 10.0f;
        }
        // Inputs are tried before outputs, so within a node an input wins where both are hit.
        for (oI2dGraphPlug* pPlug : pNode->GetInputPlugs())
            if (pPlug && PlugHit(a_v2Graph, pPlug))
            {
                m_oHoveredPlug = pPlug;
                break;
            }
        if (!m_oHoveredPlug)
            for (oI2dGraphPlug* pPlug : pNode->GetOutputPlugs())
                if (pPlug && PlugHit(a_v2Graph, pPlug))
                {
                    m_oHoveredPlug = pPlug;
                    break;
                }
    }
}

void oC2dGraphPanel::OnMouse(const oS2dGraphPanelMouseEvent& a_rEvent, const oS2dGraphPanelKeys& a_rKeys)
{
    using namespace oGraphPanelDetail;
    if (!m_oGraph)
        return;
    // The mouse with the pan taken off but the zoom still in. It uses the pan from before this
    // event, as do the graph position and the delta derived from it.
    const oCVec2 v2Mouse(float(a_rEvent.m_iX) - m_v2Pan.m_fX, float(a_rEvent.m_iY) - m_v2Pan.m_fY);
    const oCVec2 v2Graph(v2Mouse.m_fX / m_fZoom, v2Mouse.m_fY / m_fZoom);
    const oCVec2 v2Delta(v2Mouse.m_fX - m_v2PreviousMouse.m_fX, v2Mouse.m_fY - m_v2PreviousMouse.m_fY);
    const bool bMoved = v2Delta.m_fX != 0.0f || v2Delta.m_fY != 0.0f;

    if (!IsUnderMouse(a_rEvent))
    {
        // Leaving the window cancels the band. The position is still recorded, so the first delta
        // after coming back does not jump.
        m_bBandActive = false;
        m_v2PreviousMouse = v2Mouse;
        return;
    }
    // Kept to compare against at the end of the steps that may change them, so the listener hears
    // real changes only.
    oI2dGraphPlug* const pOldHovered = m_oHoveredPlug;
    oI2dGraphPlug* const pOldActive = m_oActivePlug;
    m_bLeftDown = a_rEvent.m_bLeftDown;

    bool bPanned = false;
    if (!a_rKeys.m_bAlt)
    {
        if (a_rEvent.m_bMiddleDown)
        {
            // Moving the pan shifts the space the delta is measured in. With pan 100 and the mouse
            // going from 300 to 310, v2Mouse goes from 200 to 210 and the pan becomes 110. A mouse
            // at rest then gives 200 next time, so 210 - 10 is what gets stored as the previous
            // position below.
            m_v2Pan += v2Delta;
            bPanned = true;
            m_oGraph->FitToNodes();
        }
        if (a_rKeys.m_bWheelUp)
        {
            // 1.25 and 0.8 are reciprocals, so one step in and one step out return to the same
            // zoom, up to rounding. The pan is unchanged, so the graph's origin stays in place on
            // screen.
            m_fZoom *= 1.25f;
            m_oGraph->FitToNodes();
        }
        if (a_rKeys.m_bWheelDown)
        {
            m_fZoom *= 0.8f;
            m_oGraph->FitToNodes();
        }
    }

    UpdateHover(v2Graph);
    oSetStandardCursor(m_bResizeCornerHovered ? oEStandardCursor_SizeNorthWestSouthEast : oEStandardCursor_Arrow);
    if (m_oHoveredPlug != pOldHovered)
        Listener().OnHoveredPlugChanged(m_oHoveredPlug);

    if (a_rEvent.m_bLeftPressed || a_rEvent.m_bRightPressed)
    {
        m_v2PressPosition = m_v2PreviousMouse;
        m_bResizing = m_bResizeCornerHovered;
        m_oPressedNode = m_oHoveredNode;
        // This must come before the new plug is taken, because ClearSelection also drops the
        // active plug.
        if (m_oHoveredPlug)
            ClearSelection();
        m_oActivePlug = m_oHoveredPlug;
    }

    // A plug is never linked to itself (a click on a plug presses and
    // releases over the same plug).
    if (m_oActivePlug && m_oHoveredPlug && m_oHoveredPlug != m_oActivePlug)
    {
        oC2dGraphConnector* pReplace = nullptr;
        m_bConnectionValid = Listener().MayConnect(m_oActivePlug, m_oHoveredPlug, &pReplace);
        const oCTVector<oC2dGraphConnector>& rvConnectors = m_oGraph->GetConnectors();
        // A pointer is turned into an index only if it lies within the graph's current connector
        // array; otherwise the index stays -1 and nothing is replaced.
        if (pReplace && !rvConnectors.IsEmpty() && pReplace >= rvConnectors.Data() &&
            pReplace < rvConnectors.Data() + rvConnectors.Count())
            m_iReplaceConnector = int32_t(pReplace - rvConnectors.Data());
    }

    // A band starts once the mouse moves with neither a node pressed nor a plug active, so a plain
    // click on empty space starts none.
    if ((a_rEvent.m_bLeftDown || a_rEvent.m_bRightReleased) && !m_bBandActive && !m_oPressedNode && bMoved &&
        !m_oActivePlug)
    {
        m_bBandActive = true;
        m_v2BandStart = v2Mouse;
    }

    // A press on a node already selects it, so that the same gesture can drag it. With shift this
    // waits for the release; otherwise the press and the release would toggle the node twice.
    if (a_rEvent.m_bLeftReleased || ((a_rEvent.m_bLeftPressed || a_rEvent.m_bRightPressed) && m_oHoveredNode &&
                                     !m_oHoveredPlug && !a_rKeys.m_bShift && !m_bBandActive))
        ResolveClick(a_rEvent, a_rKeys);

    // The release counts as a last drag step, since that is when positions and sizes snap to the
    // grid.
    if ((a_rEvent.m_bLeftDown || a_rEvent.m_bLeftReleased) && !m_bBandActive)
    {
        // False means the panel was destroyed, so no member may be touched any more.
        if (!Drag(a_rEvent, v2Delta))
            return;
        if (!m_oGraph)
        {
            // The drag's listener destroyed or dropped the graph.
            m_bLinkDetached = false;
            m_v2PreviousMouse = v2Mouse;
            return;
        }
    }

    if (m_oActivePlug != pOldActive)
        Listener().OnActivePlugChanged(m_oHoveredPlug);

    if (a_rEvent.m_bRightDown && m_oActivePlug)
        EditValue(v2Delta, a_rKeys);

    if (a_rEvent.m_bLeftDoubleClick && m_oHoveredNode)
        Listener().OnNodeActivated(m_oHoveredNode);

    if (m_oActivePlug && m_oActivePlug->m_pOwner && (a_rKeys.m_bPageUp || a_rKeys.m_bPageDown))
    {
        const bool bMovedPlug = a_rKeys.m_bPageUp ? m_oActivePlug->m_pOwner->MovePlugUp(m_oActivePlug)
                                                  : m_oActivePlug->m_pOwner->MovePlugDown(m_oActivePlug);
        if (bMovedPlug)
            Listener().OnGraphModified();
    }

    // Reset only now, because ResolveClick reads it on this same release.
    if (a_rEvent.m_bLeftReleased)
        m_bLinkDetached = false;
    if (a_rEvent.m_bRightReleased)
        Listener().OnPlugAction(m_oActivePlug);

    // After a pan the next delta is measured against the new pan.
    m_v2PreviousMouse = bPanned ? oCVec2(v2Mouse.m_fX - v2Delta.m_fX, v2Mouse.m_fY - v2Delta.m_fY) : v2Mouse;
}

// The cases are tried in a fixed order and the first match ends the call: finishing a band, making
// a link, a click on the active plug, a click on a node, and last a click or drop on empty space.
void oC2dGraphPanel::ResolveClick(const oS2dGraphPanelMouseEvent& a_rEvent, const oS2dGraphPanelKeys& a_rKeys)
{
    using namespace oGraphPanelDetail;
    if (m_bBandActive && a_rEvent.m_bLeftReleased)
    {
        // The selection is changed directly below, without a notification per node. Comparing
        // before and after gives the listener one call, and none if nothing changed.
        const oCTVector<oI2dGraphNode*> vpBefore = GetSelection();
        if (!a_rKeys.m_bShift)
            m_vpSelection.clear();
        // With shift the old selection stays, so the IsSelected test is what prevents duplicates.
        for (oI2dGraphNode* pNode : m_oGraph->GetNodes())
            if (IsInSelectionBand(pNode) && !IsSelected(pNode))
                AddSelected(pNode);
        // Cleared only after the loop, since IsInSelectionBand finds nothing once the band is
        // inactive.
        m_bBandActive = false;
        const oCTVector<oI2dGraphNode*> vpAfter = GetSelection();
        bool bChanged = vpBefore.Count() != vpAfter.Count();
        for (uint32_t i = 0; !bChanged && i < vpBefore.Count(); ++i)
            bChanged = vpBefore[i] != vpAfter[i];
        if (bChanged)
            Listener().OnSelectionChanged(0);
        return;
    }
    if (m_bConnectionValid && m_oActivePlug && m_oHoveredPlug &&
        !m_oGraph->FindConnector(m_oActivePlug, m_oHoveredPlug))
    {
        // The index was taken from the present connector array, so the old link is removed before
        // the new one is added.
        if (m_iReplaceConnector >= 0)
            m_oGraph->RemoveConnectorAt(uint32_t(m_iReplaceConnector));
        m_iReplaceConnector = -1;
        oC2dGraphConnector* pConnector = m_oGraph->AddConnector(m_oActivePlug, m_oHoveredPlug);
        Listener().OnConnected(pConnector);
        Listener().OnGraphModified();
        m_oActivePlug = nullptr;
        return;
    }
    // A click on a plug leaves it active, so its links stay highlighted and its value can be
    // edited.
    if (m_oHoveredPlug && m_oHoveredPlug == m_oActivePlug)
        return;
    if (m_oHoveredNode && !m_oActivePlug)
    {
        // A plain click on a node that is already selected changes nothing, so several selected
        // nodes can be grabbed and dragged together.
        if (a_rKeys.m_bShift)
            ToggleSelection(m_oHoveredNode);
        else if (!IsSelected(m_oHoveredNode))
            SelectOnly(m_oHoveredNode);
        return;
    }
    // A link dropped on empty space, then a click on empty space deselects.
    if (m_oActivePlug && !m_oHoveredPlug && a_rEvent.m_bLeftReleased && !m_bLinkDetached &&
        Distance(m_v2PressPosition, m_v2PreviousMouse) > kfDragDistance)
        Listener().OnPlugAction(m_oActivePlug);
    // Set to null before ClearSelection, which then reports no plug change; OnMouse compares with
    // the old active plug afterwards and reports it once.
    m_oActivePlug = nullptr;
    m_oPressedNode = nullptr;
    ClearSelection();
}

// Performs one step of a resize or a move. It returns false only when the panel was destroyed by
// the listener, and true also when there was nothing to do.
bool oC2dGraphPanel::Drag(const oS2dGraphPanelMouseEvent& a_rEvent, const oCVec2& a_v2Delta)
{
    const bool bMoved = a_v2Delta.m_fX != 0.0f || a_v2Delta.m_fY != 0.0f;
    // Pixels to graph units: 10 pixels at zoom 2 move a node by 5.
    const oCVec2 v2Step(a_v2Delta.m_fX / m_fZoom, a_v2Delta.m_fY / m_fZoom);
    if (m_bResizing && m_oPressedNode && m_oPressedNode->IsResizable())
    {
        oCVec2 v2Size = m_oPressedNode->GetSize() + v2Step;
        // The size follows the mouse freely and snaps on release, to at least 16: 39.7 becomes 39
        // and then 32, while 5 would snap to 0 and becomes 16.
        if (a_rEvent.m_bLeftReleased)
        {
            v2Size.m_fX = float(std::max(16, oSnapToGrid16(oC2dDrawer::Truncate(v2Size.m_fX))));
            v2Size.m_fY = float(std::max(16, oSnapToGrid16(oC2dDrawer::Truncate(v2Size.m_fY))));
        }
        // Held to what a file may hold, as moves are.
        m_oPressedNode->SetSize(oI2dGraphNode::Placed(v2Size));
        if (a_rEvent.m_bLeftReleased)
            m_oGraph->FitToNodes();
        oI2dGraphNode* const pNode = m_oPressedNode;
        const oCLifeGuard oAlive(GetLifeAnchor());
        const oCLifeGuard oNodeAlive(pNode->GetLifeAnchor());
        Listener().OnNodesMoved();
        if (!oAlive.IsAlive())
            return false;
        if (!oNodeAlive.IsAlive())
            ForgetDeadNodes();
        return true;
    }
    // While a plug is active the drag belongs to its link, so the selected nodes stay where they
    // are.
    if (m_oActivePlug || !m_oGraph)
        return true;
    // The listener hears each move and may remove (so destroy) or add nodes,
    // change the selection or the graph, or destroy the panel. The nodes
    // selected when the drag step starts move in turn while they live and
    // stay selected; nodes selected meanwhile wait for the next step.
    oC2dGraph* const pGraph = m_oGraph;
    const oCLifeGuard oGraphAlive(pGraph->GetLifeAnchor());
    const oCLifeGuard oAlive(GetLifeAnchor());
    bool bLost = false; // a node or the graph went during the step
    const bool bPanelAlive = WalkSelection(
        [&](oSSelected& a_rPlace)
        {
            if (!oGraphAlive.IsAlive() || m_oGraph != pGraph)
                return false;
            oI2dGraphNode* const pNode = a_rPlace.m_pNode;
            if (!a_rPlace.IsNodeAlive())
            {
                bLost = true;
                return true;
            }
            if (!pNode || pNode == pGraph)
                return true;
            if (bMoved)
            {
                // A node dragged past the bound a file may hold stops at it: the
                // graph saved afterwards loads again.
                pNode->SetPosition(oI2dGraphNode::Placed(pNode->GetPosition() + v2Step));
                const oCLifeGuard oNodeAlive(pNode->GetLifeAnchor());
                Listener().OnNodesMoved();
                if (!oAlive.IsAlive())
                    return false;
                if (!oNodeAlive.IsAlive() || !oGraphAlive.IsAlive())
                {
                    bLost = true;
                    return true;
                }
            }
            // Snapping happens on release even if this last event brought no movement: (37, -20)
            // ends at (32, -16).
            if (a_rEvent.m_bLeftReleased)
            {
                const oCVec2& v2P = pNode->GetPosition();
                pNode->SetPosition(
                    oI2dGraphNode::Placed(oCVec2(float(oSnapToGrid16(oC2dDrawer::Truncate(v2P.m_fX))),
                                                 float(oSnapToGrid16(oC2dDrawer::Truncate(v2P.m_fY))))));
            }
            // Skipped if the listener switched the panel to another graph or the old one is gone.
            if (m_oGraph == pGraph)
                pGraph->FitToNodes();
            return true;
        });
    if (!bPanelAlive)
        return false;
    if (!oGraphAlive.IsAlive())
        bLost = true; // the held graph reads null from now on
    // The dead places are cleared after the walk and only if something was lost.
    if (bLost)
        ForgetDeadNodes();
    return true;
}

// Keeps the order of the living nodes, and keeps a null place, which counts as alive. The listener
// is not told.
void oC2dGraphPanel::ForgetDeadNodes()
{
    m_vpSelection.erase(std::remove_if(m_vpSelection.begin(), m_vpSelection.end(),
                                       [](const std::unique_ptr<oSSelected>& p) { return !p->IsNodeAlive(); }),
                        m_vpSelection.end());
}

// Needs an active plug; OnMouse checks that. It runs for each mouse event with the right button
// down, and the delta is in pixels, so the zoom does not alter the speed.
void oC2dGraphPanel::EditValue(const oCVec2& a_v2Delta, const oS2dGraphPanelKeys& a_rKeys)
{
    oI2dGraphPlug* pPlug = m_oActivePlug;
    if (std::strcmp(pPlug->GetTypeName(), "float") == 0)
    {
        oC2dGraphPlugFloat* pFloat = dynamic_cast<oC2dGraphPlugFloat*>(pPlug);
        if (!pFloat)
            return;
        const float fOld = pFloat->m_tDefaultValue;
        // Horizontal movement counts twice as much as vertical: 100 pixels to the right add 0.2,
        // 100 pixels down add 0.1.
        float fNew = fOld + a_v2Delta.m_fX / 500.0f + a_v2Delta.m_fY / 1000.0f;
        // Shift rounds to the nearest quarter: 0.6 gives floor(2.4 + 0.5) / 4 = 0.5.
        if (a_rKeys.m_bShift)
            fNew = std::floor(4.0f * fNew + 0.5f) / 4.0f;
        if (fNew != fOld)
        {
            pFloat->m_tDefaultValue = fNew;
            Listener().OnPlugValueChanged(pPlug);
            Listener().OnGraphModified();
        }
        return;
    }
    // The direction sets the value, right for true and left for false, so a purely vertical move
    // does nothing. Each horizontal step is reported, even if the value was already the same.
    if (std::strcmp(pPlug->GetTypeName(), "bool") == 0 && a_v2Delta.m_fX != 0.0f)
    {
        oC2dGraphPlugBool* pBool = dynamic_cast<oC2dGraphPlugBool*>(pPlug);
        if (!pBool)
            return;
        pBool->m_tDefaultValue = a_v2Delta.m_fX > 0.0f;
        Listener().OnPlugValueChanged(pPlug);
        Listener().OnGraphModified();
    }
}
