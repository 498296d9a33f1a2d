/*
 * Checks the meta classes that describe typed resource references. Two reference types get
 * separate meta class objects and names, yet they share one id and have the plain reference as
 * their base. The last test uses nothing but the meta class to build, copy and destroy values in
 * raw memory.
 */
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"
#include "ResourcesTestClasses.h"

#include <gtest/gtest.h>

#include <string>

TEST(oIResourceRefMetaClassTest, TypedReferenceTypesAreNamedAfterTheirClass)
{
    oIMetaClass* pTest = oCTResourceRefMetaClass<oCTestResource>::GetStaticMetaClass();
    oIMetaClass* pOther = oCTResourceRefMetaClass<oCOtherTestResource>::GetStaticMetaClass();
    ASSERT_NE(oMetaClassNotCreated(), pTest);
    ASSERT_NE(oMetaClassNotCreated(), pOther);
    EXPECT_NE(pTest, pOther);
    // The id is the same for both types, so it cannot tell them apart; the type key pushed further
    // down can.
    EXPECT_EQ(0x10CCA91u, pTest->GetId());
    EXPECT_EQ(0x10CCA91u, pOther->GetId());
    EXPECT_STREQ("oCTResourceRef<oCTestResource>", pTest->GetNameText());
    EXPECT_STREQ("Reference to Test resource", pTest->GetLabelText());
    // A class without a label of its own lends its name.
    EXPECT_STREQ("Reference to oCOtherTestResource", pOther->GetLabelText());
    EXPECT_EQ(oCTestResource::GetStaticMetaClass(),
              static_cast<oIResourceRefMetaClass*>(pTest)->GetResourceMetaClass());

    oSMetaTypeKey oKey{};
    oCTResourceRefMetaClass<oCOtherTestResource>::PushStaticTypeKey(oKey);
    EXPECT_EQ(pOther, oFindMetaClassByKey(oKey));
}

TEST(oIResourceRefMetaClassTest, KindTestAnswersAsThePlainReference)
{
    oIMetaClass* pTest = oCTResourceRefMetaClass<oCTestResource>::GetStaticMetaClass();
    oIMetaClass* pPlain = oCResourceRef::GetStaticMetaClass();
    ASSERT_NE(oMetaClassNotCreated(), pPlain);
    EXPECT_EQ(6744155u, pPlain->GetId());
    EXPECT_STREQ("Resource", pPlain->GetLabelText());
    EXPECT_TRUE(pTest->IsKindOf(pTest));
    EXPECT_TRUE(pTest->IsKindOf(pPlain));
    // Typed references are siblings below the plain reference, and a shared id does not make one a
    // kind of the other.
    EXPECT_FALSE(pTest->IsKindOf(oCTResourceRefMetaClass<oCOtherTestResource>::GetStaticMetaClass()));
    EXPECT_EQ(pPlain, pTest->GetBase());
}

TEST(oIResourceRefMetaClassTest, ValuesAreBuiltCopiedAndDestroyedInPlace)
{
    oIMetaClass* pTest = oCTResourceRefMetaClass<oCTestResource>::GetStaticMetaClass();
    // The buffers are sized by the compiler's type, so the meta class must report the same size
    // before Construct writes into them.
    ASSERT_EQ(sizeof(oCTResourceRef<oCTestResource>), pTest->GetSizeAlign()->m_uSize);
    alignas(oCTResourceRef<oCTestResource>) unsigned char aA[sizeof(oCTResourceRef<oCTestResource>)];
    alignas(oCTResourceRef<oCTestResource>) unsigned char aB[sizeof(oCTResourceRef<oCTestResource>)];
    auto* pA = static_cast<oCTResourceRef<oCTestResource>*>(pTest->Construct(aA));
    EXPECT_TRUE(pA->IsEmpty());
    EXPECT_EQ(oCTestResource::GetStaticMetaClass(), pA->GetMetaClass());
    pA->Set(oSStringRef("Ui"), oSStringRef("x.png"));
    // aB is still raw storage here, so the copy has to be constructed and cannot be assigned.
    pTest->CopyConstruct(aB, pA);
    auto* pB = reinterpret_cast<oCTResourceRef<oCTestResource>*>(aB);
    EXPECT_TRUE(*pA == *pB);
    // Only the destructors run; the memory itself belongs to the stack buffers.
    pTest->Destruct(pA);
    pTest->Destruct(pB);
}
