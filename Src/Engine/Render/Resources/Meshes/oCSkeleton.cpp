#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "Common/Kernel/Math/oVectorSerialize.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCBone, oCBone::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSkeleton, oCSkeleton::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCSkeleton> s_oSkeletonLibrary;

// The text after the last ':' (all of it without one).
void AfterLastColon(const oCString& a_rs, const char*& a_rpText, uint32_t& a_ruLength)
{
    const char* p = a_rs.GetText();
    uint32_t uStart = 0;
    for (uint32_t i = 0; i < a_rs.Length(); ++i)
        if (p[i] == ':')
            uStart = i + 1;
    a_rpText = p + uStart;
    a_ruLength = a_rs.Length() - uStart;
}
} // namespace

// --- oCBone -------------------------------------------------------------------------

bool oCBone::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeString(&m_sName, nullptr) ||
        !a_rSerializer.SerializeString(&m_sSkinBindingName, nullptr) ||
        !oSerializeMatrix4(a_rSerializer, m_m4InverseBind) || !oSerializeMatrix4(a_rSerializer, m_m4ModelBind) ||
        !oSerializeMatrix4(a_rSerializer, m_m4LocalBind))
        return false;
    uint32_t uParent = static_cast<uint32_t>(m_iParentIndex);
    if (!a_rSerializer.SerializeUInt32(&uParent, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        m_iParentIndex = static_cast<int32_t>(uParent);
        RefreshFromLocal();
    }
    return true;
}

void oCBone::RefreshFromLocal()
{
    m_qRotation.SetFromMatrix(m_m4LocalBind);
    m_v3Translation = m_m4LocalBind.GetTranslation();
}

const oCBone* oCBone::GetParent() const
{
    if (m_iParentIndex < 0 || !m_pSkeleton || uint32_t(m_iParentIndex) >= m_pSkeleton->GetBoneCount())
        return nullptr;
    return &m_pSkeleton->GetBone(uint32_t(m_iParentIndex));
}

bool oCBone::IsDescendantOf(const oCBone& a_rBone) const
{
    const uint32_t uSteps = m_pSkeleton ? m_pSkeleton->GetBoneCount() : 0;
    const oCBone* p = GetParent();
    for (uint32_t i = 0; p && i < uSteps; ++i, p = p->GetParent())
        if (p == &a_rBone)
            return true;
    return false;
}

void oCBone::SetLocalMatrix(const oCMatrix4& a_m4)
{
    m_m4LocalBind = a_m4;
    RefreshFromLocal();
}

void oCBone::ComputeInverseBind()
{
    if (!m_m4InverseBind.TryInvert(m_m4ModelBind))
        m_m4InverseBind = m_m4ModelBind;
}

void oCBone::ComputeModelFromLocal()
{
    oCMatrix4 m4 = m_m4LocalBind;
    const uint32_t uSteps = m_pSkeleton ? m_pSkeleton->GetBoneCount() : 0;
    const oCBone* p = GetParent();
    for (uint32_t i = 0; p && i < uSteps; ++i, p = p->GetParent())
    {
        // Row vectors: what is below comes first.
        oCMatrix4 m4Next;
        m4Next.Multiply(p->m_m4LocalBind, m4);
        m4 = m4Next;
    }
    m_m4ModelBind = m4;
}

void oCBone::ComputeLocalFromModel()
{
    const oCBone* pParent = GetParent();
    if (!pParent)
        m_m4LocalBind = m_m4ModelBind;
    else
    {
        oCMatrix4 m4Inverse;
        if (!m4Inverse.TryInvert(pParent->m_m4ModelBind))
            m4Inverse = pParent->m_m4ModelBind;
        m_m4LocalBind.Multiply(m4Inverse, m_m4ModelBind);
    }
    RefreshFromLocal();
}

// --- oSSkeletonOrder ----------------------------------------------------------------

void oSSkeletonOrder::Build(const oCSkeleton& a_rSkeleton)
{
    a_rSkeleton.BuildEvaluationOrder(m_viEvaluationOrder);
    const uint32_t uCount = a_rSkeleton.GetBoneCount();
    m_viParents.Clear();
    m_viParents.SetCapacity(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
        m_viParents.Add(a_rSkeleton.GetBone(i).m_iParentIndex);
}

// --- oCSkeleton ---------------------------------------------------------------------

void oCSkeleton::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Skeleton"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCTLibrary<oCSkeleton>& oCSkeleton::GetLibrary()
{
    return s_oSkeletonLibrary;
}

bool oCSkeleton::ReadBoneNames(oISerializer& a_rSerializer)
{
    oCTVector<oCString> vsNames;
    if (!oTSerializeVector(a_rSerializer, vsNames, nullptr))
        return false;
    m_vBones.Clear();
    m_vBones.SetCapacity(vsNames.Count());
    for (const oCString& rsName : vsNames)
        AddBone(rsName);
    return true;
}

void oCSkeleton::AdoptBones()
{
    for (oCBone& rBone : m_vBones)
        rBone.m_pSkeleton = this;
}

bool oCSkeleton::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
        return oTSerializeVector(a_rSerializer, m_vBones, nullptr) &&
               oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Min) && oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Max);
    const uint32_t uMinor = a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor == 0)
    {
        if (!ReadBoneNames(a_rSerializer))
            return false;
        Rebuild();
        return true;
    }
    const bool bRead = oTSerializeVector(a_rSerializer, m_vBones, nullptr);
    AdoptBones();
    if (!bRead || !oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Min) ||
        !oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Max))
        return false;
    // Every parent must be another bone of this skeleton, and every chain
    // must reach a root: what reads the hierarchy relies on both.
    const uint32_t uCount = m_vBones.Count();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const int32_t iParent = m_vBones[i].m_iParentIndex;
        if (iParent < -1 || iParent >= int32_t(uCount) || iParent == int32_t(i))
            return false;
    }
    m_oOrder.Build(*this);
    oCTVector<uint8_t> vListed;
    vListed.SetCapacity(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
        vListed.Add(0);
    uint32_t uListed = 0;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const int32_t iBone = m_oOrder.m_viEvaluationOrder[i];
        if (vListed[uint32_t(iBone)] == 0)
        {
            vListed[uint32_t(iBone)] = 1;
            ++uListed;
        }
    }
    return uListed == uCount;
}

