/*
 * Exercises the machinery that creates and registers class objects, using small classes made for
 * the tests. A table gives the expected identity, base and flags of each class, and helpers look
 * class objects up by address in the process-wide registry. Further tests cover creation order,
 * links from bases to derived classes, and the construct, copy and destroy operations a class
 * object offers. Creation and member registration are finished before the tests run, so they look
 * at the end state or at values recorded earlier.
 */
#include "ReflectionTestEnvironment.h"
#include "MemberTestClasses.h"
#include "AccessTestClasses.h"
#include "TestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Position in the registry, which reflects the order of creation. A class that is not found gives
// ~0u, a value no real index reaches, rather than 0, which would be a valid position.
std::uint32_t oRegistryIndexOf(oIMetaClass* a_pClass)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
        if ((*pClasses)[i] == a_pClass)
            return i;
    return ~0u;
}

// Counts every occurrence instead of stopping at the first, so a class registered twice shows up
// as 2.
std::uint32_t oRegistryCount(oIMetaClass* a_pClass)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    return static_cast<std::uint32_t>(std::count(pClasses->begin(), pClasses->end(), a_pClass));
}

// Answers from a snapshot because the live registration list is already empty when tests run. The
// two vectors in the snapshot are parallel: index i describes the same class in both.
bool oHasRegistration(oIMetaClass* a_pClass)
{
    const oSRegistrySnapshot& r = oGetRegistrySnapshot();
    for (std::size_t i = 0; i < r.m_vpClasses.size(); ++i)
        if (r.m_vpClasses[i] == a_pClass)
            return r.m_vbHasRegistration[i];
    // Marks the test as failed but lets it go on, so an unknown class is not mistaken for one that
    // simply has no registration.
    ADD_FAILURE() << "class not in the snapshot";
    return false;
}

struct oSGlueRow
{
    const char* m_szName;
    std::uint32_t m_uId;
    oIMetaClass* (*m_pfnGet)();
    oIMetaClass* (*m_pfnBase)();
    // Expected state of the Abstract flag, which the interface and kind rows set.
    bool m_bAbstract;
    // True when the class brings its own member registration. oCTestSibling is false because it
    // merely inherits the function of its root.
    bool m_bRegistration;
};

// Gives root classes a getter to put in the base column, so the loop can call m_pfnBase without
// first testing it for null.
oIMetaClass* oNoBase()
{
    return nullptr;
}

// The number of rows must equal oTestClassCount, which a test below checks, so a new test class
// needs a row here as well.
const oSGlueRow s_aTestClasses[] = {
    {"oCTestRoot", oTestClassIds::Root, &oCTestRoot::GetStaticMetaClass, &oNoBase, false, true},
    {"oCTestMiddle", oTestClassIds::Middle, &oCTestMiddle::GetStaticMetaClass, &oCTestRoot::GetStaticMetaClass, false, true},
    {"oCTestLeaf", oTestClassIds::Leaf, &oCTestLeaf::GetStaticMetaClass, &oCTestMiddle::GetStaticMetaClass, false, true},
    {"oCTestSibling", oTestClassIds::Sibling, &oCTestSibling::GetStaticMetaClass, &oCTestRoot::GetStaticMetaClass, false, false},
    {"oCTestNoCopy", oTestClassIds::NoCopy, &oCTestNoCopy::GetStaticMetaClass, &oCTestRoot::GetStaticMetaClass, false, false},
    {"oITestInterface", oTestClassIds::Interface, &oITestInterface::GetStaticMetaClass, &oNoBase, true, false},
    {"oITestKind", oTestClassIds::Kind, &oITestKind::GetStaticMetaClass, &oITestInterface::GetStaticMetaClass, true, false},
    {"oCTestImplementation", oTestClassIds::Implementation, &oCTestImplementation::GetStaticMetaClass, &oITestKind::GetStaticMetaClass, false, false},
    {"oSTestValue", oTestClassIds::Value, &oSTestValue::GetStaticMetaClass, &oNoBase, false, true},
    {"oSTestPair", oTestClassIds::Pair, &oSTestPair::GetStaticMetaClass, &oNoBase, false, false},
};
} // namespace

