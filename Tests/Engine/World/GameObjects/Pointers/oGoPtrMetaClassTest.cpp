/*
 * Checks the meta classes of game objects and of the pointers to them: their ids, names, bases and
 * registry lookups. It then uses those classes to build, copy and destroy pointer values in raw
 * storage, and an attribute to write a pointer member of a live object. Copies come out unlinked,
 * while a member that is already linked looks up its new path at once.
 */
#include "GoPtrTestOwner.h"

#include "Common/Reflection/oIUniqueNameAccess.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace oGoPtrMetaClassTest
{
// A holder with a reflected pointer member.
class oCHolderGo : public oCGameObject
{
public:
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override
    {
        return oSharedEmptyGoArray();
    }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        // The scope is ignored, so any scope finds the known object. m_pKnown is read without a
        // check and must be set before the first lookup.
        return a_rName.Equals(m_pKnown->GetName()) ? m_pKnown : nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister&) override {}

    oCGameObject* m_pKnown = nullptr;
    // The holder owns its own pointer, so a lookup by m_oTarget comes back to FindGo above.
    oCTGoPtrImpl<oCGameObject> m_oTarget{static_cast<oIGoPtrOwner*>(this)};
};

std::string Text(const oCString& a_rs)
{
    return std::string(a_rs.AsStdView());
}
} // namespace oGoPtrMetaClassTest

using oGoPtrMetaClassTest::Text;

// Class ids, bases and labels of the game-object framework's classes that
// exist; object files store the ids.
TEST(oGoPtrMetaClasses, RegistrationRows)
{
    const struct
    {
        oIMetaClass* m_pClass;
        const char* m_pszName;
        std::uint32_t m_uId;
        // Null means the base is not compared in the loop.
        oIMetaClass* m_pBase;
        const char* m_pszLabel;
    } aRows[] = {
        {oIGoPtr::GetStaticMetaClass(), "oIGoPtr", 0x22E97D6, nullptr, "Pointer to GO"},
        {oIUniqueNameAccess::GetStaticMetaClass(), "oIUniqueNameAccess", 0x2837C2,
         oIAccess::GetStaticMetaClass(), ""},
        {oCGameObject::GetStaticMetaClass(), "oCGameObject", 6034, nullptr, "Game object"},
    };
    for (const auto& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pszName);
        ASSERT_NE(rRow.m_pClass, nullptr);
        EXPECT_EQ(Text(rRow.m_pClass->GetName()), rRow.m_pszName);
        EXPECT_EQ(rRow.m_pClass->GetId(), rRow.m_uId);
        // Two rows have no base to compare. For oIGoPtr the null base is asserted after the loop;
        // for oCGameObject nothing is said about it.
        if (rRow.m_pBase)
        {
            EXPECT_EQ(rRow.m_pClass->GetBase(), rRow.m_pBase);
        }
        EXPECT_EQ(Text(rRow.m_pClass->GetLabel()), rRow.m_pszLabel);
        // The registry must return the very same instance, not just one with equal values.
        EXPECT_EQ(oFindMetaClassById(rRow.m_uId), rRow.m_pClass);
    }
    EXPECT_EQ(oIGoPtr::GetStaticMetaClass()->GetBase(), nullptr);
}

TEST(oGoPtrMetaClasses, PointerToGameObjectIsNamedAfterItsTarget)
{
    // The cast gives access to the target class queries, which the plain meta class pointer does
    // not offer here.
    auto* pClass = static_cast<oIGoPtrMetaClass*>(oCTGoPtr<oCGameObject>::GetStaticMetaClass());
    ASSERT_NE(pClass, nullptr);
    // Both templates share one meta class, so a value of either type is described by the same row.
    EXPECT_EQ(pClass, oCTGoPtrImpl<oCGameObject>::GetStaticMetaClass());
    EXPECT_EQ(pClass->GetId(), 0x10CCA92u);
    EXPECT_EQ(Text(pClass->GetName()), "oCTGoPtr<oCGameObject>");
    EXPECT_EQ(Text(pClass->GetLabel()), "Pointer to Game object");
    EXPECT_EQ(pClass->GetTargetMetaClass(), oCGameObject::GetStaticMetaClass());
    EXPECT_EQ(pClass->GetTargetClassId(), 6034u);
    // Its key has two ids; the target class's one: both coexist.
    oSMetaTypeKey oKey;
    oCTGoPtr<oCGameObject>::PushStaticTypeKey(oKey);
    EXPECT_EQ(oKey.m_u8Count, 2u);
    EXPECT_EQ(oFindMetaClassByKey(oKey), pClass);
    EXPECT_EQ(oFindMetaClassById(6034), oCGameObject::GetStaticMetaClass());
}

