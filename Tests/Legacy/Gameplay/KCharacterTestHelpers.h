#pragma once

#include "KFrameworkTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyCharacterRecords.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <memory>
#include <string>

// Levels of characters and scenery on the framework's level test: the
// graphics library runs (nodes have frames), an event service is in the
// registry (its raises are recorded), and Frame() runs one legacy frame of
// 0.02 s through a legacy time.
class KCharacterTest : public KFrameworkTest
{
protected:
    static constexpr float Step = 0.02f;

    void SetUp() override
    {
        KFrameworkTest::SetUp();
        m_pEvents = dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId));
        ASSERT_NE(nullptr, m_pEvents);
        oSLegacyEventServiceRecord oRecord;
        oRecord.m_vAnyInput.resize(4);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents);
        m_pfnOldFrameTime = KGetLegacyGameLayer().m_pfnFrameTime;
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return Step; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        KGetLegacyGameLayer().m_pfnFrameTime = m_pfnOldFrameTime;
        oGetLegacyYellowPages()->SetEventService(nullptr);
        oGetLegacyFactory()->Destroy(m_pEvents);
        KFrameworkTest::TearDown();
    }
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
    // The events raised since the last look, in order.
    static std::vector<std::string> Raised()
    {
        std::vector<std::string> v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Service5.Raise(", 0) == 0)
                v.push_back(r.substr(15, r.size() - 16));
        return v;
    }
    // A detached leaf at the origin facing +z.
    static std::vector<std::uint8_t> Leaf(float a_fX = 0.0f) { return oLegacyLeafData(KSceneLeaf(oLegacyNoRef, oLegacyNoRef, 0, a_fX)); }

    CKSrvEvent* m_pEvents = nullptr;
    CKTime m_oTime;
    float (*m_pfnOldFrameTime)() = nullptr;
};
