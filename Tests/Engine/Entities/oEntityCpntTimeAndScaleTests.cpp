/*
 * Checks three entity components that bend scale or time: one multiplies an entity's scale, one
 * ramps an entity's own time scale, one lowers the time factor of the whole scene. The settings
 * are filled in before the spawn, then the running component is fetched by name, switched on or
 * off and stepped with fixed frames. What is compared is the outcome on the entity or its context,
 * not the component's inner numbers. The closing test rewrites a saved text into older stored
 * forms and loads them.
 */
#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntEntityScaleModifier.h"
#include "Engine/Entities/oCEntityCpntEntityTimeFreeze.h"
#include "Engine/Entities/oCEntityCpntTimeScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oTimeAndScaleTest
{
using oEntityComputeKit::oSComputeEntity;
} // namespace oTimeAndScaleTest

using namespace oTimeAndScaleTest;

TEST(oCEntityCpntEntityScaleModifier, TheFactorScalesTheCapturedScaleWhileActive)
{
    oSComputeEntity o;
    // The constant holds 2 while the picker's fallback is 1, so a result of (2, 4, 6) can come
    // only from the constant.
    o.AddConstant("Factor", oCEntityValueUnion(2.0f));
    auto* p = o.Add<oCEntityCpntEntityScaleModifierSettings>("Scale");
    EXPECT_EQ(p->m_oScaleFactorPicker.m_oDefaultValue.AsFloat(), 1.0f);
    EXPECT_EQ(p->GetSortPriority(), 1000);
    p->m_oScaleFactorPicker =
        oEntityFlowTestKit::ValuePicker("Factor", oEntityFlowTestKit::FloatOutput, oCEntityValueUnion(1.0f));
    // The three axes differ, so a factor applied to the wrong axis shows. The entity is created
    // and attached by hand here because the spawn data has to carry this scale.
    oCEntitySpawnData oData;
    oData.m_v3Scale = oCVec3(1.0f, 2.0f, 3.0f);
    o.m_oWorld.RegisterAll();
    o.m_pEntity = o.m_oContext.CreateEntity(&o.m_pGo->GetSettings());
    o.m_oContext.GetDefaultSpawner().AttachSpawned(o.m_pEntity, &oData);
    auto* pScale = o.Named<oCEntityCpntEntityScaleModifier>("Scale");
    auto* pFactor = o.Named<oCEntityCpntConstantValue>("Factor");
    // The base scale is already captured at the spawn, before the modifier is active.
    EXPECT_EQ(pScale->GetBaseScale(), oCVec3(1.0f, 2.0f, 3.0f));
    pFactor->RequestActivate();
    pScale->RequestActivate();
    EXPECT_EQ(o.m_pEntity->GetScale(), oCVec3(2.0f, 4.0f, 6.0f));
    // No frame runs between the push and the check, so the change must reach the entity at once.
    // The factor applies to the base, giving (0.5, 1, 1.5); applied to the current (2, 4, 6) it
    // would give (1, 2, 3).
    EXPECT_TRUE(pFactor->PushValue(oCEntityValueUnion(0.5f)));
    EXPECT_EQ(o.m_pEntity->GetScale(), oCVec3(0.5f, 1.0f, 1.5f));
    pScale->RequestDeactivate();
    EXPECT_EQ(o.m_pEntity->GetScale(), oCVec3(1.0f, 2.0f, 3.0f));
    // The push itself succeeds, but an inactive modifier leaves the entity alone. The 3 takes
    // effect at the next activation below.
    EXPECT_TRUE(pFactor->PushValue(oCEntityValueUnion(3.0f)));
    EXPECT_EQ(o.m_pEntity->GetScale(), oCVec3(1.0f, 2.0f, 3.0f));
    pScale->RequestActivate();
    EXPECT_EQ(o.m_pEntity->GetScale(), oCVec3(3.0f, 6.0f, 9.0f));
}

