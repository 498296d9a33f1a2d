// The sample player and top-down camera, saved as text object files under "Entities".
#include "oSampleCameraTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Action/oCEntityCpntBasicPadController.h"
#include "Engine/Entities/Action/oCEntityCpntFollowCamera.h"
#include "Engine/Entities/Action/oCEntityCpntTopDownCamera.h"
#include "Engine/Entities/oCEntityCpntPadSteering.h"
#include "Engine/Entities/oCEntitySettings.h"

namespace
{
template <class T> T* SampleCameraAdd(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = true;
    }
    return p;
}
} // namespace

void oSampleBuildPlayerTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pFollow = SampleCameraAdd<oCEntityCpntFollowCameraSettings>(a_rTemplate, "Follow");
    if (pFollow == nullptr)
        return;
    pFollow->m_bCameraSpaceOffset = true;
    // The camera looks along its -z axis: ahead of it and below its eye.
    pFollow->m_v3Offset = oCVec3(0.0f, -1.5f, -6.0f);
    // The first pad's left stick, as a ground direction from the camera,
    // steers at the slow and fast speeds.
    auto* pPad = SampleCameraAdd<oCEntityCpntBasicPadControllerSettings>(a_rTemplate, "Pad");
    auto* pSteering = SampleCameraAdd<oCEntityCpntPadSteeringSettings>(a_rTemplate, "Steering");
    if (pPad == nullptr || pSteering == nullptr)
        return;
    pSteering->m_oInputDirection.SetSource(oCHashId(oSStringRef("Pad")),
                                           std::int32_t(oCEntityCpntBasicPadController::FirstStickOutputId));
}

void oSampleBuildTopDownCameraTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pCamera = SampleCameraAdd<oCEntityCpntTopDownCameraSettings>(a_rTemplate, "Camera");
    if (pCamera == nullptr)
        return;
    pCamera->m_fDistance = 20.0f;
    pCamera->m_fPitch = 0.9f;
    pCamera->m_fBlendTime = 0.5f;
    pCamera->m_fNearPlane = 0.5f;
    pCamera->m_fFarPlane = 200.0f;
}

bool oSampleWriteCameraTemplates(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oPlayer;
    oSampleBuildPlayerTemplate(oPlayer);
    oCEntitySettings oCamera;
    oSampleBuildTopDownCameraTemplate(oCamera);
    return SaveObjectFile(&oPlayer, oCString(oSStringRef(a_sRoot + "Entities\\Player.ot")), false) &&
           SaveObjectFile(&oCamera, oCString(oSStringRef(a_sRoot + "Entities\\TopDownCamera.ot")), false);
}
