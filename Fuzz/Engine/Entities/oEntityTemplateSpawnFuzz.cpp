// Fuzzes an entity template from bytes through its whole life: the first
// byte picks the binary loader (bit 0x80) or the text one, the rest is the
// file. A template that loads is registered, an entity of it is spawned by
// the default spawner of an entity context in a scene started as a level
// starts it (the scene also has a GPN context and a line-of-sight context
// with one occluder segment, so that perception components find nodes, and
// a navigation context, whose world the navigation components enter), and the scene runs three frames (the step phase sliced in the
// second, the entity suspended and resumed before the third); stopping the
// scene despawns the entity, then the template is checked and unregistered.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cstddef>
#include <cstdint>

namespace
{
void TemplateFuzzFrame(oIGameScene& a_rScene, float a_fDelta, float& a_rfTotal)
{
    const oSTime oTime{a_fDelta, a_rfTotal};
    if (!a_rScene.GetUnscaledScheduler().Run(oTime))
        __builtin_trap();
    if (!a_rScene.GetMainScheduler().Run(oTime))
        __builtin_trap();
    a_rfTotal += a_fDelta;
}

// Whether the spawner still holds the spawnable (a component may have had
// its entity destroyed meanwhile); the list is read, never the spawnable.
bool TemplateFuzzHolds(const oCSpawner& a_rSpawner, const oCSpawnable* a_pSpawnable)
{
    const oCSpawnable* const pEnd = oListEnd<oCSpawnable>();
    for (const oCSpawnable* p = a_rSpawner.GetSpawned().GetFirst(); p != pEnd; p = p->GetNext())
        if (p == a_pSpawnable)
            return true;
    return false;
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The resource libraries as the program has them once it started: a
    // reference read resolves through its class's library.
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    oCEntitySettings oTemplate;
    if (!oFuzzLoadObject((a_pData[0] & 0x80) != 0, a_pData + 1, a_uSize - 1, oTemplate))
        return 0;
    oTemplate.Register();
    oTemplate.LateRegister();
    {
        oIGameScene oScene;
        oCEntitySceneContext oContext;
        oCGpnSceneContext oGpn;
        oCLosSceneContext oLos;
        oCDetourSceneContext oNavigation;
        oScene.AddContext(&oContext);
        oScene.AddContext(&oGpn);
        oScene.AddContext(&oLos);
        oScene.AddContext(&oNavigation);
        oC2dEdgeMesh oWallMesh;
        oWallMesh.AddRectangle(-1.0f, 2.0f, 1.0f, 2.5f);
        oSLosOccluderShape oWall;
        oWall.SetMesh(&oWallMesh);
        oWall.Register(&oLos.GetTree());
        oWall.Update();
        oContext.OnSceneStarting();
        oContext.OnSceneStarted();
        oCEntity* pEntity = oContext.CreateEntity(&oTemplate);
        oContext.GetDefaultSpawner().AttachSpawned(pEntity, nullptr);
        float fTotal = 0.0f;
        TemplateFuzzFrame(oScene, 0.02f, fTotal);
        TemplateFuzzFrame(oScene, 0.1f, fTotal);
        if (TemplateFuzzHolds(oContext.GetDefaultSpawner(), pEntity))
        {
            pEntity->Suspend();
            pEntity->Resume();
        }
        TemplateFuzzFrame(oScene, 0.02f, fTotal);
        oContext.OnSceneStopping();
        oContext.OnSceneStopped();
        oWall.Unregister();
        oScene.RemoveContext(&oNavigation);
        oScene.RemoveContext(&oLos);
        oScene.RemoveContext(&oGpn);
        oScene.RemoveContext(&oContext);
    }
    oSCheckReport oReport;
    oTemplate.CheckData(0, oReport);
    oTemplate.Unregister();
    return 0;
}
