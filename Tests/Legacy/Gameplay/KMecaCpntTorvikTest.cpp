/*
 * Checks how the component prepares its crates, judges hits and throws debris. Prepare hands every
 * crate component a static filter. The filter tests then call those filters directly with a hitter
 * sphere whose kind mask and owner decide the answer. The verdict also depends on shared state,
 * namely the trio's leader index and the player's power-up time, which is reached through the
 * registered game manager. The burst test replays the seeded random sequence to predict the
 * launches.
 */
#include "KCrateTestHelpers.h"

#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"

#include <cmath>
#include <string>

namespace
{
// The owner of a hitter: a hook of a class of category 2.
template<int TClassId>
class KFilterOwner : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return TClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// This game's manager with its level groups set by hand.
class KFilterTorvikManager : public CKTorvikGameManager
{
public:
    // Writes the slot without a range check and takes no ownership, so whoever sets an object must
    // empty the slot again before the manager shuts down.
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

using KCpntFilter = bool (*)(IKBoundingVolume*, IKBoundingVolume*, CKCrateCpnt*);
} // namespace

TEST(KMecaCpntTorvik, PrepareInstallsTheCrateFiltersAndNeedsAllFiveCrateComponents)
{
    CKCrateCpnt aoCrates[CKGrpMecaCpntTorvik::CrateCpntCount];
    CKGrpMecaCpntTorvik oCpnt;
    for (int i = 0; i < CKGrpMecaCpntTorvik::CrateCpntCount; ++i)
        oCpnt.m_apCrateCpnts[i] = &aoCrates[i];
    // Other phases do nothing.
    EXPECT_EQ(1, oCpnt.Prepare(1));
    // Still null after phase 1, which shows that the filters are installed in phase 0 and not
    // merely in whichever phase comes first.
    EXPECT_EQ(nullptr, aoCrates[0].m_pfnHitFilter);
    ASSERT_EQ(1, oCpnt.Prepare(0));
    for (int i = 0; i < CKGrpMecaCpntTorvik::CrateCpntCount; ++i)
    {
        // Slot 1 alone gets the filter that can refuse a hit by its owner; the other slots take
        // the more lenient one.
        const KCpntFilter pfnWanted = i == 1 ? &CKGrpMecaCpntTorvik::AttackFilter : &CKGrpMecaCpntTorvik::IgniteFilter;
        EXPECT_EQ(pfnWanted, aoCrates[i].m_pfnHitFilter) << i;
    }
    // Any one missing fails the level's preparation.
    for (int i = 0; i < CKGrpMecaCpntTorvik::CrateCpntCount; ++i)
    {
        CKGrpMecaCpntTorvik oShort;
        // Leaves exactly slot i empty, so a check that skipped any one index would show up under
        // that index.
        for (int k = 0; k < CKGrpMecaCpntTorvik::CrateCpntCount; ++k)
            oShort.m_apCrateCpnts[k] = k == i ? nullptr : &aoCrates[k];
        EXPECT_EQ(0, oShort.Prepare(0)) << i;
        // The missing component matters in phase 0 alone; phase 2 still succeeds with the same
        // gap.
        EXPECT_EQ(1, oShort.Prepare(2)) << i;
    }
}

TEST_F(KCrateTest, TheCrateFiltersAnswerByTheHittersKindAndOwner)
{
    Build({}, 0, 0);
    AddBonuses(1, {0.0f, 0.0f, 0.0f});
    KCrateScene& r = *m_pCrates;
    KFilterOwner<31> oGun;
    KFilterOwner<77> oKeg;
    KFilterOwner<120> oOther;
    CKBoundingSphere oHitter;
    CKBoundingSphere oCrate;
    struct SCase
    {
        const char* m_pWhat;
        std::uint16_t m_uKind;
        IKBaseClass* m_pOwner;
        int m_u8Leader;
        bool m_bAttack;
        bool m_bBlast;
        bool m_bIgnite;
    };
    // Bit 0x0002 of the kind is what both filters ask for: 0x0001 fails them, while 0x0006
    // contains the bit and passes. IgniteFilter then accepts whatever the owner is, even none.
    // AttackFilter goes on to the owner: classes 31 and 77 pass, the leader passes at index 1, and
    // a refused owner sets off the blast sound. A null owner is refused silently.
    const SCase aCases[] = {
        {"no kind bit", 0x0001, &oGun, 0, false, false, false},
        {"no owner", 0x0002, nullptr, 0, false, false, true},
        {"machine gun", 0x0002, &oGun, 0, true, false, true},
        {"powder keg", 0x0006, &oKeg, 0, true, false, true},
        {"leader, second hero", 0x0002, &r.m_oLeader, 1, true, false, true},
        {"leader, first hero", 0x0002, &r.m_oLeader, 0, false, true, true},
        {"another hook", 0x0002, &oOther, 1, false, true, true},
    };
    for (const SCase& c : aCases)
    {
        oHitter.m_uKindMask = c.m_uKind;
        oHitter.m_pOwner = c.m_pOwner;
        // The same hook stands in as either hero. With leader index 0 it fills both slots; with
        // index 1 slot 0 is null, so the lookup has to go by the index.
        r.m_oTrio.m_apHero[1] = &r.m_oLeader;
        r.m_oTrio.m_u8Leader = c.m_u8Leader;
        r.m_oTrio.m_apHero[0] = c.m_u8Leader == 0 ? &r.m_oLeader : nullptr;
        // Empties the call record, so that the sound found below belongs to this case and not to
        // the one before.
        KTakeRecordedCalls();
        EXPECT_EQ(c.m_bAttack, CKGrpMecaCpntTorvik::AttackFilter(&oHitter, &oCrate, &Cpnt())) << c.m_pWhat;
        // Looked at before IgniteFilter runs, which ties the sound to AttackFilter.
        EXPECT_EQ(c.m_bBlast ? KStrings({"Sound(5)"}) : KStrings(), Calls("Sound(")) << c.m_pWhat;
        EXPECT_EQ(c.m_bIgnite, CKGrpMecaCpntTorvik::IgniteFilter(&oHitter, &oCrate, &Cpnt())) << c.m_pWhat;
    }
    r.m_oTrio.m_apHero[0] = &r.m_oLeader;
    r.m_oTrio.m_apHero[1] = nullptr;
    r.m_oTrio.m_u8Leader = 0;
}

TEST_F(KCrateTest, TheFirstHeroBreaksAttackFilteredCratesWhileHisPowerUpRuns)
{
    Build({}, 0, 0);
    AddBonuses(1, {0.0f, 0.0f, 0.0f});
    KCrateScene& r = *m_pCrates;
    KFilterTorvikManager oManager;
    ASSERT_EQ(1, oManager.Init());
    oManager.SetLevelObject(1, &r.m_oTrio);
    // The filter is static and gets no manager, so the player whose timer is set below must be the
    // one found through the registry.
    oGetLegacyYellowPages()->SetGameManager(&oManager);
    CKTorvikPlayer* pPlayer = oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    CKBoundingSphere oHitter;
    oHitter.m_uKindMask = 0x0002;
    oHitter.m_pOwner = &r.m_oLeader;
    CKBoundingSphere oCrate;
    // The limit is strict: 0 and -1 both count as run out, and 0.5 lets the first hero's hit
    // through.
    for (const float fTime : {0.0f, -1.0f, 0.5f})
    {
        pPlayer->m_fPowerUpTime = fTime;
        EXPECT_EQ(fTime > 0.0f, CKGrpMecaCpntTorvik::AttackFilter(&oHitter, &oCrate, &Cpnt())) << fTime;
    }
    // The registry holds a plain pointer to a manager on this stack, so the fixture's own goes
    // back first. Slot 1 is emptied before Shutdown because the trio belongs to the fixture.
    oGetLegacyYellowPages()->SetGameManager(&m_pScene->m_oManager);
    oManager.SetLevelObject(1, nullptr);
    oManager.Shutdown();
}

TEST_F(KCrateTest, BurstsFeedTheSharedEffectsAndABreakThrowsEightDebris)
{
    Build({}, 0, 0);
    CKGrpMecaCpntTorvik oCpnt;
    KTestProjectileKind oDebris;
    // Debris goes through this reference, and the raw bits of m_uWord come out as the launch speed
    // checked below.
    oCpnt.m_pRefB = &oDebris;
    oCpnt.m_uWord = 0x40400000u; // 3.0f
    // Without effects the bursts do nothing, and nothing fails.
    oCpnt.BurstAt({1.0f, 2.0f, 3.0f});
    oCpnt.LaunchIndexed({1.0f, 2.0f, 3.0f}, 0x103);
    oCpnt.LaunchTriple({}, {}, {});
    EXPECT_EQ(0u, oDebris.m_uLaunches);

    // A break throws 8 debris from the point, sixteen draws in all: x and z
    // in -5..5, y 1, the word as the third value.
    oSRand(77);
    std::vector<float> vDraws;
    // Maps a draw of 0 to 5 and a draw of 32767 to -5. The order of operations follows the
    // expected float result, so keep it when editing.
    for (int i = 0; i < 16; ++i)
        vDraws.push_back((1.0f - float(oRand()) * 2.0f / 32767.0f) * 5.0f);
    oSRand(77);
    oCpnt.BreakBurstAt({1.0f, 2.0f, 3.0f}, nullptr);
    EXPECT_EQ(8u, oDebris.m_uLaunches);
    EXPECT_EQ(1.0f, oDebris.m_vLastStart.x);
    EXPECT_EQ(3.0f, oDebris.m_vLastStart.z);
    // Each debris takes two draws, x before z, so the eighth and last one uses indexes 14 and 15.
    EXPECT_FLOAT_EQ(vDraws[14], oDebris.m_vLastDirection.x);
    EXPECT_EQ(1.0f, oDebris.m_vLastDirection.y);
    EXPECT_FLOAT_EQ(vDraws[15], oDebris.m_vLastDirection.z);
    EXPECT_EQ(3.0f, oDebris.m_fLastSpeed);
    // The next draw is the seventeenth.
    const std::int32_t iNext = oRand();
    oSRand(77);
    for (int i = 0; i < 16; ++i)
        oRand();
    EXPECT_EQ(oRand(), iNext);
    // Without a debris kind the burst alone happens.
    oCpnt.m_pRefB = &oCpnt;
    oCpnt.BreakBurstAt({}, nullptr);
    EXPECT_EQ(8u, oDebris.m_uLaunches);
}
