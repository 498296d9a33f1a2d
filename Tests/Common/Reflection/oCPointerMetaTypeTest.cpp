/*
 * Checks the meta types that wrap another type as a plain value, a pointer or a reference: the
 * names they give, how they compare, and how values are handled through them. A plain type passes
 * value operations on to the wrapped class, while a pointer type treats its value as one raw
 * pointer whatever it points to. Comparisons look through to the wrapped classes, with void
 * pointers as a special target. Wrappers are built on the stack where a test needs several of its
 * own, and fetched from the static accessors where one shared object per type is expected.
 */
#include "TestClasses.h"

#include "Common/Reflection/oCPlainMetaType.h"
#include "Common/Reflection/oCPointerMetaType.h"
#include "Common/Reflection/oCReferenceMetaType.h"
#include "Common/Reflection/oMetaTypeOf.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Appends the name to an empty string and copies it by length into a std::string, which gtest
// compares with a literal and prints on failure.
template<class T>
std::string oNameOf(T& a_rType)
{
    oCTString<char> s;
    a_rType.AppendName(s);
    return std::string(s.GetText(), s.Length());
}

template<class T>
std::string oLabelOf(T& a_rType)
{
    oCTString<char> s;
    a_rType.AppendLabel(s);
    return std::string(s.GetText(), s.Length());
}
} // namespace

// A newly built wrapper's GetNameText gives the name of the wrapper class, not of the type it
// describes; the wrapped class plays no part in it.
TEST(oCPointerMetaType, WrapperTypesCarryTheirFixedNamesAndKinds)
{
    oCPlainMetaType oPlain(oCTestRoot::GetStaticMetaClass(), false);
    oCPointerMetaType oPointer(oCTestRoot::GetStaticMetaClass());
    oCReferenceMetaType oReference(oCTestRoot::GetStaticMetaClass());
    EXPECT_STREQ(oPlain.GetNameText(), "oCPlainMetaType");
    EXPECT_STREQ(oPlain.GetLabelText(), "Plain meta type");
    EXPECT_EQ(oPlain.GetKind(), oEMetaItemKind::PlainType);
    EXPECT_STREQ(oPointer.GetNameText(), "oCPointerMetaType");
    EXPECT_STREQ(oPointer.GetLabelText(), "Pointer meta type");
    EXPECT_EQ(oPointer.GetKind(), oEMetaItemKind::PointerType);
    EXPECT_FALSE(oPointer.IsConst());
    EXPECT_STREQ(oReference.GetNameText(), "oCReferenceMetaType");
    EXPECT_STREQ(oReference.GetLabelText(), "Reference meta type");
    EXPECT_EQ(oReference.GetKind(), oEMetaItemKind::ReferenceType);
    // A reference type reports itself constant without a flag being set, whereas a pointer type
    // starts out not constant.
    EXPECT_TRUE(oReference.IsConst());
}

// AppendName puts the text together from the wrapped type during the call, so BuildNames need not
// have run.
TEST(oCPointerMetaType, OnDemandNamesDescribeTheWrappedType)
{
    oIMetaClass* pRoot = oCTestRoot::GetStaticMetaClass();
    oCPlainMetaType oPlainConst(pRoot, true);
    oCPointerMetaType oPointerToConst(&oPlainConst);
    oCPointerMetaType oConstPointer(pRoot);
    oConstPointer.SetFlag(oEMetaItemFlag::Const, true);
    oCReferenceMetaType oReference(pRoot);
    EXPECT_EQ(oNameOf(oPlainConst), "oCTestRoot const");
    EXPECT_EQ(oNameOf(oPointerToConst), "oCTestRoot const*");
    // The const flag of a pointer type describes what it points to, so the text equals that of a
    // pointer to a const plain type.
    EXPECT_EQ(oNameOf(oConstPointer), "oCTestRoot const*");
    EXPECT_EQ(oNameOf(oReference), "oCTestRoot&");
    EXPECT_EQ(oLabelOf(oReference), "oCTestRoot&");
}

