/*
 * Checks shader parameters by kind: class ids, defaults, text form, reflection data, loading and
 * saving, and then the array kinds. A parameter set creates its parameters through the Add methods
 * and finds them by name or hash. The value-set flag marks a value as needing upload; tests often
 * clear it by hand so that they can see which call raises it. Single values and arrays differ
 * here: resetting a single value raises the flag, resetting an array does not, and arrays cannot
 * be saved.
 */
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderGraphPlugs.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Builds the string from the stored length, so the comparison covers the whole text.
std::string ParamText(const oIShaderParam& a_rParam)
{
    oCString sText;
    a_rParam.ValueToText(sText);
    return std::string(sText.GetText(), sText.Length());
}

// The text object file of a set holding one float parameter "u_Alpha" of
// 0.5, with the parameter class stored at version 1.MINOR and the key as
// that version wrote it.
oCString ParamSetFixture(int a_iMinor, const char* a_pKeyLines)
{
    // The minor version goes only into the oIShaderParam entry, since that class reads the key;
    // the other classes stay at 1.0. Object 0 is the parameter and the set refers to it as &0. The
    // class and object counts in the text must match the entries that follow, so a new class means
    // changing both.
    std::string s = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n"
                    "*Class0=oCFloatShaderParam[5819](1.0)<[1941981]\n"
                    "*Class1=oISerializable[1941868](1.0)\n"
                    "*Class2=oIShaderParam[1941981](1." +
                    std::to_string(a_iMinor) +
                    ")<[1941868]\n"
                    "*Class3=oCShaderParamSet[40046466](1.0)<[1941868]\n"
                    "*Objects=1\n*SingleObject0=C0\nSingleObject0=C0\n{\n" +
                    std::string(a_pKeyLines) +
                    "f|(null)=0.5\n}\nObject=C3\n{\nu|Vector.Length=1\nVector[0]=&0\n}\n";
    return oCString(oSStringRef(s.c_str()));
}
} // namespace

TEST(oShaderParam, KindsCarryTheirClassIdsAndDefaults)
{
    oCShaderParamSet oSet;
    struct oSCase
    {
        oIShaderParam* m_pParam;
        std::uint32_t m_uClassId;
        const char* m_pDefaultText;
    };
    // The parameters are created while the table is built and read afterwards, so pointers
    // returned by earlier Add calls have to survive later ones. The matrix text shows four groups
    // of three numbers, not sixteen values, so a full matrix comparison has to use the memory, as
    // the reset test does.
    const oSCase aCases[] = {
        {oSet.AddFloatParam("f"), 0x16BB, "0"},
        {oSet.AddIntParam("i"), 0x16BC, "0"},
        {oSet.AddBoolParam("b"), 0x10A85015, "false"},
        {oSet.AddVec2Param("v2"), 0x26465D7, "[0|0]"},
        {oSet.AddVec3Param("v3"), 0x16BD, "[0|0|0]"},
        {oSet.AddVec4Param("v4"), 0x263BBD3, "[0|0|0|0]"},
        {oSet.AddMatrix4Param("m"), 0x263B91B, "[[1|0|0]|[0|1|0]|[0|0|1]|[0|0|0]]"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pDefaultText);
        EXPECT_EQ(rCase.m_uClassId, rCase.m_pParam->GetClassId());
        EXPECT_EQ(rCase.m_uClassId, rCase.m_pParam->GetMetaClass()->GetId());
        EXPECT_FALSE(rCase.m_pParam->m_bValueSet);
        EXPECT_EQ(rCase.m_pDefaultText, ParamText(*rCase.m_pParam));
    }
}

