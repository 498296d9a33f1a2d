#include "TestClasses.h"
#include "TestDocWriter.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCPlainMetaType.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oMetaCopyRefusal.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Loose meta classes (not in the registry) built for one test.
struct oSLooseTree
{
    oCMetaClass* m_pRoot = oMetaNew<oCMetaClass>();
    oCMetaClass* m_pMiddle = oMetaNew<oCMetaClass>();
    oCMetaClass* m_pLeaf = oMetaNew<oCMetaClass>();
    oCMetaClass* m_pOther = oMetaNew<oCMetaClass>();

    oSLooseTree()
    {
        m_pRoot->SetName("Root");
        m_pMiddle->SetName("Middle");
        m_pLeaf->SetName("Leaf");
        m_pOther->SetName("Other");
        m_pMiddle->SetBase(m_pRoot);
        m_pLeaf->SetBase(m_pMiddle);
        for (oCMetaClass* p : {m_pRoot, m_pMiddle, m_pLeaf, m_pOther})
            p->SetupDefaultAspect();
    }
    ~oSLooseTree()
    {
        oMetaDelete(m_pLeaf);
        oMetaDelete(m_pMiddle);
        oMetaDelete(m_pRoot);
        oMetaDelete(m_pOther);
    }
};

oCTestAttribute* oNewAttribute(std::uint32_t a_uId, std::uint32_t a_uOffset = 0)
{
    oCTestAttribute* p = oMetaNew<oCTestAttribute>(oTMetaClassOf<int>::Get(), a_uOffset);
    p->SetId(a_uId);
    return p;
}

oCTestProperty* oNewProperty(std::uint32_t a_uId)
{
    oCTestProperty* p = oMetaNew<oCTestProperty>(true, true);
    p->SetId(a_uId);
    return p;
}

std::vector<std::string> oNamesOf(const oCTVector<oIMetaField*>& a_rFields)
{
    std::vector<std::string> v;
    for (oIMetaField* p : a_rFields)
        v.push_back(p->GetNameText());
    return v;
}
} // namespace

TEST(oCMetaClass, KindOfFollowsTheBaseChainOnly)
{
    oSLooseTree t;
    EXPECT_TRUE(t.m_pLeaf->IsKindOf(t.m_pRoot));
    EXPECT_TRUE(t.m_pLeaf->IsKindOf(t.m_pLeaf));
    EXPECT_FALSE(t.m_pRoot->IsKindOf(t.m_pLeaf));
    EXPECT_FALSE(t.m_pLeaf->IsKindOf(t.m_pOther));
    EXPECT_TRUE(oIsBaseMetaClassOf(t.m_pLeaf, t.m_pRoot));
    EXPECT_FALSE(oIsBaseMetaClassOf(t.m_pLeaf, t.m_pLeaf));
    EXPECT_EQ(oGetRootMetaClass(t.m_pLeaf), t.m_pRoot);
    EXPECT_EQ(oGetRootMetaClass(t.m_pOther), t.m_pOther);
}

TEST(oCMetaClass, CommonBaseOfSiblingsIsTheirBaseAndOfUnrelatedRootsNull)
{
    oSLooseTree t;
    oCMetaClass* pSibling = oMetaNew<oCMetaClass>();
    pSibling->SetBase(t.m_pMiddle);
    EXPECT_EQ(oCommonBaseMetaClass(t.m_pLeaf, pSibling), t.m_pMiddle);
    EXPECT_EQ(oCommonBaseMetaClass(t.m_pLeaf, t.m_pRoot), t.m_pRoot);
    EXPECT_EQ(oCommonBaseMetaClass(t.m_pRoot, t.m_pLeaf), t.m_pRoot);
    EXPECT_EQ(oCommonBaseMetaClass(t.m_pRoot, t.m_pOther), nullptr);
    EXPECT_EQ(oCommonBaseMetaClass(t.m_pLeaf, t.m_pOther), nullptr);
    oMetaDelete(pSibling);
}

TEST(oCMetaClass, MemberSearchFindsABaseAttributeBeforeADerivedProperty)
{
    oSLooseTree t;
    oCTestAttribute* pBaseAttribute = oNewAttribute(42);
    t.m_pRoot->AddAttribute(pBaseAttribute, "m_iBase");
    oCTestProperty* pDerivedProperty = oNewProperty(42);
    pDerivedProperty->SetName("GetBase/SetBase");
    t.m_pLeaf->AddProperty(pDerivedProperty);
    EXPECT_EQ(t.m_pLeaf->FindMemberById(42, true), pBaseAttribute);
    EXPECT_EQ(t.m_pLeaf->FindMemberById(42, false), pDerivedProperty);
    EXPECT_EQ(t.m_pLeaf->FindFieldById(42, true), pBaseAttribute);
    EXPECT_EQ(t.m_pLeaf->FindAttributeById(42, false), nullptr);
    EXPECT_EQ(t.m_pLeaf->FindMemberById(43, true), nullptr);
}

