/*
 * Table-driven checks of how entity values, platform profiles and component categories are shown
 * and looked up. Each test walks an array of inputs and expected results in one loop and streams
 * the input into most failure messages, so a failing row can be identified. The text formatters
 * write into a string passed by the caller, while the category getters hand back references whose
 * addresses matter. The profile test changes state shared by the whole process and puts it back at
 * the end.
 */
#include "Engine/Entities/oEntityFloatDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST(FormatFloat, ShowsTheValueInEachMode)
{
    using M = oSFloatDisplay;
    struct oSCase
    {
        M m_eMode;
        float m_fValue;
        const char* m_pExpected;
    };
    // C++ leaves converting NaN, infinity or an out-of-range float to int undefined, so these
    // inputs pin down results the language does not give.
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The integer modes cut toward zero: 0.109 as a ratio is 10.9, shown as 10. Minutes do not
    // roll over into hours, so 3600 seconds give 60:00. Infinity becomes 2147483647 seconds, which
    // is 35791394 minutes and 7 seconds. For negative times each part carries its own sign. Modes
    // 7 and -1 print like Raw.
    const oSCase aCases[] = {
        {M::Raw, 0.5f, "0.5"},
        {M::Raw, -2.0f, "-2"},
        {M::Ratio, 0.109f, "10 %"},
        {M::Ratio, -0.109f, "-10 %"},
        {M::Int, 1.9f, "1"},
        {M::Int, -1.9f, "-1"},
        {M::TimeMinutes, 59.9f, "00:59"},
        {M::TimeMinutes, 3600.0f, "60:00"},
        {M::TimeHours, 3661.0f, "01:01:01"},
        {M::TimeHours, 360000.0f, "100:00:00"},
        {M(7), 0.5f, "0.5"},
        {M(-1), 0.5f, "0.5"},
        // NaN and values beyond the 32-bit range saturate.
        {M::Int, fNaN, "0"},
        {M::Int, 3.0e9f, "2147483647"},
        {M::Int, -fInf, "-2147483648"},
        {M::Ratio, 1.0e8f, "2.14748e+09 %"},
        {M::Ratio, fNaN, "0 %"},
        {M::TimeMinutes, fInf, "35791394:07"},
        {M::TimeHours, -3.0e9f, "-596523:-14:-8"},
        {M::TimeHours, fNaN, "00:00:00"},
    };
    for (const oSCase& c : aCases)
    {
        // Starting from non-empty text proves that the formatter replaces the content; appending
        // or leaving it alone would fail the comparison.
        oCString s(oSStringRef("old"));
        FormatFloat(s, c.m_eMode, c.m_fValue);
        EXPECT_EQ(std::string(s.GetText()), c.m_pExpected) << int(c.m_eMode) << " " << c.m_fValue;
    }
}

#include "Engine/Entities/oEntityPlatformProfile.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

TEST(IsEnabledForCurrentProfile, TestsTheCurrentProfilesBitAndAnswersFalseOutsideTheMask)
{
    const std::uint32_t uBefore = oGetCurrentPlatformProfile();
    struct oSCase
    {
        std::uint32_t m_uProfile;
        std::uint16_t m_u16Mask;
        bool m_bEnabled;
    };
    // Bit n of the mask stands for profile n, so profile 1 matches 0x0002 and profile 15 the top
    // bit, 0x8000. Profiles 16 and 31 can be set but have no bit in 16, so even a full mask
    // answers false.
    const oSCase aCases[] = {
        {1, 0x0002, true},   {1, 0x0001, false},  {0, 0x0001, true},   {15, 0x8000, true},
        {15, 0x7FFF, false}, {16, 0xFFFF, false}, {31, 0xFFFF, false},
    };
    for (const oSCase& c : aCases)
    {
        // A refused profile ends the test here, since the check below would run against the
        // previous one.
        ASSERT_TRUE(oSetCurrentPlatformProfile(c.m_uProfile));
        EXPECT_EQ(IsEnabledForCurrentProfile(c.m_u16Mask), c.m_bEnabled)
            << c.m_uProfile << " " << c.m_u16Mask;
    }
    oSetCurrentPlatformProfile(uBefore);
}

