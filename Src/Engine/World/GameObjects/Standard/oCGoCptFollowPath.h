#pragma once

#include "Engine/Scene/oCLine3d.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

// The follow-path component: moves a point along its polyline at a
// constant speed, once, looping or back and forth, and keeps that point.
// A run starts at distance 0 moving forward at each registration. Without
// loop the point stops at the end; ping-pong needs loop.
class oCGoCptFollowPath : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptFollowPath);

public:
    static constexpr std::uint32_t ClassId = 3931749;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    // The path (0, 0, 0), (1, 0, 0), (0, 1, 0).
    oCGoCptFollowPath();
    oCGoCptFollowPath(const oCGoCptFollowPath&) = delete;

    // The component's part, the path, ping-pong, speed, loop.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The run from the path's start.
    void GameRegister() override;
    void GameUpdate(const oSTime& a_rTime) override;
    bool WantsGameUpdate() const override { return true; }

    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float a_fSpeed) { m_fSpeed = a_fSpeed; }
    bool GetLoop() const { return m_bLoop; }
    void SetLoop(bool a_bLoop) { m_bLoop = a_bLoop; }
    bool GetPingPong() const { return m_bPingPong; }
    void SetPingPong(bool a_bPingPong) { m_bPingPong = a_bPingPong; }

    const oCVec3& GetCurrentPoint() const { return m_v3Current; }
    float GetDistance() const { return m_fDistance; }
    float GetDirection() const { return m_fDirection; }

    oCLine3d m_oPath;

private:
    float m_fSpeed = 2.0f;
    bool m_bLoop = true;
    bool m_bPingPong = true;
    oCVec3 m_v3Current;
    float m_fLength = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDirection = 1.0f;
};
