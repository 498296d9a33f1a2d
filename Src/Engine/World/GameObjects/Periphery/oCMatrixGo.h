#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// The base of game objects placed by a stored 4x4 matrix (rows x, y, z axes,
// row 3 the translation; rows may carry scale) and a rotation kept beside
// it, which GetRotation answers. Setting the position writes the
// translation; setting the rotation writes the quaternion and then the
// three axis rows from it (translation kept). The world accessors answer the
// stored ones; the world setters do nothing.
class oCMatrixGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCMatrixGo);

public:
    static constexpr std::uint32_t ClassId = 0x53BFF5;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMatrixGo() = default;

    // The game object's part, the sixteen elements ("value[]"), then the
    // rotation (x, y, z, w).
    bool Serialize(oISerializer& a_rSerializer) override;

    const oCVec3& GetPosition() const override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rqRotation) override;

    const oCMatrix4& GetMatrix() const { return m_m4Matrix; }

protected:
    oCMatrix4 m_m4Matrix;
    oCQuaternion m_qRotation;

private:
    mutable oCVec3 m_v3Position;
};
