/*
 * Loads small levels built by KFrameworkFixture and checks the objects that result: hooks, their
 * lives, a group with its group life, and two bundles. The tests follow the links, run the life
 * service for a few frames, save the records back, and reset, search and clear a bundle. The last
 * one damages one record at a time and expects the load to fail. Objects are looked up by the same
 * reference words that the records use, and the order of the life calls is read from a list of
 * recorded strings.
 */
#include "KFrameworkFixture.h"

#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Services/CKBundle.h"

namespace
{
class KFrameworkLevelTest : public KFrameworkTest
{
protected:
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        // A word that resolves to an object of another class gives null through the cast, so a
        // wrong link fails a test instead of being used as the wrong type.
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
    // The life calls recorded since the last look.
    static KSceneStrings LifeCalls()
    {
        KSceneStrings v;
        // Taking the calls empties the record, so those without one of the three prefixes are
        // dropped for good.
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Life", 0) == 0 || r.rfind("GroupLife", 0) == 0 || r.rfind("Register", 0) == 0)
                v.push_back(r);
        return v;
    }
};
} // namespace

TEST_F(KFrameworkLevelTest, AFixtureLevelLinksItsObjectsAndRunsThreeFramesInBundleOrder)
{
    const KFrameworkFixture oFixture;
    ASSERT_EQ(1, Load(oFixture.Classes()));
    KFwHook* apHooks[4];
    KFwHookLife* apLives[4];
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        apHooks[i] = At<KFwHook>(KFrameworkFixture::Hook(i));
        apLives[i] = At<KFwHookLife>(KFrameworkFixture::Life(i));
        ASSERT_TRUE(apHooks[i] && apLives[i]);
        // The fixture appends i to hook record i and sets its flags to 0x100 + i, so a word that
        // resolves to the wrong hook shows here.
        EXPECT_EQ(i, apHooks[i]->m_uValue);
        EXPECT_EQ(0x100 + i, apHooks[i]->m_u32Flags);
        EXPECT_EQ(apLives[i], apHooks[i]->m_pLife);
        EXPECT_EQ(apHooks[i], apLives[i]->m_pHook);
        EXPECT_EQ(At<CSGLeaf>(KFrameworkFixture::Leaf(i)), apHooks[i]->m_pNode);
        EXPECT_EQ(nullptr, apHooks[i]->m_pEntity);
        // A life record is built from a hook, a next life and flags, with no priority; 127 is what
        // a life has after the load.
        EXPECT_EQ(127, apLives[i]->m_u8Priority);
    }
    EXPECT_EQ(apHooks[1], apHooks[0]->m_pNextHook);
    EXPECT_EQ(nullptr, apHooks[3]->m_pNextHook);
    EXPECT_EQ(2u, apLives[1]->m_u32Flags);
    auto* pGroup = At<KFwGroup>(KFrameworkFixture::Group);
    auto* pGroupLife = At<KFwGroupLife>(KFrameworkFixture::GroupLife);
    auto* pFirst = At<CKBundle>(KFrameworkFixture::Bundle(0));
    auto* pSecond = At<CKBundle>(KFrameworkFixture::Bundle(1));
    ASSERT_TRUE(pGroup && pGroupLife && pFirst && pSecond);
    EXPECT_EQ(pGroup, pGroupLife->m_pGroup);
    EXPECT_EQ(pFirst, pGroup->m_pBundle);
    EXPECT_EQ(apHooks[0], pGroup->GetFirstHook());
    EXPECT_EQ(nullptr, pGroup->m_pParent);
    EXPECT_EQ(pGroupLife, pFirst->m_pGroupLife);
    EXPECT_EQ(apLives[0], pFirst->m_pFirstLife);
    EXPECT_EQ(apLives[2], pFirst->m_pFirstSleepingLife);
    EXPECT_EQ(pFirst, m_pService->GetFirstBundle());
    EXPECT_EQ(pSecond, pFirst->m_pNextBundle);

    // Discards the calls recorded by the load, so that the next look starts with Start().
    LifeCalls();
    m_pService->Start();
    // In a bundle the group life comes first, then the awake lives, and the bundles follow in the
    // order of their links. Life2 is in the sleeping list and is told nothing.
    EXPECT_EQ((KSceneStrings{"GroupLife7.Start", "Life0.Start", "Life1.Start", "Life3.Start"}), LifeCalls());
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        m_pService->Update(nullptr);
        // Life1 was told to start, but its flag bit 1 keeps it out of the update.
        EXPECT_EQ((KSceneStrings{"GroupLife7.Update", "Life0.Update", "Life3.Update"}), LifeCalls()) << "frame " << iFrame;
    }
    // A group life with bit 0 is not updated but still told the life cycle.
    pGroupLife->m_u32Flags = 1;
    m_pService->Update(nullptr);
    m_pService->Pause();
    // The first two strings come from the update, the other four from the pause, which reaches the
    // frozen Life1 too.
    EXPECT_EQ((KSceneStrings{"Life0.Update", "Life3.Update", "GroupLife7.Pause", "Life0.Pause", "Life1.Pause", "Life3.Pause"}),
              LifeCalls());
}

