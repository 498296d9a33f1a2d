// The reflected members of the animatic classes, one row per member as the
// classes list them: kind, name, identifier, value type, label (given, or
// derived from the name), minimum, unit; and the minimum applied through
// the reflection write path.

#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaLabels.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimaticsGroupProbabilities.h"
#include "Engine/Animation/oCAnimaticsSet.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace oAnimaticMembersTest
{
// Not a number stands for "no minimum", because 0 is a real one, used by the probability row. It
// equals nothing, not even itself, so it has to be tested with isnan.
constexpr float NoMinimum = std::numeric_limits<float>::quiet_NaN();

// Wraps the lookup in a plain function whose address can stand in the table. The meta type is then
// asked for when a test runs and not while the table is being initialised.
template <class T> oIMetaType* TypeOf()
{
    return oGetValueMetaType<T>();
}

// One expected member. The table keeps the rows of a class in the order in which the class
// registers them, since the test compares them by position.
struct oSMemberRow
{
    const char* m_szClass;
    bool m_bProperty;
    const char* m_szName;
    std::uint32_t m_uId;
    oIMetaType* (*m_pfnType)();
    // Null: derived from the name.
    const char* m_szLabel;
    // Either NoMinimum or the lowest value the member accepts, the value itself included.
    float m_fMinimum;
    const char* m_szUnitCategory;
    const char* m_szUnitSymbol;
};

// In registration order within each class.
const oSMemberRow s_aRows[] = {
    {"oCAnimatic", false, "m_fPlaySpeed", oCAnimatic::PlaySpeedMemberId, &TypeOf<float>, nullptr, 0.01f,
     "Ratio", "x"},
    {"oCAnimatic", false, "m_bRevertAnimation", oCAnimatic::RevertAnimationMemberId, &TypeOf<bool>, nullptr,
     NoMinimum, nullptr, nullptr},
    {"oCAnimatic", false, "m_oCinematic", oCAnimatic::CinematicMemberId, &TypeOf<oCCinematic>, nullptr,
     NoMinimum, nullptr, nullptr},
    {"oCAlternateAnimatic", true, "_Ui_GetDefaultProbability/_Ui_SetDefaultProbability",
     oCAlternateAnimatic::DefaultProbabilityMemberId, &TypeOf<float>, "Probability", 0.0f, nullptr, nullptr},
    {"oCAnimaticsGroup", false, "m_fBlendInDuration", oCAnimaticsGroup::BlendInDurationMemberId,
     &TypeOf<float>, nullptr, NoMinimum, "Duration", "s"},
    {"oCAnimaticsGroup", false, "m_vpAlternates", oCAnimaticsGroup::AlternatesMemberId,
     &TypeOf<oCTVector<oCAlternateAnimatic*>>, nullptr, NoMinimum, nullptr, nullptr},
    {"oCAnimaticsSet", false, "m_vpInternalGroups", oCAnimaticsSet::InternalGroupsMemberId,
     &TypeOf<oCTVector<oCAnimaticsGroup*>>, "Internal groups", NoMinimum, nullptr, nullptr},
    {"oCAnimaticsGroupProbabilities", false, "m_vfValues", oCAnimaticsGroupProbabilities::ValuesMemberId,
     &TypeOf<oCTVector<float>>, "Probabilities", NoMinimum, nullptr, nullptr},
};

// Finds one of the six classes by its registered name, so the check also covers the name. Returns
// null for any other name, and the caller has to test for it.
oIMetaClass* ClassNamed(const char* a_szName)
{
    for (oIMetaClass* pClass : {oCAnimatic::GetStaticMetaClass(), oCAlternateAnimatic::GetStaticMetaClass(),
                                oCAnimaticsGroup::GetStaticMetaClass(), oCAnimaticsSet::GetStaticMetaClass(),
                                oCAnimaticsGroupProbabilities::GetStaticMetaClass(),
                                oCExternalAnimaticsGroup::GetStaticMetaClass()})
        if (std::string(pClass->GetNameText()) == a_szName)
            return pClass;
    return nullptr;
}

// The class's own members: attributes, then properties.
std::vector<oIMetaField*> OwnFields(oIMetaClass* a_pClass)
{
    // Attributes come before properties whatever their order in the class, so rows for a class
    // with both would have to be sorted the same way.
    std::vector<oIMetaField*> vFields;
    for (oIMetaAttribute* pAttribute : a_pClass->GetAttributes())
        vFields.push_back(pAttribute);
    for (oIMetaProperty* pProperty : a_pClass->GetProperties())
        vFields.push_back(pProperty);
    return vFields;
}

// A float written through the member's constrained path, read back.
float WrittenThrough(oIMetaField* a_pField, void* a_pObject, float a_fValue)
{
    oCVariant oValue;
    oValue.Set(&a_fValue, oGetValueMetaType<float>(), false);
    // Writes through the constrained path and then reads the member back, so the result is what
    // the object now holds and not what was passed in.
    a_pField->SetValueConstrained(a_pObject, oValue, -1, 0);
    oCVariant oRead;
    a_pField->GetValue(a_pObject, oRead, -1, 0);
    // Reads the stored value as a float without checking its type, so this helper is only for
    // members of type float.
    return *static_cast<const float*>(oRead.GetValue());
}
} // namespace oAnimaticMembersTest

using oAnimaticMembersTest::s_aRows;

