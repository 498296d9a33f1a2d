/*
 * Exercises the stack that mixes render settings from several sources into one record per settings
 * class, together with fog shader parameters and a shadow settings check. A user object names an
 * owner, a priority and a weight; the stack keeps users sorted by priority, resets its blended
 * records to class defaults, merges the owners' records into them in that order and hands the
 * results to the pipeline. The recording pipeline keeps what it was handed, so a test can compare
 * it with the stack's own list. Priority and weight are set before a user is added, because its
 * place in the list is chosen at that moment. Later tests cover reading stored records by version,
 * binding fog ranges to a parameter set and reporting a shadow level that is too high.
 */
#include "RenderSettingsTestSupport.h"

#include "Engine/Render/Pipeline/oCFogShaderParamHolders.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <memory>

using oRenderSettingsTest::oCOwner;
using oRenderSettingsTest::oCRecordingPipeline;
using oRenderSettingsTest::oCVersionedTape;

namespace oRenderSettingsStackTest
{
// Returns the first depth fog record among the blended ones, found by dynamic type because the
// position depends on the order in which classes were met. The record stays the property of the
// stack.
oCDepthFogSettings* DepthFogOf(oCRenderPipelineSettingsStack& a_rStack)
{
    for (oIRenderPipelineSettings* pRecord : a_rStack.GetBlendedRecords())
        if (auto* pFog = dynamic_cast<oCDepthFogSettings*>(pRecord))
            return pFog;
    // No user has brought in a depth fog yet; callers check for null before reading values.
    return nullptr;
}
} // namespace oRenderSettingsStackTest

using oRenderSettingsStackTest::DepthFogOf;

// Checks the insertion index, the back pointer and the dirty flag for new users placed among
// existing priorities 1, 5 and 9.
TEST(oCRenderPipelineSettingsStack, UsersAreInsertedAfterEveryUserOfTheirPriority)
{
    const struct
    {
        std::int32_t m_iPriority;
        // A new 5 goes behind the existing 5, at index 2; a new 9 and a 10 both end at index 3,
        // and 0 and -3 go to the front. Equal priorities therefore keep the order in which they
        // were added, which decides who blends last.
        std::uint32_t m_uExpectedIndex;
    } aCases[] = {{5, 2}, {0, 0}, {1, 1}, {9, 3}, {10, 3}, {-3, 0}};
    for (const auto& rCase : aCases)
    {
        oCRenderPipelineSettingsStack oStack;
        oCRenderPipelineSettingsUser aUsers[3];
        const std::int32_t aiPriorities[3] = {1, 5, 9};
        for (int i = 0; i < 3; ++i)
        {
            aUsers[i].m_iPriority = aiPriorities[i];
            oStack.AddUser(&aUsers[i]);
        }
        oCRenderPipelineSettingsUser oNew;
        oNew.m_iPriority = rCase.m_iPriority;
        // The three earlier additions have marked the stack dirty, so the flag is cleared to let
        // the later check see only the effect of adding this user.
        oStack.ClearDirty();
        oStack.AddUser(&oNew);
        ASSERT_EQ(oStack.GetUsers().Count(), 4u);
        EXPECT_EQ(oStack.GetUsers()[rCase.m_uExpectedIndex], &oNew) << rCase.m_iPriority;
        EXPECT_EQ(oNew.GetStack(), &oStack);
        EXPECT_TRUE(oStack.IsDirty());
        // A user already on a stack is not listed twice.
        oStack.AddUser(&oNew);
        EXPECT_EQ(oStack.GetUsers().Count(), 4u);
        oStack.RemoveUser(&oNew);
        EXPECT_EQ(oNew.GetStack(), nullptr);
        EXPECT_EQ(oStack.GetUsers().Count(), 3u);
    }
}

// A user belongs to at most one list here, so a removal asked of the wrong stack must leave the
// user's back pointer and the other stack's list alone.
TEST(oCRenderPipelineSettingsStack, RemovingAUserThatIsNotListedChangesNothing)
{
    oCRenderPipelineSettingsStack oStack;
    oCRenderPipelineSettingsStack oOther;
    oCRenderPipelineSettingsUser oUser;
    oOther.AddUser(&oUser);
    // Starts from a clean stack, since a removal that finds nothing must not cause another
    // evaluation.
    oStack.ClearDirty();
    oStack.RemoveUser(&oUser);
    EXPECT_FALSE(oStack.IsDirty());
    EXPECT_EQ(oUser.GetStack(), &oOther);
    EXPECT_EQ(oOther.GetUsers().Count(), 1u);
}

