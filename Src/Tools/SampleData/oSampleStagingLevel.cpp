#include "oSampleStagingLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

bool oSampleWriteStagingLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    oCGameLevel oLevel;
    const auto Camera = [&](const char* a_pszName, const oCVec3& a_v3Position, const char* a_pszTarget,
                            const oCVec3& a_v3Target)
    {
        auto* pCamera = oTCreateSerializable<oCCameraGameObject>();
        pCamera->SetName(oCString(a_pszName));
        pCamera->m_v3Position = a_v3Position;
        if (a_pszTarget != nullptr)
            pCamera->m_pTarget.SetPath(oSStringRef(a_pszTarget));
        pCamera->m_v3TargetOffset = oCVec3(0.0f, 1.0f, 0.0f);
        pCamera->m_v3TargetPoint = a_v3Target;
        pCamera->m_fFieldOfView = 60.0f;
        oLevel.AddObject(pCamera);
    };
    Camera("RampCamera", oCVec3(5.0f, 3.0f, 1.0f), "scene:Walker", oCVec3());
    Camera("PlateauCamera", oCVec3(-4.0f, 5.0f, 9.0f), nullptr, oCVec3(0.0f, 0.5f, 5.5f));
    const auto Staging = [&](const char* a_pszName, const char* a_pszCamera, const char* a_pszParent,
                             float a_fZ, float a_fHalfZ, std::int32_t a_iPriority, float a_fBlend)
    {
        auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
        pStaging->SetName(oCString(a_pszName));
        pStaging->m_pActivator.SetPath(oSStringRef("scene:Walker"));
        pStaging->m_pCamera.SetPath(oSStringRef(a_pszCamera));
        if (a_pszParent != nullptr)
            pStaging->m_pParent.SetPath(oSStringRef(a_pszParent));
        pStaging->m_m4Box.SetTranslationPart(oCVec3(0.0f, 0.0f, a_fZ));
        pStaging->m_v3BoxMin = oCVec3(-1.5f, -1.0f, -a_fHalfZ);
        pStaging->m_v3BoxMax = oCVec3(1.5f, 3.0f, a_fHalfZ);
        pStaging->m_fMargin = 0.25f;
        pStaging->m_iPriority = a_iPriority;
        pStaging->m_fBlendTime = a_fBlend;
        oLevel.AddObject(pStaging);
    };
    Staging("RampStaging", "level:RampCamera", nullptr, 4.75f, 2.25f, 0, 0.5f);
    Staging("PlateauStaging", "level:PlateauCamera", "level:RampStaging", 5.875f, 1.125f, 1, 1.0f);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Cameras.level.ot")),
                                0, &oIdentifier, &oLinks);
}
