/*
 * Checks that loading rebuilds the single interval from the per-axis one and that copying does
 * not.
 */
#include "Kernel/Math/oCVec3ValueCompute.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

TEST(oCVec3ValueCompute, LoadSetsSingleIntervalFromPerAxisX)
{
    oCVec3ValueCompute oSource;
    oSource.m_eInputMethod = oIAxisValueCompute::Separate;
    oSource.m_oPerAxis = oCVec3Interval(oCVec3(1, 2, 3), oCVec3(4, 5, 6));
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSource.Serialize(oTape));
    oTape.StartReading();
    oCVec3ValueCompute oLoaded;
    // A value that no tape item holds, so its disappearance proves the load overwrote it.
    oLoaded.m_fSingleMin = 99.0f;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.m_eInputMethod, oIAxisValueCompute::Separate);
    // The single interval takes the X components of the per-axis corners, 1 and 4.
    EXPECT_EQ(oLoaded.m_fSingleMin, 1.0f);
    EXPECT_EQ(oLoaded.m_fSingleMax, 4.0f);
    EXPECT_EQ(oLoaded.GetClassId(), 0x10E8F002u);
    // Slot 0 is the input method; 2 is past Separate and fails the load.
    oTape.m_vTape[0].m_dValue = 2;
    oTape.StartReading();
    EXPECT_FALSE(oLoaded.Serialize(oTape));
}

TEST(oCVec3ValueCompute, CopyKeepsMethodAndAllEightFloats)
{
    oCVec3ValueCompute a;
    a.m_eInputMethod = oIAxisValueCompute::Separate;
    // Differs from the per-axis X minimum of 1, so a copy that derived the field as loading does
    // would be caught.
    a.m_fSingleMin = -1.0f;
    a.m_oPerAxis = oCVec3Interval(oCVec3(1, 2, 3), oCVec3(4, 5, 6));
    const oCVec3ValueCompute b(a);
    EXPECT_EQ(b.m_eInputMethod, oIAxisValueCompute::Separate);
    EXPECT_EQ(b.m_fSingleMin, -1.0f);
    EXPECT_TRUE(b.m_oPerAxis == a.m_oPerAxis);
}
