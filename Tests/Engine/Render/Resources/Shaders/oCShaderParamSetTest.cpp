/*
 * Checks the shader parameter set and the types built around it: its hash index, typed access,
 * saving, copying, the parameter blocs and the holders that write straight to one parameter. A set
 * keeps its parameters in the order they were added and finds them through a separate index sorted
 * by hash. Adding or loading makes that index stale, and the next lookup rebuilds it. Each
 * parameter also carries a flag saying that its value was set, and many checks here follow that
 * flag as well as the value.
 */
#include "Engine/Render/Resources/Shaders/oCShaderParamBloc.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamHolder.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"

#include "Common/Files/oObjectLoadSave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A parameter whose key holds the given hash, whatever its name.
oIShaderParam* ParamWithHash(oCShaderParamSet& a_rSet, const char* a_pName, std::uint32_t a_uHash)
{
    oCFloatShaderParam* pParam = oCFloatShaderParam::Create();
    oCHashId oKey;
    oKey.SetHashAndName(a_uHash, oSStringRef(a_pName));
    // The key is given by hand, so that several names can share one hash, which real names would
    // seldom do.
    pParam->SetKey(oKey);
    a_rSet.AddParam(pParam);
    return pParam;
}
} // namespace

TEST(oCShaderParamSet, IndexKeepsListOrderForEqualHashes)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uHash;
    };
    // Grouped by hash: g has 0; b and e have 10; a, c and f have 50; d has the largest. Within a
    // group the order of adding must survive, so the sort has to be stable.
    const oSCase aCases[] = {{"a", 50}, {"b", 10}, {"c", 50}, {"d", 0xF0000000u}, {"e", 10}, {"f", 50}, {"g", 0}};
    oCShaderParamSet oSet;
    for (const oSCase& rCase : aCases)
        ParamWithHash(oSet, rCase.m_pName, rCase.m_uHash);
    oSet.RebuildIndex();
    const char* aExpected[] = {"g", "b", "e", "a", "c", "f", "d"};
    ASSERT_EQ(7u, oSet.GetIndex().Count());
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_STREQ(aExpected[i], oSet.GetIndex()[i].m_pParam->GetKey().GetNameString().GetText()) << i;
    // The high hash sorts last as an unsigned number.
    EXPECT_EQ(0xF0000000u, oSet.GetIndex()[6].m_uKey);
}

TEST(oCShaderParamSet, SameNameTwiceKeepsBothAndLinearFindsTheFirst)
{
    oCShaderParamSet oSet;
    oIShaderParam* pFirst = oSet.AddFloatParam("u_X");
    oIShaderParam* pSecond = oSet.AddFloatParam("u_X");
    EXPECT_EQ(2u, oSet.GetCount());
    EXPECT_EQ(pFirst, oSet.FindParamLinear("u_X"));
    // With two equal names the indexed lookup may answer either one. The call also builds the
    // index that the last check reads.
    oIShaderParam* pFound = oSet.FindParam("u_X");
    EXPECT_TRUE(pFound == pFirst || pFound == pSecond);
    EXPECT_EQ(pFirst, oSet.GetIndex()[0].m_pParam);
}

TEST(oCShaderParamSet, LookupRebuildsTheIndexLazily)
{
    oCShaderParamSet oSet;
    EXPECT_EQ(nullptr, oSet.FindParam("u_A"));
    // A lookup that finds nothing, even in an empty set, still leaves a valid index behind.
    EXPECT_TRUE(oSet.IsIndexValid());
    oCIntShaderParam* pParam = oSet.AddIntParam("u_A");
    EXPECT_FALSE(oSet.IsIndexValid());
    EXPECT_EQ(pParam, oSet.FindParam("u_A"));
    EXPECT_EQ(nullptr, oSet.FindParam("u_B"));
}

