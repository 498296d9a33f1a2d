/*
 * Adds a fixed camera to a level, and a staging that hands the view to it while the hero marker is
 * inside a box. The two are tied together only by the camera's name in the level.
 */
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
    pCamera->m_v3Position = oCVec3(19.5f, 3.2f, -19.5f);
    pCamera->m_v3TargetPoint = oCVec3(14.6f, 0.6f, -13.2f);
    pCamera->m_fFieldOfView = 60.0f;
    a_rLevel.AddObject(pCamera);
    auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
    pStaging->SetName(oCString("PostStaging"));
    pStaging->m_pActivator.SetPath(oSStringRef(oSampleHeroMarkerPath));
    // The path must repeat the name given to the camera above.
    pStaging->m_pCamera.SetPath(oSStringRef("level:PostCamera"));
    // The corners are relative to this point: in height the box reaches from -1 to 3, so small
    // differences in ground level do not take the leader out of it.
    pStaging->m_m4Box.SetTranslationPart(oCVec3(14.4f, 0.0f, -13.0f));
    pStaging->m_v3BoxMin = oCVec3(-1.8f, -1.0f, -3.0f);
    pStaging->m_v3BoxMax = oCVec3(1.8f, 3.0f, 3.0f);
    pStaging->m_fMargin = 0.25f;
    pStaging->m_iPriority = 2;
    pStaging->m_fBlendTime = 0.5f;
    a_rLevel.AddObject(pStaging);
}