TEST(oMetaClassGlue, EveryClassIsRegisteredOnceWithItsIdentityAndBase)
{
    for (const oSGlueRow& rRow : s_aTestClasses)
    {
        SCOPED_TRACE(rRow.m_szName);
        oIMetaClass* pClass = rRow.m_pfnGet();
        // A class that was never created is recognised by a special marker, not by null. The check
        // must stop the test, since the lines below call through the pointer.
        ASSERT_NE(pClass, oMetaClassNotCreated());
        EXPECT_EQ(oRegistryCount(pClass), 1u);
        EXPECT_STREQ(pClass->GetNameText(), rRow.m_szName);
        EXPECT_EQ(pClass->GetId(), rRow.m_uId);
        EXPECT_EQ(oFindMetaClassById(rRow.m_uId), pClass);
        EXPECT_EQ(pClass->GetBase(), rRow.m_pfnBase());
        EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::Abstract), rRow.m_bAbstract);
        EXPECT_FALSE(pClass->HasFlag(oEMetaItemFlag::Native));
        EXPECT_EQ(oHasRegistration(pClass), rRow.m_bRegistration);
    }
}

// The total is a lower bound because the library adds classes of its own, while the table of test
// classes must match its count exactly.
TEST(oMetaClassGlue, TestTargetRegistersAllItsClasses)
{
    // The built-in classes, every class the test target defines and the
    // library's own classes (value types, enumerations, access interfaces,
    // collections): none was dropped by the linker.
    EXPECT_GE(oGetMetaClassRegistry()->Count(),
              18u + oTestClassCount + oMemberTestClassCount + oAccessTestClassCount);
    EXPECT_EQ(std::size(s_aTestClasses), oTestClassCount);
    for (const oSGlueRow& rRow : s_aTestClasses)
        EXPECT_NE(oFindMetaClassById(rRow.m_uId), nullptr) << rRow.m_szName;
}

// Both values were recorded before the creation hooks ran. All bits set, not zero, is what an
// uncreated class pointer holds, so a null test would not detect that state.
TEST(oMetaClassGlue, StaticPointerReadsAllOnesBeforeTheCreationHook)
{
    EXPECT_EQ(g_uLeafMetaClassBeforeHooks, ~static_cast<std::uintptr_t>(0));
    EXPECT_EQ(g_uValueMetaClassBeforeHooks, ~static_cast<std::uintptr_t>(0));
}

// Creating a class first creates its base, even if the derived class was queued earlier. The leaf
// therefore pulls in its whole chain: with the root at index n, the middle class is at n + 1 and
// the leaf at n + 2.
TEST(oMetaClassGlue, BasesPrecedeDerivedClassesQueuedBeforeThem)
{
    EXPECT_LT(oRegistryIndexOf(oCTestRoot::GetStaticMetaClass()), oRegistryIndexOf(oCTestMiddle::GetStaticMetaClass()));
    EXPECT_LT(oRegistryIndexOf(oCTestMiddle::GetStaticMetaClass()), oRegistryIndexOf(oCTestLeaf::GetStaticMetaClass()));
    EXPECT_LT(oRegistryIndexOf(oITestInterface::GetStaticMetaClass()), oRegistryIndexOf(oITestKind::GetStaticMetaClass()));
    // The leaf was queued first of these test classes, so its chain comes
    // after the built-in classes in one run, root first.
    const std::uint32_t uRoot = oRegistryIndexOf(oCTestRoot::GetStaticMetaClass());
    EXPECT_GE(uRoot, 18u);
    EXPECT_EQ(oRegistryIndexOf(oCTestMiddle::GetStaticMetaClass()), uRoot + 1);
    EXPECT_EQ(oRegistryIndexOf(oCTestLeaf::GetStaticMetaClass()), uRoot + 2);
}

