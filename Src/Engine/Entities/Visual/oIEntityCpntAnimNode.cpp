/*
 * Holds what animation node components share: reading the common settings, finding the linked
 * components and starting the node. The settings name the links through pickers, _ResolveLinks
 * turns these into plain pointers, and _UnresolveLinks drops them. Activation uses the resolved
 * pointers: it computes a start time, sets it and hands the node to its player, so links have to
 * be resolved before it. WouldReach is a separate check on the blend tree that the nodes form.
 */
#include "Engine/Entities/Visual/oIEntityCpntAnimNode.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntAnimNodeSettings, oIEntityCpntAnimNodeSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntAnimNode, oIEntityCpntAnimNode::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oIEntityCpntAnimNodeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Anim Node"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIEntityCpntAnimNodeSettings::oIEntityCpntAnimNodeSettings()
    : m_oGraphicObject(this, oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass(), true),
      m_oAnimaticPlayer(this, oCEntityCpntAnimPlayerSettings::GetStaticMetaClass()),
      m_oAnimaticStartTimeRef(this, oIEntityCpntAnimNodeSettings::GetStaticMetaClass())
{
    TakeClassDefaults();
}

// Run at the end of a read, so the pickers point back at these settings whatever was read into
// them.
void oIEntityCpntAnimNodeSettings::SetAnimNodePickerOwners()
{
    m_oGraphicObject.m_pOwner = this;
    m_oAnimaticPlayer.m_pOwner = this;
    m_oAnimaticStartTimeRef.m_pOwner = this;
}

bool oIEntityCpntAnimNodeSettings::SerializeComponentBase(oISerializer& a_rSerializer)
{
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // The component base's own default (false) holds only for files that
    // store the flag; older animation nodes auto-deactivate.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(oIEntityCpntSettings::ClassId).m_uMinor < 6)
        m_bAutoDeactivate = true;
    return true;
}

bool oIEntityCpntAnimNodeSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!SerializeComponentBase(s))
        return false;
    if ((bWriting || uVersion >= 1) &&
        (!s.SerializeObject(&m_oGraphicObject, nullptr) || !s.SerializeObject(&m_oAnimaticPlayer, nullptr) ||
         !s.SerializeObject(&m_oAnimaticStartTimeRef, nullptr)))
        return false;
    if ((bWriting || uVersion >= 2) && !s.SerializeBool(&m_bRandomStartTime, nullptr))
        return false;
    // The tests follow the stored order, not the order of versions: a version 1 file has this
    // float right after the pickers, a version 2 file has the random start flag between them.
    if ((bWriting || uVersion >= 1) && !s.SerializeFloat(&m_fBlendDuration, nullptr))
        return false;
    SetAnimNodePickerOwners();
    return true;
}

// --- runtime -----------------------------------------------------------------

bool oIEntityCpntAnimNode::WouldReach(const oIEntityCpntBlendable* a_pFrom, const oIEntityCpntBlendable* a_pTarget,
                                      std::uint32_t a_uDepth)
{
    if (!a_pFrom)
        return false;
    // The depth limit also ends the recursion when the children form a loop. A chain that comes to
    // depth 64 answers true even if the target is not in it.
    if (a_pFrom == a_pTarget || a_uDepth >= MaxTreeDepth)
        return true;
    // A child need only be a blendable; one that is not an animation node has no children to ask
    // and ends its branch.
    const auto* pNode = dynamic_cast<const oIEntityCpntAnimNode*>(a_pFrom);
    if (!pNode)
        return false;
    for (std::uint32_t i = 0; i < pNode->GetChildCount(); ++i)
        if (WouldReach(pNode->GetChild(i), a_pTarget, a_uDepth + 1))
            return true;
    return false;
}

oIEntityCpntAnimNode* oIEntityCpntAnimNode::ResolvePicker(const oCEntityCpntPicker& a_rPicker, const oCEntity* a_pEntity)
{
    if (!a_pEntity || (!a_rPicker.m_bMandatory && a_rPicker.GetEffectiveName().GetHash() == 0))
        return nullptr;
    // The search is made with this class's meta class, which is what allows the static cast.
    return static_cast<oIEntityCpntAnimNode*>(
        a_pEntity->FindCpnt(GetStaticMetaClass(), a_rPicker.GetEffectiveName().GetHash(), false));
}

void oIEntityCpntAnimNode::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oIEntityCpntAnimNodeSettings& r = AnimNodeSettings();
    m_pGraphicObject = nullptr;
    if (m_pEntity && r.m_oGraphicObject.GetEffectiveName().GetHash() != 0)
        m_pGraphicObject = oResolveEntityCpntPicker<oCEntityCpnt3dGraphicObject>(r.m_oGraphicObject, m_pEntity);
    else if (m_pEntity)
        for (oIEntityCpnt* pCpnt : m_pEntity->GetCpnts())
            if ((m_pGraphicObject = dynamic_cast<oCEntityCpnt3dGraphicObject*>(pCpnt)) != nullptr)
                break;
    m_pPlayer = r.m_oAnimaticPlayer.GetEffectiveName().GetHash() != 0
                    ? oResolveEntityCpntPicker<oCEntityCpntAnimPlayer>(r.m_oAnimaticPlayer, m_pEntity)
                    : nullptr;
    m_pStartTimeRef = r.m_oAnimaticStartTimeRef.GetEffectiveName().GetHash() != 0
                          ? oResolveEntityCpntPicker<oIEntityCpntAnimNode>(r.m_oAnimaticStartTimeRef, m_pEntity)
                          : nullptr;
}

void oIEntityCpntAnimNode::_UnresolveLinks()
{
    m_pGraphicObject = nullptr;
    m_pPlayer = nullptr;
    m_pStartTimeRef = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

const oCSkeleton* oIEntityCpntAnimNode::GetSkinnedSkeleton() const
{
    // IsAnimated has to be tested first: the static cast below holds only for the skinned kind.
    if (!m_pGraphicObject || !m_pGraphicObject->IsAnimated() || !m_pGraphicObject->GetGraphicObject())
        return nullptr;
    return static_cast<const oCAnimGraphic3dObject*>(m_pGraphicObject->GetGraphicObject())->GetSkeleton();
}

float oIEntityCpntAnimNode::ComputeStartTime() const
{
    // The reference wins over the random start; its time is read as it stands at this moment.
    if (m_pStartTimeRef)
        return m_pStartTimeRef->GetTime();
    if (m_pSettings && AnimNodeSettings().m_bRandomStartTime)
        return float(oRand() % 1000) * 0.001f * GetDuration();
    return 0.0f;
}

void oIEntityCpntAnimNode::_OnActivate()
{
    oIEntityCpnt::_OnActivate();
    // Set before the node is handed over, so that Play already finds the start time. Without a
    // player this is all that activation adds to the base.
    SetTime(ComputeStartTime());
    if (m_pPlayer)
        m_pPlayer->Play(this, AnimNodeSettings().m_fBlendDuration);
}