TEST_F(KFrameworkLevelTest, RecordsSaveBackFieldByFieldThroughTheWriter)
{
    const KFrameworkFixture oFixture;
    ASSERT_EQ(1, Load(oFixture.Classes()));
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        // The expected bytes come from the fixture that built the level, so this shows a round
        // trip; the typed bytes below pin down the layout itself.
        EXPECT_EQ(oFixture.HookRecord(int(i)), Saved(At<KFwHook>(KFrameworkFixture::Hook(i)))) << i;
        EXPECT_EQ(oFixture.LifeRecord(int(i)), Saved(At<KFwHookLife>(KFrameworkFixture::Life(i)))) << i;
    }
    EXPECT_EQ(oFixture.GroupLifeRecord(), Saved(At<KFwGroupLife>(KFrameworkFixture::GroupLife)));
    EXPECT_EQ(oFixture.BundleRecord(0), Saved(At<CKBundle>(KFrameworkFixture::Bundle(0))));
    EXPECT_EQ(oFixture.BundleRecord(1), Saved(At<CKBundle>(KFrameworkFixture::Bundle(1))));
    EXPECT_EQ(oLegacyGroupData(oFixture.m_oGroup), Saved(At<KFwGroup>(KFrameworkFixture::Group)));
    // The record bytes as typed: next hook, flags, life, node.
    const std::vector<std::uint8_t> vHook = {0x82, 0x39, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x83, 0x39, 0x00, 0x00,
                                             0x0B, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The words are little-endian. 82 39 02 00 is 0x00023982: class 230 * 64 + category 2 gives
    // 0x3982, and index 1 adds 0x20000, so it names hook 1. Then come the flags 0x100, life 0 as
    // 0x3983, leaf 0 as 8 * 64 + 11 = 0x20B, and the hook's own value 0.
    EXPECT_EQ(vHook, Saved(At<KFwHook>(KFrameworkFixture::Hook(0))));
    // Other kinds write nothing of the base.
    KMemBytes oOut({});
    EXPECT_EQ(1, At<KFwHook>(KFrameworkFixture::Hook(0))->Save(&oOut.m_oFile, KSaveGame));
    EXPECT_TRUE(oOut.Used().empty());
}

TEST_F(KFrameworkLevelTest, BundleResetRegistersExceptForKindsFourToSixAndReachesEveryLife)
{
    const KFrameworkFixture oFixture;
    ASSERT_EQ(1, Load(oFixture.Classes()));
    KFwRefWriter oSaving(m_pLoader.get());
    oGetLegacyYellowPages()->SetSavingManager(&oSaving);
    CKBundle* pBundle = At<CKBundle>(KFrameworkFixture::Bundle(0));
    // K is replaced by the kind below. A reset reaches the frozen Life1 and the sleeping Life2 as
    // well; Life3 is absent because it belongs to the other bundle.
    const KSceneStrings vLives = {"GroupLife7.Reset(K)", "Life0.Reset(K)", "Life1.Reset(K)", "Life2.Reset(K)"};
    for (int iKind : {0, 1, 2, 3, 4, 5, 6})
    {
        LifeCalls();
        EXPECT_EQ(1, pBundle->DeclareSave(iKind));
        KSceneStrings vExpected;
        // 204 is 3 * 64 + 12, the class word of a bundle. The registration comes before the first
        // reset, and kinds 4 to 6 go without it.
        if (iKind < 4)
            vExpected.push_back("Register(204)");
        // The string is copied because replace() changes it, and vLives has to keep its K for the
        // next kind.
        for (std::string s : vLives)
            vExpected.push_back(s.replace(s.find('K'), 1, std::to_string(iKind)));
        EXPECT_EQ(vExpected, LifeCalls()) << "kind " << iKind;
    }
}

TEST_F(KFrameworkLevelTest, BundleLookupsAndReleaseKeepTheGroupLife)
{
    const KFrameworkFixture oFixture;
    ASSERT_EQ(1, Load(oFixture.Classes()));
    CKBundle* pBundle = At<CKBundle>(KFrameworkFixture::Bundle(0));
    auto* pSleeping = At<KFwHookLife>(KFrameworkFixture::Life(2));
    EXPECT_EQ(At<KFwHookLife>(KFrameworkFixture::Life(0)), IKHookLife::FindInBundle(pBundle, At<KFwHook>(KFrameworkFixture::Hook(0))));
    // Hook 2 has a sleeping life, so the search must cover that list as well as the awake one.
    EXPECT_EQ(pSleeping, IKHookLife::FindInBundle(pBundle, At<KFwHook>(KFrameworkFixture::Hook(2))));
    // The hook of the other bundle's life, and no hook.
    EXPECT_EQ(nullptr, IKHookLife::FindInBundle(pBundle, At<KFwHook>(KFrameworkFixture::Hook(3))));
    EXPECT_EQ(nullptr, IKHookLife::FindInBundle(pBundle, nullptr));
    EXPECT_TRUE(pBundle->HoldsLife(pSleeping));
    EXPECT_EQ(pBundle, m_pService->FindBundle(pSleeping));
    // Clear() drops both life lists but keeps the group life, so HoldsLife() no longer finds the
    // life it found just before.
    pBundle->Clear();
    EXPECT_EQ(nullptr, pBundle->m_pFirstLife);
    EXPECT_EQ(nullptr, pBundle->m_pFirstSleepingLife);
    EXPECT_EQ(At<KFwGroupLife>(KFrameworkFixture::GroupLife), pBundle->m_pGroupLife);
    EXPECT_FALSE(pBundle->HoldsLife(pSleeping));
    // 200 needs the full range of an unsigned byte; a signed one would end at 127.
    pBundle->SetPriority(200);
    EXPECT_EQ(200, pBundle->m_u8Priority);
}