TEST(oCMetaClass, CollectFieldsListsTheRootFirstInRegistrationOrder)
{
    oSLooseTree t;
    auto oAdd = [](oCMetaClass* a_pClass, const char* a_szName, bool a_bProperty) {
        if (a_bProperty)
        {
            oCTestProperty* p = oNewProperty(0);
            p->SetName(a_szName);
            a_pClass->AddProperty(p);
        }
        else
        {
            a_pClass->AddAttribute(oNewAttribute(0), a_szName);
        }
    };
    oAdd(t.m_pRoot, "r1", false);
    oAdd(t.m_pRoot, "r2", true);
    oAdd(t.m_pMiddle, "m1", true);
    oAdd(t.m_pLeaf, "l1", false);
    oAdd(t.m_pLeaf, "l2", false);
    oAdd(t.m_pLeaf, "l3", true);
    oCTVector<oIMetaField*> vFields;
    t.m_pLeaf->CollectFields(vFields, true);
    EXPECT_EQ(oNamesOf(vFields), (std::vector<std::string>{"r1", "r2", "m1", "l1", "l2", "l3"}));
    oCTVector<oIMetaField*> vOwn;
    t.m_pLeaf->CollectFields(vOwn, false);
    EXPECT_EQ(oNamesOf(vOwn), (std::vector<std::string>{"l1", "l2", "l3"}));
}

TEST(oCMetaClass, MembersAddedWithIdZeroTakeDescendingAutomaticIds)
{
    oSLooseTree t;
    oCTestAttribute* pFirst = oNewAttribute(0);
    oCTestAttribute* pSecond = oNewAttribute(0);
    t.m_pRoot->AddAttribute(pFirst);
    t.m_pRoot->AddAttribute(pSecond, "m_iNamed");
    EXPECT_LT(static_cast<std::int32_t>(pFirst->GetId()), 0);
    EXPECT_EQ(pSecond->GetId(), pFirst->GetId() - 1);
    EXPECT_STREQ(pFirst->GetNameText(), "<unnamed meta member>");
    EXPECT_STREQ(pSecond->GetNameText(), "m_iNamed");
    EXPECT_EQ(pFirst->GetOwner(), t.m_pRoot);
    EXPECT_EQ(pFirst->m_pAspect, t.m_pRoot->GetDefaultAspect());
}

TEST(oCMetaClass, RootClassAloneOwnsTheDefaultAspect)
{
    oSLooseTree t;
    ASSERT_EQ(t.m_pRoot->GetAspects().Count(), 1u);
    EXPECT_STREQ(t.m_pRoot->GetAspects()[0]->GetNameText(), "Default aspect");
    EXPECT_EQ(t.m_pLeaf->GetAspects().Count(), 0u);
    EXPECT_EQ(t.m_pLeaf->GetDefaultAspect(), t.m_pRoot->GetAspects()[0]);
    EXPECT_NE(t.m_pOther->GetDefaultAspect(), t.m_pRoot->GetDefaultAspect());
}

namespace
{
class oCTestAdapter : public oIMetaAdapter
{
public:
    explicit oCTestAdapter(oIMetaClass* a_pInterface) : m_pInterface(a_pInterface) {}
    void* GetAccess() override { return this; }
    oIMetaClass* GetInterfaceMetaClass() override { return m_pInterface; }
    oIMetaClass* m_pInterface;
};
} // namespace

TEST(oCMetaClass, AdaptersAreFoundNewestFirstThenInTheBases)
{
    oSLooseTree t;
    oIMetaClass* pInterface = t.m_pOther;
    oCTestAdapter* pOld = oMetaNew<oCTestAdapter>(pInterface);
    oCTestAdapter* pNew = oMetaNew<oCTestAdapter>(pInterface);
    oCTestAdapter* pBase = oMetaNew<oCTestAdapter>(t.m_pRoot);
    t.m_pLeaf->AddAdapter(pOld, nullptr, 0, oSStringRef());
    t.m_pLeaf->AddAdapter(pNew, nullptr, 7, "New");
    t.m_pRoot->AddAdapter(pBase, nullptr, 0, oSStringRef());
    oIMetaAspect* pAspect = t.m_pRoot->GetDefaultAspect();
    EXPECT_EQ(t.m_pLeaf->FindAdapter(pInterface, pAspect, false), pNew);
    EXPECT_EQ(t.m_pLeaf->FindAdapter(t.m_pRoot, pAspect, false), nullptr);
    EXPECT_EQ(t.m_pLeaf->FindAdapter(t.m_pRoot, pAspect, true), pBase);
    EXPECT_EQ(t.m_pLeaf->FindAdapterById(7, false), pNew);
    EXPECT_STREQ(pOld->GetNameText(), "<unnamed meta adapter>");
    oCTVector<oIMetaAspect*> vAspects;
    EXPECT_EQ(t.m_pLeaf->CollectAdapterAspects(vAspects), 1u);
}

