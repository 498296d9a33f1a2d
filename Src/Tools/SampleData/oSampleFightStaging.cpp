#include "oSampleFightStaging.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "oSampleRemasterEntities.h"

void oSampleAddPostStaging(oCGameLevel& a_rLevel)
{
    auto* pCamera = oTCreateSerializable<oCCameraGameObject>();
    pCamera->SetName(oCString("PostCamera"));
    pCamera->m_v3Position = oCVec3(16.5f, 3.0f, -17.0f);
    pCamera->m_v3TargetPoint = oCVec3(14.2f, 0.6f, -11.6f);
    pCamera->m_fFieldOfView = 60.0f;
    a_rLevel.AddObject(pCamera);
    auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
    pStaging->SetName(oCString("PostStaging"));
    pStaging->m_pActivator.SetPath(oSStringRef(oSampleHeroMarkerPath));
    pStaging->m_pCamera.SetPath(oSStringRef("level:PostCamera"));
    pStaging->m_m4Box.SetTranslationPart(oCVec3(13.8f, 0.0f, -11.2f));
    pStaging->m_v3BoxMin = oCVec3(-1.0f, -1.0f, -1.0f);
    pStaging->m_v3BoxMax = oCVec3(1.0f, 3.0f, 1.0f);
    pStaging->m_fMargin = 0.25f;
    pStaging->m_iPriority = 2;
    pStaging->m_fBlendTime = 0.5f;
    a_rLevel.AddObject(pStaging);
}
