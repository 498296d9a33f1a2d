#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "../KFrameworkTestHelpers.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
CKChoreoKey Key(float a_fMin, float a_fMax)
{
    CKChoreoKey o;
    o.m_fMinTime = a_fMin;
    o.m_fMaxTime = a_fMax;
    return o;
}

// Frames until the choreography leaves its step (at most 1000).
int FramesToAdvance(CKChoreography& a_rChoreo, const CKChoreoKey& a_rKey, float a_fDt = 0.02f)
{
    for (int i = 1; i <= 1000; ++i)
        if (a_rChoreo.Advance(a_rKey, a_fDt))
            return i;
    return -1;
}
} // namespace

TEST(CKChoreographyTest, AStepLastsItsDrawnTimeWrapsAndAStoppedOrFrozenChoreographyStays)
{
    oSRand(7);
    struct SCase
    {
        const char* m_pName;
        std::int8_t m_iStep;
        std::uint8_t m_uSteps;
        float m_fMin, m_fMax;
        int m_iFrames;
        std::int8_t m_iStepAfter;
    };
    const SCase aCases[] = {
        {"equal times", 0, 3, 0.125f, 0.125f, 4, 1},
        {"last step wraps", 2, 3, 0.125f, 0.125f, 4, 0},
        {"one step wraps onto itself", 0, 1, 0.0625f, 0.0625f, 2, 0},
        {"reversed times freeze", 1, 3, 0.5f, 0.1f, -1, 1},
        {"stopped", -1, 3, 0.1f, 0.1f, -1, -1},
        {"no steps", 0, 0, 0.1f, 0.1f, -1, 0},
    };
    for (const SCase& r : aCases)
    {
        CKChoreography o;
        o.m_i8Step = r.m_iStep;
        o.m_u8StepCount = r.m_uSteps;
        const CKChoreoKey oKey = Key(r.m_fMin, r.m_fMax);
        EXPECT_EQ(r.m_iFrames, FramesToAdvance(o, oKey, 1.0f / 32.0f)) << r.m_pName;
        EXPECT_EQ(r.m_iStepAfter, o.m_i8Step) << r.m_pName;
        if (r.m_iFrames > 0)
            EXPECT_EQ(0.0f, o.m_fClock) << r.m_pName;
    }
    // A range: every step lasts between its two times (to the frame).
    CKChoreography o;
    o.m_u8StepCount = 2;
    o.Play();
    const CKChoreoKey oKey = Key(0.1f, 0.3f);
    for (int i = 0; i < 50; ++i)
    {
        const int iFrames = FramesToAdvance(o, oKey);
        EXPECT_GE(iFrames, 5);
        EXPECT_LE(iFrames, 15);
    }
}

// Frame times that float cannot hold exactly still give a step of equal
// times the whole number of frames it lasts.
TEST(CKChoreographyTest, EqualTimesLastExactlyThatLongToTheFrame)
{
    struct SCase
    {
        float m_fTime;
        float m_fDelta;
        int m_iFrames;
    };
    const SCase aCases[] = {
        {1.0f, 1.0f / 60.0f, 60}, {2.0f, 0.02f, 100}, {0.5f, 1.0f / 30.0f, 15},
        {10.0f, 1.0f / 60.0f, 600}, {0.1f, 0.02f, 5},  {1.0f, 0.3f, 4},
        // A hundredth of a millisecond past a whole number of frames is the
        // next frame: the allowance covers float rounding, not a frame.
        {1.00001f, 1.0f / 60.0f, 61}, {2.0001f, 0.02f, 101}, {0.99999f, 1.0f / 60.0f, 60},
    };
    for (const SCase& r : aCases)
    {
        CKChoreography o;
        o.m_u8StepCount = 2;
        o.Play();
        const CKChoreoKey oKey = Key(r.m_fTime, r.m_fTime);
        // Twice: the second step starts from a clock of 0 again.
        for (int iStep = 0; iStep < 2; ++iStep)
            EXPECT_EQ(r.m_iFrames, FramesToAdvance(o, oKey, r.m_fDelta)) << r.m_fTime << " s at " << r.m_fDelta;
    }
    // A clock written from outside (a load) is where the sum goes on from.
    CKChoreography o;
    o.m_u8StepCount = 2;
    o.Play();
    o.m_fClock = 0.5f;
    EXPECT_EQ(30, FramesToAdvance(o, Key(1.0f, 1.0f), 1.0f / 60.0f));
}

