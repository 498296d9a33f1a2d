#pragma once

#include "Engine/Scene/oCLine3d.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The editor's line test object ("3D line test"): one polyline, ten points
// on the unit circle of the horizontal plane at first. Not copyable.
class oCLine3dTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCLine3dTestGo);

public:
    static constexpr std::uint32_t ClassId = 952;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Point k = (sin(k x 0.62831855), 0, cos(k x 0.62831855)), k = 0 to 9
    // (the polyline is not closed).
    oCLine3dTestGo();
    oCLine3dTestGo(const oCLine3dTestGo&) = delete;
    oCLine3dTestGo& operator=(const oCLine3dTestGo&) = delete;

    // The placed object's part, then the polyline.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCLine3d m_oWorldLine;
};
