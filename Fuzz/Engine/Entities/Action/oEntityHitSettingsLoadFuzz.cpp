// Fuzzes the stored hit records through both object-file loaders: the
// first byte picks the binary loader (bit 0x80) or the text one and, in its
// low four bits, the root read: basic damage, hittable, hit point or hit
// ejection settings, hit-point persistent data, the hit-point filter, the
// hit-point score, collision ray-cast, entity move ray-cast or physic
// volume settings, then (10, 11) basic dynamic or basic move settings (6
// and 12 and above: the score again). The rest is the file.
//
// Loaded component settings join a template beside a hittable "Body", hit
// points "Life" (taking the body's hits), a basic damage "Damage" and a
// spawner "Spawner"; the entity is spawned, each component switched on, the
// damage dealt three times, a heal sent and the maximum changed, then
// everything switched off. Ray casts and physic volumes run the same way
// in a scene whose Bullet world holds a ground box, stepped three times
// between the entity's frames, the entity moved, pushed and hit (with an
// ejection) through a hittable "Body"; basic dynamics and moves too. A loaded record is the hit points' saved state
// through the same run (its script reset called while active and not). A
// loaded filter or score judges such an entity. Then the object is written
// again in both forms.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/Action/oCEntityCpntBasicMove.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionEntityRaycast.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Entities/Action/oCEntityCpntPhysicVolume.h"
#include "Engine/Entities/Action/oCEntityGpnHitPointFilter.h"
#include "Engine/Entities/Action/oCEntityGpnHitPointScoreComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntHitEjection.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHitPointPersistentData.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{

struct oSHitFuzzRecords
{
    static const oCEntityCpntPersistentDataList* List(void* a_p)
    {
        return &static_cast<oSHitFuzzRecords*>(a_p)->m_vpRecords;
    }
    oCEntityCpntPersistentDataList m_vpRecords;
};

template <class T> T* HitFuzzAdd(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
        p->SetUniqueName(oCString(a_pName));
    return p;
}

void HitFuzzCheckHitPoint(const oCEntityCpntHitPoint& a_rLife)
{
    const float f = a_rLife.GetHitPoint();
    if (std::isnan(f) || f < 0.0f)
        __builtin_trap();
}

