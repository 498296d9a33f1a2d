#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "Engine/Render/GraphPanel/oC2dGraphPanel.h"
#include "Engine/UiToolkit/oUILayouters.h"
#include "oCGraphPanelRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The panel counts as the window under the mouse wherever the mouse is, so
// that plugs on the left edge of nodes at x = 0 are reachable.
class oCTestGraphPanel : public oC2dGraphPanel
{
public:
    bool IsUnderMouse(const oS2dGraphPanelMouseEvent& a_rEvent) const override
    {
        return m_bUnderMouse && (m_bAnywhere || oC2dGraphPanel::IsUnderMouse(a_rEvent));
    }
    bool m_bUnderMouse = true;
    bool m_bAnywhere = true;
};

class oCGraphPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGraph = oTCreateSerializable<oC2dGraph>();
        m_oPanel.m_iWidth = 2000;
        m_oPanel.m_iHeight = 2000;
        m_oPanel.SetListener(&m_oLog);
    }
    void TearDown() override
    {
        m_oPanel.SetGraph(nullptr);
        oDestroySerializable(m_pGraph);
    }

    // A node of the graph with float plugs.
    oI2dGraphNode* AddNode(float a_fX, float a_fY, float a_fWidth, float a_fHeight, int a_iInputs = 0,
                           int a_iOutputs = 0)
    {
        return oAddTestGraphNode(*m_pGraph, a_fX, a_fY, a_fWidth, a_fHeight, a_iInputs, a_iOutputs);
    }

    void Show()
    {
        m_oPanel.SetGraph(m_pGraph);
        m_oLog.m_vsEvents.clear();
    }

    // The panel pixel of a plug's centre (zoom 1, no pan).
    static oCInt2 PixelOf(const oI2dGraphPlug* a_pPlug)
    {
        const oCVec2 v2 = a_pPlug->GetPosition();
        return oCInt2(int32_t(std::lround(v2.m_fX)), int32_t(std::lround(v2.m_fY)));
    }

    oC2dGraph* m_pGraph = nullptr;
    oCTestGraphPanel m_oPanel;
    oCGraphPanelLog m_oLog;
    oSGraphPanelMouse m_oMouse{m_oPanel};
};
} // namespace

// A new panel: zoom 1, no pan, a white tint, no graph or selection; it
// clips its children, has flag bit 6, the null layouter and no automatic
// size.
TEST(oC2dGraphPanel, ANewPanelStartsAsTheEditorsNeedIt)
{
    oC2dGraphPanel oPanel;
    EXPECT_EQ(oPanel.m_fZoom, 1.0f);
    EXPECT_EQ(oPanel.m_v2Pan.m_fX, 0.0f);
    EXPECT_EQ(oPanel.m_v2Pan.m_fY, 0.0f);
    EXPECT_EQ(oPanel.m_cGraphColor.m_fA, 1.0f);
    EXPECT_EQ(oPanel.GetGraph(), nullptr);
    EXPECT_TRUE(oPanel.GetSelection().IsEmpty());
    EXPECT_NE(oPanel.m_uFlags & oCUIWindow::FlagClipChildren, 0u);
    EXPECT_NE(oPanel.m_uFlags & 0x40u, 0u);
    EXPECT_EQ(oPanel.GetLayouter(), &oGetUILayouters().m_oNull);
    EXPECT_FALSE(oPanel.m_bAutoWidth || oPanel.m_bAutoHeight);
}

TEST(oSnapToGrid16, RoundsToTheNearestSixteenBeyondEight)
{
    const int32_t aaiCases[][2] = {{0, 0},   {8, 0},     {-8, 0},   {9, 16},     {23, 16},   {24, 32},
                                   {39, 32}, {40, 48},   {55, 48},  {-9, -16},   {-24, -32}, {-40, -48},
                                   {70, 64}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}};
    for (const auto& aiCase : aaiCases)
        EXPECT_EQ(oSnapToGrid16(aiCase[0]), aiCase[1]) << aiCase[0];
}

TEST_F(oCGraphPanelTest, ViewTransformPlacesNodesAndMapsBack)
{
    oI2dGraphNode* pNode = AddNode(5, 5, 100, 50);
    Show();
    m_oPanel.m_fZoom = 2.0f;
    m_oPanel.m_v2Pan = oCVec2(10, 20);
    m_oPanel.SelectOnly(pNode);
    oCGraphPanelRecorder oModule;
    oCUiDrawer oDrawer(&oModule);
    oDrawer.m_aiOrigin[0] = 0;
    oDrawer.m_aiOrigin[1] = 0;
    m_oPanel.OnDraw(oDrawer);
    bool bFound = false;
    for (const auto& c : oModule.Calls("rect"))
        if (c.m_cColor.m_fG == 1.0f && c.m_cColor.m_fR == 0.0f)
        {
            EXPECT_EQ(c.m_vfValues, (std::vector<float>{20, 30, 200, 100, 4}));
            bFound = true;
        }
    EXPECT_TRUE(bFound);
    const oCVec2 v2 = m_oPanel.ScreenToGraph(oCVec2(220, 130));
    EXPECT_EQ(v2, oCVec2(105, 55));

    // The window's absolute position is added to the drawing only.
    oCGraphPanelRecorder oMoved;
    oCUiDrawer oMovedDrawer(&oMoved);
    oMovedDrawer.m_aiOrigin[0] = 300;
    oMovedDrawer.m_aiOrigin[1] = 400;
    m_oPanel.OnDraw(oMovedDrawer);
    ASSERT_FALSE(oMoved.Calls("fill").empty());
    EXPECT_EQ(oMoved.Calls("fill")[0].m_vfValues, (std::vector<float>{300, 400, 2000, 2000}));
}

TEST_F(oCGraphPanelTest, ReleasedNodesSnapToTheGrid)
{
    struct Case
    {
        oCVec2 m_v2Start;
        int32_t m_iDx, m_iDy;
        oCVec2 m_v2Expected;
    };
    const Case aCases[] = {
        {{0.7f, -0.2f}, 23, -24, {16, -32}},
        {{0.9f, 0.0f}, 8, 40, {0, 48}},
        {{100, 100}, -3, 4, {96, 112}},
    };
    for (const Case& c : aCases)
    {
        oI2dGraphNode* pNode = AddNode(c.m_v2Start.m_fX, c.m_v2Start.m_fY, 160, 100);
        Show();
        const int32_t iX = int32_t(c.m_v2Start.m_fX) + 50, iY = int32_t(c.m_v2Start.m_fY) + 50;
        m_oMouse.LeftDrag(iX, iY, iX + c.m_iDx, iY + c.m_iDy);
        EXPECT_EQ(pNode->GetPosition(), c.m_v2Expected) << c.m_v2Start.m_fX;
        EXPECT_GE(m_oLog.Count("moved"), 1);
        m_pGraph->RemoveNode(pNode);
        m_oPanel.ClearSelection();
    }
}