TEST(oCMetaClass, StaticMembersAreResetNotDeleted)
{
    std::vector<std::string> vLog;
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    oCTestAttribute* pStatic = oNewAttribute(5);
    pStatic->SetFlag(oEMetaItemFlag::Static, true);
    pStatic->AddUserData(oMetaNew<oCTestUserData>(1u, &vLog, "static"));
    pClass->AddAttribute(pStatic, "m_iStatic");
    oMetaDelete(pClass);
    EXPECT_EQ(vLog, (std::vector<std::string>{"reset static", "delete static"}));
    EXPECT_STREQ(pStatic->GetNameText(), "");
    EXPECT_EQ(pStatic->GetId(), 5u);
    EXPECT_FALSE(pStatic->IsTinyLinked());
    oMetaDelete(pStatic);
}

TEST(oCMetaClass, ResetResetsEveryMemberBeforeDestroyingIt)
{
    std::vector<std::string> vLog;
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    pClass->SetupDefaultAspect();
    oCTestAttribute* pAttribute = oNewAttribute(6);
    pAttribute->AddUserData(oMetaNew<oCTestUserData>(1u, &vLog, "attribute"));
    pClass->AddAttribute(pAttribute, "m_iValue");
    oCTestProperty* pProperty = oNewProperty(7);
    pProperty->AddUserData(oMetaNew<oCTestUserData>(1u, &vLog, "property"));
    pClass->AddProperty(pProperty);
    pClass->GetDefaultAspect()->AddUserData(oMetaNew<oCTestUserData>(1u, &vLog, "aspect"));
    pClass->Reset();
    EXPECT_EQ(vLog, (std::vector<std::string>{"reset attribute", "delete attribute", "reset property",
                                              "delete property", "reset aspect", "delete aspect"}));
    EXPECT_EQ(pClass->GetAttributes().Count(), 0u);
    EXPECT_EQ(pClass->GetFields(), nullptr);
    oMetaDelete(pClass);
}

TEST(oCMetaClass, UserDataIsSearchedThroughTheBases)
{
    std::vector<std::string> vLog; // outlives the classes that log into it
    oSLooseTree t;
    t.m_pRoot->AddUserData(oMetaNew<oCTestUserData>(14860u, &vLog, "icon"));
    EXPECT_NE(t.m_pLeaf->FindUserData(14860), nullptr);
    EXPECT_EQ(t.m_pLeaf->GetIconUserData(), t.m_pRoot->GetIconUserData());
    EXPECT_EQ(t.m_pLeaf->oIMetaItem::FindUserData(14860), nullptr);
    EXPECT_EQ(t.m_pLeaf->FindUserData(1), nullptr);
}

TEST(oCMetaClass, VersionStartsAtOneZero)
{
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    EXPECT_EQ(pClass->GetVersion(), 1u);
    pClass->SetVersion(1, 3);
    EXPECT_EQ(pClass->GetVersion(), 0x00030001u);
    oMetaDelete(pClass);
}

TEST(oCMetaClass, ClassWithoutEqualityComparesBytes)
{
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    pClass->SetSizeAlign(8, 4);
    const std::uint32_t a[2] = {1, 2}, b[2] = {1, 2}, c[2] = {1, 3};
    EXPECT_TRUE(pClass->Equals(a, b));
    EXPECT_FALSE(pClass->Equals(a, c));
    oMetaDelete(pClass);
}

TEST(oCMetaClass, ClassTreeVisitReachesEveryDerivedClass)
{
    // Visiting has no effect of its own; it must walk without failing.
    oSLooseTree t;
    t.m_pRoot->VisitClassTree();
    EXPECT_EQ(t.m_pRoot->GetDerivedClasses().GetCount(), 1u);
    EXPECT_EQ(t.m_pRoot->GetDerivedClasses().GetFirst(), t.m_pMiddle);
}

TEST(oCMetaClass, DestroyingABaseUnlinksItsDerivedClasses)
{
    oCMetaClass* pBase = oMetaNew<oCMetaClass>();
    oCMetaClass* pDerived = oMetaNew<oCMetaClass>();
    pDerived->SetBase(pBase);
    pBase->Reset();
    EXPECT_EQ(pBase->GetDerivedClasses().GetCount(), 0u);
    EXPECT_FALSE(pDerived->oCTNodeListNode<oCKindMetaClass>::IsLinked());
    oMetaDelete(pBase);
    oMetaDelete(pDerived);
}