// A step at or past its own count names no key, whatever the load kind
// that put it there; a refused record changes nothing.
TEST(CKChoreographyTest, TheCurrentKeyStaysWithinItsOwnChoreography)
{
    CKChoreography aChoreos[2];
    aChoreos[0].m_u8StepCount = 2;
    aChoreos[1].m_u8StepCount = 2;
    aChoreos[1].m_i8Step = 0;
    CKChoreoKey aKeys[4];
    std::vector<CKChoreography*> vChoreos = {&aChoreos[0], &aChoreos[1]};
    std::vector<CKChoreoKey*> vKeys = {&aKeys[0], &aKeys[1], &aKeys[2], &aKeys[3]};
    for (std::int8_t iStep : {std::int8_t(2), std::int8_t(3), std::int8_t(127)})
    {
        aChoreos[0].m_i8Step = iStep;
        EXPECT_EQ(nullptr, KCurrentChoreoKey(vChoreos, vKeys, 0)) << int(iStep);
    }
    aChoreos[0].m_i8Step = 1;
    EXPECT_EQ(&aKeys[1], KCurrentChoreoKey(vChoreos, vKeys, 0));
    for (int iKind : {KSaveLevel, KSaveGame, KSaveLevelLoc, KSaveGlobalLoc})
    {
        KMemBytes oIn(oLegacyChoreographyData(0.25f, 3, 2));
        ASSERT_EQ(1, aChoreos[0].Load(&oIn.m_oFile, iKind)) << iKind;
        EXPECT_EQ(3, aChoreos[0].m_i8Step);
        EXPECT_EQ(nullptr, KCurrentChoreoKey(vChoreos, vKeys, 0)) << iKind;
        EXPECT_EQ(&aKeys[2], KCurrentChoreoKey(vChoreos, vKeys, 1)) << iKind;
    }
    // Refused: too many steps, or cut short.
    aChoreos[0].m_i8Step = 1;
    aChoreos[0].m_fClock = 0.5f;
    const std::vector<std::uint8_t> vWhole = oLegacyChoreographyData(0.0f, 0, 128);
    const std::vector<std::uint8_t> vCut(vWhole.begin(), vWhole.end() - 1);
    for (const auto* pBytes : {&vWhole, &vCut})
    {
        KMemBytes oIn(*pBytes);
        EXPECT_EQ(0, aChoreos[0].Load(&oIn.m_oFile, KSaveGame));
        EXPECT_EQ(1, aChoreos[0].m_i8Step);
        EXPECT_EQ(2, aChoreos[0].m_u8StepCount);
        EXPECT_EQ(0.5f, aChoreos[0].m_fClock);
    }
}

TEST(CKChoreographyTest, TheCurrentKeyCountsThePreviousChoreographiesStepsAndIsNoneOutside)
{
    CKChoreography aChoreos[2];
    aChoreos[0].m_u8StepCount = 2;
    aChoreos[1].m_u8StepCount = 3;
    CKChoreoKey aKeys[5];
    std::vector<CKChoreography*> vChoreos = {&aChoreos[0], &aChoreos[1]};
    std::vector<CKChoreoKey*> vKeys = {&aKeys[0], &aKeys[1], &aKeys[2], &aKeys[3], &aKeys[4]};
    struct SCase
    {
        std::int64_t m_iChoreo;
        std::int8_t m_iStep;
        int m_iKey;
    };
    // Step 3 of the second choreography lies past the keys; -1 is none.
    const SCase aCases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 2, 4}, {1, 3, -1}, {1, -1, -1},
                            {-1, 0, -1}, {2, 0, -1}, {0xFFFFFFFFll, 0, -1}};
    for (const SCase& r : aCases)
    {
        aChoreos[0].m_i8Step = aChoreos[1].m_i8Step = r.m_iStep;
        CKChoreoKey* pKey = KCurrentChoreoKey(vChoreos, vKeys, r.m_iChoreo);
        EXPECT_EQ(r.m_iKey < 0 ? nullptr : &aKeys[r.m_iKey], pKey) << r.m_iChoreo << " " << int(r.m_iStep);
    }
    // A choreography claiming more steps than there are keys names none past them.
    aChoreos[0].m_u8StepCount = 127;
    aChoreos[1].m_i8Step = 0;
    EXPECT_EQ(nullptr, KCurrentChoreoKey(vChoreos, vKeys, 1));
}

