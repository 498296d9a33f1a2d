/*
 * Gives a graph note its saved form and its dragging behaviour. Serialize extends the base node's
 * data with a colour, guarded by the class version set in RegisterMembers, so the two must change
 * together. SetPosition works from the old rectangle, so it shifts the contents before the note
 * itself.
 */
#include "Engine/Graphs/oCNoteGraphNode.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Graphs/oC2dGraph.h"

oMETA_CLASS_DEFINE_CONCRETE(oCNoteGraphNode, oCNoteGraphNode::ClassId, oI2dGraphNode, oEMetaRoute::Virtual)

void oCNoteGraphNode::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Note"));
    a_pClass->SetVersion(1, 1);
}

bool oCNoteGraphNode::Serialize(oISerializer& a_rSerializer)
{
    if (!oI2dGraphNode::Serialize(a_rSerializer))
        return false;
    // Data of minor version 0 holds no colour: stopping here leaves m_cDrawColor as it was and
    // reads nothing that belongs to what follows.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    return a_rSerializer.SerializeFloat(&m_cDrawColor.m_fR, nullptr) &&
           a_rSerializer.SerializeFloat(&m_cDrawColor.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&m_cDrawColor.m_fB, nullptr) &&
           a_rSerializer.SerializeFloat(&m_cDrawColor.m_fA, nullptr);
}

void oCNoteGraphNode::SetPosition(const oCVec2& a_v2Position)
{
    const oCVec2 v2Old = m_v2Position;
    const float fDx = a_v2Position.m_fX - v2Old.m_fX;
    const float fDy = a_v2Position.m_fY - v2Old.m_fY;
    if (oC2dGraph* pGraph = GetParentGraph())
        for (oI2dGraphNode* pNode : pGraph->GetNodes())
        {
            if (!pNode || pNode == this)
                continue;
            const oCVec2& v2P = pNode->GetPosition();
            const oCVec2& v2S = pNode->GetSize();
            // With the note at (0,0) sized (100,50), a node at (10,10) sized (20,20) ends at
            // (30,30) and moves; one at (0,10) touches the edge and stays. The qualified call
            // skips the override: contents of an inner note are also inside this one, so they
            // would otherwise shift twice.
            if (v2P.m_fX > v2Old.m_fX && v2P.m_fY > v2Old.m_fY && v2Old.m_fX + m_v2Size.m_fX > v2P.m_fX + v2S.m_fX &&
                v2Old.m_fY + m_v2Size.m_fY > v2P.m_fY + v2S.m_fY)
                pNode->oI2dGraphNode::SetPosition(oCVec2(v2P.m_fX + fDx, v2P.m_fY + fDy));
        }
    m_v2Position = a_v2Position;
}
