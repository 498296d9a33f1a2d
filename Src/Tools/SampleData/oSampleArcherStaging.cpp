/*
 * Adds a fixed camera and a staging box that refers to it by its level path, so the camera's name
 * and that path must change together.
 */
#include "oSampleArcherStaging.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "oSampleRemasterEntities.h"

void oSampleAddArcherStaging(oCGameLevel& a_rLevel)
{
    auto* pCamera = oTCreateSerializable<oCCameraGameObject>();
    pCamera->SetName(oCString("ArcherCamera"));
    pCamera->m_v3Position = oCVec3(10.5f, 2.4f, 7.0f);
    pCamera->m_v3TargetPoint = oCVec3(14.2f, 0.8f, 11.6f);
    pCamera->m_fFieldOfView = 60.0f;
    a_rLevel.AddObject(pCamera);
    auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
    pStaging->SetName(oCString("ArcherStaging"));
    pStaging->m_pActivator.SetPath(oSStringRef(oSampleHeroMarkerPath));
    pStaging->m_pCamera.SetPath(oSStringRef("level:ArcherCamera"));
    // The box's limits are relative to this translation: 15.6 with -1.6 and 1.6 spans x from 14 to
    // 17.2. To move the zone, change the translation alone.
    pStaging->m_m4Box.SetTranslationPart(oCVec3(15.6f, 0.0f, 11.2f));
    pStaging->m_v3BoxMin = oCVec3(-1.6f, -1.0f, -1.6f);
    pStaging->m_v3BoxMax = oCVec3(1.6f, 3.0f, 1.6f);
    pStaging->m_fMargin = 0.25f;
    pStaging->m_iPriority = 2;
    pStaging->m_fBlendTime = 0.5f;
    a_rLevel.AddObject(pStaging);
}
