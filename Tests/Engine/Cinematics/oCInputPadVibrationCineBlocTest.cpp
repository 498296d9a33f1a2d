#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"

#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Kernel/Math/oCVec2.h"

#include "../Input/oVirtualPad.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Input/oCWindowsPadDriver.h"
#include "Engine/Input/oInputKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace
{
float CineBlocMotor()
{
    return oGetSharedNeutralPadState().GetMotor(1);
}
} // namespace

TEST(oCInputPadVibrationCineBloc, DefaultPriorityWritesItselfOtherwiseAStepDoes)
{
    oSInputPadSet::Get().ReleaseAll();
    for (int32_t iPriority : {oCInputPadVibrationCineBloc::DefaultPriority, 5})
    {
        SCOPED_TRACE(iPriority);
        oCGameScene oScene;
        oSScheduler& oScheduler = oScene.GetMainScheduler();
        oCCinematic oCine;
        oCine.GetContext().m_pScene = &oScene;
        oCInputPadVibrationCineBloc oBloc;
        oBloc.m_pCinematic = &oCine;
        const oCVec2 av2Ramp[2] = {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 1.0f)};
        oBloc.m_oRamp.SetFromPoints(av2Ramp, 2);
        oBloc.m_fDuration = 4.0f;
        oBloc.SetStepPriority(iPriority);
        oBloc.Start(oSCineBlocTime{0.0f, 1.0f});
        EXPECT_TRUE(oBloc.IsRunning());
        EXPECT_EQ(oBloc.GetStep() != nullptr, iPriority != oCInputPadVibrationCineBloc::DefaultPriority);
        EXPECT_TRUE(oScheduler.Run(oSTime{0.016f, 1.0f}));
        EXPECT_NEAR(CineBlocMotor(), 0.25f, 1e-3f);
        oBloc.Update(oSCineBlocTime{1.0f, 2.0f});
        EXPECT_TRUE(oScheduler.Run(oSTime{0.016f, 2.0f}));
        EXPECT_NEAR(CineBlocMotor(), 0.5f, 1e-3f);
        oBloc.Stop(oSCineBlocTime{});
        EXPECT_FALSE(oBloc.IsRunning());
        EXPECT_EQ(oBloc.GetStep(), nullptr);
        EXPECT_FLOAT_EQ(CineBlocMotor(), 0.0f) << "the end stops the motors";
    }
}

namespace
{
void ConstantRamp(oCInputPadVibrationCineBloc& a_rBloc, float a_fValue)
{
    const oCVec2 av2Keys[2] = {oCVec2(0.0f, a_fValue), oCVec2(1.0f, a_fValue)};
    a_rBloc.m_oRamp.SetFromPoints(av2Keys, 2);
}

// A step at a priority that reads the motor when it runs.
class oCMotorReaderStep : public oIScheduleStep
{
public:
    explicit oCMotorReaderStep(int32_t a_iPriority) : oIScheduleStep(a_iPriority) {}
    void Run(const oSTime&) override { m_vfSeen.push_back(CineBlocMotor()); }
    std::vector<float> m_vfSeen;
};
} // namespace

