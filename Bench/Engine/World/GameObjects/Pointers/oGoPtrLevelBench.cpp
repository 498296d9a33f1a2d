// Registering and starting a level of 10,000 game objects, each holding one
// pointer ("level:<name>") to another object of the level, which links at
// registration and resolves in the post-register pass; beside the same
// number of inserts and look-ups in a std::unordered_map from names to
// objects. Both run in one program so the ratio is read from one run.
// pair: BM_GoPtrLevelRegisterAndStart | BM_UnorderedMapInsertAndFind | <= 3 -- 1.8x on one run: a flat profile of object construction, name formatting (vfprintf 6%), scope look-ups by name (6%) and the heap (10%)
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace oGoPtrLevelBench
{
constexpr std::uint32_t kObjects = 10000;

// A game object with one pointer into its level.
class oCPointingGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCPointingGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B101;
    oMETA_CLASS_VIRTUALS()

    void GameRegister() override
    {
        oCGameObject::GameRegister();
        m_oTarget.Link(oEGoPtrLinkReason::Link);
    }
    void OnPostGameRegister() override
    {
        oCGameObject::OnPostGameRegister();
        m_oTarget.Resolve();
    }
    void GameUnregister() override
    {
        m_oTarget.Unlink();
        oCGameObject::GameUnregister();
    }

    oCTGoPtrImpl<oCGameObject> m_oTarget{static_cast<oIGoPtrOwner*>(this)};
};

oMETA_CLASS_DEFINE_CONCRETE(oCPointingGo, oCPointingGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

std::string Name(std::uint32_t a_uIndex)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "Object_%05u", a_uIndex);
    return acName;
}

// Object i points to object (i * 7919 + 1) mod N: every object is pointed to once.
std::uint32_t TargetOf(std::uint32_t a_uIndex)
{
    return (a_uIndex * 7919u + 1u) % kObjects;
}

void StartHooks()
{
    static const bool s_bStarted = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

void FillLevel(oCGameLevel& a_rLevel)
{
    for (std::uint32_t i = 0; i < kObjects; ++i)
    {
        auto* pObject = static_cast<oCPointingGo*>(oCreateSerializable(oCPointingGo::GetStaticMetaClass()));
        pObject->SetName(oCString(oSStringRef(Name(i))));
        pObject->m_oTarget.SetPath(oSStringRef("level:" + Name(TargetOf(i))));
        a_rLevel.AddObject(pObject);
    }
}
} // namespace oGoPtrLevelBench

static void BM_GoPtrLevelRegisterAndStart(benchmark::State& a_rState)
{
    using namespace oGoPtrLevelBench;
    StartHooks();
    oCGameScene oScene;
    oScene.Start();
    std::uint32_t uLinked = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        oCGameLevel oLevel;
        FillLevel(oLevel);
        a_rState.ResumeTiming();
        oScene.RegisterLevel(&oLevel, true);
        a_rState.PauseTiming();
        uLinked = 0;
        for (oCGameObject* pObject : oLevel.GetObjects())
            uLinked += static_cast<oCPointingGo*>(pObject)->m_oTarget.GetTarget() != nullptr;
        if (uLinked != kObjects)
            std::abort();
        if (!oScene.UnregisterLevel(&oLevel))
            std::abort(); // nothing here ends the scene or the level
        oLevel.DestroyObjects();
        a_rState.ResumeTiming();
    }
    oScene.Stop();
    a_rState.counters["linked"] = uLinked;
}
BENCHMARK(BM_GoPtrLevelRegisterAndStart)->Unit(benchmark::kMillisecond);

static void BM_UnorderedMapInsertAndFind(benchmark::State& a_rState)
{
    using namespace oGoPtrLevelBench;
    std::vector<std::string> vsNames;
    std::vector<std::string> vsTargets;
    std::vector<int> viObjects(kObjects);
    for (std::uint32_t i = 0; i < kObjects; ++i)
    {
        vsNames.push_back(Name(i));
        vsTargets.push_back(Name(TargetOf(i)));
    }
    for (auto _ : a_rState)
    {
        std::unordered_map<std::string, int*> oMap;
        for (std::uint32_t i = 0; i < kObjects; ++i)
            oMap.emplace(vsNames[i], &viObjects[i]);
        std::uint32_t uFound = 0;
        for (std::uint32_t i = 0; i < kObjects; ++i)
            uFound += oMap.find(vsTargets[i]) != oMap.end();
        benchmark::DoNotOptimize(uFound);
    }
}
BENCHMARK(BM_UnorderedMapInsertAndFind)->Unit(benchmark::kMillisecond);