TEST_F(oCGraphPanelTest, NodesDraggedPastTheBoundStopAtItAndTheGraphLoadsAgain)
{
    const float fMax = oI2dGraphNode::MaxCoordinate;
    struct Case
    {
        oCVec2 m_v2Start;
        int32_t m_iDx, m_iDy;
    };
    const Case aCases[] = {{{fMax - 96.0f, 0.0f}, 400, 0}, {{0.0f, -fMax + 48.0f}, 0, -300}};
    for (const Case& c : aCases)
    {
        oI2dGraphNode* pNode = AddNode(c.m_v2Start.m_fX, c.m_v2Start.m_fY, 160, 100);
        Show();
        // The view looks at the node: it is under the mouse at (50, 50).
        m_oPanel.m_v2Pan = oCVec2(-c.m_v2Start.m_fX, -c.m_v2Start.m_fY);
        m_oMouse.LeftDrag(50, 50, 50 + c.m_iDx, 50 + c.m_iDy);
        EXPECT_TRUE(oI2dGraphNode::IsPlaceable(pNode->GetPosition()))
            << pNode->GetPosition().m_fX << ", " << pNode->GetPosition().m_fY;
        EXPECT_NE(pNode->GetPosition(), c.m_v2Start);
        oCString sText;
        ASSERT_TRUE(SaveToText(m_pGraph, sText));
        oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
        EXPECT_TRUE(LoadFromText(sText, pLoaded));
        oDestroySerializable(pLoaded);
        m_oPanel.ClearSelection();
        m_pGraph->RemoveNode(pNode);
    }
}

TEST_F(oCGraphPanelTest, ResizedNodesSnapWithAMinimumOfSixteen)
{
    oI2dGraphNode* pNode = AddNode(0, 0, 160, 100);
    Show();
    m_oMouse.Send(155, 95, false, false);
    EXPECT_TRUE(m_oPanel.IsResizeCornerHovered());
    m_oMouse.Send(155, 95, true, false);
    m_oMouse.Send(0, 65, true, false);
    EXPECT_EQ(pNode->GetSize(), oCVec2(5, 70));
    m_oMouse.Send(0, 65, false, false);
    EXPECT_EQ(pNode->GetSize(), oCVec2(16, 64));
    EXPECT_EQ(pNode->GetPosition(), oCVec2(0, 0));
}

TEST_F(oCGraphPanelTest, ClickSelectionShiftToggleAndBand)
{
    oI2dGraphNode* pA = AddNode(0, 0, 100, 50);
    oI2dGraphNode* pB = AddNode(200, 0, 100, 50);
    oI2dGraphNode* pC = AddNode(400, 0, 100, 50);
    Show();
    // A band over A and B selects both; it starts at the first move.
    m_oMouse.Send(-20, -20, true, false);
    m_oMouse.Send(-19, -19, true, false);
    m_oMouse.Send(320, 80, true, false);
    EXPECT_TRUE(m_oPanel.IsBandActive());
    m_oMouse.Send(320, 80, false, false);
    EXPECT_FALSE(m_oPanel.IsBandActive());
    ASSERT_EQ(m_oPanel.GetSelection().Count(), 2u);
    EXPECT_TRUE(m_oPanel.IsSelected(pA) && m_oPanel.IsSelected(pB));
    // A click on a selected node without Shift keeps the multiple selection.
    m_oMouse.Click(250, 25);
    EXPECT_EQ(m_oPanel.GetSelection().Count(), 2u);
    // Shift-clicking a selected node removes it, an unselected one adds it.
    m_oMouse.m_oKeys.m_bShift = true;
    m_oMouse.Click(250, 25);
    m_oMouse.Click(450, 25);
    m_oMouse.m_oKeys.m_bShift = false;
    EXPECT_TRUE(m_oPanel.IsSelected(pA) && !m_oPanel.IsSelected(pB) && m_oPanel.IsSelected(pC));
    // A click on an unselected node selects it alone; on empty space, nothing.
    m_oMouse.Click(250, 25);
    EXPECT_EQ(m_oPanel.GetSelection().Count(), 1u);
    EXPECT_TRUE(m_oPanel.IsSelected(pB));
    m_oMouse.Click(900, 900);
    EXPECT_TRUE(m_oPanel.GetSelection().IsEmpty());
}

TEST_F(oCGraphPanelTest, AltKeepsTheMiddleButtonAndWheelFromTheView)
{
    Show();
    for (bool bAlt : {true, false})
    {
        m_oPanel.m_v2Pan = oCVec2(0, 0);
        m_oPanel.m_fZoom = 1.0f;
        m_oMouse.m_oKeys.m_bAlt = bAlt;
        m_oMouse.Send(100, 100, false, false);
        m_oMouse.Send(100, 100, false, false, true);
        m_oMouse.Send(130, 90, false, false, true);
        m_oMouse.m_oKeys.m_bWheelUp = true;
        m_oMouse.Send(130, 90, false, false);
        m_oMouse.m_oKeys.m_bWheelUp = false;
        EXPECT_EQ(m_oPanel.m_v2Pan, bAlt ? oCVec2(0, 0) : oCVec2(30, -10)) << bAlt;
        EXPECT_FLOAT_EQ(m_oPanel.m_fZoom, bAlt ? 1.0f : 1.25f) << bAlt;
    }
    m_oMouse.m_oKeys.m_bAlt = false;
    // After a pan the next move is measured against the new pan: a still
    // mouse does not keep panning.
    m_oPanel.m_v2Pan = oCVec2(0, 0);
    m_oMouse.Send(100, 100, false, false, true);
    m_oMouse.Send(110, 100, false, false, true);
    m_oMouse.Send(110, 100, false, false, true);
    EXPECT_EQ(m_oPanel.m_v2Pan, oCVec2(10, 0));
}

TEST_F(oCGraphPanelTest, LinkDroppedOnEmptySpaceNotifiesOnlyBeyondFifteenPixels)
{
    struct Case
    {
        int32_t m_iDistance;
        int m_iActions;
    };
    oI2dGraphNode* pNode = AddNode(0, 0, 100, 50, 0, 1);
    Show();
    const oCInt2 iPlug = PixelOf(pNode->GetOutputPlugs()[0]);
    for (const Case& c : {Case{10, 0}, Case{20, 1}})
    {
        m_oLog.m_vsEvents.clear();
        m_oMouse.LeftDrag(iPlug.m_iX, iPlug.m_iY, iPlug.m_iX + c.m_iDistance, iPlug.m_iY);
        EXPECT_EQ(m_oLog.Count("plug action"), c.m_iActions) << c.m_iDistance;
        EXPECT_EQ(m_oPanel.GetActivePlug(), nullptr);
    }
}

