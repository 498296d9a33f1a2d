#include "Legacy/Core/IKTime.h"

#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/KLegacyGameLayer.h"

namespace
{
// The real-time origin, shared by every legacy time (microseconds of the
// kernel clock: a float of seconds since boot would lose milliseconds).
std::int64_t s_iLegacyTimeOrigin = 0;
} // namespace

int CKTime::Init(void* a_pOwner)
{
    (void)a_pOwner;
    m_fTotal = m_fPreviousTotal = m_fDelta = 0.0f;
    m_iState = Running;
    return 1;
}

float CKTime::GetRealTime() const
{
    return float(double(oGetClock().NowMicroseconds() - s_iLegacyTimeOrigin) / 1e6);
}

void CKTime::Start()
{
    s_iLegacyTimeOrigin = oGetClock().NowMicroseconds();
    m_iState = Running;
    m_fTotal = m_fPreviousTotal = m_fDelta = 0.0f;
}

void CKTime::Resume()
{
    m_iState = Running;
    m_fDelta = 0.0f;
}

void CKTime::Update()
{
    if (m_iState == Running)
    {
        float fDelta = KLegacyFrameTime();
        // Not a number and negative frame times advance nothing.
        if (!(fDelta > 0.0f))
            fDelta = 0.0f;
        if (fDelta > MaxDelta)
            fDelta = MaxDelta;
        m_fPreviousTotal = m_fTotal;
        m_fDelta = fDelta;
        m_fTotal += fDelta;
    }
    else if (m_iState == Paused)
        m_fDelta = 0.0f;
}
