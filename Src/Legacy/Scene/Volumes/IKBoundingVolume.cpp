/*
 * Saves, reloads and measures the collision volumes. A derived Save or Load runs its base class's
 * first and then handles its own fields, so the two sides must keep the same field order, or later
 * fields are read from the wrong bytes. Loading stops at the first short read with 0 and leaves
 * the fields already read in place. The moving sphere stores no motion: it works it out from
 * successive world positions of its frame.
 */
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Scene/KSceneRecords.h"

namespace
{
// The number pairs repeat each class's category and ClassId and must stay in step with the header.
// The two abstract bases have no entry.
const CKTClassRegistration<CKDynBSphereProjectile> s_oProjectileSphereRegistration(11, 6);
const CKTClassRegistration<CKDynamicAABB> s_oDynamicBoxRegistration(11, 7);
const CKTClassRegistration<CKBoundingSphere> s_oSphereRegistration(11, 14);
const CKTClassRegistration<CKDynamicBoundingSphere> s_oDynamicSphereRegistration(11, 15);
const CKTClassRegistration<CKAABB> s_oBoxRegistration(11, 17);
const CKTClassRegistration<CKOBB> s_oOrientedBoxRegistration(11, 18);
const CKTClassRegistration<CKAACylinder> s_oCylinderRegistration(11, 24);

bool VolumeReadVector(IKFile* a_pFile, GfxVector3& a_rVector)
{
    float af[3] = {};
    // The result is counted in bytes: three 4-byte floats make 12. On a short read the caller's
    // vector keeps its old value.
    if (a_pFile->ReadValues(af, 4, 3) != 12)
        return false;
    a_rVector = GfxVector3{af[0], af[1], af[2]};
    return true;
}

void VolumeWriteVector(IKFile* a_pFile, const GfxVector3& a_rVector)
{
    const float af[3] = {a_rVector.x, a_rVector.y, a_rVector.z};
    a_pFile->WriteValues(af, 4, 3);
}
} // namespace

int IKBoundingVolume::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        return 1;
    // Without a registry or a saving manager nothing is registered, and the result is still 1.
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    return 1;
}

void IKBoundingVolume::SaveVolumeRecord(IKFile* a_pFile)
{
    SaveLeafRecord(a_pFile);
    // A sphere handed out at run time is saved as free.
    constexpr std::uint8_t uRunTime = FlagKept | FlagPooled | FlagTaken;
    // All three bits must be set, a mask of 0x16. Flags 0x7E pass, so 0x7A is written with a null
    // owner; flags 0x06 lack the taken bit and are written unchanged with their owner. The volume
    // in memory is not altered.
    const bool bFree = (m_uVolumeFlags & uRunTime) == uRunTime;
    KSceneWriteValue(a_pFile, std::uint8_t(bFree ? m_uVolumeFlags & ~FlagPooled : m_uVolumeFlags));
    KSceneWriteValue(a_pFile, m_uKindCode);
    KSceneWriteValue(a_pFile, m_uKindMask);
    KSceneWriteValue(a_pFile, m_fRadius);
    KSceneWriteRef(a_pFile, bFree ? nullptr : m_pOwner);
}

int IKBoundingVolume::LoadVolumeRecord(IKFile* a_pFile)
{
    if (!LoadLeafRecord(a_pFile))
        return 0;
    // Flags and kind code are one 2-byte read.
    std::uint8_t auFlagsAndCode[2] = {};
    if (a_pFile->ReadValues(auFlagsAndCode, 1, 2) != 2)
        return 0;
    m_uVolumeFlags = auFlagsAndCode[0];
    m_uKindCode = auFlagsAndCode[1];
    // The && chain fixes the reading order and skips the remaining fields after a failure.
    return KSceneReadValue(a_pFile, m_uKindMask) && KSceneReadValue(a_pFile, m_fRadius) &&
                   KSceneReadRef(a_pFile, m_pOwner)
               ? 1
               : 0;
}

int IKBoundingVolume::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    SaveVolumeRecord(a_pFile);
    return 1;
}

int IKBoundingVolume::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    return LoadVolumeRecord(a_pFile);
}

