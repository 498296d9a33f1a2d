/*
 * Checks the 64-bit key that selects a shader variant: where its fields lie, which combinations
 * are valid, how keys sort, and which compiler defines and description they produce. Fields are
 * packed into a low and a high 32-bit word and can be set by field, by slot or by whole words.
 * Flag fields give a define only when set, while shadow slots, shadow quality, light count and
 * light kinds give one with a value even at zero. That split explains the counts and texts
 * expected below.
 */
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using F = oEShaderVariantField;

struct oSFieldValue
{
    F m_eField;
    std::uint32_t m_uValue;
};

// Starts from the zero key and sets the fields in list order. Nothing is validated, so the invalid
// combinations needed below can be built.
oSShaderVariantKey KeyOf(std::initializer_list<oSFieldValue> a_Fields)
{
    oSShaderVariantKey oKey;
    for (const oSFieldValue& rField : a_Fields)
        oKey.Set(rField.m_eField, rField.m_uValue);
    return oKey;
}
} // namespace

TEST(oSShaderVariantKey, FieldTableLayout)
{
    ASSERT_EQ(33u, oSShaderVariantKey::GetFieldCount());
    const oSShaderVariantField* pFields = oSShaderVariantKey::GetFields();
    EXPECT_STREQ("Shadow0", pFields[0].m_pName);
    EXPECT_STREQ("LightCount", pFields[19].m_pName);
    // First bit 21 and width 3 place LightCount in bits 21 to 23, which is why counts from 0 to 7
    // can be stored.
    EXPECT_EQ(21u, pFields[19].m_uFirstBit);
    EXPECT_EQ(3u, pFields[19].m_uWidth);
    EXPECT_STREQ("UseGeometryShader", pFields[32].m_pName);
    EXPECT_EQ(44u, pFields[32].m_uFirstBit);
    EXPECT_EQ(&pFields[0], oSShaderVariantKey::FindField("Shadow0"));
    // The lookup needs the whole name in its exact case; a different case or a mere prefix finds
    // nothing.
    EXPECT_EQ(nullptr, oSShaderVariantKey::FindField("shadow0"));
    EXPECT_EQ(nullptr, oSShaderVariantKey::FindField("Shadow"));
}

TEST(oSShaderVariantKey, SlotSettersWriteOnlyTheirField)
{
    oSShaderVariantKey oKey;
    oKey.Set(F::NormalMap, 1);
    // Slot 7 has no field of its own and lands on Shadow0, so out-of-range slots do not spill into
    // neighbouring bits.
    oKey.SetShadow(7, true);
    EXPECT_EQ(1u, oKey.Get(F::Shadow0));
    // The field holds three bits, so 9 (binary 1001) is cut to 1 and its top bit does not reach
    // the next field.
    oKey.SetLightType(2, 9);
    EXPECT_EQ(1u, oKey.Get(F::LightType2));
    oKey.SetSpecular(3, true);
    EXPECT_EQ(1u, oKey.Get(F::Specular3));
    EXPECT_EQ(1u, oKey.Get(F::NormalMap));
    // From right to left: Specular3 at bit 39, LightType2 at bit 32, NormalMap at bit 9 and
    // Shadow0 at bit 0. Any stray bit from the setters would break this equality.
    EXPECT_EQ((1ull << 0) | (1ull << 9) | (1ull << 32) | (1ull << 39), oKey.GetValue());
    oKey.SetShadow(0, false);
    EXPECT_EQ(0u, oKey.Get(F::Shadow0));
}

