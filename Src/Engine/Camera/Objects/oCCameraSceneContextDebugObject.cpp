/*
 * Registers two getter-backed properties for the object inspector and answers each one by asking
 * the camera context at the moment of the read, so the shown names follow every switch with no
 * update call.
 */
#include "Engine/Camera/Objects/oCCameraSceneContextDebugObject.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCameraSceneContextDebugObject, oCCameraSceneContextDebugObject::ClassId,
                            oISerializable, oEMetaRoute::Virtual)

void oCCameraSceneContextDebugObject::RegisterMembers(oCMetaClass*)
{
    using C = oCCameraSceneContextDebugObject;
    oCreateMetaProperty<C>(CameraMemberId, oSStringRef("Ui_GetCamera"), &C::Ui_GetCamera)
        ->SetLabel(oSStringRef("Current camera"));
    oCreateMetaProperty<C>(StagingMemberId, oSStringRef("Ui_GetStaging"), &C::Ui_GetStaging)
        ->SetLabel(oSStringRef("Current staging"));
}

oCString oCCameraSceneContextDebugObject::Ui_GetCamera() const
{
    // An object made by the default constructor has no context. It gives the same placeholder as a
    // context that has no frame camera, so a reader of the property can't tell the two apart.
    const oICameraInterfaceGo* pCamera = m_pContext != nullptr ? m_pContext->GetFrameCamera() : nullptr;
    return pCamera != nullptr ? pCamera->GetName() : oCString("<no camera>");
}

oCString oCCameraSceneContextDebugObject::Ui_GetStaging() const
{
    const oCCameraStagingGO* pStaging = m_pContext != nullptr ? m_pContext->GetCurrentStaging() : nullptr;
    return pStaging != nullptr ? pStaging->GetName() : oCString("<no staging>");
}
