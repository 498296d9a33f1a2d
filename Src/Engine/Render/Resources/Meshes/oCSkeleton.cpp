/*
 * Holds a bone hierarchy with its bind poses, reads and writes it, and derives from it an
 * evaluation order, a bounding box and name look-ups. Bones refer to parents by index and reach
 * them through a back pointer to their skeleton, which AdoptBones must renew whenever the bone
 * array may have moved. Code that builds a skeleton by hand adds bones, sets parents and matrices,
 * then calls Rebuild; Serialize does the same work itself after checking the parent chains. The
 * mesh bone map at the end ties a mesh's bone names to skeleton indices for skinning.
 */
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <utility>

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCBone, oCBone::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSkeleton, oCSkeleton::ClassId, oIResource, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oISkeletonProcessor, oISkeletonProcessor::ClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCSkeleton> s_oSkeletonLibrary;

// The text after the first ':' (all of it without one).
void AfterFirstColon(const oCString& a_rs, const char*& a_rpText, uint32_t& a_ruLength)
{
    // The result points into a_rs and lives no longer than it does. For "a:b:c" the colon is at 1,
    // so the start is 2 and the length 5 - 2 = 3, giving "b:c".
    const char* p = a_rs.GetText();
    const void* pColon = std::memchr(p, ':', a_rs.Length());
    const uint32_t uStart = pColon ? uint32_t(static_cast<const char*>(pColon) - p) + 1 : 0;
    a_rpText = p + uStart;
    a_ruLength = a_rs.Length() - uStart;
}

// Whether every parent index is -1 or another bone's and every parent chain
// reaches a root. Each bone is walked up once: a walk stops at a bone known
// good, or finds its own path again (a cycle).
bool IsForest(const oCTVector<oCBone>& a_rvBones)
{
    const uint32_t uCount = a_rvBones.Count();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        // The range test comes first because the walk below uses parent indices as subscripts
        // unchecked. A bone that is its own parent is refused here, longer cycles by the walk.
        const int32_t iParent = a_rvBones[i].m_iParentIndex;
        if (iParent < -1 || iParent >= int32_t(uCount) || iParent == int32_t(i))
            return false;
    }
    // 0 not seen, 1 on the path being walked, 2 reaches a root.
    oCTVector<uint8_t> vState;
    vState.Resize(uCount);
    oCTVector<uint32_t> vPath;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        vPath.Clear();
        int32_t iBone = int32_t(i);
        while (iBone != -1 && vState[uint32_t(iBone)] == 0)
        {
            vState[uint32_t(iBone)] = 1;
            vPath.Add(uint32_t(iBone));
            iBone = a_rvBones[uint32_t(iBone)].m_iParentIndex;
        }
        // With parents {1, 2, 0} the walk from bone 0 marks 0, 1 and 2, then meets 0 again in
        // state 1: a cycle. Meeting state 2 instead means the rest of the chain has already been
        // proved to reach a root.
        if (iBone != -1 && vState[uint32_t(iBone)] == 1)
            return false;
        for (uint32_t uOnPath : vPath)
            vState[uOnPath] = 2;
    }
    return true;
}
} // namespace

// --- oCBone -------------------------------------------------------------------------

bool oCBone::Serialize(oISerializer& a_rSerializer)
{
    // The order of these calls is the stored form. A read that fails midway leaves the earlier
    // fields already replaced, which is why the skeleton reads its bones into a separate array.
    if (!a_rSerializer.SerializeString(&m_sName, nullptr) ||
        !a_rSerializer.SerializeString(&m_sSkinBindingName, nullptr) ||
        !oSerializeMatrix4(a_rSerializer, m_m4InverseBind) || !oSerializeMatrix4(a_rSerializer, m_m4ModelBind) ||
        !oSerializeMatrix4(a_rSerializer, m_m4LocalBind))
        return false;
    uint32_t uParent = static_cast<uint32_t>(m_iParentIndex);
    if (!a_rSerializer.SerializeUInt32(&uParent, nullptr))
        return false;
    // The parent index is taken as read; its range can only be checked once all bones are known,
    // in IsForest. The model and inverse bind matrices also stay as stored and are not recomputed.
    if (!a_rSerializer.IsWriting())
    {
        m_iParentIndex = static_cast<int32_t>(uParent);
        RefreshFromLocal();
    }
    return true;
}

void oCBone::RefreshFromLocal()
{
    // Both values are derived, so code that writes m_m4LocalBind directly leaves them stale;
    // SetLocalMatrix keeps them in step.
    m_qRotation.SetFromMatrix(m_m4LocalBind);
    m_v3Translation = m_m4LocalBind.GetTranslation();
}

