// Fuzzes the stored settings of the physic collision particle effector in an
// effector group through the binary and text object-file loaders (the first
// byte picks the format). A file that loads must save, load back and save
// again to the same bytes; then every setting makes its runtime, which
// applies to a 64-particle tank for a few steps over a scene whose physics
// world holds a floor (one step without a scene, one with a scene without a
// world), the tank moving its particles after each step.
#include "../../../Common/Files/oObjectFileFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Physics/Objects/oC3dParticleEffectorPhysicCollision.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace oObjectFileFuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    // Seeds: a group with a default setting and one that tests every group,
    // in both formats, and the binary form at every minor.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCParticleModifiersSettings oRoot;
        auto* pDefault = static_cast<oC3dParticleEffectorPhysicCollisionSettings*>(
            oCreateSerializable(oC3dParticleEffectorPhysicCollisionSettings::GetStaticMetaClass()));
        oRoot.AddSettings(pDefault);
        auto* pAll = static_cast<oC3dParticleEffectorPhysicCollisionSettings*>(
            oCreateSerializable(oC3dParticleEffectorPhysicCollisionSettings::GetStaticMetaClass()));
        pAll->m_oColliderFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
        pAll->m_fBounceDampingRatio = 0.2f;
        oRoot.AddSettings(pAll);
        const std::string sBinary = Save(oRoot, false);
        WriteSeed(pFolder, "physiccollision_binary", std::string(1, '\0') + sBinary);
        WriteSeed(pFolder, "physiccollision_text", std::string(1, '\1') + Save(oRoot, true));
        // Finite ratios and radii far past their use: a bounce must never
        // make a speed infinite, a ray never reach the physics library.
        pAll->m_fBounceRatio = 3.4e38f;
        WriteSeed(pFolder, "physiccollision_huge_bounce_text", std::string(1, '\1') + Save(oRoot, true));
        pAll->m_fBounceRatio = 0.5f;
        pAll->m_fBounceDampingRatio = -1e30f;
        WriteSeed(pFolder, "physiccollision_huge_negative_damping_text", std::string(1, '\1') + Save(oRoot, true));
        pAll->m_fBounceDampingRatio = 0.2f;
        pAll->m_fRayCastRadius = 1e30f;
        WriteSeed(pFolder, "physiccollision_huge_radius_text", std::string(1, '\1') + Save(oRoot, true));
        pAll->m_fRayCastRadius = 0.1f;
        for (uint32_t u = 0; u <= oC3dParticleEffectorPhysicCollisionSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "physiccollision_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorPhysicCollisionSettings", u));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    oCParticleModifiersSettings oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return 0;
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCParticleModifiersSettings oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    if (oLoaded.GetCount() > 8)
        return 0;

    oCGameScene oScene;
    oCBulletSceneContext oPhysics{1.0f / 60.0f};
    oScene.AddContext(&oPhysics);
    oIStaticBox* pFloor =
        oPhysics.GetBulletWorld().CreateStaticBox(oCPhysicFilter(0x0001, 0xFFFF), oCVec3(10, 0.5f, 10), nullptr);
    pFloor->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
    pFloor->SetEnabled(true);
    oPhysics.GetBulletWorld().Step(1.0f / 60.0f);
    oCGameScene oBare;
    oSParticleUpdateContext oContext;
    for (oIRsSettings* pSettings : oLoaded.GetSettingsList())
    {
        auto* pEffector = static_cast<oI3dParticleEffector*>(pSettings->CreateRuntime());
        if (pEffector == nullptr)
            continue;
        if (pEffector->IsParallelSafe())
            __builtin_trap(); // its ray tests share the scene's world
        oCPartHolder3dObject oHolder;
        for (int i = 0; i < 64; ++i)
        {
            const uint32_t u = oHolder.AddParticleAt(oCVec3(float(i % 8) - 4.0f, 0.05f * float(i / 8), 1.0f), 0.25f);
            if (u == oCParticleTank::NoParticle)
                __builtin_trap();
            oSParticle& r = *oHolder.GetParticle(u);
            r.m_fLifeTime = 1.0f;
            r.m_fLife = 1.0f;
            r.m_v3Speed = oCVec3(float(i % 5) - 2.0f, -float(i % 7), float(i % 2));
        }
        for (int iStep = 0; iStep < 4; ++iStep)
        {
            oContext.m_oTime.m_fDelta = iStep == 2 ? 0.0f : 0.1f;
            oContext.m_pScene = iStep == 1 ? nullptr : (iStep == 3 ? &oBare : &oScene);
            oCParticleTank& rTank = oHolder.GetTank();
            const uint32_t uCount = rTank.GetLiveCount();
            oSParticleStorage oStorage{rTank.GetParticles(), uCount, &rTank.m_v3CameraOffset};
            if (pEffector->IsActive())
                pEffector->Apply(oStorage, oContext);
            // Whatever the stored ratios, no speed or place becomes infinite
            // or not a number.
            for (uint32_t u = 0; u < uCount; ++u)
            {
                const oSParticle& r = rTank.GetParticles()[u];
                if (!std::isfinite(r.m_v3Speed.m_fX) || !std::isfinite(r.m_v3Speed.m_fY) ||
                    !std::isfinite(r.m_v3Speed.m_fZ) || !std::isfinite(r.m_v3Position.m_fX) ||
                    !std::isfinite(r.m_v3Position.m_fY) || !std::isfinite(r.m_v3Position.m_fZ))
                    __builtin_trap();
            }
            rTank.Update(oContext.m_oTime.m_fDelta);
        }
        oDestroyRsRuntime(pEffector);
    }
    oPhysics.GetBulletWorld().DestroyStaticBox(pFloor);
    oScene.RemoveContext(&oPhysics);
    return 0;
}