// Blends by ascending priority from the class defaults (start distance
// 5000), each user with its weight.
TEST(oCRenderPipelineSettingsStack, EvaluationBlendsByPriorityAndWeight)
{
    struct oSContribution
    {
        std::int32_t m_iPriority;
        float m_fWeight;
        float m_fStart;
    };
    const struct
    {
        const char* m_pName;
        std::vector<oSContribution> m_vContributions;
        // Each step computes old * (1 - weight) + new * weight. One user at 0.5 gives 5000 * 0.5 +
        // 100 * 0.5 = 2550. With two weights, 2550 becomes 2550 * 0.75 + 200 * 0.25 = 1962.5. At
        // weight 1 the earlier value vanishes, so the last user in priority order decides alone.
        float m_fExpectedStart;
    } aCases[] = {
        {"one user at 0.5", {{0, 0.5f, 100.0f}}, 2550.0f},
        {"one user at 1", {{0, 1.0f, 100.0f}}, 100.0f},
        {"two weights", {{1, 0.5f, 100.0f}, {2, 0.25f, 200.0f}}, 5000.0f * 0.5f * 0.75f + 100.0f * 0.5f * 0.75f + 50.0f},
        {"higher priority wins", {{2, 1.0f, 300.0f}, {1, 1.0f, 100.0f}}, 300.0f},
        {"equal priorities: the later one wins", {{3, 1.0f, 100.0f}, {3, 1.0f, 700.0f}}, 700.0f},
        {"weight 0 keeps the defaults", {{0, 0.0f, 100.0f}}, 5000.0f},
    };
    for (const auto& rCase : aCases)
    {
        oCRecordingPipeline oPipeline;
        // Users hold plain pointers to their owners, so each owner gets its own allocation and
        // keeps its address while the vector grows.
        std::vector<std::unique_ptr<oCOwner>> vOwners;
        oCTVector<oCRenderPipelineSettingsUser> vUsers;
        vUsers.SetCapacity(8);
        for (const oSContribution& rContribution : rCase.m_vContributions)
        {
            vOwners.push_back(std::make_unique<oCOwner>(rContribution.m_iPriority));
            vOwners.back()->Add<oCDepthFogSettings>()->m_oValues.m_fFirst = rContribution.m_fStart;
            oCRenderPipelineSettingsUser oUser;
            oUser.m_pOwner = vOwners.back().get();
            oUser.m_iPriority = rContribution.m_iPriority;
            oUser.m_fWeight = rContribution.m_fWeight;
            vUsers.Add(oUser);
        }
        // The users go on the stack only after the last one has been added to the vector. The
        // stack knows them by address, and a growing vector could move them.
        for (oCRenderPipelineSettingsUser& rUser : vUsers)
            oPipeline.GetSettingsStack().AddUser(&rUser);
        oPipeline.EvaluateSettings();
        oCDepthFogSettings* pFog = DepthFogOf(oPipeline.GetSettingsStack());
        ASSERT_NE(pFog, nullptr) << rCase.m_pName;
        EXPECT_FLOAT_EQ(pFog->GetStartDistance(), rCase.m_fExpectedStart) << rCase.m_pName;
        EXPECT_TRUE(pFog->GetActive());
        // Two contributions of the same class still give one applied record, because the blend
        // happens inside the stack and not in the pipeline.
        ASSERT_EQ(oPipeline.m_vpApplied.size(), 1u);
        EXPECT_EQ(oPipeline.m_vpApplied[0], pFog);
        EXPECT_FALSE(oPipeline.GetSettingsStack().IsDirty());
        // Ends the users while the stack and the owners still exist, so each one leaves a live
        // list.
        vUsers.Clear();
    }
}

// Integer levels are blended as floats and cut back to an integer: from the default 0, a level of
// 3 at weight 0.5 gives 1.5, stored as 1.
TEST(oCRenderPipelineSettingsStack, ShadowLevelsBlendThroughFloatsAndTruncate)
{
    oCRecordingPipeline oPipeline;
    oCOwner oOwner;
    oOwner.Add<oCShadowRenderSettings>()->m_iFilteringLevel = 3;
    oCRenderPipelineSettingsUser oUser;
    oUser.m_pOwner = &oOwner;
    oUser.m_fWeight = 0.5f;
    oPipeline.GetSettingsStack().AddUser(&oUser);
    oPipeline.EvaluateSettings();
    ASSERT_EQ(oPipeline.m_vpApplied.size(), 1u);
    EXPECT_EQ(static_cast<oCShadowRenderSettings*>(oPipeline.m_vpApplied[0])->m_iFilteringLevel, 1);
    // Levels from a file that overflow the blend are left as they are.
    oCShadowRenderSettings oHuge;
    // As a float this value rounds up to 2147483648, one more than a 32-bit signed integer can
    // hold. Converting that back would be undefined, so the blend has to keep the old level.
    oHuge.m_iFilteringLevel = 2147483647;
    oCShadowRenderSettings oBlended;
    oBlended.m_iFilteringLevel = 2147483647;
    oBlended.BlendFrom(oHuge, 1.0f);
    EXPECT_EQ(oBlended.m_iFilteringLevel, 2147483647);
}