// Every typed setter against parameters of every kind: only the matching
// kind is written; a mismatch answers false and leaves the bytes alone.
TEST(oCShaderParamSet, TypedSettersWriteOnlyTheirKind)
{
    using oFnSet = bool (*)(oCShaderParamSet&);
    struct oSSetter
    {
        const char* m_pName;
        std::uint32_t m_uClassId;
        oFnSet m_pfnSet;
    };
    // The values written differ from those of a new parameter, so that a successful write always
    // shows in the parameter's text.
    static const oSSetter s_aSetters[] = {
        {"float", oCFloatShaderParam::ClassId, [](oCShaderParamSet& s) { return s.SetFloatParam("p", 3.0f); }},
        {"int", oCIntShaderParam::ClassId, [](oCShaderParamSet& s) { return s.SetIntParam("p", 3); }},
        {"bool", oCBoolShaderParam::ClassId, [](oCShaderParamSet& s) { return s.SetBoolParam("p", true); }},
        {"vec2", oCVec2ShaderParam::ClassId, [](oCShaderParamSet& s) { return s.SetVec2Param("p", oCVec2{3, 3}); }},
        {"vec3", oCVec3ShaderParam::ClassId, [](oCShaderParamSet& s) { return s.SetVec3Param("p", oCVec3{3, 3, 3}); }},
        {"vec4", oCVec4ShaderParam::ClassId, [](oCShaderParamSet& s) { return s.SetVec4Param("p", 3, 3, 3, 3); }},
        {"matrix", oCMatrix4ShaderParam::ClassId,
         [](oCShaderParamSet& s)
         {
             oCMatrix4 m4;
             m4.m_afValues[1] = 3.0f;
             return s.SetMatrix4Param("p", m4);
         }},
    };
    using oFnAdd = oIShaderParam* (*)(oCShaderParamSet&);
    // Eight kinds against seven setters make 56 pairs. The float array has no setter in the table,
    // so all seven must refuse it; an array of one element does not pass as a float.
    static const oFnAdd s_aAdds[] = {
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddFloatParam("p"); },
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddIntParam("p"); },
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddBoolParam("p"); },
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddVec2Param("p"); },
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddVec3Param("p"); },
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddVec4Param("p"); },
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddMatrix4Param("p"); },
        [](oCShaderParamSet& s) -> oIShaderParam* { return s.AddFloatArrayParam("p", 1); },
    };
    for (const oSSetter& rSetter : s_aSetters)
        for (const oFnAdd pfnAdd : s_aAdds)
        {
            // A new set for each pair, so the value and the flag start untouched.
            oCShaderParamSet oSet;
            oIShaderParam* pParam = pfnAdd(oSet);
            oCString sBefore;
            pParam->ValueToText(sBefore);
            const bool bMatch = pParam->GetClassId() == rSetter.m_uClassId;
            SCOPED_TRACE(std::string(rSetter.m_pName) + " into " + pParam->GetMetaClass()->GetNameText());
            EXPECT_EQ(bMatch, rSetter.m_pfnSet(oSet));
            // The flag must follow the result too: a refused write that raised it would mark a
            // value nobody set.
            EXPECT_EQ(bMatch, pParam->m_bValueSet);
            oCString sAfter;
            pParam->ValueToText(sAfter);
            // The text stays the same exactly when the kinds differ.
            EXPECT_EQ(!bMatch, std::string(sBefore.GetText()) == sAfter.GetText());
        }
    // A missing name is refused in the same way as a wrong kind, and no parameter is created for
    // it.
    oCShaderParamSet oEmpty;
    EXPECT_FALSE(oEmpty.SetFloatParam("p", 1.0f));
}

TEST(oCShaderParamSet, LoadReplacesTheContentAndInvalidatesTheIndex)
{
    oCShaderParamSet oSource;
    oSource.AddFloatParam("u_A")->SetValue(2.0f);
    oSource.AddIntParam("u_B")->SetValue(4);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));

    oCShaderParamSet oTarget;
    oTarget.AddVec3Param("u_Old");
    // This lookup builds the index first; otherwise the later check for a stale index would prove
    // nothing about the load.
    EXPECT_NE(nullptr, oTarget.FindParam("u_Old"));
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oTarget));
    EXPECT_EQ(2u, oTarget.GetCount());
    // An index kept across the load would still point at the parameters that were replaced.
    EXPECT_FALSE(oTarget.IsIndexValid());
    EXPECT_EQ(nullptr, oTarget.FindParam("u_Old"));
    ASSERT_NE(nullptr, oTarget.FindParam("u_B"));
    EXPECT_EQ(4, static_cast<oCIntShaderParam*>(oTarget.FindParam("u_B"))->GetValue());
}

