// The effect calls of the legacy heroes and enemies reaching the effects
// their engine components pick: a hero's blows, time in the air and
// landings, an enemy's hits, strike and knock-down.

#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Game/World/oCQ1EntityCpntEnemy.h"
#include "Game/World/oCQ1EntityCpntHero.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Game/World/oQ1EffectHooks.h"

#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectCameraShake.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Tools/SampleData/oSampleActionEffects.h"
#include "Tools/SampleData/oSampleRemasterEntities.h"
#include "oQ1EntityTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace oQ1EntityTestKit;

namespace
{
// Names a component by the hash of its name, the same text under which the test adds that
// component's settings. The pickers have to be filled before the spawn, because the component's
// picks are already in place when the spawn returns.
oCEntityCpntPicker FxHookPicking(const char* a_pName)
{
    oCEntityCpntPicker o;
    o.m_sSelection = oCHashId(oSStringRef(a_pName));
    return o;
}

// Counts the starts of Fx components (their activated output saying true).
// The sample's Fx components deactivate by themselves as they start, so a
// start is what shows.
struct oSFxStarts
{
    // Parallel to m_viStarts: the component at index i has its count at index i and its digit at
    // place i of the string from Take.
    std::vector<oIEntityCpnt*> m_vpFx;
    std::vector<int> m_viStarts;
    // A plain function with an untyped context, as the output's listener takes one; the context is
    // the address of one counter. A component that starts and stops itself at once sends true and
    // then false, and counts as 1.
    static void Hear(void* a_pCount, const oCEntityValueUnion& a_rValue)
    {
        if (a_rValue.AsBool())
            ++*static_cast<int*>(a_pCount);
    }
    // Watch every component before calling Listen. Listen hands out the addresses of the counters,
    // and a later push_back could move them to new storage and leave the outputs writing to freed
    // memory.
    void Watch(oIEntityCpnt* a_pFx)
    {
        m_vpFx.push_back(a_pFx);
        m_viStarts.push_back(0);
    }
    void Listen()
    {
        for (std::size_t i = 0; i < m_vpFx.size(); ++i)
            m_vpFx[i]->GetOutput(oIEntityCpnt::ActivatedOutputId)->Add({&m_viStarts[i], &Hear});
    }
    // The components started since the last call, one digit each.
    std::string Take()
    {
        // The digits stand in the order of the Watch calls. A double start shows as 2 and fails
        // the comparison too. Zeroing the count limits the next string to what happens after this
        // call. A count above 9 would no longer give a digit.
        std::string s;
        for (int& r : m_viStarts)
        {
            s += char('0' + r);
            r = 0;
        }
        return s;
    }
};

// Legacy objects need the graphics library started (their frames); the
// hooks are installed for the test and taken out after it.
class oCQ1EffectHooksTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        // The hooks go into tables that live outside the fixture, so they would outlast the test
        // if TearDown did not take them out again.
        oInstallQ1EffectHooks();
    }
    void TearDown() override
    {
        oRemoveQ1EffectHooks();
        KSceneTest::TearDown();
    }
    // A fixture member, so it is destroyed after the locals of the test body. The legacy heroes,
    // enemies and nodes are such locals, which is why the tests remove their entity before they
    // return: no component is left pointing at a dead object.
    oSQ1EntityWorld m_oWorld;
};
} // namespace

