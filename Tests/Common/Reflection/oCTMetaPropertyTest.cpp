/*
 * Reads and writes properties of the test classes through variants: reading calls the getter and
 * fills the variant, writing hands the variant's value to the setter. Getters that return by value
 * or by const reference normally leave an owned copy, while the NameRef property makes the variant
 * refer to the object's own member. Index and context travel with each call; ordinary properties
 * ignore them, indexed ones use the index to pick an element, and free accessor functions receive
 * both. Several tests reuse one variant, so a read must release what an earlier read left there.
 */
#include "MemberTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCTFunctionsMetaProperty.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaAlloc.h"

#include <gtest/gtest.h>

namespace
{
// The check is not fatal: a miss is recorded with the identifier, and the null pointer still goes
// back to the caller.
oIMetaProperty* oShapeProperty(std::uint32_t a_uId)
{
    oIMetaProperty* pProperty = oCMemberTestShape::GetStaticMetaClass()->FindPropertyById(a_uId, false);
    EXPECT_NE(pProperty, nullptr) << a_uId;
    return pProperty;
}
} // namespace

TEST(oCTMetaProperty, RegistrationRecordsNameTypeFlagsAndLabel)
{
    oIMetaProperty* pSpeed = oShapeProperty(oMemberTestIds::Speed);
    // The registered name joins the names of getter and setter with a slash, while the label shown
    // to users is just the common part.
    EXPECT_EQ(oTestText(pSpeed->GetName()), "GetSpeed/UiSetSpeed");
    EXPECT_EQ(oTestText(pSpeed->GetLabel()), "Speed");
    EXPECT_EQ(oTestText(pSpeed->m_sCategory), "Accessors");
    EXPECT_EQ(pSpeed->GetKind(), oEMetaItemKind::Property);
    EXPECT_EQ(pSpeed->GetValueType(), oGetValueMetaType<float>());
    EXPECT_TRUE(pSpeed->HasFlag(oEMetaItemFlag::UiVisible));
    EXPECT_TRUE(pSpeed->HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_FALSE(pSpeed->HasFlag(oEMetaItemFlag::SavedById));
    EXPECT_TRUE(pSpeed->IsWritable());
    EXPECT_TRUE(pSpeed->HasGetter());
    EXPECT_TRUE(pSpeed->HasSetter());
    EXPECT_FALSE(pSpeed->IsArray());
    // -1 stands for "not an array". The question concerns the property and not an instance, so no
    // object is needed.
    EXPECT_EQ(pSpeed->GetArraySize(nullptr), -1);
    EXPECT_EQ(oShapeProperty(oMemberTestIds::Title)->GetValueType(), oGetValueMetaType<oCMemberTestString>());
}

TEST(oCTMetaProperty, ReadingGivesAnOwnedCopyAndReleasesThePreviousOne)
{
    oCMemberTestShape oShape;
    oShape.m_v3Center = oSMemberTestVec3(1.0f, 2.0f, 3.0f);
    oIMetaProperty* pCenter = oShapeProperty(oMemberTestIds::Center);
    oCVariant oValue;
    pCenter->GetValue(&oShape, oValue, -1, 0);
    ASSERT_TRUE(oValue.IsOwned());
    // The first copy is released (the leak checker reports it otherwise).
    pCenter->GetValue(&oShape, oValue, 5, 7);
    EXPECT_TRUE(oValue.IsOwned());
    EXPECT_EQ(oValue.As<oSMemberTestVec3>().m_fZ, 3.0f);
    // The change stays in the variant: 9 there, still 3 in the shape.
    oValue.As<oSMemberTestVec3>().m_fZ = 9.0f;
    EXPECT_EQ(oShape.m_v3Center.m_fZ, 3.0f);
}

TEST(oCTMetaProperty, ConstReferenceGetterStillCopies)
{
    oCMemberTestShape oShape;
    oShape.m_sTitle = oCMemberTestString::Format("%s", "title owned by the shape");
    oIMetaProperty* pTitle = oShapeProperty(oMemberTestIds::Title);
    oCVariant oValue;
    pTitle->GetValue(&oShape, oValue, -1, 0);
    ASSERT_TRUE(oValue.IsOwned());
    // A different address shows that the string was copied, although the getter itself returns a
    // reference to the member.
    EXPECT_NE(oValue.GetValue(), &oShape.m_sTitle);
    EXPECT_EQ(oTestText(oValue.As<oCMemberTestString>()), "title owned by the shape");
}

TEST(oCTMetaProperty, ConstReferenceGetterCopiesTheRunTimeClass)
{
    oCMemberTestOwner oOwner;
    oOwner.m_oChild.m_iDerivedValue = 31;
    // Picks the property by position, so this depends on the child being the first property
    // registered for the owner.
    oIMetaProperty* pChild = oCMemberTestOwner::GetStaticMetaClass()->GetProperties()[0];
    EXPECT_EQ(pChild->GetValueType(), oCMemberTestBase::GetStaticMetaClass());
    oCVariant oValue;
    pChild->GetValue(&oOwner, oValue, -1, 0);
    ASSERT_TRUE(oValue.IsOwned());
    // The property declares the base class, but the copy is made with the class of the actual
    // object. That keeps the derived value 31, which a copy made as the declared base would have
    // sliced off, and makes the downcast below valid.
    EXPECT_EQ(oValue.GetType(), oCMemberTestDerived::GetStaticMetaClass());
    EXPECT_EQ(static_cast<oCMemberTestDerived*>(oValue.GetValue())->m_iDerivedValue, 31);
}

TEST(oCTMetaProperty, WritingCallsTheSetterAndConstraintsApplyOnlyThroughTheConstrainedStore)
{
    oCMemberTestShape oShape;
    oIMetaProperty* pSpeed = oShapeProperty(oMemberTestIds::Speed);
    float fIn = -2.0f;
    const oCVariant oIn(&fIn, pSpeed->GetValueType());
    pSpeed->SetValueConstrained(&oShape, oIn, -1, 0);
    // The constraint raises -2 to 0 before the setter sees it. The plain store below passes -2 on
    // unchanged, and both stores go through the setter, hence two calls.
    EXPECT_EQ(oShape.m_fSpeed, 0.0f);
    pSpeed->SetValue(&oShape, oIn, 5, 7);
    EXPECT_EQ(oShape.m_fSpeed, -2.0f);
    EXPECT_EQ(oShape.m_iSetterCalls, 2);
    // The variant refers to this local, so constraining must not work in place on the caller's
    // value.
    EXPECT_EQ(fIn, -2.0f);
}

TEST(oCTMetaProperty, WritingBackWhatWasReadLeavesTheObjectUnchanged)
{
    oCMemberTestShape oShape;
    oShape.m_v3Center = oSMemberTestVec3(4.0f, 5.0f, 6.0f);
    oShape.m_sTitle = "Title";
    for (std::uint32_t uId : {oMemberTestIds::Center, oMemberTestIds::Title})
    {
        oIMetaProperty* pProperty = oShapeProperty(uId);
        oCVariant oValue;
        pProperty->GetValue(&oShape, oValue, -1, 0);
        pProperty->SetValue(&oShape, oValue, -1, 0);
    }
    EXPECT_EQ(oShape.m_v3Center.m_fY, 5.0f);
    EXPECT_EQ(oTestText(oShape.m_sTitle), "Title");
}

TEST(oCTMetaProperty, ReadOnlyPropertyRefusesWritesAndReferencesItsValue)
{
    oCMemberTestShape oShape;
    oShape.m_fRadius = 2.0f;
    oIMetaProperty* pArea = oShapeProperty(oMemberTestIds::Area);
    EXPECT_FALSE(pArea->IsWritable());
    EXPECT_TRUE(pArea->HasGetter());
    EXPECT_FALSE(pArea->HasSetter());
    EXPECT_EQ(oTestText(pArea->GetLabel()), "Area");
    oCVariant oValue;
    pArea->GetValue(&oShape, oValue, -1, 0);
    EXPECT_TRUE(oValue.IsOwned());
    EXPECT_EQ(oValue.As<float>(), 12.0f);
    float fIn = 1.0f;
    // The write is dropped without any effect on the object, so a caller that needs to know must
    // ask IsWritable first.
    pArea->SetValue(&oShape, oCVariant(&fIn, pArea->GetValueType()), -1, 0);
    EXPECT_EQ(oShape.m_fRadius, 2.0f);

    oShape.m_sName = "Shown in place";
    oIMetaProperty* pNameRef = oShapeProperty(oMemberTestIds::NameRef);
    // The variant still owns the float read from Area. This read has to release it and switch to a
    // reference, which is usable only as long as the shape lives.
    pNameRef->GetValue(&oShape, oValue, -1, 0);
    EXPECT_FALSE(oValue.IsOwned());
    EXPECT_EQ(oValue.GetValue(), &oShape.m_sName);
}

TEST(oCTMetaProperty, NullSetterIsNotWritableButKeepsTheSetterLabel)
{
    oCMemberTestShape oShape;
    oIMetaProperty* pNoSetter = oShapeProperty(oMemberTestIds::NoSetter);
    EXPECT_FALSE(pNoSetter->IsWritable());
    // HasSetter and IsWritable answer different questions: this property was registered with a
    // setter entry, but the pointer in it is null. Code that is about to write has to ask
    // IsWritable.
    EXPECT_TRUE(pNoSetter->HasSetter());
    EXPECT_EQ(oTestText(pNoSetter->GetLabel()), "Nothing");
    unsigned int uIn = 4;
    pNoSetter->SetValue(&oShape, oCVariant(&uIn, pNoSetter->GetValueType()), -1, 0);
    EXPECT_EQ(oShape.m_uTag, 0u);
}

TEST(oCTIndexedMetaProperty, ReadsAndWritesEachElement)
{
    oCMemberTestShape oShape;
    oIMetaProperty* pSlots = oShapeProperty(oMemberTestIds::Slots);
    EXPECT_TRUE(pSlots->IsArray());
    EXPECT_EQ(pSlots->GetArraySize(nullptr), 4);
    EXPECT_TRUE(pSlots->IsWritable());
    bool bTrue = true;
    // Here the index selects the element: 3 is the last of the four, and the other three must stay
    // false.
    pSlots->SetValue(&oShape, oCVariant(&bTrue, pSlots->GetValueType()), 3, 0);
    EXPECT_FALSE(oShape.m_abSlots[0] || oShape.m_abSlots[1] || oShape.m_abSlots[2]);
    EXPECT_TRUE(oShape.m_abSlots[3]);
    oCVariant oValue;
    pSlots->GetValue(&oShape, oValue, 3, 0);
    ASSERT_TRUE(oValue.IsOwned());
    EXPECT_TRUE(oValue.As<bool>());
    // Reuses the variant that held true, so a stale value from the previous read would be noticed.
    pSlots->GetValue(&oShape, oValue, 2, 0);
    EXPECT_FALSE(oValue.As<bool>());
}

namespace
{
// Holds a copy of the context from the latest accessor call. Both accessors overwrite it, so a
// test has to check it before making the next call.
oSMetaPropertyCallContext s_oLastContext;

float oGetScaledRadius(const oSMetaPropertyCallContext* a_pContext, oCMemberTestShape* a_pShape)
{
    s_oLastContext = *a_pContext;
    return a_pShape->m_fRadius * 10.0f;
}

// Undoes the getter's scaling: writing 40 stores a radius of 4, and reading turns that back into
// 40.
void oSetScaledRadius(const oSMetaPropertyCallContext* a_pContext, oCMemberTestShape* a_pShape, float a_fValue)
{
    s_oLastContext = *a_pContext;
    a_pShape->m_fRadius = a_fValue / 10.0f;
}
} // namespace

TEST(oCTFunctionsMetaProperty, FreeAccessorsReceiveTheCallContext)
{
    auto* pProperty = oMetaNew<oCTFunctionsMetaProperty<oCMemberTestShape, float>>(&oGetScaledRadius, &oSetScaledRadius);
    // Has to be set before the call, because the property passes its identifier on to the
    // accessors in the context.
    pProperty->SetId(321);
    oCMemberTestShape oShape;
    float fIn = 40.0f;
    pProperty->SetValue(&oShape, oCVariant(&fIn, pProperty->GetValueType()), 5, 7);
    EXPECT_EQ(oShape.m_fRadius, 4.0f);
    EXPECT_EQ(s_oLastContext.m_uMemberId, 321u);
    EXPECT_EQ(s_oLastContext.m_iIndex, 5);
    EXPECT_EQ(s_oLastContext.m_iContext, 7);
    oCVariant oValue;
    pProperty->GetValue(&oShape, oValue, 0, 0);
    EXPECT_EQ(oValue.As<float>(), 40.0f);
    EXPECT_TRUE(pProperty->IsWritable());
    // The property was never added to a class, so the test owns it and frees it with the
    // counterpart of oMetaNew.
    oMetaDelete(pProperty);

    auto* pReadOnly = oMetaNew<oCTFunctionsMetaProperty<oCMemberTestShape, float>>(&oGetScaledRadius, nullptr);
    EXPECT_FALSE(pReadOnly->IsWritable());
    EXPECT_TRUE(pReadOnly->HasGetter());
    oMetaDelete(pReadOnly);
}
