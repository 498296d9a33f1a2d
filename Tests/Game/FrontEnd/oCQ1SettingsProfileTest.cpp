/*
 * Checks the settings profile in memory, with no real display or settings file on disk.
 * ChangedProfile supplies values away from the defaults, oQ1SavedFile turns a profile into bytes,
 * and SettingsFields builds the field block a given version is expected to hold. SettingsFile
 * joins the two, so that old versions, out-of-range values and shortened files can go through
 * oQ1LoadFile and be compared with a fresh profile. The later tests cover the restore methods, the
 * choice of display and the text language; the last of these works on program-wide language slots,
 * so it sets their state again for each case.
 */
#include "Game/FrontEnd/oCQ1SettingsProfile.h"

#include "Kernel/Text/oSLanguageSlot.h"
#include "Game/World/oQ1KeyBindings.h"
#include "oQ1ProfileFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Takes the expected table from ResetKeyBindings rather than from a list of key codes, so a change
// of the default keys needs no change here. The copy into std::vector lets gtest compare whole
// tables.
std::vector<std::uint32_t> DefaultKeys()
{
    oCTVector<std::uint32_t> v;
    oQ1KeyBindings::ResetKeyBindings(v);
    return std::vector<std::uint32_t>(v.begin(), v.end());
}

// A profile with every member away from its default.
oCQ1SettingsProfile ChangedProfile()
{
    oCQ1SettingsProfile o;
    o.m_bWindowed = true;
    o.m_sDisplayName.AssignCStr("DISPLAY2");
    o.m_uWidth = 1280;
    o.m_uHeight = 720;
    o.m_bVSync = false;
    o.m_uGraphicQuality = 3;
    // The volumes differ from one another as well as from their defaults, so two neighbouring
    // floats written or read in the wrong order change the result.
    o.m_fReservedVolume = 0.1f;
    o.m_fMusicVolume = 0.2f;
    o.m_fSpeechVolume = 0.3f;
    o.m_fSfxVolume = 0.4f;
    o.m_bReservedSwitch = false;
    o.m_uReservedLanguage = 4;
    o.m_bSharedFlag = false;
    o.m_fGamma = 0.7f;
    o.m_bBloom = false;
    o.m_bAmbientOcclusion = false;
    o.m_bIndirectLighting = false;
    o.m_bDepthOfField = false;
    o.m_uLanguage = 2;
    o.m_iAudioOutput = 3;
    o.m_uVoiceLanguage = 1;
    o.m_bHeroMouseSteer = true;
    o.m_bBoatMouseSteer = true;
    // Only this entry leaves the default table, which is enough to tell a table that was read from
    // one that was reset.
    o.m_vuKeyBindings[4] = oQ1KeyBindings::KeyX;
    o.m_bRemasterMusic = false;
    o.m_bRemasterSfx = false;
    o.m_bRemasterAnims = false;
    o.m_bBlackStrips = false;
    o.m_bSpeedRunTimer = true;
    o.m_bAutoSave = false;
    o.m_fVibrationForce = 0.5f;
    o.m_bRemasterNotice = false;
    o.m_bInvertCameraX = true;
    o.m_bInvertCameraY = true;
    o.m_bTransitionSfx = false;
    return o;
}

// Whether two profiles hold the same values (compared through their files).
bool SameValues(oCQ1SettingsProfile& a_rA, oCQ1SettingsProfile& a_rB)
{
    // Comparing the bytes covers every member that is saved without listing them here, but a
    // member that is not saved can differ unseen. Both profiles must be saved at the same version,
    // which holds as both go through the same call.
    return oQ1SavedFile(a_rA) == oQ1SavedFile(a_rB);
}

