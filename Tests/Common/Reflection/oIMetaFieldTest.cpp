#include "MemberTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCTMaxMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
struct oSPlain
{
    float m_fA = 0.0f;
    float m_fB = 0.0f;
    float m_fC = 0.0f;
};

// Counts how constraints are reset and deleted.
class oCCountingConstraint : public oIMetaConstraint
{
public:
    oCCountingConstraint(int* a_piResets, int* a_piDeletes, bool a_bAnswer)
        : m_piResets(a_piResets), m_piDeletes(a_piDeletes), m_bAnswer(a_bAnswer)
    {
    }
    ~oCCountingConstraint() override { ++*m_piDeletes; }
    void Reset() override { ++*m_piResets; }
    bool Accepts(const void*) const override { return true; }
    bool Apply(oCVariant& a_rValue) override
    {
        a_rValue.As<float>() += 100.0f;
        return m_bAnswer;
    }
    void Describe(oCTString<char>&) const override {}

    int* m_piResets;
    int* m_piDeletes;
    bool m_bAnswer;
};

// A meta class of its own, so that members can be added and counted here.
struct oSScratchClass
{
    oSScratchClass() { m_pClass = oMetaNew<oCMetaClass>(); }
    ~oSScratchClass() { oMetaDelete(m_pClass); }
    oCTMetaAttribute<float>* Add(std::uint32_t a_uId, const oSStringRef& a_rName, std::uint32_t a_uOffset)
    {
        auto* pAttribute = oMetaNew<oCTMetaAttribute<float>>();
        oAddAttributeAt(m_pClass, pAttribute, a_uId, a_rName, a_uOffset);
        pAttribute->SetValueType(oGetValueMetaType<float>());
        return pAttribute;
    }
    oCMetaClass* m_pClass;
};

float oStored(oIMetaField* a_pField, float a_fIn)
{
    oSPlain oObject;
    a_pField->SetValueConstrained(&oObject, oCVariant(&a_fIn, oGetValueMetaType<float>()), -1, 0);
    return oObject.m_fA;
}
} // namespace

TEST(oIMetaField, AutomaticIdentifiersCountDownInRegistrationOrder)
{
    oSScratchClass oScratch;
    auto* pFirst = oScratch.Add(0, "m_fA", offsetof(oSPlain, m_fA));
    auto* pFixed = oScratch.Add(5, "m_fB", offsetof(oSPlain, m_fB));
    auto* pSecond = oScratch.Add(0, "m_fC", offsetof(oSPlain, m_fC));
    auto* pThird = oScratch.Add(0, "", 0);
    EXPECT_LT(static_cast<std::int32_t>(pFirst->GetId()), 0);
    EXPECT_EQ(pFixed->GetId(), 5u);
    EXPECT_EQ(pSecond->GetId(), pFirst->GetId() - 1);
    EXPECT_EQ(pThird->GetId(), pFirst->GetId() - 2);
    EXPECT_EQ(oTestText(pThird->GetName()), "<unnamed meta member>");
}

TEST(oIMetaField, SameIdentifierTwiceKeepsBothMembers)
{
    oSScratchClass oScratch;
    auto* pA = oScratch.Add(9, "m_fA", 0);
    auto* pB = oScratch.Add(9, "m_fB", 4);
    ASSERT_EQ(oScratch.m_pClass->GetAttributes().Count(), 2u);
    EXPECT_EQ(oScratch.m_pClass->GetAttributes()[0], pA);
    EXPECT_EQ(oScratch.m_pClass->GetAttributes()[1], pB);
}

