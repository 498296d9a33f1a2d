#include "Engine/Camera/Objects/oICameraInterfaceGo.h"

#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Kernel/Math/oCColor.h"
#include "Common/Kernel/Math/oVectorSerialize.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oICameraInterfaceGo, oICameraInterfaceGo::ClassId, oCGameObject,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCBasicCameraGo, oCBasicCameraGo::ClassId, oICameraInterfaceGo,
                                oEMetaRoute::Virtual)

        void oICameraInterfaceGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera Interface"));
    a_pClass->SetVersion(1, 0);
}

void oICameraInterfaceGo::DrawCameraGizmo(oIDebugDrawer& a_rDrawer, const oSGoDrawOptions& a_rOptions,
                                          const oCVec3& a_v3Eye, const oCVec3& a_v3Target,
                                          float a_fFieldOfView, float a_fNear, float a_fFar,
                                          bool a_bHighlighted, bool a_bFull)
{
    const oCColor cColor = a_bHighlighted ? a_rOptions.m_cColor : oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    // The marker: the class's name where an editor shows its icon.
    a_rDrawer.DrawLabel(GetMetaClass()->GetDisplayName().GetText(), GetPosition(), 1.0f, cColor);
    if (!IsVisible())
        return;
    const bool bFull =
        a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0 || a_bFull || a_bHighlighted;
    const float fNear = bFull ? a_fNear : 0.2f, fFar = bFull ? a_fFar : 1.0f;
    oCVec3 v3Forward = a_v3Target - a_v3Eye;
    if (!(v3Forward.SquaredLength() > oDegenerateSquaredLength))
        v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    v3Forward.Normalize();
    oCVec3 v3Right = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), v3Forward);
    if (!(v3Right.SquaredLength() > oDegenerateSquaredLength))
        v3Right = oCVec3(1.0f, 0.0f, 0.0f);
    v3Right.Normalize();
    const oCVec3 v3Up = oCVec3::Cross(v3Forward, v3Right);
    const float fTan = std::isfinite(a_fFieldOfView) ? std::tan(a_fFieldOfView * 0.5f) : 0.0f;
    oCVec3 av3Corners[2][4];
    for (int iPlane = 0; iPlane < 2; ++iPlane)
    {
        const float fDistance = iPlane == 0 ? fNear : fFar;
        const float fHalfHeight = fTan * fDistance, fHalfWidth = fHalfHeight * 16.0f / 9.0f;
        const oCVec3 v3Centre = a_v3Eye + v3Forward * fDistance;
        for (int i = 0; i < 4; ++i)
            av3Corners[iPlane][i] = v3Centre + v3Right * ((i == 0 || i == 3) ? -fHalfWidth : fHalfWidth) +
                                    v3Up * (i < 2 ? fHalfHeight : -fHalfHeight);
    }
    for (int i = 0; i < 4; ++i)
    {
        a_rDrawer.DrawLine(a_v3Eye, av3Corners[1][i], cColor, 1.0f);
        for (int iPlane = 0; iPlane < 2; ++iPlane)
            a_rDrawer.DrawLine(av3Corners[iPlane][i], av3Corners[iPlane][(i + 1) % 4], cColor, 1.0f);
    }
}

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
    float afRotation[4] = {m_qRotation.m_fX, m_qRotation.m_fY, m_qRotation.m_fZ, m_qRotation.m_fW};
    for (float& rf : afRotation)
        if (!a_rSerializer.SerializeFloat(&rf, nullptr))
            return false;
    if (!a_rSerializer.IsWriting())
    {
        m_qRotation = oCQuaternion(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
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
    ResetCurrent();
    oICameraInterfaceGo::GameStop();
}

void oCBasicCameraGo::GameUnregister()
{
    ResetCurrent();
    oForgetSceneCamera(*this);
    oICameraInterfaceGo::GameUnregister();
}
