#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/World/GameObjects/Periphery/oCGoBoneFollow.h"

class oIDebugDrawer;

// Moves an object onto a bone of another object's skeleton once a frame: a
// bone follow, a pointer to the attached object, which world-position axes
// and whether the rotation are taken from the bone, an offset in the bone's
// space (attach offset) and one applied in world space after it (follow
// offset). The embedding object calls Init with its owner interface, Link
// when it registers, Resolve in its post-registration pass, Unlink when it
// unregisters and Apply from its update while IsReady. Address-bound while
// linked. Not copyable through reflection.
class oCGoBoneAttach
{
    oMETA_CLASS_DECLARE(oCGoBoneAttach);

public:
    static constexpr std::uint32_t ClassId = 0x07283F25;
    static constexpr std::uint32_t Version = 3;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoBoneAttach() = default;
    oCGoBoneAttach(const oCGoBoneAttach&) = delete;
    oCGoBoneAttach& operator=(const oCGoBoneAttach&) = delete;

    void Init(oIGoPtrOwner* a_pOwner);
    void Link();
    void Resolve();
    void Unlink();
    void Clear();

    // The bone is valid and the attached object's pointer has a target.
    bool IsReady() const;
    // Places the attached object on the bone (only while IsReady): with the
    // rotation switch, the bone matrix with the attach offset gives position
    // and rotation (the follow rotation, when not the identity, turns it
    // further); without it, the bone position of the attach offset point.
    // The follow offset position is added. Axes whose switch is off keep the
    // object's current world position. Listeners hear the position flags,
    // then (with the rotation) the rotation flags. A listener may destroy
    // the embedding object or the attached one: Apply then stops.
    void Apply();
    // A line from the attached object to the bone while the bone is valid
    // and both objects are visible.
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;

    // Version word (3; none in files of format minor below 7, which read as
    // version 0), bone pointer, bone name, attached pointer; version 0 to 2
    // one bool b (every axis, rotation = !b); from 1 the attach position,
    // from 2 its rotation, from 3 the four switches and the follow offset.
    bool Serialize(oISerializer& a_rSerializer);

    oCGoBoneFollow m_oBone;
    oCTGoPtrImpl<oCGameObject> m_pAttached;
    bool m_bApplyX = true;
    bool m_bApplyY = true;
    bool m_bApplyZ = true;
    bool m_bApplyRotation = true;
    oCVec3 m_v3AttachOffset;
    oCQuaternion m_qAttachOffset;
    oCVec3 m_v3FollowOffset;
    oCQuaternion m_qFollowOffset;

private:
    oCLifeAnchor m_oLife;
};