TEST(oGoPtrMetaClasses, KindTests)
{
    oIMetaClass* pPointer = oCTGoPtr<oCGameObject>::GetStaticMetaClass();
    oIMetaClass* pBase = oIGoPtr::GetStaticMetaClass();
    EXPECT_TRUE(pPointer->IsKindOf(pPointer));
    EXPECT_TRUE(pPointer->IsKindOf(pBase));
    // A pointer class is a kind of itself and of the pointer base, but never of the class it
    // points to. The relation runs one way only, as the next check shows.
    EXPECT_FALSE(pPointer->IsKindOf(oCGameObject::GetStaticMetaClass()));
    EXPECT_FALSE(pBase->IsKindOf(pPointer));
    EXPECT_EQ(pPointer->GetBase(), pBase);
    EXPECT_EQ(pPointer->GetSizeAlign()->m_uSize, sizeof(oCTGoPtrImpl<oCGameObject>));
}

TEST(oGoPtrMetaClasses, ValuesAreBuiltAndCopiedUnlinkedInPlace)
{
    oGoPtrTest::oCOwner oOwner;
    oCGameObject* pDoor = oOwner.Add("scene", "Door");
    oCTGoPtrImpl<oCGameObject> oSource(&oOwner);
    oSource.SetPath(oSStringRef("Door"));
    // The source must be linked and hold the door, otherwise the null targets below would prove
    // nothing. This link is also the single event counted at the end.
    ASSERT_EQ(oSource.Link(oEGoPtrLinkReason::Link), pDoor);

    // The copy is made through the typed class and through the pointer base. Both must give the
    // same result, including the source's dynamic type.
    for (oIMetaClass* pClass : {oCTGoPtr<oCGameObject>::GetStaticMetaClass(), oIGoPtr::GetStaticMetaClass()})
    {
        void* pCopy = pClass->Allocate();
        // Copies into storage that Allocate returned. Path and owner come along; target and linked
        // state do not.
        pClass->CopyConstruct(pCopy, &oSource);
        auto* pValue = static_cast<oIGoPtr*>(pCopy);
        EXPECT_EQ(Text(pValue->GetPath()), "Door");
        EXPECT_EQ(pValue->GetOwner(), &oOwner);
        EXPECT_EQ(pValue->GetTarget(), nullptr);
        EXPECT_FALSE(pValue->IsLinked());
        // The copy has the source's dynamic type.
        EXPECT_EQ(pValue->GetCopyConstructFunction(), oSource.GetCopyConstructFunction());
        // The value is ended through the same class that allocated it.
        oDeleteMetaValue(pClass, pCopy);
    }
    oIMetaClass* pPointer = oCTGoPtr<oCGameObject>::GetStaticMetaClass();
    void* pNew = pPointer->Allocate();
    // With no source, the declared class comes from the template's target type, and owner and path
    // stay empty.
    pPointer->Construct(pNew);
    auto* pValue = static_cast<oIGoPtr*>(pNew);
    EXPECT_EQ(pValue->GetDeclaredClass(), oCGameObject::GetStaticMetaClass());
    EXPECT_EQ(pValue->GetOwner(), nullptr);
    EXPECT_TRUE(pValue->GetPath().IsEmpty());
    oDeleteMetaValue(pPointer, pNew);
    // Null storage yields null instead of a value.
    EXPECT_EQ(pPointer->Construct(nullptr), nullptr);
    // Destroying the copies told the owner nothing.
    EXPECT_EQ(oOwner.m_vEvents.size(), 1u);
}

TEST(oGoPtrMetaClasses, SettingAPointerMemberThroughItsAttributeRelinksIt)
{
    oGoPtrMetaClassTest::oCHolderGo oHolder;
    // Declared after the holder and so destroyed before it: the gate's end makes m_oTarget let go
    // while its owner still exists.
    oCGameObject oGate;
    oGate.SetName(oCString("Gate"));
    oHolder.m_pKnown = &oGate;
    oCTMetaAttribute<oCTGoPtr<oCGameObject>> oAttribute;
    // The attribute reaches the member as object address plus this offset, so the offset must be
    // measured from the same oHolder address that SetValue is given.
    oAttribute.m_uOffset = static_cast<std::uint32_t>(reinterpret_cast<char*>(&oHolder.m_oTarget) -
                                                      reinterpret_cast<char*>(&oHolder));
    oCTGoPtr<oCGameObject> oValue;
    oValue.SetPath(oSStringRef("Gate"));
    oCVariant oIn;
    oIn.SetRefTo(oValue);

    // Not linked (an owner outside a scene): only the path changes.
    oAttribute.SetValue(&oHolder, oIn, -1, 0);
    EXPECT_EQ(Text(oHolder.m_oTarget.GetPath()), "Gate");
    EXPECT_EQ(oHolder.m_oTarget.GetTarget(), nullptr);
    // Linked: the new path is looked up at once.
    oHolder.m_oTarget.SetPath(oSStringRef("Other"));
    // FindGo knows only "Gate", so "Other" finds nothing. The pointer is now linked without a
    // target, which is enough for the next SetValue to look up its path.
    oHolder.m_oTarget.Link(oEGoPtrLinkReason::Link);
    oAttribute.SetValue(&oHolder, oIn, -1, 0);
    EXPECT_EQ(oHolder.m_oTarget.GetTarget(), &oGate);
    // oValue was built without an owner, yet the member keeps the holder: the assignment takes
    // over the path and leaves the owner alone.
    EXPECT_EQ(oHolder.m_oTarget.GetOwner(), &oHolder);
}