// The run described at the top; a_pLoaded joins the template (a copy),
// a_pRecord is the hit points' saved state, a_pFilter and a_pScore judge
// the entity.
void HitFuzzRun(const oIEntityCpntSettings* a_pLoaded, oCEntityCpntPersistentData* a_pRecord,
                const oIEntityGpnFilterSettings* a_pFilter, const oIEntityGpnScoreComputerSettings* a_pScore)
{
    oCEntitySettings oTemplate;
    if (a_pLoaded != nullptr && oTemplate.AddCpntSettingsCopy(*a_pLoaded) == nullptr)
        return;
    auto* pBody = HitFuzzAdd<oCEntityCpntHittableSettings>(oTemplate, "Body");
    auto* pLife = HitFuzzAdd<oCEntityCpntHitPointSettings>(oTemplate, "Life");
    auto* pDamage = HitFuzzAdd<oCEntityCpntBasicDamageSettings>(oTemplate, "Damage");
    auto* pNode = HitFuzzAdd<oCEntityCpntGpnSettings>(oTemplate, "Node");
    HitFuzzAdd<oCEntityCpntEntitySpawnerSettings>(oTemplate, "Spawner");
    if (pLife != nullptr)
        pLife->m_oHittableCpnt.SetSelectionText(oCString("Body"));
    if (pDamage != nullptr)
        pDamage->m_fDamage = 40.0f;
    (void)pBody;
    (void)pNode;
    oTemplate.Register();
    oTemplate.LateRegister();
    {
        oCEntitySceneContext oContext;
        oSHitFuzzRecords oRecords;
        oCEntitySpawnData oData;
        if (a_pRecord != nullptr)
        {
            oRecords.m_vpRecords.Add(a_pRecord);
            oData.m_pPersistentDataSource = &oRecords;
            oData.m_pfnPersistentData = &oSHitFuzzRecords::List;
        }
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(&oData);
        for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
            p->RequestActivate();
        if (!oContext.RunDeferredCalls())
            __builtin_trap();
        auto* pLifeCpnt = oEntity.FindCpnt<oCEntityCpntHitPoint>();
        auto* pDamageCpnt = oEntity.FindCpnt<oCEntityCpntBasicDamage>();
        for (int i = 0; i < 3 && pDamageCpnt != nullptr; ++i)
        {
            pDamageCpnt->RequestDeactivate();
            pDamageCpnt->RequestActivate();
        }
        if (auto* pRecord = dynamic_cast<oCEntityCpntHitPointPersistentData*>(a_pRecord))
            pRecord->Sc_ResetHitPoint();
        oCBasicDamage oHeal;
        oHeal.m_fDamage = -15.0f;
        oCBasicDamageFeedback oFeedback;
        oSEntityHit oHit;
        oHit.m_pDamage = &oHeal;
        oHit.m_pFeedback = &oFeedback;
        oEntity.EmitHit(oHit);
        if (pLifeCpnt != nullptr)
        {
            pLifeCpnt->SetMaxHitPoint(250.0f);
            HitFuzzCheckHitPoint(*pLifeCpnt);
        }
        auto* pGpn = oEntity.FindCpnt<oCEntityCpntGpn>();
        if (a_pFilter != nullptr)
        {
            std::unique_ptr<oIEntityGpnFilter> p(a_pFilter->CreateFilter(&oEntity));
            p->Prepare();
            (void)p->Accept(pGpn);
            p->Unbind();
        }
        if (a_pScore != nullptr)
        {
            std::unique_ptr<oIEntityGpnScoreComputer> p(a_pScore->CreateScoreComputer(&oEntity));
            p->Prepare();
            const float fScore = p->ComputeScore(pGpn);
            if (!(fScore >= 0.0f && fScore <= 1.0f))
                __builtin_trap();
            p->Unbind();
        }
        if (!oContext.RunDeferredCalls())
            __builtin_trap();
        for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
            p->RequestDeactivate();
        if (!oContext.RunDeferredCalls())
            __builtin_trap();
        if (auto* pRecord = dynamic_cast<oCEntityCpntHitPointPersistentData*>(a_pRecord))
        {
            pRecord->Sc_ResetHitPoint();
            if (!(pRecord->m_fRatio >= 0.0f && pRecord->m_fRatio <= 1.0f))
                __builtin_trap();
        }
        oEntity.Despawn();
    }
    oTemplate.Unregister();
}

// The loaded settings on an entity in a scene with a physics world.
void HitFuzzPhysics(const oIEntityCpntSettings& a_rLoaded)
{
    oCEntitySettings oTemplate;
    if (oTemplate.AddCpntSettingsCopy(a_rLoaded) == nullptr)
        return;
    HitFuzzAdd<oCEntityCpntHitPointSettings>(oTemplate, "Life");
    HitFuzzAdd<oCEntityCpntHittableSettings>(oTemplate, "Body");
    oTemplate.Register();
    oTemplate.LateRegister();
    {
        oCBulletWorld oWorld;
        oIStaticBox* pGround = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(10.0f, 0.5f, 10.0f), nullptr);
        pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        pGround->SetEnabled(true);
        oIGameScene oScene;
        oCEntitySceneContext oContext;
        oScene.AddContext(&oContext);
        oScene.m_pPhysicWorld = &oWorld;
        oContext.OnSceneStarting();
        {
            oCEntity oEntity(&oTemplate);
            oEntity.m_pSceneContext = &oContext;
            // The entity stands on the stack: no listener may destroy it.
            if (!oEntity.SetPosition(oCVec3(0.0f, 2.0f, 0.0f)))
                __builtin_trap();
            oEntity.Spawn(nullptr);
            for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
                p->RequestActivate();
            float fTotal = 0.0f;
            for (int i = 0; i < 3; ++i)
            {
                oWorld.Step(1.0f / 60.0f);
                fTotal += 1.0f / 60.0f;
                const oSTime oTime{1.0f / 60.0f, fTotal};
                if (!oScene.GetUnscaledScheduler().Run(oTime))
                    __builtin_trap();
                if (!oScene.GetMainScheduler().Run(oTime))
                    __builtin_trap();
                // The entity stands on the stack: no listener may destroy it.
                if (!oEntity.MoveTo(oCVec3(0.0f, -1.0f + float(i), 0.5f)))
                    __builtin_trap();
                oEntity.ApplyImpulse(oCVec3(1.0f, 2.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f));
                oCBasicDamage oPush;
                oPush.m_fEjectionForce = 50.0f;
                oPush.m_fEjectionDuration = i == 1 ? 0.0f : 0.02f;
                oPush.m_fEjectionAxisBlend = 0.5f;
                oCBasicDamageFeedback oFeedback;
                oSEntityHit oHit;
                oHit.m_pDamage = &oPush;
                oHit.m_pFeedback = &oFeedback;
                oHit.m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
                oEntity.EmitHit(oHit);
            }
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
                p->RequestDeactivate();
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            oEntity.Despawn();
        }
        oContext.OnSceneStopping();
        oContext.OnSceneStopped();
        oScene.m_pPhysicWorld = nullptr;
        oScene.RemoveContext(&oContext);
        oWorld.DestroyStaticBox(pGround);
    }
    oTemplate.Unregister();
}