TEST(oCMetaClass, LayoutDocumentationShowsEveryByte)
{
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    pClass->SetName("oCLayout");
    pClass->SetSizeAlign(16, 8);
    pClass->AddAttribute(oNewAttribute(0x77, 8), "m_iValue");
    oCTestDocWriter oWriter;
    pClass->WriteLayoutDoc(oWriter);
    EXPECT_EQ(oWriter.m_vsLines, (std::vector<std::string>{"H2 oCLayout", "Size : 16", "Align : 8", "Padding : 4"}));
    EXPECT_EQ(oWriter.m_vsHeader, (std::vector<std::string>{"Address", "Class", "Attribute", "Type", "Id"}));
    ASSERT_EQ(oWriter.m_vvsRows.size(), 16u);
    EXPECT_EQ(oWriter.m_vvsRows[0], (std::vector<std::string>{"000", "oCLayout", "vftp"}));
    EXPECT_EQ(oWriter.m_vvsRows[7][2], "vftp");
    EXPECT_EQ(oWriter.m_vvsRows[8], (std::vector<std::string>{"008", "oCLayout", "m_iValue : oInt", "oInt", "119"}));
    EXPECT_EQ(oWriter.m_vvsRows[11][2], "m_iValue : oInt");
    EXPECT_EQ(oWriter.m_vvsRows[12], (std::vector<std::string>{"012", "oCLayout", "--padding--"}));
    EXPECT_EQ(oWriter.m_iTablesEnded, 1);
    oMetaDelete(pClass);
}

TEST(oCMetaClass, LayoutDocumentationOfANativeClassHasNoTablePointer)
{
    oCTestDocWriter oWriter;
    oTMetaClassOf<int>::Get()->WriteLayoutDoc(oWriter);
    ASSERT_EQ(oWriter.m_vvsRows.size(), 4u);
    EXPECT_EQ(oWriter.m_vvsRows[0][2], "--padding--");
    EXPECT_EQ(oWriter.m_vsLines.back(), "Padding : 4");
}

TEST(oCMetaClass, LayoutDocumentationNamesTheClassOwningEachByte)
{
    oCTestDocWriter oWriter;
    oCTestMiddle::GetStaticMetaClass()->WriteLayoutDoc(oWriter);
    ASSERT_EQ(oWriter.m_vvsRows.size(), sizeof(oCTestMiddle));
    EXPECT_EQ(oWriter.m_vvsRows[0][1], "oCTestRoot");
    EXPECT_EQ(oWriter.m_vvsRows[sizeof(oCTestRoot)][1], "oCTestMiddle");
    EXPECT_EQ(oWriter.m_vvsRows[sizeof(oCTestRoot)][2], "m_iMiddleValue : oInt");
}

namespace
{
void* oConstructNothing(void* a_pStorage)
{
    return a_pStorage;
}
void oCopyNothing(void*, const void*)
{
}
void oDestroyNothing(void*)
{
}
} // namespace

// Only a meta class of exactly oCMetaClass without a copy callback (or a
// plain type over one) refuses; the classes derived from it (native values,
// strings) copy through their own operation whatever their callback.
TEST(oCMetaClass, CopyIsRefusedOnlyForAPlainClassWithoutACopyCallback)
{
    oCMetaClass oNoCopy;
    oNoCopy.SetValueCallbacks(&oConstructNothing, nullptr, &oDestroyNothing);
    oCMetaClass oCopies;
    oCopies.SetValueCallbacks(&oConstructNothing, &oCopyNothing, &oDestroyNothing);
    oCPlainMetaType oPlainNoCopy(&oNoCopy, false);
    oCPlainMetaType oPlainCopies(&oCopies, true);
    const struct
    {
        const char* m_pWhat;
        oIMetaType* m_pType;
        bool m_bCopies;
    } aCases[] = {
        {"class without copy callback", &oNoCopy, false},
        {"plain type over it", &oPlainNoCopy, false},
        {"class with copy callback", &oCopies, true},
        {"plain type over that", &oPlainCopies, true},
        {"native float", oGetValueMetaType<float>(), true},
        {"native int", oGetValueMetaType<int>(), true},
        {"no type", nullptr, true},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        EXPECT_EQ(oMetaCanCopy(rCase.m_pType), rCase.m_bCopies);
        testing::internal::CaptureStderr();
        EXPECT_EQ(oMetaCheckCopy(rCase.m_pType), rCase.m_bCopies);
        const std::string sErrors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sErrors.find("Reflection: copy refused") != std::string::npos, !rCase.m_bCopies) << sErrors;
    }
}