int IKBoundingBox::Save(IKFile* a_pFile, int a_iKind)
{
    IKBoundingVolume::Save(a_pFile, a_iKind);
    VolumeWriteVector(a_pFile, m_vHalfExtents);
    return 1;
}

int IKBoundingBox::Load(IKFile* a_pFile, int a_iKind)
{
    return IKBoundingVolume::Load(a_pFile, a_iKind) && VolumeReadVector(a_pFile, m_vHalfExtents) ? 1 : 0;
}

// Any axis other than 0 or 1 is treated as z. With the centre at x = 10 and a half extent of 2,
// axis 0 gives 8 here and 12 from GetMax.
float CKAABB::GetMin(int a_iAxis) const
{
    const GfxVector3 v = GetPosition();
    switch (a_iAxis)
    {
    case 0:
        return v.x - m_vHalfExtents.x;
    case 1:
        return v.y - m_vHalfExtents.y;
    default:
        return v.z - m_vHalfExtents.z;
    }
}

float CKAABB::GetMax(int a_iAxis) const
{
    const GfxVector3 v = GetPosition();
    switch (a_iAxis)
    {
    case 0:
        return v.x + m_vHalfExtents.x;
    case 1:
        return v.y + m_vHalfExtents.y;
    default:
        return v.z + m_vHalfExtents.z;
    }
}

int CKDynamicAABB::Save(IKFile* a_pFile, int a_iKind)
{
    CKAABB::Save(a_pFile, a_iKind);
    VolumeWriteVector(a_pFile, m_vDisplacement);
    return 1;
}

int CKDynamicAABB::Load(IKFile* a_pFile, int a_iKind)
{
    // The displacement is read only once the whole box record has been read.
    return CKAABB::Load(a_pFile, a_iKind) && VolumeReadVector(a_pFile, m_vDisplacement) ? 1 : 0;
}

int CKDynamicBoundingSphere::Load(IKFile* a_pFile, int a_iKind)
{
    const int iLoaded = CKBoundingSphere::Load(a_pFile, a_iKind);
    m_vDisplacement = GfxVector3{0.0f, 0.0f, 0.0f};
    // Starting both positions at the frame's position keeps the first refresh from measuring a
    // jump from the origin. This is done even when the record failed to load.
    m_vPrevious = m_vCurrent = GetPosition();
    return iLoaded;
}

void CKDynamicBoundingSphere::RefreshMotion()
{
    const GfxVector3 v = GetPosition();
    // The old current position must be copied and measured against before it is replaced. With
    // current x = 3 and the frame now at 5, previous becomes 3, displacement 2 and current 5.
    m_vPrevious = m_vCurrent;
    m_vDisplacement = GfxVector3{v.x - m_vCurrent.x, v.y - m_vCurrent.y, v.z - m_vCurrent.z};
    m_vCurrent = v;
}

void CKDynamicBoundingSphere::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    CSGLeaf::Traverse(a_pAccumulators, a_pTime);
    if (TracksMotion())
        RefreshMotion();
}

void CKDynamicBoundingSphere::PlaceAt(const GfxVector3& a_rPoint)
{
    // The frame itself is not moved. The next refresh measures from this point to the frame's
    // world position: placed at x = 10 with the frame at 12, it gives a displacement of 2.
    m_uVolumeFlags |= FlagTracksMotion | FlagMoving;
    m_vDisplacement = GfxVector3{0.0f, 0.0f, 0.0f};
    m_vPrevious = m_vCurrent = a_rPoint;
}

int CKAACylinder::Save(IKFile* a_pFile, int a_iKind)
{
    IKBoundingVolume::Save(a_pFile, a_iKind);
    // This radius is separate from the m_fRadius already written in the volume record.
    KSceneWriteValue(a_pFile, m_fCylinderRadius);
    KSceneWriteValue(a_pFile, m_fHalfHeight);
    return 1;
}

int CKAACylinder::Load(IKFile* a_pFile, int a_iKind)
{
    return IKBoundingVolume::Load(a_pFile, a_iKind) && KSceneReadValue(a_pFile, m_fCylinderRadius) &&
                   KSceneReadValue(a_pFile, m_fHalfHeight)
               ? 1
               : 0;
}