// The entity time scale frame by frame (0.1 s frames), by ramp durations.
TEST(oCEntityCpntEntityTimeFreeze, RampsInAndOutAtOneUnitPerDuration)
{
    struct oSCase
    {
        float m_fIn;
        float m_fOut;
        // Switched off after this many frames (of 8).
        int m_iOffAfter;
        std::vector<float> m_vfScales;
        // 1 ramping, 0 idle, -1 either (the float steps may land a frame late).
        std::vector<int> m_viRamping;
    };
    const oSCase aCases[] = {
        // 1 - 0.2 per frame: 0.8, 0.6, 0.4, 0.2 (reached), then idle; after
        // the switch off it rises the same way.
        {0.5f, 0.5f, 5, {0.8f, 0.6f, 0.4f, 0.2f, 0.2f, 0.4f, 0.6f, 0.8f}, {1, 1, 1, -1, -1, 1, 1, 1}},
        // Durations of 0 jump on the first frame.
        {0.0f, 0.0f, 2, {0.2f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1, 0, 1, 0, 0, 0, 0, 0}},
        // Switched off mid-ramp: the ramp turns back from where it is.
        {0.5f, 0.5f, 2, {0.8f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1, 1, 1, -1, -1, 0, 0, 0}},
    };
    for (const oSCase& r : aCases)
    {
        // Gives each row its own number in a failure message: 55, 20 and 25.
        SCOPED_TRACE(r.m_iOffAfter * 10 + int(r.m_fIn * 10));
        oSComputeEntity o;
        auto* p = o.Add<oCEntityCpntEntityTimeFreezeSettings>("Freeze");
        p->m_fScaleInDuration = r.m_fIn;
        p->m_fScaleOutDuration = r.m_fOut;
        o.Spawn();
        auto* pFreeze = o.Named<oCEntityCpntEntityTimeFreeze>("Freeze");
        pFreeze->RequestActivate();
        // The ramp counts as running from the activation on, before any frame, even when its
        // duration is 0.
        EXPECT_TRUE(pFreeze->IsRamping());
        for (int i = 0; i < 8; ++i)
        {
            // The switch off comes before the frame of the same index, so that frame already moves
            // back. In the first row frame 4 still shows 0.2 and frame 5 shows 0.4.
            if (i == r.m_iOffAfter)
                pFreeze->RequestDeactivate();
            o.Frame(0.1f);
            EXPECT_NEAR(o.m_pEntity->GetTimeScale(), r.m_vfScales[std::size_t(i)], 1e-5f) << "frame " << i;
            if (r.m_viRamping[std::size_t(i)] >= 0)
                EXPECT_EQ(pFreeze->IsRamping(), r.m_viRamping[std::size_t(i)] == 1) << "frame " << i;
        }
    }
}

// A full freeze (scale 0) still ramps back: the ramp reads the scene's
// frame time, not the entity's scaled one.
TEST(oCEntityCpntEntityTimeFreeze, AFullFreezeStillRampsBack)
{
    oSComputeEntity o;
    auto* p = o.Add<oCEntityCpntEntityTimeFreezeSettings>("Freeze");
    p->m_fEntityTimeScale = 0.0f;
    // With no ramp in, a single frame brings the scale to 0. The way back keeps its default
    // duration.
    p->m_fScaleInDuration = 0.0f;
    o.Spawn();
    auto* pFreeze = o.Named<oCEntityCpntEntityTimeFreeze>("Freeze");
    pFreeze->RequestActivate();
    o.Frame(0.1f);
    EXPECT_EQ(o.m_pEntity->GetTimeScale(), 0.0f);
    pFreeze->RequestDeactivate();
    // Five frames make 0.5 s, by which time the default ramp out must have reached 1.
    for (int i = 0; i < 5; ++i)
        o.Frame(0.1f);
    EXPECT_NEAR(o.m_pEntity->GetTimeScale(), 1.0f, 1e-5f);
}

