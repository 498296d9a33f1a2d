/*
 * Tests attributes, the descriptors through which a data member is read and written without
 * knowing its C++ type. A descriptor holds the member's offset and value type, and values travel
 * in variants that either refer to existing memory or own a copy. The first tests look at what
 * registration records: ids, labels, categories and order. The later ones read and store through a
 * live object, with and without constraints, and then repeat this for a member that is a native
 * array.
 */
#include "MemberTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCTMetaAttribute.h"
#include "Common/Reflection/oIMetaConstraint.h"
#include "Common/Reflection/oINativeArrayMetaAttribute.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
// Fetches a descriptor of the shape class by id. The check is non-fatal because gtest's fatal
// assertions can be used only in functions that return void, and the streamed id tells which
// lookup failed.
oIMetaAttribute* oShapeAttribute(std::uint32_t a_uId)
{
    oIMetaAttribute* pAttribute = oCMemberTestShape::GetStaticMetaClass()->FindAttributeById(a_uId, false);
    EXPECT_NE(pAttribute, nullptr) << a_uId;
    return pAttribute;
}
} // namespace

TEST(oCTMetaAttribute, RegistrationRecordsNameOffsetTypeAndDefaults)
{
    oIMetaAttribute* pRadius = oShapeAttribute(oMemberTestIds::Radius);
    EXPECT_EQ(oTestText(pRadius->GetName()), "m_fRadius");
    EXPECT_EQ(pRadius->GetOffset(), oMETA_OFFSETOF(oCMemberTestShape, m_fRadius));
    EXPECT_EQ(pRadius->GetValueType(), oGetValueMetaType<float>());
    EXPECT_EQ(pRadius->GetOwner(), oCMemberTestShape::GetStaticMetaClass());
    EXPECT_EQ(pRadius->GetKind(), oEMetaItemKind::Attribute);
    EXPECT_TRUE(pRadius->HasFlag(oEMetaItemFlag::UiVisible));
    EXPECT_TRUE(pRadius->HasFlag(oEMetaItemFlag::SavedById));
    EXPECT_FALSE(pRadius->HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_FALSE(pRadius->HasFlag(oEMetaItemFlag::ReadOnlyForEditing));
    EXPECT_FALSE(pRadius->IsArray());
    // A member that is not an array answers -1 and needs no object to do so.
    EXPECT_EQ(pRadius->GetArraySize(nullptr), -1);
    EXPECT_TRUE(pRadius->IsWritable());
    EXPECT_TRUE(pRadius->IsTinyLinked());
    EXPECT_EQ(pRadius->GetAspect(), oCMemberTestShape::GetStaticMetaClass()->GetDefaultAspect());
}

TEST(oCTMetaAttribute, CategoriesFollowTheOpenCategory)
{
    EXPECT_EQ(oTestText(oShapeAttribute(oMemberTestIds::Radius)->m_sCategory), "");
    // An opened category stays in force for the members declared after it: Count and the later Any
    // both get "Shape", while Radius, declared earlier, does not. The open category is state kept
    // between registration calls, so it must not leak into the next class.
    EXPECT_EQ(oTestText(oShapeAttribute(oMemberTestIds::Count)->m_sCategory), "Shape");
    EXPECT_EQ(oTestText(oShapeAttribute(oMemberTestIds::Any)->m_sCategory), "Shape");
    EXPECT_EQ(oTestText(oShapeAttribute(oMemberTestIds::Any)->m_sSubCategory), "");
    // The next class's registration starts without category.
    oIMetaProperty* pChild = oCMemberTestOwner::GetStaticMetaClass()->GetProperties()[0];
    EXPECT_EQ(oTestText(pChild->m_sCategory), "");
}

TEST(oCTMetaAttribute, AttributesKeepDeclarationOrderAndTheFieldListIsNewestFirst)
{
    const oCTVector<oIMetaAttribute*>& rAttributes = oCMemberTestShape::GetStaticMetaClass()->GetAttributes();
    const char* aNames[] = {"m_fRadius", "m_uCount", "m_sName", "m_v3Position", "m_abFlags", "m_oAny", "m_fSpeed"};
    // Fatal, because the loop below indexes aNames by the attribute count.
    ASSERT_EQ(rAttributes.Count(), std::size(aNames));
    for (std::uint32_t i = 0; i < rAttributes.Count(); ++i)
        EXPECT_EQ(oTestText(rAttributes[i]->GetName()), aNames[i]);
    // Properties were declared after the attributes, so the chain starts
    // with the last property and ends with the first attribute.
    oIMetaField* pLast = nullptr;
    // New fields are linked in at the head, so the walk has to reach the tail to find the oldest
    // one, here m_fRadius.
    for (oIMetaField* pField = oCMemberTestShape::GetStaticMetaClass()->GetFields(); pField; pField = pField->GetNextField())
        pLast = pField;
    EXPECT_EQ(pLast, rAttributes[0]);
}

TEST(oCTMetaAttribute, IdentifierZeroGivesAnAutomaticIdentifierAndLabelsFollow)
{
    // Taken by position because its id is assigned automatically; index 6 is m_fSpeed, the seventh
    // attribute in declaration order.
    oIMetaAttribute* pSpeed = oCMemberTestShape::GetStaticMetaClass()->GetAttributes()[6];
    EXPECT_LT(static_cast<std::int32_t>(pSpeed->GetId()), 0);
    EXPECT_FALSE(pSpeed->HasFlag(oEMetaItemFlag::SavedById));
    // "Speed" and "Position" match the member names m_fSpeed and m_v3Position without their
    // prefixes. "Display name" for m_sName does not follow that pattern.
    EXPECT_EQ(oTestText(pSpeed->GetLabel()), "Speed");
    EXPECT_EQ(oTestText(oShapeAttribute(oMemberTestIds::Name)->GetLabel()), "Display name");
    EXPECT_EQ(oTestText(oShapeAttribute(oMemberTestIds::Position)->GetLabel()), "Position");
}

TEST(oCTMetaAttribute, GetValueRefersToTheMemberInPlace)
{
    oCMemberTestShape oShape;
    oIMetaAttribute* pRadius = oShapeAttribute(oMemberTestIds::Radius);
    oCVariant oValue;
    // The variant starts out owning a string, so GetValue has to replace an owned value of another
    // type and end up as a mere reference.
    oValue.SetCopyOf(oCMemberTestString("owned before"));
    pRadius->GetValue(&oShape, oValue, -1, 0);
    EXPECT_EQ(oValue.GetValue(), &oShape.m_fRadius);
    EXPECT_FALSE(oValue.IsOwned());
    EXPECT_EQ(oValue.GetType(), oGetValueMetaType<float>());
    // Writing through the variant changes the object itself, since no copy lies between them.
    oValue.As<float>() = 6.0f;
    EXPECT_EQ(oShape.m_fRadius, 6.0f);
    pRadius->GetValue(&oShape, oValue, 0, 0);
    EXPECT_EQ(oValue.GetValue(), &oShape.m_fRadius);
    // On a plain member a positive index still moves the address by whole elements: index 2 gives
    // 2 * sizeof(float) bytes past m_fRadius. The address is only compared here; it does not
    // belong to the member and must not be read.
    pRadius->GetValue(&oShape, oValue, 2, 0);
    EXPECT_EQ(oValue.GetValue(), reinterpret_cast<char*>(&oShape.m_fRadius) + 2 * sizeof(float));
}

TEST(oCTMetaAttribute, SetValueAssignsTheMemberWhateverTheIndex)
{
    oCMemberTestShape oShape;
    oIMetaAttribute* pCount = oShapeAttribute(oMemberTestIds::Count);
    unsigned int uNew = 77;
    // Unlike GetValue, storing to a plain member ignores the index, so 77 lands in m_uCount even
    // with index 3.
    pCount->SetValue(&oShape, oCVariant(&uNew, pCount->GetValueType()), 3, 0);
    EXPECT_EQ(oShape.m_uCount, 77u);

    oIMetaAttribute* pName = oShapeAttribute(oMemberTestIds::Name);
    oCMemberTestString sLiteral("a literal text");
    pName->SetValue(&oShape, oCVariant(&sLiteral, pName->GetValueType()), -1, 0);
    EXPECT_EQ(oTestText(oShape.m_sName), "a literal text");
    // Assigning a string built from a literal shares its text, so both strings return the same
    // pointer.
    EXPECT_EQ(oShape.m_sName.GetText(), sLiteral.GetText());
}

TEST(oCTMetaAttribute, ConstrainedStoreAdjustsACopyAndLeavesTheCallersValue)
{
    oCMemberTestShape oShape;
    oIMetaAttribute* pRadius = oShapeAttribute(oMemberTestIds::Radius);
    float fIn = -1.0f;
    const oCVariant oIn(&fIn, pRadius->GetValueType());
    // The constraint turns -1 into 0 on a copy. The variant refers directly to fIn, so adjusting
    // it in place would have changed the caller's variable.
    pRadius->SetValueConstrained(&oShape, oIn, -1, 0);
    EXPECT_EQ(oShape.m_fRadius, 0.0f);
    EXPECT_EQ(fIn, -1.0f);
    // The plain store applies no constraint and writes -1 over the 0. A caller that needs the
    // limits kept must use the constrained call.
    pRadius->SetValue(&oShape, oIn, -1, 0);
    EXPECT_EQ(oShape.m_fRadius, -1.0f);

    oIMetaAttribute* pCount = oShapeAttribute(oMemberTestIds::Count);
    unsigned int uIn = 20;
    pCount->SetValueConstrained(&oShape, oCVariant(&uIn, pCount->GetValueType()), -1, 0);
    // The upper limit works the same way: 20 is stored as 8.
    EXPECT_EQ(oShape.m_uCount, 8u);
}

TEST(oCTMetaAttribute, VariantMemberTakesTheSourcesOwnership)
{
    oCMemberTestShape oShape;
    oIMetaAttribute* pAny = oShapeAttribute(oMemberTestIds::Any);
    oCVariant oSource;
    oSource.SetCopyOf(12);
    // The member is itself a variant, so the value passed is a variant that refers to another
    // variant. Storing must copy the inner one: the target owns its own int 12 at a different
    // address, and each side can release its value independently.
    pAny->SetValue(&oShape, oCVariant(&oSource, pAny->GetValueType()), -1, 0);
    ASSERT_TRUE(oShape.m_oAny.IsOwned());
    EXPECT_NE(oShape.m_oAny.GetValue(), oSource.GetValue());
    EXPECT_EQ(oShape.m_oAny.As<int>(), 12);
}

TEST(oCTNativeArrayMetaAttribute, AddressesEachElement)
{
    oCMemberTestShape oShape;
    oIMetaAttribute* pFlags = oShapeAttribute(oMemberTestIds::Flags);
    EXPECT_TRUE(pFlags->IsArray());
    EXPECT_EQ(pFlags->GetArraySize(&oShape), 3);
    // The length is fixed by the array type, so 3 is returned even without an object.
    EXPECT_EQ(pFlags->GetArraySize(nullptr), 3);
    // The value type is that of one element, so variants for this attribute hold a single bool and
    // not the whole array.
    EXPECT_EQ(pFlags->GetValueType(), oGetValueMetaType<bool>());

    bool bTrue = true;
    const oCVariant oTrue(&bTrue, pFlags->GetValueType());
    // Here, unlike with a plain member, the index selects the element to store. The neighbours
    // must stay false, which also relies on the array starting out false.
    pFlags->SetValue(&oShape, oTrue, 1, 0);
    EXPECT_FALSE(oShape.m_abFlags[0]);
    EXPECT_TRUE(oShape.m_abFlags[1]);
    EXPECT_FALSE(oShape.m_abFlags[2]);
    // Index -1 means the first element. Element 0 was still false after the previous store, so a
    // true value can only come from this call.
    pFlags->SetValue(&oShape, oTrue, -1, 0);
    EXPECT_TRUE(oShape.m_abFlags[0]);

    oCVariant oValue;
    pFlags->GetValue(&oShape, oValue, 2, 0);
    EXPECT_EQ(oValue.GetValue(), &oShape.m_abFlags[2]);
    // Reading follows the same rule as storing, with -1 giving the address of element 0.
    pFlags->GetValue(&oShape, oValue, -1, 0);
    EXPECT_EQ(oValue.GetValue(), &oShape.m_abFlags[0]);
}
