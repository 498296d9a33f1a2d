/*
 * Tests the class objects of typed game object pointers, using one pointer type for each of two
 * target classes. All such pointer classes report the same id, so a key made of that id and the
 * target's id is what tells them apart. An init step resolves the target class and builds the
 * final name and label from it. The last test creates and destroys pointer values through the
 * class object and follows them with a live instance counter.
 */
#include "AccessTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCTGoPtrMetaClass.h"

#include <gtest/gtest.h>

namespace
{
using oCRootPtr = oCTestGoPtr<oCTestRoot>;
using oCHostPtr = oCTestGoPtr<oCAccessTestHost>;
} // namespace

TEST(oCTGoPtrMetaClass, PointerClassesShareTheClassIdAndDifferByKey)
{
    oIMetaClass* pRoot = oCRootPtr::GetStaticMetaClass();
    oIMetaClass* pHost = oCHostPtr::GetStaticMetaClass();
    EXPECT_EQ(pRoot->GetId(), 17615506u);
    EXPECT_EQ(pHost->GetId(), 17615506u);
    EXPECT_NE(pRoot, pHost);
    oSMetaTypeKey oKey;
    // The call returns 1 although the key then holds two ids, so its result is not the count. For
    // the host pointer the key is {17615506, Host}: the shared pointer id first, the target's id
    // second.
    EXPECT_EQ(oCHostPtr::PushStaticTypeKey(oKey), 1u);
    EXPECT_EQ(oKey.m_u8Count, 2u);
    EXPECT_EQ(oKey.m_uIds[0], 17615506u);
    EXPECT_EQ(oKey.m_uIds[1], oAccessTestIds::Host);
    EXPECT_EQ(oFindMetaClassByKey(oKey), pHost);
    // By id alone, whichever was registered first.
    EXPECT_EQ(oFindMetaClassById(17615506), pRoot);
}

TEST(oCTGoPtrMetaClass, InitStepFindsTheTargetAndNamesTheClass)
{
    // The target accessors are reached through the pointer-specific interface, hence the downcast
    // from the general class pointer.
    auto* pHost = static_cast<oIGoPtrMetaClass*>(oCHostPtr::GetStaticMetaClass());
    EXPECT_EQ(pHost->GetTargetMetaClass(), oCAccessTestHost::GetStaticMetaClass());
    EXPECT_EQ(pHost->GetTargetClassId(), oAccessTestIds::Host);
    EXPECT_EQ(oTestText(pHost->GetName()), "oCTGoPtr<oCAccessTestHost>");
    EXPECT_EQ(oTestText(pHost->GetLabel()), "Pointer to oCAccessTestHost");
}

TEST(oCTGoPtrMetaClass, NamesBeforeTheInitStepAreThePlaceholders)
{
    // A separate local instance shows the state that the static class objects have already left
    // behind. Until InitStep runs, the target is null and the name is generic, so neither can be
    // used to identify the pointer type.
    oCTGoPtrMetaClass<oCRootPtr> oFresh;
    EXPECT_EQ(oTestText(oFresh.GetName()), "oCTGoPtrMetaClass");
    EXPECT_EQ(oTestText(oFresh.GetLabel()), "Pointer to game object");
    EXPECT_EQ(oFresh.GetTargetMetaClass(), nullptr);
    oIGoPtrMetaClass::InitStep(&oFresh);
    EXPECT_EQ(oTestText(oFresh.GetName()), "oCTGoPtr<oCTestRoot>");
}

TEST(oCTGoPtrMetaClass, KindAspectsAndAdaptersAreThoseOfThePointerBase)
{
    oIMetaClass* pPtr = oCRootPtr::GetStaticMetaClass();
    oIMetaClass* pBase = oSTestGoPtrBase::GetStaticMetaClass();
    EXPECT_EQ(pPtr->GetBase(), pBase);
    EXPECT_TRUE(pPtr->IsKindOf(pPtr));
    EXPECT_TRUE(pPtr->IsKindOf(pBase));
    // Two pointer types with different targets are siblings under the common base; sharing an id
    // does not make one a kind of the other.
    EXPECT_FALSE(pPtr->IsKindOf(oCHostPtr::GetStaticMetaClass()));
    EXPECT_EQ(pPtr->GetDefaultAspect(), pBase->GetDefaultAspect());
    // Without this check the equality above would also hold if both aspects were null.
    EXPECT_NE(pPtr->GetDefaultAspect(), nullptr);
}

TEST(oCTGoPtrMetaClass, ValuesAreBuiltCopiedAndDestroyedInPlace)
{
    oIMetaClass* pPtr = oCRootPtr::GetStaticMetaClass();
    EXPECT_EQ(pPtr->GetSizeAlign()->m_uSize, sizeof(oCRootPtr));
    // Comparing the returned pointers shows that repeated calls hand out the same descriptor
    // object.
    EXPECT_EQ(pPtr->GetSizeAlign(), pPtr->GetSizeAlign());
    // The counter is static and may already include other pointers, so the expectations are
    // relative to this starting value.
    const int iLive = oSTestGoPtrBase::s_iLive;
    oCRootPtr oSource;
    oSource.m_sPath = "Door01";
    oSource.m_pOwner = &oSource;
    // Owner and target get the same address, so the different results below can come only from how
    // copying treats each field: path and owner are carried over, the target starts as null.
    oSource.m_pTarget = &oSource;
    void* pCopy = pPtr->Allocate();
    pPtr->CopyConstruct(pCopy, &oSource);
    auto* pValue = static_cast<oCRootPtr*>(pCopy);
    EXPECT_EQ(oTestText(pValue->m_sPath), "Door01");
    EXPECT_EQ(pValue->m_pOwner, &oSource);
    EXPECT_EQ(pValue->m_pTarget, nullptr);
    // oSource and the copy account for the two extra instances. Deleting the copy brings the count
    // back to one above the start.
    EXPECT_EQ(oSTestGoPtrBase::s_iLive, iLive + 2);
    oDeleteMetaValue(pPtr, pCopy);
    EXPECT_EQ(oSTestGoPtrBase::s_iLive, iLive + 1);
    EXPECT_EQ(pPtr->Construct(nullptr), nullptr);
    // With no storage nothing may be built, which the unchanged counter confirms.
    pPtr->CopyConstruct(nullptr, &oSource);
    EXPECT_EQ(oSTestGoPtrBase::s_iLive, iLive + 1);
}
