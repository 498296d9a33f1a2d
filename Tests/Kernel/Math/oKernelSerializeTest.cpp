#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Math/oCByteColor.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oEasing.h"
#include "Kernel/Math/oSEasedRange.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <string>

TEST(oKernelSerialize, EaseKindLoadRejectsValuesOutsideTheTable)
{
    struct
    {
        int32_t iStored;
        bool bOk;
        oSEase::EType eAfter;
    } aCases[] = {{30, true, oSEase::Linear}, {0, true, oSEase::InSine}, {31, false, oSEase::OutBack},
                  {-1, false, oSEase::OutBack}};
    for (const auto& c : aCases)
    {
        oCTapeSerializer oTape;
        oTape.m_vTape.push_back(oCTapeSerializer::MakeInt32(c.iStored));
        oTape.StartReading();
        oSEase::EType eKind = oSEase::OutBack;
        EXPECT_EQ(oSerializeEaseType(oTape, eKind, "m_eEase"), c.bOk) << c.iStored;
        EXPECT_EQ(eKind, c.eAfter) << c.iStored;
    }
}

TEST(oKernelSerialize, EasedRangeStoresKindFromToWithoutKeys)
{
    oCTapeSerializer oTape;
    oSEasedRange oRange{oSEase::OutQuad, 10.0f, 20.0f};
    ASSERT_TRUE(oRange.Serialize(oTape));
    ASSERT_EQ(oTape.m_vTape.size(), 3u);
    EXPECT_EQ(oTape.m_vTape[0].m_eKind, oCTapeSerializer::Int32);
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 4.0);
    EXPECT_EQ(oTape.m_vTape[2].m_dValue, 20.0);
    for (const auto& item : oTape.m_vTape)
        EXPECT_EQ(item.m_sKey, "");
    oTape.StartReading();
    oSEasedRange oLoaded;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.m_eKind, oSEase::OutQuad);
    EXPECT_FLOAT_EQ(oLoaded.Evaluate(0.5f), 17.5f);
}

TEST(oKernelSerialize, ByteColorIsFourBytesInOrder)
{
    oCTapeSerializer oTape;
    oCByteColor c(1, 2, 3, 4);
    ASSERT_TRUE(oSerializeByteColor(oTape, c));
    ASSERT_EQ(oTape.m_vTape.size(), 4u);
    EXPECT_EQ(oTape.m_vTape[3].m_dValue, 4.0);
    oTape.StartReading();
    oCByteColor d;
    ASSERT_TRUE(oSerializeByteColor(oTape, d));
    EXPECT_EQ(d, c);
    oTape.StartReading();
    oTape.m_iFailAtCall = 2;
    EXPECT_FALSE(oSerializeByteColor(oTape, d));
}

TEST(oKernelSerialize, ColorHexTextIsLowercaseClampedBytes)
{
    oCString s("#");
    oCColor(1, 1, 1, 1).ToHex(s);
    oCColor(1, 0.5f, 0, 1).ToHex(s);
    oCColor(-1, 2, 0.1f, 0).ToHex(s);
    EXPECT_EQ(std::string(s.GetText(), s.Length()), "#ffffffffff7f00ff00ff1900");
}

TEST(oKernelSerialize, VectorWritesLengthThenIndexedElements)
{
    oCTVector<float> v;
    v.Add(1.5f);
    v.Add(-2.0f);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oTSerializeVector(oTape, v, "m_vfValues"));
    ASSERT_EQ(oTape.m_vTape.size(), 3u);
    EXPECT_EQ(oTape.m_vTape[0].m_sKey, "Vector.Length");
    EXPECT_EQ(oTape.m_vTape[1].m_sKey, "Vector[0]");
    EXPECT_EQ(oTape.m_vTape[2].m_sKey, "Vector[1]");
    oTape.StartReading();
    oCTVector<float> w;
    w.Add(9.0f);
    ASSERT_TRUE(oTSerializeVector(oTape, w, nullptr));
    ASSERT_EQ(w.Count(), 2u);
    EXPECT_EQ(w[1], -2.0f);
}

TEST(oKernelSerialize, VectorReadAcceptsTypeBlockAndRefusesHugeCounts)
{
    oCTapeSerializer oTape;
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(0xAABB1111u));
    oTape.m_vTape.push_back({oCTapeSerializer::String, "", 0, 0, "oCFoo"});
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(1));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(2));
    oTape.m_vTape.push_back({oCTapeSerializer::String, "", 0, 0, "oISerializable"});
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(3));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(4));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(1));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeFloat(7.0f));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(0));
    oTape.StartReading();
    oCTVector<float> v;
    ASSERT_TRUE(oTSerializeVector(oTape, v, nullptr));
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], 7.0f);
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());

    oCTapeSerializer oHuge;
    oHuge.m_vTape.push_back(oCTapeSerializer::MakeUInt32(1000001u));
    oHuge.StartReading();
    v.Add(1.0f);
    EXPECT_FALSE(oTSerializeVector(oHuge, v, nullptr));
    EXPECT_EQ(v.Count(), 0u); // emptied before the count was read
}