TEST(oAnimaticMembers, EachClassRegistersExactlyItsRows)
{
    for (const char* szClass : {"oCAnimatic", "oCAlternateAnimatic", "oCAnimaticsGroup", "oCAnimaticsSet",
                                "oCAnimaticsGroupProbabilities", "oCExternalAnimaticsGroup"})
    {
        SCOPED_TRACE(szClass);
        oIMetaClass* pClass = oAnimaticMembersTest::ClassNamed(szClass);
        ASSERT_NE(pClass, nullptr);
        // Gathers the rows of this class in table order. "oCExternalAnimaticsGroup" has none,
        // which makes the count below demand that it registers no members of its own.
        std::vector<const oAnimaticMembersTest::oSMemberRow*> vRows;
        for (const auto& rRow : s_aRows)
            if (std::string(rRow.m_szClass) == szClass)
                vRows.push_back(&rRow);
        const std::vector<oIMetaField*> vFields = oAnimaticMembersTest::OwnFields(pClass);
        // Fatal on purpose: the loop uses one index for both lists and would run past the shorter
        // one if they differed.
        ASSERT_EQ(vFields.size(), vRows.size());
        for (std::size_t u = 0; u < vRows.size(); ++u)
        {
            const auto& rRow = *vRows[u];
            oIMetaField* pField = vFields[u];
            SCOPED_TRACE(rRow.m_szName);
            EXPECT_STREQ(pField->GetNameText(), rRow.m_szName);
            EXPECT_EQ(pField->GetId(), rRow.m_uId);
            EXPECT_EQ(pField->GetKind(),
                      rRow.m_bProperty ? oEMetaItemKind::Property : oEMetaItemKind::Attribute);
            ASSERT_NE(pField->GetValueType(), nullptr);
            EXPECT_EQ(pField->GetValueType(), rRow.m_pfnType());
            oCTString<char> sDerived;
            oDeriveAttributeLabel(oSStringRef(rRow.m_szName), sDerived);
            // A row without a label expects the one derived from the member's name, worked out by
            // the same function here. Rows such as "Probability" name a label that was given
            // explicitly.
            EXPECT_STREQ(pField->GetLabelText(), rRow.m_szLabel ? rRow.m_szLabel : sDerived.c_str());
            // A member with a minimum has exactly one constraint and a member without one has
            // none. Only the count is looked at here; the effect of the minimums is tested below
            // by writing.
            EXPECT_EQ(pField->GetConstraints().Count(), std::isnan(rRow.m_fMinimum) ? 0u : 1u);
            if (rRow.m_szUnitSymbol)
            {
                // Asked first, because if the member had no unit and the lookup found none either,
                // two null pointers would compare as equal. The comparison itself is by address,
                // so the member must point to the shared unit.
                ASSERT_NE(pField->m_pUnit, nullptr);
                EXPECT_EQ(pField->m_pUnit, oSUnit::Find(rRow.m_szUnitCategory, rRow.m_szUnitSymbol));
            }
            else
                EXPECT_EQ(pField->m_pUnit, nullptr);
        }
    }
}

// The minimums hold for values written through reflection.
TEST(oAnimaticMembers, MinimumsRaiseWrittenValues)
{
    oCAnimatic oAnimatic;
    auto* pSpeed = static_cast<oIMetaField*>(
        oCAnimatic::GetStaticMetaClass()->FindMemberById(oCAnimatic::PlaySpeedMemberId, true));
    ASSERT_NE(pSpeed, nullptr);
    // Values below 0.01, including zero and negatives, are raised to it rather than refused. 0.01
    // itself passes unchanged, and so does 2.5, as there is no upper limit in the way.
    const struct
    {
        float m_fIn;
        float m_fOut;
    } aSpeeds[] = {{0.0f, 0.01f}, {-3.0f, 0.01f}, {0.005f, 0.01f}, {0.01f, 0.01f}, {2.5f, 2.5f}};
    for (const auto& rCase : aSpeeds)
        EXPECT_EQ(oAnimaticMembersTest::WrittenThrough(pSpeed, &oAnimatic, rCase.m_fIn), rCase.m_fOut)
            << rCase.m_fIn;
    // The last case stays on the object, which shows that the writes reached the field itself.
    EXPECT_EQ(oAnimatic.m_fPlaySpeed, 2.5f);

    // The probability of an alternate is its group's default weight.
    oCAnimaticsGroup oGroup;
    // Two alternates in one group, so that each has its own entry in the group's weights and a
    // write to the wrong one can be seen.
    oCAlternateAnimatic* pFirst = oGroup.AddAlternate();
    oCAlternateAnimatic* pSecond = oGroup.AddAlternate();
    auto* pProbability = static_cast<oIMetaField*>(oCAlternateAnimatic::GetStaticMetaClass()->FindMemberById(
        oCAlternateAnimatic::DefaultProbabilityMemberId, true));
    ASSERT_NE(pProbability, nullptr);
    // The second alternate is written before the first, and -1 is raised to 0. The group's list
    // must then read 3 and 0: each write went to the entry at its alternate's position, not to the
    // order of writing.
    EXPECT_EQ(oAnimaticMembersTest::WrittenThrough(pProbability, pSecond, -1.0f), 0.0f);
    EXPECT_EQ(oAnimaticMembersTest::WrittenThrough(pProbability, pFirst, 3.0f), 3.0f);
    EXPECT_EQ(oGroup.m_vfDefaultProbabilities[0], 3.0f);
    EXPECT_EQ(oGroup.m_vfDefaultProbabilities[1], 0.0f);
}