const oCBone* oCBone::GetParent() const
{
    // The sign is tested before the cast, since -1 as unsigned would be a huge index. A bone not
    // yet adopted has no skeleton and so answers null even when its parent index is set.
    if (m_iParentIndex < 0 || !m_pSkeleton || uint32_t(m_iParentIndex) >= m_pSkeleton->GetBoneCount())
        return nullptr;
    return &m_pSkeleton->GetBone(uint32_t(m_iParentIndex));
}

bool oCBone::IsDescendantOf(const oCBone& a_rBone) const
{
    // In a sound hierarchy of n bones a chain has at most n - 1 ancestors, so this limit cuts only
    // cycles. Ancestors are compared by address: a_rBone must be the bone inside the skeleton, not
    // a copy.
    const uint32_t uSteps = m_pSkeleton ? m_pSkeleton->GetBoneCount() : 0;
    const oCBone* p = GetParent();
    for (uint32_t i = 0; p && i < uSteps; ++i, p = p->GetParent())
        if (p == &a_rBone)
            return true;
    return false;
}

void oCBone::SetLocalMatrix(const oCMatrix4& a_m4)
{
    // The model bind matrices of this bone and its descendants do not follow;
    // ComputeModelFromLocal has to be called for each of them.
    m_m4LocalBind = a_m4;
    RefreshFromLocal();
}

void oCBone::ComputeInverseBind()
{
    // Works from the model bind matrix as it is now, so that one must be final first.
    if (!m_m4InverseBind.TryInvert(m_m4ModelBind))
        m_m4InverseBind = m_m4ModelBind;
}

void oCBone::ComputeModelFromLocal()
{
    // Uses only the ancestors' local matrices, never their model matrices, so bones can be
    // computed in any order. With pure translations of 1 here, 2 in the parent and 3 in the root,
    // the result is 6.
    oCMatrix4 m4 = m_m4LocalBind;
    const uint32_t uSteps = m_pSkeleton ? m_pSkeleton->GetBoneCount() : 0;
    const oCBone* p = GetParent();
    for (uint32_t i = 0; p && i < uSteps; ++i, p = p->GetParent())
    {
        // Row vectors: what is below comes first.
        oCMatrix4 m4Next;
        // Multiply applies its second argument first, so this is m4 followed by the parent's local
        // matrix.
        m4Next.Multiply(p->m_m4LocalBind, m4);
        m4 = m4Next;
    }
    m_m4ModelBind = m4;
}

void oCBone::ComputeLocalFromModel()
{
    // Unlike ComputeModelFromLocal this reads the parent's model matrix, which must be up to date.
    // With translations, a model position of 5 under a parent at 3 gives a local one of 2.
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
    // This is a snapshot: it does not follow later changes to the bones or their parents until it
    // is built again.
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
    // Only a whole list replaces the bones.
    m_vBones.Clear();
    // AddBone gives each bone the parent index -1, so the result is a flat list of roots. The
    // order and bounds are left to the caller's Rebuild.
    m_vBones.SetCapacity(vsNames.Count());
    for (const oCString& rsName : vsNames)
        AddBone(rsName);
    return true;
}

void oCSkeleton::AdoptBones()
{
    // GetParent and the walks built on it work only through this pointer.
    for (oCBone& rBone : m_vBones)
        rBone.m_pSkeleton = this;
}

bool oCSkeleton::Serialize(oISerializer& a_rSerializer)
{
    // The bounds are written as they stand, not recomputed, so a skeleton changed in memory needs
    // Rebuild or ComputeBounds before it is saved.
    if (a_rSerializer.IsWriting())
        return oTSerializeVector(a_rSerializer, m_vBones, nullptr) &&
               oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Min) && oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Max);
    const uint32_t uMinor = a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The names-only 1.0 skeletons were written with a class table, and
    // without the bone class (which did not exist yet): a table that lists
    // classes but not the bone holds no bone object.
    if (uMinor == 0 && !a_rSerializer.GetClassTable().IsEmpty() && !a_rSerializer.FindClassEntry(oCBone::ClassId))
    {
        if (!ReadBoneNames(a_rSerializer))
            return false;
        Rebuild();
        return true;
    }
    // Read aside and taken only when the whole skeleton is sound.
    oCTVector<oCBone> vBones;
    oCBox3 b3Bounds;
    if (!oTSerializeVector(a_rSerializer, vBones, nullptr))
        return false;
    if (uMinor >= 1 &&
        (!oSerializeVec3(a_rSerializer, b3Bounds.m_v3Min) || !oSerializeVec3(a_rSerializer, b3Bounds.m_v3Max)))
        return false;
    // Every parent must be another bone of this skeleton, and every chain
    // must reach a root: what reads the hierarchy relies on both.
    if (!IsForest(vBones))
        return false;
    // From here nothing can fail, so the old content is replaced only by a checked hierarchy. The
    // bones were read outside the skeleton and need their back pointers before use.
    m_vBones = std::move(vBones);
    AdoptBones();
    m_oOrder.Build(*this);
    if (uMinor >= 1)
        m_b3Bounds = b3Bounds;
    else
        ComputeBounds();
    return true;
}