// The first, second and third effect pickers are given the names Blow, Air and Land, and the
// components are watched in that order. In the expected strings the first digit is therefore a
// blow, the second leaving the ground and the third landing.
TEST_F(oCQ1EffectHooksTest, AHerosBlowsAirAndLandingSwitchItsThreeEffects)
{
    auto* pSettings = m_oWorld.Add<oCQ1EntityCpntHeroSettings>("Hero");
    pSettings->m_bActivatedOnStart = true;
    for (const char* p : {"Blow", "Air", "Land"})
        m_oWorld.Add<oCEntityCpntFxSettings>(p);
    pSettings->m_oFirstFxPicker = FxHookPicking("Blow");
    pSettings->m_oSecondFxPicker = FxHookPicking("Air");
    pSettings->m_oThirdFxPicker = FxHookPicking("Land");

    CKHkTorvik oTorvik;
    CSGLeaf oNode;
    oTorvik.m_pNode = &oNode;
    oCQ1EntitySpawnData oData;
    // Must be set before the spawn: the component binds to the legacy object while it is being
    // spawned, and stores itself in m_pEngineCpnt, as the check below the spawn shows.
    oData.m_pLegacyObject = &oTorvik;
    oCQ1Entity* pEntity = m_oWorld.Spawn(&oData);
    ASSERT_EQ(oTorvik.m_pEngineCpnt, m_oWorld.Named(pEntity, "Hero"));
    oSFxStarts oStarts;
    for (const char* p : {"Blow", "Air", "Land"})
    {
        ASSERT_NE(m_oWorld.Named(pEntity, p), nullptr) << p;
        oStarts.Watch(m_oWorld.Named(pEntity, p));
    }
    oStarts.Listen();

    // Each step is one presentation frame of the hero in the given air
    // state and fight phase; the effects it started. Only a change starts
    // one: a steady state starts nothing.
    struct oSStep
    {
        int m_iAir;
        int m_iPhase;
        const char* m_pStarted;
        const char* m_pWhat;
    };
    // The steps build on each other, since each is compared with the state the one before left. A
    // change to a phase other than 0 is a blow, a change from air state 0 to another is a
    // take-off, and a change back to 0 is a landing. Going from air 2, phase 1 to air 0, phase 1
    // gives 001: the landing starts its effect, and the unchanged phase does not repeat the blow.
    const oSStep aSteps[] = {
        {0, 0, "000", "standing"},
        {0, 1, "100", "the first blow"},
        {0, 1, "000", "the same blow"},
        {0, 2, "100", "the second blow"},
        {0, 3, "100", "the third"},
        {0, 0, "000", "the punch over"},
        {1, 0, "010", "a jump leaves the ground"},
        {2, 0, "000", "the fall"},
        {2, 1, "100", "a blow in the air"},
        {0, 1, "001", "the landing, still striking"},
        {0, 0, "000", "the blow over"},
        {4, 0, "010", "thrown up"},
        {0, 0, "001", "and down"},
    };
    for (const oSStep& r : aSteps)
    {
        SCOPED_TRACE(r.m_pWhat);
        // The air state is the low three bits of m_u32Air, and the other bits are kept. Without
        // clearing the old state first, the fall's 2 after the jump's 1 would read as 3.
        oTorvik.m_u32Air = (oTorvik.m_u32Air & ~7u) | std::uint32_t(r.m_iAir);
        oTorvik.SetFightPhase(r.m_iPhase);
        ASSERT_EQ(oTorvik.GetAirState(), r.m_iAir);
        ASSERT_EQ(oTorvik.GetFightPhase(), r.m_iPhase);
        // This call finds what changed since its previous call and starts the effects, so the air
        // state and the phase must both be set before it.
        oTorvik.UpdateSounds();
        EXPECT_EQ(oStarts.Take(), r.m_pStarted);
    }

    // Without the hooks the hero's moves reach nothing.
    oRemoveQ1EffectHooks();
    // The last step left the hero on the ground in phase 0, the state from which this same change
    // gave 100 in the second step. TearDown removes the hooks once more, so removing them twice
    // has to be harmless.
    oTorvik.SetFightPhase(1);
    oTorvik.UpdateSounds();
    EXPECT_EQ(oStarts.Take(), "000");
    pEntity->RemoveFromSpawner();
    EXPECT_EQ(oTorvik.m_pEngineCpnt, nullptr);
}

