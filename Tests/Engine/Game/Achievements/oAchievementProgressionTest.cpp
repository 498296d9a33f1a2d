/*
 * Tests a whole progression: creating its values, binding them to the installed service, changing
 * them by index and storing them. The test class supplies names and targets by index, with the
 * flag at 0, the counter at 1 and the amount at 2, and the accessors below depend on that order.
 * Binding registers the values with a service, so the tests install the scripted one first and let
 * it outlive the bound progression. The last test covers the live statistic values, which need no
 * service.
 */
#include "AchievementTestObjects.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Game/Achievements/oILiveStatValue.h"

#include <gtest/gtest.h>

namespace
{
// A progression filled with the test goals and bound to the service.
struct oSBoundProgression
{
    // A scripted service has to be installed before this is constructed, since binding registers
    // the three values right here.
    oSBoundProgression()
    {
        m_oProgression.CreateValues();
        m_oProgression.Bind();
    }
    oCTestProgression m_oProgression;
};

// The three accessors expect the value at their index to exist and to be of their kind. The cast
// gives null for another kind, and that is dereferenced without a check.
oCAchievedBool& oFlagOf(oIAchievementProgression& a_rProgression)
{
    return *dynamic_cast<oCAchievedBool*>(a_rProgression.GetValue(0));
}
oCAchievedUInt& oCounterOf(oIAchievementProgression& a_rProgression)
{
    return *dynamic_cast<oCAchievedUInt*>(a_rProgression.GetValue(1));
}
oCAchievedFloat& oAmountOf(oIAchievementProgression& a_rProgression)
{
    return *dynamic_cast<oCAchievedFloat*>(a_rProgression.GetValue(2));
}

// Sets the registered class version of the progression for as long as it
// lives, so that a file of an older layout can be written.
struct oSProgressionVersion
{
    // The version belongs to the class and not to one object, so while this lives any progression
    // that is saved gets the old layout. The old version is read in the initializer, before the
    // body replaces it.
    explicit oSProgressionVersion(std::uint16_t a_u16Minor)
        : m_uSaved(oIAchievementProgression::GetStaticMetaClass()->GetVersion())
    {
        Class()->SetVersion(1, a_u16Minor);
    }
    // The saved word holds the major version in the low 16 bits and the minor in the high 16:
    // 0x00030001 splits into 1 and 3.
    ~oSProgressionVersion() { Class()->SetVersion(m_uSaved & 0xFFFF, m_uSaved >> 16); }
    static oCMetaClass* Class() { return static_cast<oCMetaClass*>(oIAchievementProgression::GetStaticMetaClass()); }
    std::uint32_t m_uSaved;
};
} // namespace

TEST(oAchievementProgression, KindsFollowTheValueClasses)
{
    oCTestProgression oProgression;
    oProgression.CreateValues();
    const oEAchievedValueKind aKinds[] = {oEAchievedValueKind::Bool, oEAchievedValueKind::UInt,
                                          oEAchievedValueKind::Float, oEAchievedValueKind::Other};
    // The progression has three values; index 3 lies beyond them and has to answer Other instead
    // of failing.
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(oProgression.GetValueKind(i), aKinds[i]) << i;
    // The base class cannot be created by itself from a file, only a class derived from it.
    EXPECT_FALSE(oIsCreatableSerializableClass(oIAchievementProgression::GetStaticMetaClass()));
}

TEST(oAchievementProgression, BindRegistersEveryValueWithItsTargetAndNameAndUnbindReleasesThem)
{
    oCScriptedAchievementsManager oService;
    oCTestProgression oProgression;
    // Values created before binding carry the template alone.
    oProgression.CreateBool(oSAchievementState());
    // 99 is a placeholder: binding replaces it with the progression's own target for the index, 5
    // for the counter and 10 for the amount.
    oProgression.CreateUInt(oSAchievementState(), 99);
    oProgression.CreateFloat(oSAchievementState(), 99.0f);
    // Creating values in an unbound progression registers nothing.
    EXPECT_EQ(oService.GetStates().GetCount(), 0u);
    oProgression.Bind();
    EXPECT_TRUE(oProgression.IsBound());
    EXPECT_EQ(oService.GetStates().GetCount(), 3u);
    EXPECT_EQ(oCounterOf(oProgression).GetTarget(), 5u);
    EXPECT_EQ(oAmountOf(oProgression).GetTarget(), 10.0f);
    // The manager links the very state inside the value, not a copy, so the addresses agree.
    EXPECT_EQ(oService.FindState("ACH_COUNT"), &oCounterOf(oProgression).GetAchievementState());

    // A value created while bound is registered at once.
    oProgression.CreateBool(oSAchievementState());
    EXPECT_EQ(oService.GetStates().GetCount(), 4u);

    oProgression.Unbind();
    EXPECT_FALSE(oProgression.IsBound());
    EXPECT_EQ(oService.GetStates().GetCount(), 0u);
    oProgression.Bind();
    // Destroying the values of a bound progression also takes their states out of the service's
    // list, without an Unbind before it.
    oProgression.DestroyValues();
    EXPECT_EQ(oService.GetStates().GetCount(), 0u);
    EXPECT_EQ(oProgression.GetValueCount(), 0u);
}

