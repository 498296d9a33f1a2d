// Fuzzes the stored collision volumes and attacks through both object-file
// loaders: the first byte picks the binary loader (bit 0x80) or the text one
// and, in its low four bits, the root read: collision volume, volume
// detector, volume extraction, movement linker, collision attack, zone
// attack, one zone attack source, GPN target attack, GPN projectile attack,
// projectile or projectile launcher settings (11 and above: the volume
// again). The rest is the file.
//
// Loaded component settings join a template "Self" beside a ghost volume
// "Volume", a basic damage "Damage", a hittable "Body", a detector
// "Detector", a GPN node "Node", a traverser "Traverser" and a target
// computer "Targets"; a loaded source joins a zone attack there, a loaded
// projectile joins Other instead (a launcher finds no template here: its
// pointer needs a settings object). Self is
// spawned in a scene with a Bullet world (a ground box) and a GPN context,
// beside a template "Other" (a collider, a ghost, a hittable and a GPN
// node) spawned into it and one spawned on it; every component is switched
// on, the world and the entities stepped three times while Self moves and
// turns and Other moves, the edition notes collected, then everything
// switched off and despawned. Then the object is written again in both
// forms.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionAttack.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeDetector.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeExtraction.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeFollowLinker.h"
#include "Engine/Entities/Action/oCEntityCpntGpnProjectileAttack.h"
#include "Engine/Entities/Action/oCEntityCpntGpnTargetAttack.h"
#include "Engine/Entities/Action/oCEntityCpntProjectile.h"
#include "Engine/Entities/Action/oCEntityCpntProjectileAttack.h"
#include "Engine/Entities/Action/oCEntityCpntZoneAttack.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{

template <class T> T* CollisionFuzzAdd(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
        p->SetUniqueName(oCString(a_pName));
    return p;
}

oCEntityCpntCollisionVolumeSettings* CollisionFuzzVolume(oCEntitySettings& a_rTemplate, const char* a_pName,
                                                         bool a_bGhost)
{
    auto* p = CollisionFuzzAdd<oCEntityCpntCollisionVolumeSettings>(a_rTemplate, a_pName);
    if (p != nullptr)
    {
        p->m_oColliderFilter = oPhysicFilterAll;
        p->m_oShape.m_v3BoxHalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
        p->m_bGhost = a_bGhost;
    }
    return p;
}

void CollisionFuzzHelpers(oCEntitySettings& a_rSelf, const oCEntityGpnAttackSettings* a_pSource)
{
    CollisionFuzzVolume(a_rSelf, "Volume", true);
    CollisionFuzzAdd<oCEntityCpntBasicDamageSettings>(a_rSelf, "Damage");
    CollisionFuzzAdd<oCEntityCpntHittableSettings>(a_rSelf, "Body");
    CollisionFuzzAdd<oCEntityCpntCollisionVolumeDetectorSettings>(a_rSelf, "Detector");
    CollisionFuzzAdd<oCEntityCpntGpnSettings>(a_rSelf, "Node");
    if (auto* pTraverser = CollisionFuzzAdd<oCEntityCpntGpnTraverserSettings>(a_rSelf, "Traverser"))
    {
        auto* pAround = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
        pAround->m_oMaxRadius.m_oDefaultValue.SetFloat(10.0f);
        pTraverser->AddTraverser(pAround);
    }
    if (auto* pTargets = CollisionFuzzAdd<oCEntityCpntGpnTargetComputerSettings>(a_rSelf, "Targets"))
        pTargets->m_oGpnTraverserCpnt.SetSelectionText(oCString("Traverser"));
    if (a_pSource != nullptr)
        if (auto* pZone = CollisionFuzzAdd<oCEntityCpntZoneAttackSettings>(a_rSelf, "Zone"))
        {
            oCEntityGpnAttackSettings* p = pZone->AddGpnAttack();
            p->m_oDamageSettingsCpnt = a_pSource->m_oDamageSettingsCpnt;
            p->m_oGpnTraverserCpnt = a_pSource->m_oGpnTraverserCpnt;
            p->m_oActivateOnTargetCpnt = a_pSource->m_oActivateOnTargetCpnt;
        }
}

void CollisionFuzzActivateAll(oCEntity& a_rEntity, bool a_bActive)
{
    for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(a_rEntity.GetCpnts()))
        p->SetActivation(a_bActive);
}

