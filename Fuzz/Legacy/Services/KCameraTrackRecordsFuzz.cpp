// The camera tracks' records read from arbitrary bytes inside a level: the
// input holds a frame-time byte, a byte that picks the track class, then
// the track's record (the camera record and the track's fields). The level
// also holds a camera service whose list and level camera 0 are the track,
// a line (12, 30) and a sampled spline (12, 31) that the record may name as
// its path, and a flat ground with its mesh kluster that the camera's wall
// test, ground clamp and ledge clamp meet through the world queries. A level
// that loads runs the service over the track: start, frames of the fuzzed
// time, a switch to itself, a restart and a stop; the track's record,
// written again, reads back the same.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Tools/LegacyRecords/oLegacyCameraRecords.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "KServiceFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
CKSrvCamera* s_pTrackFuzzService = nullptr;
float s_fTrackFuzzFrameTime = 0.02f;
constexpr std::uint16_t s_auTrackFuzzClasses[] = {2, 3, 4, 6, 7, 8, 10};
const oSLegacyBox s_oTrackFuzzBox = [] {
    oSLegacyBox o;
    o.m_aMin[0] = o.m_aMin[1] = o.m_aMin[2] = -20.0f;
    o.m_aMax[0] = o.m_aMax[1] = o.m_aMax[2] = 20.0f;
    return o;
}();

