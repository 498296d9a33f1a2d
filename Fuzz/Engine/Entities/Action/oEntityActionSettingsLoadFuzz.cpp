// Fuzzes the stored steering records and the steering and avoidance test
// objects through both object-file loaders: the first byte picks the binary
// loader (bit 0x80) or the text one and, in its low three bits, the root
// read: 0 the avoidance solver's settings, 1 a steering record, 2 the
// steering test, 3 the RVO test, 4 the RVO test scene, 5 an RVO test agent,
// 6 group steering settings, 7 go-to steering settings; with bit 0x08,
// attack position settings whatever the low bits; with bit 0x10 (and not
// 0x08), an entity camera's settings: 0 camera, 1 basic, 2 top-down, 3 tool
// pad free, 4 follow camera (5 to 7: basic again). The rest is the file.
// Loaded solver settings drive a solve among three agents (the grids they ask for are
// made and walked); a steering record weighs a vector; the steering test
// turns its heading; the RVO test spawns its nodes and solves among them;
// group steering settings give their behaviour's force at their speed
// against three neighbours (one coincident with the agent); go-to steering
// settings steer an entity of a template beside a path-finding profile (no
// mesh) for three frames, attack position settings compute for an entity
// moved three times; camera settings join a template spawned in a game
// scene with a game, an entity context and a camera context, are switched
// on, run three frames, switched off, run three more and despawn (the
// context must then hold none of their modifiers, the scene no time
// scale of theirs). Then the object is written again in both forms.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/Action/oCEntityCpntGoToSteering.h"
#include "Engine/Entities/Action/oCEntityCpntGroupSteering.h"
#include "Engine/Entities/Action/oCRVOResult.h"
#include "Engine/World/GameObjects/oIGameObject.h"
#include "Engine/Entities/Action/oCRVOSettings.h"
#include "Engine/Entities/Action/oCRVOTestAgentGo.h"
#include "Engine/Entities/Action/oCRVOTestGo.h"
#include "Engine/Entities/Action/oCRVOTestSceneGo.h"
#include "Engine/Entities/Action/oCSteeringTestGo.h"
#include "Engine/Entities/Action/oCSteeringDef.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/Action/oCEntityCpntBasicCamera.h"
#include "Engine/Entities/Action/oCEntityCpntCamera.h"
#include "Engine/Entities/Action/oCEntityCpntFollowCamera.h"
#include "Engine/Entities/Action/oCEntityCpntToolFreeCamera.h"
#include "Engine/Entities/Action/oCEntityCpntTopDownCamera.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{

void ActionFuzzSolve(const oCRVOSettings& a_rSettings)
{
    // A read file never asks for more than the bounds.
    if (a_rSettings.m_uCellSideCount < 2 || a_rSettings.m_uCellSideCount > oCRVOSettings::MaxCellSideCount ||
        a_rSettings.m_uAdaptiveIteration < 1 ||
        a_rSettings.m_uAdaptiveIteration > oCRVOSettings::MaxAdaptiveIteration ||
        !(a_rSettings.m_fVelocityScale >= oCRVOSettings::MinVelocityScale))
        __builtin_trap();
    oSGpnNode aNodes[2];
    oCGlobalPositioningNodeRoot oWorld;
    for (int i = 0; i < 2; ++i)
    {
        aNodes[i].m_bHasPosition = true;
        aNodes[i].m_v3Position = oCVec3(float(i) - 0.5f, 0.0f, 2.0f);
        aNodes[i].m_bHasRadius = true;
        aNodes[i].m_fRadius = 0.5f;
        aNodes[i].m_bReciprocal = i == 1;
        oWorld.AddNode(&aNodes[i]);
    }
    oCRVOResult oSolver;
    oSolver.SetSettings(&a_rSettings);
    oSolver.m_fRadius = 0.5f;
    oSolver.SetMaxSpeed(2.0f);
    oSolver.SetVelocity(0.0f, 0.0f, 1.0f);
    oSolver.SetPreferredVelocity(0.0f, 0.0f, 2.0f);
    oCTVector<const oSGpnNode*> vpNodes;
    vpNodes.Add(&aNodes[0]);
    vpNodes.Add(&aNodes[1]);
    oSolver.CollectObstacles(vpNodes);
    (void)oSolver.Solve();
    oSolver.ResetSamples();
}
class oCActionFuzzGame : public oIGame
{
};

