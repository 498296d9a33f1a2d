#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The hand-made sector table of the collision tests.
using KTestCollisionLevel = KLevelSectorTable;

// Loads level files of collision meshes and klusters with a loading
// manager of its own, with the hand-made level in the registry.
class KCollisionTest : public ::testing::Test
{
protected:
    static constexpr std::uint32_t Ground = 18;
    static constexpr std::uint32_t DynamicGround = 19;
    static constexpr std::uint32_t Wall = 20;
    static constexpr std::uint32_t DynamicWall = 21;
    static constexpr std::uint32_t Plain = 14;
    static constexpr std::uint32_t Kluster = 66;

    void SetUp() override
    {
        oRestoreLegacyCore();
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        CKMeshKluster::ClearGroundsChange();
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetLevel(nullptr);
        CKMeshKluster::ClearGroundsChange();
        m_pLoader.reset();
    }

    // Reads a level file of these classes; 1 or the loading manager's error.
    int LoadLevel(const std::vector<oSLegacyClassRecords>& a_rClasses)
    {
        m_pLoader = std::make_unique<CKLoadingManager>();
        const std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, a_rClasses);
        KMemBytes oBytes(vFile);
        return m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1);
    }
    template<class T>
    T* Object(std::uint32_t a_uClassId, std::uint32_t a_uIndex = 0) const
    {
        return m_pLoader ? dynamic_cast<T*>(m_pLoader->ResolveObjectRef(oLegacyRef(12, a_uClassId, a_uIndex))) : nullptr;
    }
    static oSLegacyClassRecords Class(std::uint32_t a_uClassId, std::vector<std::vector<std::uint8_t>> a_vObjects)
    {
        oSLegacyClassRecords o;
        o.m_uCategory = 12;
        o.m_uClassId = std::uint16_t(a_uClassId);
        o.m_uCapacity = std::uint16_t(a_vObjects.size());
        o.m_uMode = a_uClassId == Kluster ? 2 : 1;
        o.m_vObjects = std::move(a_vObjects);
        return o;
    }
    static oSLegacyBox Box(float a_fMinX, float a_fMinY, float a_fMinZ, float a_fMaxX, float a_fMaxY, float a_fMaxZ)
    {
        oSLegacyBox o;
        o.m_aMin[0] = a_fMinX;
        o.m_aMin[1] = a_fMinY;
        o.m_aMin[2] = a_fMinZ;
        o.m_aMax[0] = a_fMaxX;
        o.m_aMax[1] = a_fMaxY;
        o.m_aMax[2] = a_fMaxZ;
        return o;
    }
    // The first kluster as the level-wide sector's list, the klusters
    // brought up to date once (active grounds selected).
    void UseKlusters(int a_iSector = 0)
    {
        m_oLevel.m_vSectors[std::size_t(a_iSector)].m_pFirst = Object<CKMeshKluster>(Kluster);
        m_oLevel.m_uFlags = IKLevelSectors::GroundsChanged;
        m_oQueries.UpdateKlusters();
        m_oLevel.m_uFlags = 0;
    }

    KLevelSectorTable m_oLevel;
    std::unique_ptr<CKLoadingManager> m_pLoader;
    CKCollisionQueries m_oQueries;
};
