/*
 * Pins down the light-map settings record from two sides: the default values, read through a copy,
 * and the description that its meta class gives of its members. A changed default, id, name or
 * member order fails here.
 */
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Engine/Scene/oCLmSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(oCLmSettings, ACopyOfADefaultRecordHoldsTheDefaults)
{
    const oCLmSettings oDefault;
    const oCLmSettings oCopy(oDefault);
    EXPECT_FALSE(oCopy.m_bAmbientOc);
    EXPECT_FALSE(oCopy.m_bGlobalIllum);
    EXPECT_EQ(oCopy.m_uImageWidth, 1024u);
    EXPECT_EQ(oCopy.m_uImageHeight, 1024u);
    // Exact comparison is right for these floats, since a default is stored and copied without
    // arithmetic.
    EXPECT_EQ(oCopy.m_fGiEmissiveFactor, 0.1f);
    EXPECT_EQ(oCopy.m_fGiDistanceMax, 15.0f);
    EXPECT_EQ(oCopy.m_fLumelRatio, 1.0f);
    EXPECT_EQ(oCopy.m_uGiPassCount, 30u);
    EXPECT_EQ(oCopy.m_fAoDistanceMax, 3.0f);
    EXPECT_EQ(oCopy.m_fAoContrast, 10.0f);
    EXPECT_EQ(oCopy.m_uAoRaysCount, 1000u);
}

TEST(oCLmSettings, ReflectsNineMembersInEditorOrderWithoutTheImageSize)
{
    oIMetaClass* pClass = oCLmSettings::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0x00D006B1u);
    EXPECT_EQ(pClass->GetVersion(), 0x00010001u);
    EXPECT_EQ(pClass->GetBase(), nullptr);
    oCTVector<oIMetaField*> vpFields;
    pClass->CollectFields(vpFields, true);
    std::vector<std::pair<std::string, std::uint32_t>> vFields;
    for (oIMetaField* pField : vpFields)
        vFields.emplace_back(pField->GetNameText(), pField->GetId());
    const std::vector<std::pair<std::string, std::uint32_t>> vExpected = {
        {"m_bAmbientOc", 51039507},       {"m_bGlobalIllum", 9373201},  {"m_fGiEmissiveFactor", 9373202},
        {"m_fGiDistanceMax", 9373203},    {"m_fLumelRatio", 9373204},   {"m_uGiPassCount", 9373205},
        {"m_fAoDistanceMax", 51039486},   {"m_fAoContrast", 51042378},  {"m_uAoRaysCount", 51042379},
    };
    // One comparison covers count, order, names and ids. The image width and height are members of
    // the record but must not appear in this list.
    EXPECT_EQ(vFields, vExpected);

    // A record made through its meta class has the defaults and its class.
    auto* pSettings = static_cast<oCLmSettings*>(pClass->CreateInstance());
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->GetMetaClass(), pClass);
    EXPECT_EQ(pSettings->m_uAoRaysCount, 1000u);
    // Destruct comes before Free: the object has to be ended while its memory still exists, and
    // the two are separate calls for an instance made by the meta class.
    pClass->Destruct(pSettings);
    pClass->Free(pSettings);
}
