/*
 * Checks the colour and axis value computes: their defaults, their copies, and what Serialize
 * accepts. One tape serves both directions, since StartReading turns what was written, or placed
 * there by hand, into input. Hand-made or altered tapes stand for older layouts and for method
 * values that must be refused.
 */
#include "Kernel/Math/oCColorValueCompute.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

TEST(oCColorValueCompute, ConstructorsSetTheirDefaults)
{
    const oCColorValueCompute oReflected;
    EXPECT_EQ(oReflected.m_eInputMethod, oIValueCompute::Constant);
    EXPECT_EQ(oReflected.m_cFirst, oCColor(0, 0, 0, 0));
    EXPECT_EQ(oReflected.m_cSecond, oCColor(1, 1, 1, 1));
    EXPECT_EQ(oReflected.m_oRamp.GetKeyCount(), 0u);
    // Without keys the lower bound is the lowest finite float, so no position lies before the
    // ramp.
    EXPECT_EQ(oReflected.m_oRamp.GetXMin(), -3.4028235e38f);
    EXPECT_EQ(oReflected.m_oRamp.Evaluate(0.5f), oCColor(1, 1, 1, 1));
    EXPECT_EQ(oReflected.GetClassId(), 0x10E0B234u);
    const oCColorValueCompute oSettings(oCColorValueCompute::SettingsInit);
    EXPECT_EQ(oSettings.m_cFirst, oCColor(1, 1, 1, 1));
    EXPECT_EQ(oSettings.m_oRamp.GetKeyCount(), 2u);
    EXPECT_EQ(oSettings.m_oRamp.GetXMax(), 1.0f);
}

TEST(oCColorValueCompute, CopyHasIndependentRampKeys)
{
    oCColorValueCompute oSource(oCColorValueCompute::SettingsInit);
    oCColorValueCompute oCopy(oSource);
    // The key is added after the copy was made. If the two shared key storage, the copy would show
    // three keys and read black at 0.5.
    oSource.m_oRamp.SetKey(0.5f, oCColor(0, 0, 0, 1));
    EXPECT_EQ(oCopy.m_oRamp.GetKeyCount(), 2u);
    EXPECT_EQ(oCopy.m_oRamp.Evaluate(0.5f), oCColor(1, 1, 1, 1));
}

TEST(oCColorValueCompute, RoundTripAndMethodRange)
{
    oCColorValueCompute oSource(oCColorValueCompute::SettingsInit);
    oSource.m_eInputMethod = oIValueCompute::RandomFromRamp;
    oSource.m_oRamp.SetKey(0.5f, oCColor(1, 0, 0, 1));
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSource.Serialize(oTape));
    oTape.StartReading();
    oCColorValueCompute oLoaded;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.m_eInputMethod, oIValueCompute::RandomFromRamp);
    EXPECT_EQ(oLoaded.m_oRamp.GetKeyCount(), 3u);
    EXPECT_EQ(oLoaded.m_oRamp.Evaluate(0.5f), oCColor(1, 0, 0, 1));

    // Slot 0 is a format word and slot 1 the method. 4 is outside the accepted methods, so the
    // load must fail although the rest of the tape is intact.
    oTape.m_vTape[1].m_dValue = 4; // input method
    oTape.StartReading();
    EXPECT_FALSE(oLoaded.Serialize(oTape));
}

TEST(oCColorValueCompute, OldFormatsRebuildTheRampFromTheColours)
{
    // Minor version 13: no format words; two colours only.
    oCTapeSerializer oTape;
    oTape.m_oVersion = {1, 13};
    oTape.m_vTape.push_back(oCTapeSerializer::MakeInt32(2));
    // Two colours of four floats each: red (1, 0, 0, 1), then blue (0, 0, 1, 1). They become the
    // keys at 0 and 1, so blue reads 0.5 half way.
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f})
        oTape.m_vTape.push_back(oCTapeSerializer::MakeFloat(f));
    oTape.StartReading();
    // This start already has two keys, so the count alone would prove nothing; the colours checked
    // below show that the ramp was rebuilt.
    oCColorValueCompute oLoaded(oCColorValueCompute::SettingsInit);
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.m_oRamp.GetKeyCount(), 2u);
    EXPECT_EQ(oLoaded.m_oRamp.Evaluate(0.0f), oCColor(1, 0, 0, 1));
    EXPECT_EQ(oLoaded.m_oRamp.Evaluate(1.0f), oCColor(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(oLoaded.m_oRamp.Evaluate(0.5f).m_fB, 0.5f);

    // Format word 1 in a newer file: the same rebuild.
    oCTapeSerializer oTape1;
    oTape1.m_vTape.push_back(oCTapeSerializer::MakeUInt32(0));
    oTape1.m_vTape.push_back(oCTapeSerializer::MakeInt32(0));
    // This third item is the format word that selects the rebuild; the two colours follow it
    // directly.
    oTape1.m_vTape.push_back(oCTapeSerializer::MakeUInt32(1));
    for (float f : {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f})
        oTape1.m_vTape.push_back(oCTapeSerializer::MakeFloat(f));
    oTape1.StartReading();
    // oLoaded still holds the red to blue ramp from the first load, so green at 0 proves that the
    // old keys were replaced.
    ASSERT_TRUE(oLoaded.Serialize(oTape1));
    EXPECT_EQ(oLoaded.m_oRamp.Evaluate(0.0f), oCColor(0, 1, 0, 1));
}

TEST(oIAxisValueCompute, MethodAboveOneFailsTheLoad)
{
    oIAxisValueCompute oCompute;
    oCTapeSerializer oTape;
    oTape.m_vTape.push_back(oCTapeSerializer::MakeInt32(2));
    oTape.StartReading();
    EXPECT_FALSE(oCompute.Serialize(oTape));
    // The refused 2 was not stored; the method keeps its default.
    EXPECT_EQ(oCompute.m_eInputMethod, oIAxisValueCompute::Single);
    // The same tape passes once its only item is 1, the highest accepted method.
    oTape.m_vTape[0].m_dValue = 1;
    oTape.StartReading();
    ASSERT_TRUE(oCompute.Serialize(oTape));
    EXPECT_EQ(oCompute.m_eInputMethod, oIAxisValueCompute::Separate);
}
