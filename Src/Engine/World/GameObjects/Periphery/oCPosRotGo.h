#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// The base of game objects placed by a stored position and rotation (no
// parent, no scale). The object is static: its world transform is the
// stored one, which the world getters answer; the world setters do nothing
// (only SetPosition and SetRotation, which change what the level saves, move
// it). Kinds that move while the game runs derive from oCDynPosRotGo. The
// rotation is a unit quaternion; setters store what they are given.
class oCPosRotGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCPosRotGo);

public:
    static constexpr std::uint32_t ClassId = 0x53BFEE;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPosRotGo() = default;

    // The game object's part, then the position (three floats) and the
    // rotation (x, y, z, w).
    bool Serialize(oISerializer& a_rSerializer) override;
    // After the base's renames, a stored class named "oCPosRotGO" is read as
    // this one.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }
    oCVec3 GetWorldPosition() const override { return m_v3Position; }
    oCQuaternion GetWorldRotation() const override { return m_qRotation; }

    // The position plus a_rv3Point turned by the rotation, from the stored
    // fields: with u the rotation's vector part and w its scalar,
    // t = u x v, result = p + v + 2 w t + 2 u x t.
    oCVec3 LocalPointToWorld(const oCVec3& a_rv3Point) const;

protected:
    oCVec3 m_v3Position;
    oCQuaternion m_qRotation;
};