// Digit 0 is the strike, digits 1 to 3 are the hits and digit 4 is the knock-down, following the
// order of apNames. The calls go through the game layer tables, so the test covers the installed
// pointers as well as the functions behind them.
TEST_F(oCQ1EffectHooksTest, AnEnemysHitsStrikeAndKnockDownStartItsPickedEffectsAndItsChargeGoesOut)
{
    auto* pSettings = m_oWorld.Add<oCQ1EntityCpntEnemySettings>("Enemy");
    pSettings->m_bActivatedOnStart = true;
    // The strike's effect is the entity's one Fx component that the enemy
    // component does not pick; the four others are picked.
    const char* const apNames[] = {"Strike", "Hit1", "Hit2", "Hit3", "Down"};
    for (const char* p : apNames)
        m_oWorld.Add<oCEntityCpntFxSettings>(p);
    // Picker i takes name i + 1: picker 0 gets Hit1 and picker 3 gets Down. Strike, at index 0, is
    // left out on purpose, for the strike's effect is found by not being picked.
    for (int i = 0; i < 4; ++i)
        pSettings->m_aoCpntPickers[i] = FxHookPicking(apNames[i + 1]);

    CKHkBasicEnemy oEnemy;
    CSGLeaf oNode;
    oEnemy.m_pNode = &oNode;
    oCQ1EntitySpawnData oData;
    oData.m_pLegacyObject = &oEnemy;
    oCQ1Entity* pEntity = m_oWorld.Spawn(&oData);
    // Kept untyped because the functions in the tables take a void pointer; the next check makes
    // sure that it is the enemy component before it is cast back to that class.
    void* pCpnt = oEnemy.m_pEntityCpnt;
    ASSERT_EQ(pCpnt, m_oWorld.Named(pEntity, "Enemy"));
    oSFxStarts oStarts;
    for (const char* p : apNames)
        oStarts.Watch(m_oWorld.Named(pEntity, p));
    oStarts.Listen();
    for (std::uint32_t u = 0; u < 4; ++u)
        EXPECT_EQ(static_cast<oCQ1EntityCpntEnemy*>(pCpnt)->GetPickedCpnt(u), m_oWorld.Named(pEntity, apNames[u + 1]))
            << u;

    // The calls as the legacy enemies make them, through their tables.
    ASSERT_NE(KGetEnemyGameLayer().m_pfnHitStarts, nullptr);
    ASSERT_NE(KGetEnemyGameLayer().m_pfnKnockedDown, nullptr);
    ASSERT_NE(KGetLegacyGameLayer().m_pfnActivateEntityEffect, nullptr);
    struct oSCall
    {
        // Lambdas without captures convert to this plain pointer type, which is why the hit number
        // is written inside each lambda and is not a member of the row.
        void (*m_pfnCall)(void*);
        const char* m_pStarted;
        const char* m_pWhat;
    };
    // Hit n starts picker n - 1, so hit 2 starts picker 1, which is Hit2, and gives 00100. Hit 4
    // matters as a limit: by the same sum it would reach picker 3 and start the knock-down's
    // effect.
    const oSCall aCalls[] = {
        {[](void* a_p) { KGetEnemyGameLayer().m_pfnHitStarts(a_p, 0); }, "00000", "no hit 0"},
        {[](void* a_p) { KGetEnemyGameLayer().m_pfnHitStarts(a_p, 4); }, "00000", "no hit 4"},
        {[](void* a_p) { KGetLegacyGameLayer().m_pfnActivateEntityEffect(a_p); }, "10000", "the strike"},
        {[](void* a_p) { KGetEnemyGameLayer().m_pfnHitStarts(a_p, 2); }, "00100", "the second hit"},
        {[](void* a_p) { KGetEnemyGameLayer().m_pfnHitStarts(a_p, 1); }, "01000", "the first"},
        {[](void* a_p) { KGetEnemyGameLayer().m_pfnHitStarts(a_p, 3); }, "00010", "the third"},
        {[](void* a_p) { KGetEnemyGameLayer().m_pfnKnockedDown(a_p); }, "00001", "the knock-down"},
    };
    for (const oSCall& r : aCalls)
    {
        SCOPED_TRACE(r.m_pWhat);
        r.m_pfnCall(pCpnt);
        EXPECT_EQ(oStarts.Take(), r.m_pStarted);
    }
    // The charge levels 0 to 4 go out on the enemy component's level
    // output; others are dropped.
    ASSERT_NE(KGetEnemyGameLayer().m_pfnChargeLevel, nullptr);
    std::vector<std::int32_t> viLevels;
    static_cast<oCQ1EntityCpntEnemy*>(pCpnt)
        ->GetOutput(oCQ1EntityCpntEnemy::LevelOutputId)
        ->Add({&viLevels, [](void* a_p, const oCEntityValueUnion& a_rValue) {
                   static_cast<std::vector<std::int32_t>*>(a_p)->push_back(a_rValue.AsInt());
               }});
    // -1 and 5 lie just outside the two ends of the range. The 0 at the end shows that it is a
    // level of its own and is sent on, unlike hit 0.
    for (int i : {1, 4, -1, 5, 0})
        KGetEnemyGameLayer().m_pfnChargeLevel(pCpnt, i);
    EXPECT_EQ(viLevels, (std::vector<std::int32_t>{1, 4, 0}));
    EXPECT_EQ(oStarts.Take(), "00000") << "a charge starts no effect";

    // A null component is skipped.
    oQ1EnemyChargeLevel(nullptr, 1);
    oQ1EnemyHitStarts(nullptr, 1);
    oQ1EnemyStrikeEffect(nullptr);
    oQ1EnemyKnockedDown(nullptr);
    oQ1HeroFx(nullptr, 0, true);
    EXPECT_EQ(oStarts.Take(), "00000");

    pEntity->RemoveFromSpawner();
    // oNode is declared after oEnemy and so is destroyed first; the enemy must not still point at
    // it when its own turn comes.
    oEnemy.m_pNode = nullptr;
}