TEST(oShaderParam, ValueTextsFollowTheFormatterDefaults)
{
    oCShaderParamSet oSet;
    oSet.AddFloatParam("f")->SetValue(1.5f);
    oSet.AddIntParam("i")->SetValue(-7);
    oSet.AddBoolParam("b")->SetValue(true);
    oSet.AddVec2Param("v2")->SetValue(oCVec2{1.0f, 0.5f});
    oSet.AddVec3Param("v3")->SetValue(oCVec3{1.0f, -2.0f, 0.25f});
    oSet.AddVec4Param("v4")->SetValue(oCVec4{1.0f, 2.0f, 3.0f, 4.0f});
    const char* aExpected[] = {"1.5", "-7", "true", "[1|0.5]", "[1|-2|0.25]", "[1|2|3|4]"};
    // GetParams keeps the order of the Add calls, so index i matches the i-th expected text.
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(aExpected[i], ParamText(*oSet.GetParams()[i]));
}

TEST(oShaderParam, ResetWritesTheDefaultAndFlagsTheUpload)
{
    oCShaderParamSet oSet;
    oCMatrix4ShaderParam* pMatrix = oSet.AddMatrix4Param("m");
    oCMatrix4 m4;
    // Elements 0 and 5 lie on the diagonal and are 1 in the default matrix, so both changes must
    // be undone by the reset.
    m4.m_afValues[0] = 5.0f;
    m4.m_afValues[5] = 0.0f;
    pMatrix->SetValue(m4);
    // SetValue is followed by a cleared flag, which leaves ResetValue as the only possible source
    // of the raised one.
    pMatrix->m_bValueSet = false;
    pMatrix->ResetValue();
    EXPECT_TRUE(pMatrix->m_bValueSet);
    EXPECT_EQ(0, std::memcmp(oCMatrix4().m_afValues, pMatrix->GetValue().m_afValues, sizeof(m4.m_afValues)));
}

TEST(oShaderParam, KindsNameTheirGraphPlugAndValueMember)
{
    struct oSCase
    {
        oIMetaClass* m_pKind;
        oIMetaClass* m_pPlug;
        bool m_bValueMember;
    };
    // The four-component vector is the exception: its plug is the colour one, and it exposes no
    // m_tValue field of its own.
    const oSCase aCases[] = {
        {oCFloatShaderParam::GetStaticMetaClass(), oC2dGraphPlugFloat::GetStaticMetaClass(), true},
        {oCIntShaderParam::GetStaticMetaClass(), oC2dGraphPlugInt::GetStaticMetaClass(), true},
        {oCBoolShaderParam::GetStaticMetaClass(), oC2dGraphPlugBool::GetStaticMetaClass(), true},
        {oCVec2ShaderParam::GetStaticMetaClass(), oC2dGraphPlugFloat2::GetStaticMetaClass(), true},
        {oCVec3ShaderParam::GetStaticMetaClass(), oC2dGraphPlugFloat3::GetStaticMetaClass(), true},
        {oCVec4ShaderParam::GetStaticMetaClass(), oC2dGraphPlugColor::GetStaticMetaClass(), false},
        {oCMatrix4ShaderParam::GetStaticMetaClass(), oC2dGraphPlugMatrix4::GetStaticMetaClass(), true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pKind->GetNameText());
        EXPECT_EQ(oIShaderParam::GetStaticMetaClass(), rCase.m_pKind->GetBase());
        const oIMetaClass* const* ppPlug =
            oFindMetaUserData<const oIMetaClass*>(rCase.m_pKind, oMetaUserDataKinds::ValueMetaClass);
        // A null result means that the class has no such user data at all; the plug itself is one
        // pointer further on.
        ASSERT_NE(nullptr, ppPlug);
        EXPECT_EQ(rCase.m_pPlug, *ppPlug);
        bool bFound = false;
        // The callback runs once per field, so the result is accumulated and a later field cannot
        // overwrite a match.
        rCase.m_pKind->ForEachField([&](oIMetaField* a_pField) { bFound |= a_pField->GetName().Equals(oSStringRef("m_tValue")); },
                                    false);
        EXPECT_EQ(rCase.m_bValueMember, bFound);
    }
    // Major 1 in the high half and minor 1 in the low half, the newer of the two key layouts
    // loaded below.
    EXPECT_EQ(0x00010001u, oIShaderParam::GetStaticMetaClass()->GetVersion());
}

