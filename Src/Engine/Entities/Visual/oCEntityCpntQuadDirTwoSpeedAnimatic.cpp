/*
 * Blends eight directional clips, four in a slow set and four in a fast one, for an animated
 * entity. The settings load and save the clips, pickers and rates and create the runtime
 * component, which reads them back through Settings(). Resolving links binds three value listeners
 * and, given a skeleton and an animation node, fills the blend node; after that the static
 * handlers write new values straight into it. The fast set's first play node serves as the clock.
 */
#include "Engine/Entities/Visual/oCEntityCpntQuadDirTwoSpeedAnimatic.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntQuadDirTwoSpeedAnimaticSettings,
                            oCEntityCpntQuadDirTwoSpeedAnimaticSettings::ClassId, oIEntityCpntAnimaticNodeSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntQuadDirTwoSpeedAnimatic, oCEntityCpntQuadDirTwoSpeedAnimatic::ClassId,
                            oIEntityCpntAnimaticNode, oEMetaRoute::Virtual)

void oCEntityCpntQuadDirTwoSpeedAnimaticSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Quad dir two speed animatic"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntQuadDirTwoSpeedAnimaticSettings::oCEntityCpntQuadDirTwoSpeedAnimaticSettings()
{
    m_oSpeed.m_oDefaultValue.SetFloat(1.0f);
    m_oDirection.m_oDefaultValue.SetFloat(0.0f);
    m_oSpeedMix.m_oDefaultValue.SetFloat(0.0f);
    SetTwoSpeedPickerOwners();
}

// Run by the constructor, after loading and from SetOwner, so the pickers point at this object
// after each of them.
void oCEntityCpntQuadDirTwoSpeedAnimaticSettings::SetTwoSpeedPickerOwners()
{
    SetAnimNodePickerOwners();
    m_oSpeed.m_pOwner = this;
    m_oDirection.m_pOwner = this;
    m_oSpeedMix.m_pOwner = this;
}

bool oCEntityCpntQuadDirTwoSpeedAnimaticSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Reading follows the stored minor version. A version 1 file gives the old node parts, three
    // values, blend duration, loop flag, turn rate, mix blend duration, clips and timeline,
    // without the last two floats. Fields carry no names, so a step out of order would shift what
    // follows it.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    const bool bOld = !bWriting && uVersion <= 1;
    if (!SerializeNodeParts(s, bOld))
        return false;
    if (!s.SerializeObject(&m_oSpeed, nullptr) || !s.SerializeObject(&m_oDirection, nullptr) ||
        !s.SerializeObject(&m_oSpeedMix, nullptr))
        return false;
    if (bOld && !s.SerializeFloat(&m_fBlendDuration, nullptr))
        return false;
    if (!s.SerializeBool(&m_bLoop, nullptr) || !s.SerializeFloat(&m_fTurnRate, nullptr))
        return false;
    // Version 0 data lacks this value, so the member keeps what it held, 0.2 in a fresh object.
    if ((bWriting || uVersion >= 1) && !s.SerializeFloat(&m_fSpeedMixBlendDuration, nullptr))
        return false;
    if (!oTSerializeArray(s, m_arAnimations, nullptr))
        return false;
    if (bOld && !s.SerializeObject(&m_oTimeline, nullptr))
        return false;
    if ((bWriting || uVersion >= 3) &&
        (!s.SerializeFloat(&m_fUnused1, nullptr) || !s.SerializeFloat(&m_fUnused2, nullptr)))
        return false;
    SetTwoSpeedPickerOwners();
    return true;
}

oIMetaClass* oCEntityCpntQuadDirTwoSpeedAnimaticSettings::GetCpntMetaClass() const
{
    return oCEntityCpntQuadDirTwoSpeedAnimatic::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntQuadDirTwoSpeedAnimaticSettings::CreateCpnt() const
{
    return new oCEntityCpntQuadDirTwoSpeedAnimatic(this);
}

void oCEntityCpntQuadDirTwoSpeedAnimaticSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntAnimaticNodeSettings::SetOwner(a_pOwner);
    SetTwoSpeedPickerOwners();
    // A clip that already has its resource is left alone, so a repeated call does not resolve it
    // again.
    for (oCTResourceRef<oCAnimation>& rRef : m_arAnimations)
        if (!rRef.IsEmpty() && !rRef.GetResource())
            rRef.Resolve();
    for (oCEntityCpntValuePicker* p : {&m_oSpeed, &m_oDirection, &m_oSpeedMix})
        p->ResolveRefs();
}

void oCEntityCpntQuadDirTwoSpeedAnimaticSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oSpeed, &m_oDirection, &m_oSpeedMix})
        p->ReleaseRefs();
    for (oCTResourceRef<oCAnimation>& rRef : m_arAnimations)
        rRef.ReleaseResource();
    oIEntityCpntAnimaticNodeSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

