/*
 * Stores, loads and plays an animation blended from four directional clips, steered by a direction
 * value and a speed value. The settings read several stored layouts and resolve the clips;
 * resolving links binds both values and, if a skinned skeleton and an animation node are there,
 * hands clips, loop flag, speed and turn rate to the blend node. From then on the listeners'
 * handlers write changes straight into that node, until the links are dropped.
 */
#include "Engine/Entities/Visual/oCEntityCpntQuadDirAnimatic.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntQuadDirAnimaticSettings, oCEntityCpntQuadDirAnimaticSettings::ClassId,
                            oIEntityCpntAnimaticNodeSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntQuadDirAnimatic, oCEntityCpntQuadDirAnimatic::ClassId,
                            oIEntityCpntAnimaticNode, oEMetaRoute::Virtual)

void oCEntityCpntQuadDirAnimaticSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Quad dir animatic"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntQuadDirAnimaticSettings::oCEntityCpntQuadDirAnimaticSettings()
{
    m_oDirection.m_oDefaultValue.SetFloat(0.0f);
    m_oSpeed.m_oDefaultValue.SetFloat(1.0f);
    SetQuadPickerOwners();
}

void oCEntityCpntQuadDirAnimaticSettings::SetQuadPickerOwners()
{
    SetAnimNodePickerOwners();
    m_oDirection.m_pOwner = this;
    m_oSpeed.m_pOwner = this;
}

bool oCEntityCpntQuadDirAnimaticSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // Up to version 3 the layout differs in three places: the leading node parts, a blend duration
    // after the speed, and a timeline after the clips. All are read by position, so each check
    // must stay where it stands.
    const bool bOld = !bWriting && uVersion <= 3;
    if (!SerializeNodeParts(s, bOld))
        return false;
    if (!s.SerializeObject(&m_oDirection, nullptr))
        return false;
    // Files of version 0 or 1 hold no speed and keep the default of 1.0.
    if ((bWriting || uVersion >= 2) && !s.SerializeObject(&m_oSpeed, nullptr))
        return false;
    if (bOld && !s.SerializeFloat(&m_fBlendDuration, nullptr))
        return false;
    if (!s.SerializeBool(&m_bLoop, nullptr))
        return false;
    if (!bWriting && uVersion <= 1)
    {
        // Read only to step over it; without this the turn rate or the clips would be read from
        // the wrong place.
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if ((bWriting || uVersion >= 1) && !s.SerializeFloat(&m_fTurnRate, nullptr))
        return false;
    if (!oTSerializeArray(s, m_arAnimations, nullptr))
        return false;
    if (bOld && !s.SerializeObject(&m_oTimeline, nullptr))
        return false;
    if ((bWriting || uVersion >= 5) && !s.SerializeFloat(&m_fUnused, nullptr))
        return false;
    SetQuadPickerOwners();
    return true;
}

oIMetaClass* oCEntityCpntQuadDirAnimaticSettings::GetCpntMetaClass() const
{
    return oCEntityCpntQuadDirAnimatic::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntQuadDirAnimaticSettings::CreateCpnt() const
{
    return new oCEntityCpntQuadDirAnimatic(this);
}

void oCEntityCpntQuadDirAnimaticSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntAnimaticNodeSettings::SetOwner(a_pOwner);
    SetQuadPickerOwners();
    // Skips empty references and those that already have their resource, so calling this again
    // does not resolve a clip twice.
    for (oCTResourceRef<oCAnimation>& rRef : m_arAnimations)
        if (!rRef.IsEmpty() && !rRef.GetResource())
            rRef.Resolve();
    m_oDirection.ResolveRefs();
    m_oSpeed.ResolveRefs();
}

void oCEntityCpntQuadDirAnimaticSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oDirection.ReleaseRefs();
    m_oSpeed.ReleaseRefs();
    for (oCTResourceRef<oCAnimation>& rRef : m_arAnimations)
        rRef.ReleaseResource();
    oIEntityCpntAnimaticNodeSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