TEST_F(oCGraphPanelTest, DraggingFromAnOutputToAnInputConnects)
{
    oI2dGraphNode* pA = AddNode(0, 0, 100, 50, 0, 1);
    oI2dGraphNode* pB = AddNode(300, 0, 100, 50, 1, 0);
    Show();
    const oCInt2 iFrom = PixelOf(pA->GetOutputPlugs()[0]);
    const oCInt2 iTo = PixelOf(pB->GetInputPlugs()[0]);
    m_oLog.m_bMayConnect = false;
    m_oMouse.LeftDrag(iFrom.m_iX, iFrom.m_iY, iTo.m_iX, iTo.m_iY);
    EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());

    m_oLog.m_bMayConnect = true;
    m_oLog.m_vsEvents.clear();
    m_oMouse.LeftDrag(iFrom.m_iX, iFrom.m_iY, iTo.m_iX, iTo.m_iY);
    ASSERT_EQ(m_pGraph->GetConnectors().Count(), 1u);
    EXPECT_EQ(m_pGraph->GetConnectors()[0].m_pSource, pA->GetOutputPlugs()[0]);
    EXPECT_EQ(m_pGraph->GetConnectors()[0].m_pTarget, pB->GetInputPlugs()[0]);
    EXPECT_EQ(m_oLog.Count("connected"), 1);
    // The same link is never made twice.
    m_oMouse.LeftDrag(iFrom.m_iX, iFrom.m_iY, iTo.m_iX, iTo.m_iY);
    EXPECT_EQ(m_pGraph->GetConnectors().Count(), 1u);
}

TEST_F(oCGraphPanelTest, ListenerNamedConnectorIsReplaced)
{
    oI2dGraphNode* pA = AddNode(0, 0, 100, 50, 0, 2);
    oI2dGraphNode* pB = AddNode(300, 0, 100, 50, 1, 0);
    Show();
    m_pGraph->AddConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]);
    m_oLog.m_pReplace = m_pGraph->FindConnectorTo(pB->GetInputPlugs()[0]);
    const oCInt2 iFrom = PixelOf(pA->GetOutputPlugs()[1]);
    const oCInt2 iTo = PixelOf(pB->GetInputPlugs()[0]);
    m_oMouse.LeftDrag(iFrom.m_iX, iFrom.m_iY, iTo.m_iX, iTo.m_iY);
    ASSERT_EQ(m_pGraph->GetConnectors().Count(), 1u);
    EXPECT_EQ(m_pGraph->GetConnectors()[0].m_pSource, pA->GetOutputPlugs()[1]);
}

TEST_F(oCGraphPanelTest, RightDragEditsPlugValues)
{
    struct Case
    {
        bool m_bShift;
        float m_fStart;
        float m_fExpected;
    };
    oI2dGraphNode* pNode = AddNode(0, 0, 100, 50, 1, 0);
    oC2dGraphPlugBool* pBool = oTCreateSerializable<oC2dGraphPlugBool>();
    pNode->AttachOutputPlug(pBool, "Flag");
    Show();
    oC2dGraphPlugFloat* pFloat = static_cast<oC2dGraphPlugFloat*>(pNode->GetInputPlugs()[0]);
    const oCInt2 iPlug = PixelOf(pFloat);
    for (const Case& c : {Case{false, 1.0f, 1.2f}, Case{true, 1.0f, 1.25f}, Case{true, 0.3f, 0.5f}})
    {
        pFloat->m_tDefaultValue = c.m_fStart;
        m_oMouse.m_oKeys.m_bShift = c.m_bShift;
        m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, false, false);
        m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, false, true);
        m_oMouse.Send(iPlug.m_iX + 50, iPlug.m_iY + 100, false, true);
        m_oMouse.Send(iPlug.m_iX + 50, iPlug.m_iY + 100, false, false);
        EXPECT_NEAR(pFloat->m_tDefaultValue, c.m_fExpected, 1e-5f) << c.m_bShift << " " << c.m_fStart;
    }
    m_oMouse.m_oKeys.m_bShift = false;
    EXPECT_GE(m_oLog.Count("value"), 3);

    const oCInt2 iBool = PixelOf(pBool);
    m_oMouse.Send(iBool.m_iX, iBool.m_iY, false, false);
    m_oMouse.Send(iBool.m_iX, iBool.m_iY, false, true);
    ASSERT_EQ(m_oPanel.GetActivePlug(), pBool);
    m_oMouse.Send(iBool.m_iX + 5, iBool.m_iY, false, true);
    EXPECT_TRUE(pBool->m_tDefaultValue);
    m_oMouse.Send(iBool.m_iX + 5, iBool.m_iY + 30, false, true);
    EXPECT_TRUE(pBool->m_tDefaultValue); // no horizontal move
    m_oMouse.Send(iBool.m_iX, iBool.m_iY + 30, false, true);
    EXPECT_FALSE(pBool->m_tDefaultValue);
}

TEST_F(oCGraphPanelTest, HoverPrefersTheHigherLayerThenTheLaterNode)
{
    oI2dGraphNode* pFirst = AddNode(0, 0, 200, 200);
    oI2dGraphNode* pSecond = AddNode(50, 50, 200, 200);
    oCNoteGraphNode* pNote = oTCreateSerializable<oCNoteGraphNode>();
    pNote->SetSize(oCVec2(400, 400));
    m_pGraph->AddNode(pNote);
    Show();
    m_oMouse.Send(100, 100, false, false);
    EXPECT_EQ(m_oPanel.GetHoveredNode(), pSecond);
    m_oMouse.Send(20, 20, false, false);
    EXPECT_EQ(m_oPanel.GetHoveredNode(), pFirst);
    m_oMouse.Send(350, 350, false, false);
    EXPECT_EQ(m_oPanel.GetHoveredNode(), pNote);
}

