#pragma once

#include "Engine/Physics/Objects/oCPhysicTerrainGoCpt.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// "Terrain Col": a placed terrain collision, its one component following
// the object's placement.
class oCPhysicTerrainGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCPhysicTerrainGo);

public:
    static constexpr std::uint32_t ClassId = 0x0EB88F24;
    static constexpr std::uint32_t RecomputeMethodId = 0x0EB88F25;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPhysicTerrainGo();
    oCPhysicTerrainGo(const oCPhysicTerrainGo&) = delete;
    oCPhysicTerrainGo& operator=(const oCPhysicTerrainGo&) = delete;
    ~oCPhysicTerrainGo() override;

    // The placed part, then the component as an object.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The component's world bounds.
    void GetBounds(oCBox3& a_rOut) const override;

    oCPhysicTerrainGoCpt& GetTerrainCpt() { return m_oTerrain; }
    const oCPhysicTerrainGoCpt& GetTerrainCpt() const { return m_oTerrain; }

    // --- Script methods -----------------------------------------------------
    void Sc_RecomputeHeightMapFromGo() { m_oTerrain.RecomputeHeightMapFromGo(); }

private:
    oCPhysicTerrainGoCpt m_oTerrain;
};
