#pragma once

#include "Common/Reflection/oIAccess.h"

// Carries a member-change notification from a meta member to whoever set it
// up. Found on the member (oGetMemberNotificationAccess), never on a class.
class oIMemberNotificationAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIMemberNotificationAccess);

public:
    oMETA_CLASS_VIRTUALS()

    virtual std::uintptr_t Notify(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC) = 0;
};
