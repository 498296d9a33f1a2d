/*
 * Checks how a spawner links spawnables into its list, calls them, and frees them. The test
 * spawnable writes what it sees during Spawn, Despawn and destruction to one log, so the tests can
 * compare the exact order of events. That log is shared, so a test that reads it clears it first.
 * Spawnables are made with oMetaNew and handed to the spawner; removing one, or destroying the
 * spawner, ends their life.
 */
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/World/GameObjects/Periphery/oCSpawnData.h"
#include "Engine/World/GameObjects/Periphery/oCSpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string>& SpawnLog()
{
    static std::vector<std::string> s_vLog;
    return s_vLog;
}

// Records what it saw when spawned and when it goes.
class oCTestSpawnable : public oCSpawnable
{
public:
    explicit oCTestSpawnable(const char* a_pName) : m_sName(a_pName) {}
    ~oCTestSpawnable() override { SpawnLog().push_back("destroy " + m_sName); }
    void Spawn(const oCSpawnData* a_pData) override
    {
        // The links and the count are read inside Spawn itself, which is how the log proves that
        // linking came first. The cast below holds because these tests attach no other kind of
        // spawnable.
        const oCSpawnable* pPrevious = GetPrevious();
        SpawnLog().push_back("spawn " + m_sName + (GetSpawner() ? " attached" : " detached") + " count " +
                             std::to_string(GetSpawnerCount() ? *GetSpawnerCount() : 0u) + " after " +
                             (pPrevious ? static_cast<const oCTestSpawnable*>(pPrevious)->m_sName : "none") +
                             (a_pData ? " with data" : ""));
    }
    void Despawn() override
    {
        // The spawner pointer shows whether the object was already unlinked when Despawn ran.
        SpawnLog().push_back("despawn " + m_sName + (GetSpawner() ? " attached" : " detached"));
    }
    std::string m_sName;
};
} // namespace

TEST(oCSpawner, AttachesInOrderAndSpawnsOnceLinked)
{
    SpawnLog().clear();
    // The number given here reaches the spawnables as their context word, which is checked further
    // down.
    oCSpawner oSpawner(0x5EED);
    EXPECT_EQ(oSpawner.GetCount(), 0u);
    EXPECT_EQ(oSpawner.GetSpawned().GetLast(), nullptr);
    oCSpawnData oData;
    auto* pFirst = oMetaNew<oCTestSpawnable>("a");
    oSpawner.AttachSpawned(pFirst, &oData);
    EXPECT_EQ(oSpawner.GetSpawned().GetFirst(), pFirst);
    EXPECT_EQ(oSpawner.GetSpawned().GetLast(), pFirst);
    EXPECT_EQ(pFirst->GetPrevious(), nullptr);
    // The two ends differ: the first element's previous is null, while the last element's next is
    // compared with oListEnd.
    EXPECT_EQ(pFirst->GetNext(), oListEnd<oCSpawnable>());
    auto* pSecond = oMetaNew<oCTestSpawnable>("b");
    oSpawner.AttachSpawned(pSecond, nullptr);
    EXPECT_EQ(pFirst->GetNext(), pSecond);
    EXPECT_EQ(pSecond->GetPrevious(), pFirst);
    EXPECT_EQ(oSpawner.GetCount(), 2u);
    EXPECT_EQ(pSecond->GetContextWord(), 0x5EEDu);
    EXPECT_EQ(pSecond->GetSpawner(), &oSpawner);
    // "a" sees count 1 and nothing before it, "b" sees count 2 and "a" before it. Each was
    // therefore linked and counted before its Spawn ran.
    EXPECT_EQ(SpawnLog(), (std::vector<std::string>{"spawn a attached count 1 after none with data",
                                                    "spawn b attached count 2 after a"}));
}

TEST(oCSpawner, RemovalUnlinksDespawnsAndFrees)
{
    struct oSCase
    {
        const char* m_pRemoved;
        std::vector<std::string> m_vLeft;
    };
    // The first, a middle and the last element, since each leaves different neighbours to relink.
    const oSCase aCases[] = {
        {"a", {"b", "c"}},
        {"b", {"a", "c"}},
        {"c", {"a", "b"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SpawnLog().clear();
        oCSpawner oSpawner(1);
        oCTestSpawnable* apSpawned[3];
        for (int i = 0; i < 3; ++i)
        {
            apSpawned[i] = oMetaNew<oCTestSpawnable>(i == 0 ? "a" : i == 1 ? "b" : "c");
            oSpawner.AttachSpawned(apSpawned[i], nullptr);
        }
        // Drops the three spawn entries, so that only the removal is compared.
        SpawnLog().clear();
        // The letter gives the index: 'b' - 'a' is 1. The call also destroys the object, so its
        // entry in apSpawned must not be used again.
        apSpawned[rCase.m_pRemoved[0] - 'a']->RemoveFromSpawner();
        // Despawn runs after the spawner pointer is cleared and before the destructor.
        EXPECT_EQ(SpawnLog(), (std::vector<std::string>{std::string("despawn ") + rCase.m_pRemoved + " detached",
                                                        std::string("destroy ") + rCase.m_pRemoved}));
        std::vector<std::string> vLeft;
        for (oCSpawnable* pSpawned : oSpawner.GetSpawned())
            vLeft.push_back(static_cast<oCTestSpawnable*>(pSpawned)->m_sName);
        EXPECT_EQ(vLeft, rCase.m_vLeft) << rCase.m_pRemoved;
        EXPECT_EQ(oSpawner.GetCount(), 2u);
        // Removing "a" makes "b" the first, so its previous link must turn null. Removing "c"
        // makes "b" the last, so its next link must become the end marker.
        EXPECT_EQ(oSpawner.GetSpawned().GetFirst()->GetPrevious(), nullptr);
        EXPECT_EQ(oSpawner.GetSpawned().GetLast()->GetNext(), oListEnd<oCSpawnable>());
    }
}

TEST(oCSpawner, RemovingTheOnlySpawnableEmptiesTheList)
{
    oCSpawner oSpawner;
    auto* pOnly = oMetaNew<oCTestSpawnable>("only");
    oSpawner.AttachSpawned(pOnly, nullptr);
    pOnly->RemoveFromSpawner();
    EXPECT_EQ(oSpawner.GetCount(), 0u);
    // Back to the state of a new spawner, which also answers null for the last element.
    EXPECT_EQ(oSpawner.GetSpawned().GetLast(), nullptr);
    EXPECT_EQ(oSpawner.GetSpawned().begin() != oSpawner.GetSpawned().end(), false);
}

TEST(oCSpawner, ASpawnerThatGoesRemovesWhatItHolds)
{
    SpawnLog().clear();
    {
        oCSpawner oSpawner;
        oSpawner.AttachSpawned(oMetaNew<oCTestSpawnable>("x"), nullptr);
        oSpawner.AttachSpawned(oMetaNew<oCTestSpawnable>("y"), nullptr);
        SpawnLog().clear();
    }
    // The list is emptied from front to back, and each spawnable is despawned and destroyed before
    // the next one is touched.
    EXPECT_EQ(SpawnLog(), (std::vector<std::string>{"despawn x detached", "destroy x", "despawn y detached",
                                                    "destroy y"}));
}
