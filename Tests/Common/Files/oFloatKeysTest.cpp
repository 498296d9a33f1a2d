#include "Common/Files/oFloatKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

TEST(oFloatKeys, FindAnswersTheEqualKeyOrNone)
{
    const float afKeys[] = {1.0f, 2.0f, 4.0f};
    struct Case
    {
        float m_fKey;
        uint32_t m_uExpected;
    };
    const Case aCases[] = {{1.0f, 0}, {2.0f, 1}, {3.0f, oFLOAT_KEY_NONE}, {4.0f, 2},
                           {0.5f, oFLOAT_KEY_NONE}, {5.0f, oFLOAT_KEY_NONE}, {1.5f, oFLOAT_KEY_NONE}};
    for (const Case& rCase : aCases)
        EXPECT_EQ(oFindFloatKey(rCase.m_fKey, afKeys, 2), rCase.m_uExpected) << rCase.m_fKey;
}

TEST(oFloatKeys, FindOnRecordsSingleAndEmptyArrays)
{
    struct Key
    {
        float m_fTime;
        int m_iValue;
    };
    const Key aKeys[] = {{0.0f, 7}, {0.25f, 8}, {0.5f, 9}, {1.0f, 10}};
    const auto fnKey = [](const Key& a_rKey) { return a_rKey.m_fTime; };
    EXPECT_EQ(oFindFloatKey(0.5f, aKeys, 3, fnKey), 2u);
    EXPECT_EQ(oFindFloatKey(0.0f, aKeys, 3, fnKey), 0u);
    EXPECT_EQ(oFindFloatKey(1.0f, aKeys, 3, fnKey), 3u);
    EXPECT_EQ(oFindFloatKey(0.0f, aKeys, 0, fnKey), 0u);
    EXPECT_EQ(oFindFloatKey(0.1f, aKeys, 0, fnKey), oFLOAT_KEY_NONE);
    EXPECT_EQ(oFindFloatKey(0.0f, aKeys, oFLOAT_KEY_NONE, fnKey), oFLOAT_KEY_NONE);
}

TEST(oFloatKeys, CompareOrdersAndPutsNanLast)
{
    float afValues[] = {3.0f, -1.0f, 2.0f, -1.0f};
    std::qsort(afValues, 4, sizeof(float), oCompareFloats);
    EXPECT_EQ(afValues[0], -1.0f);
    EXPECT_EQ(afValues[3], 3.0f);
    const float fNan = std::nanf("");
    const float fOne = 1.0f;
    EXPECT_EQ(oCompareFloats(&fNan, &fOne), 1);
    EXPECT_EQ(oCompareFloats(&fOne, &fNan), 1);
    EXPECT_EQ(oCompareFloats(&fOne, &fOne), 0);
}