TEST_F(oCGraphPanelTest, DeletingPlugsNodesAndLinks)
{
    oI2dGraphNode* pA = AddNode(0, 0, 100, 50, 0, 2);
    oI2dGraphNode* pB = AddNode(300, 0, 100, 50, 1, 0);
    Show();
    m_pGraph->AddConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]);
    // An output that feeds a link stays.
    m_oMouse.Click(PixelOf(pA->GetOutputPlugs()[0]).m_iX, PixelOf(pA->GetOutputPlugs()[0]).m_iY);
    m_oMouse.Send(PixelOf(pA->GetOutputPlugs()[0]).m_iX, PixelOf(pA->GetOutputPlugs()[0]).m_iY, true, false);
    ASSERT_EQ(m_oPanel.GetActivePlug(), pA->GetOutputPlugs()[0]);
    m_oPanel.DeleteSelection();
    EXPECT_EQ(pA->GetOutputPlugs().Count(), 2u);
    EXPECT_EQ(m_pGraph->GetConnectors().Count(), 1u);
    m_oMouse.Send(900, 900, false, false);
    // An input with a link loses only the link.
    const oCInt2 iIn = PixelOf(pB->GetInputPlugs()[0]);
    m_oMouse.Send(iIn.m_iX, iIn.m_iY, false, false);
    m_oMouse.Send(iIn.m_iX, iIn.m_iY, true, false);
    m_oPanel.DeleteSelection();
    EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
    EXPECT_EQ(pB->GetInputPlugs().Count(), 1u);
    EXPECT_EQ(m_oLog.Count("disconnected"), 1);
    m_oMouse.Send(iIn.m_iX, iIn.m_iY, false, false);
    // A free output is removed.
    const oCInt2 iOut = PixelOf(pA->GetOutputPlugs()[1]);
    m_oMouse.Send(iOut.m_iX, iOut.m_iY, false, false);
    m_oMouse.Send(iOut.m_iX, iOut.m_iY, true, false);
    m_oPanel.DeleteSelection();
    EXPECT_EQ(pA->GetOutputPlugs().Count(), 1u);
    EXPECT_EQ(m_oPanel.GetActivePlug(), nullptr);
    m_oMouse.Send(iOut.m_iX, iOut.m_iY, false, false);
    // Selected nodes go with their links, unless the listener vetoes.
    m_pGraph->AddConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]);
    m_oMouse.Click(50, 40);
    m_oLog.m_bMayDelete = false;
    m_oPanel.DeleteSelection();
    EXPECT_EQ(m_pGraph->GetNodes().Count(), 2u);
    m_oLog.m_bMayDelete = true;
    m_oMouse.Click(50, 40);
    m_oPanel.DeleteSelection();
    ASSERT_EQ(m_pGraph->GetNodes().Count(), 1u);
    EXPECT_EQ(m_pGraph->GetNodes()[0], pB);
    EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
    EXPECT_TRUE(m_oPanel.GetSelection().IsEmpty());
}

TEST_F(oCGraphPanelTest, PullingALinkOffAnInputTakesItsSource)
{
    oI2dGraphNode* pA = AddNode(0, 0, 100, 50, 0, 1);
    oI2dGraphNode* pB = AddNode(300, 0, 100, 50, 1, 0);
    Show();
    m_pGraph->AddConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]);
    const oCInt2 iIn = PixelOf(pB->GetInputPlugs()[0]);
    oCGraphPanelRecorder oModule;
    oCUiDrawer oDrawer(&oModule);
    m_oMouse.Send(iIn.m_iX, iIn.m_iY, false, false);
    m_oMouse.Send(iIn.m_iX, iIn.m_iY, true, false);
    m_oMouse.Send(iIn.m_iX + 10, iIn.m_iY, true, false);
    m_oPanel.OnDraw(oDrawer);
    EXPECT_EQ(m_pGraph->GetConnectors().Count(), 1u); // 10 pixels: still attached
    m_oMouse.Send(iIn.m_iX + 40, iIn.m_iY + 20, true, false);
    m_oPanel.OnDraw(oDrawer);
    EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
    EXPECT_EQ(m_oPanel.GetActivePlug(), pA->GetOutputPlugs()[0]);
    // Dropped on empty space: a detached link does not count as a plug action.
    m_oMouse.Send(iIn.m_iX + 40, iIn.m_iY + 200, false, false);
    EXPECT_EQ(m_oLog.Count("plug action"), 0);
}

TEST_F(oCGraphPanelTest, PageKeysReorderTheActivePlug)
{
    oI2dGraphNode* pNode = AddNode(0, 0, 100, 100, 3, 0);
    Show();
    oI2dGraphPlug* pMiddle = pNode->GetInputPlugs()[1];
    const oCInt2 iPlug = PixelOf(pMiddle);
    m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, false, false);
    m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, true, false);
    m_oMouse.m_oKeys.m_bPageUp = true;
    m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, true, false);
    m_oMouse.m_oKeys.m_bPageUp = false;
    EXPECT_EQ(pNode->GetInputPlugs()[0], pMiddle);
    EXPECT_EQ(m_oLog.Count("modified"), 1);
    m_oMouse.m_oKeys.m_bPageUp = true; // already first: nothing moves, nothing is told
    m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, true, false);
    m_oMouse.m_oKeys.m_bPageUp = false;
    EXPECT_EQ(m_oLog.Count("modified"), 1);
    m_oMouse.m_oKeys.m_bPageDown = true;
    m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, true, false);
    EXPECT_EQ(pNode->GetInputPlugs()[1], pMiddle);
}

TEST_F(oCGraphPanelTest, LeavingThePanelEndsTheBand)
{
    AddNode(500, 500, 100, 50);
    Show();
    m_oPanel.m_bAnywhere = false;
    m_oMouse.Send(10, 10, false, false);
    m_oMouse.Send(10, 10, true, false);
    m_oMouse.Send(40, 40, true, false);
    EXPECT_TRUE(m_oPanel.IsBandActive());
    m_oMouse.Send(-5, 40, true, false);
    EXPECT_FALSE(m_oPanel.IsBandActive());
    m_oMouse.Send(2500, 40, true, false);
    EXPECT_FALSE(m_oPanel.IsBandActive());
}

TEST_F(oCGraphPanelTest, DoubleClickActivatesTheHoveredNode)
{
    AddNode(0, 0, 100, 50);
    Show();
    m_oMouse.Send(50, 25, false, false);
    m_oMouse.Send(50, 25, true, false, false, true);
    EXPECT_EQ(m_oLog.Count("activated"), 1);
}

TEST_F(oCGraphPanelTest, LinksAreDrawnUnderNodesAndObsoletePlugsInRed)
{
    oI2dGraphNode* pA = AddNode(0, 0, 100, 50, 0, 1);
    oI2dGraphNode* pB = AddNode(300, 0, 100, 50, 1, 0);
    pB->GetInputPlugs()[0]->m_sName = oCString("Old_OBSOLETE_Input");
    Show();
    m_pGraph->AddConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]);
    oCGraphPanelRecorder oModule;
    oCUiDrawer oDrawer(&oModule);
    m_oPanel.OnDraw(oDrawer);
    size_t uLastPolyline = 0, uFirstPlugFill = 0;
    int iRed = 0;
    for (size_t i = 0; i < oModule.m_vCalls.size(); ++i)
    {
        const auto& c = oModule.m_vCalls[i];
        if (c.m_sKind == "polyline")
            uLastPolyline = i;
        if (c.m_sKind == "fill" && c.m_vfValues[2] == 12.0f && !uFirstPlugFill)
            uFirstPlugFill = i;
        if (c.m_sKind == "fill" && c.m_vfValues[2] == 12.0f && c.m_cColor.m_fR == 1.0f && c.m_cColor.m_fG == 0.0f)
            ++iRed;
    }
    EXPECT_EQ(oModule.Calls("polyline").size(), 2u); // shadow, then the link
    EXPECT_EQ(oModule.Calls("arrow").size(), 2u);
    EXPECT_LT(uLastPolyline, uFirstPlugFill);
    EXPECT_EQ(iRed, 1);
    // The shadow is one unit down and right, one wider, in the shadow colour.
    const auto vShadow = oModule.Calls("polyline")[0];
    const auto vLink = oModule.Calls("polyline")[1];
    EXPECT_EQ(vShadow.m_vfValues[1], 3.0f);
    EXPECT_EQ(vLink.m_vfValues[1], 2.0f);
    EXPECT_FLOAT_EQ(vShadow.m_vfValues[5], vLink.m_vfValues[5] + 1.0f);
    EXPECT_FLOAT_EQ(vShadow.m_cColor.m_fA, 0.25f);
}

