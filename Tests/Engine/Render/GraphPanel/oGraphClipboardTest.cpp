/*
 * Checks copy and paste of graph nodes through clipboard text, and drawing of nodes with extreme
 * coordinates. The fixture builds a chain of three nodes and two connectors and gives it to a
 * panel; tests select and copy, or craft a text, then paste and compare the graph with what it
 * held before. Clipboard text, message box presenter and the two box flags are shared beyond a
 * single test, so the fixture seeds the first and a scope object saves and restores the others.
 * The panel must let go of the graph before the graph is destroyed.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Engine/Application/CXDialogTemplate.h"
#include "Engine/Application/oClipboard.h"
#include "Engine/Application/oIMessageBoxPresenter.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "Engine/Render/GraphPanel/oC2dGraphPanel.h"
#include "oCGraphPanelRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Records the boxes shown (their copy text) and answers at once.
class oCRecordingPresenter : public oIMessageBoxPresenter
{
public:
    void Run(CXDialogTemplate& a_rDialog) override
    {
        m_vsBoxes.push_back(a_rDialog.GetCopyText().GetText());
        a_rDialog.Abandon();
    }
    std::vector<std::string> m_vsBoxes;
};

// Message boxes on and going to a recording presenter, for one test.
struct oSMessageBoxScope
{
    // Declared first so it is built before its address is installed as presenter, and destroyed
    // after the destructor body has put the previous one back.
    oCRecordingPresenter m_oPresenter;
    oIMessageBoxPresenter* m_pPrevious;
    bool m_bUnattended = oIsUnattended();
    bool m_bDisabled = oAreMessageBoxesDisabled();

    // With a_bOn false the recorder is still installed, which lets a test prove that no box
    // reached it.
    explicit oSMessageBoxScope(bool a_bOn) : m_pPrevious(oSetMessageBoxPresenter(&m_oPresenter))
    {
        oSetUnattended(false);
        oSetMessageBoxesDisabled(!a_bOn);
    }
    ~oSMessageBoxScope()
    {
        oSetMessageBoxPresenter(m_pPrevious);
        oSetUnattended(m_bUnattended);
        oSetMessageBoxesDisabled(m_bDisabled);
    }
};

class oCGraphClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGraph = oTCreateSerializable<oC2dGraph>();
        m_oPanel.SetListener(&m_oLog);
        // Each node is 160 by 100, so the steps of 200 leave gaps of 40. The trailing numbers are
        // input and output counts: A can only feed, C can only be fed.
        m_pA = AddNode("A", 0, 0, 0, 1);
        m_pB = AddNode("B", 200, 0, 1, 1);
        m_pC = AddNode("C", 400, 0, 1, 0);
        m_pGraph->AddConnector(m_pA->GetOutputPlugs()[0], m_pB->GetInputPlugs()[0]);
        m_pGraph->AddConnector(m_pB->GetOutputPlugs()[0], m_pC->GetInputPlugs()[0]);
        m_oPanel.SetGraph(m_pGraph);
        // A known text, so a copy that wrote nothing can be told from one that did.
        oSetClipboardText("untouched");
    }
    void TearDown() override
    {
        // The panel is a member and outlives this method; detached first, it holds no pointer to
        // the destroyed graph.
        m_oPanel.SetGraph(nullptr);
        oDestroySerializable(m_pGraph);
    }

    oI2dGraphNode* AddNode(const char* a_pName, float a_fX, float a_fY, int a_iInputs, int a_iOutputs)
    {
        oI2dGraphNode* pNode = oAddTestGraphNode(*m_pGraph, a_fX, a_fY, 160, 100, a_iInputs, a_iOutputs);
        pNode->m_sName.AssignCStr(a_pName);
        return pNode;
    }

    void SelectAAndB()
    {
        m_oPanel.SelectOnly(m_pA);
        // As a Shift-click on B leaves it.
        m_oPanel.ToggleSelection(m_pB);
    }

    std::string Clipboard() const
    {
        oCString s;
        return oGetClipboardText(s) ? std::string(s.GetText()) : std::string("<none>");
    }

    oC2dGraph* m_pGraph = nullptr;
    oC2dGraphPanel m_oPanel;
    oCGraphPanelLog m_oLog;
    oI2dGraphNode* m_pA = nullptr;
    oI2dGraphNode* m_pB = nullptr;
    oI2dGraphNode* m_pC = nullptr;
};
} // namespace

TEST_F(oCGraphClipboardTest, CopyWithoutSelectionLeavesTheClipboard)
{
    m_oPanel.ClearSelection();
    m_oPanel.CopySelection();
    EXPECT_EQ(Clipboard(), "untouched");
}

TEST_F(oCGraphClipboardTest, PastingTwiceGivesTwoShiftedSetsWithTheirInnerLink)
{
    SelectAAndB();
    m_oPanel.CopySelection();
    ASSERT_NE(Clipboard(), "untouched");
    for (int iPaste = 0; iPaste < 2; ++iPaste)
    {
        // Cleared each round so the selection count below belongs to one paste.
        m_oLog.m_vsEvents.clear();
        ASSERT_TRUE(m_oPanel.PasteSelection());
        const oCTVector<oI2dGraphNode*>& rvpNodes = m_pGraph->GetNodes();
        ASSERT_EQ(rvpNodes.Count(), 3u + 2u * uint32_t(iPaste + 1));
        oI2dGraphNode* pA = rvpNodes[rvpNodes.Count() - 2];
        oI2dGraphNode* pB = rvpNodes[rvpNodes.Count() - 1];
        EXPECT_STREQ(pA->m_sName.GetText(), "A");
        // Both rounds expect the same place: the shift of 16 is added to the copied positions, (0,
        // 0) and (200, 0), not to the previous paste.
        EXPECT_EQ(pA->GetPosition(), oCVec2(16, 16));
        EXPECT_EQ(pB->GetPosition(), oCVec2(216, 16));
        EXPECT_EQ(pA->GetParentGraph(), m_pGraph);
        // Only the last pasted node ends up selected.
        ASSERT_EQ(m_oPanel.GetSelection().Count(), 1u);
        EXPECT_EQ(m_oPanel.GetSelection()[0], pB);
        EXPECT_EQ(m_oLog.Count("selection"), 3); // cleared, then each pasted node
        // The link between A and B came along; the one to C did not.
        EXPECT_NE(m_pGraph->FindConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]), nullptr);
        EXPECT_EQ(pB->GetOutputPlugs()[0]->m_pOwner, pB);
        EXPECT_FALSE(m_pGraph->IsPlugConnected(pB->GetOutputPlugs()[0]));
    }
    EXPECT_EQ(m_pGraph->GetConnectors().Count(), 4u);
}

TEST_F(oCGraphClipboardTest, BadClipboardTextsShowTheirMessageAndChangeNothing)
{
    oCTVector<oISerializable*> vpPlug;
    // A plug saves and loads as a valid object but is no graph, which is what separates the
    // wrong-type message from the general one.
    vpPlug.Add(oTCreateSerializable<oC2dGraphPlugFloat>());
    oCString sPlugText;
    ASSERT_TRUE(SaveObjectVectorToText(vpPlug, sPlugText));
    oDestroySerializable(vpPlug[0]);
    oCString sGraphText;
    {
        oCTVector<oISerializable*> vpGraph;
        vpGraph.Add(m_pGraph);
        ASSERT_TRUE(SaveObjectVectorToText(vpGraph, sGraphText));
    }
    // A stored plug whose node (stored only through the plug's owner
    // reference) takes it: the node is lost at the end of the load and would
    // take the plug with it.
    oCString sOwnedPlugText;
    {
        oI2dGraphNode* pNode = oAddTestGraphNode(*m_pGraph, 0, 0, 10, 10, 1, 0);
        oCTVector<oISerializable*> vpOwnedPlug;
        vpOwnedPlug.Add(pNode->GetInputPlugs()[0]);
        ASSERT_TRUE(SaveObjectVectorToText(vpOwnedPlug, sOwnedPlugText));
        // Taken out again so the three-node checks below hold; its text is already saved.
        m_pGraph->RemoveNode(pNode);
    }
    std::string sTruncated(sGraphText.GetText());
    sTruncated.resize(sTruncated.size() / 2);

    struct Case
    {
        std::string m_sText;
        const char* m_pMessage;
    };
    const Case aCases[] = {
        {"", "Cannot paste from clipboard."},
        {"hello, not an object file", "Cannot paste from clipboard."},
        {sTruncated, "Cannot paste from clipboard."},
        {sPlugText.GetText(), "Wrong type of object pasted."},
        {sOwnedPlugText.GetText(), "Cannot paste from clipboard."},
    };
    // The graph is not rebuilt between the ten pastes, so a leftover from a failed one would also
    // spoil the counts after it.
    for (bool bBoxesOn : {true, false})
        for (const Case& c : aCases)
        {
            // One scope per case gives an empty box list, so exactly one box means this paste
            // showed it.
            oSMessageBoxScope oBoxes(bBoxesOn);
            oSetClipboardText(c.m_sText.c_str());
            EXPECT_FALSE(m_oPanel.PasteSelection());
            EXPECT_EQ(m_pGraph->GetNodes().Count(), 3u);
            EXPECT_EQ(m_pGraph->GetConnectors().Count(), 2u);
            if (!bBoxesOn)
            {
                EXPECT_TRUE(oBoxes.m_oPresenter.m_vsBoxes.empty());
                continue;
            }
            ASSERT_EQ(oBoxes.m_oPresenter.m_vsBoxes.size(), 1u) << c.m_pMessage;
            EXPECT_NE(oBoxes.m_oPresenter.m_vsBoxes[0].find(c.m_pMessage), std::string::npos);
            EXPECT_NE(oBoxes.m_oPresenter.m_vsBoxes[0].find("Message"), std::string::npos);
        }
}

TEST_F(oCGraphClipboardTest, LinksToThePastedGraphsOwnPlugsAreDropped)
{
    // A clipboard graph with a plug of its own linked to one of its nodes.
    oC2dGraph* pSource = oTCreateSerializable<oC2dGraph>();
    // Attached to the graph itself, not to a node. Inside the graph such an input acts as a
    // source, hence its place as first argument of AddConnector below.
    oI2dGraphPlug* pGraphInput = pSource->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "GraphIn");
    oI2dGraphNode* pNode = oTCreateSerializable<oCNoteGraphNode>();
    pNode->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "In");
    pSource->AddNode(pNode);
    pSource->AddConnector(pGraphInput, pNode->GetInputPlugs()[0]);
    oCTVector<oISerializable*> vpObjects;
    vpObjects.Add(pSource);
    oCString sText;
    ASSERT_TRUE(SaveObjectVectorToText(vpObjects, sText));
    oDestroySerializable(pSource);
    oSetClipboardText(sText.GetText());
    ASSERT_TRUE(m_oPanel.PasteSelection());
    // The node arrives, 3 + 1, but its link ended at a plug of the clipboard graph, which is not
    // pasted, so the connectors stay at 2.
    EXPECT_EQ(m_pGraph->GetNodes().Count(), 4u);
    EXPECT_EQ(m_pGraph->GetConnectors().Count(), 2u);
}

// A pasted node or note whose position or size is not finite or lies
// beyond the placeable range is refused with the paste's message; the
// graph is left as it was.
TEST_F(oCGraphClipboardTest, NodesAndNotesPastedAtHostilePositionsAreRefused)
{
    // The stored values of a note at (12345, 23456) of size (34567, 45678),
    // each replaced in turn.
    oC2dGraph* pSource = oTCreateSerializable<oC2dGraph>();
    oCNoteGraphNode* pNote = oTCreateSerializable<oCNoteGraphNode>();
    pNote->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "In");
    pNote->SetPosition(oCVec2(12345, 23456));
    pNote->SetSize(oCVec2(34567, 45678));
    pSource->AddNode(pNote);
    // Added after the note with the same values: a first-only replacement changes the note, a full
    // one changes both.
    oI2dGraphNode* pNode = oAddTestGraphNode(*pSource, 12345, 23456, 34567, 45678, 1, 1);
    oCTVector<oISerializable*> vpObjects;
    vpObjects.Add(pSource);
    oCString sSaved;
    ASSERT_TRUE(SaveObjectVectorToText(vpObjects, sSaved));
    oDestroySerializable(pSource);
    (void)pNode;
    const std::string sText(sSaved.GetText());
    const auto Replaced = [&sText](const char* a_pValue, const char* a_pBy, bool a_bFirstOnly)
    {
        std::string s = sText;
        // Matching from the key to the line end keeps 12345 from matching inside a longer number.
        const std::string sFrom = std::string("f|(null)=") + a_pValue + "\n";
        const std::string sTo = std::string("f|(null)=") + a_pBy + "\n";
        // The search resumes behind the inserted text, so a replacement is not scanned again.
        for (std::size_t uAt = s.find(sFrom); uAt != std::string::npos; uAt = s.find(sFrom, uAt + sTo.size()))
        {
            s.replace(uAt, sFrom.size(), sTo);
            if (a_bFirstOnly)
                break;
        }
        return s;
    };
    // Were the stored form different, the replacements would change nothing and the cases below
    // would test nothing.
    ASSERT_NE(sText.find("f|(null)=12345\n"), std::string::npos) << sText;
    struct oSCase
    {
        const char* m_pValue; // which stored value
        const char* m_pBy;
        bool m_bNoteOnly; // only the note's (the first stored node) is replaced
    };
    // 10000001 is one past the accepted edge of 10000000 tested at the end, and a float still
    // holds it exactly, so rounding cannot pull it back into range.
    const oSCase aCases[] = {
        {"12345", "inf", true},      {"23456", "-inf", true},   {"34567", "nan", true},   {"45678", "1e30", true},
        {"12345", "-1e30", true},    {"12345", "3e9", false},   {"23456", "2.5e9", false}, {"34567", "1e38", false},
        {"45678", "10000001", true}, {"12345", "-10000001", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pValue) + " as " + rCase.m_pBy);
        oSetClipboardText(Replaced(rCase.m_pValue, rCase.m_pBy, rCase.m_bNoteOnly).c_str());
        EXPECT_FALSE(m_oPanel.PasteSelection());
        // Even when just the note is bad, the ordinary node beside it is not added: the paste is
        // all or nothing.
        EXPECT_EQ(m_pGraph->GetNodes().Count(), 3u);
        EXPECT_EQ(m_pGraph->GetConnectors().Count(), 2u);
    }
    // At the edge of the range a node pastes, and stays where it was
    // instead of moving out of the range.
    oSetClipboardText(Replaced("12345", "10000000", false).c_str());
    ASSERT_TRUE(m_oPanel.PasteSelection());
    ASSERT_EQ(m_pGraph->GetNodes().Count(), 5u);
    // The usual shift would give x = 10000016. The y stays at 23456 too, so the shift is dropped
    // on both axes.
    EXPECT_EQ(m_pGraph->GetNodes().Last()->GetPosition(), oCVec2(10000000.0f, 23456.0f));
}

// Positions and sizes set in the editor are any float: drawn, they become
// whole pixels through the checked conversion.
TEST_F(oCGraphClipboardTest, NodesAtHostilePositionsAreDrawn)
{
    struct oSCase
    {
        oCVec2 m_v2Position, m_v2Size;
    };
    const float fNaN = std::nanf(""), fInf = INFINITY;
    // 2147483520 is the largest float below 2^31, so this x still fits a 32-bit int while x plus
    // the width of 4.0e9 does not. Other rows have negative, infinite or NaN parts.
    const oSCase aCases[] = {
        {{3.0e9f, -3.0e9f}, {160, 100}},      {{1.0e38f, 1.0e38f}, {1.0e38f, 1.0e38f}},
        {{-1.0e38f, 5.0f}, {-1.0e38f, 2.5e9f}}, {{2147483520.0f, 0}, {4.0e9f, 16}},
        {{fNaN, fNaN}, {fNaN, 100}},          {{fInf, -fInf}, {fInf, fInf}},
    };
    for (const oSCase& rCase : aCases)
    {
        oI2dGraphNode* pNode = AddNode("far", 0, 0, 1, 1);
        // Set directly, past the range check a paste goes through.
        pNode->SetPosition(rCase.m_v2Position);
        pNode->SetSize(rCase.m_v2Size);
        oCGraphPanelRecorder oModule;
        oCUiDrawer oDrawer(&oModule);
        m_oPanel.m_iWidth = 800;
        m_oPanel.m_iHeight = 600;
        m_oPanel.OnDraw(oDrawer);
        EXPECT_FALSE(oModule.m_vCalls.empty());
        for (const oI2dGraphPlug* pPlug : pNode->GetInputPlugs())
        {
            oCVec2 v2Position, v2Size;
            oC2dGraphPanel::GetPlugRect(pPlug, v2Position, v2Size);
        }
        // Emptied before the removal, so the selection cannot name a removed node.
        m_oPanel.ClearSelection();
        m_pGraph->RemoveNode(pNode);
    }
}

TEST_F(oCGraphClipboardTest, CopiedGameObjectNodesStandForNoObject)
{
    oCGameObject oObject;
    static_cast<oCGoGraphNodeObject*>(m_pA)->SetNodeObject(&oObject);
    SelectAAndB();
    m_oPanel.CopySelection();
    ASSERT_TRUE(m_oPanel.PasteSelection());
    const oCTVector<oI2dGraphNode*>& rvpNodes = m_pGraph->GetNodes();
    EXPECT_EQ(static_cast<oCGoGraphNodeObject*>(rvpNodes[rvpNodes.Count() - 2])->GetObject(), nullptr);
    EXPECT_EQ(static_cast<oCGoGraphNodeObject*>(m_pA)->GetObject(), &oObject);
    // oObject dies with this test body, before TearDown destroys the graph, so the node must drop
    // its pointer here.
    static_cast<oCGoGraphNodeObject*>(m_pA)->ForgetObject();
}