bool oCEntityCpntQuadDirTwoSpeedAnimatic::WillReachEnd(float a_fDelta) const
{
    if (Settings().m_bLoop)
        return false;
    const oCAnimPlayNode& rPlay = m_oNode.GetFast().GetPlayNode(0);
    // At time 0.95 with speed 1 and a step of 0.1 the sum is 1.05, past a duration of 1.0; landing
    // exactly on the end counts too.
    return rPlay.GetDuration() <= rPlay.m_fSpeed * a_fDelta + rPlay.GetTime();
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::SetTime(float a_fTime)
{
    oIEntityCpntAnimaticNode::SetTime(a_fTime);
    m_oNode.GetFast().SetTime(a_fTime);
    // The two sets may differ in length, so the slow one gets the matching point of its cycle:
    // with 1.0 s slow and 0.5 s fast, time 0.25 becomes 0.5.
    m_oNode.GetSlow().SetTime(
        oCAnimQuadDirTwoSpeedBlendNode::ScaleTime(a_fTime, m_oNode.GetSlowDuration(), m_oNode.GetFastDuration()));
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::BlendIn()
{
    oIEntityCpntAnimaticNode::BlendIn();
    const float fDirection = m_oDirectionListener.GetFloat();
    for (oCAnimQuadDirBlendNode* pQuad : {&m_oNode.GetSlow(), &m_oNode.GetFast()})
    {
        // Current and target are set together, so the blend starts in the picked direction instead
        // of turning towards it from an old one at the turn rate.
        pQuad->m_fCurrentDirection = pQuad->m_fTargetDirection = fDirection;
        pQuad->ApplyDirection();
    }
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::_ResolveLinks()
{
    oIEntityCpntAnimaticNode::_ResolveLinks();
    const oCEntityCpntQuadDirTwoSpeedAnimaticSettings& r = Settings();
    m_oSpeedListener.BindWithHandler(m_pEntity, this, &OnSpeedChanged, r.m_oSpeed);
    m_oDirectionListener.BindWithHandler(m_pEntity, this, &OnDirectionChanged, r.m_oDirection);
    m_oMixListener.BindWithHandler(m_pEntity, this, &OnMixChanged, r.m_oSpeedMix);
    m_oNode.GetSlow().m_fTargetDirection = m_oNode.GetFast().m_fTargetDirection = m_oDirectionListener.GetFloat();
    m_oNode.m_fTargetMix = m_oMixListener.GetFloat();
    // Cleared first, so a new pass without a skeleton or animation node does not keep the flag of
    // an earlier one.
    m_bSetUp = false;
    const oCSkeleton* pSkeleton = GetSkinnedSkeleton();
    if (pSkeleton && m_pGraphicObject->GetAnimNode())
    {
        m_oNode.BindSkeleton(pSkeleton);
        // Slots 0 to 3 feed the slow set and 4 to 7 the fast one. Stored data relies on this
        // order.
        const oCTResourceRef<oCAnimation>* a = r.m_arAnimations;
        m_oNode.GetSlow().SetAnimations(a[0].GetResource(), a[1].GetResource(), a[2].GetResource(),
                                        a[3].GetResource());
        m_oNode.GetFast().SetAnimations(a[4].GetResource(), a[5].GetResource(), a[6].GetResource(),
                                        a[7].GetResource());
        for (oCAnimQuadDirBlendNode* pQuad : {&m_oNode.GetSlow(), &m_oNode.GetFast()})
        {
            pQuad->GetPlayNode(0).m_bLoop = pQuad->GetPlayNode(1).m_bLoop = r.m_bLoop;
            pQuad->m_fTurnRate = r.m_fTurnRate;
        }
        m_oNode.m_fSpeedFactor = m_oSpeedListener.GetFloat();
        // Guards the division: 0.2 s gives a mix rate of 5 per second, while a duration near zero
        // leaves the node's rate as it was.
        if (r.m_fSpeedMixBlendDuration > 1e-7f)
            m_oNode.m_fMixRate = 1.0f / r.m_fSpeedMixBlendDuration;
        m_bSetUp = true;
    }
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::_UnresolveLinks()
{
    // The handlers get a raw pointer to this component, so they are cleared before the base undoes
    // its own links.
    for (oCEntityCpntValueListener* p : {&m_oSpeedListener, &m_oDirectionListener, &m_oMixListener})
    {
        p->ClearHandler();
        p->Unbind();
    }
    oIEntityCpntAnimaticNode::_UnresolveLinks();
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::OnSpeedChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // Speed goes in directly, while the direction and mix handlers only set targets for the node
    // to approach.
    static_cast<oCEntityCpntQuadDirTwoSpeedAnimatic*>(a_pThis)->m_oNode.m_fSpeedFactor = a_rValue.AsFloat();
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::OnDirectionChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* p = static_cast<oCEntityCpntQuadDirTwoSpeedAnimatic*>(a_pThis);
    p->m_oNode.GetSlow().m_fTargetDirection = p->m_oNode.GetFast().m_fTargetDirection = a_rValue.AsFloat();
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::OnMixChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntQuadDirTwoSpeedAnimatic*>(a_pThis)->m_oNode.m_fTargetMix = a_rValue.AsFloat();
}