// The fields of a profile as version a_uVersion stores them (the key table
// of versions 1 to 9 with 26 keys of its own).
std::vector<std::uint8_t> SettingsFields(const oCQ1SettingsProfile& o, std::uint32_t a_uVersion)
{
    // The stored form has no field names, so the order of these calls is the format: moving one
    // shifts every field after it. The conditions add up, a version holding its own fields and
    // those of the versions before it, apart from the old key table.
    oCQ1FieldWriter w;
    // These twelve members have no version condition, so even a version 0 file holds them.
    w.Bool(o.m_bWindowed).Str(o.m_sDisplayName.GetText()).U32(o.m_uWidth).U32(o.m_uHeight).Bool(o.m_bVSync);
    w.U32(o.m_uGraphicQuality).F32(o.m_fReservedVolume).F32(o.m_fMusicVolume).F32(o.m_fSpeechVolume);
    w.F32(o.m_fSfxVolume).Bool(o.m_bReservedSwitch).U32(o.m_uReservedLanguage);
    // The value 7 in all 26 places is a marker: a version 9 file must still give the default keys,
    // so a 7 that reaches the profile makes the comparison fail.
    if (a_uVersion >= 1 && a_uVersion <= 9)
        w.U32s(std::vector<std::uint32_t>(26, 7));
    if (a_uVersion >= 2)
        w.Bool(o.m_bSharedFlag);
    if (a_uVersion >= 3)
        w.F32(o.m_fGamma);
    if (a_uVersion >= 4)
        w.Bool(o.m_bBloom).Bool(o.m_bAmbientOcclusion).Bool(o.m_bIndirectLighting).Bool(o.m_bDepthOfField);
    if (a_uVersion >= 5)
        w.U32(o.m_uLanguage);
    if (a_uVersion >= 6)
        w.I32(o.m_iAudioOutput);
    // This string has no member in the profile, yet it takes up room and must be stepped over for
    // the voice language behind it to be read properly. It is empty at version 16 to match what a
    // current save writes, and has text before that to show that its length is respected.
    if (a_uVersion >= 7)
        w.Str(a_uVersion == 16 ? "" : "dropped");
    if (a_uVersion >= 8)
        w.U32(o.m_uVoiceLanguage);
    if (a_uVersion >= 9)
        w.Bool(o.m_bHeroMouseSteer).Bool(o.m_bBoatMouseSteer);
    // From here the real table is stored, after the mouse steering flags and not at the place of
    // the older table.
    if (a_uVersion >= 10)
        w.U32s(std::vector<std::uint32_t>(o.m_vuKeyBindings.begin(), o.m_vuKeyBindings.end()));
    if (a_uVersion >= 11)
        w.Bool(o.m_bRemasterMusic).Bool(o.m_bRemasterSfx).Bool(o.m_bRemasterAnims).Bool(o.m_bBlackStrips)
            .Bool(o.m_bSpeedRunTimer).Bool(o.m_bAutoSave);
    if (a_uVersion >= 12)
        w.F32(o.m_fVibrationForce);
    if (a_uVersion >= 13)
        w.Bool(o.m_bRemasterNotice);
    if (a_uVersion >= 14)
        w.Bool(o.m_bInvertCameraX).Bool(o.m_bInvertCameraY);
    // Version 16 adds no field after this one. It differs from 15 in how the two camera keys are
    // treated on reading, not in the layout.
    if (a_uVersion >= 15)
        w.Bool(o.m_bTransitionSfx);
    return w.Bytes();
}

// The file of a_rProfile as version a_uVersion stored it.
std::vector<std::uint8_t> SettingsFile(oCQ1SettingsProfile a_oProfile, std::uint32_t a_uVersion)
{
    // The block of version 16 serves as the pattern to replace in the freshly saved file, so
    // SettingsFields must match the real save byte for byte at 16. The round-trip test checks that
    // match by itself.
    const std::vector<std::uint8_t> vCurrent = SettingsFields(a_oProfile, 16);
    return oQ1WithVersion(oQ1SavedFile(a_oProfile), oCQ1SettingsProfile::ClassId, 16, a_uVersion, vCurrent,
                          SettingsFields(a_oProfile, a_uVersion));
}
} // namespace

