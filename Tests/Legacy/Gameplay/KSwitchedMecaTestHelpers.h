#pragma once

// What the tests of doors, bridges, plates and the ashtray share: the
// registry's event service, whose raised events they read, frames of a
// chosen step, and the sounds a call played.
#include "KMecaTestHelpers.h"
#include "KSwitchTestHelpers.h"

#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <memory>

class KSwitchedMecaTest : public KFrameworkTest
{
protected:
    void SetUp() override
    {
        KFrameworkTest::SetUp();
        m_pEvents = std::make_unique<KSwitchEvents>();
        m_oSounds.Resize(2);
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_pEvents.reset();
        KFrameworkTest::TearDown();
    }
    // The events raised since the last call (ids below 64), cleared.
    std::vector<int> Raised()
    {
        std::vector<int> v;
        for (int i = 0; i < 64; ++i)
            if (m_pEvents->Raised(std::uint16_t(i)))
            {
                v.push_back(i);
                KClearEventFlag(std::uint16_t(i));
            }
        return v;
    }
    // The sounds played since the last call ("Sound(<entry>)").
    static KStrings Sounds()
    {
        KStrings v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Sound", 0) == 0)
                v.push_back(r);
        return v;
    }
    KMecaTestTime& Frame(float a_fDt) { return m_oTime.Step(a_fDt); }

    std::unique_ptr<KSwitchEvents> m_pEvents;
    CKSoundDictionaryID m_oSounds;
    KMecaTestTime m_oTime;
};