oCTResourcePtr<oCSkeleton> oSkeletonRefDynamic()
{
    // The library hands out the base type; pHolder keeps the resource held until pSkeleton has its
    // own hold on it.
    oCTResourcePtr<oIResource> pHolder;
    oCSkeleton::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCSkeleton> pSkeleton;
    pSkeleton.Assign(static_cast<oCSkeleton*>(pHolder.Get()));
    return pSkeleton;
}

void oCSkeleton::ResetContent()
{
    m_vBones.Clear();
    oIResource::ResetContent();
}

// The reference returned points into m_vBones, so the next AddBone may leave it dangling. Address
// bones by index while more are being added.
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
    // Model matrices are not recomputed here, yet the bounds are taken from them: after changing
    // local matrices, call ComputeModelFromLocal first. The parent chains are not checked either.
    AdoptBones();
    m_oOrder.Build(*this);
    ComputeBounds();
}

int32_t oCSkeleton::FindBone(const oCString& a_rsName) const
{
    // Compares full names, prefix included; among duplicates the lowest index wins.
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
    // The colon in the searched name picks the mode. "hip" finds a bone named "a:b:hip", while
    // "b:hip" is compared with the full name and does not.
    const bool bFull = std::memchr(a_rsName.GetText(), ':', uLength) != nullptr;
    for (uint32_t i = 0; i < m_vBones.Count(); ++i)
    {
        const char* pText = m_vBones[i].m_sName.GetText();
        uint32_t uBoneLength = m_vBones[i].m_sName.Length();
        if (!bFull)
            oNameAfterLastColon(m_vBones[i].m_sName, pText, uBoneLength);
        // Lengths are compared first, so memcmp never reads past the shorter text.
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

// With parents {-1, 0, 0, 1, 2, 3} the groups are the root 0, then 1 and 2, then 3, then 5, and
// last 4: the order is 0, 1, 2, 3, 5, 4. Siblings stand together, and bone 4 waits until
// everything below bone 1 is listed.
void oCSkeleton::BuildEvaluationOrder(oCTVector<int32_t>& a_rviOut) const
{
    const uint32_t uCount = m_vBones.Count();
    a_rviOut.Clear();
    a_rviOut.SetCapacity(uCount);
    // Filled in advance because the walk writes by index; bones it cannot reach leave zeros at the
    // end.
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
    // Each bone is put at the head of its list, so going from the last index down leaves the lists
    // ascending: for children 1 and 2, bone 2 goes in first and 1 before it. A bone with an
    // invalid parent joins no list, and its subtree is then not reached.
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
    // Without roots this first group is empty, its frame is popped at once and the walk ends.
    const uint32_t uRoots = AppendGroup(iFirstRoot);
    vStack.Add(oSFrame{uRoots, uNext});
    while (!vStack.IsEmpty())
    {
        // Adding to vStack may move its frames, so m_uAt is advanced before the push and rTop is
        // not used after it.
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
    // The box starts at a bone, not at the origin, which would otherwise be included: bones at x =
    // 5 and 7 give 5 to 7, not 0 to 7.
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

void oCSkeleton::ListBoneTree(oCTVector<oCString>& a_rvsOut, const oCString& a_rsIndent) const
{
    const uint32_t uCount = m_vBones.Count();
    // Children of each bone in index order (first child, next sibling); the
    // roots likewise. The walk keeps its own stack of {bone, depth}.
    oCTVector<int32_t> viFirst, viNext;
    viFirst.SetCapacity(uCount);
    viNext.SetCapacity(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        viFirst.Add(-1);
        viNext.Add(-1);
    }
    int32_t iFirstRoot = -1;
    // Runs downwards so that inserting at the head leaves siblings in ascending order.
    for (uint32_t i = uCount; i-- > 0;)
    {
        const int32_t iParent = m_vBones[i].m_iParentIndex;
        int32_t* piHead = iParent == -1 ? &iFirstRoot
                          : (iParent >= 0 && uint32_t(iParent) < uCount) ? &viFirst[uint32_t(iParent)]
                                                                          : nullptr;
        if (!piHead)
            continue;
        viNext[i] = *piHead;
        *piHead = int32_t(i);
    }
    struct oSFrame
    {
        int32_t m_iBone;
        uint32_t m_uDepth;
    };
    oCTVector<oSFrame> vStack;
    if (iFirstRoot != -1)
        vStack.Add(oSFrame{iFirstRoot, 0});
    while (!vStack.IsEmpty())
    {
        // Copied, not referenced, because the frame is removed at once and the pushes below may
        // reuse its place.
        const oSFrame oTop = vStack[vStack.Count() - 1];
        vStack.RemoveAt(vStack.Count() - 1);
        oCString sLine;
        for (uint32_t d = 0; d < oTop.m_uDepth; ++d)
            sLine.Append(a_rsIndent);
        sLine.Append(m_vBones[uint32_t(oTop.m_iBone)].m_sName);
        a_rvsOut.Add(sLine);
        // The next sibling waits below the children.
        if (viNext[uint32_t(oTop.m_iBone)] != -1)
            vStack.Add(oSFrame{viNext[uint32_t(oTop.m_iBone)], oTop.m_uDepth});
        if (viFirst[uint32_t(oTop.m_iBone)] != -1)
            vStack.Add(oSFrame{viFirst[uint32_t(oTop.m_iBone)], oTop.m_uDepth + 1});
    }
}

// --- oSMeshBoneMap ------------------------------------------------------------------

void oSMeshBoneMap::Clear()
{
    m_viSkeletonBoneOfMeshBone.Clear();
    m_viMeshBoneOfSkeletonBone.Clear();
}

bool oSMeshBoneMap::Build(const oSTriangleMesh& a_rMesh, const oCSkeleton& a_rSkeleton)
{
    Clear();
    const uint32_t uMeshBones = a_rMesh.m_vsBoneNames.Count();
    const uint32_t uBones = a_rSkeleton.GetBoneCount();
    m_viSkeletonBoneOfMeshBone.SetCapacity(uMeshBones);
    for (uint32_t i = 0; i < uMeshBones; ++i)
        m_viSkeletonBoneOfMeshBone.Add(-1);
    m_viMeshBoneOfSkeletonBone.SetCapacity(uBones);
    for (uint32_t i = 0; i < uBones; ++i)
        m_viMeshBoneOfSkeletonBone.Add(-1);
    bool bAll = true;
    for (uint32_t i = 0; i < uMeshBones; ++i)
    {
        const char* pKey = nullptr;
        uint32_t uKey = 0;
        AfterFirstColon(a_rMesh.m_vsBoneNames[i], pKey, uKey);
        bool bFound = false;
        // With no skeleton bones the loop body never runs, so the remainder below cannot divide by
        // zero.
        for (uint32_t j = 0; j < uBones && !bFound; ++j)
        {
            // Meshes that list their bones in skeleton order match at the first try. For mesh bone
            // 6 of 8 skeleton bones, j = 3 gives 9 % 8 = 1; the 64-bit sum cannot wrap.
            const uint32_t h = uint32_t((uint64_t(i) + j) % uBones);
            const char* pBone = nullptr;
            uint32_t uBone = 0;
            AfterFirstColon(a_rSkeleton.GetBone(h).m_sSkinBindingName, pBone, uBone);
            if (uBone == uKey && std::memcmp(pBone, pKey, uKey) == 0)
            {
                m_viSkeletonBoneOfMeshBone[i] = int32_t(h);
                // Two mesh bones with equal keys may reach the same skeleton bone; the later one
                // then overwrites this entry, while both keep their own forward entry.
                m_viMeshBoneOfSkeletonBone[h] = int32_t(i);
                bFound = true;
            }
        }
        bAll = bAll && bFound;
    }
    return bAll;
}

void oNameAfterLastColon(const oCString& a_rs, const char*& a_rpText, uint32_t& a_ruLength)
{
    // The result points into a_rs. For "a:b:hip" the last colon is at 3, so the start is 4 and the
    // length 3; a name ending in ':' gives length 0.
    const char* p = a_rs.GetText();
    uint32_t uStart = 0;
    for (uint32_t i = 0; i < a_rs.Length(); ++i)
        if (p[i] == ':')
            uStart = i + 1;
    a_rpText = p + uStart;
    a_ruLength = a_rs.Length() - uStart;
}