TEST(oCQ1SettingsProfile, ANewProfileHoldsTheDefaultsAndTheDefaultKeys)
{
    oCQ1SettingsProfile o;
    EXPECT_FALSE(o.m_bWindowed);
    EXPECT_EQ(o.m_uWidth, 0u);
    EXPECT_FLOAT_EQ(o.m_fMusicVolume, 0.8f);
    EXPECT_FLOAT_EQ(o.m_fSpeechVolume, 1.0f);
    // 29 is also what an out-of-range language falls back to, and with it ApplyTextLanguage takes
    // the system language.
    EXPECT_EQ(o.m_uLanguage, 29u);
    EXPECT_EQ(o.m_uVoiceLanguage, 29u);
    EXPECT_EQ(o.m_iAudioOutput, -1);
    EXPECT_FLOAT_EQ(o.m_fGamma, 0.5f);
    EXPECT_TRUE(o.m_bRemasterAnims);
    EXPECT_FALSE(o.m_bSpeedRunTimer);
    EXPECT_EQ(std::vector<std::uint32_t>(o.m_vuKeyBindings.begin(), o.m_vuKeyBindings.end()), DefaultKeys());
    // A copy holds the same values, the key table by value.
    oCQ1SettingsProfile oChanged = ChangedProfile();
    oCQ1SettingsProfile oCopy(oChanged);
    EXPECT_TRUE(SameValues(oCopy, oChanged));
    // If the copy shared its table with the source, this write would show in oChanged as well.
    oCopy.m_vuKeyBindings[0] = 1;
    EXPECT_NE(oChanged.m_vuKeyBindings[0], 1u);
}

TEST(oCQ1SettingsProfile, AWrittenProfileReadsBackUnchanged)
{
    oCQ1SettingsProfile oWritten = ChangedProfile();
    const std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    // The fields are positional, in the stored order.
    EXPECT_NE(oQ1Find(vFile, SettingsFields(oWritten, 16)), std::string::npos);
    oCQ1SettingsProfile oRead;
    ASSERT_TRUE(oQ1LoadFile(vFile, oRead));
    EXPECT_TRUE(SameValues(oRead, oWritten));
    EXPECT_EQ(oRead.m_vuKeyBindings[4], oQ1KeyBindings::KeyX);
}

TEST(oCQ1SettingsProfile, StoredVersionsReadTheirMembersAndOldCameraKeysAreSwappedBack)
{
    // One row for each stored version, with the values expected after loading. Where the version
    // is older than a member, the expected value is the default: version 0 has no language field,
    // so it gives 29 and not the 2 of ChangedProfile.
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::uint32_t m_uLanguage;      // read from version 5
        bool m_bHeroMouseSteer;         // from 9
        bool m_bTransitionSfx;          // from 15
        bool m_bRemasterMusic;          // from 11
        // Set for version 15 only: version 9 is below 16 too, but its keys are replaced by the
        // defaults, so there is nothing to swap.
        bool m_bCameraSwapped;          // versions below 16
    };
    const oSCase aCases[] = {
        {0, 29, false, true, true, false},
        {9, 2, true, true, true, false},
        {15, 2, true, false, false, true},
        {16, 2, true, false, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCQ1SettingsProfile oWritten = ChangedProfile();
        // The old defaults: "Camera Left" on Right and "Camera Right" on Left.
        oWritten.m_vuKeyBindings[18] = oQ1KeyBindings::KeyRight;
        oWritten.m_vuKeyBindings[19] = oQ1KeyBindings::KeyLeft;
        const std::vector<std::uint8_t> vFile = SettingsFile(oWritten, rCase.m_uVersion);
        ASSERT_FALSE(vFile.empty()) << rCase.m_uVersion;
        oCQ1SettingsProfile oRead;
        ASSERT_TRUE(oQ1LoadFile(vFile, oRead)) << rCase.m_uVersion;
        // Members 1 to 12 in every version.
        EXPECT_TRUE(oRead.m_bWindowed) << rCase.m_uVersion;
        EXPECT_STREQ(oRead.m_sDisplayName.GetText(), "DISPLAY2") << rCase.m_uVersion;
        EXPECT_EQ(oRead.m_uReservedLanguage, 4u) << rCase.m_uVersion;
        EXPECT_EQ(oRead.m_uLanguage, rCase.m_uLanguage) << rCase.m_uVersion;
        EXPECT_EQ(oRead.m_bHeroMouseSteer, rCase.m_bHeroMouseSteer) << rCase.m_uVersion;
        EXPECT_EQ(oRead.m_bTransitionSfx, rCase.m_bTransitionSfx) << rCase.m_uVersion;
        EXPECT_EQ(oRead.m_bRemasterMusic, rCase.m_bRemasterMusic) << rCase.m_uVersion;
        if (rCase.m_uVersion >= 10)
        {
            // Entry 18 is written as Right and 19 as Left. Version 15 reads them back as Left and
            // Right, while version 16 keeps them, since a player may have chosen that layout on
            // purpose.
            const bool bSwapped = rCase.m_bCameraSwapped;
            EXPECT_EQ(oRead.m_vuKeyBindings[18], bSwapped ? oQ1KeyBindings::KeyLeft : oQ1KeyBindings::KeyRight);
            EXPECT_EQ(oRead.m_vuKeyBindings[19], bSwapped ? oQ1KeyBindings::KeyRight : oQ1KeyBindings::KeyLeft);
        }
        else
            EXPECT_EQ(std::vector<std::uint32_t>(oRead.m_vuKeyBindings.begin(), oRead.m_vuKeyBindings.end()),
                      DefaultKeys())
                << rCase.m_uVersion;
    }
}