// A loaded camera's settings on an entity of a game scene, switched on and
// off over a few frames.
template <class TSettings>
int ActionFuzzCamera(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    TSettings oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return 0;
    oCEntitySettings oTemplate;
    if (oTemplate.AddCpntSettingsCopy(oSettings) == nullptr)
        return 0;
    oTemplate.Register();
    oTemplate.LateRegister();
    {
        oCActionFuzzGame oGame;
        oGame.GetGameCamera().SetPositionTarget(oCVec3(0.0f, 1.0f, -5.0f), oCVec3(0.0f, 0.0f, 0.0f));
        oCGameScene oScene;
        oScene.Attach(&oGame);
        oCEntitySceneContext oEntities;
        oCCameraSceneContext oCameras;
        oScene.AddContext(&oEntities);
        oScene.AddContext(&oCameras);
        {
            oCEntity oEntity(&oTemplate);
            oEntity.m_pSceneContext = &oEntities;
            oEntity.Spawn(nullptr);
            float fTotal = 0.0f;
            for (int iPass = 0; iPass < 2; ++iPass)
            {
                for (oIEntityCpnt* p : oEntity.GetCpnts())
                    oSetEntityCpntActive(p, iPass == 0);
                for (int i = 0; i < 3; ++i)
                {
                    fTotal += 0.25f;
                    // The entity stands on the stack: no listener may destroy it.
                    if (!oEntity.SetPosition(oCVec3(float(i), 0.5f * float(iPass), 1.0f)))
                        __builtin_trap();
                    oScene.Frame(oSTime{0.25f, fTotal});
                }
            }
            oEntity.Despawn();
        }
        if (oCameras.GetRootModifier().GetChildCount() != 0 || oEntities.GetTimeScaleModifiers().GetPermanentCount() != 0)
            __builtin_trap();
        oScene.RemoveContext(&oCameras);
        oScene.RemoveContext(&oEntities);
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
    const unsigned uRoot = a_pData[0] & 7u;
    oSTime oFrame;
    oFrame.m_fDelta = 1.0f / 60.0f;
    if ((a_pData[0] & 0x18) == 0x10)
    {
        switch (uRoot)
        {
        case 0:
            return ActionFuzzCamera<oCEntityCpntCameraSettings>(bBinary, pFile, uFile);
        case 2:
            return ActionFuzzCamera<oCEntityCpntTopDownCameraSettings>(bBinary, pFile, uFile);
        case 3:
            return ActionFuzzCamera<oCEntityCpntToolFreeCameraSettings>(bBinary, pFile, uFile);
        case 4:
            return ActionFuzzCamera<oCEntityCpntFollowCameraSettings>(bBinary, pFile, uFile);
        default:
            return ActionFuzzCamera<oCEntityCpntBasicCameraSettings>(bBinary, pFile, uFile);
        }
    }
    if ((a_pData[0] & 0x08) != 0)
    {
        oCEntityCpntAttackPosComputerSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        oCEntitySettings oTemplate;
        if (oTemplate.AddCpntSettingsCopy(oSettings) == nullptr)
            return 0;
        if (auto* pProfile = static_cast<oCEntityCpntPathfindingProfileSettings*>(
                oTemplate.CreateCpntSettings(oCEntityCpntPathfindingProfileSettings::GetStaticMetaClass())))
            pProfile->SetUniqueName(oCString("Profile"));
        oTemplate.Register();
        oTemplate.LateRegister();
        {
            oCEntitySceneContext oContext;
            oCEntity oEntity(&oTemplate);
            oEntity.m_pSceneContext = &oContext;
            oEntity.Spawn(nullptr);
            if (auto* pAttack = oEntity.FindCpnt<oCEntityCpntAttackPosComputer>())
            {
                pAttack->RequestActivate();
                for (int i = 0; i < 3; ++i)
                {
                    // The entity stands on the stack: no listener may destroy it.
                    if (!oEntity.SetPosition(oCVec3(float(i), 0.0f, 1.0f - float(i))))
                        __builtin_trap();
                    // No receiver is bound: the component stays.
                    if (!pAttack->Compute())
                        __builtin_trap();
                    // Without a mesh every position is reachable.
                    if (!pAttack->IsReachable())
                        __builtin_trap();
                }
                pAttack->RequestDeactivate();
            }
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            oEntity.Despawn();
        }
        oTemplate.Unregister();
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    if (uRoot == 7)
    {
        oCEntityCpntGoToSteeringSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        oCEntitySettings oTemplate;
        if (oTemplate.AddCpntSettingsCopy(oSettings) == nullptr)
            return 0;
        if (auto* pProfile = static_cast<oCEntityCpntPathfindingProfileSettings*>(
                oTemplate.CreateCpntSettings(oCEntityCpntPathfindingProfileSettings::GetStaticMetaClass())))
            pProfile->SetUniqueName(oCString("Profile"));
        oTemplate.Register();
        oTemplate.LateRegister();
        {
            oCEntitySceneContext oContext;
            oCEntity oEntity(&oTemplate);
            oEntity.m_pSceneContext = &oContext;
            oEntity.Spawn(nullptr);
            if (auto* pSteering = oEntity.FindCpnt<oCEntityCpntGoToSteering>())
            {
                pSteering->RequestActivate();
                for (int i = 0; i < 3 && pSteering->IsActive(); ++i)
                {
                    pSteering->OnPreUpdate(oFrame);
                    pSteering->OnStepUpdate(oFrame);
                    // The entity stands on the stack: no listener may destroy it.
                    if (!oEntity.SetPosition(oEntity.GetPosition() + pSteering->GetSteering() * 0.1f))
                        __builtin_trap();
                }
                oCVec3 v3Target;
                (void)pSteering->GetTarget(v3Target);
                pSteering->RequestDeactivate();
            }
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            oEntity.Despawn();
        }
        oTemplate.Unregister();
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    if (uRoot == 6)
    {
        oCEntityCpntGroupSteeringSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        oSGpnNode aNodes[4];
        for (int i = 0; i < 4; ++i)
        {
            aNodes[i].m_bHasPosition = true;
            aNodes[i].m_v3Position = oCVec3(float(i % 3), 0.0f, float(i / 2));
            aNodes[i].m_bHasRadius = i != 2;
            aNodes[i].m_fRadius = 0.5f * float(i);
            aNodes[i].SetVelocity(oCVec3(1.0f, 0.0f, float(i)));
        }
        aNodes[3].m_v3Position = aNodes[0].m_v3Position;
        const oSGpnNode* apNeighbours[3] = {&aNodes[1], &aNodes[2], &aNodes[3]};
        const oCVec3 v3 = oCEntityCpntGroupSteering::ComputeSteering(
            oSettings.m_iBehaviour, oSettings.m_oSteeringDef, aNodes[0], apNeighbours, 3,
            oSettings.m_oSpeedPicker.m_oDefaultValue.AsFloat(), oSettings.m_oArrivalSpeedPicker.m_oDefaultValue.AsVec3());
        // A finite definition and speed never give a NaN force.
        const oCSteeringDef& rDef = oSettings.m_oSteeringDef;
        if (std::isfinite(rDef.m_fRadius) && std::isfinite(rDef.m_fWeight) && std::isfinite(rDef.m_fAngle) &&
            std::isfinite(rDef.m_fSecurity) && std::isfinite(oSettings.m_oSpeedPicker.m_oDefaultValue.AsFloat()) &&
            std::fabs(rDef.m_fRadius) < 1e6f && std::fabs(rDef.m_fWeight) < 1e6f &&
            std::fabs(oSettings.m_oSpeedPicker.m_oDefaultValue.AsFloat()) < 1e6f &&
            oSettings.m_oArrivalSpeedPicker.m_oDefaultValue.AsVec3().Length() < 1e6f &&
            (std::isnan(v3.m_fX) || std::isnan(v3.m_fY) || std::isnan(v3.m_fZ)))
            __builtin_trap();
        (void)oCEntityCpntGroupSteeringSettings::GetBehaviourName(oSettings.m_iBehaviour);
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    if (uRoot == 2)
    {
        oCSteeringTestGo oTest;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oTest))
            return 0;
        oTest.GameStart();
        oTest.GameUpdate(oFrame);
        oTest.GameStop();
        oFuzzSaveBothForms(oTest);
        return 0;
    }
    if (uRoot == 3)
    {
        oCRVOTestGo oTest;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oTest))
            return 0;
        if (oTest.m_uGpnCount > oCRVOTestGo::MaxGpnCount)
            __builtin_trap();
        ActionFuzzSolve(oTest.m_oRVOSettings);
        oTest.GameStart();
        oTest.GameUpdate(oFrame);
        oTest.GameStop();
        oFuzzSaveBothForms(oTest);
        return 0;
    }
    if (uRoot == 4)
    {
        oCRVOTestSceneGo oScene;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oScene))
            return 0;
        ActionFuzzSolve(oScene.m_oRVOSettings);
        oFuzzSaveBothForms(oScene);
        return 0;
    }
    if (uRoot == 5)
    {
        oCRVOTestAgentGo oAgent;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oAgent))
            return 0;
        oFuzzSaveBothForms(oAgent);
        return 0;
    }
    if (uRoot == 0)
    {
        oCRVOSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        ActionFuzzSolve(oSettings);
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    oCSteeringDef oDef;
    if (!oFuzzLoadObject(bBinary, pFile, uFile, oDef))
        return 0;
    (void)oDef.ApplyWeight(oCVec3(3.0f, 0.0f, 4.0f));
    oFuzzSaveBothForms(oDef);
    return 0;
}