TEST(oSShaderVariantKey, Validity)
{
    struct oSCase
    {
        const char* m_pName;
        oSShaderVariantKey m_oKey;
        bool m_bValid;
    };
    // Each rule has a failing row and mostly a passing neighbour that differs in few fields.
    // Specular2 needs three lights, LightType1 needs LightType0, and a shadow needs a light count
    // but no light kind. A count of 5 fails together with a light kind, yet 7 passes when no kind
    // is set, and particles accept 5 but not 2.
    const oSCase aCases[] = {
        {"zero", oSShaderVariantKey(), true},
        {"default", oSShaderVariantKey::GetDefault(), true},
        {"Specular2 with 2 lights", KeyOf({{F::Specular2, 1}, {F::LightCount, 2}, {F::LightType0, 1}, {F::LightType1, 1}}),
         false},
        {"Specular2 with 3 lights",
         KeyOf({{F::Specular2, 1}, {F::LightCount, 3}, {F::LightType0, 1}, {F::LightType1, 2}, {F::LightType2, 3}}), true},
        {"LightType1 without LightType0", KeyOf({{F::LightType1, 2}, {F::LightCount, 2}}), false},
        {"Shadow0 alone", KeyOf({{F::Shadow0, 1}}), false},
        {"Shadow0 with a light", KeyOf({{F::Shadow0, 1}, {F::LightCount, 1}}), true},
        {"geometry shader with skinning", KeyOf({{F::UseGeometryShader, 1}, {F::Skinning, 1}}), false},
        {"geometry shader with normal map", KeyOf({{F::UseGeometryShader, 1}, {F::NormalMap, 1}}), true},
        {"skinning with instancing", KeyOf({{F::Skinning, 1}, {F::InstanceWorld, 1}}), false},
        {"particles with a light count", KeyOf({{F::UseForParticles, 1}, {F::LightCount, 2}}), false},
        {"particles with 5 lights", KeyOf({{F::UseForParticles, 1}, {F::LightCount, 5}}), true},
        {"pre-transformed with skinning", KeyOf({{F::NoVertexTransform, 1}, {F::Skinning, 1}}), false},
        {"lighting with 5 lights", KeyOf({{F::LightType0, 1}, {F::LightCount, 5}}), false},
        {"no lighting with 7 lights", KeyOf({{F::LightCount, 7}}), true},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(rCase.m_bValid, rCase.m_oKey.IsValid()) << rCase.m_pName;
}

TEST(oSShaderVariantKey, OrderIsUnsigned64Bit)
{
    // As a signed number this value would be negative and sort below oLow.
    const oSShaderVariantKey oHigh(1ull << 63);
    const oSShaderVariantKey oLow(0x7FFFFFFFFFFFFFFFull);
    EXPECT_TRUE(oLow < oHigh);
    EXPECT_FALSE(oHigh < oLow);
    oSShaderVariantKey oWords;
    // Set with two arguments takes the low word and then the high word. The low word here is
    // larger than that of 1 << 32, so the comparison has to look at the high word first.
    oWords.Set(0xFFFFFFFFu, 0);
    EXPECT_TRUE(oWords < oSShaderVariantKey(1ull << 32));
}

TEST(oSShaderVariantKey, DefinesInTheirOrder)
{
    // The fields are listed in a different order from the expected text, which shows that the key
    // and not the caller fixes the order of the defines.
    oSShaderVariantKey oKey = KeyOf({{F::Skinning, 1}, {F::Specular0, 1}, {F::UserFlags0, 1}, {F::LightCount, 1},
                                     {F::LightType0, 2}, {F::Shadow0, 1}, {F::ShadowQuality, 2}, {F::SpecularMap, 1}});
    oCTVector<oCString> vDefines;
    oKey.AppendDefines(vDefines);
    std::string sAll;
    for (const oCString& s : vDefines)
        sAll += std::string(s.GetText()) + " ";
    // Three flags come first, then the ten defines with values, zeros included. UserFlags0 appears
    // as USERFLAG1, because the defines count the user flags from one.
    EXPECT_EQ("-DSH_SKINNING -DSH_SPECULAR0 -DSH_USERFLAG1 -DSH_SHADOW0=1 -DSH_SHADOW1=0 -DSH_SHADOW2=0 "
              "-DSH_SHADOW3=0 -DSH_SHADOWQUALITY=2 -DSH_LIGHTS=1 -DSH_LIGHT0=2 -DSH_LIGHT1=0 -DSH_LIGHT2=0 "
              "-DSH_LIGHT3=0 ",
              sAll);

    // Qualities above 3 and light kind 7 have no define.
    oCTVector<oCString> vHigh;
    // Values without a define are left out, not clamped to the nearest one that has it.
    KeyOf({{F::ShadowQuality, 5}, {F::LightType1, 7}}).AppendDefines(vHigh);
    for (const oCString& s : vHigh)
    {
        EXPECT_EQ(nullptr, std::strstr(s.GetText(), "SHADOWQUALITY"));
        EXPECT_NE(std::string("-DSH_LIGHT1=7"), s.GetText());
    }
}

TEST(oSShaderVariantKey, EachFlagBitGivesItsDefine)
{
    struct Case
    {
        bool m_bHigh;
        uint32_t m_uBit;
        // Null marks a bit that adds no define of its own.
        const char* m_pDefine;
    };
    // Typed from the key's bit table: low word bits, then high word bits.
    const Case aCases[] = {
        {false, 7, "-DSH_SKINNING"},        {false, 9, "-DSH_NORMALMAP"},      {false, 11, "-DSH_LINEAR_FOG"},
        {false, 12, "-DSH_ADDITIVE_FOG"},   {false, 13, "-DSH_OFFSETMAP"},     {false, 14, "-DSH_CUSTOMIZEOUTCLR"},
        {false, 15, "-DSH_USERFLAG1"},      {false, 16, "-DSH_USERFLAG2"},     {false, 17, "-DSH_USERFLAG3"},
        {false, 18, "-DSH_USERFLAG4"},      {false, 19, "-DSH_PARTICLE"},      {false, 20, "-DSH_NOVXTRANSFORM"},
        {false, 27, "-DSH_SPECULAR0"},      {false, 31, "-DSH_SPECULAR1"},     {true, 3, "-DSH_SPECULAR2"},
        {true, 7, "-DSH_SPECULAR3"},        {true, 9, "-DSH_FIXED_PIPELINE_INPUTS"},
        {true, 10, "-DSH_INSTANCEWORLD"},   {true, 11, "-DSH_BINARYDISCARD"}, {true, 12, "-DSH_USE_GEOMETRY_SHADER"},
        {false, 8, nullptr},                {false, 10, nullptr},              {true, 8, nullptr},
        {true, 13, nullptr},                {true, 31, nullptr},
    };
    oCTVector<oCString> vNone;
    oSShaderVariantKey().AppendDefines(vNone);
    ASSERT_EQ(10u, vNone.Count()); // shadows, quality, light count and kinds
    for (const Case& c : aCases)
    {
        oSShaderVariantKey oKey;
        // Sets exactly one bit of one word. High bit 3, for example, is bit 35 of the whole key
        // and gives SPECULAR2.
        oKey.Set(c.m_bHigh ? 0 : 1u << c.m_uBit, c.m_bHigh ? 1u << c.m_uBit : 0);
        oCTVector<oCString> vDefines;
        oKey.AppendDefines(vDefines);
        if (c.m_pDefine == nullptr)
        {
            EXPECT_EQ(10u, vDefines.Count()) << c.m_bHigh << " " << c.m_uBit;
            continue;
        }
        ASSERT_EQ(11u, vDefines.Count()) << c.m_pDefine;
        // Flag defines precede the ten with values, so the single flag set here must be at index
        // 0.
        EXPECT_STREQ(c.m_pDefine, vDefines[0].GetText());
    }
}

// The description strips "-DSH_" from each define, joins them with slashes and leaves out those
// whose value is zero.
TEST(oSShaderVariantKey, DescriptionKeepsTheNonZeroDefines)
{
    struct Case
    {
        std::vector<std::pair<F, uint32_t>> m_vFields;
        const char* m_pDescription;
        // False when a field holds a value that no define expresses, such as light kind 7 or
        // shadow quality 4. The description alone cannot show that such a value was lost.
        bool m_bHasDefines;
    };
    const Case aCases[] = {
        {{}, "", true},
        {{{F::Skinning, 1}, {F::LightCount, 3}, {F::LightType0, 3}, {F::LightType1, 1}, {F::LightType2, 1}},
         "/SKINNING/LIGHTS=3/LIGHT0=3/LIGHT1=1/LIGHT2=1", true},
        {{{F::Shadow1, 1}, {F::ShadowQuality, 3}, {F::NormalMap, 1}}, "/NORMALMAP/SHADOW1=1/SHADOWQUALITY=3", true},
        {{{F::LightType3, 6}}, "/LIGHT3=6", true},
        {{{F::LightType3, 7}}, "", false},
        {{{F::ShadowQuality, 4}}, "", false},
    };
    for (const Case& c : aCases)
    {
        oSShaderVariantKey oKey;
        for (const auto& [eField, uValue] : c.m_vFields)
            oKey.Set(eField, uValue);
        oCString s;
        oKey.GetDescription(s);
        EXPECT_STREQ(c.m_pDescription, s.GetText());
        EXPECT_EQ(c.m_bHasDefines, oKey.HasDefinesForAllFields()) << c.m_pDescription;
    }
}
