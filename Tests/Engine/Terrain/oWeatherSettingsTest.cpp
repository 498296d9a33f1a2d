// The weather settings object: the wind it copies into its scene's weather
// context each frame, what its leaving restores, and its stored forms.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Terrain/oCWeatherSettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

// The context is shared by the scene's settings objects and rewritten on each scheduler run, so
// the checks below read it straight after a run or a change of registration. A value seen there
// belongs to the last writer, not to one fixed object.
TEST(oCWeatherSettingsGo, CopiesItsWindEveryFrameAndLeavesNoWindBehind)
{
    oCGameScene oScene;
    oCWeatherSceneContext oWeather;
    ASSERT_TRUE(oScene.AddContext(&oWeather));
    auto pLevel = std::make_unique<oCGameLevel>();
    auto* pFirst = oTCreateSerializable<oCWeatherSettingsGo>();
    auto* pSecond = oTCreateSerializable<oCWeatherSettingsGo>();
    EXPECT_EQ(pFirst->m_fWindForce, 1.0f);
    EXPECT_EQ(pFirst->m_fWindFrequency, 1.0f);
    EXPECT_STREQ(oCWeatherSettingsGo::GetStaticMetaClass()->GetLabel().GetText(), "Weather settings");
    pFirst->m_bWindEnabled = true;
    pFirst->m_v3WindDirection = oCVec3(1.0f, 0.0f, 2.0f);
    pFirst->m_fWindForce = 50.0f;
    // Stored units differ from the context's. Force is a percentage, 50 / 100 = 0.5, and frequency
    // is in turns a second, 0.5 * 2 pi = 3.1415927 radians a second.
    pFirst->m_fWindFrequency = 0.5f;
    pLevel->AddObject(pFirst);
    oScene.RegisterLevel(pLevel.get(), true);
    // Registering the level has put the update step into the scheduler, found by its priority and
    // class id. The same lookup gives null once the last settings object has left.
    ASSERT_NE(oScene.GetMainScheduler().FindStep(oCWeatherSettingsGo::UpdatePriority, oCWeatherSettingsGo::ClassId),
              nullptr);
    // Nothing before the first frame.
    EXPECT_FALSE(oWeather.m_bWindEnabled);
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
    EXPECT_TRUE(oWeather.m_bWindEnabled);
    EXPECT_EQ(oWeather.m_fWindForce, 0.5f);
    EXPECT_EQ(oWeather.m_fWindFrequency, 3.1415927f);
    EXPECT_EQ(oWeather.m_v3WindDirection, oCVec3(1.0f, 0.0f, 2.0f));

    // Two in a frame: the step's last one wins; wind off keeps the rest.
    pSecond->m_fWindForce = 200.0f;
    // A force of 200 becomes 2.0, so the conversion does not clamp at 1. The wind flag of this
    // object keeps its default of false, which is what turns the context's flag off.
    pSecond->m_fWindFrequency = 2.0f;
    pSecond->m_v3WindDirection = oCVec3(0.0f, 0.0f, -1.0f);
    pLevel->AddObject(pSecond);
    // The level joined the scene before this object was added to it, so the object is registered
    // by hand.
    pSecond->GameRegister();
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
    EXPECT_FALSE(oWeather.m_bWindEnabled);
    EXPECT_EQ(oWeather.m_fWindForce, 2.0f);
    EXPECT_EQ(oWeather.m_fWindFrequency, 2.0f * 6.2831855f);
    EXPECT_EQ(oWeather.m_v3WindDirection, oCVec3(0.0f, 0.0f, -1.0f));

    // Leaving resets the context, even with the first still there (it
    // writes again next frame).
    pSecond->GameUnregister();
    EXPECT_FALSE(oWeather.m_bWindEnabled);
    EXPECT_EQ(oWeather.m_fWindForce, 0.0f);
    EXPECT_EQ(oWeather.m_v3WindDirection, oCVec3(0.0f, 0.0f, 0.0f));
    // Only the first object is left in the step, and one run is enough to bring its 0.5 back over
    // the zeros.
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
    EXPECT_EQ(oWeather.m_fWindForce, 0.5f);
    // This takes out the remaining object with its level, so the context is zeroed a second time,
    // now with nobody left to write it again.
    EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
    EXPECT_FALSE(oWeather.m_bWindEnabled);
    EXPECT_EQ(oWeather.m_fWindFrequency, 0.0f);
    EXPECT_EQ(oScene.GetMainScheduler().FindStep(oCWeatherSettingsGo::UpdatePriority, oCWeatherSettingsGo::ClassId),
              nullptr);
    // The scene was given a plain pointer to a local, so the context is taken out before either
    // goes out of scope.
    oScene.RemoveContext(&oWeather);

    // A scene without a weather context: the object computes its wind and
    // writes nowhere.
    oCGameScene oBare;
    auto pBareLevel = std::make_unique<oCGameLevel>();
    auto* pAlone = oTCreateSerializable<oCWeatherSettingsGo>();
    pAlone->m_fWindForce = 30.0f;
    pBareLevel->AddObject(pAlone);
    oBare.RegisterLevel(pBareLevel.get(), true);
    EXPECT_TRUE(oBare.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
    // The converted force, 30 / 100 = 0.3, is also kept in the object itself, so it can be checked
    // where no context exists to receive it.
    EXPECT_EQ(pAlone->m_fRuntimeForce, 0.3f);
    EXPECT_EQ(oFindWeatherContext(&oBare), nullptr);
    EXPECT_TRUE(oBare.UnregisterLevel(pBareLevel.get()));
}

TEST(oCWeatherSettingsGo, StoredFormsOldAndNewAndRefusedValues)
{
    oCWeatherSettingsGo oSaved;
    oSaved.m_bWindEnabled = true;
    oSaved.m_v3WindDirection = oCVec3(0.5f, 0.0f, -0.5f);
    oSaved.m_fWindForce = 50.0f;
    oSaved.m_fWindFrequency = 0.25f;
    const std::string s11 = oSaveText(&oSaved);
    oCWeatherSettingsGo oBack;
    ASSERT_TRUE(oLoadTextBothForms(s11, &oBack)) << s11;
    EXPECT_TRUE(oBack.m_bWindEnabled);
    EXPECT_EQ(oBack.m_v3WindDirection, oCVec3(0.5f, 0.0f, -0.5f));
    EXPECT_EQ(oBack.m_fWindFrequency, 0.25f);
    // Saving the loaded object again must give the same text, which also covers the force, not
    // compared by itself above.
    EXPECT_EQ(oSaveText(&oBack), s11);

    // 1.0: the four wind fields alone, typed here.
    const std::string sHeader = "oCWeatherSettingsGo[285518895](1.1)";
    // The older text is made by swapping this exact header, so the test stops here if the class id
    // or the version written differs.
    ASSERT_NE(s11.find(sHeader), std::string::npos) << s11;
    // The search for the brace starts at "Object=", so braces before it do not count. If "Object="
    // is absent, the inner search gives npos, the outer one then gives npos too, and the assert
    // below catches both.
    const std::size_t uObject = s11.find("{", s11.find("Object="));
    ASSERT_NE(uObject, std::string::npos);
    // Everything before the object's body is kept from the 1.1 text. The typed body holds the
    // flag, the direction's three components (0, 1, 0), the force 75 and the frequency 2, in that
    // order, since the lines carry no names.
    const std::string s10 = oReplaceFirst(s11.substr(0, uObject), sHeader, "oCWeatherSettingsGo[285518895](1.0)") +
                            "{\nb|(null)=1\nf|(null)=0\nf|(null)=1\nf|(null)=0\nf|(null)=75\nf|(null)=2\n}\n";
    oCWeatherSettingsGo oOld;
    ASSERT_TRUE(oLoadText(s10, &oOld)) << s10;
    EXPECT_TRUE(oOld.m_bWindEnabled);
    EXPECT_EQ(oOld.m_v3WindDirection, oCVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(oOld.m_fWindForce, 75.0f);
    EXPECT_EQ(oOld.m_fWindFrequency, 2.0f);

    // Cut short, or a value that is not a number: refused, the wind kept.
    struct oSCase
    {
        const char* m_pFrom;
        const char* m_pTo;
    };
    // The cases drop the closing frequency line, make the force nan, and make the direction's
    // second component inf, the first "f" line that holds 1.
    for (const oSCase& r : {oSCase{"f|(null)=75\nf|(null)=2\n", "f|(null)=75\n"},
                            oSCase{"f|(null)=75\n", "f|(null)=nan\n"}, oSCase{"f|(null)=1\n", "f|(null)=inf\n"}})
    {
        oCWeatherSettingsGo oBad;
        // 9 is neither the default force nor the stored 75. In the first case the force line is
        // still valid and comes before the missing one, so a load that wrote fields as it read
        // them would leave 75 here.
        oBad.m_fWindForce = 9.0f;
        EXPECT_FALSE(oLoadText(oReplaceFirst(s10, r.m_pFrom, r.m_pTo), &oBad)) << r.m_pTo;
        EXPECT_EQ(oBad.m_fWindForce, 9.0f) << r.m_pTo;
    }
}