// At version 1.0 the key is just the name, so loading computes the hash from it. The loaded value
// also comes back flagged for upload.
TEST(oShaderParam, KeyOfVersion10IsHashedFromTheName)
{
    oCShaderParamSet oSet;
    ASSERT_TRUE(LoadFromText(ParamSetFixture(0, "s|(null)=u_Alpha\n"), &oSet));
    ASSERT_EQ(1u, oSet.GetCount());
    const oIShaderParam* pParam = oSet.GetParams()[0];
    EXPECT_EQ(oCHashId("u_Alpha").GetHash(), pParam->GetNameHash());
    EXPECT_TRUE(pParam->m_bValueSet);
    EXPECT_EQ("0.5", ParamText(*pParam));
}

// At version 1.1 the hash is stored beside the name. Loading keeps 1234 as it stands without
// recomputing it, and FindParamByHash searches by that stored value.
TEST(oShaderParam, KeyOfVersion11KeepsTheStoredHash)
{
    oCShaderParamSet oSet;
    ASSERT_TRUE(LoadFromText(ParamSetFixture(1, "u|(null)=0\ns|(null)=u_Alpha\nu|(null)=1234\n"), &oSet));
    ASSERT_EQ(1u, oSet.GetCount());
    EXPECT_EQ(1234u, oSet.GetParams()[0]->GetNameHash());
    EXPECT_STREQ("u_Alpha", oSet.GetParams()[0]->GetKey().GetNameString().GetText());
    EXPECT_EQ(oSet.GetParams()[0], oSet.FindParamByHash(1234u));
}

TEST(oShaderParam, SavedWithoutItsFlagLoadsFlagged)
{
    oCShaderParamSet oSource;
    oSource.AddVec3Param("u_Dir")->SetValue(oCVec3{0.0f, 1.0f, 0.0f});
    // Cleared before saving, so the raised flag after loading is set by the load and is not a
    // saved state.
    oSource.ClearValueFlags();
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    oCShaderParamSet oLoaded;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oLoaded));
    ASSERT_EQ(1u, oLoaded.GetCount());
    EXPECT_TRUE(oLoaded.GetParams()[0]->m_bValueSet);
    EXPECT_EQ("[0|1|0]", ParamText(*oLoaded.GetParams()[0]));
}

// --- Arrays -------------------------------------------------------------------

TEST(oShaderParamArray, NewArrayWritesOnlyBrackets)
{
    oCShaderParamSet oSet;
    oCFloatArrayShaderParam* pArray = oSet.AddFloatArrayParam("u_K", 4);
    // The element count is the fixed capacity, 4 here, while the text shows only the used
    // elements, of which a new array has none.
    EXPECT_EQ(4u, pArray->GetCount());
    EXPECT_EQ("[]", ParamText(*pArray));
    EXPECT_EQ(41875461u, pArray->GetClassId());
}