TEST(oCQ1SettingsProfile, ReadValuesOutsideTheirRangesTakeTheirDefaults)
{
    // NaN needs its own case because every ordered comparison with it is false, so a check written
    // as "below 0 or above 1" would let it through.
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    oCQ1SettingsProfile oWritten = ChangedProfile();
    oWritten.m_fMusicVolume = 1.5f;
    oWritten.m_fSpeechVolume = -0.25f;
    oWritten.m_fSfxVolume = fNan;
    oWritten.m_fReservedVolume = std::numeric_limits<float>::infinity();
    oWritten.m_fGamma = 2.0f;
    oWritten.m_fVibrationForce = fNan;
    oWritten.m_uLanguage = 31;
    oWritten.m_uVoiceLanguage = 0xFFFFFFFFu;
    oWritten.m_uReservedLanguage = 30;
    oWritten.m_iAudioOutput = -7;
    // 264 and 263 lie on the two sides of the limit: the first becomes 0, the second is the
    // highest key code kept. One bad key does not reset the rest of the table, as entry 4 shows.
    oWritten.m_vuKeyBindings[0] = 264;
    oWritten.m_vuKeyBindings[1] = 263;
    oCQ1SettingsProfile oRead;
    ASSERT_TRUE(oQ1LoadFile(oQ1SavedFile(oWritten), oRead));
    EXPECT_FLOAT_EQ(oRead.m_fMusicVolume, 0.8f);
    EXPECT_FLOAT_EQ(oRead.m_fSpeechVolume, 1.0f);
    EXPECT_FLOAT_EQ(oRead.m_fSfxVolume, 1.0f);
    EXPECT_FLOAT_EQ(oRead.m_fReservedVolume, 0.8f);
    EXPECT_FLOAT_EQ(oRead.m_fGamma, 0.5f);
    EXPECT_FLOAT_EQ(oRead.m_fVibrationForce, 1.0f);
    EXPECT_EQ(oRead.m_uLanguage, 29u);
    EXPECT_EQ(oRead.m_uVoiceLanguage, 29u);
    EXPECT_EQ(oRead.m_uReservedLanguage, 29u);
    EXPECT_EQ(oRead.m_iAudioOutput, -1);
    EXPECT_EQ(oRead.m_vuKeyBindings[0], 0u);
    EXPECT_EQ(oRead.m_vuKeyBindings[1], 263u);
    // Values in range are taken as they are.
    EXPECT_EQ(oRead.m_vuKeyBindings[4], oQ1KeyBindings::KeyX);
    EXPECT_FALSE(oRead.m_bAutoSave);
}

TEST(oCQ1SettingsProfile, AFileCutShortChangesNothing)
{
    oCQ1SettingsProfile oWritten = ChangedProfile();
    const std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    const std::size_t uFields = oQ1Find(vFile, SettingsFields(oWritten, 16));
    ASSERT_NE(uFields, std::string::npos);
    // Cut inside the fields at every length: the first members are there,
    // the rest is not.
    const std::size_t uEnd = uFields + SettingsFields(oWritten, 16).size();
    // Starting one byte into the fields and stopping before uEnd means each cut keeps at least one
    // field byte and loses at least one.
    for (std::size_t uLength = uFields + 1; uLength < uEnd; uLength += 7)
    {
        std::vector<std::uint8_t> vCut(vFile.begin(), vFile.begin() + std::ptrdiff_t(uLength));
        oCQ1SettingsProfile oRead;
        // oRead starts out equal to this profile, so any member stored before the failure was
        // noticed would show as a difference.
        oCQ1SettingsProfile oDefaults;
        EXPECT_FALSE(oQ1LoadFile(vCut, oRead)) << uLength;
        EXPECT_TRUE(SameValues(oRead, oDefaults)) << "cut at " << uLength;
    }
}

