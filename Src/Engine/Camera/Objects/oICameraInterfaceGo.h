#pragma once

#include "Engine/World/GameObjects/oCGameObject.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaEnumGlue.h"

#include <cstdint>

class oCCamera;
class oIDebugDrawer;

// How a camera object applies its target offset: along the world axes,
// turned by the target's current rotation, or not at all. Stored as a
// signed 32-bit number; a load refuses any other value. Reflected as
// "Camera Offset Mode" (class 0x0D59CFB9), value v with the identifier
// 0x0D59CFBA + v.
struct oECameraGoOffsetMode
{
    enum EType : std::int32_t
    {
        World = 0,
        TargetLocal = 1,
        CameraLocal = 2,
    };
    static constexpr std::int32_t Count = 3;
};
oMETA_ENUM_DECLARE(oECameraGoOffsetMode::EType);

// The base of every game object that can be the camera of a scene: the
// scene's camera context asks it for its camera record, tells it when it
// becomes or stops being the frame camera, and when a staging selected it.
class oICameraInterfaceGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oICameraInterfaceGo);

public:
    static constexpr std::uint32_t ClassId = 0x10A08144;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    // Files written before this interface stood between the camera classes
    // and the game object store "oCGameObject" in its place: that entry is
    // read as this interface, and the current game-object class after it,
    // which then has no entry of its own, passes unchecked.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // Fills the record with the camera's parameters.
    virtual void ComputeCameraParams(oCCamera& a_rCamera) = 0;
    virtual void SetCameraActive(bool a_bActive) = 0;
    virtual void OnCameraSelected() {}
    // The editor gizmo: the class's marker at the placed position, then,
    // when the object is visible, a 16:9 frustum from the eye towards the
    // target (field of view in radians): with the given planes when asked
    // for full frusta (either of the options' first two flags, a_bFull or
    // a_bHighlighted), else a small one from 0.2 to 1; in the options'
    // colour when highlighted, else blue.
    virtual void DrawCameraGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions,
                                 const oCVec3& a_v3Eye, const oCVec3& a_v3Target, float a_fFieldOfView,
                                 float a_fNear, float a_fFar, bool a_bHighlighted, bool a_bFull);
};

// The smallest concrete camera: a placed position and rotation with their
// run-time copies, which the life cycle resets to the placed ones. It
// computes nothing by itself.
class oCBasicCameraGo : public oICameraInterfaceGo
{
    oMETA_CLASS_DECLARE(oCBasicCameraGo);

public:
    static constexpr std::uint32_t ClassId = 0x10A18F07;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    // After the object part: the placed position (3 floats), then the placed
    // rotation (4 floats x, y, z, w).
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameStart() override;
    void GameStop() override;
    // Also makes the scene's camera context forget it.
    void GameUnregister() override;

    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rPosition) override { m_v3Position = a_rPosition; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rRotation) override { m_qRotation = a_rRotation; }
    const oCVec3& GetCurrentPosition() const { return m_v3CurrentPosition; }
    void SetCurrentPosition(const oCVec3& a_rPosition) { m_v3CurrentPosition = a_rPosition; }
    const oCQuaternion& GetCurrentRotation() const { return m_qCurrentRotation; }
    void SetCurrentRotation(const oCQuaternion& a_rRotation) { m_qCurrentRotation = a_rRotation; }

    void ComputeCameraParams(oCCamera&) override {}
    void SetCameraActive(bool) override {}

protected:
    void ResetCurrent()
    {
        m_v3CurrentPosition = m_v3Position;
        m_qCurrentRotation = m_qRotation;
    }

    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRotation;
    oCVec3 m_v3CurrentPosition{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qCurrentRotation;
};

// Makes the camera context of the object's scene forget the camera (every
// camera class calls it when it unregisters).
void oForgetSceneCamera(oICameraInterfaceGo& a_rCamera);
