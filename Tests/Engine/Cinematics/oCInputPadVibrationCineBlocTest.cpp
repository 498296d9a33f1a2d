#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"

#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Common/Kernel/Math/oCVec2.h"

#include <gtest/gtest.h>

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
        oScheduler.Run(oSTime{0.016f, 1.0f});
        EXPECT_NEAR(CineBlocMotor(), 0.25f, 1e-3f);
        oBloc.Update(oSCineBlocTime{1.0f, 2.0f});
        oScheduler.Run(oSTime{0.016f, 2.0f});
        EXPECT_NEAR(CineBlocMotor(), 0.5f, 1e-3f);
        oBloc.Stop(oSCineBlocTime{});
        EXPECT_FALSE(oBloc.IsRunning());
        EXPECT_EQ(oBloc.GetStep(), nullptr);
        EXPECT_FLOAT_EQ(CineBlocMotor(), 0.0f) << "the end stops the motors";
    }
}