// A blend takes only a record of the same class: depth and height fog hold
// the same fields, gamma and shadows one each, and none takes another's.
TEST(oCRenderPipelineSettingsStack, ARecordTakesOnlyTheBlendOfItsOwnClass)
{
    oCDepthFogSettings oDepth;
    oCHeightFogSettings oHeight;
    oCGammaRenderSettings oGamma;
    oCShadowRenderSettings oShadow;
    oDepth.m_oValues.m_fFirst = 1.0f;
    oHeight.m_oValues.m_fFirst = 2.0f;
    oGamma.m_fGamma = 3.0f;
    oShadow.m_iFilteringLevel = 3;
    oIRenderPipelineSettings* apRecords[] = {&oDepth, &oHeight, &oGamma, &oShadow};
    // Runs all twelve mixed pairs at weight 1, where a wrongly accepted record would replace the
    // whole value: depth fog would turn from 1 into 2 when given the height fog.
    for (oIRenderPipelineSettings* pMine : apRecords)
        for (oIRenderPipelineSettings* pTheirs : apRecords)
            if (pMine != pTheirs)
                pMine->BlendFrom(*pTheirs, 1.0f);
    // Exact comparison is right here, since a refused blend does no arithmetic on the field.
    EXPECT_EQ(oDepth.m_oValues.m_fFirst, 1.0f);
    EXPECT_EQ(oHeight.m_oValues.m_fFirst, 2.0f);
    EXPECT_EQ(oGamma.m_fGamma, 3.0f);
    EXPECT_EQ(oShadow.m_iFilteringLevel, 3);
    // The same class blends.
    oCHeightFogSettings oOtherHeight;
    oOtherHeight.m_oValues.m_fFirst = 6.0f;
    // 2 * 0.5 + 6 * 0.5 = 4; the gamma below goes from 3 to 2 in the same way.
    oHeight.BlendFrom(oOtherHeight, 0.5f);
    EXPECT_FLOAT_EQ(oHeight.m_oValues.m_fFirst, 4.0f);
    oCGammaRenderSettings oOtherGamma;
    oOtherGamma.m_fGamma = 1.0f;
    oGamma.BlendFrom(oOtherGamma, 0.5f);
    EXPECT_FLOAT_EQ(oGamma.m_fGamma, 2.0f);
}

// Owners list their classes in different orders and meet new classes in
// the middle of an evaluation: the search for a contribution's blended
// record starts after the last match and wraps around, and every class
// still blends into a record of its own, the same on the next evaluation.
TEST(oCRenderPipelineSettingsStack, EveryClassBlendsIntoItsOwnRecordWhateverOrderOwnersListThem)
{
    oCRecordingPipeline oPipeline;
    // The first owner creates gamma at index 0 and depth fog at 1. The second adds shadow at 2,
    // finds gamma again at 0, adds height fog at 3 and returns to depth fog at 1. The third meets
    // height fog at 3 and then shadow at 2, so matches lie both ahead of and behind the previous
    // one.
    oCOwner oFirst(0), oSecond(1), oThird(2);
    oFirst.Add<oCGammaRenderSettings>()->m_fGamma = 2.0f;
    oFirst.Add<oCDepthFogSettings>()->m_oValues.m_fFirst = 10.0f;
    oSecond.Add<oCShadowRenderSettings>()->m_iFilteringLevel = 3;
    oSecond.Add<oCGammaRenderSettings>()->m_fGamma = 4.0f;
    oSecond.Add<oCHeightFogSettings>()->m_oValues.m_fFirst = 20.0f;
    oSecond.Add<oCDepthFogSettings>()->m_oValues.m_fFirst = 30.0f;
    oThird.Add<oCHeightFogSettings>()->m_oValues.m_fFirst = 40.0f;
    oThird.Add<oCShadowRenderSettings>()->m_iFilteringLevel = 2;
    oCRenderPipelineSettingsUser aUsers[3];
    oCOwner* apOwners[3] = {&oFirst, &oSecond, &oThird};
    for (int i = 0; i < 3; ++i)
    {
        aUsers[i].m_pOwner = apOwners[i];
        aUsers[i].m_iPriority = i;
        aUsers[i].m_fWeight = 0.5f;
        oPipeline.GetSettingsStack().AddUser(&aUsers[i]);
    }
    // The second round must give the same numbers as the first. It would not if the records kept
    // their blended values instead of going back to the defaults before merging.
    for (int iEvaluation = 0; iEvaluation < 2; ++iEvaluation)
    {
        // The pipeline's list grows with every record applied, so it is emptied to count one
        // evaluation at a time.
        oPipeline.m_vpApplied.clear();
        oPipeline.GetSettingsStack().Evaluate(oPipeline);
        const oCTVector<oIRenderPipelineSettings*>& rvpBlended = oPipeline.GetSettingsStack().GetBlendedRecords();
        ASSERT_EQ(rvpBlended.Count(), 4u) << iEvaluation;
        // In the order the classes were first met.
        auto* pGamma = dynamic_cast<oCGammaRenderSettings*>(rvpBlended[0]);
        auto* pDepth = dynamic_cast<oCDepthFogSettings*>(rvpBlended[1]);
        auto* pShadow = dynamic_cast<oCShadowRenderSettings*>(rvpBlended[2]);
        auto* pHeight = dynamic_cast<oCHeightFogSettings*>(rvpBlended[3]);
        ASSERT_TRUE(pGamma != nullptr && pDepth != nullptr && pShadow != nullptr && pHeight != nullptr);
        const float fDefaultGamma = oCGammaRenderSettings::DefaultGamma;
        EXPECT_FLOAT_EQ(pGamma->m_fGamma, (fDefaultGamma * 0.5f + 2.0f * 0.5f) * 0.5f + 4.0f * 0.5f);
        // With a default start of 5000 this is (2500 + 5) * 0.5 + 15 = 1267.5. The third owner has
        // no depth fog and leaves the value as it is.
        EXPECT_FLOAT_EQ(pDepth->m_oValues.m_fFirst,
                        (oCDepthFogSettings::DefaultStart * 0.5f + 10.0f * 0.5f) * 0.5f + 30.0f * 0.5f);
        EXPECT_FLOAT_EQ(pHeight->m_oValues.m_fFirst,
                        (oCHeightFogSettings::DefaultLow * 0.5f + 20.0f * 0.5f) * 0.5f + 40.0f * 0.5f);
        // 0 -> 1.5 -> 1 (truncated) -> 1.5 -> 1.
        EXPECT_EQ(pShadow->m_iFilteringLevel, 1);
        EXPECT_EQ(oPipeline.m_vpApplied.size(), 4u);
    }
}

