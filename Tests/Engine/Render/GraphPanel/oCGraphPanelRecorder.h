/*
 * Gives graph panel tests their three ends: mouse frames going in, drawing calls coming out as
 * plain data, and listener callbacks kept as strings. A test fills a graph through the node
 * helper, drives the panel with the mouse struct or with direct calls, then inspects the recorder
 * and the log. Both records keep growing unless a test clears them, so counts run over everything
 * since then. The mouse struct keeps the button state of its last frame, so its calls must be made
 * in the order a user would act.
 */
#pragma once

#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/GraphPanel/oC2dGraphPanel.h"
#include "Engine/Render/GraphPanel/oI2dGraphPanelListener.h"

#include <string>
#include <vector>

// An ordinary node added to the graph: a game-object graph node at the
// position with the size, with float inputs named "In" and outputs named
// "Out" (bool outputs when asked).
inline oI2dGraphNode* oAddTestGraphNode(oC2dGraph& a_rGraph, float a_fX, float a_fY, float a_fWidth, float a_fHeight,
                                        int a_iInputs, int a_iOutputs, bool a_bBoolOutputs = false)
{
    oI2dGraphNode* pNode = oTCreateSerializable<oCGoGraphNodeObject>();
    pNode->SetPosition(oCVec2(a_fX, a_fY));
    pNode->SetSize(oCVec2(a_fWidth, a_fHeight));
    // Every input gets the same name, so tests tell the plugs apart by index.
    for (int i = 0; i < a_iInputs; ++i)
        pNode->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "In");
    for (int i = 0; i < a_iOutputs; ++i)
        pNode->AttachOutputPlug(a_bBoolOutputs ? static_cast<oI2dGraphPlug*>(oTCreateSerializable<oC2dGraphPlugBool>())
                                               : oTCreateSerializable<oC2dGraphPlugFloat>(),
                                "Out");
    a_rGraph.AddNode(pNode);
    return pNode;
}

// A 2D render module that records, in order, the primitives the graph panel
// draws with: fills, outlines, polylines, arrows and nine-slices.
class oCGraphPanelRecorder : public oI2dRenderModule
{
public:
    struct oSCall
    {
        std::string m_sKind;
        // The layout depends on the kind: a fill holds x, y, width and height, a rect adds the
        // line width, and a nine-slice holds two corners instead of a corner and a size.
        std::vector<float> m_vfValues;
        oCColor m_cColor;
    };

    ~oCGraphPanelRecorder() override { ClearInstance(); }

    void FillRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor& a_cColor) override
    {
        m_vCalls.push_back({"fill", {a_v2Position.m_fX, a_v2Position.m_fY, a_v2Size.m_fX, a_v2Size.m_fY}, a_cColor});
    }
    void DrawRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth, const oCColor& a_cColor) override
    {
        m_vCalls.push_back(
            {"rect", {a_v2Position.m_fX, a_v2Position.m_fY, a_v2Size.m_fX, a_v2Size.m_fY, a_fWidth}, a_cColor});
    }
    void DrawPolylineTransformed(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor,
                                 float a_fScale, const oCVec2& a_v2Offset) override
    {
        // Five leading values, then x and y of each point as passed, without scale or offset
        // applied: point i sits at 5 + 2i and 6 + 2i, so two points make nine values. Copying them
        // keeps the record valid after the caller's array is gone.
        oSCall oCall{"polyline", {float(a_uCount), a_fWidth, a_fScale, a_v2Offset.m_fX, a_v2Offset.m_fY}, a_cColor};
        for (uint32_t i = 0; i < a_uCount; ++i)
        {
            oCall.m_vfValues.push_back(a_pPoints[i].m_fX);
            oCall.m_vfValues.push_back(a_pPoints[i].m_fY);
        }
        m_vCalls.push_back(oCall);
    }
    void DrawArrow(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fHeadSize, float a_fWidth,
                   const oCColor& a_cColor) override
    {
        m_vCalls.push_back(
            {"arrow", {a_v2From.m_fX, a_v2From.m_fY, a_v2To.m_fX, a_v2To.m_fY, a_fHeadSize, a_fWidth}, a_cColor});
    }
    // The texture and the four-element array are not recorded, so tests can check where a patch
    // lands but not what it shows.
    void DrawNinePatch(oCTexture*, const oCInt2[4], const oCInt2& a_rTopLeft, const oCInt2& a_rBottomRight,
                       const oCColor& a_cColor) override
    {
        m_vCalls.push_back({"nine",
                            {float(a_rTopLeft.m_iX), float(a_rTopLeft.m_iY), float(a_rBottomRight.m_iX),
                             float(a_rBottomRight.m_iY)},
                            a_cColor});
    }

    std::vector<oSCall> Calls(const char* a_pKind) const
    {
        std::vector<oSCall> v;
        for (const oSCall& c : m_vCalls)
            if (c.m_sKind == a_pKind)
                v.push_back(c);
        return v;
    }

    std::vector<oSCall> m_vCalls;
};

