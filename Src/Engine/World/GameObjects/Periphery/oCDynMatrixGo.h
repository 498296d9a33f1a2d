#pragma once

#include "Engine/World/GameObjects/Periphery/oCMatrixGo.h"

// A matrix game object that may move while the game runs: beside the stored
// matrix and rotation it keeps current ones, which the world accessors
// answer and set. They are reset to the stored ones at GameRegister (after
// the base), at GameStart (after the base) and at GameStop (before the
// base); a read copies nothing, so until the first registration the current
// ones are the identity. SetRotation writes the stored rotation and rows,
// then copies the whole stored transform into the current one.
class oCDynMatrixGo : public oCMatrixGo
{
    oMETA_CLASS_DECLARE(oCDynMatrixGo);

public:
    static constexpr std::uint32_t ClassId = 0x53BFF6;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDynMatrixGo() = default;

    void GameRegister() override;
    void GameStart() override;
    void GameStop() override;

    // Elements 12-14 of both matrices.
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    oCVec3 GetWorldPosition() const override { return m_m4CurrentMatrix.GetRow(3); }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_m4CurrentMatrix.SetRow(3, a_rv3Position); }
    oCQuaternion GetWorldRotation() const override { return m_qCurrentRotation; }
    // The current rotation, then the current matrix's rows 0-2 from it.
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override;

    const oCMatrix4& GetCurrentMatrix() const { return m_m4CurrentMatrix; }
    // The stored matrix and rotation into the current ones.
    void ResetCurrent();

protected:
    oCMatrix4 m_m4CurrentMatrix;
    oCQuaternion m_qCurrentRotation;
};
