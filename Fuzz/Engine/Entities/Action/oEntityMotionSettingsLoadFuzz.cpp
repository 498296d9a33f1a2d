// Fuzzes the stored character locomotion, look-at, root-motion, teleport
// cinematic component and animation clip sequencer settings through both
// object-file loaders: the first byte picks the binary loader (bit 0x80)
// or the text one and the root read: with bit 0x08 a clip sequencer, else
// with bit 0x04 a cinematic component, else by its low two bits 0 a
// character locomotion, 1 a look-at, 2 a root motion, 3 a teleport. The
// rest is the file. A clip's template also holds the animatics "Once"
// (ends at once) and "Loop" (loops). The loaded settings join a template
// beside a graphic object named "Gfx" (the first one, so root motion and
// the locomotion's animation rate find it) and a Vec3 constant "Stick";
// the entity spawns in a scene context, the component is switched on, runs
// frames while the entity gets an impulse, a teleport and root motion, is
// switched off and the entity despawns: nothing of the component may stay
// on the entity. Then the settings are written again in both forms.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/Action/oCEntityCpntLookAt.h"
#include "Engine/Entities/Action/oCEntityCpntRootMotion.h"
#include "Engine/Entities/Action/oCEntityCpntTeleport.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimClip.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace
{
template <class TSettings> int MotionFuzzRun(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    TSettings oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return 0;
    oCEntitySettings oTemplate;
    if (auto* pGraphic = static_cast<oCEntityCpnt3dGraphicObjectSettings*>(
            oTemplate.CreateCpntSettings(oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass())))
        pGraphic->SetUniqueName(oCString("Gfx"));
    if (auto* pStick = static_cast<oCEntityCpntConstantValueSettings*>(
            oTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass())))
    {
        pStick->SetUniqueName(oCString("Stick"));
        pStick->m_oValue = oCEntityValueUnion(0.3f, 0.0f, 1.0f);
    }
    if constexpr (std::is_same_v<TSettings, oCEntityCpntAnimClipSettings>)
        for (const bool bLoop : {false, true})
            if (auto* pNode = static_cast<oCEntityCpntAnimaticSettings*>(
                    oTemplate.CreateCpntSettings(oCEntityCpntAnimaticSettings::GetStaticMetaClass())))
            {
                pNode->SetUniqueName(oCString(bLoop ? "Loop" : "Once"));
                pNode->m_bLoop = bLoop;
            }
    if (oTemplate.AddCpntSettingsCopy(oSettings) == nullptr)
        return 0;
    oTemplate.Register();
    oTemplate.LateRegister();
    {
        oIGameScene oScene;
        oCBasic3dGraphNode oRoot;
        oCEntitySceneContext oContext;
        oContext.SetRootNode(&oRoot);
        oScene.AddContext(&oContext);
        oContext.OnSceneStarting();
        {
            oCEntity oEntity(&oTemplate);
            oEntity.m_pSceneContext = &oContext;
            oEntity.Spawn(nullptr);
            oCEntityCpnt3dGraphicObject* pGraphic = oEntity.FindCpnt<oCEntityCpnt3dGraphicObject>();
            for (oIEntityCpnt* p : oEntity.GetCpnts())
                oSetEntityCpntActive(p, true);
            oCMatrix4 m4;
            m4.SetRotationTranslation(oCVec3(0.5f, 0.0f, 1.0f), oHeadingToQuaternion(0.25f));
            float fTotal = 0.0f;
            for (int i = 0; i < 4; ++i)
            {
                fTotal += 0.25f;
                if (i == 1)
                    oEntity.ApplyImpulse(oCVec3(1.0f, 0.0f, 0.0f), oEntity.GetPosition());
                // The entity stands on the stack: no listener may destroy it.
                if (i == 2 && !oEntity.Teleport(oCVec3(2.0f, 0.0f, 1.0f), oHeadingToQuaternion(1.0f)))
                    __builtin_trap();
                // The root motion moves the entity, never ends it.
                if (pGraphic != nullptr && !pGraphic->SendRootMotion(m4))
                    __builtin_trap();
                if (!oContext.RunDeferredCalls())
                    __builtin_trap();
                const oSTime oTime{0.25f, fTotal};
                if (!oScene.GetUnscaledScheduler().Run(oTime))
                    __builtin_trap();
                if (!oScene.GetMainScheduler().Run(oTime))
                    __builtin_trap();
            }
            for (oIEntityCpnt* p : oEntity.GetCpnts())
                oSetEntityCpntActive(p, false);
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            if (oEntity.m_oImpulseListeners.Count() != 0 || oEntity.m_oTeleportListeners.Count() != 0 ||
                oEntity.GetVelocityModifiers().GetPermanentCount() != 0)
                __builtin_trap();
            oEntity.Despawn();
        }
        oContext.OnSceneStopping();
        oContext.OnSceneStopped();
        oScene.RemoveContext(&oContext);
    }
    oTemplate.Unregister();
    oFuzzSaveBothForms(oSettings);
    return 0;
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
    if ((a_pData[0] & 8u) != 0)
        return MotionFuzzRun<oCEntityCpntAnimClipSettings>(bBinary, pFile, uFile);
    if ((a_pData[0] & 4u) != 0)
        return MotionFuzzRun<oCEntityCpntCinematicSettings>(bBinary, pFile, uFile);
    switch (a_pData[0] & 3u)
    {
    case 0:
        return MotionFuzzRun<oCEntityCpntCharacterLocomotionSettings>(bBinary, pFile, uFile);
    case 1:
        return MotionFuzzRun<oCEntityCpntLookAtSettings>(bBinary, pFile, uFile);
    case 2:
        return MotionFuzzRun<oCEntityCpntRootMotionSettings>(bBinary, pFile, uFile);
    default:
        return MotionFuzzRun<oCEntityCpntTeleportSettings>(bBinary, pFile, uFile);
    }
}