TEST(oC2dGraphPanelGeometry, IconNeedsASideAboveOne)
{
    oCGoGraphNodeObject oNode;
    oCVec2 v2;
    float fSide = 0.0f;
    oNode.SetSize(oCVec2(100, 31));
    EXPECT_FALSE(oC2dGraphPanel::GetIconRect(&oNode, v2, fSide));
    oNode.SetPosition(oCVec2(10, 20));
    oNode.SetSize(oCVec2(40, 60));
    ASSERT_TRUE(oC2dGraphPanel::GetIconRect(&oNode, v2, fSide));
    EXPECT_EQ(fSide, 10.0f);
    EXPECT_EQ(v2, oCVec2(25, 20 + 16 + 22 - 5));
}

TEST(oC2dGraphPanelGeometry, LinkCurveRunsFromStartToEnd)
{
    oCVec2 av2[10];
    oC2dGraphPanel::GetLinkPoints(oCVec2(0, 0), oCVec2(-200, 0), oCVec2(90, 0), oCVec2(200, 0), av2);
    EXPECT_EQ(av2[0], oCVec2(0, 0));
    EXPECT_NEAR(av2[9].m_fX, 90.0f, 1e-4f);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(av2[i].m_fY, 0.0f);
    // Straight tangents along the line give an even spread.
    oC2dGraphPanel::GetLinkPoints(oCVec2(0, 0), oCVec2(-90, 0), oCVec2(90, 0), oCVec2(90, 0), av2);
    EXPECT_NEAR(av2[4].m_fX, 40.0f, 1e-3f);
}

namespace
{
// A listener that, at the first move it hears of a drag, removes (so
// destroys) a node, adds one and selects it alone, changes the selection,
// destroys the graph or destroys the panel.
class oCDragActingLog : public oCGraphPanelLog
{
public:
    enum class oEAct
    {
        None,
        RemoveLater,  // a selected node the step has not moved yet
        RemoveMoving, // the node whose move it hears
        AddAndSelect,
        DeselectLater, // the later node leaves the selection
        ReselectLater, // ... and comes back (another place: the next step's)
        DestroyGraph,
        DestroyPanel,
    };
    void OnNodesMoved() override
    {
        oCGraphPanelLog::OnNodesMoved();
        Act();
    }
    // The first call acts, the others do nothing.
    void Act()
    {
        if (m_bActed)
            return;
        m_bActed = true;
        switch (m_eAct)
        {
        case oEAct::None: break;
        case oEAct::RemoveLater: m_pGraph->RemoveNode(m_pLater); break;
        case oEAct::RemoveMoving: m_pGraph->RemoveNode(m_pMoving); break;
        case oEAct::AddAndSelect:
            m_pAdded = oAddTestGraphNode(*m_pGraph, 0, 400, 100, 50, 0, 0);
            m_pPanel->SelectOnly(m_pAdded);
            break;
        case oEAct::DeselectLater: m_pPanel->ToggleSelection(m_pLater); break;
        case oEAct::ReselectLater:
            m_pPanel->ToggleSelection(m_pLater);
            m_pPanel->ToggleSelection(m_pLater);
            break;
        case oEAct::DestroyGraph:
            oDestroySerializable(m_pGraph);
            m_pGraph = nullptr;
            break;
        case oEAct::DestroyPanel:
            delete m_pPanel;
            m_pPanel = nullptr;
            break;
        }
    }
    // A graph of three nodes at x 0, 192 and 400 (the first one the moving
    // one, the second the later one) shown in a new panel this listens to.
    void Build(oI2dGraphNode* a_apNodes[3])
    {
        m_pGraph = oTCreateSerializable<oC2dGraph>();
        const float afX[3] = {0, 192, 400};
        for (int i = 0; i < 3; ++i)
            a_apNodes[i] = oAddTestGraphNode(*m_pGraph, afX[i], 0, 100, 50, 0, 0);
        m_pMoving = a_apNodes[0];
        m_pLater = a_apNodes[1];
        m_pPanel = new oCTestGraphPanel();
        m_pPanel->m_iWidth = 2000;
        m_pPanel->m_iHeight = 2000;
        m_pPanel->SetGraph(m_pGraph);
        m_pPanel->SetListener(this);
    }
    oEAct m_eAct = oEAct::RemoveLater;
    bool m_bActed = false;
    oCTestGraphPanel* m_pPanel = nullptr;
    oC2dGraph* m_pGraph = nullptr;
    oI2dGraphNode* m_pMoving = nullptr;
    oI2dGraphNode* m_pLater = nullptr;
    oI2dGraphNode* m_pAdded = nullptr;
};
} // namespace