TEST(oCPointerMetaType, BuildNamesRunsOnceAndNamesThePointer)
{
    oCPointerMetaType oPointer(oTMetaClassOf<float>::Get());
    oPointer.BuildNames();
    EXPECT_STREQ(oPointer.GetNameText(), "oFloat*");
    EXPECT_STREQ(oPointer.GetLabelText(), "Pointer to oFloat");
    // Keeps the address of the text, not its content: EXPECT_EQ on char pointers compares
    // addresses, so building the names a second time would be noticed even if the text came out
    // equal.
    const char* szBuilt = oPointer.GetNameText();
    oPointer.BuildNames();
    EXPECT_EQ(oPointer.GetNameText(), szBuilt);

    oCPointerMetaType oConstPointer(oTMetaClassOf<float>::Get());
    // The flag has to be set before BuildNames, since names already built are kept until
    // ClearNames.
    oConstPointer.SetFlag(oEMetaItemFlag::Const, true);
    oConstPointer.BuildNames();
    EXPECT_STREQ(oConstPointer.GetNameText(), "oFloat const*");
    EXPECT_STREQ(oConstPointer.GetLabelText(), "Pointer to constant oFloat");

    // Clearing leaves an empty name, not the fixed class name, and lets BuildNames run again.
    oConstPointer.ClearNames();
    EXPECT_STREQ(oConstPointer.GetNameText(), "");
    oConstPointer.BuildNames();
    EXPECT_STREQ(oConstPointer.GetNameText(), "oFloat const*");
}

// The relation follows the C++ pointer conversions: derived to base and object to void hold, while
// base to derived does not.
TEST(oCPointerMetaType, PointerToDerivedIsAKindOfPointerToBase)
{
    oCPointerMetaType oToLeaf(oCTestLeaf::GetStaticMetaClass());
    oCPointerMetaType oToRoot(oCTestRoot::GetStaticMetaClass());
    oCPointerMetaType oToSibling(oCTestSibling::GetStaticMetaClass());
    oCPointerMetaType oToVoid(oGetVoidMetaClass());
    EXPECT_TRUE(oToLeaf.IsKindOf(&oToRoot));
    EXPECT_FALSE(oToRoot.IsKindOf(&oToLeaf));
    EXPECT_FALSE(oToLeaf.IsKindOf(&oToSibling));
    EXPECT_TRUE(oToLeaf.IsKindOf(&oToVoid));
    // The meta class of void* is accepted as well, not just a pointer type wrapped around void.
    EXPECT_TRUE(oToLeaf.IsKindOf(oTMetaClassOf<void*>::Get()));
    EXPECT_FALSE(oToLeaf.IsKindOf(oCTestLeaf::GetStaticMetaClass()));
}

// Separately built pointer types are the same when pointee and const flag agree; the wrapper's own
// address does not count.
TEST(oCPointerMetaType, SamenessNeedsEqualConstnessAndPointees)
{
    oCPointerMetaType oA(oCTestRoot::GetStaticMetaClass());
    oCPointerMetaType oB(oCTestRoot::GetStaticMetaClass());
    oCPointerMetaType oConst(oCTestRoot::GetStaticMetaClass());
    oConst.SetFlag(oEMetaItemFlag::Const, true);
    oCPointerMetaType oOther(oCTestLeaf::GetStaticMetaClass());
    EXPECT_TRUE(oA.IsSame(&oB));
    EXPECT_FALSE(oA.IsSame(&oConst));
    EXPECT_FALSE(oA.IsSame(&oOther));
}

TEST(oCPointerMetaType, PlainTypesAreOnlyKindsOfPlainTypes)
{
    oCPlainMetaType oLeaf(oCTestLeaf::GetStaticMetaClass(), false);
    oCPlainMetaType oRoot(oCTestRoot::GetStaticMetaClass(), false);
    oCPlainMetaType oRootAgain(oCTestRoot::GetStaticMetaClass(), true);
    oCPointerMetaType oPointer(oCTestRoot::GetStaticMetaClass());
    EXPECT_TRUE(oLeaf.IsKindOf(&oRoot));
    EXPECT_FALSE(oRoot.IsKindOf(&oLeaf));
    EXPECT_FALSE(oRoot.IsKindOf(&oPointer));
    // Even the wrapped class itself is refused as a target, because a plain type compares only
    // with other plain types.
    EXPECT_FALSE(oRoot.IsKindOf(oCTestRoot::GetStaticMetaClass()));
    // Constness does not count here, unlike for pointer types: the const and the non-const wrapper
    // of one class are the same.
    EXPECT_TRUE(oRoot.IsSame(&oRootAgain));
    EXPECT_FALSE(oRoot.IsSame(&oLeaf));
}