TEST(oCShaderParamSet, FailedLoadKeepsNoEmptySlots)
{
    oCShaderParamSet oSource;
    for (int i = 0; i < 4; ++i)
        oSource.AddFloatParam(oCHashId(oSStringRef(std::to_string(i).c_str())))->SetValue(float(i));
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    // Every cut of the file: whatever the load answers, the set holds only
    // parameters, all usable.
    for (std::uint32_t uCut = 1; uCut < vBytes.Count(); uCut += 3)
    {
        oCTVector<std::uint8_t> vCut;
        // Keeps the first uCut bytes, with lengths 1, 4, 7 and so on, always shorter than the full
        // buffer.
        vCut.InsertCopies(0, vBytes.Data(), uCut);
        oCShaderParamSet oTarget;
        // The answer is ignored on purpose, as a cut may or may not be reported; only the state of
        // the set matters.
        LoadFromBinaryBuffer(vCut, &oTarget);
        for (oIShaderParam* pParam : oTarget.GetParams())
        {
            ASSERT_NE(nullptr, pParam) << uCut;
            oCString sText;
            pParam->ValueToText(sText);
        }
        // Makes the set build its index over whatever was loaded, which would trip on an empty
        // slot.
        oTarget.FindParam("0");
    }
}

TEST(oCShaderParamSet, CopyFromClonesValuesFlagsAndArrays)
{
    oCShaderParamSet oSource;
    // Never given a value, yet its copy must come out flagged as set.
    oSource.AddFloatParam("u_Never");
    oSource.AddVec2Param("u_Set")->SetValue(oCVec2{1.0f, 2.0f});
    oCFloatArrayShaderParam* pArray = oSource.AddFloatArrayParam("u_Arr", 3);
    const float afValues[] = {4.0f, 5.0f};
    // Fills two of the three elements, so the capacity and the used count differ and both must be
    // copied.
    pArray->SetValues(afValues, 2);
    // The location belongs to the source's own binding; the copy starts again at 0.
    pArray->m_uBoundLocation = 7;

    oCShaderParamSet oCopy;
    oCopy.AddIntParam("u_Gone");
    oCopy.CopyFrom(oSource);
    ASSERT_EQ(3u, oCopy.GetCount());
    for (oIShaderParam* pParam : oCopy.GetParams())
    {
        EXPECT_TRUE(pParam->m_bValueSet);
        EXPECT_EQ(0u, pParam->m_uBoundLocation);
    }
    EXPECT_EQ(nullptr, oCopy.FindParam("u_Gone"));
    oIShaderParam* pCopied = oCopy.FindParam("u_Arr");
    ASSERT_NE(nullptr, pCopied);
    ASSERT_EQ(oCFloatArrayShaderParam::ClassId, pCopied->GetClassId());
    auto* pArrayCopy = static_cast<oCFloatArrayShaderParam*>(pCopied);
    // The copy is a separate object, so later writes to one set do not reach the other.
    EXPECT_NE(pArray, pArrayCopy);
    EXPECT_EQ(3u, pArrayCopy->GetCount());
    EXPECT_EQ(2u, pArrayCopy->GetUsedCount());
    EXPECT_EQ(5.0f, pArrayCopy->GetAt(1));
}