// Dragging three selected nodes by 10 while the listener of the first move
// changes what is dragged: a node that went is skipped and forgotten, a node
// no longer selected stays, a node selected meanwhile waits for the next
// step, and a gone graph or panel ends the drag untouched.
TEST(oC2dGraphPanelDrag, AMoveListenerMayRemoveAddAndDestroy)
{
    using oEAct = oCDragActingLog::oEAct;
    struct oSCase
    {
        oEAct m_eAct;
        // x of A, B, C after the step; -1: gone (or not checked).
        float m_afX[3];
        uint32_t m_uSelected; // after the step
    };
    const oSCase aCases[] = {
        {oEAct::RemoveLater, {10, -1, 410}, 2},
        {oEAct::RemoveMoving, {-1, 202, 410}, 2},
        {oEAct::AddAndSelect, {10, 192, 400}, 1},
        {oEAct::DeselectLater, {10, 192, 410}, 2},
        {oEAct::ReselectLater, {10, 192, 410}, 3},
        {oEAct::DestroyGraph, {-1, -1, -1}, 0},
        {oEAct::DestroyPanel, {-1, -1, -1}, 0},
    };
    for (const oSCase& r : aCases)
    {
        const int iCase = int(r.m_eAct);
        oCDragActingLog oLog;
        oLog.m_eAct = r.m_eAct;
        oI2dGraphNode* apNodes[3];
        oLog.Build(apNodes);
        oSGraphPanelMouse oMouse{*oLog.m_pPanel};
        // A band over the three selects them (its release snaps them, on the
        // grid already); then A is pressed and moved.
        oMouse.Send(-20, -20, true, false);
        oMouse.Send(-19, -19, true, false);
        oMouse.Send(520, 80, true, false);
        oMouse.Send(520, 80, false, false);
        ASSERT_EQ(oLog.m_pPanel->GetSelection().Count(), 3u) << iCase;
        oMouse.Send(50, 25, false, false);
        oMouse.Send(50, 25, true, false);
        oMouse.Send(60, 25, true, false);
        EXPECT_TRUE(oLog.m_bActed) << iCase;
        if (oLog.m_pPanel == nullptr)
        {
            oDestroySerializable(oLog.m_pGraph);
            continue;
        }
        if (oLog.m_pGraph == nullptr)
        {
            EXPECT_EQ(oLog.m_pPanel->GetGraph(), nullptr) << iCase;
            EXPECT_TRUE(oLog.m_pPanel->GetSelection().IsEmpty()) << iCase;
            delete oLog.m_pPanel;
            continue;
        }
        EXPECT_EQ(oLog.m_pPanel->GetSelection().Count(), r.m_uSelected) << iCase;
        for (int i = 0; i < 3; ++i)
            if (r.m_afX[i] >= 0.0f)
            {
                EXPECT_EQ(apNodes[i]->GetPosition().m_fX, r.m_afX[i]) << iCase << " node " << i;
                EXPECT_TRUE(oLog.m_pPanel->IsSelected(apNodes[i]) || r.m_eAct == oEAct::AddAndSelect ||
                            (r.m_eAct == oEAct::DeselectLater && i == 1))
                    << iCase;
            }
        EXPECT_TRUE(oLog.m_pAdded == nullptr || oLog.m_pPanel->IsSelected(oLog.m_pAdded)) << iCase;
        EXPECT_TRUE(oLog.m_pAdded == nullptr || oLog.m_pAdded->GetPosition().m_fY == 400.0f) << iCase;
        // The release snaps what is still selected and touches nothing gone.
        oMouse.Send(60, 25, false, false);
        const bool bRemoved = r.m_eAct == oEAct::RemoveLater || r.m_eAct == oEAct::RemoveMoving;
        EXPECT_EQ(oLog.m_pGraph->GetNodes().Count(), r.m_eAct == oEAct::AddAndSelect ? 4u : bRemoved ? 2u : 3u)
            << iCase;
        oLog.m_pPanel->SetGraph(nullptr);
        delete oLog.m_pPanel;
        oDestroySerializable(oLog.m_pGraph);
    }
}

namespace
{
// The same acts, done when the listener is first asked whether a node may
// go (the node asked is the one it calls moving); every node may go.
class oCDeleteActingLog : public oCDragActingLog
{
public:
    bool MayDeleteNode(oI2dGraphNode* a_pNode) override
    {
        m_vpAsked.push_back(a_pNode);
        Act();
        return true;
    }
    std::vector<oI2dGraphNode*> m_vpAsked;
};
} // namespace

// Deleting three selected nodes A, B, C while the listener asked about A
// changes what is deleted: a node that went is not asked about, one that
// left the selection (also when it came back) or joined it stays, and a
// gone graph or panel ends the deletion untouched.
TEST(oC2dGraphPanelDelete, AListenerAskedMayRemoveAddReselectAndDestroy)
{
    using oEAct = oCDragActingLog::oEAct;
    struct oSCase
    {
        oEAct m_eAct;
        const char* m_pAsked; // the nodes the listener is asked about
        const char* m_pLeft;  // the graph's nodes afterwards
    };
    // A selection made anew (A left it too) keeps every node.
    const oSCase aCases[] = {
        {oEAct::None, "ABC", ""},           {oEAct::RemoveMoving, "ABC", ""}, {oEAct::RemoveLater, "AC", ""},
        {oEAct::AddAndSelect, "A", "ABCD"}, {oEAct::DeselectLater, "AC", "B"}, {oEAct::ReselectLater, "AC", "B"},
        {oEAct::DestroyGraph, "A", ""},     {oEAct::DestroyPanel, "A", ""},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(int(r.m_eAct));
        oCDeleteActingLog oLog;
        oLog.m_eAct = r.m_eAct;
        oI2dGraphNode* apNodes[3];
        oLog.Build(apNodes);
        oLog.m_pPanel->SelectOnly(apNodes[0]);
        oLog.m_pPanel->ToggleSelection(apNodes[1]);
        oLog.m_pPanel->ToggleSelection(apNodes[2]);
        ASSERT_EQ(oLog.m_pPanel->GetSelection().Count(), 3u);
        // Only the node pointers held before anything went are named.
        const auto Name = [&](const oI2dGraphNode* a_p) {
            for (int i = 0; i < 3; ++i)
                if (a_p == apNodes[i])
                    return char('A' + i);
            return a_p == oLog.m_pAdded ? 'D' : '?';
        };
        oLog.m_pPanel->DeleteSelection();
        std::string sAsked;
        for (const oI2dGraphNode* p : oLog.m_vpAsked)
            sAsked += Name(p);
        EXPECT_EQ(sAsked, r.m_pAsked);
        if (!oLog.m_pPanel)
        {
            oDestroySerializable(oLog.m_pGraph);
            continue;
        }
        if (!oLog.m_pGraph)
        {
            EXPECT_EQ(oLog.m_pPanel->GetGraph(), nullptr);
            EXPECT_TRUE(oLog.m_pPanel->GetSelection().IsEmpty());
            delete oLog.m_pPanel;
            continue;
        }
        std::string sLeft;
        for (const oI2dGraphNode* p : oLog.m_pGraph->GetNodes())
            sLeft += Name(p);
        EXPECT_EQ(sLeft, r.m_pLeft);
        EXPECT_EQ(oLog.Count("deleted"), 1);
        EXPECT_TRUE(oLog.m_pPanel->GetSelection().IsEmpty());
        oLog.m_pPanel->SetGraph(nullptr);
        delete oLog.m_pPanel;
        oDestroySerializable(oLog.m_pGraph);
    }
}