namespace
{
class KChoreoRecordTest : public KFrameworkTest
{
protected:
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
};
} // namespace

TEST_F(KChoreoRecordTest, KeysAndChoreographiesLoadSaveBackAndRefuseCutOrUnreachableRecords)
{
    oSLegacyChoreoKeyRecord oKey;
    oKey.m_vPlaces = {{{1, 0, 2}, {0, 0, 1}, 7}, {{-1, 0, 2}, {1, 0, 0}, 9}};
    oKey.m_fMinTime = 0.5f;
    oKey.m_fMaxTime = 1.5f;
    oKey.m_fEndRatio = 0.25f;
    oKey.m_uFlags = 0xC5;
    const std::vector<std::uint8_t> vKey = oLegacyChoreoKeyData(oKey);
    const std::vector<std::uint8_t> vChoreo = oLegacyChoreographyData(0.25f, 1, 2);
    ASSERT_EQ(1, Load({{12, 15, 1, 1, 0, {vKey}}, {12, 27, 1, 1, 0, {vChoreo}}}));
    auto* pKey = At<CKChoreoKey>(oLegacyRef(12, 15));
    auto* pChoreo = At<CKChoreography>(oLegacyRef(12, 27));
    ASSERT_NE(nullptr, pKey);
    ASSERT_NE(nullptr, pChoreo);
    ASSERT_EQ(2u, pKey->m_vPlaces.size());
    EXPECT_EQ(2u, pKey->m_vPlaces.capacity());
    EXPECT_EQ(-1.0f, pKey->m_vPlaces[1].m_v3Place.x);
    EXPECT_EQ(9, pKey->m_vPlaces[1].m_u8Byte);
    EXPECT_EQ(0xC5, pKey->m_u16KeyFlags);
    EXPECT_EQ(0.25f, pKey->m_fEndRatio);
    EXPECT_EQ(1, pChoreo->m_i8Step);
    EXPECT_EQ(2, pChoreo->m_u8StepCount);
    EXPECT_EQ(vKey, Saved(pKey));
    EXPECT_EQ(vChoreo, Saved(pChoreo));
    for (IKBaseClass* p : {static_cast<IKBaseClass*>(pKey), static_cast<IKBaseClass*>(pChoreo)})
        EXPECT_TRUE(p->IsKindOf(12));

    // An empty key holds room for ten places.
    ASSERT_EQ(1, Load({{12, 15, 1, 1, 0, {oLegacyChoreoKeyData({})}}}));
    EXPECT_EQ(10u, At<CKChoreoKey>(oLegacyRef(12, 15))->m_vPlaces.capacity());

    // A count the record cannot hold fails before room is claimed; a cut
    // record fails; 127 steps load, 128 cannot be reached by the signed step.
    std::vector<std::uint8_t> vHuge = vKey;
    vHuge[3] = 0x40;
    std::vector<std::uint8_t> vCut(vKey.begin(), vKey.end() - 1);
    const std::vector<std::vector<std::uint8_t>> vBad = {vHuge, vCut};
    for (const auto& v : vBad)
        EXPECT_NE(1, Load({{12, 15, 1, 1, 0, {v}}}));
    EXPECT_EQ(1, Load({{12, 27, 1, 1, 0, {oLegacyChoreographyData(0.0f, 0, 127)}}}));
    EXPECT_NE(1, Load({{12, 27, 1, 1, 0, {oLegacyChoreographyData(0.0f, 0, 128)}}}));
    EXPECT_NE(1, Load({{12, 27, 1, 1, 0, {std::vector<std::uint8_t>(vChoreo.begin(), vChoreo.end() - 1)}}}));
}
