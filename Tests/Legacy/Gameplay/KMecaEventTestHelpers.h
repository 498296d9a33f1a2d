/*
 * Supplies tests with a working event service, built by the factory and loaded from a record in
 * memory. While the object lives, code that raises events through the registry reaches this
 * service, and the test reads or lowers the results here.
 */
#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

// The registry's event service answering every event id, for the
// mechanisms' tests: made in the constructor, taken out of the registry at
// the end.
struct KMecaTestEvents
{
    struct KDeleter
    {
        void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
    };

    KMecaTestEvents()
    {
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        EXPECT_NE(nullptr, m_pEvents);
        if (!m_pEvents)
            return;
        oSLegacyEventServiceRecord oRecord;
        // Ids have 16 bits, so one bit for each takes 65536 / 8 = 8192 entries.
        oRecord.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        EXPECT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
    }
    // The body runs before m_pEvents is destroyed, so the registry lets go of the service while it
    // still exists.
    ~KMecaTestEvents() { oGetLegacyYellowPages()->SetEventService(nullptr); }
    bool Raised(std::uint16_t a_uId) const { return m_pEvents && m_pEvents->IsRaised(a_uId); }
    std::uint32_t Count() const { return m_pEvents ? m_pEvents->GetPendingCount() : 0; }
    void Lower(std::initializer_list<std::uint16_t> a_lIds)
    {
        for (std::uint16_t u : a_lIds)
            m_pEvents->Lower(u);
    }

    std::unique_ptr<CKSrvEvent, KDeleter> m_pEvents;
};
