#pragma once

#include "KMecaTestHelpers.h"

#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Services/Event/CKSrvEvent.h"

#include <algorithm>
#include <memory>

// The mechanism tests of the moving mechanisms (lifts, stones, pillars,
// bumpers): the mechanism scene with the heroes' group (level object 1), an
// event service whose raises the call record hears ("Service5.Raise(<id>)")
// and a hand-driven time.
class KMoverTest : public KMecaTest
{
protected:
    struct SDeleter
    {
        void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
    };

    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pTrio = std::make_unique<CKGrpTrio>();
        m_pScene->m_oManager.SetLevelObject(1, m_pTrio.get());
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetEventService(nullptr);
        m_pEvents.reset();
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        m_pTrio.reset();
        KMecaTest::TearDown();
    }
    static std::string Raise(int a_iEvent) { return "Service5.Raise(" + std::to_string(a_iEvent) + ")"; }
    static std::string Sound(int a_iEntry) { return "Sound(" + std::to_string(a_iEntry) + ")"; }
    static std::string Loop(int a_iEntry) { return "Loop(" + std::to_string(a_iEntry) + ")"; }
    static std::string StopSound(int a_iEntry) { return "StopSound(" + std::to_string(a_iEntry) + ")"; }
    // The calls recorded since the last take that name an event or a sound.
    static KStrings TakeEventsAndSounds()
    {
        KStrings v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Service5.Raise", 0) == 0 || r.rfind("Sound(", 0) == 0 || r.rfind("Loop(", 0) == 0
                || r.rfind("StopSound(", 0) == 0)
                v.push_back(r);
        return v;
    }

    CKGrpTrio& Trio() { return *m_pTrio; }

    std::unique_ptr<CKGrpTrio> m_pTrio;
    std::unique_ptr<CKSrvEvent, SDeleter> m_pEvents;
    KMecaTestTime m_oTime;
};