TEST(oIMetaField, ConstraintsApplyInOrderSoTheLaterOneWins)
{
    oSScratchClass oScratch;
    auto* pMinMax = oScratch.Add(0, "m_fA", 0);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pMinMax, 0.0f);
    oAddMetaConstraint<oCTMaxMetaConstraint<float>>(pMinMax, 10.0f);
    EXPECT_EQ(oStored(pMinMax, 15.0f), 10.0f);
    EXPECT_EQ(oStored(pMinMax, -4.0f), 0.0f);

    auto* pCrossed = oScratch.Add(0, "m_fB", 0);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pCrossed, 10.0f);
    oAddMetaConstraint<oCTMaxMetaConstraint<float>>(pCrossed, 0.0f);
    for (float fIn : {-5.0f, 5.0f, 50.0f})
        EXPECT_EQ(oStored(pCrossed, fIn), 0.0f) << fIn;
}

TEST(oIMetaField, AFalseAnswerStopsTheConstraintsButTheValueIsStored)
{
    int iResets = 0, iDeletes = 0;
    oSScratchClass oScratch;
    auto* pField = oScratch.Add(0, "m_fA", 0);
    pField->AddConstraint(oMetaNew<oCCountingConstraint>(&iResets, &iDeletes, false));
    pField->AddConstraint(oMetaNew<oCCountingConstraint>(&iResets, &iDeletes, true));
    EXPECT_EQ(oStored(pField, 1.0f), 101.0f);
}

TEST(oIMetaField, ResetResetsAndDeletesEveryConstraint)
{
    int iResets = 0, iDeletes = 0;
    oSScratchClass oScratch;
    auto* pField = oScratch.Add(0, "m_fA", 0);
    pField->AddConstraint(oMetaNew<oCCountingConstraint>(&iResets, &iDeletes, true));
    pField->AddConstraint(oMetaNew<oCCountingConstraint>(&iResets, &iDeletes, true));
    pField->Reset();
    EXPECT_EQ(iResets, 2);
    EXPECT_EQ(iDeletes, 2);
    EXPECT_EQ(pField->GetConstraints().Count(), 0u);
    EXPECT_EQ(oStored(pField, 1.0f), 1.0f);
}

TEST(oIMetaField, DestroyingTheFieldDeletesConstraintsWithoutReset)
{
    int iResets = 0, iDeletes = 0;
    {
        oSScratchClass oScratch;
        oScratch.Add(0, "m_fA", 0)->AddConstraint(oMetaNew<oCCountingConstraint>(&iResets, &iDeletes, true));
    }
    EXPECT_EQ(iDeletes, 1);
}

TEST(oIMetaField, WithoutConstraintsTheCallersVariantIsStoredDirectly)
{
    oCMemberTestShape oShape;
    // The variant member shows which variant its store received: an owned
    // copy would make the member own its value.
    oIMetaAttribute* pAny = oCMemberTestShape::GetStaticMetaClass()->FindAttributeById(oMemberTestIds::Any, false);
    ASSERT_EQ(pAny->GetConstraints().Count(), 0u);
    int iValue = 3;
    oCVariant oReferencing(&iValue, oGetValueMetaType<int>());
    pAny->SetValueConstrained(&oShape, oCVariant(&oReferencing, pAny->GetValueType()), -1, 0);
    EXPECT_EQ(oShape.m_oAny.GetValue(), &iValue);
}

TEST(oIMetaField, CategoryOpenedDuringRegistrationIsCopiedUntilTheNextOne)
{
    oSMetaRegistrationContext& rContext = oGetMetaRegistrationContext();
    oSScratchClass oScratch;
    auto* pBefore = oScratch.Add(0, "m_fA", 0);
    oOpenMetaCategory("Mesh generation");
    auto* pAfter = oScratch.Add(0, "m_fB", 0);
    auto* pStill = oScratch.Add(0, "m_fC", 0);
    rContext.Reset();
    EXPECT_EQ(oTestText(pBefore->m_sCategory), "");
    EXPECT_EQ(oTestText(pAfter->m_sCategory), "Mesh generation");
    EXPECT_EQ(oTestText(pStill->m_sCategory), "Mesh generation");
    EXPECT_EQ(oTestText(pStill->m_sSubCategory), "");
}