TEST(oShaderParamArray, SetValuesSetsTheUsedCountAndKeepsTheRest)
{
    oCShaderParamSet oSet;
    oCFloatArrayShaderParam* pArray = oSet.AddFloatArrayParam("u_K", 4);
    const float afValues[] = {1.0f, 2.5f};
    pArray->SetValues(afValues, 2);
    EXPECT_EQ("[1, 2.5]", ParamText(*pArray));
    EXPECT_EQ(2u, pArray->GetUsedCount());
    // Index 2 is past the used count but within the four elements, so it can be read and still
    // holds its default.
    EXPECT_EQ(0.0f, pArray->GetAt(2));

    oCVec3ArrayShaderParam* pVectors = oSet.AddVec3ArrayParam("u_V", 3);
    const oCVec3 av3[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    pVectors->SetValues(av3, 3);
    const oCVec3 v3One[] = {{9, 9, 9}};
    // Writing one value lowers the used count from 3 to 1. Element 1 keeps its old {2, 2, 2} in
    // storage but disappears from the text.
    pVectors->SetValues(v3One, 1);
    EXPECT_EQ(1u, pVectors->GetUsedCount());
    EXPECT_EQ(2.0f, pVectors->GetAt(1).m_fX);
    EXPECT_EQ("[[9|9|9]]", ParamText(*pVectors));
}

TEST(oShaderParamArray, WritesPastTheElementCountAreDropped)
{
    oCShaderParamSet oSet;
    oCVec4ArrayShaderParam* pArray = oSet.AddVec4ArrayParam("u_L", 2);
    const oCVec4 av4[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}};
    // Four values for two elements: the first two are stored, the rest are dropped and the array
    // does not grow.
    pArray->SetValues(av4, 4);
    EXPECT_EQ(2u, pArray->GetUsedCount());
    EXPECT_EQ(2u, pArray->m_vValues.Count());
    pArray->m_bValueSet = false;
    // Index 2 is the first one outside. The write is refused with false, and neither the flag nor
    // the used count may change.
    EXPECT_FALSE(pArray->SetAt(2, av4[3]));
    EXPECT_FALSE(pArray->m_bValueSet);
    EXPECT_EQ(2u, pArray->GetUsedCount());

    oCTVector<float> vMany;
    for (int i = 0; i < 10; ++i)
        vMany.Add(float(i));
    oSet.AddFloatArrayParam("u_F", 3);
    // Setting by name succeeds even though only 3 of the 10 values fit, so true does not mean that
    // everything was stored.
    EXPECT_TRUE(oSet.SetFloatArrayParam("u_F", vMany));
    EXPECT_EQ("[0, 1, 2]", ParamText(*oSet.FindParam("u_F")));
}

// The used count becomes the highest written index plus one: index 1 gives 2 and index 5 gives 6.
// Elements 2 to 4 then count as used although nobody wrote them.
TEST(oShaderParamArray, SetAtRaisesTheUsedCount)
{
    oCShaderParamSet oSet;
    oCVec4ArrayShaderParam* pArray = oSet.AddVec4ArrayParam("u_L", 8);
    pArray->SetAt(1, oCVec4{1, 1, 1, 1});
    EXPECT_EQ(2u, pArray->GetUsedCount());
    EXPECT_TRUE(pArray->SetAt(5, oCVec4{5, 5, 5, 5}));
    EXPECT_EQ(6u, pArray->GetUsedCount());
    EXPECT_TRUE(pArray->m_bValueSet);
}

// Resetting an array restores its elements and sets the used count to 0 but leaves the flag down,
// unlike ResetValue on a single matrix. Code that needs the upload has to raise the flag itself.
TEST(oShaderParamArray, ResetMakesIdentitiesAndKeepsTheFlag)
{
    oCShaderParamSet oSet;
    oCMatrix4ArrayShaderParam* pArray = oSet.AddMatrix4ArrayParam("u_Bones", 2);
    oCMatrix4 m4;
    m4.m_afValues[3] = 7.0f;
    pArray->SetValues(&m4, 1);
    pArray->m_bValueSet = false;
    pArray->ResetValue();
    EXPECT_EQ(0u, pArray->GetUsedCount());
    EXPECT_FALSE(pArray->m_bValueSet);
    EXPECT_EQ(0, std::memcmp(oCMatrix4().m_afValues, pArray->GetAt(0).m_afValues, sizeof(m4.m_afValues)));
}

// A single array parameter makes saving the whole set fail, so callers must check the result
// before using the bytes.
TEST(oShaderParamArray, RefusesTheSerializer)
{
    oCShaderParamSet oSet;
    oSet.AddIntArrayParam("u_I", 2);
    oCTVector<std::uint8_t> vBytes;
    EXPECT_FALSE(SaveToBinaryBuffer(&oSet, vBytes));
}