TEST(oAchievementProgression, OperationsByIndexCountAndUnlockOnlyValuesOfTheirKind)
{
    oCScriptedAchievementsManager oService;
    oSBoundProgression oBound;
    oIAchievementProgression& rProgression = oBound.m_oProgression;
    rProgression.AddUInt(0, 9);   // a flag: ignored
    rProgression.SetFloat(1, 9);  // a counter: ignored
    rProgression.AddUInt(7, 9);   // beyond the values: ignored
    // Index 3 is one past the last of the three values, the nearest index that must be ignored.
    rProgression.SetBool(3);
    EXPECT_EQ(oCounterOf(rProgression).GetCount(), 0u);
    EXPECT_FALSE(oFlagOf(rProgression).IsComplete());
    EXPECT_EQ(oService.m_iUnlocks, 0);

    // 3 + 3 = 6 passes the target of 5 and unlocks once; setting 6 afterwards causes no second
    // unlock.
    rProgression.AddUInt(1, 3);
    rProgression.AddUInt(1, 3);
    rProgression.SetUInt(1, 6);
    // 4 stays below the target of 10, 4 + 7 = 11 passes it.
    rProgression.AddFloat(2, 4.0f);
    rProgression.AddFloat(2, 7.0f);
    rProgression.SetBool(0);
    // Three different names and three calls together show that each goal was unlocked exactly
    // once.
    EXPECT_EQ(oService.m_oUnlocked.size(), 3u);
    EXPECT_EQ(oService.m_iUnlocks, 3);
    EXPECT_EQ(oAmountOf(rProgression).GetAmount(), 11.0f);

    // Clears the progress and takes the states back to unknown, so the next question goes to the
    // service again.
    rProgression.ResetValues();
    EXPECT_EQ(oCounterOf(rProgression).GetCount(), 0u);
    EXPECT_FALSE(oFlagOf(rProgression).IsComplete());
    EXPECT_EQ(oAmountOf(rProgression).GetAchievementState().m_eState, oEAchievementState::Unknown);
}

// Stored progressions in both object-file forms: the values are replaced by
// the stored ones, bound again and the completed ones unlocked.
TEST(oAchievementProgression, LoadingReplacesTheValuesBindsThemAgainAndUnlocksCompletedGoals)
{
    for (const bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        // Filled but not bound, and before the scripted service exists, so that service sees none
        // of these changes.
        oCTestProgression oWritten;
        oWritten.CreateValues();
        oFlagOf(oWritten).Complete();
        // 6 completes the counter with its target of 5, while 2.5 leaves the amount short of 10.
        // Loading must therefore unlock two goals and not three.
        oCounterOf(oWritten).Set(6);
        oAmountOf(oWritten).Set(2.5f);
        oCTVector<uint8_t> vBytes;
        oCString sText;
        ASSERT_TRUE(bBinary ? SaveToBinaryBuffer(&oWritten, vBytes) : SaveToText(&oWritten, sText));

        // The service was unreachable when the goals were reached.
        oCScriptedAchievementsManager oService;
        oSBoundProgression oBound;
        oCTestProgression& rRead = oBound.m_oProgression;
        // Kept for comparing addresses alone: loading destroys the old value, so this pointer must
        // not be followed afterwards.
        const oIAchievedValue* pOldFlag = rRead.GetValue(0);
        ASSERT_TRUE(bBinary ? LoadFromBinaryBuffer(vBytes, &rRead) : LoadFromText(sText, &rRead));
        ASSERT_EQ(rRead.GetValueCount(), 3u);
        EXPECT_NE(rRead.GetValue(0), pOldFlag);
        EXPECT_TRUE(rRead.IsBound());
        // Three and not six: the replaced values have left the list and the new ones have joined
        // it.
        EXPECT_EQ(oService.GetStates().GetCount(), 3u);
        EXPECT_EQ(oCounterOf(rRead).GetCount(), 6u);
        EXPECT_EQ(oCounterOf(rRead).GetTarget(), 5u);
        EXPECT_EQ(oAmountOf(rRead).GetAmount(), 2.5f);
        // The loaded 2.5 has not been reported to the service, so the last reported amount is
        // still at its start.
        EXPECT_EQ(oAmountOf(rRead).GetLastReported(), 0.0f);
        EXPECT_EQ(oService.m_oUnlocked, (std::set<std::string>{"ACH_FLAG", "ACH_COUNT"}));

        // An unbound progression stays unbound and its values unregistered.
        oCTestProgression oLoose;
        // Starts without values and takes them from the file; the three registered states below
        // are still those of the bound progression.
        ASSERT_TRUE(bBinary ? LoadFromBinaryBuffer(vBytes, &oLoose) : LoadFromText(sText, &oLoose));
        EXPECT_FALSE(oLoose.IsBound());
        EXPECT_EQ(oService.GetStates().GetCount(), 3u);
    }
}