// Weight scales the values but not the active flag, which is taken over whole from the last record
// merged.
TEST(oCRenderPipelineSettingsStack, ActiveFlagComesFromTheLastContributorWhateverItsWeight)
{
    oCRecordingPipeline oPipeline;
    oCOwner oLow(1);
    oCOwner oHigh(2);
    oLow.Add<oCDepthFogSettings>()->m_oValues.m_fFirst = 100.0f;
    oCDepthFogSettings* pSwitch = oHigh.Add<oCDepthFogSettings>();
    // At weight 0 these 900 units contribute nothing and the start distance stays at 100, yet the
    // same record still switches the fog off.
    pSwitch->m_oValues.m_fFirst = 900.0f;
    pSwitch->SetOverrideDefaultValues(false);
    pSwitch->SetActive(false);
    oCRenderPipelineSettingsUser oLowUser, oHighUser;
    oLowUser.m_pOwner = &oLow;
    oLowUser.m_fWeight = 1.0f;
    oLowUser.m_iPriority = 1;
    oHighUser.m_pOwner = &oHigh;
    oHighUser.m_fWeight = 0.0f;
    oHighUser.m_iPriority = 2;
    // Added in reverse on purpose: the low user must still be merged first, because priority and
    // not the order of adding decides.
    oPipeline.GetSettingsStack().AddUser(&oHighUser);
    oPipeline.GetSettingsStack().AddUser(&oLowUser);
    oPipeline.EvaluateSettings();
    oCDepthFogSettings* pFog = DepthFogOf(oPipeline.GetSettingsStack());
    ASSERT_NE(pFog, nullptr);
    EXPECT_FALSE(pFog->GetActive());
    EXPECT_FLOAT_EQ(pFog->GetStartDistance(), 100.0f);

    // The last contributor gone: the class defaults, active, are applied.
    oPipeline.GetSettingsStack().RemoveUser(&oLowUser);
    oPipeline.GetSettingsStack().RemoveUser(&oHighUser);
    oPipeline.m_vpApplied.clear();
    oPipeline.EvaluateSettings();
    ASSERT_EQ(oPipeline.m_vpApplied.size(), 1u);
    // The same record object is reused, so the pointer taken before the users were removed still
    // refers to it.
    EXPECT_EQ(oPipeline.m_vpApplied[0], pFog);
    EXPECT_TRUE(pFog->GetActive());
    EXPECT_FLOAT_EQ(pFog->GetStartDistance(), oCDepthFogSettings::DefaultStart);
}

TEST(oCRenderPipelineSettingsStack, SoloEvaluationTakesOnlyMarkedRecords)
{
    oCRecordingPipeline oPipeline;
    oCOwner oOwner;
    oCDepthFogSettings* pMarked = oOwner.Add<oCDepthFogSettings>();
    pMarked->m_oValues.m_fFirst = 10.0f;
    pMarked->SetSolo(true);
    oOwner.Add<oCGammaRenderSettings>()->m_fGamma = 2.0f;
    oCRenderPipelineSettingsUser oUser;
    oUser.m_pOwner = &oOwner;
    oUser.m_fWeight = 1.0f;
    oCRenderPipelineSettingsStack& rStack = oPipeline.GetSettingsStack();
    rStack.AddUser(&oUser);
    // This evaluation in the normal mode creates both records, depth fog at index 0 and gamma at
    // 1. In the solo mode an unmarked class gets no record, so index 1 would not exist without
    // this step.
    oPipeline.EvaluateSettings();
    ASSERT_EQ(rStack.GetBlendedRecords().Count(), 2u);
    rStack.SetSolo(true);
    EXPECT_TRUE(rStack.IsDirty());
    oPipeline.EvaluateSettings();
    auto* pGamma = static_cast<oCGammaRenderSettings*>(rStack.GetBlendedRecords()[1]);
    // The gamma record from the normal evaluation is not dropped: it goes back to its default and
    // is handed on inactive, as no marked record reaches it.
    EXPECT_FALSE(pGamma->GetActive());
    EXPECT_FLOAT_EQ(pGamma->m_fGamma, oCGammaRenderSettings::DefaultGamma);
    EXPECT_TRUE(DepthFogOf(rStack)->GetActive());
    EXPECT_FLOAT_EQ(DepthFogOf(rStack)->GetStartDistance(), 10.0f);
    // The mark is a copy's too, but never stored.
    oCDepthFogSettings oCopy(*pMarked);
    EXPECT_TRUE(oCopy.GetSolo());
}