TEST(oCShaderParamSet, ClearValueFlagsAndResetValues)
{
    oCShaderParamSet oSet;
    oSet.AddFloatParam("a")->SetValue(2.0f);
    oSet.AddBoolParam("b")->SetValue(true);
    oSet.ClearValueFlags();
    for (oIShaderParam* pParam : oSet.GetParams())
        EXPECT_FALSE(pParam->m_bValueSet);
    oSet.ResetValues();
    // Resetting counts as a write: it puts the default back and raises the flag that was just
    // cleared.
    EXPECT_TRUE(oSet.GetParams()[0]->m_bValueSet);
    EXPECT_EQ(0.0f, static_cast<oCFloatShaderParam*>(oSet.GetParams()[0])->GetValue());
    EXPECT_FALSE(static_cast<oCBoolShaderParam*>(oSet.GetParams()[1])->GetValue());
}

// --- Blocs --------------------------------------------------------------------

TEST(oCShaderParamBloc, RegistrySortsByKeyAndCountsSlots)
{
    oCShaderParamBlocRegistry oRegistry;
    oCShaderParamBlocDef* pB = oRegistry.CreateDef("B", 200);
    oCShaderParamBlocDef* pA = oRegistry.CreateDef("A", 100);
    oCShaderParamBlocDef* pC = oRegistry.CreateDef("C", 0xFFFFFFF0u);
    // Slots follow the order of creation, not the keys: B gets 0 although A has the smaller key.
    EXPECT_EQ(0u, pB->m_uSlot);
    EXPECT_EQ(1u, pA->m_uSlot);
    EXPECT_EQ(2u, pC->m_uSlot);
    EXPECT_EQ(pA, oRegistry.FindDef(100));
    EXPECT_EQ(pB, oRegistry.FindDef(200));
    // A key above the signed range must still be found, so keys have to be compared as unsigned
    // numbers.
    EXPECT_EQ(pC, oRegistry.FindDef(0xFFFFFFF0u));
    // Lies between keys 100 and 200; the search must answer null, not a neighbour.
    EXPECT_EQ(nullptr, oRegistry.FindDef(150));
    EXPECT_STREQ("A", pA->m_sBlocName.GetText());
}

TEST(oCShaderParamBloc, DefinitionSavesOnlyItsParameters)
{
    oCShaderParamBlocRegistry oRegistry;
    oCShaderParamBlocDef* pDef = oRegistry.CreateDef("Fog", 42);
    pDef->m_oParams.AddFloatParam("u_FogStart")->SetValue(3.0f);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pDef, vBytes));
    oCShaderParamBlocDef oLoaded;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oLoaded));
    // Key 42 and the name are not in the saved data, so a loaded definition has to be given its
    // identity again by other means.
    EXPECT_EQ(0u, oLoaded.m_uKey);
    EXPECT_EQ(0u, oLoaded.m_uSlot);
    EXPECT_TRUE(oLoaded.m_sBlocName.IsEmpty());
    ASSERT_EQ(1u, oLoaded.m_oParams.GetCount());
    EXPECT_EQ(3.0f, static_cast<oCFloatShaderParam*>(oLoaded.m_oParams.GetParams()[0])->GetValue());
}