// The graph's owner removes (so destroys) a selected node behind the
// panel's back: it no longer counts as selected, and drawing, dragging and
// deleting the selection never touch it.
TEST_F(oCGraphPanelTest, ANodeDestroyedWhileSelectedIsForgotten)
{
    oI2dGraphNode* pA = AddNode(0, 0, 100, 50);
    oI2dGraphNode* pB = AddNode(192, 0, 100, 50);
    Show();
    m_oPanel.SelectOnly(pA);
    m_oPanel.ToggleSelection(pB);
    ASSERT_EQ(m_oPanel.GetSelection().Count(), 2u);
    m_pGraph->RemoveNode(pB);
    EXPECT_FALSE(m_oPanel.IsSelected(pB));
    ASSERT_EQ(m_oPanel.GetSelection().Count(), 1u);
    EXPECT_EQ(m_oPanel.GetSelection()[0], pA);
    oCGraphPanelRecorder oModule;
    oCUiDrawer oDrawer(&oModule);
    m_oPanel.OnDraw(oDrawer);
    // A press on A and a move of 10 drag what is selected.
    m_oMouse.Send(50, 25, false, false);
    m_oMouse.Send(50, 25, true, false);
    m_oMouse.Send(60, 25, true, false);
    EXPECT_EQ(pA->GetPosition().m_fX, 10.0f);
    m_oMouse.Send(60, 25, false, false);
    m_oPanel.DeleteSelection();
    EXPECT_TRUE(m_pGraph->GetNodes().IsEmpty());
    EXPECT_TRUE(m_oPanel.GetSelection().IsEmpty());
}

// The graph's owner destroys what the mouse stands on between two frames:
// the hovered node, the node pressed on its resize corner, the node of the
// plug a link is being dragged from, or that plug alone. The panel forgets
// it at once, and the next draw, move and release touch nothing of it.
TEST_F(oCGraphPanelTest, WhatTheMouseHoldsMayBeDestroyedByTheHost)
{
    enum class EGone
    {
        HoveredNode,
        PressedNode,
        ActivePlugsNode,
        ActivePlugAlone,
    };
    for (const EGone eGone : {EGone::HoveredNode, EGone::PressedNode, EGone::ActivePlugsNode, EGone::ActivePlugAlone})
    {
        SCOPED_TRACE(int(eGone));
        TearDown();
        SetUp();
        oI2dGraphNode* pA = AddNode(0, 0, 100, 50, 1, 0);
        oI2dGraphNode* pB = AddNode(300, 0, 100, 50, 0, 1);
        Show();
        m_oMouse.m_bLeft = m_oMouse.m_bRight = false;
        oI2dGraphPlug* pPlug = pB->GetOutputPlugs()[0];
        const oCInt2 iPlug = PixelOf(pPlug);
        switch (eGone)
        {
        case EGone::HoveredNode:
            m_oMouse.Send(350, 25, false, false);
            ASSERT_EQ(m_oPanel.GetHoveredNode(), pB);
            break;
        case EGone::PressedNode:
            m_oMouse.Send(395, 45, false, false);
            ASSERT_TRUE(m_oPanel.IsResizeCornerHovered());
            m_oMouse.Send(395, 45, true, false);
            break;
        case EGone::ActivePlugsNode:
        case EGone::ActivePlugAlone:
            m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, false, false);
            m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, true, false);
            m_oMouse.Send(iPlug.m_iX + 40, iPlug.m_iY + 20, true, false);
            ASSERT_EQ(m_oPanel.GetActivePlug(), pPlug);
            break;
        }
        if (eGone == EGone::ActivePlugAlone)
        {
            ASSERT_TRUE(pB->RemovePlug(pPlug));
            oDestroySerializable(pPlug);
        }
        else
            m_pGraph->RemoveNode(pB);
        EXPECT_EQ(m_oPanel.GetHoveredNode(), nullptr);
        EXPECT_EQ(m_oPanel.GetHoveredPlug(), nullptr);
        EXPECT_EQ(m_oPanel.GetActivePlug(), nullptr);

        oCGraphPanelRecorder oModule;
        oCUiDrawer oDrawer(&oModule);
        m_oPanel.OnDraw(oDrawer);
        // The move ends over A's input, where a link being dragged would be
        // offered; the release would make it.
        const oCInt2 iIn = PixelOf(pA->GetInputPlugs()[0]);
        m_oMouse.Move(iIn.m_iX, iIn.m_iY);
        m_oPanel.OnDraw(oDrawer);
        m_oMouse.Send(iIn.m_iX, iIn.m_iY, false, false);
        m_oPanel.OnDraw(oDrawer);
        EXPECT_EQ(m_oLog.Count("may connect"), 0);
        EXPECT_EQ(m_oLog.Count("connected"), 0);
        EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
        EXPECT_EQ(pA->GetPosition(), oCVec2(0, 0));
        EXPECT_EQ(pA->GetSize(), oCVec2(100, 50));
    }
}

namespace
{
// Asked whether the active plug may go, removes (so destroys) the plug's
// node, or the plug alone, and lets it go.
class oCPlugDestroyingLog : public oCGraphPanelLog
{
public:
    bool MayDeletePlug(oI2dGraphPlug* a_pPlug) override
    {
        oI2dGraphNode* pNode = a_pPlug->m_pOwner;
        if (m_bPlugAlone)
        {
            pNode->RemovePlug(a_pPlug);
            oDestroySerializable(a_pPlug);
        }
        else
            m_pGraph->RemoveNode(pNode);
        return true;
    }
    oC2dGraph* m_pGraph = nullptr;
    bool m_bPlugAlone = false;
};
} // namespace

// The listener asked about deleting the active plug destroys it (or its
// node) itself: the deletion stops there and nothing of it is touched.
TEST_F(oCGraphPanelTest, AListenerAskedAboutThePlugMayDestroyIt)
{
    for (const bool bPlugAlone : {false, true})
    {
        SCOPED_TRACE(bPlugAlone);
        TearDown();
        SetUp();
        oCPlugDestroyingLog oLog;
        oLog.m_pGraph = m_pGraph;
        oLog.m_bPlugAlone = bPlugAlone;
        m_oPanel.SetListener(&oLog);
        AddNode(0, 0, 100, 50, 0, 0);
        oI2dGraphNode* pB = AddNode(300, 0, 100, 50, 0, 1);
        Show();
        m_oMouse.m_bLeft = m_oMouse.m_bRight = false;
        const oCInt2 iPlug = PixelOf(pB->GetOutputPlugs()[0]);
        m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, false, false);
        m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, true, false);
        ASSERT_EQ(m_oPanel.GetActivePlug(), pB->GetOutputPlugs()[0]);
        oLog.m_vsEvents.clear();
        m_oPanel.DeleteSelection();
        EXPECT_EQ(m_oPanel.GetActivePlug(), nullptr);
        EXPECT_EQ(m_pGraph->GetNodes().Count(), bPlugAlone ? 2u : 1u);
        EXPECT_EQ(oLog.Count("modified"), 0);
        oCGraphPanelRecorder oModule;
        oCUiDrawer oDrawer(&oModule);
        m_oPanel.OnDraw(oDrawer);
        m_oMouse.Send(iPlug.m_iX, iPlug.m_iY, false, false);
        m_oPanel.SetListener(&m_oLog);
    }
}

