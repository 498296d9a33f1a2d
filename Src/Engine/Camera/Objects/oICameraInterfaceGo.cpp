/*
 * Holds what camera objects share: reflection set-up, the editor gizmo, and the basic camera's
 * stored position and rotation with its lifecycle. The basic camera calls ResetCurrent after a
 * successful read and at every lifecycle step, so the current state starts over from there each
 * time. On unregistering it also has the scene's camera context forget it.
 */
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/World/GameObjects/oIGameAtom.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oICameraInterfaceGo, oICameraInterfaceGo::ClassId, oCGameObject,
                            oEMetaRoute::Virtual)

namespace
{
const char* const s_apszCameraOffsetModes[] = {"World", "TargetLocal", "CameraLocal"};

void RegisterCameraOffsetModes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oECameraGoOffsetMode", "Camera Offset Mode", 0x0D59CFBA,
                           s_apszCameraOffsetModes);
}
} // namespace

oMETA_ENUM_DEFINE(oECameraGoOffsetMode::EType, 0x0D59CFB9, &RegisterCameraOffsetModes)
    oMETA_CLASS_DEFINE_CONCRETE(oCBasicCameraGo, oCBasicCameraGo::ClassId, oICameraInterfaceGo,
                                oEMetaRoute::Virtual)

        void oICameraInterfaceGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera Interface"));
    a_pClass->SetVersion(1, 0);
}

bool oICameraInterfaceGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base's own renaming is tried only when this replacement reports nothing done.
    return oGoReplaceStoredClass(a_rContext, "oCGameObject", "oICameraInterfaceGo", "oICameraInterfaceGo", 1) ||
           oCGameObject::FixupClassName(a_rContext);
}

void oICameraInterfaceGo::DrawCameraGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions,
                                          const oCVec3& a_v3Eye, const oCVec3& a_v3Target,
                                          float a_fFieldOfView, float a_fNear, float a_fFar,
                                          bool a_bHighlighted, bool a_bFull)
{
    const oCColor cColor = a_bHighlighted ? a_rOptions.m_cColor : oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    // Only the object's own position is checked here, since the label needs it; the eye and target
    // are checked by oDrawCameraFrustum.
    if (!oCameraDrawFinite(GetPosition()))
        return;
    // The marker: the class's name where an editor shows its icon.
    a_rDrawer.DrawLabel(GetMetaClass()->GetDisplayName().GetText(), GetPosition(), 1.0f, cColor);
    // A hidden camera keeps its label and loses only the frustum.
    if (!IsVisible())
        return;
    const bool bFull =
        a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0 || a_bFull || a_bHighlighted;
    // Without a reason for the full view, a short stub from 0.2 to 1 shows the direction and the
    // field of view, whatever the camera's real planes are.
    const float fNear = bFull ? a_fNear : 0.2f, fFar = bFull ? a_fFar : 1.0f;
    // The direction may have any length, and an eye on its target falls back to the z axis. Up is
    // the world's, so a rolled camera is drawn level.
    oDrawCameraFrustum(a_rDrawer, a_v3Eye, a_v3Target - a_v3Eye, oCVec3(0.0f, 1.0f, 0.0f), a_fFieldOfView, fNear,
                       fFar, cColor);
}

// Does nothing when no context is found for the camera's scene.
void oForgetSceneCamera(oICameraInterfaceGo& a_rCamera)
{
    if (oCCameraSceneContext* pContext = oCCameraSceneContext::Find(a_rCamera.GetScene()))
        pContext->ForgetCamera(&a_rCamera);
}

void oCBasicCameraGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Camera"));
    a_pClass->SetVersion(1, 0);
}

bool oCBasicCameraGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oICameraInterfaceGo::Serialize(a_rSerializer) || !oSerializeVec3(a_rSerializer, m_v3Position))
        return false;
    // The rotation goes through a local copy and is assigned only once all four components are
    // read, x, y, z, w in stored order. The position is passed directly, so it may already have
    // changed when a rotation read fails.
    float afRotation[4] = {m_qRotation.m_fX, m_qRotation.m_fY, m_qRotation.m_fZ, m_qRotation.m_fW};
    for (float& rf : afRotation)
        if (!a_rSerializer.SerializeFloat(&rf, nullptr))
            return false;
    if (!a_rSerializer.IsWriting())
    {
        m_qRotation = oCQuaternion(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
        // Has to follow both stored values, so that the reset does not work from the old rotation.
        ResetCurrent();
    }
    return true;
}

void oCBasicCameraGo::GameRegister()
{
    oICameraInterfaceGo::GameRegister();
    ResetCurrent();
}

void oCBasicCameraGo::GameStart()
{
    oICameraInterfaceGo::GameStart();
    ResetCurrent();
}

void oCBasicCameraGo::GameStop()
{
    // Stopping and unregistering reset before calling the base, the reverse of registering and
    // starting, where the base goes first.
    ResetCurrent();
    oICameraInterfaceGo::GameStop();
}

void oCBasicCameraGo::GameUnregister()
{
    ResetCurrent();
    // The context is looked up through the camera's scene, so this comes before the base
    // unregisters the object.
    oForgetSceneCamera(*this);
    oICameraInterfaceGo::GameUnregister();
}