TEST(oCShaderParamSetEx, BlocValuesCopyDefaultsAndMergeHashesOnce)
{
    oCShaderParamBlocRegistry oRegistry;
    oCShaderParamBlocDef* pDef = oRegistry.CreateDef("Bloom", 7);
    pDef->m_oParams.AddFloatParam("u_Strength");
    pDef->m_oParams.AddVec3Param("u_Tint");

    oCShaderParamSetEx oSet;
    oCShaderParamBlocValues* pFirst = oSet.CreateBlocValues(*pDef);
    oCShaderParamBlocValues* pSecond = oSet.CreateBlocValues(*pDef);
    EXPECT_EQ(2u, oSet.GetBlocValues().Count());
    // Two copies of a definition with two parameters bring four hashes, but each distinct one is
    // kept once, in ascending order.
    EXPECT_EQ(2u, oSet.GetBlocParamHashes().Count());
    EXPECT_LT(oSet.GetBlocParamHashes()[0], oSet.GetBlocParamHashes()[1]);
    EXPECT_TRUE(oSet.HasBlocParam(oCHashId("u_Tint").GetHash()));
    EXPECT_FALSE(oSet.HasBlocParam(oCHashId("u_Other").GetHash()));
    // The values take over the key and the slot but no pointer to the definition, whose reference
    // count stays at 0 below.
    EXPECT_EQ(nullptr, pFirst->m_pDef.Get());
    EXPECT_EQ(7u, pSecond->m_uKey);
    EXPECT_EQ(pDef->m_uSlot, pSecond->m_uSlot);
    for (oIShaderParam* pParam : pFirst->m_oParams.GetParams())
        EXPECT_TRUE(pParam->m_bValueSet);
    EXPECT_EQ(0, pDef->GetRefCount());

    EXPECT_FALSE(pFirst->m_bChanged);
    // Asking for the parameters through EditParams is what marks the values as changed;
    // ClearChanged lowers the mark and stores the stamp it is given.
    pFirst->EditParams().SetFloatParam("u_Strength", 2.0f);
    EXPECT_TRUE(pFirst->m_bChanged);
    pFirst->ClearChanged(12);
    EXPECT_FALSE(pFirst->m_bChanged);
    EXPECT_EQ(12u, pFirst->m_uStamp);

    oSet.ClearBlocValues();
    EXPECT_TRUE(oSet.GetBlocValues().IsEmpty());
    EXPECT_TRUE(oSet.GetBlocParamHashes().IsEmpty());
}

TEST(oCShaderParamSetEx, SavesOnlyItsOwnParameters)
{
    oCShaderParamBlocRegistry oRegistry;
    oCShaderParamBlocDef* pDef = oRegistry.CreateDef("Bloc", 1);
    pDef->m_oParams.AddFloatParam("u_InBloc");
    oCShaderParamSetEx oSet;
    oSet.AddIntParam("u_Own");
    // Bloc values live beside the set's own parameters and are left out of the save, so only u_Own
    // comes back.
    oSet.CreateBlocValues(*pDef);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSet, vBytes));
    oCShaderParamSetEx oLoaded;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oLoaded));
    EXPECT_EQ(1u, oLoaded.GetCount());
    EXPECT_TRUE(oLoaded.GetBlocValues().IsEmpty());
}

// --- Holders ------------------------------------------------------------------

TEST(oCShaderParamHolder, WritesThroughWithoutLookups)
{
    oCShaderParamSet oSet;
    oCFloatShaderParamHolder oUnbound;
    // Without a bound parameter the write does nothing, and it does not create one either.
    oUnbound.SetValue(1.0f);
    EXPECT_EQ(nullptr, oUnbound.m_pParam);

    oCMatrix4ShaderParamHolder oMatrix;
    // Binding adds the parameter to the set and writes the initial value, which already raises its
    // flag.
    oMatrix.Bind(oSet, "u_World", oCMatrix4());
    ASSERT_NE(nullptr, oMatrix.m_pParam);
    EXPECT_TRUE(oMatrix.m_pParam->m_bValueSet);

    {
        oCVec2ShaderParamHolder oVec;
        oVec.Bind(oSet, "u_Offset", oCVec2{1.0f, 2.0f});
        // Lowered by hand, because Bind had raised it; only then does the later check show that
        // SetValue raises it.
        oVec.m_pParam->m_bValueSet = false;
        oVec.SetValue(oCVec2{3.0f, 4.0f});
    }
    // The holder is gone; its parameter stays with its last value.
    oIShaderParam* pOffset = oSet.FindParam("u_Offset");
    ASSERT_NE(nullptr, pOffset);
    EXPECT_TRUE(pOffset->m_bValueSet);
    EXPECT_EQ(4.0f, static_cast<oCVec2ShaderParam*>(pOffset)->GetValue().m_fY);

    oCFloatShaderParamHolder oTwice;
    // The name already belongs to a vec2 parameter. Binding a float adds a new one instead of
    // reusing it, so the set holds u_World and two named u_Offset.
    oTwice.Bind(oSet, "u_Offset", 0.0f);
    EXPECT_EQ(3u, oSet.GetCount());
}