TEST(oCInputPadVibrationCineBloc, Levels)
{
    // Found failing: a ramp without duration read its start, and an infinite
    // product vibrated at full strength.
    struct oSCase
    {
        const char* m_pszName;
        float m_fRamp, m_fMagnitude, m_fDuration, m_fTime, m_fLevel;
    };
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const oSCase aCases[] = {
        {"0.75 x 2 is cut to 1", 0.75f, 2.0f, 1.0f, 0.5f, 1.0f},
        {"0.75 x 0.5", 0.75f, 0.5f, 1.0f, 0.5f, 0.375f},
        {"a negative magnitude never vibrates", 0.75f, -1.0f, 1.0f, 0.5f, 0.0f},
        {"a negative ramp never vibrates", -0.5f, 1.0f, 1.0f, 0.5f, 0.0f},
        {"the rising ramp at a quarter", -1.0f, 1.0f, 4.0f, 1.0f, 0.25f},
        {"the rising ramp without duration reads its end", -1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {"an infinite magnitude is no level", 0.5f, fInf, 1.0f, 0.5f, 0.0f},
        {"a magnitude that is no number is no level", 0.5f, fNaN, 1.0f, 0.5f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oCInputPadVibrationCineBloc oBloc;
        if (r.m_fRamp >= -0.75f)
            ConstantRamp(oBloc, r.m_fRamp);
        oBloc.m_fMagnitude = r.m_fMagnitude;
        oBloc.m_fDuration = r.m_fDuration;
        EXPECT_FLOAT_EQ(oBloc.GetLevel(r.m_fTime), r.m_fLevel) << r.m_pszName;
        // The step evaluates the same level.
        oSInputPadVibration oVibration;
        oVibration.m_oCurve = oBloc.m_oRamp;
        oVibration.m_fDuration = r.m_fDuration;
        oVibration.m_fGain = r.m_fMagnitude;
        EXPECT_FLOAT_EQ(oVibration.GetValue(r.m_fTime), r.m_fLevel) << r.m_pszName;
    }
}

TEST(oCInputPadVibrationCineBloc, TheStepWritesWhenTheSchedulerRunsIt)
{
    oSInputPadSet::Get().ReleaseAll();
    oCGameScene oScene;
    oSScheduler& oScheduler = oScene.GetMainScheduler();
    oCCinematic oCine;
    oCine.GetContext().m_pScene = &oScene;
    oCInputPadVibrationCineBloc oBloc;
    oBloc.m_pCinematic = &oCine;
    oBloc.m_fDuration = 1.0f;
    oBloc.SetStepPriority(5);
    oCMotorReaderStep oBefore(10), oAfter(0);
    oScheduler.AddStep(&oBefore);
    oScheduler.AddStep(&oAfter);
    oGetSharedNeutralPadState().SetMotor(0, 0.0f);
    oGetSharedNeutralPadState().SetMotor(1, 0.0f);
    oBloc.Start(oSCineBlocTime{0.0f, 0.0f});
    oBloc.SetStepPriority(7);
    EXPECT_EQ(oBloc.GetStepPriority(), 5) << "a running bloc keeps its priority";
    ASSERT_NE(oBloc.GetStep(), nullptr);
    EXPECT_EQ(oBloc.GetStep()->m_iPriority, 5);
    oBloc.Update(oSCineBlocTime{0.016f, 0.5f});
    EXPECT_FLOAT_EQ(CineBlocMotor(), 0.0f) << "nothing until the step runs";
    EXPECT_TRUE(oScheduler.Run(oSTime{0.016f, 1.0f}));
    ASSERT_EQ(oBefore.m_vfSeen.size(), 1u);
    EXPECT_FLOAT_EQ(oBefore.m_vfSeen[0], 0.0f) << "a higher priority runs before the step";
    ASSERT_EQ(oAfter.m_vfSeen.size(), 1u);
    EXPECT_FLOAT_EQ(oAfter.m_vfSeen[0], 0.5f) << "a lower one after it";
    EXPECT_FLOAT_EQ(oGetSharedNeutralPadState().GetMotor(0), 0.5f) << "both motors";
    oBloc.Stop(oSCineBlocTime{});
    EXPECT_EQ(oBloc.GetStep(), nullptr);
    EXPECT_EQ(CineBlocMotor(), 0.0f);
    EXPECT_EQ(oGetSharedNeutralPadState().GetMotor(0), 0.0f);
    oScheduler.RemoveStep(&oBefore);
    oScheduler.RemoveStep(&oAfter);
    // Destroyed while it runs, the bloc takes its step out.
    {
        oCInputPadVibrationCineBloc oRunning;
        oRunning.m_pCinematic = &oCine;
        oRunning.SetStepPriority(1);
        oRunning.Start(oSCineBlocTime{});
        ASSERT_NE(oRunning.GetStep(), nullptr);
    }
    EXPECT_TRUE(oScheduler.Run(oSTime{0.016f, 2.0f}));
    EXPECT_EQ(CineBlocMotor(), 0.0f);
}

TEST(oCInputPadVibrationCineBloc, StoredFormAndTheOlderVersion)
{
    oCInputPadVibrationCineBloc oSaved;
    oSaved.m_fDuration = 2.5f;
    oSaved.m_fMagnitude = 0.8125f;
    oSaved.SetStepPriority(0x5EED);
    ConstantRamp(oSaved, 0.25f);
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCInputPadVibrationCineBloc oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_fMagnitude, 0.8125f);
    EXPECT_EQ(oBack.GetStepPriority(), 0x5EED);
    EXPECT_EQ(oBack.GetDuration(), 2.5f);
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    oCInputPadVibrationCineBloc oText;
    ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oText));
    EXPECT_EQ(oSaveBinary(&oText), vSaved);
    // Version 1.0 holds no priority: direct mode.
    std::vector<uint8_t> v = vSaved;
    oCBinaryFileBuilder oEntry, oOldEntry, oTail, oOldTail;
    oEntry.String("oCInputPadVibrationCineBloc").Word(oCInputPadVibrationCineBloc::ClassId).Word(1).Word(1);
    oOldEntry.String("oCInputPadVibrationCineBloc").Word(oCInputPadVibrationCineBloc::ClassId).Word(1).Word(0);
    oTail.Float(0.8125f).Word(0x5EED);
    oOldTail.Float(0.8125f);
    for (auto [pFrom, pTo] : {std::pair{&oEntry, &oOldEntry}, std::pair{&oTail, &oOldTail}})
    {
        const auto it = std::search(v.begin(), v.end(), pFrom->Bytes().begin(), pFrom->Bytes().end());
        ASSERT_NE(it, v.end());
        const auto iAt = it - v.begin();
        v.erase(it, it + std::ptrdiff_t(pFrom->Bytes().size()));
        v.insert(v.begin() + iAt, pTo->Bytes().begin(), pTo->Bytes().end());
    }
    oCInputPadVibrationCineBloc oOld;
    oOld.SetStepPriority(3);
    ASSERT_TRUE(oLoadBinary(v, &oOld));
    EXPECT_EQ(oOld.m_fMagnitude, 0.8125f);
    EXPECT_EQ(oOld.GetStepPriority(), 3) << "older files keep what the bloc had";
    oCInputPadVibrationCineBloc oFresh;
    ASSERT_TRUE(oLoadBinary(v, &oFresh));
    EXPECT_EQ(oFresh.GetStepPriority(), oCInputPadVibrationCineBloc::DefaultPriority);
    const oCInputPadVibrationCineBloc oCopy(oBack);
    EXPECT_EQ(oCopy.GetStepPriority(), 0x5EED);
    EXPECT_EQ(oCopy.m_fMagnitude, 0.8125f);
    EXPECT_EQ(oCopy.GetStep(), nullptr);
}

