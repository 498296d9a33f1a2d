/*
 * Checks lookups in the class registry by identifier, key and name, the walks over derived
 * classes, and creating an object through its class. The tests read one registry that is filled
 * before they run, and several rely on its order. The last test tears the registry down, and does
 * so in a child process so that the others keep theirs.
 */
#include "TestClasses.h"

#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// Copying into a std::vector lets EXPECT_EQ compare both the elements and their order.
std::vector<oIMetaClass*> oToStd(const oCTVector<oIMetaClass*>& a_rClasses)
{
    return std::vector<oIMetaClass*>(a_rClasses.begin(), a_rClasses.end());
}
} // namespace

TEST(oMetaRegistry, FindByIdAnswersTheClassOrNull)
{
    EXPECT_EQ(oFindMetaClassById(oTestClassIds::Middle), oCTestMiddle::GetStaticMetaClass());
    // An identifier that no class uses gives null.
    EXPECT_EQ(oFindMetaClassById(0x7E57FFFF), nullptr);
    oIMetaClass* pVoid = oFindMetaClassById(2);
    ASSERT_NE(pVoid, nullptr);
    EXPECT_STREQ(pVoid->GetNameText(), "void");
    EXPECT_EQ(pVoid, oGetVoidMetaClass());
}

TEST(oMetaRegistry, VoidClassIsANativeClassOfSizeZero)
{
    oIMetaClass* pVoid = oGetVoidMetaClass();
    EXPECT_TRUE(pVoid->HasFlag(oEMetaItemFlag::Native));
    EXPECT_EQ(pVoid->GetSizeAlign()->m_uSize, 0u);
    EXPECT_EQ(pVoid->GetSizeAlign()->m_uAlign, 0u);
    EXPECT_EQ(pVoid->GetVersion(), 1u);
}

TEST(oMetaRegistry, FindByKeyComparesIdsAndConstMask)
{
    oSMetaTypeKey oKey;
    oKey.Push(oTestClassIds::Leaf, false);
    EXPECT_EQ(oFindMetaClassByKey(oKey), oCTestLeaf::GetStaticMetaClass());
    // The identifier is the same and the const flag alone differs, which is enough for the lookup
    // to fail.
    oSMetaTypeKey oConstKey;
    oConstKey.Push(oTestClassIds::Leaf, true);
    EXPECT_EQ(oFindMetaClassByKey(oConstKey), nullptr);
    // The key starts with the matching Leaf component and has one more after it. A lookup that
    // looked at the first component alone would wrongly find Leaf.
    oSMetaTypeKey oLongKey = oKey;
    oLongKey.Push(1, false);
    EXPECT_EQ(oFindMetaClassByKey(oLongKey), nullptr);
}

TEST(oMetaRegistry, FindByNameIsExactAndLookupCanIgnoreCase)
{
    EXPECT_EQ(oFindMetaClassByName("oCTestSibling"), oCTestSibling::GetStaticMetaClass());
    EXPECT_EQ(oFindMetaClassByName("octestsibling"), nullptr);
    // The second argument asks for matching case: true behaves like the exact search, false finds
    // the class despite the lower-case spelling.
    EXPECT_EQ(oLookupMetaClassByName("octestsibling", true), nullptr);
    EXPECT_EQ(oLookupMetaClassByName("octestsibling", false), oCTestSibling::GetStaticMetaClass());
    EXPECT_EQ(oFindMetaClassByName(""), nullptr);
    // A name that is one letter short must not match as a prefix.
    EXPECT_EQ(oFindMetaClassByName("oCTestSiblin"), nullptr);
}

TEST(oMetaRegistry, IsRegisteredKnowsOnlyRegistryClasses)
{
    EXPECT_TRUE(oIsMetaClassRegistered(oCTestRoot::GetStaticMetaClass()));
    // This is a real class object that was not added to the registry, so the answer must come from
    // the registry's contents and not from the object's type.
    oCMetaClass oLoose;
    EXPECT_FALSE(oIsMetaClassRegistered(&oLoose));
}

TEST(oMetaRegistry, DerivedClassesFollowRegistryOrderAndSkipAbstractOnRequest)
{
    oCTVector<oIMetaClass*> vDerived;
    oGetDerivedMetaClasses(oCTestRoot::GetStaticMetaClass(), vDerived, false);
    // Leaf is listed although it derives from the root through Middle. The comparison is sensitive
    // to order, so registering these test classes in another order breaks it.
    const std::vector<oIMetaClass*> vExpected = {oCTestMiddle::GetStaticMetaClass(), oCTestLeaf::GetStaticMetaClass(),
                                                 oCTestSibling::GetStaticMetaClass(), oCTestNoCopy::GetStaticMetaClass()};
    EXPECT_EQ(oToStd(vDerived), vExpected);

    // The abstract kind class is skipped, its concrete subclass is not.
    oCTVector<oIMetaClass*> vConcrete;
    oGetDerivedMetaClasses(oITestInterface::GetStaticMetaClass(), vConcrete, false);
    EXPECT_EQ(oToStd(vConcrete), std::vector<oIMetaClass*>{oCTestImplementation::GetStaticMetaClass()});
    oCTVector<oIMetaClass*> vAll;
    oGetDerivedMetaClasses(oITestInterface::GetStaticMetaClass(), vAll, true);
    const std::vector<oIMetaClass*> vAllExpected = {oITestKind::GetStaticMetaClass(),
                                                    oCTestImplementation::GetStaticMetaClass()};
    EXPECT_EQ(oToStd(vAll), vAllExpected);
}

