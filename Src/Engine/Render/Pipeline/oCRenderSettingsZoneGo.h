#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCGoPtrList.h"

#include <cstdint>

// A box placed in a level that publishes the records of the render-settings
// objects it lists with a weight that follows the point of view (the game
// scene's current viewpoint): 1 inside the box, fading to 0 over the blend
// distance outside it (a negative distance fades inside it, 0 is a hard
// edge; slab mode fades only across the two faces perpendicular to local
// X). The zone contributes from GameStart to GameStop, through one user
// per listed object, on the main view's stack; without a main view it does
// nothing.
//
// Class version 1.1: size, blend distance, the list, the slab flag from
// minor 1.
class oCRenderSettingsZoneGo : public oCDynPosRotGo
{
    oMETA_CLASS_DECLARE(oCRenderSettingsZoneGo);

public:
    static constexpr std::uint32_t ClassId = 0x113A8D9D;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRenderSettingsZoneGo();
    oCRenderSettingsZoneGo(const oCRenderSettingsZoneGo&) = delete;
    oCRenderSettingsZoneGo& operator=(const oCRenderSettingsZoneGo&) = delete;
    ~oCRenderSettingsZoneGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // After the base: the frame and the box rebuilt, the list linked.
    void GameRegister() override;
    // After the base: the list resolved; user i gets listed object i as its
    // owner (none when it did not resolve).
    void OnPostGameRegister() override;
    // The list unlinked, the working placement reset, then the base.
    void GameUnregister() override;
    // After the base: outside, one detached user of weight 0 per listed
    // object, owned by the object it lists.
    void GameStart() override;
    // The weight at the current viewpoint through SetSettingsUsers: users
    // attach while it is above 0 and leave at 0.
    void GameUpdate(const oSTime& a_rTime) override;
    // The users detached and destroyed, outside, the working placement
    // reset, then the base.
    void GameStop() override;

    // Stored and working placement; the frame and the box follow.
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    // The world box around the placed box.
    void GetBounds(oCBox3& a_rOut) const override;
    // The box and, with a blend distance, the box grown by it (only along
    // local X in slab mode).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // Without a name of its own: the first listed object's name.
    void GetDisplayName(oCString& a_rOut) const override;

    // The frame from the working position and rotation, the box from the
    // size (centred, +- size / 2).
    void RebuildTransform();
    // The weight at a world point with the zone's current frame and box.
    float GetWeightAt(const oCVec3& a_rv3Point) const;
    // The weight rule: the point taken into the frame's axes (scale taken
    // out), then by the blend distance as the class comment says. 0 for a
    // degenerate frame or a result that is not a number.
    static float ComputeWeight(const oCMatrix4& a_rm4Frame, const oCVec3& a_rv3Size, float a_fBlendDistance,
                               bool a_bSlabMode, const oCVec3& a_rv3Point);

    const oCMatrix4& GetFrame() const { return m_m4World; }
    const oCVec3& GetBoxMin() const { return m_v3BoxMin; }
    const oCVec3& GetBoxMax() const { return m_v3BoxMax; }
    bool IsInside() const { return m_bInside; }
    oCTVector<oCRenderPipelineSettingsUser>& GetUsers() { return m_vUsers; }
    oCTGoPtrList<oCRenderSettingsGo>& GetSettingsObjects() { return m_lSettingsObjects; }

    oCVec3 m_v3Size{10.0f, 3.0f, 10.0f};
    float m_fBlendDistance = 2.0f;
    bool m_bSlabMode = false;

private:
    // Every user off its stack, then the vector holds a_uCount users (the
    // stack knows users by address, so none may be attached while the
    // vector moves).
    void DetachAndResizeUsers(std::uint32_t a_uCount);
    void PointUsersToTargets();

    oCTGoPtrList<oCRenderSettingsGo> m_lSettingsObjects;
    oCMatrix4 m_m4World;
    oCVec3 m_v3BoxMin{-5.0f, -1.5f, -5.0f};
    oCVec3 m_v3BoxMax{5.0f, 1.5f, 5.0f};
    bool m_bInside = false;
    oCTVector<oCRenderPipelineSettingsUser> m_vUsers;
};
