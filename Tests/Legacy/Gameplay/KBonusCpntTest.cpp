/*
 * Loads byte records built in memory into the two component classes and checks the fields, the
 * stream position and the return value, which is 1 on success and 0 for a truncated record. Only a
 * level load consumes the record; the other kinds succeed without touching the stream or the
 * fields. A loaded bonus component owns an animation matrix that UpdateAnimationAt rewrites from
 * an absolute time, and the tests compare it with angles and heights worked out by hand. The last
 * tests create the classes through the legacy factory and record what DeclareSave registers with a
 * saving manager installed for the test.
 */
#include "KFrameworkTestHelpers.h"

#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/IKHkBonus.h"
#include "Tools/LegacyRecords/oLegacyBonusRecords.h"

#include <cmath>

namespace
{
// The thirteen floats all differ, so two fields swapped in the load order would show up as a
// mismatch.
std::vector<std::uint8_t> BonusCpntRecord()
{
    oSLegacyBonusCpntRecord o;
    o.m_fAttractRange = 6.0f;
    o.m_fLifetime = 8.0f;
    o.m_fSpinFreq = 0.25f;
    o.m_fBaseHeight = 0.75f;
    o.m_fBobAmp = 0.2f;
    o.m_fBobFreq = 2.0f;
    o.m_fJumpSpeed = 3.5f;
    o.m_fAttractAccel = 30.0f;
    o.m_fAttractSmoothing = 0.4f;
    o.m_fAttractLaunch = 2.5f;
    o.m_fSpare = 9.0f;
    o.m_fScale = 1.5f;
    o.m_fRestHeight = 0.3f;
    o.m_uCollectMode = 1;
    return oLegacyBonusCpntData(o);
}
} // namespace