void oCSkeleton::ResetContent()
{
    m_vBones.Clear();
    oIResource::ResetContent();
}

oCBone& oCSkeleton::AddBone(const oCString& a_rsName)
{
    m_vBones.Add(oCBone());
    oCBone& rBone = m_vBones[m_vBones.Count() - 1];
    rBone.SetName(a_rsName);
    // Growing the array may have moved the bones: every one is told again.
    AdoptBones();
    return rBone;
}

void oCSkeleton::Rebuild()
{
    AdoptBones();
    m_oOrder.Build(*this);
    ComputeBounds();
}

int32_t oCSkeleton::FindBone(const oCString& a_rsName) const
{
    for (uint32_t i = 0; i < m_vBones.Count(); ++i)
        if (m_vBones[i].m_sName == a_rsName)
            return int32_t(i);
    return -1;
}

int32_t oCSkeleton::FindBoneIndex(const oCString& a_rsName) const
{
    const uint32_t uLength = a_rsName.Length();
    if (uLength == 0)
        return -1;
    const bool bFull = std::memchr(a_rsName.GetText(), ':', uLength) != nullptr;
    for (uint32_t i = 0; i < m_vBones.Count(); ++i)
    {
        const char* pText = m_vBones[i].m_sName.GetText();
        uint32_t uBoneLength = m_vBones[i].m_sName.Length();
        if (!bFull)
            AfterLastColon(m_vBones[i].m_sName, pText, uBoneLength);
        if (uBoneLength == uLength && std::memcmp(pText, a_rsName.GetText(), uLength) == 0)
            return int32_t(i);
    }
    return -1;
}

int32_t oCSkeleton::GetRootBoneIndex() const
{
    for (uint32_t i = 0; i < m_vBones.Count(); ++i)
        if (m_vBones[i].m_iParentIndex == -1)
            return int32_t(i);
    return -1;
}

void oCSkeleton::BuildEvaluationOrder(oCTVector<int32_t>& a_rviOut) const
{
    const uint32_t uCount = m_vBones.Count();
    a_rviOut.Clear();
    a_rviOut.SetCapacity(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
        a_rviOut.Add(0);
    // Children of each bone in index order, as a linked list (first child,
    // next sibling); the roots likewise.
    oCTVector<int32_t> viFirst, viNext;
    viFirst.SetCapacity(uCount);
    viNext.SetCapacity(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        viFirst.Add(-1);
        viNext.Add(-1);
    }
    int32_t iFirstRoot = -1;
    for (uint32_t i = uCount; i-- > 0;)
    {
        const int32_t iParent = m_vBones[i].m_iParentIndex;
        int32_t* piHead = nullptr;
        if (iParent == -1)
            piHead = &iFirstRoot;
        else if (iParent >= 0 && uint32_t(iParent) < uCount)
            piHead = &viFirst[uint32_t(iParent)];
        else
            continue;
        viNext[i] = *piHead;
        *piHead = int32_t(i);
    }
    // Each call lists one bone's children as a group, then goes into each
    // of them in turn: the groups come depth first. The walk keeps its own
    // stack of {next entry to go into, end of its group}, so deep chains
    // take no call stack.
    uint32_t uNext = 0;
    auto AppendGroup = [&](int32_t iChild) {
        const uint32_t uStart = uNext;
        for (; iChild != -1 && uNext < uCount; iChild = viNext[uint32_t(iChild)])
            a_rviOut[uNext++] = iChild;
        return uStart;
    };
    struct oSFrame
    {
        uint32_t m_uAt;
        uint32_t m_uEnd;
    };
    oCTVector<oSFrame> vStack;
    const uint32_t uRoots = AppendGroup(iFirstRoot);
    vStack.Add(oSFrame{uRoots, uNext});
    while (!vStack.IsEmpty())
    {
        oSFrame& rTop = vStack[vStack.Count() - 1];
        if (rTop.m_uAt == rTop.m_uEnd)
        {
            vStack.RemoveAt(vStack.Count() - 1);
            continue;
        }
        const int32_t iBone = a_rviOut[rTop.m_uAt++];
        const uint32_t uStart = AppendGroup(viFirst[uint32_t(iBone)]);
        if (uStart != uNext)
            vStack.Add(oSFrame{uStart, uNext});
    }
}

void oCSkeleton::ComputeBounds()
{
    if (m_vBones.IsEmpty())
    {
        m_b3Bounds = oCBox3{oCVec3(), oCVec3()};
        return;
    }
    const oCVec3 v3First = m_vBones[0].m_m4ModelBind.GetTranslation();
    m_b3Bounds = oCBox3{v3First, v3First};
    for (const oCBone& rBone : m_vBones)
        m_b3Bounds.Grow(rBone.m_m4ModelBind.GetTranslation());
}

void oCSkeleton::GetBindPose(oCTVector<oCMatrix4>& a_rvOut) const
{
    a_rvOut.Clear();
    a_rvOut.SetCapacity(m_vBones.Count());
    for (const oCBone& rBone : m_vBones)
        a_rvOut.Add(rBone.m_m4ModelBind);
}
