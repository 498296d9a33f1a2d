#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntValueMixer.h"
#include "Engine/Entities/oCEntityCpntValueOperation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oOperationMixerTest
{
// The last values an output published, as text.
struct oSLast
{
    std::vector<std::string> m_vs;
    static void Hear(void* a_pThis, const oCEntityValueUnion& a_rValue)
    {
        oCString s;
        a_rValue.ToString(s);
        static_cast<oSLast*>(a_pThis)->m_vs.push_back(s.GetText());
    }
};
inline constexpr std::uint32_t Vec3Output = oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Vec3);
} // namespace oOperationMixerTest

using namespace oOperationMixerTest;

TEST(oEntityCpntValueOperate, TheFiveOperatorsOnMinusSeven)
{
    struct oSCase
    {
        std::uint32_t m_uOp;
        float m_fA, m_fB, m_fResult;
        std::int32_t m_iResult;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    for (const oSCase& r : {oSCase{0, -7, 3, -4, -4}, oSCase{1, -7, 3, -10, -10}, oSCase{2, -7, 3, -21, -21},
                            oSCase{3, -7, 3, -7.0f / 3.0f, -2}, oSCase{4, -7, 3, -1, -1}, oSCase{3, 7, 2, 3.5f, 3},
                            oSCase{3, -7, 2, -3.5f, -3},
                            // Divisors of 1e-7 or less give 0.
                            oSCase{3, 7, 1e-7f, 0, 0}, oSCase{4, 7, -1e-8f, 0, 0}, oSCase{3, 7, 0, 0, 0},
                            // An operator outside the five gives 0.
                            oSCase{5, 7, 2, 0, 0}, oSCase{0xFFFFFFFFu, 7, 2, 0, 0},
                            // Int results saturate; NaN gives 0.
                            oSCase{2, 1e10f, 1, 1e10f, 2147483647}, oSCase{2, -1e10f, 1, -1e10f, -2147483647 - 1}})
    {
        SCOPED_TRACE(std::to_string(r.m_uOp) + " " + std::to_string(r.m_fA) + " " + std::to_string(r.m_fB));
        const float f = oEntityCpntValueOperate(oSEntityCpntValueOperation(r.m_uOp), r.m_fA, r.m_fB);
        EXPECT_FLOAT_EQ(f, r.m_fResult);
        EXPECT_EQ(oEntityCpntSaturatingInt(f), r.m_iResult);
    }
    EXPECT_EQ(oEntityCpntSaturatingInt(fNaN), 0);
    EXPECT_EQ(oEntityCpntSaturatingInt(std::numeric_limits<float>::infinity()), 2147483647);
}

// The runtime: an Int operand read as float, a change recomputes while
// active only, both outputs in order.
TEST(oCEntityCpntValueOperation, RecomputesOnEachChangeWhileActive)
{
    oSFlowEntity o;
    o.AddConstant("A", oCEntityValueUnion(std::int32_t(-7)));
    auto* p = o.Add<oCEntityCpntValueOperationSettings>("Op");
    EXPECT_TRUE(p->m_bActivatedOnStart);
    p->m_eTypeA = 1;
    p->m_oValueA = ValuePicker("A", IntOutput, oCEntityValueUnion(std::int32_t(-7)));
    p->m_eOperation = oSEntityCpntValueOperation::Divide;
    p->m_oValueB.m_oDefaultValue.SetFloat(2.0f);
    p->m_bActivatedOnStart = false;
    o.Spawn();
    auto* pOp = o.Named<oCEntityCpntValueOperation>("Op");
    oSLast oFloat, oInt;
    pOp->GetOutput(oCEntityCpntValueOperation::FloatOutputId)->Add({&oFloat, &oSLast::Hear});
    pOp->GetOutput(oCEntityCpntValueOperation::IntOutputId)->Add({&oInt, &oSLast::Hear});
    pOp->RequestActivate();
    o.Push("A", oCEntityValueUnion(std::int32_t(9)));
    pOp->RequestDeactivate();
    o.Push("A", oCEntityValueUnion(std::int32_t(11)));
    EXPECT_EQ(oFloat.m_vs, (std::vector<std::string>{"-3.5", "4.5"}));
    EXPECT_EQ(oInt.m_vs, (std::vector<std::string>{"-3", "4"}));
}

// The mix of constant entries, by type and operation.
TEST(oCEntityCpntValueMixer, MixesByTypeAndOperation)
{
    struct oSEntry
    {
        float m_fWeight;
        oCEntityValueUnion m_oValue;
    };
    struct oSCase
    {
        std::uint32_t m_uType;
        oSEntityCpntValueMixerOperation m_eOp;
        std::vector<oSEntry> m_vEntries;
        std::string m_sMix;
    };
    auto F = [](float f) { return oCEntityValueUnion(f); };
    auto I = [](std::int32_t i) { return oCEntityValueUnion(i); };
    auto V = [](float x, float y, float z) {
        oCEntityValueUnion o;
        o.SetVec3(oCVec3(x, y, z));
        return o;
    };
    auto S = [](const oCEntityValueUnion& a_r) {
        oCString s;
        a_r.ToString(s);
        return std::string(s.GetText());
    };
    const oSCase aCases[] = {
        // No entries: the start values (the Int ones saturate).
        {0, oEMixerOperation_Add, {}, "0"},
        {0, oEMixerOperation_Multiply, {}, "1"},
        {0, oEMixerOperation_Average, {}, "0"},
        {0, oEMixerOperation_Min, {}, S(F(std::numeric_limits<float>::max()))},
        {0, oEMixerOperation_Max, {}, S(F(std::numeric_limits<float>::lowest()))},
        {1, oEMixerOperation_Min, {}, "2147483647"},
        {1, oEMixerOperation_Max, {}, "-2147483648"},
        // Weights scale; a weight of 0 contributes 0 to a sum and zeroes a product.
        {0, oEMixerOperation_Add, {{2, F(1.5f)}, {0, F(100)}}, "3"},
        {0, oEMixerOperation_Multiply, {{1, F(4)}, {0, F(100)}}, "0"},
        {0, oEMixerOperation_Min, {{1, F(4)}, {1, F(-2)}, {1, F(3)}}, "-2"},
        {0, oEMixerOperation_Max, {{1, F(4)}, {1, F(-2)}, {1, F(3)}}, "4"},
        // Int rounding: 1.5 down, 1.7 up, negative fractions down.
        {1, oEMixerOperation_Average, {{1, I(1)}, {1, I(2)}}, "1"},
        {1, oEMixerOperation_Add, {{0.85f, I(2)}}, "2"},
        {1, oEMixerOperation_Add, {{1.3f, I(-1)}}, "-2"},
        // Vec3: Min keeps the mix only when all three components are below.
        {3, oEMixerOperation_Min, {{1, V(0, 5, 0)}, {1, V(1, 1, 1)}}, S(V(1, 1, 1))},
        {3, oEMixerOperation_Max, {{1, V(2, 2, 2)}, {1, V(1, 1, 1)}}, S(V(2, 2, 2))},
        {3, oEMixerOperation_Average, {{1, V(1, 2, 3)}, {1, V(3, 2, 1)}}, S(V(2, 2, 2))},
        {3, oEMixerOperation_Multiply, {{1, V(1, 2, 3)}, {2, V(3, 2, 1)}}, S(V(6, 8, 6))},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(std::to_string(r.m_uType) + "/" + std::to_string(std::uint32_t(r.m_eOp)) + "/" +
                     std::to_string(r.m_vEntries.size()));
        oSFlowEntity o;
        auto* p = o.Add<oCEntityCpntValueMixerSettings>("Mix");
        p->m_eValueType = r.m_uType;
        p->m_eOperation = r.m_eOp;
        p->m_bActivatedOnStart = false;
        for (const oSEntry& e : r.m_vEntries)
        {
            oCMixerValue oEntry;
            oEntry.m_oWeight.m_oDefaultValue.SetFloat(e.m_fWeight);
            oEntry.m_oValue.m_oDefaultValue = e.m_oValue;
            p->m_vEntries.Add(oEntry);
        }
        p->SetOwner(p->GetOwner());
        o.Spawn();
        auto* pMix = o.Named<oCEntityCpntValueMixer>("Mix");
        oSLast oLast;
        pMix->GetOutput(oCEntityCpntValueMixer::ValueOutputId)->Add({&oLast, &oSLast::Hear});
        pMix->RequestActivate();
        ASSERT_EQ(oLast.m_vs.size(), 1u);
        EXPECT_EQ(oLast.m_vs[0], r.m_sMix);
    }
}

TEST(oCEntityCpntValueMixer, AWeightChangeRemixesWhileActiveOnly)
{
    oSFlowEntity o;
    o.AddConstant("W", oCEntityValueUnion(1.0f));
    auto* p = o.Add<oCEntityCpntValueMixerSettings>("Mix");
    p->m_bActivatedOnStart = false;
    oCMixerValue oEntry;
    oEntry.m_oWeight = ValuePicker("W", FloatOutput, oCEntityValueUnion(1.0f));
    oEntry.m_oValue.m_oDefaultValue.SetFloat(3.0f);
    p->m_vEntries.Add(oEntry);
    o.Spawn();
    auto* pMix = o.Named<oCEntityCpntValueMixer>("Mix");
    oSLast oLast;
    pMix->GetOutput(oCEntityCpntValueMixer::ValueOutputId)->Add({&oLast, &oSLast::Hear});
    pMix->RequestActivate();
    o.Push("W", oCEntityValueUnion(2.0f));
    pMix->RequestDeactivate();
    o.Push("W", oCEntityValueUnion(5.0f));
    EXPECT_EQ(oLast.m_vs, (std::vector<std::string>{"3", "6"}));
}

// Version 0 files: a Vec3 Add mixer whose entries store a bare weight
// before their value; and the owner keeps a stored weight of another type.
TEST(oCEntityCpntValueMixerSettings, OlderFilesAndStoredWeightsKeepTheirNumbers)
{
    oCEntityCpntValueMixerSettings oSaved;
    oSaved.m_eValueType = 0;
    oSaved.m_eOperation = oEMixerOperation_Max;
    oCMixerValue oEntry;
    oEntry.m_oValue.m_oDefaultValue.SetVec3(oCVec3(1, 2, 3));
    oSaved.m_vEntries.Add(oEntry);
    const std::string sText = SaveText(oSaved);
    oCEntityCpntValueMixerSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_eOperation, oEMixerOperation_Max);

    // Version 0: the mixer's type and operation absent, each entry a Float
    // then its value picker and no weight picker.
    const std::string sMixerId = "[" + std::to_string(oCEntityCpntValueMixerSettings::ClassId) + "](1.";
    const std::string sEntryId = "[" + std::to_string(oCMixerValue::ClassId) + "](1.";
    std::string sOld = Replaced(Replaced(sText, sMixerId + "1)", sMixerId + "0)"), sEntryId + "1)", sEntryId + "0)");
    // The entry's object: the value picker first, the weight picker after.
    const std::size_t uEntry = sOld.find("\nVector[0]=");
    ASSERT_NE(uEntry, std::string::npos) << sText;
    const std::size_t uBody = sOld.find("{\n", uEntry) + 2;
    sOld.insert(uBody, "f|(null)=0.25\n");
    // Drop the weight picker (the entry's last sub-object) and the mixer's
    // type and operation (its last two values).
    oCEntityCpntValueMixerSettings oV0;
    // Built by hand below: the loader must read the old entry layout.
    std::string sV0 = sOld;
    {
        // Remove the second "(null)=C" object of the entry (the weight).
        const std::size_t uFirst = sV0.find("(null)=C", uBody);
        std::size_t uSecond = sV0.find("(null)=C", uFirst + 1);
        // Skip objects nested in the first one.
        int iDepth = 0;
        for (std::size_t u = sV0.find('\n', uFirst) + 1; u < sV0.size();)
        {
            const std::size_t uEnd = sV0.find('\n', u);
            const std::string sLine = sV0.substr(u, uEnd - u);
            if (sLine == "{")
                ++iDepth;
            else if (sLine == "}" && --iDepth == 0)
            {
                uSecond = uEnd + 1;
                break;
            }
            u = uEnd + 1;
        }
        iDepth = 0;
        std::size_t uSecondEnd = uSecond;
        for (std::size_t u = sV0.find('\n', uSecond) + 1; u < sV0.size();)
        {
            const std::size_t uEnd = sV0.find('\n', u);
            const std::string sLine = sV0.substr(u, uEnd - u);
            if (sLine == "{")
                ++iDepth;
            else if (sLine == "}" && --iDepth == 0)
            {
                uSecondEnd = uEnd + 1;
                break;
            }
            u = uEnd + 1;
        }
        sV0.erase(uSecond, uSecondEnd - uSecond);
        sV0 = Replaced(sV0, "u|(null)=0\nu|(null)=4\n}\n", "}\n");
    }
    ASSERT_TRUE(LoadText(sV0, oV0)) << sV0;
    EXPECT_EQ(oV0.m_eValueType, 3u);
    EXPECT_EQ(oV0.m_eOperation, oEMixerOperation_Add);
    ASSERT_EQ(oV0.m_vEntries.Count(), 1u);
    EXPECT_EQ(oV0.m_vEntries[0].m_oWeight.m_oDefaultValue.AsFloat(), 0.25f);
    EXPECT_EQ(oV0.m_vEntries[0].m_oValue.m_oDefaultValue.AsVec3(), oCVec3(1, 2, 3));

    // A stored Int weight of 2 stays 2 (as a Float) when the owner is set.
    oCEntitySettings oTemplate;
    auto* p = static_cast<oCEntityCpntValueMixerSettings*>(
        oTemplate.AddCpntSettings(oTCreateSerializable<oCEntityCpntValueMixerSettings>()));
    ASSERT_NE(p, nullptr);
    oCMixerValue oIntWeight;
    oIntWeight.m_oWeight.m_oDefaultValue.SetInt(2);
    oIntWeight.m_oValue.m_oDefaultValue.SetInt(4);
    p->m_vEntries.Add(oIntWeight);
    p->SetOwner(&oTemplate);
    EXPECT_EQ(p->m_vEntries[0].m_oWeight.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
    EXPECT_EQ(p->m_vEntries[0].m_oWeight.m_oDefaultValue.AsFloat(), 2.0f);
    EXPECT_EQ(p->m_vEntries[0].m_oValue.m_oDefaultValue.AsFloat(), 4.0f);
}