// The scene's time factor at each unscaled frame of 0.05 s.
TEST(oCEntityCpntTimeScale, HoldsThenBlendsBackAndEnds)
{
    struct oSCase
    {
        float m_fBlend;
        std::vector<float> m_vfFactors;
    };
    // Entry i is read after (i + 1) * 0.05 s. In the first row entry 3 is the end of the hold at
    // 0.2 s; entry 4, at 0.25 s, is a quarter into the blend: 0.2 + 0.8 * 0.25 = 0.4. Were the
    // hold counted in slowed time, its 0.2 s would last 1 s.
    const oSCase aCases[] = {
        // 0.2 for 0.2 s, then linearly to 1 over 0.2 s, then gone (from 0.4 s
        // on, or a frame later as the float sum of the frames falls).
        {0.2f, {0.2f, 0.2f, 0.2f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}},
        // No blend: it ends when the hold does, without a division by 0.
        {0.0f, {0.2f, 0.2f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fBlend);
        oSComputeEntity o;
        auto* p = o.Add<oCEntityCpntTimeScaleSettings>("Slow");
        EXPECT_TRUE(p->m_bAutoDeactivate);
        p->m_fBlendOutDuration = r.m_fBlend;
        o.Spawn();
        auto* pSlow = o.Named<oCEntityCpntTimeScale>("Slow");
        pSlow->RequestActivate();
        // With auto-deactivate the component is inactive again as soon as it was activated, yet
        // its effect goes on. IsInstalled, not IsActive, tells whether the scene is still slowed.
        EXPECT_FALSE(pSlow->IsActive());
        EXPECT_TRUE(pSlow->IsInstalled());
        for (std::size_t i = 0; i < r.m_vfFactors.size(); ++i)
        {
            o.Frame(0.05f);
            EXPECT_NEAR(o.m_oContext.GetTimeFactor(), r.m_vfFactors[i], 1e-4f) << "frame " << i;
        }
        // At the end the modifier has to leave the context's list too; a factor of 1 alone would
        // not show that.
        EXPECT_FALSE(pSlow->IsInstalled());
        EXPECT_EQ(o.m_oContext.GetTimeScaleModifiers().GetPermanentCount(), 0u);
    }
}

TEST(oCEntityCpntTimeScale, TwoMultiplyAndADespawnRemovesItsShare)
{
    oSComputeEntity o;
    for (const char* pName : {"A", "B"})
    {
        auto* p = o.Add<oCEntityCpntTimeScaleSettings>(pName);
        p->m_fSceneTimeScale = 0.5f;
        // The hold is far longer than the one frame run here, so neither modifier can end by
        // itself and the removal below must come from the despawn.
        p->m_fHoldDuration = 10.0f;
    }
    o.Spawn();
    o.Named("A")->RequestActivate();
    o.Named("B")->RequestActivate();
    o.Frame(0.05f);
    // The two factors multiply: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(o.m_oContext.GetTimeFactor(), 0.25f, 1e-6f);
    o.m_pEntity->RemoveFromSpawner();
    // The kit's pointer is cleared because the entity has just left its spawner.
    o.m_pEntity = nullptr;
    EXPECT_EQ(o.m_oContext.GetTimeScaleModifiers().GetPermanentCount(), 0u);
}

// Older files: a leading auto-deactivate flag (versions 0 and 1) and no
// scale (version 0).
TEST(oCEntityCpntTimeScaleSettings, OlderFilesLoad)
{
    // The three numbers all differ, so a float read into the wrong field is noticed.
    oCEntityCpntTimeScaleSettings oSaved;
    oSaved.m_fSceneTimeScale = 0.25f;
    oSaved.m_fHoldDuration = 1.5f;
    oSaved.m_fBlendOutDuration = 2.5f;
    const std::string sText = oEntityFlowTestKit::SaveText(oSaved);
    const std::string sId = "[" + std::to_string(oCEntityCpntTimeScaleSettings::ClassId) + "](1.";
    const std::string sFloats = "f|(null)=0.25\nf|(null)=1.5\nf|(null)=2.5\n}\n";
    // The cases below swap exactly this run of lines, so the test stops here if the saved form no
    // longer contains it.
    ASSERT_NE(sText.find(sFloats), std::string::npos) << sText;
    struct oSCase
    {
        const char* m_pVersion;
        const char* m_pBody;
        bool m_bLoads;
        bool m_bAuto;
        float m_fScale;
    };
    // The current form stores no flag, so the flag keeps its default of true. Version 1 starts
    // with the flag, and version 0 also lacks the scale, which then stays at 0.2 instead of the
    // saved 0.25. The last row lacks the final float and must be refused.
    for (const oSCase& r : {oSCase{"2", "f|(null)=0.25\nf|(null)=1.5\nf|(null)=2.5\n}\n", true, true, 0.25f},
                            oSCase{"1", "b|(null)=0\nf|(null)=0.25\nf|(null)=1.5\nf|(null)=2.5\n}\n", true, false, 0.25f},
                            oSCase{"0", "b|(null)=0\nf|(null)=1.5\nf|(null)=2.5\n}\n", true, false, 0.2f},
                            oSCase{"0", "b|(null)=0\nf|(null)=1.5\n}\n", false, false, 0.2f}})
    {
        SCOPED_TRACE(std::string(r.m_pVersion) + r.m_pBody);
        std::string s = oEntityFlowTestKit::Replaced(sText, sId + "2)", sId + r.m_pVersion + ")");
        s = oEntityFlowTestKit::Replaced(s, sFloats, r.m_pBody);
        oCEntityCpntTimeScaleSettings oOld;
        ASSERT_EQ(oEntityFlowTestKit::LoadText(s, oOld), r.m_bLoads);
        // After a refused load the fields are not compared, so the last two numbers of such a row
        // play no part.
        if (!r.m_bLoads)
            continue;
        EXPECT_EQ(oOld.m_bAutoDeactivate, r.m_bAuto);
        EXPECT_FLOAT_EQ(oOld.m_fSceneTimeScale, r.m_fScale);
        EXPECT_FLOAT_EQ(oOld.m_fHoldDuration, 1.5f);
        EXPECT_FLOAT_EQ(oOld.m_fBlendOutDuration, 2.5f);
    }
}