// Creation must be safe to repeat. A second call may neither add a registry entry, nor replace the
// class object, nor link the class into its base's list again.
TEST(oMetaClassGlue, CreatingAgainFindsTheClassAndAddsNothing)
{
    const std::uint32_t uCount = oGetMetaClassRegistry()->Count();
    oIMetaClass* pMiddle = oCTestMiddle::GetStaticMetaClass();
    const std::uint32_t uDerived = static_cast<oCKindMetaClass*>(oCTestRoot::GetStaticMetaClass())->GetDerivedClasses().GetCount();
    oCTestMiddle::CreateStaticMetaClass();
    oCTestLeaf::CreateStaticMetaClass();
    EXPECT_EQ(oGetMetaClassRegistry()->Count(), uCount);
    EXPECT_EQ(oCTestMiddle::GetStaticMetaClass(), pMiddle);
    EXPECT_EQ(oCTestRoot::GetStaticMetaClass()->GetDerivedClasses().GetCount(), uDerived);
}

// New classes go to the front of the list, so the last one created comes first. The leaf is absent
// because the list holds direct children and the leaf's base is the middle class.
TEST(oMetaClassGlue, BaseListsItsDerivedClassesNewestFirst)
{
    std::vector<oIMetaClass*> vDerived;
    for (oCKindMetaClass* pDerived : oCTestRoot::GetStaticMetaClass()->GetDerivedClasses())
        vDerived.push_back(pDerived);
    const std::vector<oIMetaClass*> vExpected = {oCTestNoCopy::GetStaticMetaClass(), oCTestSibling::GetStaticMetaClass(),
                                                 oCTestMiddle::GetStaticMetaClass()};
    EXPECT_EQ(vDerived, vExpected);
}

// A root must not be linked under the null class object either, so the list of that object stays
// empty.
TEST(oMetaClassGlue, RootClassGetsNoBaseLink)
{
    oIMetaClass* pRoot = oCTestRoot::GetStaticMetaClass();
    EXPECT_EQ(pRoot->GetBase(), nullptr);
    EXPECT_EQ(oGetNullMetaClass()->GetDerivedClasses().GetCount(), 0u);
}

// The length word carries its two top bits in addition to the 20 characters of the name, so it
// cannot be read as a plain length. Equal addresses show that one descriptor is shared, and the
// class name refers to it without owning a copy.
TEST(oMetaClassGlue, TypeNameDescriptorSharesTheLiteral)
{
    const oSStringRef& rName = oCTestImplementation::GetStaticTypeName();
    EXPECT_EQ(rName.m_uLength, 0xC0000000u + 20u);
    EXPECT_EQ(&rName, &oCTestImplementation::GetStaticTypeName());
    EXPECT_FALSE(oCTestImplementation::GetStaticMetaClass()->GetName().IsOwned());
}

TEST(oMetaClassGlue, SizeAndAlignmentAreTheClasss)
{
    EXPECT_EQ(oSTestValue::GetStaticMetaClass()->GetSizeAlign()->m_uSize, sizeof(oSTestValue));
    EXPECT_EQ(oSTestValue::GetStaticMetaClass()->GetSizeAlign()->m_uAlign, alignof(oSTestValue));
    EXPECT_EQ(oCTestLeaf::GetStaticMetaClass()->GetSizeAlign()->m_uSize, sizeof(oCTestLeaf));
}

// The counters stay at 1 even if the test that repeats creation has already run in this process,
// so creating again must not register members again.
TEST(oMetaClassGlue, RegistrationFunctionsRunOnceEach)
{
    EXPECT_EQ(oCTestRoot::s_iRegistrations, 1);
    EXPECT_EQ(oCTestMiddle::s_iRegistrations, 1);
    EXPECT_EQ(oCTestLeaf::s_iRegistrations, 1);
    // The sibling inherits the root's function: the root's members are not
    // registered again on it.
    EXPECT_EQ(oCTestSibling::GetStaticMetaClass()->GetAttributes().Count(), 0u);
    EXPECT_EQ(oCTestRoot::GetStaticMetaClass()->GetAttributes().Count(), 2u);
}