TEST(oMetaRegistry, DerivedClassesAppendAndNeverListTheBase)
{
    oCTVector<oIMetaClass*> vOut;
    // The entry already in the vector shows that results are appended. Leaf has no subclasses, so
    // the vector must still hold this one entry: clearing it would lose the entry, and listing the
    // base would add a second.
    vOut.Add(oGetVoidMetaClass());
    oGetDerivedMetaClasses(oCTestLeaf::GetStaticMetaClass(), vOut, true);
    EXPECT_EQ(oToStd(vOut), std::vector<oIMetaClass*>{oGetVoidMetaClass()});
}

TEST(oMetaRegistry, ForEachDerivedStopsAtTheFirstNonZeroAnswer)
{
    std::vector<oIMetaClass*> vSeen;
    // The lambda captures nothing so that it can convert to a plain function pointer; the list it
    // fills travels through a_pUser. Middle answers 0 and the walk goes on, Leaf answers 77 and
    // ends it, so Sibling and NoCopy are not visited and 77 is passed back.
    auto pfnVisit = [](void* a_pUser, oIMetaClass* a_pClass) -> std::uint32_t {
        auto* pSeen = static_cast<std::vector<oIMetaClass*>*>(a_pUser);
        pSeen->push_back(a_pClass);
        return a_pClass == oCTestLeaf::GetStaticMetaClass() ? 77u : 0u;
    };
    EXPECT_EQ(oForEachDerivedMetaClass(oCTestRoot::GetStaticMetaClass(), pfnVisit, &vSeen), 77u);
    const std::vector<oIMetaClass*> vExpected = {oCTestMiddle::GetStaticMetaClass(), oCTestLeaf::GetStaticMetaClass()};
    EXPECT_EQ(vSeen, vExpected);
}

TEST(oMetaRegistry, DirectSubclassesAreOnlyTheImmediateOnes)
{
    oCTVector<oIMetaClass*> vDirect;
    oGetDirectSubclasses(oCTestRoot::GetStaticMetaClass(), vDirect);
    // Leaf is missing here because its immediate base is Middle.
    const std::vector<oIMetaClass*> vExpected = {oCTestMiddle::GetStaticMetaClass(), oCTestSibling::GetStaticMetaClass(),
                                                 oCTestNoCopy::GetStaticMetaClass()};
    EXPECT_EQ(oToStd(vDirect), vExpected);

    // This walk's callback answers with a pointer, and the first one that is not null ends the
    // walk and becomes its result.
    auto pfnFindSibling = [](void*, oIMetaClass* a_pClass) -> void* {
        return a_pClass == oCTestSibling::GetStaticMetaClass() ? a_pClass : nullptr;
    };
    EXPECT_EQ(oForEachDirectSubclass(oCTestRoot::GetStaticMetaClass(), pfnFindSibling, nullptr),
              oCTestSibling::GetStaticMetaClass());
}

TEST(oMetaRegistry, ConstructByClassIdBuildsTheClass)
{
    oIMetaClass* pClass = oFindMetaClassById(oTestClassIds::Middle);
    ASSERT_NE(pClass, nullptr);
    // CreateInstance returns an untyped pointer, so the cast is right because the class was looked
    // up with Middle's identifier.
    oCTestMiddle* pObject = static_cast<oCTestMiddle*>(pClass->CreateInstance());
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetMetaClass(), pClass);
    EXPECT_EQ(pObject->m_iMiddleValue, 11);
    // Destroying the object and releasing its memory are separate steps. Destruct has to come
    // first, as it still needs the memory that Free gives back.
    pClass->Destruct(pObject);
    pClass->Free(pObject);
}

TEST(oMetaRegistry, LookupsAnswerNullOnceTheCreationHookHasStopped)
{
    // EXPECT_EXIT runs the statement in a child process, so stopping the hooks does not affect
    // other tests. Names are stopped before the classes. The lookups must then answer null or
    // false instead of touching the destroyed registry, and the combined result becomes the exit
    // code, 0 for success. _Exit leaves at once, without running static destructors on the
    // half-stopped state.
    EXPECT_EXIT(
        {
            oMetaHookBuildNames(false);
            oMetaHookCreateClasses(false);
            const bool bNull = !oMetaRegistriesExist() && oGetMetaClassRegistry() == nullptr &&
                               oFindMetaClassById(2) == nullptr && oFindMetaClassByName("void") == nullptr &&
                               oFindMetaClassByKey(oSMetaTypeKey()) == nullptr && oFindVoidMetaClass() == nullptr &&
                               !oIsMetaClassRegistered(nullptr);
            // A second stop finds nothing to destroy.
            oMetaHookCreateClasses(false);
            std::_Exit(bNull ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