TEST(oAchievementProgression, AFileOfVersionOnePointOneIsReadInPlace)
{
    oCTestProgression oWritten;
    oWritten.CreateValues();
    oCounterOf(oWritten).Set(4);
    // 12 passes the target of 10, which makes the missing unlock after loading a real check. The
    // counter stays at 4 of 5.
    oAmountOf(oWritten).Set(12.0f);
    oCTVector<uint8_t> vBytes;
    {
        // The old version holds for the saving alone; the scope ends before loading, so the reader
        // runs with the current version and has to recognise the older file.
        oSProgressionVersion oOld(1);
        ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
    }

    oCScriptedAchievementsManager oService;
    oSBoundProgression oBound;
    oCTestProgression& rRead = oBound.m_oProgression;
    // This layout is read into the existing values, so their addresses have to be the same
    // afterwards, unlike with a current file, which replaces them.
    const oIAchievedValue* apBefore[3] = {rRead.GetValue(0), rRead.GetValue(1), rRead.GetValue(2)};
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &rRead));
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(rRead.GetValue(i), apBefore[i]);
    EXPECT_EQ(oCounterOf(rRead).GetCount(), 4u);
    EXPECT_EQ(oAmountOf(rRead).GetAmount(), 12.0f);
    // Nothing else happens: no unlock of the completed amount.
    EXPECT_EQ(oService.m_iUnlocks, 0);
    EXPECT_EQ(oService.GetStates().GetCount(), 3u);

    // A current file into a progression whose values differ from the file's.
    oCTVector<uint8_t> vCurrent;
    // Saved with the current version again. The receiving progression has no values of its own, so
    // all three must come from the file.
    ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vCurrent));
    oCTestProgression oEmpty;
    ASSERT_TRUE(LoadFromBinaryBuffer(vCurrent, &oEmpty));
    EXPECT_EQ(oEmpty.GetValueCount(), 3u);
}

TEST(oLiveStatistics, CountSetResetStoreAndCopy)
{
    // Static, because the statistic keeps a pointer to this text. The check on the copy compares
    // addresses, not characters.
    static const char s_acName[] = "Kills";
    oCLiveStatUInt oCount(s_acName, 17);
    oCount.Add(5);
    oCount.Add(2);
    EXPECT_EQ(oCount.GetValue(), 7u);
    const oCLiveStatUInt oCopy(oCount);
    EXPECT_EQ(oCopy.GetName().GetText(), s_acName);
    EXPECT_EQ(oCopy.GetId(), 17u);
    EXPECT_EQ(oCopy.GetValue(), 7u);
    EXPECT_FALSE(oCopy.IsLinked());

    oCount.Reset();
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oCount, vBytes));
    oCLiveStatUInt oRead(s_acName, 17);
    // Differs from the stored 0, so a load that leaves the value alone would be noticed.
    oRead.Set(99);
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_EQ(oRead.GetValue(), 0u);

    oCLiveStatFloat oAmount("Distance", 3);
    oAmount.Add(1.5f);
    oAmount.Add(2.0f);
    EXPECT_EQ(oAmount.GetValue(), 3.5f);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oAmount, sText));
    oCLiveStatFloat oReadAmount;
    ASSERT_TRUE(LoadFromText(sText, &oReadAmount));
    EXPECT_EQ(oReadAmount.GetValue(), 3.5f);
    // Gives Reset a value other than 0 to clear.
    oAmount.Set(-1.0f);
    oAmount.Reset();
    EXPECT_EQ(oAmount.GetValue(), 0.0f);
}