// Both are work lists that are used up during start-up. An entry left over would mean a class or
// its members had not been processed.
TEST(oMetaClassGlue, MemberRegistrationListIsFreedAfterRegistration)
{
    EXPECT_EQ(oGetMetaRegistrationList()->Count(), 0u);
    EXPECT_EQ(oGetMetaCreationQueueCount(), 0u);
}

// The defaults 1.5, -3 and 9 are all different from zero, so memory that was merely cleared would
// not pass. Clean-up has two steps in a fixed order: the destructor needs the storage that Free
// then gives back.
TEST(oMetaClassGlue, ConstructBuildsADefaultInstance)
{
    oSTestValue* pValue = static_cast<oSTestValue*>(oSTestValue::GetStaticMetaClass()->CreateInstance());
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(pValue->m_fX, 1.5f);
    EXPECT_EQ(pValue->m_iY, -3);
    EXPECT_EQ(pValue->m_u8Z, 9);
    oSTestValue::GetStaticMetaClass()->Destruct(pValue);
    oSTestValue::GetStaticMetaClass()->Free(pValue);
}

// oSTestPair has no constructor to set its members. The values 5 and 6 turn to 0 only if Construct
// value-initialises the object; default initialisation would leave them as they were.
TEST(oMetaClassGlue, ConstructValueInitialisesClassesWithoutConstructor)
{
    oSTestPair oPair;
    oPair.m_uFirst = 5;
    oPair.m_uSecond = 6;
    oSTestPair::GetStaticMetaClass()->Construct(&oPair);
    EXPECT_EQ(oPair.m_uFirst, 0u);
    EXPECT_EQ(oPair.m_uSecond, 0u);
}

// Null storage is accepted and nothing is built. The copy has no result to compare, so that part
// passes by returning normally.
TEST(oMetaClassGlue, ConstructAndCopyIgnoreNullStorage)
{
    oIMetaClass* pLeaf = oCTestLeaf::GetStaticMetaClass();
    EXPECT_EQ(pLeaf->Construct(nullptr), nullptr);
    oCTestLeaf oSource;
    pLeaf->CopyConstruct(nullptr, &oSource);
}

// The 70 is set on the source, so finding it in the clone shows that the base part was copied and
// not built afresh.
TEST(oMetaClassGlue, CopyConstructRunsTheCopyConstructor)
{
    oIMetaClass* pLeaf = oCTestLeaf::GetStaticMetaClass();
    oCTestLeaf oSource;
    oSource.m_iRootValue = 70;
    void* pCopy = pLeaf->Clone(&oSource);
    oCTestLeaf* pLeafCopy = static_cast<oCTestLeaf*>(pCopy);
    EXPECT_EQ(pLeafCopy->m_iRootValue, 70);
    EXPECT_EQ(pLeafCopy->m_iLeafValue, 113);
    pLeaf->Destruct(pCopy);
    pLeaf->Free(pCopy);
}

// The root's class object is given a leaf and must still run the leaf's destructor. The counter is
// shared by the whole program, so the test compares it with its earlier value. The storage goes
// back through the leaf, which allocated it.
TEST(oMetaClassGlue, DestroyThroughBaseMetaClassRunsTheDerivedDestructor)
{
    oIMetaClass* pLeaf = oCTestLeaf::GetStaticMetaClass();
    void* pObject = pLeaf->CreateInstance();
    const int iBefore = oCTestLeaf::s_iDestroyed;
    oCTestRoot::GetStaticMetaClass()->Destruct(pObject);
    EXPECT_EQ(oCTestLeaf::s_iDestroyed, iBefore + 1);
    pLeaf->Free(pObject);
}

