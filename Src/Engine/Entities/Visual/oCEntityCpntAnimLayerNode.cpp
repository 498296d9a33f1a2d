/*
 * Blends a layer animation over a base animation, by one weight or with a weight per bone, through
 * a shared lerp node. The settings part reads several stored layouts and keeps the pickers' owner
 * links set. At run time, resolving links picks the two child nodes, feeds them to the lerp and
 * binds the weight listeners, whose handlers then write the lerp's weights. Blend and update calls
 * are passed on to both children. The children are either both set or both null, and with none the
 * node forwards nothing.
 */
#include "Engine/Entities/Visual/oCEntityCpntAnimLayerNode.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <algorithm>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimLayerNodeSettings, oCEntityCpntAnimLayerNodeSettings::ClassId,
                            oIEntityCpntAnimNodeSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimLayerNode, oCEntityCpntAnimLayerNode::ClassId, oIEntityCpntAnimNode,
                            oEMetaRoute::Virtual)

namespace
{
// Limits a weight to 0 to 1: 1.7 gives 1 and -0.2 gives 0. NaN fails the first comparison and so
// gives 0 as well.
float ClampWeight(float a_fValue)
{
    return a_fValue > 0.0f ? (a_fValue < 1.0f ? a_fValue : 1.0f) : 0.0f;
}
} // namespace

void oCEntityCpntAnimLayerNodeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Anim layer node"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntAnimLayerNodeSettings::oCEntityCpntAnimLayerNodeSettings()
    : m_oBaseNode(this, oIEntityCpntAnimNodeSettings::GetStaticMetaClass()),
      m_oLayerNode(this, oIEntityCpntAnimNodeSettings::GetStaticMetaClass())
{
    m_oWeightBool.m_oDefaultValue.SetBool(true);
    m_oWeightFloat.m_oDefaultValue.SetFloat(1.0f);
    SetLayerPickerOwners();
}

// The two weight pickers get no owner in the constructor's initializer list, so they depend on
// this call. It is repeated after a read and on SetOwner, so the links point at this object
// whatever happened to the pickers in between.
void oCEntityCpntAnimLayerNodeSettings::SetLayerPickerOwners()
{
    SetAnimNodePickerOwners();
    m_oBaseNode.m_pOwner = this;
    m_oLayerNode.m_pOwner = this;
    m_oWeightBool.m_pOwner = this;
    m_oWeightFloat.m_pOwner = this;
}

bool oCEntityCpntAnimLayerNodeSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // True when writing, or when the file is at least the given version. The order of reads is the
    // stored order: a version 4 file holds the base part, graphic object, blend duration, both
    // nodes, mask flag and name, bone weights, a float to drop and the bone names.
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || uVersion >= a_uVersion; };
    if (!oIEntityCpntAnimNodeSettings::Serialize(s))
        return false;
    // Files up to version 4 store the blend duration, and from version 1 the graphic object before
    // it, at this point; neither is written here any more.
    if (!bWriting && uVersion <= 4)
    {
        if (uVersion >= 1 && !s.SerializeObject(&m_oGraphicObject, nullptr))
            return false;
        if (!s.SerializeFloat(&m_fBlendDuration, nullptr))
            return false;
    }
    if (!s.SerializeObject(&m_oBaseNode, nullptr) || !s.SerializeObject(&m_oLayerNode, nullptr) ||
        !s.SerializeBool(&m_bUseBoneMask, nullptr) || !s.SerializeString(&m_sBoneMaskName, nullptr))
        return false;
    if (From(3) && !oTSerializeVector(s, m_vfBoneWeights, nullptr))
        return false;
    if (!bWriting && uVersion >= 2 && uVersion <= 4)
    {
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (From(4))
    {
        if (!oTSerializeVector(s, m_vsBoneNames, nullptr))
            return false;
    }
    else
    {
        // Files below version 4 have no bone names, so blank ones are made, one per weight, to
        // keep the two lists the same length.
        m_vsBoneNames.Clear();
        m_vsBoneNames.InsertDefault(0, m_vfBoneWeights.Count());
    }
    if (From(6) &&
        (!s.SerializeBool(&m_bWeightFromBool, nullptr) || !s.SerializeFloat(&m_fWeightBlendDuration, nullptr) ||
         !s.SerializeObject(&m_oWeightBool, nullptr) || !s.SerializeObject(&m_oWeightFloat, nullptr)))
        return false;
    SetLayerPickerOwners();
    return true;
}

oIMetaClass* oCEntityCpntAnimLayerNodeSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAnimLayerNode::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAnimLayerNodeSettings::CreateCpnt() const
{
    return new oCEntityCpntAnimLayerNode(this);
}

void oCEntityCpntAnimLayerNodeSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // Owner links are set before the references are resolved; ClearOwner releases the references
    // before the base part lets go of the owner.
    oIEntityCpntAnimNodeSettings::SetOwner(a_pOwner);
    SetLayerPickerOwners();
    m_oWeightBool.ResolveRefs();
    m_oWeightFloat.ResolveRefs();
}

void oCEntityCpntAnimLayerNodeSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oWeightBool.ReleaseRefs();
    m_oWeightFloat.ReleaseRefs();
    oIEntityCpntAnimNodeSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntAnimLayerNode::_ResolveLinks()
{
    oIEntityCpntAnimNode::_ResolveLinks();
    const oCEntityCpntAnimLayerNodeSettings& r = Settings();
    // Reset first, so that links resolved a second time keep no mask from the previous skeleton
    // when one of the tests below fails.
    m_oLerp.m_bPerBone = false;
    m_oLerp.m_vfBoneWeights.clear();
    if (r.m_bUseBoneMask)
        if (const oCSkeleton* pSkeleton = GetSkinnedSkeleton())
            if (pSkeleton->GetBoneCount() == r.m_vfBoneWeights.Count())
            {
                m_oLerp.m_bPerBone = true;
                m_oLerp.m_vfBoneWeights.assign(r.m_vfBoneWeights.Data(),
                                               r.m_vfBoneWeights.Data() + r.m_vfBoneWeights.Count());
            }

    // A name hash of 0 means no node was picked, and the pointer is then null without asking the
    // resolver.
    m_pBase = r.m_oBaseNode.GetEffectiveName().GetHash() != 0
                  ? oResolveEntityCpntPicker<oIEntityCpntAnimNode>(r.m_oBaseNode, m_pEntity)
                  : nullptr;
    m_pLayer = r.m_oLayerNode.GetEffectiveName().GetHash() != 0
                   ? oResolveEntityCpntPicker<oIEntityCpntAnimNode>(r.m_oLayerNode, m_pEntity)
                   : nullptr;
    // Two of the three the same, or an input that reaches this node again
    // through its own children (a loop the blendable calls would run round
    // without end): no inputs.
    if (!m_pBase || !m_pLayer || m_pBase == m_pLayer || m_pBase == this || m_pLayer == this ||
        WouldReach(m_pBase, this) || WouldReach(m_pLayer, this))
    {
        // Both are cleared even if one was valid, which keeps the rule that the pair is complete
        // or absent. The calls below rely on it, and the lerp must not keep inputs this node does
        // not drive.
        m_pBase = m_pLayer = nullptr;
        m_oLerp.SetInputs(nullptr, nullptr);
    }
    else
        m_oLerp.SetInputs(m_pBase->GetAnimNode(), m_pLayer->GetAnimNode());

    // A duration of 0 or less: the weight takes its target at once.
    m_oLerp.m_fRate = r.m_fWeightBlendDuration > 0.0f ? 1.0f / r.m_fWeightBlendDuration
                                                       : std::numeric_limits<float>::infinity();
    // Bound after the lerp has its inputs and rate, so a handler called from here on finds it set
    // up.
    m_oBoolListener.BindWithHandler(m_pEntity, this, &OnBoolChanged, r.m_oWeightBool);
    m_oFloatListener.BindWithHandler(m_pEntity, this, &OnFloatChanged, r.m_oWeightFloat);
}

void oCEntityCpntAnimLayerNode::_UnresolveLinks()
{
    // Each handler is cleared before its listener is unbound, leaving unbinding no way to call
    // into this node. The lerp's inputs belong to the child nodes, so they are dropped together
    // with the pointers.
    m_oBoolListener.ClearHandler();
    m_oBoolListener.Unbind();
    m_oFloatListener.ClearHandler();
    m_oFloatListener.Unbind();
    m_pBase = m_pLayer = nullptr;
    m_oLerp.SetInputs(nullptr, nullptr);
    oIEntityCpntAnimNode::_UnresolveLinks();
}

void oCEntityCpntAnimLayerNode::OnBoolChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // Moves the target only, and the current weight follows at the lerp's rate. A blend duration
    // of 0.25 s gives a rate of 4 per second, so going from 0 to 1 takes a quarter of a second.
    static_cast<oCEntityCpntAnimLayerNode*>(a_pThis)->m_oLerp.m_fTargetWeight = a_rValue.AsBool() ? 1.0f : 0.0f;
}

void oCEntityCpntAnimLayerNode::OnFloatChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* p = static_cast<oCEntityCpntAnimLayerNode*>(a_pThis);
    // Current and target are set together, so a float value takes effect without a blend; 1.5 is
    // stored as 1 in both.
    p->m_oLerp.m_fCurrentWeight = p->m_oLerp.m_fTargetWeight = ClampWeight(a_rValue.AsFloat());
}

void oCEntityCpntAnimLayerNode::BlendIn()
{
    oIEntityCpntBlendable::BlendIn();
    // The float value is clamped here as on every later change.
    const float fWeight = Settings().m_bWeightFromBool ? (m_oBoolListener.GetBool() ? 1.0f : 0.0f)
                                                       : ClampWeight(m_oFloatListener.GetFloat());
    // Starting with current equal to target avoids a weight ramp at blend in, even if the bool
    // changed while the node was not playing.
    m_oLerp.m_fCurrentWeight = m_oLerp.m_fTargetWeight = fWeight;
    if (m_pBase && m_pLayer)
    {
        m_pBase->BlendIn();
        m_pLayer->BlendIn();
    }
}

// Runs in the reverse order of BlendIn: children first, this node's own part last. A caller must
// allow for this node being destroyed on return.
void oCEntityCpntAnimLayerNode::BlendOut()
{
    if (m_pBase && m_pLayer)
    {
        // A child's blend out stops its timeline, whose blocs may despawn
        // the entity (this node goes with it).
        const oCLifeGuard oAlive(GetLife());
        m_pBase->BlendOut();
        if (!oAlive.IsAlive())
            return;
        m_pLayer->BlendOut();
        if (!oAlive.IsAlive())
            return;
    }
    oIEntityCpntBlendable::BlendOut();
}

void oCEntityCpntAnimLayerNode::OnAnimUpdated(const oSTime& a_rTime)
{
    // The base is updated before the layer, and without a complete pair there is nothing to pass
    // on.
    if (m_pBase && m_pLayer)
    {
        m_pBase->OnAnimUpdated(a_rTime);
        m_pLayer->OnAnimUpdated(a_rTime);
    }
}