namespace
{
// Destroys the graph it is given when it hears the chosen notice.
class oCGraphDestroyingLog : public oCGraphPanelLog
{
public:
    enum class EWhen
    {
        Never,
        GraphChanged,
        SelectionChanged,
        NodesMoved,
    };
    void OnGraphChanged(oC2dGraph* a_pGraph) override
    {
        oCGraphPanelLog::OnGraphChanged(a_pGraph);
        DestroyAt(EWhen::GraphChanged);
    }
    void OnSelectionChanged(int32_t a_iUnused) override
    {
        oCGraphPanelLog::OnSelectionChanged(a_iUnused);
        DestroyAt(EWhen::SelectionChanged);
    }
    void OnNodesMoved() override
    {
        oCGraphPanelLog::OnNodesMoved();
        DestroyAt(EWhen::NodesMoved);
    }
    void DestroyAt(EWhen a_eWhen)
    {
        if (a_eWhen != m_eWhen || !*m_ppGraph)
            return;
        m_eWhen = EWhen::Never;
        oDestroySerializable(*m_ppGraph);
        *m_ppGraph = nullptr;
    }
    oC2dGraph** m_ppGraph = nullptr;
    EWhen m_eWhen = EWhen::Never;
};
} // namespace

// The graph shown is destroyed behind the panel's back: by its owner
// between two frames, or by a listener told the graph changed, the
// selection changed or nodes moved. The panel shows no graph from then on
// (a draw, the mouse, a deletion, a copy, a paste and a load touch nothing
// of it), and a new graph is shown
// and announced.
TEST_F(oCGraphPanelTest, AGraphDestroyedBehindThePanelsBackIsSeenAsGone)
{
    using EWhen = oCGraphDestroyingLog::EWhen;
    const struct
    {
        const char* m_pName;
        EWhen m_eWhen; // Never: the owner destroys it between two frames
    } aCases[] = {
        {"the owner destroys it", EWhen::Never},
        {"a listener told the graph changed", EWhen::GraphChanged},
        {"a listener told the selection changed", EWhen::SelectionChanged},
        {"a listener told nodes moved", EWhen::NodesMoved},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        TearDown();
        SetUp();
        oCGraphDestroyingLog oLog;
        oLog.m_ppGraph = &m_pGraph;
        m_oPanel.SetListener(&oLog);
        AddNode(0, 0, 100, 50, 1, 0);
        AddNode(300, 0, 100, 50, 0, 1);
        m_oMouse.m_bLeft = m_oMouse.m_bRight = false;
        if (c.m_eWhen == EWhen::GraphChanged)
        {
            oLog.m_eWhen = c.m_eWhen;
            m_oPanel.SetGraph(m_pGraph);
        }
        else
        {
            Show();
            m_oMouse.Send(350, 25, false, false); // hovers B
            oLog.m_eWhen = c.m_eWhen;
            if (c.m_eWhen == EWhen::Never)
            {
                oDestroySerializable(m_pGraph);
                m_pGraph = nullptr;
            }
            else
            {
                // A press selects B, a drag and release move it.
                m_oMouse.Send(350, 25, true, false);
                if (m_pGraph)
                    m_oMouse.Send(390, 25, true, false);
                m_oMouse.Send(390, 25, false, false);
            }
        }
        ASSERT_EQ(m_pGraph, nullptr);
        EXPECT_EQ(m_oPanel.GetGraph(), nullptr);
        EXPECT_TRUE(m_oPanel.GetSelection().IsEmpty());
        EXPECT_EQ(m_oPanel.GetHoveredNode(), nullptr);

        oCGraphPanelRecorder oModule;
        oCUiDrawer oDrawer(&oModule);
        m_oPanel.OnDraw(oDrawer);
        m_oMouse.Send(50, 25, false, false);
        m_oMouse.Send(50, 25, true, false);
        m_oMouse.Send(80, 40, true, false);
        m_oMouse.Send(80, 40, false, false);
        m_oPanel.OnDraw(oDrawer);
        m_oPanel.DeleteSelection();
        m_oPanel.CopySelection();
        EXPECT_FALSE(m_oPanel.PasteSelection());
        EXPECT_FALSE(m_oPanel.LoadGraph("graph.obj"));

        m_pGraph = oTCreateSerializable<oC2dGraph>();
        oLog.m_vsEvents.clear();
        m_oPanel.SetGraph(m_pGraph);
        EXPECT_EQ(m_oPanel.GetGraph(), m_pGraph);
        EXPECT_EQ(oLog.Count("modified"), 1);
        ASSERT_EQ(m_oPanel.GetSelection().Count(), 1u);
        EXPECT_EQ(m_oPanel.GetSelection()[0], m_pGraph);
        m_oPanel.OnDraw(oDrawer);
        m_oPanel.SetListener(&m_oLog);
    }
}

namespace
{
// Deletes the panel it listens to when told the graph changed, or when told
// it was modified.
class oCPanelDestroyingLog : public oCGraphPanelLog
{
public:
    void OnGraphChanged(oC2dGraph* a_pGraph) override
    {
        oCGraphPanelLog::OnGraphChanged(a_pGraph);
        if (m_bAtChange)
            DestroyPanel();
    }
    void OnGraphModified() override
    {
        oCGraphPanelLog::OnGraphModified();
        if (!m_bAtChange)
            DestroyPanel();
    }
    void DestroyPanel()
    {
        delete m_pPanel;
        m_pPanel = nullptr;
    }
    oCTestGraphPanel* m_pPanel = nullptr;
    bool m_bAtChange = true;
};
} // namespace

// A graph is shown; the listener told the graph changed (or modified)
// destroys the panel. The call ends there: it went on to tell the listener
// through the freed panel, and to fit and select the graph in it.
TEST(oC2dGraphPanelSetGraph, AListenerMayDestroyThePanelWhenTold)
{
    for (const bool bAtChange : {true, false})
    {
        SCOPED_TRACE(bAtChange);
        oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
        oAddTestGraphNode(*pGraph, 0, 0, 100, 50, 0, 0);
        oCPanelDestroyingLog oLog;
        oLog.m_bAtChange = bAtChange;
        oLog.m_pPanel = new oCTestGraphPanel();
        oLog.m_pPanel->SetListener(&oLog);
        oLog.m_pPanel->SetGraph(pGraph);
        EXPECT_EQ(oLog.m_pPanel, nullptr);
        EXPECT_EQ(oLog.Count("modified"), bAtChange ? 0 : 1);
        oDestroySerializable(pGraph);
    }
}
