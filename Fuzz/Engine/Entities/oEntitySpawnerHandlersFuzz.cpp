// Hostile spawned entities: an entity "Flow" with a spawner of the template
// "Child" (two components active at start) in a scene. The bytes choose the
// spawner's mode, then a sequence of operations (switch the spawner on or
// off, run a frame, suspend and resume Flow, remove a spawned child, despawn
// the scene) and, for every activation and every despawn of a component,
// what it does from inside it (nothing, switch the spawner off or on, remove
// its own entity from its spawner, despawn the whole scene, ask for its
// despawn, remove Flow from its spawner). Nothing freed may be touched.
#include "../../../Tests/Engine/Entities/oEntitySettingsTestKit.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <cstddef>
#include <cstdint>
#include <memory>

oMETA_CLASS_DEFINE_CONCRETE(oEntityTestKit::oCTestCpntSettings, oEntityTestKit::oCTestCpntSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)

using namespace oEntityTestKit;

namespace
{
struct oSSpawnerBytes
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
};

struct oSSpawnerWorld
{
    oSSpawnerBytes m_oBytes;
    oSWorld m_oWorld;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    oCEntity* m_pFlow = nullptr;
    std::unique_ptr<oCLifeGuard> m_pFlowAlive;
    int m_iActs = 0;

    bool FlowAlive() const { return m_pFlowAlive && m_pFlowAlive->IsAlive(); }
    oCEntityCpntEntitySpawner* Spawner() const
    {
        if (!FlowAlive())
            return nullptr;
        return static_cast<oCEntityCpntEntitySpawner*>(
            m_pFlow->FindCpntByName(oCHashId(oSStringRef("Spawner")).GetHash()));
    }
    void Act(oCTestCpnt& a_rCpnt)
    {
        // Bounded: a child that spawns on every activation would not end.
        if (++m_iActs > 64)
            return;
        oCEntity* pEntity = a_rCpnt.GetEntity();
        switch (m_oBytes.Next() % 8)
        {
        case 0: break;
        case 1:
            if (oCEntityCpntEntitySpawner* p = Spawner())
                p->Deactivate();
            break;
        case 2:
            if (oCEntityCpntEntitySpawner* p = Spawner())
                p->RequestActivate();
            break;
        case 3:
            if (pEntity != nullptr)
                pEntity->RemoveFromSpawner();
            break;
        case 4: m_oContext.GetDefaultSpawner().DespawnAll(); break;
        case 5:
            if (pEntity != nullptr)
                pEntity->RequestDespawn();
            break;
        case 6:
            if (FlowAlive())
                m_pFlow->RemoveFromSpawner();
            break;
        case 7:
            if (oCEntityCpntEntitySpawner* p = Spawner())
                p->RequestDeactivate();
            break;
        }
    }
    void Frame(float& a_rfTotal)
    {
        const oSTime oTime{0.02f, a_rfTotal};
        if (!m_oScene.GetUnscaledScheduler().Run(oTime))
            __builtin_trap();
        if (!m_oScene.GetMainScheduler().Run(oTime))
            __builtin_trap();
        a_rfTotal += 0.02f;
    }
};
} // namespace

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
    auto pWorld = std::make_unique<oSSpawnerWorld>();
    oSSpawnerWorld& rW = *pWorld;
    rW.m_oBytes = oSSpawnerBytes{a_pData + 1, a_uSize > 2048 ? 2047 : a_uSize - 1};
    // The templates first: a settings not added stops the run with nothing
    // to undo.
    oCTemplateGo& rChild = rW.m_oWorld.Add("Child");
    for (const char* pName : {"C", "D"})
    {
        oCTestCpntSettings* pCpnt = oSWorld::AddCpnt(rChild, pName);
        if (pCpnt == nullptr)
            return 0;
        pCpnt->m_bActivatedOnStart = true;
    }
    oCTemplateGo& rFlow = rW.m_oWorld.Add("Flow");
    auto* pSettings = static_cast<oCEntityCpntEntitySpawnerSettings*>(
        rFlow.GetSettings().CreateCpntSettings(oCEntityCpntEntitySpawnerSettings::GetStaticMetaClass()));
    if (pSettings == nullptr)
        return 0;
    pSettings->SetUniqueName(oCString("Spawner"));
    pSettings->m_oEntitySettingsGo.SetPath(oSStringRef((a_pData[0] & 4) != 0 ? "Flow" : "Child"));
    pSettings->m_eSpawnMode = (a_pData[0] & 1) != 0 ? oSEntityCpntEntitySpawnerMode::LocalSpawn
                                                    : oSEntityCpntEntitySpawnerMode::WorldSpawn;
    pSettings->m_bAutoDeactivate = (a_pData[0] & 2) != 0;
    oCTestCpntSettings* pTimed = oSWorld::AddCpnt(rFlow, "T");
    if (pTimed == nullptr)
        return 0;
    pTimed->m_bActivatedOnStart = (a_pData[0] & 8) != 0;
    rW.m_oScene.AddContext(&rW.m_oContext);
    rW.m_oWorld.RegisterAll();
    ActivateHook() = [&rW](oCTestCpnt& a_rCpnt) { rW.Act(a_rCpnt); };
    DespawnHook() = [&rW](oCTestCpnt& a_rCpnt) { rW.Act(a_rCpnt); };
    rW.m_oContext.OnSceneStarting();
    rW.m_oContext.OnSceneStarted();
    rW.m_pFlow = rW.m_oContext.CreateEntity(&rFlow.GetSettings());
    rW.m_pFlowAlive = std::make_unique<oCLifeGuard>(rW.m_pFlow->GetLife());
    rW.m_pFlow->m_pSceneContext = &rW.m_oContext;
    rW.m_oContext.GetDefaultSpawner().AttachSpawned(rW.m_pFlow, nullptr);
    float fTotal = 0.0f;
    for (int iOps = 0; iOps < 128 && rW.m_oBytes.m_uLeft != 0; ++iOps)
    {
        rW.m_iActs = 0;
        switch (rW.m_oBytes.Next() % 6)
        {
        case 0:
            if (oCEntityCpntEntitySpawner* p = rW.Spawner())
                p->RequestActivate();
            break;
        case 1:
            if (oCEntityCpntEntitySpawner* p = rW.Spawner())
                p->RequestDeactivate();
            break;
        case 2: rW.Frame(fTotal); break;
        case 3:
            if (rW.FlowAlive())
                rW.m_pFlow->Suspend();
            if (rW.FlowAlive())
                rW.m_pFlow->Resume();
            break;
        case 4:
            if (oCEntityCpntEntitySpawner* p = rW.Spawner())
                if (!p->GetTrackedEntities().IsEmpty())
                    p->GetTrackedEntities()[rW.m_oBytes.Next() % p->GetTrackedEntities().Count()]->RemoveFromSpawner();
            break;
        case 5: rW.m_oContext.GetDefaultSpawner().DespawnAll(); break;
        }
    }
    rW.m_oContext.OnSceneStopping();
    rW.m_oContext.OnSceneStopped();
    rW.m_oContext.GetDefaultSpawner().DespawnAll();
    ActivateHook() = nullptr;
    DespawnHook() = nullptr;
    rW.m_pFlowAlive.reset();
    rW.m_oScene.RemoveContext(&rW.m_oContext);
    return 0;
}
