#include "AccessTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCFuncMemberNotificationAccess.h"
#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oIDeleteAdapterImpl.h"
#include "Common/Reflection/oIDuplicateAdapterImpl.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oIPopupMenuAccess.h"

#include <gtest/gtest.h>

namespace
{
std::uintptr_t oProduct(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC)
{
    return a_uA * a_uB * a_uC;
}

// Adapters that are their own access, overriding only what they must.
class oCTestDuplicateAdapter : public oIDuplicateAdapterImpl
{
public:
    void Duplicate(oCSubject& a_rOut, oCSubject& a_rSource) override { a_rOut = a_rSource; }
};

class oCTestDeleteAdapter : public oIDeleteAdapterImpl
{
public:
    bool CanDelete(oCSubject&) override { return m_bAllowed; }
    bool Delete(oCSubject&) override
    {
        ++m_iDeleted;
        return true;
    }
    bool m_bAllowed = true;
    int m_iDeleted = 0;
};

class oCTestPopupAccess : public oIPopupMenuAccess
{
};
} // namespace

TEST(oCFuncMemberNotificationAccess, MemberNotificationIsFoundUnderTheOwnersDefaultAspect)
{
    oCTestAttribute oMember(oTMetaClassOf<float>::Get(), 0);
    oMember.SetOwner(oCAccessTestHost::GetStaticMetaClass());
    oCFuncMemberNotificationAccess* pAccess = oSetMemberNotification(&oMember, &oProduct);
    oIMetaAspect* pDefault = oCAccessTestHost::GetStaticMetaClass()->GetDefaultAspect();
    oIMemberNotificationAccess* pFound = oGetMemberNotificationAccess(&oMember, pDefault);
    EXPECT_EQ(pFound, pAccess);
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->Notify(2, 3, 4), 24u);
    EXPECT_EQ(pFound->GetClassId(), 0xD02D3D6u);
    EXPECT_EQ(oGetMemberNotificationAccess(&oMember, oCAccessTestHost::s_pAltAspect), nullptr);
    // No class lists it.
    EXPECT_EQ(oCAccessTestHost::GetStaticMetaClass()->FindAdapter(oIMemberNotificationAccess::GetStaticMetaClass(),
                                                                  pDefault, true),
              nullptr);
}

TEST(oCFuncMemberNotificationAccess, NotifyWithoutFunctionAnswersZero)
{
    oCFuncMemberNotificationAccess oAccess;
    EXPECT_EQ(oAccess.Notify(1, 2, 3), 0u);
}

TEST(oIDuplicateAccess, DefaultsAllowTheActionAndTheAdapterIsItsOwnAccess)
{
    oCTestDuplicateAdapter oDuplicate;
    oIDuplicateAccess* pAccess = oGetAdapterAccess<oIDuplicateAccess>(&oDuplicate);
    float fValue = 3.0f;
    oCSubject oSource(oCVariant(&fValue, oTMetaClassOf<float>::Get()), nullptr, 0);
    oCSubject oCopy;
    EXPECT_TRUE(pAccess->CanDuplicate(oSource));
    pAccess->Duplicate(oCopy, oSource);
    EXPECT_EQ(oCopy.m_oValue.GetValue(), &fValue);
    EXPECT_EQ(oDuplicate.GetInterfaceMetaClass(), oIDuplicateAccess::GetStaticMetaClass());

    oCTestDeleteAdapter oDelete;
    EXPECT_TRUE(oDeleteThroughAccess(oDelete, oSource));
    oDelete.m_bAllowed = false;
    EXPECT_FALSE(oDeleteThroughAccess(oDelete, oSource));
    EXPECT_EQ(oDelete.m_iDeleted, 1);
}

TEST(oIPopupMenuAccess, DefaultsAnswerFalseAndAddNothing)
{
    oCTestPopupAccess oAccess;
    oCSubject oSubject;
    int iMenu = 5;
    EXPECT_FALSE(oAccess.Query(&iMenu));
    oAccess.FillPopupMenu(oSubject, 0, &iMenu);
    EXPECT_EQ(iMenu, 5);
    EXPECT_EQ(oAccess.GetClassId(), 23040494u);
}
