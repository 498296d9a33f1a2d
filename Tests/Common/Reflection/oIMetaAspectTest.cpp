#include "TestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCCustomMetaAspect.h"
#include "Common/Reflection/oIMetaAspect.h"

#include <gtest/gtest.h>

namespace
{
std::int32_t oTestNodeCount(std::int32_t a_iContext)
{
    return a_iContext * 2 + 5;
}

int s_iHandled = 0;
void oTestHandle(void* a_pFirst, void*)
{
    s_iHandled += *static_cast<int*>(a_pFirst);
}
} // namespace

TEST(oIMetaAspect, BasicAspectPresentsOneElementAndHandlesNoMember)
{
    oCBasicMetaAspect* pAspect = oCBasicMetaAspect::Create();
    for (std::int32_t iContext : {-1, 0, 7, 1000})
        EXPECT_EQ(pAspect->GetElementCount(iContext), 1);
    for (std::uint32_t uId : {0u, 1u, 14683u, 0xFFFFFFFFu})
        EXPECT_FALSE(pAspect->HandlesMember(uId));
    EXPECT_FALSE(pAspect->IsDefault());
    EXPECT_EQ(static_cast<std::uint32_t>(pAspect->GetKind()), 10u);
    oMetaDelete(pAspect);
}

TEST(oIMetaAspect, AspectsStartHiddenFromTheEditorAndScripts)
{
    oCBasicMetaAspect* pAspect = oCBasicMetaAspect::Create();
    EXPECT_FALSE(pAspect->HasFlag(oEMetaItemFlag::UiVisible));
    EXPECT_FALSE(pAspect->HasFlag(oEMetaItemFlag::ScriptExposed));
    oMetaDelete(pAspect);
}

TEST(oIMetaAspect, RootClassHasOneDefaultAspectWithAutomaticIdAndDerivedClassesShareIt)
{
    oIMetaClass* pRoot = oCTestRoot::GetStaticMetaClass();
    ASSERT_EQ(pRoot->GetAspects().Count(), 1u);
    oIMetaAspect* pDefault = pRoot->GetAspects()[0];
    EXPECT_TRUE(pDefault->IsDefault());
    EXPECT_EQ(oTestText(pDefault->GetName()), "Default aspect");
    EXPECT_LT(static_cast<std::int32_t>(pDefault->GetId()), 0);
    EXPECT_EQ(oCTestLeaf::GetStaticMetaClass()->GetAspects().Count(), 0u);
    EXPECT_EQ(oCTestLeaf::GetStaticMetaClass()->GetDefaultAspect(), pDefault);
}

TEST(oCCustomMetaAspect, CallbacksStartAsOneAndNothingAndCanBeReplaced)
{
    oCCustomMetaAspect* pAspect = oCCustomMetaAspect::Create();
    EXPECT_EQ(pAspect->GetElementCount(9), 1);
    int iValue = 3;
    pAspect->HandleElement(&iValue, nullptr);
    EXPECT_EQ(s_iHandled, 0);

    pAspect->SetElementCountCallback(&oTestNodeCount);
    pAspect->SetHandleElementCallback(&oTestHandle);
    EXPECT_EQ(pAspect->GetElementCountCallback(), &oTestNodeCount);
    EXPECT_EQ(pAspect->GetElementCount(4), 13);
    pAspect->HandleElement(&iValue, nullptr);
    EXPECT_EQ(s_iHandled, 3);

    pAspect->SetElementCountCallback(nullptr);
    EXPECT_EQ(pAspect->GetElementCount(4), 1);
    oMetaDelete(pAspect);
}
