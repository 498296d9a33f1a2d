#pragma once

#include "Common/Reflection/oIMemberNotificationAccess.h"

class oIMetaAspect;
class oIMetaMember;

// The member notification that calls a function.
class oCFuncMemberNotificationAccess : public oIMemberNotificationAccess
{
public:
    using oFnNotify = std::uintptr_t (*)(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC);

    // The function's answer; 0 without function.
    std::uintptr_t Notify(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC) override;

    oFnNotify m_pfnNotify = nullptr;
};

// Sets up the notification of a member: a member-notification adapter
// calling a_pfnNotify, under the default aspect of the member's owner class,
// filed on the member (which frees it). Returns the access.
oCFuncMemberNotificationAccess* oSetMemberNotification(oIMetaMember* a_pMember,
                                                       oCFuncMemberNotificationAccess::oFnNotify a_pfnNotify);
// The member's notification access for the aspect, or null.
oIMemberNotificationAccess* oGetMemberNotificationAccess(oIMetaMember* a_pMember, oIMetaAspect* a_pAspect);