TEST(CKBonusCpntTest, TheLevelRecordFillsEveryFieldInItsOrderAndOtherKindsKeepThem)
{
    const std::vector<std::uint8_t> vRecord = BonusCpntRecord();
    ASSERT_EQ(std::size_t(CKBonusCpnt::RecordSize), vRecord.size());
    CKBonusCpnt o;
    {
        KMemBytes oBytes(vRecord);
        ASSERT_EQ(1, o.Load(&oBytes.m_oFile, KSaveLevel));
        // Thirteen floats take 52 bytes and the collect mode one; the other four hold the sound
        // reference.
        EXPECT_EQ(std::size_t(57), std::size_t(oBytes.m_oFile.Tell()));
    }
    const float afExpected[] = {6.0f, 8.0f, 0.25f, 0.75f, 0.2f, 2.0f, 3.5f, 30.0f, 0.4f, 2.5f, 9.0f, 1.5f, 0.3f};
    const float afRead[] = {o.m_fAttractRange, o.m_fLifetime,      o.m_fSpinFreq,         o.m_fBaseHeight, o.m_fBobAmp,
                            o.m_fBobFreq,      o.m_fJumpSpeed,     o.m_fAttractAccel,     o.m_fAttractSmoothing,
                            o.m_fAttractLaunch, o.m_fBonusSpare,   o.m_fScale,            o.m_fRestHeight};
    for (std::size_t i = 0; i < std::size(afExpected); ++i)
        EXPECT_EQ(afExpected[i], afRead[i]) << "field " << i;
    EXPECT_EQ(1, o.m_u8CollectMode);
    EXPECT_EQ(nullptr, o.m_pSounds); // no reader: no object
    ASSERT_NE(nullptr, o.m_pAnimMatrix);
    // The rest radius is scale times rest height: 1.5 x 0.3 = 0.45.
    EXPECT_FLOAT_EQ(0.45f, o.GetRestRadius());

    // Other kinds read nothing and keep every value (their Save writes
    // nothing, so nothing of theirs could be read back).
    std::vector<std::uint8_t> vOther = vRecord;
    // With every byte overwritten, a kind that did read the record would change the fields checked
    // below.
    for (auto& u : vOther)
        u = 0x11;
    for (int iKind = 1; iKind <= 7; ++iKind)
    {
        KMemBytes oBytes(vOther);
        EXPECT_EQ(1, o.Load(&oBytes.m_oFile, iKind)) << iKind;
        EXPECT_EQ(0, oBytes.m_oFile.Tell()) << iKind;
        EXPECT_EQ(6.0f, o.m_fAttractRange) << iKind;
        EXPECT_EQ(1.5f, o.m_fScale) << iKind;
    }
    KMemBytes oOut({});
    EXPECT_EQ(1, o.Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_TRUE(oOut.Used().empty());

    // A record cut short fails.
    for (std::size_t uCut : {std::size_t(0), std::size_t(3), std::size_t(12), std::size_t(56)})
    {
        // The cuts leave nothing, part of the first word, three whole words, and all but the last
        // byte. A new component each time keeps an earlier load from influencing the result.
        CKBonusCpnt oCut;
        KMemBytes oBytes(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        EXPECT_EQ(0, oCut.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
    }
    o.Clear();
    EXPECT_EQ(nullptr, o.m_pAnimMatrix);
}

TEST(CKBonusCpntTest, TheSharedMatrixSpinsScalesAndBobs)
{
    struct SCase
    {
        // Inputs come first, then the expected results; m_fBob is the whole height, base 0.5
        // included, not just the offset.
        float m_fSpin, m_fBobFreq, m_fBobAmp, m_fScale, m_fTime;
        float m_fAngle, m_fBob;
    };
    const float fPi = 3.14159265f;
    // The angle is the fraction of spin x time in turns, and the height is base + amplitude x
    // sin(2 pi x bob frequency x time). In the third case 0.5 x 3 = 1.5 turns leaves half a turn,
    // and 0.25 x 3 = 0.75 of a bob gives a sine of -1, so 0.2. The scale of 2 does not affect that
    // height.
    const SCase aCases[] = {
        {0.0f, 1.0f, 0.0f, 1.0f, 7.3f, 0.0f, 0.5f},                // no spin, no bob: base height
        {0.5f, 0.0f, 0.3f, 1.0f, 1.0f, fPi, 0.5f},                 // half a turn a second
        {0.5f, 0.25f, 0.3f, 2.0f, 3.0f, fPi, 0.5f - 0.3f},         // 1.5 turns: half; bob at 3/4
        {0.25f, 1.0f, 0.3f, 1.0f, 10.5f, 1.25f * fPi, 0.5f},       // 2.625 turns
        {-0.25f, 0.5f, 0.2f, 1.0f, 0.5f, 1.75f * fPi, 0.5f + 0.2f}, // negative spin wraps into [0, 2 pi)
    };
    for (const SCase& r : aCases)
    {
        oSLegacyBonusCpntRecord oRecord;
        oRecord.m_fSpinFreq = r.m_fSpin;
        oRecord.m_fBobFreq = r.m_fBobFreq;
        oRecord.m_fBobAmp = r.m_fBobAmp;
        oRecord.m_fBaseHeight = 0.5f;
        oRecord.m_fScale = r.m_fScale;
        CKBonusCpnt o;
        KMemBytes oBytes(oLegacyBonusCpntData(oRecord));
        ASSERT_EQ(1, o.Load(&oBytes.m_oFile, KSaveLevel));
        o.UpdateAnimationAt(r.m_fTime);
        const GfxMatrix& m = *o.m_pAnimMatrix;
        const float c = std::cos(r.m_fAngle) * r.m_fScale, s = std::sin(r.m_fAngle) * r.m_fScale;
        EXPECT_NEAR(c, m.m_vRight.x, 1e-4f) << r.m_fTime;
        EXPECT_EQ(0.0f, m.m_vRight.y);
        EXPECT_NEAR(-s, m.m_vRight.z, 1e-4f) << r.m_fTime;
        EXPECT_EQ(r.m_fScale, m.m_vUp.y);
        EXPECT_NEAR(s, m.m_vAt.x, 1e-4f) << r.m_fTime;
        EXPECT_NEAR(c, m.m_vAt.z, 1e-4f) << r.m_fTime;
        EXPECT_EQ(0.0f, m.m_vPos.x);
        EXPECT_NEAR(r.m_fBob, m.m_vPos.y, 1e-4f) << r.m_fTime;
        EXPECT_EQ(0.0f, m.m_vPos.z);
        // The type bits stay clear for unscaled matrices as well as scaled ones.
        EXPECT_EQ(0u, m.m_uFlags & GfxMatrixTypeMask);
    }
    // The angle depends on the total time alone, not on the steps taken.
    oSLegacyBonusCpntRecord oRecord;
    CKBonusCpnt oA, oB;
    KMemBytes oBytesA(oLegacyBonusCpntData(oRecord)), oBytesB(oLegacyBonusCpntData(oRecord));
    ASSERT_EQ(1, oA.Load(&oBytesA.m_oFile, KSaveLevel));
    ASSERT_EQ(1, oB.Load(&oBytesB.m_oFile, KSaveLevel));
    // Each call passes the total time so far, not a step, so the fiftieth lands on 1.0 like oB's
    // single call.
    for (int i = 1; i <= 50; ++i)
        oA.UpdateAnimationAt(0.02f * float(i));
    oB.UpdateAnimationAt(1.0f);
    EXPECT_NEAR(oB.m_pAnimMatrix->m_vRight.x, oA.m_pAnimMatrix->m_vRight.x, 1e-5f);
    // A right axis of -1 is half a turn after one second, at the record's default spin.
    EXPECT_NEAR(-1.0f, oA.m_pAnimMatrix->m_vRight.x, 1e-4f);
}

TEST(CKBonusCpntTest, TheWildBoarRecordAndTheRegistrations)
{
    const std::vector<std::uint8_t> vRecord = oLegacyWildBoarCpntData(2.0f, oLegacyNoRef, 5.0f, 7.0f, 8.0f, 9.0f);
    ASSERT_EQ(std::size_t(CKWildBoarCpnt::RecordSize), vRecord.size());
    CKWildBoarCpnt o;
    {
        KMemBytes oBytes(vRecord);
        ASSERT_EQ(1, o.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(2.0f, o.m_fAttractRange);
    EXPECT_EQ(5.0f, o.m_fLifetime);
    EXPECT_EQ(7.0f, o.m_fRunSpeed);
    EXPECT_EQ(8.0f, o.m_fRunTime);
    EXPECT_EQ(9.0f, o.m_fVolumeOffTime);
    KMemBytes oOther(vRecord);
    EXPECT_EQ(1, o.Load(&oOther.m_oFile, KSaveGame));
    EXPECT_EQ(0, oOther.m_oFile.Tell());
    KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 1));
    CKWildBoarCpnt oShort;
    EXPECT_EQ(0, oShort.Load(&oCut.m_oFile, KSaveLevel));

    struct SClass
    {
        int m_iCategory, m_iClassId;
        std::vector<std::uint32_t> m_vWords;
    };
    // A class word is the class id times 64 plus the category: 22 x 64 + 6 = 1414, and 25 x 64 + 6
    // = 1606.
    const SClass aClasses[] = {{6, 22, {1414u, 1542u, 6u, 12u}}, {6, 25, {1606u, 1542u, 6u, 12u}}, {6, 18, {1158u, 6u}}};
    for (const SClass& r : aClasses)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(r.m_iCategory, r.m_iClassId);
        ASSERT_NE(nullptr, p) << r.m_iClassId;
        for (std::uint32_t uWord : r.m_vWords)
            EXPECT_TRUE(p->IsKindOf(uWord)) << r.m_iClassId << " " << uWord;
        // Class 22 must not pass as 25, and neither 25 nor 18 may pass as 22.
        EXPECT_FALSE(p->IsKindOf(r.m_iClassId == 22 ? 1606u : 1414u)) << r.m_iClassId;
        oGetLegacyFactory()->Destroy(p);
    }
    EXPECT_EQ(7234u, IKHkBonus::ClassWord);
}

TEST(CKBonusCpntTest, ResetRegistersForEveryKindButFourToSix)
{
    KFwRefWriter oSaving(nullptr);
    oGetLegacyYellowPages()->SetSavingManager(&oSaving);
    KSetCallRecording(true);
    // Drops calls recorded earlier, so that the first kind sees only its own.
    KTakeRecordedCalls();
    CKBonusCpnt oBonus;
    CKWildBoarCpnt oBoar;
    for (int iKind = 0; iKind <= 7; ++iKind)
    {
        oBonus.DeclareSave(iKind);
        oBoar.DeclareSave(iKind);
        const std::vector<std::string> vCalls = KTakeRecordedCalls();
        if (iKind >= 4 && iKind <= 6)
            EXPECT_TRUE(vCalls.empty()) << iKind;
        else
            EXPECT_EQ((std::vector<std::string>{"Register(1414)", "Register(1606)"}), vCalls) << iKind;
    }
    KSetCallRecording(false);
    // oSaving is local to this test, so the yellow pages must let go of it before it is destroyed.
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
}