TEST_F(KFrameworkLevelTest, DamagedLevelsFailTheLoad)
{
    using F = KFrameworkFixture;
    struct SCase
    {
        const char* m_pName;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // the fixture before its records are built.
        void (*m_pfnDamage)(F&);
        const char* m_pReport; // expected in the last report, or null
    };
    // The first nine cases put a reference of the wrong class into a field; then come loops,
    // missing links and cut records. The group that is its own child fails because its parent is
    // none, not itself. In the reports, 14722 is 230 * 64 + 2, the hook class, and #2 the index.
    // The hook base is four words of four bytes, so a cut at 15 loses the last byte of the node
    // and a cut at 8 ends before the life.
    const SCase aCases[] = {
        {"life word naming a group", [](F& f) { f.m_aHooks[0].m_uLife = F::Group; }, nullptr},
        {"node word naming a hook", [](F& f) { f.m_aHooks[1].m_uNode = F::Hook(0); }, nullptr},
        {"next hook naming a life", [](F& f) { f.m_aHooks[1].m_uNextHook = F::Life(0); }, nullptr},
        {"hook life's hook naming a leaf", [](F& f) { f.m_aLives[2].m_uHook = F::Leaf(0); }, nullptr},
        {"group life's next life naming a hook", [](F& f) { f.m_oGroupLife.m_uNext = F::Hook(0); }, nullptr},
        {"bundle's group life naming a hook life", [](F& f) { f.m_aBundles[1].m_uGroupLife = F::Life(3); }, nullptr},
        {"bundle's awake list naming a group life", [](F& f) { f.m_aBundles[1].m_uFirst = F::GroupLife; }, nullptr},
        {"group's bundle naming a group", [](F& f) { f.m_oGroup.m_uBundle = F::Group; }, nullptr},
        {"group's first hook naming a life", [](F& f) { f.m_oGroup.m_uFirstHook = F::Life(0); }, nullptr},
        {"life list that loops", [](F& f) { f.m_aLives[1].m_uNext = F::Life(0); }, nullptr},
        {"hook list that loops", [](F& f) { f.m_aHooks[3].m_uNextHook = F::Hook(1); }, "the hook list loops"},
        {"group that is its own parent", [](F& f) { f.m_oGroup.m_uParent = F::Group; }, "the parent chain loops"},
        {"group that is its own child", [](F& f) { f.m_oGroup.m_uFirstChild = F::Group; }, "a child names another parent"},
        {"hook without its node", [](F& f) { f.m_aHooks[2].m_uNode = oLegacyNoRef; }, "legacy object 14722 #2: m_pNode names no object"},
        {"life without its hook", [](F& f) { f.m_aLives[3].m_uHook = oLegacyNoRef; }, "legacy object 14723 #3: m_pHook names no object"},
        {"group life without its group", [](F& f) { f.m_oGroupLife.m_uHook = oLegacyNoRef; }, "m_pGroup names no object"},
        {"hook record cut inside its base", [](F& f) { f.m_vCut[3] = 15; }, nullptr},
        {"hook record cut after its flags", [](F& f) { f.m_vCut[0] = 8; }, nullptr},
    };
    for (const SCase& rCase : aCases)
    {
        // A new fixture for each case keeps one damage from adding to the next.
        KFrameworkFixture oFixture;
        rCase.m_pfnDamage(oFixture);
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(oFixture.Classes())) << rCase.m_pName;
        if (rCase.m_pReport)
            EXPECT_NE(std::string::npos, KFrameworkLastError().find(rCase.m_pReport)) << rCase.m_pName << ": " << KFrameworkLastError();
        // The service read its first bundle before the file failed; the
        // failed read leaves it none.
        EXPECT_EQ(nullptr, m_pService->GetFirstBundle()) << rCase.m_pName;
    }
    // A hook whose life is none is loaded and never updated.
    KFrameworkFixture oFixture;
    // A hook may lack a life, though not a node. Life 3 still names this hook, and the load
    // accepts the link from one side only.
    oFixture.m_aHooks[3].m_uLife = oLegacyNoRef;
    ASSERT_EQ(1, Load(oFixture.Classes()));
    EXPECT_EQ(nullptr, At<KFwHook>(KFrameworkFixture::Hook(3))->m_pLife);
}
