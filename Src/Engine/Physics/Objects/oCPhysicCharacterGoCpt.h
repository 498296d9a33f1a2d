#pragma once

#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

class oCQuaternion;
class oCVec3;
class oIDynamicCapsule;
class oIPhysicCharacter;
class oIPhysicObject;
class oIPhysicWorld;
struct oSTime;

// "Character component": a walking body for its owner in the scene's
// physics world, made at GameStart and destroyed at GameStop. The body is
// the world's built-in character (steps, slopes, gravity and jumps are its
// own), or a dynamic capsule turning about y only, whose ground contact the
// component checks each frame in the scene's step of priority 40 (keyed by
// the class identifier). The owner drives it; the component reads no input.
// Main thread.
class oCPhysicCharacterGoCpt : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCPhysicCharacterGoCpt);

public:
    static constexpr std::uint32_t ClassId = 0x01671C45;
    static constexpr std::uint16_t VersionMinor = 5;
    static constexpr std::int32_t GroundCheckPriority = 40;
    // Below this the basic hero counts its body as standing.
    static constexpr float GroundedAirTime = 0.1f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPhysicCharacterGoCpt() = default;
    oCPhysicCharacterGoCpt(const oCPhysicCharacterGoCpt&) = delete;
    oCPhysicCharacterGoCpt& operator=(const oCPhysicCharacterGoCpt&) = delete;
    // Destroys a body still held.
    ~oCPhysicCharacterGoCpt() override;

    // The component's part, width, height, gravity, fall speed and step
    // height; group and mask as 32-bit integers in versions 1 to 4 only
    // (version 5 has the fixed dynamic filter); the built-in switch (2+), the
    // jump speed (3+), the slope (4+). The forward jump force is not saved.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Files of the old name "oCGoCptCharacter" are read as this class.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void GameStart() override;
    void GameStop() override;

    // The built-in character, else the capsule, else null.
    oIPhysicObject* GetBody() const;
    oIPhysicCharacter* GetCharacter() const { return m_pCharacter; }
    oIDynamicCapsule* GetCapsule() const { return m_pCapsule; }
    float GetAirTime() const { return m_fAirTime; }
    // (0, 0, 0) without a body.
    void GetFootPosition(oCVec3& a_rv3Feet) const;
    // Nothing without a body (as every driving operation).
    void SetFootPosition(const oCVec3& a_v3Feet);
    void SetRotation(const oCQuaternion& a_qRotation);
    // The capsule keeps its vertical speed.
    void SetWalkVelocity(const oCVec3& a_v3Velocity, float a_fSeconds);
    // The jump speed times a_fFactor upwards. The capsule gets it within one
    // step of a_fStep seconds as a force; a step of 0 or less (no step to
    // spread it over) sets its vertical speed instead.
    void Jump(float a_fStep, float a_fFactor);
    void SetGravityEnabled(bool a_bEnabled);
    bool IsGravityEnabled() const { return m_bGravityEnabled; }
    void SetCreateOnStart(bool a_bCreate) { m_bCreateOnStart = a_bCreate; }
    bool IsCreateOnStart() const { return m_bCreateOnStart; }
    const oCPhysicFilter& GetFilter() const { return m_oFilter; }

    // The capsule's ground check, run by the scene's step.
    void _GroundCheck(const oSTime& a_rTime);

    float m_fWidth = 0.4f;
    float m_fHeight = 1.8f;
    float m_fGravity = 29.4f;
    float m_fMaxSlope = 0.7853982f;
    float m_fFallSpeed = 0.4f;
    float m_fStepHeight = 1.0f;
    float m_fJumpUpSpeed = 5.0f;
    float m_fJumpForceForward = 5.0f;
    bool m_bUseBuiltInCharacter = true;

private:
    static oCPhysicFilter DynamicFilter() { return oCPhysicFilter(0x0002, 0xFFFF); }
    oIPhysicWorld* GetWorld() const;
    void DestroyBody();

    oCPhysicFilter m_oFilter = DynamicFilter();
    bool m_bGravityEnabled = true;
    bool m_bCreateOnStart = true;
    bool m_bScheduled = false;
    oIPhysicCharacter* m_pCharacter = nullptr;
    oIDynamicCapsule* m_pCapsule = nullptr;
    float m_fAirTime = 0.0f;
};
