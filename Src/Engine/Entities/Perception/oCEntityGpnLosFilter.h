#pragma once

#include "Engine/Entities/Perception/oCLosTraversers.h"
#include "Engine/Entities/Perception/oIEntityGpnFilter.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"

#include <cstdint>

// The stored line-of-sight filter (class 0x124B6217, "Gpn Detector Los
// Filter", 1.0): the enabled picker, then the locator of the point sight is
// tested from. Older files name it "oCGpnDetectorLosFilterSettings".
class oCEntityGpnLosFilterSettings : public oIEntityGpnFilterSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnLosFilterSettings);

public:
    static constexpr std::uint32_t ClassId = 0x124B6217;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnLosFilterSettings() = default;
    oCEntityGpnLosFilterSettings(const oCEntityGpnLosFilterSettings& a_rOther)
        : oIEntityGpnFilterSettings(a_rOther), m_oLocator(a_rOther.m_oLocator)
    {
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void SetOwner(oIEntityCpntSettings* a_pOwner) override;
    void ResolveRefs() override;
    void ReleaseRefs() override;
    oIEntityGpnFilter* CreateFilter(oCEntity* a_pEntity) const override;

    oCEntity3dLocatorSettings m_oLocator;
};

// Refuses a candidate whose sight line to the origin, seen from above (X
// and Z only, from the candidate's node towards the origin), crosses an
// occluder segment of the scene's line-of-sight context. Without such a
// context every candidate passes.
class oCEntityGpnLosFilter : public oIEntityGpnFilter
{
public:
    ~oCEntityGpnLosFilter() override { Unbind(); }

    void Bind(oCEntity* a_pEntity, const oIEntityGpnFilterSettings* a_pSettings) override;
    void Unbind() override;
    bool Accept(oCEntityCpntGpn* a_pCandidate) override;
    // A white marker at the origin (the colour and offset are not used).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                   float a_fOffsetZ) override;

    bool IsAttached() const { return m_pTree != nullptr; }
    oCVec3 GetOrigin() const;

private:
    oCEntity3dLocator m_oLocator;
    oCLosRayCastTraverser m_oRayCast;
    oCBasicQuadTree2* m_pTree = nullptr;
};