namespace
{
// A virtual pad plugged in as the first pad, whose motors record what the
// pad set sends them.
class oPadVibrationRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oInputResetKeys();
        ASSERT_TRUE(oPlatformPadsStart());
        oPlatformSetPadDeviceChange(&oCWindowsPadDriver::OnDeviceChange);
        oCWindowsPadDriver::OnDeviceChange();
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
    }
    void TearDown() override
    {
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
        oCWindowsPadDriver::ReleaseCandidates();
        oPlatformSetPadDeviceChange(nullptr);
        oInputResetKeys();
    }
    oSInputPadSet& m_rPads = oSInputPadSet::Get();
};
} // namespace

TEST_F(oPadVibrationRecordTest, TheActivePadReceivesTheVibration)
{
    oSVirtualPad oPad;
    ASSERT_TRUE(oPad.Plug());
    m_rPads.SetExtraPadCount(1);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    oCInputPadVibrationCineBloc oBloc;
    ConstantRamp(oBloc, 0.5f);
    oBloc.m_fMagnitude = 1.5f;
    oBloc.Start(oSCineBlocTime{});
    m_rPads.PollAll(true);
    EXPECT_EQ(oPad.m_auMotors[0], uint16_t(0.75f * 65535.0f));
    EXPECT_EQ(oPad.m_auMotors[1], uint16_t(0.75f * 65535.0f));
    EXPECT_EQ(oGetSharedNeutralPadState().GetMotor(0), 0.0f) << "not the default record while a pad is there";
    oBloc.Stop(oSCineBlocTime{});
    m_rPads.PollAll(true);
    EXPECT_EQ(oPad.m_auMotors[0], 0u);
    EXPECT_EQ(oPad.m_auMotors[1], 0u);
    m_rPads.SetExtraPadCount(0);
}