// The answer depends on how each class was set up, so the same object can give different results:
// asked about oCTestImplementation, the kind class names itself while the interface class names
// the implementation.
TEST(oMetaClassGlue, DynamicTypeFollowsTheRoute)
{
    oCTestLeaf oLeaf;
    // Virtual route: the instance's own class.
    EXPECT_EQ(oCTestRoot::GetStaticMetaClass()->GetDynamicType(&oLeaf), oCTestLeaf::GetStaticMetaClass());
    // Static route: the class itself, whatever the instance.
    oSTestValue oValue;
    EXPECT_EQ(oSTestValue::GetStaticMetaClass()->GetDynamicType(&oValue), oSTestValue::GetStaticMetaClass());
    // No callback (kind class): the class itself.
    oCTestImplementation oImplementation;
    EXPECT_EQ(oITestKind::GetStaticMetaClass()->GetDynamicType(&oImplementation), oITestKind::GetStaticMetaClass());
    EXPECT_EQ(oITestInterface::GetStaticMetaClass()->GetDynamicType(&oImplementation),
              oCTestImplementation::GetStaticMetaClass());
}

// The check climbs from leaf to middle to root. The sibling shares that root but is not on the
// path, so it must not match.
TEST(oMetaClassGlue, KindCheckFollowsTheBaseChain)
{
    oCTestLeaf oLeaf;
    EXPECT_TRUE(oIsMetaKindOf<oCTestMiddle>(oLeaf.GetMetaClass()));
    EXPECT_TRUE(oIsMetaKindOf<oCTestRoot>(oLeaf.GetMetaClass()));
    EXPECT_FALSE(oIsMetaKindOf<oCTestSibling>(oLeaf.GetMetaClass()));
    EXPECT_EQ(oLeaf.GetClassId(), oTestClassIds::Leaf);
}

TEST(oMetaClassGlue, KindClassIsAnOKindMetaClassWithoutValueOperations)
{
    oIMetaClass* pKind = oITestKind::GetStaticMetaClass();
    EXPECT_EQ(dynamic_cast<oCMetaClass*>(pKind), nullptr);
    EXPECT_NE(dynamic_cast<oCKindMetaClass*>(pKind), nullptr);
    EXPECT_TRUE(pKind->HasFlag(oEMetaItemFlag::Abstract));
    EXPECT_EQ(pKind->GetSizeAlign()->m_uSize, 0u);
    int a = 1, b = 2;
    // Without value operations Equals has nothing to compare and reports true even for 1 and 2, so
    // a true result from a kind class says nothing about the values.
    EXPECT_TRUE(pKind->Equals(&a, &b));
}

// Only the root owns an aspect; the leaf has none and finds the same object through its bases. The
// aspect's identifier has its top bit set, which is why it is negative when read as signed.
TEST(oMetaClassGlue, RootClassesGetTheirDefaultAspectAtCreation)
{
    oIMetaClass* pRoot = oCTestRoot::GetStaticMetaClass();
    ASSERT_EQ(pRoot->GetAspects().Count(), 1u);
    oIMetaAspect* pAspect = pRoot->GetAspects()[0];
    EXPECT_STREQ(pAspect->GetNameText(), "Default aspect");
    EXPECT_TRUE(static_cast<oCBasicMetaAspect*>(pAspect)->IsDefault());
    EXPECT_LT(static_cast<std::int32_t>(pAspect->GetId()), 0);
    EXPECT_EQ(oCTestLeaf::GetStaticMetaClass()->GetAspects().Count(), 0u);
    EXPECT_EQ(oCTestLeaf::GetStaticMetaClass()->GetDefaultAspect(), pAspect);
    EXPECT_TRUE(oCTestLeaf::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::DefaultAspectReady));
}

// Each death check runs its statement in a separate process and looks for the text in its error
// output, so the test program itself survives. Null storage does not help here: where the leaf
// would return null, the abstract class stops the program. Cloning oCTestNoCopy ends the same way.
TEST(oMetaClassGlue, AbstractClassesNeverRunTheirConstruct)
{
    EXPECT_DEATH(oITestInterface::GetStaticMetaClass()->Construct(nullptr), "must never run");
    oCTestNoCopy oSource;
    EXPECT_DEATH(oCTestNoCopy::GetStaticMetaClass()->Clone(&oSource), "must never run");
}
