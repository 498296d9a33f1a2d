// The legacy collision meshes and mesh klusters read from arbitrary bytes:
// the input is split at each "\xFE\xFE\xFE\xFE" word into the records of a
// ground, a dynamic ground, a wall, a dynamic wall, a plain mesh and a
// kluster (12: 18, 19, 20, 21, 14, 66), which a level file built around
// them holds. A level that loads puts the kluster in the level-wide sector
// of a level of its own; the kluster pass, segment casts, sphere sweeps,
// ground probes, cylinder moves and border crossings then run over it, and
// every object is saved. A level that fails leaves nothing.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
std::vector<std::vector<std::uint8_t>> CollisionFuzzSplit(const std::uint8_t* a_pData, std::size_t a_uSize,
                                                          std::size_t a_uMost)
{
    std::vector<std::vector<std::uint8_t>> v(1);
    for (std::size_t i = 0; i < a_uSize; ++i)
    {
        if (v.size() < a_uMost && i + 4 <= a_uSize && std::memcmp(a_pData + i, "\xFE\xFE\xFE\xFE", 4) == 0)
        {
            v.emplace_back();
            i += 3;
            continue;
        }
        v.back().push_back(a_pData[i]);
    }
    v.resize(a_uMost);
    return v;
}

void CollisionFuzzSave(IKSerializable* a_pObject)
{
    if (!a_pObject)
        return;
    CFileInMem oRecord;
    oRecord.Init(0, 64);
    CKFileMem oFile;
    oFile.Open(&oRecord, 1, 0);
    a_pObject->Save(&oFile, 0);
    a_pObject->Save(&oFile, 4);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 8192)
        return 0;
    oRestoreLegacyCore();
    static const std::uint16_t s_aClasses[6] = {18, 19, 20, 21, 14, 66};
    const std::vector<std::vector<std::uint8_t>> vRecords = CollisionFuzzSplit(a_pData, a_uSize, 6);
    std::vector<oSLegacyClassRecords> vClasses;
    for (int i = 0; i < 6; ++i)
        vClasses.push_back({12, s_aClasses[i], 1, std::uint8_t(s_aClasses[i] == 66 ? 2 : 1), 0, {vRecords[std::size_t(i)]}});
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(1, 0, vClasses);
    CFileInMem oRecord;
    oRecord.Init(int(vLevel.size()), 0);
    std::memcpy(oRecord.m_pData, vLevel.data(), vLevel.size());
    oRecord.m_iUsed = int(vLevel.size());
    CKFileMem oFile;
    oFile.Open(&oRecord, 0, 0);
    CKLoadingManager oLoader;
    if (oLoader.ImportLevelFile(&oFile, 1) != 1)
    {
        if (oLoader.IsLevelLoaded())
            __builtin_trap();
        return 0;
    }
    KLevelSectorTable oLevel;
    oLevel.m_vSectors[0].m_pFirst = oLoader.ResolveObjectRef(oLegacyRef(12, 66));
    oLevel.m_uFlags = IKLevelSectors::GroundsChanged;
    CKYellowPages* pPages = oGetLegacyYellowPages();
    pPages->SetLevel(&oLevel);
    CKCollisionQueries oQueries;
    oQueries.UpdateKlusters();
    oQueries.UpdateKlusters();
    for (const KSegment& rSegment : {KSegment{{0.5f, 2, 0.5f}, {0, -4, 0}}, KSegment{{0.5f, 1, 0.5f}, {8, 0, 0}}})
    {
        CSSegmentHit oHit;
        if (oQueries.IntersectSegment(rSegment, oHit, 7) && oHit.m_pMesh && oHit.m_pTriangle)
        {
            CSGroundContact oContact;
            oContact.SetFromSegmentHit(rSegment, oHit);
        }
    }
    CSWallContact oPrimary, oSecondary;
    for (int i = 0; i < 2; ++i)
        oQueries.SweepSphereAgainstWalls({{1, 1, 0.5f}, {2, 0, 0}, 0.5f, std::uint8_t(i)}, oPrimary, oSecondary);
    CSGroundContact oGround;
    oQueries.ProbeGround({0.5f, 1.0f, 1}, oGround, {0.5f, 0.2f, 0.5f});
    oQueries.ProbeGround({0.5f, 1.0f, 0}, oGround, {0.5f, -0.2f, 0.5f});
    CSCylinderContact oCylinder;
    oQueries.MoveCylinder(0.5f, 2.0f, {{0.5f, 0, 0.5f}, {1, 0, 0.3f}}, oCylinder);
    oQueries.MoveCylinder(0.5f, 2.0f, {{0.5f, 0, 0.5f}, {0, 0, 0}}, oCylinder);
    CSEdgeCrossing oCrossing;
    oQueries.FindEdgeCrossing(2.0f, {{0.5f, 0, 0.5f}, {2, 0, 1}}, oCrossing, false, true);
    oQueries.SweepCylinder(0.5f, 2.0f, {{0.5f, 0, 0.5f}, {2, 0, 1}}, oCrossing);
    for (int i = 0; i < 6; ++i)
        CollisionFuzzSave(dynamic_cast<IKSerializable*>(oLoader.ResolveObjectRef(oLegacyRef(12, s_aClasses[i]))));
    pPages->SetLevel(nullptr);
    CKMeshKluster::ClearGroundsChange();
    return 0;
}
