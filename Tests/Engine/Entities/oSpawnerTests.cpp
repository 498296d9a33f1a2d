#include "Engine/World/GameObjects/Periphery/oCSpawner.h"

#include "Common/Reflection/oMetaAlloc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_vsLog;

// Logs its despawn and runs what the test gives it then.
class oCLoggedSpawnable : public oCSpawnable
{
public:
    std::string m_sName;
    std::function<void()> m_fnOnDespawn;
    void Despawn() override
    {
        g_vsLog.push_back(m_sName);
        if (m_fnOnDespawn)
            m_fnOnDespawn();
    }
};

oCLoggedSpawnable* oSpawn(oCSpawner& a_rSpawner, const char* a_pName)
{
    oCLoggedSpawnable* p = oMetaNew<oCLoggedSpawnable>();
    p->m_sName = a_pName;
    a_rSpawner.AttachSpawned(p, nullptr);
    return p;
}
} // namespace

TEST(oCSpawner, DespawnAllTakesTheListAsItStoodAndDropsThePendingArray)
{
    g_vsLog.clear();
    oCSpawner oSpawner;
    oIGameScene* pScene = reinterpret_cast<oIGameScene*>(std::uintptr_t(0x100));
    oSpawner.SetScene(pScene);
    oCLoggedSpawnable* pA = oSpawn(oSpawner, "a");
    EXPECT_EQ(pA->GetScene(), pScene);
    oCLoggedSpawnable* pB = oSpawn(oSpawner, "b");
    oSpawn(oSpawner, "c");
    // a spawns again each time it goes; b removes c, the last one.
    pA->m_fnOnDespawn = [&oSpawner] { oSpawn(oSpawner, "new"); };
    pB->m_fnOnDespawn = [&oSpawner] { oSpawner.GetSpawned().GetLast()->GetPrevious()->RemoveFromSpawner(); };
    oSpawner.QueueDestroy(pB);
    oSpawner.DespawnAll();
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(oSpawner.GetCount(), 1u);
    EXPECT_EQ(oSpawner.GetPendingCount(), 0u);
    static_cast<oCLoggedSpawnable*>(oSpawner.GetSpawned().GetFirst())->m_fnOnDespawn = nullptr;
}

TEST(oCSpawner, DestroyPendingDeletesQueuedSpawnablesOnceInQueueOrder)
{
    g_vsLog.clear();
    oCSpawner oSpawner;
    oCLoggedSpawnable* pA = oSpawn(oSpawner, "a");
    oCLoggedSpawnable* pB = oSpawn(oSpawner, "b");
    oCLoggedSpawnable* pC = oSpawn(oSpawner, "c");
    oCSpawner oOther;
    oSpawner.QueueDestroy(oSpawn(oOther, "other")); // not this spawner's
    oSpawner.QueueDestroy(pC);
    oSpawner.QueueDestroy(pA);
    oSpawner.QueueDestroy(pC); // asked twice: deleted once
    // a queues b while it goes: b waits for the next call.
    pA->m_fnOnDespawn = [&oSpawner, pB] { oSpawner.QueueDestroy(pB); };
    oSpawner.DestroyPending();
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(oSpawner.GetPendingCount(), 1u);
    oSpawner.DestroyPending();
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(oSpawner.GetCount(), 0u);
    // A queued spawnable removed some other way leaves the queue.
    oCLoggedSpawnable* pD = oSpawn(oSpawner, "d");
    oSpawner.QueueDestroy(pD);
    pD->RemoveFromSpawner();
    EXPECT_EQ(oSpawner.GetPendingCount(), 0u);
    oSpawner.DestroyPending();
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"c", "a", "b", "d"}));
}