TEST(oCQ1SettingsProfile, RestoresPutTheirGroupsBackAndKeepTheRest)
{
    oCQ1SettingsProfile o = ChangedProfile();
    o.RestoreGameOptions();
    EXPECT_TRUE(o.m_bAutoSave);
    EXPECT_TRUE(o.m_bReservedSwitch);
    EXPECT_FALSE(o.m_bSpeedRunTimer);
    EXPECT_FLOAT_EQ(o.m_fVibrationForce, 1.0f);
    EXPECT_FALSE(o.m_bInvertCameraX);
    EXPECT_FALSE(o.m_bRemasterMusic) << "not a game option";
    o.RestoreRemaster();
    EXPECT_TRUE(o.m_bRemasterMusic && o.m_bRemasterSfx && o.m_bRemasterAnims && o.m_bBlackStrips && o.m_bTransitionSfx);
    EXPECT_FALSE(o.m_bRemasterNotice) << "never set again by a restore";
    // Has to come before ResetLanguage: the voice language goes from 1 to the text language 2,
    // which the reset then turns into 29.
    o.VoiceFollowsText();
    EXPECT_EQ(o.m_uVoiceLanguage, 2u);
    o.ResetLanguage();
    EXPECT_EQ(o.m_uLanguage, 29u);

    oCQ1SettingsProfile oAll = ChangedProfile();
    oAll.RestoreAll();
    // Begins with the defaults and puts back just the members RestoreAll must leave alone, so a
    // member it forgets, or one it resets by mistake, breaks the comparison.
    oCQ1SettingsProfile oExpected;
    // The shared flag, mouse steering and the notice keep their values.
    oExpected.m_bSharedFlag = false;
    oExpected.m_bHeroMouseSteer = true;
    oExpected.m_bBoatMouseSteer = true;
    oExpected.m_bRemasterNotice = false;
    EXPECT_TRUE(SameValues(oAll, oExpected));
}

