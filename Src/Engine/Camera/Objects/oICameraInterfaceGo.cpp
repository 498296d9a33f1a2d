#include "Engine/Camera/Objects/oICameraInterfaceGo.h"

#include "Common/Kernel/Math/oVectorSerialize.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"

oMETA_CLASS_DEFINE_ABSTRACT(oICameraInterfaceGo, oICameraInterfaceGo::ClassId, oCGameObject,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCBasicCameraGo, oCBasicCameraGo::ClassId, oICameraInterfaceGo,
                                oEMetaRoute::Virtual)

        void oICameraInterfaceGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera Interface"));
    a_pClass->SetVersion(1, 0);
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