TEST(GetProfileLabel, NamesTheTenProfilesAndADashForTheRest)
{
    struct oSCase
    {
        std::uint32_t m_uIndex;
        const char* m_pLabel;
    };
    // Index 9 is the last named one and 10 the first to give the dash; the largest 32-bit value
    // shows that no index is out of bounds for the caller.
    const oSCase aCases[] = {
        {0, "PC Low"}, {1, "PC Medium"}, {4, "PS4 Classic"}, {9, "Switch Docked"},
        {10, " - "},   {15, " - "},      {16, " - "},        {0xFFFFFFFFu, " - "},
    };
    for (const oSCase& c : aCases)
    {
        oCString s(oSStringRef("old"));
        GetProfileLabel(s, c.m_uIndex);
        EXPECT_EQ(std::string(s.GetText()), c.m_pLabel) << c.m_uIndex;
    }
}

#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

TEST(oCMetaClassCategory, TheSixteenComponentCategoriesAndTheBaseSettingsInBasic)
{
    struct oSCase
    {
        const oCMetaClassCategory& (*m_pfnGet)();
        const char* m_pName;
        const char* m_pIcon;
    };
    const oSCase aCases[] = {
        {&oGetValueMetaClassCategory, "Value", "Editor\\Icon\\gear.png"},
        {&oGetScriptingMetaClassCategory, "Scripting", "Editor\\Icon\\16-script.png"},
        {&oGetIaMetaClassCategory, "IA", "Editor\\Icon\\16-character.png"},
        {&oGetQuestMetaClassCategory, "Quest", "Editor\\Icon\\icon_question_32.png"},
        {&oGetAttackMetaClassCategory, "Attack", "Editor\\Icon\\gooey-impact.png"},
        {&oGetMoveMetaClassCategory, "Move", "Editor\\Icon\\anim-16.png"},
        {&oGetPathFindingMetaClassCategory, "Path finding", "Editor\\Icon\\icon_pathfind_64.png"},
        {&oGetPhysicMetaClassCategory, "Physic", "Editor\\Icon\\icon_colmesh.png"},
        {&oGetCameraMetaClassCategory, "Camera", "Editor\\Icon\\camera-go.png"},
        {&oGetGameUiMetaClassCategory, "Game UI", "Editor\\Icon\\2dDesc.png"},
        {&oGetLineOfSightMetaClassCategory, "Line of sight", "Editor\\Icon\\16-eye-opened.png"},
        {&oGetGpnMetaClassCategory, "GPN", "Editor\\Icon\\gpn.png"},
        {&oGetAnimationMetaClassCategory, "Animation", "Editor\\Icon\\anim-16.png"},
        {&oGetRandomMetaClassCategory, "Random", "Editor\\Icon\\random-16.png"},
        {&oGetBasicMetaClassCategory, "Basic", "Editor\\Icon\\icon_entity_cpnt_16.png"},
        {&oGetGraphicMetaClassCategory, "Graphic", "Editor\\Icon\\16-locator.png"},
    };
    for (const oSCase& c : aCases)
    {
        const oCMetaClassCategory& r = c.m_pfnGet();
        // Two calls must return the same object, which lets categories be compared by address.
        EXPECT_EQ(&r, &c.m_pfnGet()) << c.m_pName;
        EXPECT_EQ(std::string(r.m_sName.GetText()), c.m_pName);
        EXPECT_EQ(std::string(r.m_sIconPath.GetText()), c.m_pIcon) << c.m_pName;
    }
    // These two share an icon path, yet must stay separate objects.
    EXPECT_EQ(&oGetMoveMetaClassCategory() == &oGetAnimationMetaClassCategory(), false);
    EXPECT_EQ(
        std::string(oGetMetaClassCategory(oIEntityCpntSettings::GetStaticMetaClass()).m_sName.GetText()),
        "Basic");
}