TEST(oCQ1SettingsProfile, TheDisplayChoiceFallsBackAndFitsAWindowIntoTheWorkArea)
{
    using oSDisplayScreen = oCQ1SettingsProfile::oSDisplayScreen;
    const std::vector<oSDisplayScreen> vScreens = {
        {"DISPLAY1", true, 1920, 1080, {{1920, 1080}, {1600, 900}, {1280, 720}, {800, 600}}},
        {"DISPLAY2", false, 2560, 1440, {{2560, 1440}, {1024, 768}}},
    };
    struct oSCase
    {
        const char* m_pName;
        const char* m_pDisplay;
        std::uint32_t m_uWidth, m_uHeight;
        bool m_bWindowed;
        std::int32_t m_iFrameHeight, m_iWorkWidth, m_iWorkHeight;
        const char* m_pChosen;
        std::uint32_t m_uChosenWidth, m_uChosenHeight;
    };
    // A window is scaled by the smaller of two factors, each leaving 16 pixels free. For 1920 x
    // 1080 on 1920 x 1040 the height decides: 1024 / 1080 gives 1820 x 1024. In the last row the
    // width decides: 1904 / 2560 gives 1904 x 1071. A full-screen size that is not in the list
    // takes the last mode that is taller: for 700 lines that is 720, as 600 is too low.
    const oSCase aCases[] = {
        {"0 x 0 full screen", "DISPLAY2", 0, 0, false, 0, 2560, 1440, "DISPLAY2", 2560, 1440},
        {"0 x 0 windowed fits", "DISPLAY1", 0, 0, true, 0, 1920, 1040, "DISPLAY1", 1820, 1024},
        {"1920 x 1080 on 1920 x 1040", "DISPLAY1", 1920, 1080, true, 0, 1920, 1040, "DISPLAY1", 1820, 1024},
        // A caption of 24 pixels: f = (1040 - 24 - 16) / 1080.
        {"with a caption", "DISPLAY1", 1920, 1080, true, 24, 1920, 1040, "DISPLAY1", 1778, 1000},
        {"full screen keeps the mode", "DISPLAY1", 1920, 1080, false, 0, 1920, 1040, "DISPLAY1", 1920, 1080},
        {"unknown screen: the primary one", "HDMI-9", 1280, 720, false, 0, 0, 0, "DISPLAY1", 1280, 720},
        {"no such mode: the last taller one", "DISPLAY1", 1000, 700, false, 0, 0, 0, "DISPLAY1", 1280, 720},
        {"no taller mode: nothing", "DISPLAY2", 3000, 2000, false, 0, 0, 0, "DISPLAY2", 0, 0},
        // A work area with no room: the factor is not positive, the size kept.
        {"no room", "DISPLAY1", 1280, 720, true, 0, 10, 10, "DISPLAY1", 1280, 720},
        {"wide only", "DISPLAY2", 2560, 1440, true, 0, 1920, 2000, "DISPLAY2", 1904, 1071},
    };
    for (const oSCase& r : aCases)
    {
        oCQ1SettingsProfile o;
        o.m_sDisplayName.AssignCStr(r.m_pDisplay);
        o.m_uWidth = r.m_uWidth;
        o.m_uHeight = r.m_uHeight;
        o.m_bWindowed = r.m_bWindowed;
        const oCQ1SettingsProfile::oSDisplayChoice oChoice =
            o.ChooseDisplay(vScreens, 0, r.m_iFrameHeight, r.m_iWorkWidth, r.m_iWorkHeight);
        EXPECT_EQ(oChoice.m_sName, r.m_pChosen) << r.m_pName;
        EXPECT_EQ(oChoice.m_uWidth, r.m_uChosenWidth) << r.m_pName;
        EXPECT_EQ(oChoice.m_uHeight, r.m_uChosenHeight) << r.m_pName;
        EXPECT_EQ(oChoice.m_bFullScreen, !r.m_bWindowed) << r.m_pName;
    }
    // Without screens: nothing to choose.
    oCQ1SettingsProfile o;
    // The work area has a size here, so the empty result comes from the empty screen list alone.
    const oCQ1SettingsProfile::oSDisplayChoice oNone = o.ChooseDisplay({}, 0, 0, 1920, 1040);
    EXPECT_TRUE(oNone.m_sName.empty());
    EXPECT_EQ(oNone.m_uWidth, 0u);
}

TEST(oCQ1SettingsProfile, TheTextLanguageIsAppliedUnlessThePlatformChoosesIt)
{
    struct oSCase
    {
        std::uint32_t m_uLanguage;
        bool m_bPlatform;
        std::uint32_t m_uGame; // "GAM" afterwards
    };
    // The system language is 3 and the game starts on 1.
    const oSCase aCases[] = {{2, false, 2}, {29, false, 3}, {2, true, 1}, {29, true, 1}};
    // The slots belong to the whole program and another test may have registered them already, so
    // each is registered only if it is missing.
    if (!oHasLanguageSlot(oSStringRef("SYS")))
        oRegisterSystemLanguageSlot();
    if (!oHasLanguageSlot(oSStringRef("GAM")))
    {
        static const std::uint32_t s_auLanguages[] = {0, 1, 2, 3, 4};
        oRegisterLanguageSlot(oSStringRef("GAM"), s_auLanguages, 5, 1);
    }
    for (const oSCase& r : aCases)
    {
        // Both selections are set again for every case, or the language applied by one case would
        // be the starting point of the next. As 1 is not an expected result of the cases without
        // the platform mode, a call that does nothing is noticed there.
        oSetLanguage(oSStringRef("SYS"), 3);
        oSetLanguage(oSStringRef("GAM"), 1);
        oSetPlatformLanguageMode(r.m_bPlatform ? kPlatformLanguageMode : 0);
        oCQ1SettingsProfile o;
        o.m_uLanguage = r.m_uLanguage;
        o.ApplyTextLanguage();
        // Switched off before the check so that the mode does not reach the next case or other
        // tests.
        oSetPlatformLanguageMode(0);
        EXPECT_EQ(oGetLanguageSlotSelection(oSStringRef("GAM")), r.m_uGame)
            << r.m_uLanguage << (r.m_bPlatform ? " platform" : "");
    }
}