// The world queries as the registry's collision service, over a level of
// one always-loaded sector whose kluster list the input's level gives.
class KTrackFuzzCollision : public IKBaseClass, public CKCollisionQueries
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return 2; }
};
class KTrackFuzzLevel : public IKBaseClass, public IKLevelSectors
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 5; }
    int GetSectorCount() const override { return 1; }
    int GetCurrentSector() const override { return 0; }
    bool GetSectorView(int a_iIndex, KLevelSectorView& a_rView) const override
    {
        if (a_iIndex != 0)
            return false;
        a_rView.m_uNumber = 0;
        a_rView.m_bLoaded = true;
        a_rView.m_pBounds = m_afBounds;
        a_rView.m_pFirstMeshKluster = m_pFirst;
        return true;
    }
    std::uint8_t GetUpdateFlags() const override { return m_uFlags; }
    void SetUpdateFlags(std::uint8_t a_uFlags) override { m_uFlags = a_uFlags; }

    float m_afBounds[6] = {1000, 1000, 1000, -1000, -1000, -1000};
    IKBaseClass* m_pFirst = nullptr;
    std::uint8_t m_uFlags = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 2 || a_uSize > 8192)
        return 0;
    static bool s_bMade = false;
    if (!s_bMade)
    {
        s_bMade = true;
        oRestoreLegacyCore();
        s_pTrackFuzzService = dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, CKSrvCamera::ClassId));
        s_pTrackFuzzService->Init();
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return s_fTrackFuzzFrameTime; };
        static KTrackFuzzCollision s_oCollision;
        static KTrackFuzzLevel s_oLevel;
        oGetLegacyYellowPages()->SetCollisionService(&s_oCollision);
        oGetLegacyYellowPages()->SetLevel(&s_oLevel);
    }
    s_fTrackFuzzFrameTime = float(a_pData[0]) / 255.0f * 0.1f;
    const std::uint16_t uClass = s_auTrackFuzzClasses[a_pData[1] % (sizeof s_auTrackFuzzClasses / 2)];
    const std::vector<std::uint8_t> vTrack(a_pData + 2, a_pData + a_uSize);
    oSLegacyCameraServiceRecord oService;
    oService.m_uCameraList = oLegacyRef(7, uClass);
    oService.m_auLevelCameras[0] = oLegacyRef(7, uClass);
    oService.m_uFlags = std::uint32_t(a_uSize & 0x30000u);
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{1, 3, 0, 0, 0, {oLegacyCameraServiceData(oService)}},
         {7, uClass, 1, 1, 0, {vTrack}},
         {12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(-10, -10, 10, 10, 0))}},
         {12, 30, 1, 1, 0, {oLegacyLineData({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}})}},
         {12, 31, 1, 1, 0, {oLegacySpline4LData({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}})}},
         {12, 66, 1, 2, 0, {oLegacyMeshKlusterData(s_oTrackFuzzBox, {oLegacyRef(12, 18)}, {}, {})}}});
    CKSrvCamera* p = s_pTrackFuzzService;
    {
        CKLoadingManager oLoader;
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, vLevel.data(), vLevel.size()))
            return 0;
        if (oLoader.ImportLevelFile(&oFile, 1) == 1)
        {
            // The ground's kluster for the queries, its grounds selected.
            KTrackFuzzLevel* pLevel = dynamic_cast<KTrackFuzzLevel*>(oGetLegacyYellowPages()->GetLevel());
            pLevel->m_pFirst = oLoader.ResolveObjectRef(oLegacyRef(12, 66));
            pLevel->m_uFlags = IKLevelSectors::GroundsChanged;
            dynamic_cast<CKCollisionQueries*>(oGetLegacyYellowPages()->GetCollisionService())->UpdateKlusters();
            CKCamera* pTrack = p->m_pCameraList;
            if (!pTrack || pTrack->GetClassId() != uClass)
                __builtin_trap();
            // Written again and read into a fresh track, the record gives the
            // same bytes once more (the paths named by their words; other
            // references none).
            KServiceFuzzReferences oReferences;
            for (const std::uint32_t uWord : {oLegacyRef(12, 30), oLegacyRef(12, 31)})
                oReferences.m_vObjects.emplace_back(uWord, oLoader.ResolveObjectRef(uWord));
            CFileInMem oOutRecord, oSecondRecord, oBackRecord;
            CKFileMem oOut, oSecond, oBack;
            const bool bOut = oOutRecord.Init(64, 64) && oOut.Open(&oOutRecord, 1, 0);
            oOut.SetWriter(&oReferences);
            if (bOut && pTrack->Save(&oOut, 0) == 1)
            {
                const std::vector<std::uint8_t> vFirst(oOutRecord.m_pData, oOutRecord.m_pData + oOutRecord.m_iUsed);
                IKBaseClass* pCopy = oGetLegacyFactory()->Create(7, uClass);
                CKCamera* pCopyCamera = dynamic_cast<CKCamera*>(pCopy);
                if (pCopyCamera && KServiceFuzzOpen(oBackRecord, oBack, vFirst.data(), vFirst.size()))
                {
                    oBack.SetReader(&oReferences);
                    const bool bSecond = oSecondRecord.Init(64, 64) && oSecond.Open(&oSecondRecord, 1, 0);
                    oSecond.SetWriter(&oReferences);
                    if (pCopyCamera->Load(&oBack, 0) != 1 || !bSecond || pCopyCamera->Save(&oSecond, 0) != 1
                        || oSecondRecord.m_iUsed != oOutRecord.m_iUsed
                        || std::memcmp(oSecondRecord.m_pData, oOutRecord.m_pData, std::size_t(oOutRecord.m_iUsed)) != 0)
                        __builtin_trap();
                }
                if (pCopy)
                    oGetLegacyFactory()->Destroy(pCopy);
            }
            CKTime oTime;
            oTime.Init(nullptr);
            p->DeclareSave(0);
            p->FollowPoint(0.0f, {float(a_uSize % 13), 1.0f, float(a_uSize % 7)}, false);
            p->Start();
            const auto Frames = [&](int a_iCount) {
                for (int i = 0; i < a_iCount; ++i)
                {
                    oTime.Update();
                    p->Update(&oTime);
                }
            };
            Frames(3);
            p->FollowPoint(0.1f, {-3.0f, 2.0f, 8.0f}, (a_uSize & 1) != 0);
            Frames(3);
            p->OnMessage(CKSrvCamera::MessageSnapBehind + int(a_uSize % 2), nullptr);
            p->SwitchTo(pTrack, 0.0f, 0);
            Frames(2);
            pTrack->Rewind();
            pTrack->KeepCurrentView();
            p->Restart();
            Frames(2);
            p->Stop();
        }
        else if (oLoader.IsLevelLoaded())
            __builtin_trap();
        p->Clear();
        dynamic_cast<KTrackFuzzLevel*>(oGetLegacyYellowPages()->GetLevel())->m_pFirst = nullptr;
        CKMeshKluster::ClearGroundsChange();
    }
    return 0;
}