TEST(oCPointerMetaType, ReferencesCompareOnlyWithReferences)
{
    oCReferenceMetaType oToLeaf(oCTestLeaf::GetStaticMetaClass());
    oCReferenceMetaType oToRoot(oCTestRoot::GetStaticMetaClass());
    oCPointerMetaType oPointer(oCTestRoot::GetStaticMetaClass());
    // The referees decide between two references, derived to base as in C++. A pointer to that
    // same base is refused below because its kind differs.
    EXPECT_TRUE(oToLeaf.IsKindOf(&oToRoot));
    EXPECT_FALSE(oToLeaf.IsKindOf(&oPointer));
    EXPECT_FALSE(oToLeaf.IsSame(&oToRoot));
}

TEST(oCPointerMetaType, PlainTypeForwardsValueOperationsToItsClass)
{
    oCPlainMetaType oPlain(oSTestValue::GetStaticMetaClass(), false);
    EXPECT_EQ(oPlain.GetSizeAlign(), oSTestValue::GetStaticMetaClass()->GetSizeAlign());
    EXPECT_EQ(oPlain.GetDefaultAspect(), oSTestValue::GetStaticMetaClass()->GetDefaultAspect());
    EXPECT_EQ(oPlain.GetTypeVersion(), 1u);
    // Allocate gives storage without a value, so Construct has to come before the first read, and
    // Destruct before Free. The -3 read below is what Construct put there.
    void* pValue = oPlain.Allocate();
    oPlain.Construct(pValue);
    EXPECT_EQ(static_cast<oSTestValue*>(pValue)->m_iY, -3);
    oPlain.Destruct(pValue);
    oPlain.Free(pValue);
}

TEST(oCPointerMetaType, PointerValuesAreOnePointer)
{
    oCPointerMetaType oPointer(oCTestRoot::GetStaticMetaClass());
    EXPECT_EQ(oPointer.GetSizeAlign()->m_uSize, sizeof(void*));
    int iTarget = 0;
    void* pStored = &iTarget;
    // The value here is the pointer itself, so the operations take the address of pStored.
    // Construct turns it into null, and CopyConstruct copies the address and not the int behind
    // it.
    oPointer.Construct(&pStored);
    EXPECT_EQ(pStored, nullptr);
    void* pSource = &iTarget;
    oPointer.CopyConstruct(&pStored, &pSource);
    EXPECT_EQ(pStored, &iTarget);
    EXPECT_EQ(oPointer.GetDefaultAspect(), oTMetaClassOf<void*>::Get()->GetDefaultAspect());
}

// A new type enters at the front of one global list, so the two just built are its first entries
// in reverse order. No other type may be created between them and the checks.
TEST(oIMetaType, EveryTypeIsInTheListOfAllTypesNewestFirst)
{
    oCPointerMetaType oFirst(oCTestRoot::GetStaticMetaClass());
    oCPointerMetaType oSecond(oCTestRoot::GetStaticMetaClass());
    oCTNodeList<oIMetaType>* pList = oIMetaType::GetGlobalList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetFirst(), &oSecond);
    EXPECT_EQ(oSecond.oCTNodeListNode<oIMetaType>::GetNext(), &oFirst);
}

TEST(oCPointerMetaType, WrapperTypesOfATypeAreBuiltOnce)
{
    // Taken before the accessors run, so a wrapper that entered the registry would raise the count
    // compared at the end.
    const std::uint32_t uRegistered = oGetMetaClassRegistry()->Count();
    oCPointerMetaType* pPointer = oGetStaticPointerMetaType<oCTestLeaf>();
    EXPECT_EQ(pPointer, oGetStaticPointerMetaType<oCTestLeaf>());
    EXPECT_EQ(pPointer->GetPointee(), oCTestLeaf::GetStaticMetaClass());
    EXPECT_NE(oGetStaticPointerMetaType<float>(), oGetStaticPointerMetaType<int>());
    EXPECT_EQ(oGetStaticReferenceMetaType<float>()->GetReferee(), oTMetaClassOf<float>::Get());
    EXPECT_FALSE((oGetStaticPlainMetaType<oSTestValue, false>()->IsConst()));
    EXPECT_TRUE((oGetStaticPlainMetaType<oSTestValue, true>()->IsConst()));
    // Wrapper types never enter the class registry.
    EXPECT_EQ(oGetMetaClassRegistry()->Count(), uRegistered);
}