// Each mode: the records reset active only in the normal mode, only the
// marked records merged in the solo mode, every user merged otherwise. A
// record no user reaches keeps its defaults and is still handed on; a class
// met during the merge is created then and handed on in the same call,
// after the others; the later of two users blends last.
TEST(oCRenderPipelineSettingsStack, ModesSetTheStartingActivityAndWhichRecordsMerge)
{
    using EMode = oCRenderPipelineSettingsStack::EMode;
    struct oSCase
    {
        EMode m_eMode;
        bool m_bLeftActive;   // the height fog no user reaches
        float m_fGamma;       // the unmarked gamma's blended value
        bool m_bGammaActive;
    };
    // The unmarked gamma starts at 0.4545, becomes 1.22725 with the first user and 2.113625 with
    // the second. In the solo mode no gamma is merged, and the gamma fields of that case go
    // unused.
    const oSCase aCases[] = {
        {oCRenderPipelineSettingsStack::ModeNormal, true, 0.5f * (2.0f * 0.5f + oCGammaRenderSettings::DefaultGamma * 0.5f) + 3.0f * 0.5f, true},
        {oCRenderPipelineSettingsStack::ModeSolo, false, oCGammaRenderSettings::DefaultGamma, false},
        {oCRenderPipelineSettingsStack::ModeInactive, false, 0.5f * (2.0f * 0.5f + oCGammaRenderSettings::DefaultGamma * 0.5f) + 3.0f * 0.5f, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(int(rCase.m_eMode));
        oCRecordingPipeline oPipeline;
        oCRenderPipelineSettingsStack& rStack = oPipeline.GetSettingsStack();
        // Nothing on the stack: nothing handed on.
        rStack.Evaluate(oPipeline);
        EXPECT_TRUE(oPipeline.m_vpApplied.empty());

        // A height fog record that its user left behind.
        oCOwner oGone;
        oGone.Add<oCHeightFogSettings>()->m_oValues.m_fFirst = 7.0f;
        {
            // The user takes itself off the stack when this block ends, while the height fog
            // record stays in the blended list. This yields a record that no user reaches in the
            // evaluation below.
            oCRenderPipelineSettingsUser oUser;
            oUser.m_pOwner = &oGone;
            oUser.m_fWeight = 1.0f;
            rStack.AddUser(&oUser);
            rStack.Evaluate(oPipeline);
        }
        ASSERT_EQ(rStack.GetBlendedRecords().Count(), 1u);
        // The mode is set before the second evaluation, so the existing height fog is reset under
        // it while depth fog and gamma are created under it.
        rStack.SetMode(rCase.m_eMode);
        EXPECT_EQ(rStack.GetMode(), rCase.m_eMode);
        EXPECT_EQ(rStack.IsSolo(), rCase.m_eMode == oCRenderPipelineSettingsStack::ModeSolo);

        // Two users: a marked depth fog and an unmarked gamma, then a second
        // gamma; the later user blends last.
        oCOwner oFirst(1), oSecond(2);
        oCDepthFogSettings* pMarked = oFirst.Add<oCDepthFogSettings>();
        pMarked->m_oValues.m_fFirst = 10.0f;
        pMarked->SetSolo(true);
        oFirst.Add<oCGammaRenderSettings>()->m_fGamma = 2.0f;
        oSecond.Add<oCGammaRenderSettings>()->m_fGamma = 3.0f;
        oCRenderPipelineSettingsUser oFirstUser, oSecondUser;
        oFirstUser.m_pOwner = &oFirst;
        oFirstUser.m_iPriority = 1;
        oFirstUser.m_fWeight = 0.5f;
        oSecondUser.m_pOwner = &oSecond;
        oSecondUser.m_iPriority = 2;
        oSecondUser.m_fWeight = 0.5f;
        // The higher priority is added first to show that the list order, not the call order,
        // makes the gamma of 3 blend last.
        rStack.AddUser(&oSecondUser);
        rStack.AddUser(&oFirstUser);
        oPipeline.m_vpApplied.clear();
        rStack.Evaluate(oPipeline);

        const oCTVector<oIRenderPipelineSettings*>& rvpBlended = rStack.GetBlendedRecords();
        auto* pHeight = dynamic_cast<oCHeightFogSettings*>(rvpBlended[0]);
        ASSERT_NE(pHeight, nullptr);
        EXPECT_EQ(pHeight->GetActive(), rCase.m_bLeftActive);
        // The record held 7 after the first evaluation, so finding the default here shows that it
        // was reset although nothing was merged into it.
        EXPECT_FLOAT_EQ(pHeight->m_oValues.m_fFirst, oCHeightFogSettings::DefaultLow);
        oCDepthFogSettings* pDepth = DepthFogOf(rStack);
        ASSERT_NE(pDepth, nullptr);
        // The flag comes from the merged record, so the depth fog is active even in the mode whose
        // records start inactive.
        EXPECT_TRUE(pDepth->GetActive());
        // 5000 * 0.5 + 10 * 0.5 = 2505, the same in all three modes because this record is marked.
        EXPECT_FLOAT_EQ(pDepth->GetStartDistance(), oCDepthFogSettings::DefaultStart * 0.5f + 10.0f * 0.5f);
        // The gamma class is met in the solo mode too (its record is
        // created by the search only when a record reaches it): there it
        // never is, so it has no record.
        oCGammaRenderSettings* pGamma = nullptr;
        for (oIRenderPipelineSettings* pRecord : rvpBlended)
            if (auto* pEach = dynamic_cast<oCGammaRenderSettings*>(pRecord))
                pGamma = pEach;
        if (rCase.m_eMode == oCRenderPipelineSettingsStack::ModeSolo)
            EXPECT_EQ(pGamma, nullptr);
        else
        {
            ASSERT_NE(pGamma, nullptr);
            EXPECT_FLOAT_EQ(pGamma->m_fGamma, rCase.m_fGamma);
            EXPECT_EQ(pGamma->GetActive(), rCase.m_bGammaActive);
        }
        // Every record, those made in this merge too, handed on in order.
        ASSERT_EQ(oPipeline.m_vpApplied.size(), rvpBlended.Count());
        for (std::uint32_t i = 0; i < rvpBlended.Count(); ++i)
            EXPECT_EQ(oPipeline.m_vpApplied[i], rvpBlended[i]) << i;
        // Height fog and depth fog in the solo mode, with gamma as the third record in the other
        // two.
        EXPECT_EQ(rvpBlended.Count(), rCase.m_eMode == oCRenderPipelineSettingsStack::ModeSolo ? 2u : 3u);
    }
}

// Covers the pipeline's own call for attaching a list of users, which takes the priority from each
// owner and marks the stack dirty only when something changes.
TEST(oCRenderPipelineSettingsStack, SetSettingsUsersAttachesByWeightAndLeavesAStackCleanWhenNothingChanges)
{
    oCRecordingPipeline oPipeline;
    oCRenderPipelineSettingsStack& rStack = oPipeline.GetSettingsStack();
    oCOwner oOwner(7);
    oOwner.Add<oCGammaRenderSettings>()->m_fGamma = 1.0f;
    oCTVector<oCRenderPipelineSettingsUser> vUsers;
    vUsers.SetCapacity(2);
    vUsers.Add(oCRenderPipelineSettingsUser());
    vUsers.Add(oCRenderPipelineSettingsUser());
    vUsers[0].m_pOwner = &oOwner;
    oPipeline.SetSettingsUsers(vUsers, true, 0.5f);
    EXPECT_EQ(vUsers[0].GetStack(), &rStack);
    EXPECT_EQ(vUsers[0].m_iPriority, 7);
    EXPECT_FLOAT_EQ(vUsers[0].m_fWeight, 0.5f);
    // The user without owner is skipped.
    EXPECT_EQ(vUsers[1].GetStack(), nullptr);
    EXPECT_FLOAT_EQ(vUsers[1].m_fWeight, 0.0f);
    oPipeline.EvaluateSettings();
    ASSERT_EQ(rStack.GetBlendedRecords().Count(), 1u);
    // 0.4545 blended halfway with 1 gives 0.72725.
    EXPECT_FLOAT_EQ(static_cast<oCGammaRenderSettings*>(rStack.GetBlendedRecords()[0])->m_fGamma,
                    (0.4545f + 1.0f) * 0.5f);

    // Repeating the call with an equal weight must leave the stack clean, or a caller that repeats
    // it would force an evaluation each time.
    oPipeline.SetSettingsUsers(vUsers, true, 0.5f);
    EXPECT_FALSE(rStack.IsDirty());
    oPipeline.SetSettingsUsers(vUsers, true, 0.75f);
    EXPECT_TRUE(rStack.IsDirty());
    // Cleans the stack again, so that the dirty flag checked below can only come from taking the
    // user off.
    oPipeline.EvaluateSettings();
    oPipeline.SetSettingsUsers(vUsers, false, 0.0f);
    EXPECT_EQ(vUsers[0].GetStack(), nullptr);
    EXPECT_TRUE(rStack.IsDirty());
    EXPECT_TRUE(rStack.GetUsers().IsEmpty());

    oPipeline.SetSettingsUsers(vUsers, true, 1.0f);
    // Detaching clears the owner and the weight as well as the stack. Such a user would be skipped
    // by a later attach until it is given an owner again.
    oPipeline.DetachSettingsUsers(vUsers);
    EXPECT_EQ(vUsers[0].GetStack(), nullptr);
    EXPECT_EQ(vUsers[0].m_pOwner, nullptr);
    EXPECT_FLOAT_EQ(vUsers[0].m_fWeight, 0.0f);
}

// User and stack point at each other, so both orders of destruction are tried: first the user goes
// before the stack, then the stack before the user.
TEST(oCRenderPipelineSettingsStack, UsersAndStacksThatGoFirstLeaveNoPointerBehind)
{
    oCOwner oOwner;
    oOwner.Add<oCGammaRenderSettings>();
    {
        oCRenderPipelineSettingsStack oStack;
        {
            oCRenderPipelineSettingsUser oUser;
            oUser.m_pOwner = &oOwner;
            oStack.AddUser(&oUser);
            // With the flag cleared, the dirty state seen after the block is the work of the
            // user's destructor, which has to cause a new evaluation without its contribution.
            oStack.ClearDirty();
        }
        // The user left as it went: nothing dangles in the list.
        EXPECT_TRUE(oStack.GetUsers().IsEmpty());
        EXPECT_TRUE(oStack.IsDirty());
    }
    // Declared outside the block so that it outlives the stack; a back pointer left in place would
    // make its own destructor reach into freed memory.
    oCRenderPipelineSettingsUser oUser;
    {
        auto pStack = std::make_unique<oCRenderPipelineSettingsStack>();
        pStack->AddUser(&oUser);
        // A copy is not on the stack: the stack knows users by address.
        oCRenderPipelineSettingsUser oCopy(oUser);
        EXPECT_EQ(oCopy.GetStack(), nullptr);
        EXPECT_EQ(pStack->GetUsers().Count(), 1u);
    }
    // The stack went with the user on it: the user is detached.
    EXPECT_EQ(oUser.GetStack(), nullptr);
}

// Only one class is on the stack, so each evaluation applies one record and the apply count equals
// the number of evaluations.
TEST(oCRenderPipelineSettingsStack, RenderEvaluatesOnlyADirtyStackUnlessAlwaysAsked)
{
    oCRecordingPipeline oPipeline;
    oCOwner oOwner;
    oOwner.Add<oCGammaRenderSettings>();
    oCRenderPipelineSettingsUser oUser;
    oUser.m_pOwner = &oOwner;
    oUser.m_fWeight = 1.0f;
    oPipeline.GetSettingsStack().AddUser(&oUser);
    oCGfxView* pView = nullptr;
    oCreateGfxViewRef(pView);
    ASSERT_NE(pView, nullptr);
    pView->SetSize(8, 8);
    oPipeline.Render(*pView);
    // Nothing has changed since the first call, which left the stack clean, so this one must not
    // apply again.
    oPipeline.Render(*pView);
    EXPECT_EQ(oPipeline.m_uApplyCount, 1u);
    oPipeline.m_bAlwaysEvaluateSettings = true;
    oPipeline.Render(*pView);
    EXPECT_EQ(oPipeline.m_uApplyCount, 2u);
    // The view is reference counted and held by a plain pointer, so the reference obtained above
    // is given back by hand.
    oCRefCountObject::ReleaseAndClear(&pView);
}

// The base part of a record stored in each version of the class.
TEST(oIRenderPipelineSettings, StoredVersionsGateTheFlags)
{
    const struct
    {
        // Version 0 stores no flag, version 1 the override flag, and version 2 the override flag
        // followed by the active flag. A flag that is not stored reads as true.
        std::uint16_t m_uMinor;
        std::vector<oCTapeSerializer::oSItem> m_vTape;
        bool m_bOverride;
        bool m_bActive;
    } aCases[] = {
        {0, {oCTapeSerializer::MakeFloat(7.0f)}, true, true},
        {1, {oCTapeSerializer::MakeBool(false), oCTapeSerializer::MakeFloat(7.0f)}, false, true},
        {2,
         {oCTapeSerializer::MakeBool(false), oCTapeSerializer::MakeBool(false), oCTapeSerializer::MakeFloat(7.0f)},
         false,
         false},
    };
    for (const auto& rCase : aCases)
    {
        oCVersionedTape oTape;
        // The version belongs to the base class, whose flags come ahead of the gamma value on the
        // tape.
        oTape.SetStoredVersion(oIRenderPipelineSettings::ClassId, 1, rCase.m_uMinor);
        oTape.m_vTape = rCase.m_vTape;
        oTape.StartReading();
        oCGammaRenderSettings oGamma;
        ASSERT_TRUE(oGamma.Serialize(oTape)) << rCase.m_uMinor;
        EXPECT_EQ(oGamma.GetOverrideDefaultValues(), rCase.m_bOverride) << rCase.m_uMinor;
        EXPECT_EQ(oGamma.GetActive(), rCase.m_bActive) << rCase.m_uMinor;
        EXPECT_FLOAT_EQ(oGamma.m_fGamma, 7.0f);
        // Every item must be consumed. A flag read under the wrong version would shift the
        // position, and the gamma would be taken from the wrong item.
        EXPECT_EQ(oTape.m_uPosition, rCase.m_vTape.size());
    }
    // Writing stores both flags, then the fields; a tape cut short fails.
    oCTapeSerializer oWriter;
    oCDepthFogSettings oFog;
    ASSERT_TRUE(oFog.Serialize(oWriter));
    EXPECT_EQ(oWriter.m_vTape.size(), 2u + 4u + 2u + 2u);
    // Five of the ten items remain: both flags and three field items, so reading runs out in the
    // middle of the fields.
    oWriter.m_vTape.resize(5);
    oWriter.StartReading();
    oCDepthFogSettings oCut;
    EXPECT_FALSE(oCut.Serialize(oWriter));
}

// The depth range is the start squared and 1 / (end squared - start squared); the height range is
// the low end and 1 / (high - low). For 10 and 20 that gives 100 and 1 / 300, then 10 and 0.1.
TEST(oCFogShaderParamHolders, RangesFollowTheRecordsAndUnbindEmptiesTheSet)
{
    const struct
    {
        float m_fA, m_fB;
        // A zero difference gives a factor of 0 instead of a division by zero. For 3 and -3 only
        // the squares are equal, so the depth factor is 0 while the height factor is -1 / 6.
        float m_fDepthX, m_fDepthY;
        float m_fHeightX, m_fHeightY;
    } aCases[] = {
        {10.0f, 20.0f, 100.0f, 1.0f / 300.0f, 10.0f, 0.1f},
        {0.0f, 4.0f, 0.0f, 1.0f / 16.0f, 0.0f, 0.25f},
        {3.0f, 3.0f, 9.0f, 0.0f, 3.0f, 0.0f},
        {3.0f, -3.0f, 9.0f, 0.0f, 3.0f, -1.0f / 6.0f},
    };
    for (const auto& rCase : aCases)
    {
        const oCVec2 v2Depth = oDepthFogRange(rCase.m_fA, rCase.m_fB);
        const oCVec2 v2Height = oHeightFogRange(rCase.m_fA, rCase.m_fB);
        EXPECT_FLOAT_EQ(v2Depth.m_fX, rCase.m_fDepthX);
        EXPECT_FLOAT_EQ(v2Depth.m_fY, rCase.m_fDepthY);
        EXPECT_FLOAT_EQ(v2Height.m_fX, rCase.m_fHeightX);
        EXPECT_FLOAT_EQ(v2Height.m_fY, rCase.m_fHeightY);
    }

    oCShaderParamSet oSet;
    // A parameter that belongs to neither holder; it must survive both unbinds, which is why the
    // count ends at 1.
    oSet.AddFloatParam(oCHashId("s_Other"));
    oCDepthFogShaderParamHolder oDepth;
    oCHeightFogShaderParamHolder oHeight;
    oDepth.Bind(oSet);
    oHeight.Bind(oSet);
    EXPECT_EQ(oSet.GetCount(), 7u);
    auto* pRange = static_cast<oCVec2ShaderParam*>(oSet.FindParam(oCHashId("s_FogRange")));
    ASSERT_NE(pRange, nullptr);
    EXPECT_FLOAT_EQ(pRange->GetValue().m_fX, 5000.0f * 5000.0f);
    // Binding already writes the default range. 5001 squared is 25010001, which a 32-bit float
    // cannot hold exactly, so the expected value repeats the float expression; 1 / 10001 would not
    // match.
    EXPECT_FLOAT_EQ(pRange->GetValue().m_fY, 1.0f / (5001.0f * 5001.0f - 5000.0f * 5000.0f));
    oCDepthFogSettings oFog;
    oFog.m_oValues.m_fFirst = 10.0f;
    oFog.m_oValues.m_fSecond = 20.0f;
    oFog.m_oValues.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    // Binding has written this parameter before, so the mark is cleared to prove that the next
    // call writes it again.
    pRange->m_bValueSet = false;
    oDepth.Apply(oFog);
    EXPECT_TRUE(pRange->m_bValueSet);
    EXPECT_FLOAT_EQ(pRange->GetValue().m_fX, 100.0f);
    EXPECT_FLOAT_EQ(pRange->GetValue().m_fY, 1.0f / 300.0f);
    auto* pColor = static_cast<oCVec4ShaderParam*>(oSet.FindParam(oCHashId("s_FogColor")));
    ASSERT_NE(pColor, nullptr);
    // The third component carries the third colour channel, 0.75, which differs from the others
    // and would reveal a swapped order.
    EXPECT_FLOAT_EQ(pColor->GetValue().m_fZ, 0.75f);
    oCHeightFogSettings oHeightFog;
    oHeightFog.m_oValues.m_fFirst = 0.0f;
    oHeightFog.m_oValues.m_fSecond = 4.0f;
    oHeight.Apply(oHeightFog);
    auto* pHeightRange = static_cast<oCVec2ShaderParam*>(oSet.FindParam(oCHashId("s_FogHeightRange")));
    ASSERT_NE(pHeightRange, nullptr);
    EXPECT_FLOAT_EQ(pHeightRange->GetValue().m_fY, 0.25f);

    oDepth.Unbind(oSet);
    oHeight.Unbind(oSet);
    EXPECT_EQ(oSet.GetCount(), 1u);
    // The holder must forget its parameters when they leave the set, since a later apply would
    // otherwise write through an old pointer.
    EXPECT_EQ(oDepth.m_oColor.m_pParam, nullptr);
    // Applying an unbound holder writes nothing; unbinding twice is harmless.
    oDepth.Apply(oFog);
    oDepth.Unbind(oSet);
    EXPECT_EQ(oSet.GetCount(), 1u);
}

// The limit lies between 3 and 4: level 4 adds one entry at check level 0 and none at check level
// 1, while level 3 adds none.
TEST(oCShadowRenderSettings, ALevelOf16xPcfIsReportedAtCheckLevel0)
{
    oSCheckReport oReport;
    oCShadowRenderSettings oShadow;
    oShadow.m_iFilteringLevel = 4;
    oShadow.CheckData(1, oReport, nullptr, 0, oCString("Sky"));
    EXPECT_TRUE(oReport.GetEntries().IsEmpty());
    oShadow.CheckData(0, oReport, nullptr, 0, oCString("Sky"));
    ASSERT_EQ(oReport.GetEntries().Count(), 1u);
    EXPECT_EQ(oReport.GetEntries()[0]->m_uSeverity, 1u);
    EXPECT_STREQ(oReport.GetEntries()[0]->m_sText.GetText(),
                 "ShadowRenderSettings Sky has invalid filtering level of 16X PCF, it should never be this high");
    oShadow.m_iFilteringLevel = 3;
    oShadow.CheckData(0, oReport, nullptr, 0, oCString("Sky"));
    // The report collects entries across calls, so a count still at 1 means that the last check
    // added nothing.
    EXPECT_EQ(oReport.GetEntries().Count(), 1u);
}
