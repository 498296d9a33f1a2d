/*
 * Checks game variables, which keep an initial value beside a running one, and the delay, which
 * adds an end mark to them. Starting a delay sets the mark to the given time plus the running
 * length, and later queries compare a time with that mark. Files and reflection deal with the
 * initial value, and Reset copies it into the running value. The tests pass every time in as an
 * argument, so no clock is involved.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Engine/World/GameObjects/Values/oCDelayGameVar.h"
#include "Engine/World/GameObjects/Values/oCFloatGameVar.h"
#include "Engine/World/GameObjects/Values/oCUIntGameVar.h"

#include <gtest/gtest.h>

#include <limits>

// The cleared mark is the lowest finite float, so every time tried here, even -1e30, lies past it.
// The remaining time is 0 and not a negative number.
TEST(oCDelayGameVar, StartsWithOneSecondAndAClearedMarkThatCountsAsElapsed)
{
    oCDelayGameVar oDelay;
    EXPECT_EQ(oDelay.GetInitialValue(), 1.0f);
    EXPECT_EQ(oDelay.GetValue(), 1.0f);
    EXPECT_EQ(oDelay.GetMark(), -std::numeric_limits<float>::max());
    for (float fTime : {-1.0e30f, 0.0f, 12.0f})
    {
        EXPECT_TRUE(oDelay.IsElapsed(fTime)) << fTime;
        EXPECT_FALSE(oDelay.IsRunning(fTime)) << fTime;
        EXPECT_EQ(oDelay.GetRemaining(fTime), 0.0f) << fTime;
    }
}

TEST(oCDelayGameVar, TimingsOfADelayOfOneAndAHalfSecondsStartedAtTen)
{
    struct oSCase
    {
        float m_fTime;
        bool m_bElapsed;
        float m_fRemaining;
    };
    // The mark is 10 + 1.5 = 11.5. The end is inclusive: at exactly 11.5 the delay has elapsed.
    const oSCase aCases[] = {{10.0f, false, 1.5f}, {11.0f, false, 0.5f}, {11.49f, false, 0.01f},
                             {11.5f, true, 0.0f},  {20.0f, true, 0.0f}};
    oCDelayGameVar oDelay(1.5f);
    oDelay.Start(10.0f);
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(oDelay.IsElapsed(rCase.m_fTime), rCase.m_bElapsed) << rCase.m_fTime;
        EXPECT_EQ(oDelay.IsRunning(rCase.m_fTime), !rCase.m_bElapsed) << rCase.m_fTime;
        // 11.49 has no exact float form, so the remaining time is compared with a tolerance.
        EXPECT_NEAR(oDelay.GetRemaining(rCase.m_fTime), rCase.m_fRemaining, 1e-5f) << rCase.m_fTime;
    }
}

TEST(oCDelayGameVar, ExtendsAndRestartsOnlyAsItsStateAllows)
{
    // Extended while running: mark and length grow.
    oCDelayGameVar oRunning(1.5f);
    oRunning.Start(10.0f);
    // At 11 the delay still runs, so the extra 2 seconds go onto both mark and length: 11.5
    // becomes 13.5 and 1.5 becomes 3.5. The initial value stays 1.5, which Reset relies on.
    oRunning.Extend(11.0f, 2.0f);
    EXPECT_EQ(oRunning.GetMark(), 13.5f);
    EXPECT_EQ(oRunning.GetValue(), 3.5f);
    EXPECT_EQ(oRunning.GetInitialValue(), 1.5f);
    // A restart while running changes nothing.
    oRunning.RestartIfElapsed(12.0f);
    EXPECT_EQ(oRunning.GetMark(), 13.5f);
    // Once elapsed, it restarts with the running length; Reset gives back
    // the initial length and clears the mark.
    oRunning.RestartIfElapsed(13.5f);
    // The restart counts from the time passed in and uses the extended length: 13.5 + 3.5 = 17.
    EXPECT_EQ(oRunning.GetMark(), 17.0f);
    oRunning.Reset();
    EXPECT_EQ(oRunning.GetValue(), 1.5f);
    EXPECT_EQ(oRunning.GetMark(), oCDelayGameVar::ClearedMark);

    // Extended after it elapsed: nothing changes.
    oCDelayGameVar oElapsed(1.5f);
    oElapsed.Start(10.0f);
    // The mark was 11.5, so at 12 the delay is over and the extension is ignored.
    oElapsed.Extend(12.0f, 2.0f);
    EXPECT_EQ(oElapsed.GetMark(), 11.5f);
    EXPECT_EQ(oElapsed.GetValue(), 1.5f);

    // A copy keeps the values and the mark, in no list and without owner.
    oCDelayGameVar oOwned(2.0f, 9);
    oOwned.Start(1.0f);
    const oCDelayGameVar oCopy(oOwned);
    EXPECT_EQ(oCopy.GetMark(), 3.0f);
    EXPECT_EQ(oCopy.GetValue(), 2.0f);
    EXPECT_EQ(oCopy.GetOwnerWord(), 0u);
}

// Each variable gets a running value that differs from its initial one before saving, so a file
// that stored the wrong one would show up after the load.
TEST(oCTGameVar, FilesHoldTheInitialValueOnlyAndResetStartsFromIt)
{
    for (bool bBinary : {false, true})
    {
        oCFloatGameVar oFloat(2.5f);
        oFloat.SetValue(7.0f);
        oCUIntGameVar oUInt(3u);
        oUInt.SetValue(7777u);
        oCFloatGameVar oReadFloat;
        // Starts from 5 so that the load can be seen to change the initial value to 3 while the
        // running value stays 5.
        oCUIntGameVar oReadUInt(5u);
        if (bBinary)
        {
            oCTVector<uint8_t> vFloat, vUInt;
            ASSERT_TRUE(SaveToBinaryBuffer(&oFloat, vFloat));
            ASSERT_TRUE(SaveToBinaryBuffer(&oUInt, vUInt));
            ASSERT_TRUE(LoadFromBinaryBuffer(vFloat, &oReadFloat));
            ASSERT_TRUE(LoadFromBinaryBuffer(vUInt, &oReadUInt));
        }
        else
        {
            oCString sFloat, sUInt;
            ASSERT_TRUE(SaveToText(&oFloat, sFloat));
            ASSERT_TRUE(SaveToText(&oUInt, sUInt));
            // 7777 occurs nowhere else in the test data, so finding these digits would mean that
            // the running value was written.
            EXPECT_EQ(std::string(sUInt.c_str()).find("7777"), std::string::npos) << sUInt.c_str();
            ASSERT_TRUE(LoadFromText(sFloat, &oReadFloat));
            ASSERT_TRUE(LoadFromText(sUInt, &oReadUInt));
        }
        // The running value stays what construction gave until Reset.
        EXPECT_EQ(oReadFloat.GetInitialValue(), 2.5f);
        EXPECT_EQ(oReadFloat.GetValue(), 0.0f);
        EXPECT_EQ(oReadUInt.GetInitialValue(), 3u);
        EXPECT_EQ(oReadUInt.GetValue(), 5u);
        oReadFloat.Reset();
        oReadUInt.Reset();
        EXPECT_EQ(oReadFloat.GetValue(), 2.5f);
        EXPECT_EQ(oReadUInt.GetValue(), 3u);
    }
}

// The unsigned kind reports oISerializable as its reflected base, unlike the other two, which
// report oIGameVar. Code that looks for game variables through the reflected base would miss it.
TEST(oCTGameVar, KindsAreCreatedByClassWithTheirLabelsAndReflectedBases)
{
    struct oSCase
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        const char* m_szLabel;
        oIMetaClass* m_pBase;
    };
    const oSCase aCases[] = {
        {oCFloatGameVar::GetStaticMetaClass(), 45513959, "Float game variable", oIGameVar::GetStaticMetaClass()},
        {oCUIntGameVar::GetStaticMetaClass(), 45513961, "UInt game variable", oISerializable::GetStaticMetaClass()},
        {oCDelayGameVar::GetStaticMetaClass(), 45512978, "Delay", oIGameVar::GetStaticMetaClass()},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_pClass->GetId(), rCase.m_uId);
        EXPECT_STREQ(rCase.m_pClass->GetLabelText(), rCase.m_szLabel);
        EXPECT_EQ(rCase.m_pClass->GetBase(), rCase.m_pBase) << rCase.m_szLabel;
        // Creation by class goes through reflection, and what it returns is given back with
        // oDestroySerializable.
        oISerializable* pCreated = oCreateSerializable(rCase.m_pClass);
        ASSERT_NE(pCreated, nullptr) << rCase.m_szLabel;
        EXPECT_EQ(pCreated->GetMetaClass(), rCase.m_pClass);
        oDestroySerializable(pCreated);
    }
    auto* pDelay = static_cast<oCDelayGameVar*>(oCreateSerializable(oCDelayGameVar::GetStaticMetaClass()));
    // Creation through reflection gives the same default of one second as the plain constructor.
    EXPECT_EQ(pDelay->GetValue(), 1.0f);
    oDestroySerializable(pDelay);
}

TEST(oCDelayGameVar, ItsReflectedInitialValueIsInSecondsAndNeverNegative)
{
    oIMetaField* pField = oCDelayGameVar::GetStaticMetaClass()->FindFieldById(0x02A73AA7, false);
    ASSERT_NE(pField, nullptr);
    EXPECT_STREQ(pField->GetNameText(), "GetInitialValue/SetInitialValue");
    ASSERT_NE(pField->m_pUnit, nullptr);
    // Compares addresses, so the field must point to the very unit object that Find returns.
    EXPECT_EQ(pField->m_pUnit, oSUnit::Find("Duration", "s"));
    oCDelayGameVar oDelay;
    struct oSCase
    {
        float m_fIn;
        float m_fStored;
    };
    for (const oSCase& rCase : {oSCase{-1.0f, 0.0f}, oSCase{2.5f, 2.5f}, oSCase{0.0f, 0.0f}})
    {
        // The variant refers to this local and holds no copy, so the local has to live through the
        // call below.
        float fIn = rCase.m_fIn;
        oCVariant oValue;
        oValue.SetRefTo(fIn);
        // The constrained write raises -1 to 0, while 0 itself and 2.5 pass unchanged.
        pField->SetValueConstrained(&oDelay, oValue, -1, 0);
        EXPECT_EQ(oDelay.GetInitialValue(), rCase.m_fStored) << rCase.m_fIn;
        oCVariant oRead;
        pField->GetValue(&oDelay, oRead, -1, 0);
        EXPECT_EQ(oRead.As<float>(), rCase.m_fStored);
    }
}