bool oCEntityCpntQuadDirAnimatic::WillReachEnd(float a_fDelta) const
{
    // A looping clip has no end to reach.
    if (Settings().m_bLoop)
        return false;
    const oCAnimPlayNode& rPlay = m_oNode.GetPlayNode(0);
    // Tells whether the next step gets to the end: with duration 2.0, time 1.8 and speed 1.5, a
    // delta of 0.2 gives 0.3 + 1.8 = 2.1, so true. Play node 0 answers for the whole blend, as it
    // does in GetTime.
    return rPlay.GetDuration() <= rPlay.m_fSpeed * a_fDelta + rPlay.GetTime();
}

void oCEntityCpntQuadDirAnimatic::SetTime(float a_fTime)
{
    oIEntityCpntAnimaticNode::SetTime(a_fTime);
    // The base part and the blend node each keep a time; both are set so that they stay in step.
    m_oNode.SetTime(a_fTime);
}

void oCEntityCpntQuadDirAnimatic::BlendIn()
{
    oIEntityCpntAnimaticNode::BlendIn();
    // With current and target equal there is no turn left to make, so the blend starts in the
    // wanted direction instead of swinging round from an old one.
    m_oNode.m_fCurrentDirection = m_oNode.m_fTargetDirection = m_oDirectionListener.GetFloat();
    m_oNode.ApplyDirection();
}

void oCEntityCpntQuadDirAnimatic::_ResolveLinks()
{
    oIEntityCpntAnimaticNode::_ResolveLinks();
    const oCEntityCpntQuadDirAnimaticSettings& r = Settings();
    m_oDirectionListener.BindWithHandler(m_pEntity, this, &OnDirectionChanged, r.m_oDirection);
    m_oSpeedListener.BindWithHandler(m_pEntity, this, &OnSpeedChanged, r.m_oSpeed);
    // Taken from the listener at once, so the target is right even if the value does not change
    // after binding.
    m_oNode.m_fTargetDirection = m_oDirectionListener.GetFloat();
    // Cleared first, so that resolving again without a skeleton does not keep the result of an
    // earlier setup.
    m_bSetUp = false;
    const oCSkeleton* pSkeleton = GetSkinnedSkeleton();
    // The graphic object is used only after a skeleton has been found.
    if (pSkeleton && m_pGraphicObject->GetAnimNode())
    {
        m_oNode.BindSkeleton(pSkeleton);
        // The array order is fixed: 0 front, 1 back, 2 left, 3 right. An entry without a loaded
        // resource is passed on as it is.
        m_oNode.SetAnimations(r.m_arAnimations[0].GetResource(), r.m_arAnimations[1].GetResource(),
                              r.m_arAnimations[2].GetResource(), r.m_arAnimations[3].GetResource());
        for (std::uint32_t i = 0; i < 2; ++i)
        {
            // Both play nodes get the same loop flag and speed, since the blend's time is read
            // from the first alone.
            m_oNode.GetPlayNode(i).m_bLoop = r.m_bLoop;
            m_oNode.GetPlayNode(i).m_fSpeed = m_oSpeedListener.GetFloat();
        }
        m_oNode.m_fTurnRate = r.m_fTurnRate;
        m_bSetUp = true;
    }
}

void oCEntityCpntQuadDirAnimatic::_UnresolveLinks()
{
    for (oCEntityCpntValueListener* p : {&m_oDirectionListener, &m_oSpeedListener})
    {
        // The handler holds a raw pointer to this component, so it is cleared before the listener
        // is unbound.
        p->ClearHandler();
        p->Unbind();
    }
    oIEntityCpntAnimaticNode::_UnresolveLinks();
}

void oCEntityCpntQuadDirAnimatic::OnDirectionChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // Moves the target only; unlike BlendIn, it leaves the current direction for the node to turn.
    static_cast<oCEntityCpntQuadDirAnimatic*>(a_pThis)->m_oNode.m_fTargetDirection = a_rValue.AsFloat();
}

void oCEntityCpntQuadDirAnimatic::OnSpeedChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* p = static_cast<oCEntityCpntQuadDirAnimatic*>(a_pThis);
    // Writes both play nodes together, so one never runs at a different speed from the other.
    p->m_oNode.GetPlayNode(0).m_fSpeed = p->m_oNode.GetPlayNode(1).m_fSpeed = a_rValue.AsFloat();
}
