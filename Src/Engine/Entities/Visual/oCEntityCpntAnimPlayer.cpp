/*
 * Keeps one current child and cross-fades to whichever child is handed in next. Play starts the
 * fade on the multi-blend node, then blends the old child out and the new one in. While the player
 * is disabled only the choice is stored, and a later BlendIn starts it. Update calls go to the
 * current child alone, so a child that is fading out gets none from here.
 */
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"

#include "Common/Files/oSClassRenameContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimPlayerSettings, oCEntityCpntAnimPlayerSettings::ClassId,
                            oIEntityCpntAnimNodeSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimPlayer, oCEntityCpntAnimPlayer::ClassId, oIEntityCpntAnimNode,
                            oEMetaRoute::Virtual)

void oCEntityCpntAnimPlayerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animatic player"));
    a_pClass->SetVersion(1, 0);
}

bool oCEntityCpntAnimPlayerSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oIEntityCpntAnimNodeSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oCEntityCpntAnimaticPlayerSettings", "oCEntityCpntAnimPlayerSettings"}.Match(a_rContext);
}

oIMetaClass* oCEntityCpntAnimPlayerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAnimPlayer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAnimPlayerSettings::CreateCpnt() const
{
    return new oCEntityCpntAnimPlayer(this);
}

void oCEntityCpntAnimPlayer::Play(oIEntityCpntBlendable* a_pChild, float a_fBlendDuration)
{
    if (!a_pChild || WouldReach(a_pChild, this))
        return;
    if (!IsEnabled())
    {
        m_pCurrent = a_pChild;
        return;
    }
    // A negative duration would fade the wrong way: it switches at once.
    const float fDuration = a_fBlendDuration > 0.0f ? a_fBlendDuration : 0.0f;
    // A child without a node still becomes current; the blend node then keeps what it had.
    if (oIAnimNode* pNode = a_pChild->GetAnimNode())
        m_oBlend.BlendTo(pNode, fDuration);
    if (m_pCurrent)
    {
        // The child's blend out stops its timeline, whose blocs may despawn
        // the entity (this player goes with it).
        const oCLifeGuard oAlive(GetLife());
        m_pCurrent->BlendOut();
        // The check must come before the assignment below, as m_pCurrent is gone with the player.
        if (!oAlive.IsAlive())
            return;
    }
    m_pCurrent = a_pChild;
    a_pChild->BlendIn();
}

void oCEntityCpntAnimPlayer::Forget(oIEntityCpntBlendable* a_pChild)
{
    if (!a_pChild)
        return;
    // Done for a child that is not current too, since its node may still be in the blend from an
    // earlier Play.
    if (oIAnimNode* pNode = a_pChild->GetAnimNode())
        m_oBlend.RemoveNode(pNode);
    if (m_pCurrent == a_pChild)
        m_pCurrent = nullptr;
}

void oCEntityCpntAnimPlayer::BlendIn()
{
    oIEntityCpntBlendable::BlendIn();
    if (!m_pCurrent)
        return;
    // Duration 0 shows the child's node at once, including one stored while the player was
    // disabled.
    if (oIAnimNode* pNode = m_pCurrent->GetAnimNode())
        m_oBlend.BlendTo(pNode, 0.0f);
    m_pCurrent->BlendIn();
}

void oCEntityCpntAnimPlayer::BlendOut()
{
    if (m_pCurrent)
    {
        // As in Play: the child's blocs may despawn the entity.
        const oCLifeGuard oAlive(GetLife());
        m_pCurrent->BlendOut();
        if (!oAlive.IsAlive())
            return;
    }
    oIEntityCpntBlendable::BlendOut();
}

void oCEntityCpntAnimPlayer::OnAnimUpdated(const oSTime& a_rTime)
{
    if (m_pCurrent)
        m_pCurrent->OnAnimUpdated(a_rTime);
}

void oCEntityCpntAnimPlayer::_UnresolveLinks()
{
    m_pCurrent = nullptr;
    // A fresh node drops the references to the children's nodes; the current child is let go
    // without a blend out.
    m_oBlend = oCAnimMultiBlendNode();
    oIEntityCpntAnimNode::_UnresolveLinks();
}