template <class T> void HitFuzzPhysicsSettings(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    T oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return;
    oSCheckReport oReport;
    oSettings.CollectEditionNotes(0, oReport, nullptr);
    HitFuzzPhysics(oSettings);
    oFuzzSaveBothForms(oSettings);
}

template <class T> void HitFuzzSettings(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    T oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return;
    HitFuzzRun(&oSettings, nullptr, nullptr, nullptr);
    oFuzzSaveBothForms(oSettings);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    switch (a_pData[0] & 0x0F)
    {
    case 0:
        HitFuzzSettings<oCEntityCpntBasicDamageSettings>(bBinary, pFile, uFile);
        break;
    case 1:
        HitFuzzSettings<oCEntityCpntHittableSettings>(bBinary, pFile, uFile);
        break;
    case 2:
        HitFuzzSettings<oCEntityCpntHitPointSettings>(bBinary, pFile, uFile);
        break;
    case 3:
        HitFuzzSettings<oCEntityCpntHitEjectionSettings>(bBinary, pFile, uFile);
        break;
    case 4:
    {
        oCEntityCpntHitPointPersistentData oRecord;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oRecord))
            return 0;
        if (!(oRecord.m_fRatio >= 0.0f && oRecord.m_fRatio <= 1.0f))
            __builtin_trap();
        HitFuzzRun(nullptr, &oRecord, nullptr, nullptr);
        oFuzzSaveBothForms(oRecord);
        break;
    }
    case 5:
    {
        oCEntityGpnHitPointFilterSettings oFilter;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oFilter))
            return 0;
        HitFuzzRun(nullptr, nullptr, &oFilter, nullptr);
        oFuzzSaveBothForms(oFilter);
        break;
    }
    case 7:
        HitFuzzPhysicsSettings<oCEntityCpntCollisionRaycastSettings>(bBinary, pFile, uFile);
        break;
    case 8:
        HitFuzzPhysicsSettings<oCEntityCpntCollisionEntityRaycastSettings>(bBinary, pFile, uFile);
        break;
    case 9:
        HitFuzzPhysicsSettings<oCEntityCpntPhysicVolumeSettings>(bBinary, pFile, uFile);
        break;
    case 10:
        HitFuzzPhysicsSettings<oCEntityCpntBasicDynamicSettings>(bBinary, pFile, uFile);
        break;
    case 11:
        HitFuzzPhysicsSettings<oCEntityCpntBasicMoveSettings>(bBinary, pFile, uFile);
        break;
    default:
    {
        oCEntityGpnHitPointScoreComputerSettings oScore;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oScore))
            return 0;
        HitFuzzRun(nullptr, nullptr, nullptr, &oScore);
        oFuzzSaveBothForms(oScore);
        break;
    }
    }
    return 0;
}
