// Fuzzes the stored steering records and the steering and avoidance test
// objects through both object-file loaders: the first byte picks the binary
// loader (bit 0x80) or the text one and, in its low three bits, the root
// read: 0 the avoidance solver's settings, 1 a steering record, 2 the
// steering test, 3 the RVO test, 4 the RVO test scene, 5 an RVO test agent
// (6 and 7 as 2 and 3). The rest is the file. Loaded solver settings drive
// a solve among three agents (the grids they ask for are made and walked);
// a steering record weighs a vector; the steering test turns its heading;
// the RVO test spawns its nodes and solves among them. Then the object is
// written again in both forms.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCRVOResult.h"
#include "Engine/Entities/Action/oCRVOSettings.h"
#include "Engine/Entities/Action/oCRVOTestAgentGo.h"
#include "Engine/Entities/Action/oCRVOTestGo.h"
#include "Engine/Entities/Action/oCRVOTestSceneGo.h"
#include "Engine/Entities/Action/oCSteeringTestGo.h"
#include "Engine/Entities/Action/oCSteeringDef.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/Entities/Perception/oSGpnNode.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
void ActionFuzzSave(oISerializable& a_rRoot)
{
    oCMemoryBinaryStream oBinary;
    oCBinarySaver oBinarySaver;
    if (!oBinarySaver.WriteHeader(oBinary) || !oBinarySaver.Process(&a_rRoot, "Object"))
        __builtin_trap();
    oCMemoryTextStream oText;
    oCTextSaver oTextSaver;
    if (!oTextSaver.WriteHeader(oText) || !oTextSaver.Process(&a_rRoot, "Object"))
        __builtin_trap();
}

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
    if (uRoot == 2 || uRoot == 6)
    {
        oCSteeringTestGo oTest;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oTest))
            return 0;
        oTest.GameStart();
        oTest.GameUpdate(oFrame);
        oTest.GameStop();
        ActionFuzzSave(oTest);
        return 0;
    }
    if (uRoot == 3 || uRoot == 7)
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
        ActionFuzzSave(oTest);
        return 0;
    }
    if (uRoot == 4)
    {
        oCRVOTestSceneGo oScene;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oScene))
            return 0;
        ActionFuzzSolve(oScene.m_oRVOSettings);
        ActionFuzzSave(oScene);
        return 0;
    }
    if (uRoot == 5)
    {
        oCRVOTestAgentGo oAgent;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oAgent))
            return 0;
        ActionFuzzSave(oAgent);
        return 0;
    }
    if (uRoot == 0)
    {
        oCRVOSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        ActionFuzzSolve(oSettings);
        ActionFuzzSave(oSettings);
        return 0;
    }
    oCSteeringDef oDef;
    if (!oFuzzLoadObject(bBinary, pFile, uFile, oDef))
        return 0;
    (void)oDef.ApplyWeight(oCVec3(3.0f, 0.0f, 4.0f));
    ActionFuzzSave(oDef);
    return 0;
}
