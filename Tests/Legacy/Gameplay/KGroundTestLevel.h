#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// A flat ground at height y over [x0, x1] x [z0, z1] in the level-wide
// sector, for the gameplay tests: a collision service is made and put in
// the registry (*a_ppCollision; the caller destroys it through the factory
// and takes it out of the registry), the ground is read by a_rLoader and
// the service finds it. With a_bDynamic a moving ground (12, 19) of those
// ground flags that follows no node. With a_fSlopeX the ground falls by
// that much per unit of x (its height is y - a_fSlopeX x).
inline void KLoadTestGround(KLevelSectorTable& a_rLevel, CKSrvCollision** a_ppCollision,
                            std::unique_ptr<CKLoadingManager>& a_rLoader, float a_fX0, float a_fZ0, float a_fX1,
                            float a_fZ1, float a_fY, bool a_bDynamic = false, std::uint16_t a_uGroundFlags = 0,
                            float a_fSlopeX = 0.0f)
{
    *a_ppCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, 2));
    ASSERT_NE(nullptr, *a_ppCollision);
    oGetLegacyYellowPages()->SetCollisionService(*a_ppCollision);
    oSLegacyBox oBox;
    oBox.m_aMin[0] = a_fX0 - 1.0f;
    const float fDrop = a_fSlopeX * (a_fX1 - a_fX0 > 0.0f ? std::max(std::abs(a_fX0), std::abs(a_fX1)) : 0.0f);
    oBox.m_aMin[1] = a_fY - 50.0f - fDrop;
    oBox.m_aMin[2] = a_fZ0 - 1.0f;
    oBox.m_aMax[0] = a_fX1 + 1.0f;
    oBox.m_aMax[1] = a_fY + 50.0f + fDrop;
    oBox.m_aMax[2] = a_fZ1 + 1.0f;
    std::vector<oSLegacyClassRecords> vClasses(2);
    oSLegacyMesh oGround = oLegacyFlatGround(a_fX0, a_fZ0, a_fX1, a_fZ1, a_fY);
    oGround.m_uGroundFlags = a_uGroundFlags;
    for (auto& rVertex : oGround.m_vVertices)
        rVertex[1] -= a_fSlopeX * rVertex[0];
    const std::uint16_t uClass = a_bDynamic ? 19 : 18;
    vClasses[0] = {12, uClass, 1, 1, 0, {a_bDynamic ? oLegacyDynamicGroundData(oGround) : oLegacyGroundData(oGround)}};
    vClasses[1] = {12, 66, 1, 2, 0, {oLegacyMeshKlusterData(oBox, {oLegacyRef(12, uClass)}, {}, {})}};
    a_rLoader = std::make_unique<CKLoadingManager>();
    const std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, vClasses);
    KMemBytes oBytes(vFile);
    ASSERT_EQ(1, a_rLoader->ImportLevelFile(&oBytes.m_oFile, 1));
    a_rLevel.m_vSectors[0].m_pFirst = a_rLoader->ResolveObjectRef(oLegacyRef(12, 66));
    a_rLevel.m_uFlags = IKLevelSectors::GroundsChanged;
    (*a_ppCollision)->UpdateKlusters();
    a_rLevel.m_uFlags = 0;
}
