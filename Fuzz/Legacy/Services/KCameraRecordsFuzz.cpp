// The camera service's records read from arbitrary bytes: the input holds
// a frame-time byte, then the camera service's level record (1, 3), three
// camera records (7, 1) and two camera-sector records (12, 8), separated by
// 0xFEFEFEFE words. A level that loads runs the service: start, frames of
// the fuzzed time with shakes, height smoothing, target changes, sector
// messages and camera switches, the screen-less output, and its release;
// the springs stay within their bounds. A level that fails leaves nothing.
#include "../Scene/KSceneFuzz.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Camera/CKCameraSector.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

namespace
{
CKSrvCamera* s_pFuzzCameraService = nullptr;
float s_fFuzzCameraFrameTime = 0.02f;

void CameraFuzzCheckSprings(const CKSrvCamera& a_r)
{
    const float fHeight = a_r.m_oHeightSpring.m_fValue, fDistance = a_r.m_oDistanceSpring.m_fValue;
    if (fHeight < 0.0f || fHeight > 100000.0f || fDistance < 0.0f || fDistance > 1000.0f)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 8192)
        return 0;
    static bool s_bMade = false;
    if (!s_bMade)
    {
        s_bMade = true;
        oRestoreLegacyCore();
        s_pFuzzCameraService =
            dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, CKSrvCamera::ClassId));
        s_pFuzzCameraService->Init();
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return s_fFuzzCameraFrameTime; };
    }
    s_fFuzzCameraFrameTime = float(a_pData[0]) / 255.0f * 0.1f;
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData + 1, a_uSize - 1, 6);
    vRecords.resize(6);
    const std::vector<std::uint8_t> vLevel =
        oBuildLegacyLevelFile(1, 0,
                              {{1, 3, 0, 0, 0, {vRecords[0]}},
                               {7, 1, 3, 1, 0, {vRecords[1], vRecords[2], vRecords[3]}},
                               {12, 8, 2, 1, 0, {vRecords[4], vRecords[5]}}});
    CKSrvCamera* p = s_pFuzzCameraService;
    {
        CKLoadingManager oLoader;
        if (KSceneFuzzLoad(oLoader, vLevel))
        {
            CKTime oTime;
            oTime.Init(nullptr);
            p->DeclareSave(0);
            p->Start();
            const auto Frames = [&](int a_iCount)
            {
                for (int i = 0; i < a_iCount; ++i)
                {
                    oTime.Update();
                    p->Update(&oTime);
                    CameraFuzzCheckSprings(*p);
                }
            };
            Frames(3);
            p->RequestShake(0.5f, 0.01f, int(a_uSize % 7), 0.3f, 1.0f);
            p->RequestHeightSmoothing();
            p->FollowPoint(0.1f, {1.0f, 2.0f, 3.0f}, (a_uSize & 1) != 0);
            Frames(4);
            p->ReleaseHeightSmoothing();
            p->RestoreTarget(0.0f, (a_uSize & 2) != 0);
            for (CKCameraSector* pSector = p->m_pSectorList; pSector; pSector = pSector->m_pNextSector)
                pSector->OnMessage(0x700 + int(a_uSize % 4), nullptr);
            p->OnMessage(CKSrvCamera::MessageSnapBehind, nullptr);
            if (p->m_pCameraList)
                p->SwitchTo(p->m_pCameraList->m_pNextCamera, 0.0f, std::uint8_t(a_uSize % 5));
            Frames(2);
            p->Restart();
            Frames(2);
            p->Stop();
        }
        // The level's cameras and sectors go with it.
        p->Clear();
    }
    return 0;
}
