#pragma once

#include "Engine/Entities/oCSteeringAngle.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// Shows the angular steering at work: while the game runs, a heading turns
// toward the object's own yaw with the object's angle settings, so turning
// the object in the editor shows how the heading follows. The drawing has
// a green unit line along the target heading and a red one along the
// current heading.
class oCSteeringTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCSteeringTestGo);

public:
    static constexpr std::uint32_t ClassId = 0x0CB0E0CB;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    // "Steering Test", version 1.0, the angle settings.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSteeringTestGo();
    oCSteeringTestGo(const oCSteeringTestGo&) = delete;
    oCSteeringTestGo& operator=(const oCSteeringTestGo&) = delete;

    // The placed object's part, then the angle settings.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Heading and target at the object's yaw, speed 0.
    void GameStart() override;
    // Target = the object's yaw, then one steering step of the frame time.
    void GameUpdate(const oSTime& a_rTime) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The yaw of the object's rotation (its forward axis about the
    // vertical), in [-pi, pi).
    float GetYaw() const;
    const oCSteeringAngle& GetSteeringAngle() const { return m_oSteeringAngle; }

    oCSteeringAngleSettings m_oSteeringAngleSettings;

private:
    oCSteeringAngle m_oSteeringAngle;
};
