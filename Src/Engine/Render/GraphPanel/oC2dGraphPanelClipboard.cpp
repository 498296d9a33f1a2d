// Copy and paste of a graph panel's selected nodes through the system
// clipboard, as the text object file of a graph that holds them.

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Application/oClipboard.h"
#include "Engine/Application/oXMessageBox.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Render/GraphPanel/oC2dGraphPanel.h"
#include "Engine/Render/GraphPanel/oI2dGraphPanelListener.h"

namespace oGraphClipboardDetail
{
// A game-object node on the clipboard stands for no object: the objects
// belong to their level, and a copy must neither carry nor point at them.
void ForgetGameObjects(oC2dGraph& a_rGraph)
{
    for (oI2dGraphNode* pNode : a_rGraph.GetNodes())
        if (oCGoGraphNodeObject* pObjectNode = dynamic_cast<oCGoGraphNodeObject*>(pNode))
            pObjectNode->ForgetObject();
}

void ShowPasteMessage(const char* a_pMessage)
{
    // oMessageBox shows nothing while message boxes are off, and frees and
    // restores the cursor around the box.
    oMessageBox("Message", a_pMessage, 0);
}
} // namespace oGraphClipboardDetail

void oC2dGraphPanel::CopySelection()
{
    if (GetSelection().IsEmpty() || !m_oGraph)
        return;
    oISerializable* pCopyObject = DuplicateObject(m_oGraph);
    oC2dGraph* pCopy = dynamic_cast<oC2dGraph*>(pCopyObject);
    if (!pCopy)
    {
        oDestroySerializable(pCopyObject);
        return;
    }
    oGraphClipboardDetail::ForgetGameObjects(*pCopy);
    // The copy's nodes correspond by index to the shown graph's.
    const oCTVector<oI2dGraphNode*>& rvpOriginal = m_oGraph->GetNodes();
    oCTVector<oI2dGraphNode*> vpDropped;
    for (uint32_t i = 0; i < pCopy->GetNodes().Count() && i < rvpOriginal.Count(); ++i)
        if (!IsSelected(rvpOriginal[i]))
            vpDropped.Add(pCopy->GetNodes()[i]);
    for (oI2dGraphNode* pNode : vpDropped)
        pCopy->RemoveNode(pNode);
    oCTVector<oISerializable*> vpObjects;
    vpObjects.Add(pCopy);
    oCString sText;
    if (SaveObjectVectorToText(vpObjects, sText))
        oSetClipboardText(sText.GetText());
    oDestroySerializable(pCopy);
}

bool oC2dGraphPanel::PasteSelection()
{
    if (!m_oGraph)
        return false;
    oCString sText;
    oISerializable* pObject = nullptr;
    if (!oClipboardHasText() || !oGetClipboardText(sText) || !LoadObjectFromText(sText, &pObject) || !pObject)
    {
        oGraphClipboardDetail::ShowPasteMessage("Cannot paste from clipboard.");
        return false;
    }
    oC2dGraph* pPasted = dynamic_cast<oC2dGraph*>(pObject);
    if (!pPasted)
    {
        oDestroySerializable(pObject);
        oGraphClipboardDetail::ShowPasteMessage("Wrong type of object pasted.");
        return false;
    }
    oGraphClipboardDetail::ForgetGameObjects(*pPasted);

    ClearSelection();
    const oCTVector<oI2dGraphNode*> vpNodes = pPasted->GetNodes();
    for (oI2dGraphNode* pNode : vpNodes)
    {
        if (!pNode)
            continue;
        pPasted->DetachNode(pNode);
        m_oGraph->AddNode(pNode);
        if (!s_sDefaultCategory.IsEmpty())
            pNode->m_sCategory = s_sDefaultCategory;
        SelectOnly(pNode);
        // Assigned directly: a pasted note must not drag the nodes it lands on.
        // A node at the edge of the placeable range stays put, so that the
        // graph still loads once saved.
        const oCVec2& v2P = pNode->GetPosition();
        const oCVec2 v2Moved(v2P.m_fX + 16.0f, v2P.m_fY + 16.0f);
        if (oI2dGraphNode::IsPlaceable(v2Moved))
            pNode->oI2dGraphNode::SetPosition(v2Moved);
    }
    // Links to the pasted graph's own plugs go with it: only those between
    // two pasted nodes are made again.
    for (const oC2dGraphConnector& rConnector : pPasted->GetConnectors())
    {
        const oI2dGraphPlug* pSource = rConnector.m_pSource;
        const oI2dGraphPlug* pTarget = rConnector.m_pTarget;
        if (pSource && pTarget && pSource->m_pOwner && pTarget->m_pOwner && vpNodes.Find(pSource->m_pOwner) &&
            vpNodes.Find(pTarget->m_pOwner))
            m_oGraph->AddConnector(rConnector.m_pSource, rConnector.m_pTarget);
    }
    pPasted->ForgetNodesAndConnectors();
    oDestroySerializable(pPasted);
    Listener().OnGraphModified();
    return true;
}