// SetUp has installed all the hooks, and the test then replaces one of them. Removal has to
// compare each entry with the function it installed and clear it only on a match, so that a hook
// set later by other code survives.
TEST_F(oCQ1EffectHooksTest, RemovingLeavesOtherHooksInPlace)
{
    KEnemyGameLayer& rEnemies = KGetEnemyGameLayer();
    // The unary plus turns the lambda into a plain function pointer, which can be stored in the
    // table and compared with it afterwards.
    const auto pfnOther = +[](void*, int) {};
    rEnemies.m_pfnHitStarts = pfnOther;
    oRemoveQ1EffectHooks();
    EXPECT_EQ(rEnemies.m_pfnHitStarts, pfnOther);
    EXPECT_EQ(KGetSceneGameLayer().m_pfnHeroFx, nullptr);
    EXPECT_EQ(rEnemies.m_pfnChargeLevel, nullptr);
    EXPECT_EQ(rEnemies.m_pfnKnockedDown, nullptr);
    EXPECT_EQ(KGetLegacyGameLayer().m_pfnActivateEntityEffect, nullptr);
    // The removal in TearDown would leave this entry alone, as has just been shown, so the test
    // has to clear it itself or the table would keep it for later tests.
    rEnemies.m_pfnHitStarts = nullptr;
}