// A listener that logs what it hears and answers the vetoes as told.
class oCGraphPanelLog : public oI2dGraphPanelListener
{
public:
    // Logged on refusal too. a_ppReplace is written when m_pReplace is set and is otherwise left
    // as the caller had it.
    bool MayConnect(oI2dGraphPlug*, oI2dGraphPlug*, oC2dGraphConnector** a_ppReplace) override
    {
        m_vsEvents.push_back("may connect");
        if (m_pReplace)
            *a_ppReplace = m_pReplace;
        return m_bMayConnect;
    }
    void OnConnected(oC2dGraphConnector*) override { m_vsEvents.push_back("connected"); }
    void OnDisconnected(oI2dGraphPlug*, oI2dGraphPlug*) override { m_vsEvents.push_back("disconnected"); }
    // The two delete vetoes share one answer and leave no event, so the log cannot show that they
    // were asked.
    bool MayDeletePlug(oI2dGraphPlug*) override { return m_bMayDelete; }
    bool MayDeleteNode(oI2dGraphNode*) override { return m_bMayDelete; }
    void OnNodeActivated(oI2dGraphNode*) override { m_vsEvents.push_back("activated"); }
    void OnNodesDeleted() override { m_vsEvents.push_back("deleted"); }
    void OnSelectionChanged(int32_t) override { m_vsEvents.push_back("selection"); }
    void OnPlugValueChanged(oI2dGraphPlug*) override { m_vsEvents.push_back("value"); }
    void OnGraphModified() override { m_vsEvents.push_back("modified"); }
    void OnNodesMoved() override { m_vsEvents.push_back("moved"); }
    void OnPlugAction(oI2dGraphPlug* a_pPlug) override
    {
        m_vsEvents.push_back("plug action");
        m_pActionPlug = a_pPlug;
    }

    int Count(const char* a_pEvent) const
    {
        int i = 0;
        // Adds 1 for a whole-string match, so "connected" does not count "disconnected" or "may
        // connect".
        for (const std::string& s : m_vsEvents)
            i += s == a_pEvent;
        return i;
    }

    std::vector<std::string> m_vsEvents;
    bool m_bMayConnect = true;
    bool m_bMayDelete = true;
    oC2dGraphConnector* m_pReplace = nullptr;
    oI2dGraphPlug* m_pActionPlug = nullptr;
};

// Synthetic mouse events for a panel: each call is one frame of the mouse.
struct oSGraphPanelMouse
{
    oC2dGraphPanel& m_rPanel;
    oS2dGraphPanelKeys m_oKeys;
    bool m_bLeft = false;
    bool m_bRight = false;

    void Send(int32_t a_iX, int32_t a_iY, bool a_bLeft, bool a_bRight, bool a_bMiddle = false, bool a_bDouble = false)
    {
        oS2dGraphPanelMouseEvent oEvent;
        oEvent.m_iX = a_iX;
        oEvent.m_iY = a_iY;
        oEvent.m_bLeftDown = a_bLeft;
        // Edges come from comparing with the previous frame: left states up, down, down, up give
        // one press on the second frame and one release on the fourth.
        oEvent.m_bLeftPressed = a_bLeft && !m_bLeft;
        oEvent.m_bLeftReleased = !a_bLeft && m_bLeft;
        oEvent.m_bLeftDoubleClick = a_bDouble;
        oEvent.m_bRightDown = a_bRight;
        oEvent.m_bRightPressed = a_bRight && !m_bRight;
        oEvent.m_bRightReleased = !a_bRight && m_bRight;
        oEvent.m_bMiddleDown = a_bMiddle;
        // Stored after the edges are worked out; sooner, and no press or release would show.
        m_bLeft = a_bLeft;
        m_bRight = a_bRight;
        m_rPanel.OnMouse(oEvent, m_oKeys);
    }
    // Keeps left and right as they were but sends the middle button up, so a middle drag needs
    // Send for each frame.
    void Move(int32_t a_iX, int32_t a_iY) { Send(a_iX, a_iY, m_bLeft, m_bRight); }
    // Moves there, presses the left button, drags to the end and releases.
    void LeftDrag(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t a_iY1)
    {
        // A frame with both buttons up comes first, so the press below is an edge even if an
        // earlier call left the button down.
        Send(a_iX0, a_iY0, false, false);
        Send(a_iX0, a_iY0, true, false);
        Send(a_iX1, a_iY1, true, false);
        Send(a_iX1, a_iY1, false, false);
    }
    void Click(int32_t a_iX, int32_t a_iY) { LeftDrag(a_iX, a_iY, a_iX, a_iY); }
};
