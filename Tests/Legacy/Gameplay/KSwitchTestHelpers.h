/*
 * Creates an event service through the factory, loads it from an in-memory record and publishes it
 * in the registry for the lifetime of one scoped object, through which tests query raised events.
 */
#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"

#include <gtest/gtest.h>

#include <cstdint>

// The registry's event service, with a table of every event id, while the
// object lives: what the switched mechanisms raise and clear.
struct KSwitchEvents
{
    KSwitchEvents()
    {
        m_pEvents = dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId));
        EXPECT_NE(nullptr, m_pEvents);
        oSLegacyEventServiceRecord oRecord;
        // One bit per 16-bit id: 0x10000 / 8 = 8192 entries, so id 0xFFFF falls in the last one,
        // 8191.
        oRecord.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        EXPECT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents);
    }
    ~KSwitchEvents()
    {
        // Unregistered before it is destroyed, so the registry never holds a dangling pointer.
        oGetLegacyYellowPages()->SetEventService(nullptr);
        oGetLegacyFactory()->Destroy(m_pEvents);
    }
    // A copy would destroy the same service a second time.
    KSwitchEvents(const KSwitchEvents&) = delete;
    KSwitchEvents& operator=(const KSwitchEvents&) = delete;
    bool Raised(std::uint16_t a_uId) const { return m_pEvents->IsRaised(a_uId); }
    std::uint32_t Count() const { return m_pEvents->GetPendingCount(); }

    CKSrvEvent* m_pEvents = nullptr;
};
