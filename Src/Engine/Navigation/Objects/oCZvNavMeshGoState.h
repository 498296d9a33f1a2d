#pragma once

#include "Engine/World/GameObjects/States/oIGoState.h"

// The saved run-time condition of a tiled navigation-mesh object: whether
// its mesh is enabled.
class oCZvNavMeshGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCZvNavMeshGoState);

public:
    static constexpr std::uint32_t ClassId = 0x0BCA9980;

    oMETA_CLASS_VIRTUALS()
    // The label "NavMesh Go state" and the reflected switch.
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bIsEnabled = false;
};