// The run described at the top.
void CollisionFuzzRun(const oIEntityCpntSettings* a_pLoaded, const oCEntityGpnAttackSettings* a_pSource,
                      bool a_bLoadedOnOther = false)
{
    oCEntitySettings oSelf;
    oCEntitySettings oOther;
    if (a_pLoaded != nullptr && (a_bLoadedOnOther ? oOther : oSelf).AddCpntSettingsCopy(*a_pLoaded) == nullptr)
        return;
    CollisionFuzzHelpers(oSelf, a_pSource);
    CollisionFuzzVolume(oOther, "Solid", false);
    CollisionFuzzVolume(oOther, "Sensor", true);
    CollisionFuzzAdd<oCEntityCpntHittableSettings>(oOther, "Body");
    CollisionFuzzAdd<oCEntityCpntGpnSettings>(oOther, "Node");
    oSelf.Register();
    oSelf.LateRegister();
    oOther.Register();
    oOther.LateRegister();
    {
        oCBulletWorld oWorld;
        oIStaticBox* pGround = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(10.0f, 0.5f, 10.0f), nullptr);
        pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        pGround->SetEnabled(true);
        oIGameScene oScene;
        oCEntitySceneContext oContext;
        oCGpnSceneContext oGpn;
        oGpn.AddWorld(0, oSStringRef("Fuzz"), 5);
        oScene.AddContext(&oContext);
        oScene.AddContext(&oGpn);
        oScene.m_pPhysicWorld = &oWorld;
        oContext.OnSceneStarting();
        {
            oCEntity oNear(&oOther), oUnder(&oOther), oEntity(&oSelf);
            oCEntity* apEntities[] = {&oNear, &oUnder, &oEntity};
            const oCVec3 av3Places[] = {oCVec3(0.6f, 0.0f, 0.0f), oCVec3(0.0f, -0.9f, 0.0f), oCVec3(0.0f, 0.1f, 0.0f)};
            for (int i = 0; i < 3; ++i)
            {
                apEntities[i]->m_pSceneContext = &oContext;
                // The entity stands on the stack: no listener may destroy it.
                if (!apEntities[i]->SetPosition(av3Places[i]))
                    __builtin_trap();
                apEntities[i]->Spawn(nullptr);
                CollisionFuzzActivateAll(*apEntities[i], true);
            }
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
                // The entities stand on the stack: no listener may destroy them.
                if (!oEntity.MoveTo(oCVec3(0.3f * float(i), 0.1f, 0.2f)))
                    __builtin_trap();
                if (!oEntity.SetScale(oCVec3(1.0f, 1.0f + float(i), 1.0f)))
                    __builtin_trap();
                if (!oUnder.Translate(oCVec3(0.0f, 0.0f, 0.25f)))
                    __builtin_trap();
                if (!oUnder.SetOrientation(
                        oCQuaternion(0.0f, std::sin(0.5f * float(i)), 0.0f, std::cos(0.5f * float(i)))))
                    __builtin_trap();
                if (!oNear.MoveTo(oCVec3(0.6f - 0.2f * float(i), 0.0f, 0.0f)))
                    __builtin_trap();
            }
            oSCheckReport oReport;
            for (oIEntityCpnt* p : oEntity.GetCpnts())
                if (p->GetSettings() != nullptr)
                    p->GetSettings()->CollectEditionNotes(0, oReport, nullptr);
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            for (oCEntity* p : apEntities)
                CollisionFuzzActivateAll(*p, false);
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            oEntity.Despawn();
            oUnder.Despawn();
            oNear.Despawn();
        }
        oContext.OnSceneStopping();
        oContext.OnSceneStopped();
        oScene.m_pPhysicWorld = nullptr;
        oScene.RemoveContext(&oGpn);
        oScene.RemoveContext(&oContext);
        oWorld.DestroyStaticBox(pGround);
    }
    oSelf.Unregister();
    oOther.Unregister();
}

template <class T> void CollisionFuzzSettings(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    T oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return;
    oSCheckReport oReport;
    oSettings.CollectEditionNotes(0, oReport, nullptr);
    CollisionFuzzRun(&oSettings, nullptr);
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
    case 1:
        CollisionFuzzSettings<oCEntityCpntCollisionVolumeDetectorSettings>(bBinary, pFile, uFile);
        break;
    case 2:
        CollisionFuzzSettings<oCEntityCpntCollisionVolumeExtractionSettings>(bBinary, pFile, uFile);
        break;
    case 3:
        CollisionFuzzSettings<oCEntityCpntCollisionVolumeFollowLinkerSettings>(bBinary, pFile, uFile);
        break;
    case 4:
        CollisionFuzzSettings<oCEntityCpntCollisionAttackSettings>(bBinary, pFile, uFile);
        break;
    case 5:
        CollisionFuzzSettings<oCEntityCpntZoneAttackSettings>(bBinary, pFile, uFile);
        break;
    case 6:
    {
        oCEntityGpnAttackSettings oSource;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSource))
            return 0;
        CollisionFuzzRun(nullptr, &oSource);
        oFuzzSaveBothForms(oSource);
        break;
    }
    case 7:
        CollisionFuzzSettings<oCEntityCpntGpnTargetAttackSettings>(bBinary, pFile, uFile);
        break;
    case 8:
        CollisionFuzzSettings<oCEntityCpntGpnProjectileAttackSettings>(bBinary, pFile, uFile);
        break;
    case 9:
    {
        oCEntityCpntProjectileSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        CollisionFuzzRun(&oSettings, nullptr, true);
        oFuzzSaveBothForms(oSettings);
        break;
    }
    case 10:
        CollisionFuzzSettings<oCEntityCpntProjectileAttackSettings>(bBinary, pFile, uFile);
        break;
    default:
        CollisionFuzzSettings<oCEntityCpntCollisionVolumeSettings>(bBinary, pFile, uFile);
        break;
    }
    return 0;
}