// The sample's root templates: every effect the hero and enemy components
// pick, and the enemy's strike, is an Fx component playing a description of
// the root level; the knock-down's description lists a camera shake that a
// control bloc starts with its dust.
TEST(oQ1SampleActionEffects, TheTemplatesPickTheirEffectsAndTheKnockDownsListShakesTheCamera)
{
    // A plain TEST without the fixture: it reads settings from a level built in memory, and spawns
    // no entity and calls no hook.
    oCGameLevel oLevel;
    oSampleAddRootHeroTemplate(oLevel);
    oSampleAddRootEnemyTemplate(oLevel);
    oSampleAddActionEffects(oLevel);
    // The description an Fx component of the template plays.
    const auto Plays = [&](oCEntitySettings& a_rTemplate, std::uint32_t a_uName) -> oCVFxSettingsGo* {
        // Gives null when the component is absent, has no setup or several, or when its path names
        // no effect description in the level. The callers assert on the result, so all of these
        // fail there.
        auto* pFx = a_rTemplate.FindCpntSettings<oCEntityCpntFxSettings>(a_uName);
        if (pFx == nullptr || pFx->m_vpSetups.Count() != 1u)
            return nullptr;
        // An effect that was active from the start would play as the entity spawns, without any
        // blow or hit to cause it.
        EXPECT_FALSE(pFx->m_bActivatedOnStart);
        return dynamic_cast<oCVFxSettingsGo*>(
            oLevel.FindGoByName(oCString(pFx->m_vpSetups[0]->m_oEffect.GetPath().GetText())));
    };
    const auto Named = [](const char* a_p) { return oCHashId(oSStringRef(a_p)).GetHash(); };

    auto* pHeroGo = dynamic_cast<oCEntitySettingsGo*>(oLevel.FindGoByName(oCString(oSampleRootHeroTemplate)));
    ASSERT_NE(pHeroGo, nullptr);
    oCEntitySettings& rHero = pHeroGo->GetSettings();
    auto* pHero = rHero.FindCpntSettings<oCQ1EntityCpntHeroSettings>(Named("Hero"));
    ASSERT_NE(pHero, nullptr);
    struct oSPick
    {
        const oCEntityCpntPicker* m_pPicker;
        const char* m_pPlays;
    };
    // Leaving the ground and landing share the dust description, though the hero picks them
    // through two separate pickers.
    for (const oSPick& r : {oSPick{&pHero->m_oFirstFxPicker, oSampleBlowSparksFx},
                            oSPick{&pHero->m_oSecondFxPicker, oSampleDustFx},
                            oSPick{&pHero->m_oThirdFxPicker, oSampleDustFx}})
    {
        oCVFxSettingsGo* pPlayed = Plays(rHero, r.m_pPicker->GetEffectiveName().GetHash());
        ASSERT_NE(pPlayed, nullptr) << r.m_pPlays;
        EXPECT_STREQ(pPlayed->GetName().GetText(), r.m_pPlays);
    }

    auto* pEnemyGo = dynamic_cast<oCEntitySettingsGo*>(oLevel.FindGoByName(oCString(oSampleRootEnemyTemplate)));
    ASSERT_NE(pEnemyGo, nullptr);
    oCEntitySettings& rEnemy = pEnemyGo->GetSettings();
    auto* pEnemy = rEnemy.FindCpntSettings<oCQ1EntityCpntEnemySettings>(Named("Enemy"));
    ASSERT_NE(pEnemy, nullptr);
    const char* const apPlays[] = {oSampleBlowSparksFx, oSampleBlowSparksFx, oSampleBlowSparksFx, oSampleKnockDownFx};
    // apPlays has four entries, hits 1 to 3 and then the knock-down, so it has to grow along with
    // PickedCpntCount or this loop reads past its end.
    for (std::uint32_t u = 0; u < oCQ1EntityCpntEnemySettings::PickedCpntCount; ++u)
    {
        oCVFxSettingsGo* pPlayed = Plays(rEnemy, pEnemy->m_aoCpntPickers[u].GetEffectiveName().GetHash());
        ASSERT_NE(pPlayed, nullptr) << u;
        EXPECT_STREQ(pPlayed->GetName().GetText(), apPlays[u]) << u;
        // If a picker also named StrikeFx, the enemy would have no unpicked Fx component left to
        // serve as its strike effect.
        EXPECT_NE(pEnemy->m_aoCpntPickers[u].GetEffectiveName().GetHash(), Named("StrikeFx"));
    }
    oCVFxSettingsGo* pStrike = Plays(rEnemy, Named("StrikeFx"));
    ASSERT_NE(pStrike, nullptr);
    EXPECT_STREQ(pStrike->GetName().GetText(), oSampleBlowSparksFx);

    auto* pDown = dynamic_cast<oCVFxSettingsGo*>(oLevel.FindGoByName(oCString(oSampleKnockDownFx)));
    ASSERT_NE(pDown, nullptr);
    const oCScheduledVfxSettings& rVfx = pDown->m_oVfxSettings;
    EXPECT_FALSE(rVfx.m_bLoop);
    const oCVisualEffectCameraShakeSetting* pShake = nullptr;
    for (std::uint32_t u = 0; u < rVfx.m_oSetting.GetCount(); ++u)
        if (auto* p = dynamic_cast<const oCVisualEffectCameraShakeSetting*>(rVfx.m_oSetting.GetSettings(u)))
            pShake = p;
    ASSERT_NE(pShake, nullptr) << "the knock-down's effect list shakes the camera";
    // The length is above 0 as soon as one axis is, so a shake along a single axis passes.
    EXPECT_GT(pShake->m_oNoise.m_v3MoveAmount.Length(), 0.0f);
    EXPECT_GT(pShake->m_oNoise.m_v3MoveFrequency.Length(), 0.0f);
    std::vector<std::string> vStarted;
    // The blocs refer to effects by name, so the shake is tied to its bloc by equal text alone.
    // Renaming one side without the other would break the search below.
    for (const oICineBloc* pBloc : rVfx.m_oCine.GetBlocs())
        if (auto* pControl = dynamic_cast<const oCVfxControlCineBloc*>(pBloc))
            vStarted.push_back(pControl->m_sVfxName.GetText());
    EXPECT_NE(std::find(vStarted.begin(), vStarted.end(), pShake->m_sName.GetText()), vStarted.end());
    EXPECT_EQ(vStarted.size(), 2u) << "the shake and the dust";
}
