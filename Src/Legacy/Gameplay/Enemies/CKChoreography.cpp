/*
 * Saves and loads a squad's choreography and its step keys, and runs the clock that moves it from
 * step to step. Loading checks the record's size before reading the values. In play, Advance is
 * given the key of the current step, adds the frame time and compares the clock with a random
 * threshold. The float clock is the one saved, the double one the one summed.
 */
#include "Legacy/Gameplay/Enemies/CKChoreography.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>
#include <cstdlib>

namespace
{
const CKTClassRegistration<CKChoreoKey> s_oKeyRegistration(12, 15);
const CKTClassRegistration<CKChoreography> s_oChoreographyRegistration(12, 27);

bool ChoreoKindKept(int a_iKind)
{
    return a_iKind >= KSaveLevel && a_iKind <= 3;
}
} // namespace

int CKChoreoKey::DeclareSave(int a_iKind)
{
    if (ChoreoKindKept(a_iKind))
        KRegisterForSave(this);
    return 1;
}

int CKChoreoKey::Save(IKFile* a_pFile, int a_iKind)
{
    if (!ChoreoKindKept(a_iKind))
        return 1;
    const std::uint32_t uCount = std::uint32_t(m_vPlaces.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (const SPlace& r : m_vPlaces)
    {
        const float af[6] = {r.m_v3Place.x, r.m_v3Place.y, r.m_v3Place.z,
                             r.m_v3Direction.x, r.m_v3Direction.y, r.m_v3Direction.z};
        // Written field by field, a place takes 24 + 1 = 25 bytes; writing the struct whole would
        // add its padding and no longer match PlaceSize.
        a_pFile->WriteValues(af, 4, 6);
        a_pFile->WriteValues(&r.m_u8Byte, 1, 1);
    }
    const float afTimes[3] = {m_fMinTime, m_fMaxTime, m_fEndRatio};
    a_pFile->WriteValues(afTimes, 4, 3);
    a_pFile->WriteValues(&m_u16KeyFlags, 2, 1);
    return 1;
}

int CKChoreoKey::Load(IKFile* a_pFile, int a_iKind)
{
    if (!ChoreoKindKept(a_iKind))
        return 1;
    // The swap gives the old storage back at once, so a load that fails below leaves no places,
    // while the three times keep their former values.
    std::vector<SPlace>().swap(m_vPlaces);
    std::uint32_t uCount = 0;
    if (!KRecordHolds(a_pFile, 4) || !KReadValue(a_pFile, uCount))
        return 0;
    // The places and the 14 bytes after them must be in the record before
    // room for them is claimed.
    if (!KRecordHolds(a_pFile, std::int64_t(uCount) * PlaceSize + 14))
        return 0;
    std::vector<SPlace> vPlaces;
    vPlaces.reserve(uCount ? uCount : FirstCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        float af[6] = {};
        SPlace oPlace;
        if (a_pFile->ReadValues(af, 4, 6) != 24 || a_pFile->ReadValues(&oPlace.m_u8Byte, 1, 1) != 1)
            return 0;
        oPlace.m_v3Place = {af[0], af[1], af[2]};
        oPlace.m_v3Direction = {af[3], af[4], af[5]};
        vPlaces.push_back(oPlace);
    }
    float afTimes[3] = {};
    if (a_pFile->ReadValues(afTimes, 4, 3) != 12 || a_pFile->ReadValues(&m_u16KeyFlags, 2, 1) != 2)
        return 0;
    m_fMinTime = afTimes[0];
    m_fMaxTime = afTimes[1];
    m_fEndRatio = afTimes[2];
    m_vPlaces.swap(vPlaces);
    return 1;
}

int CKChoreography::DeclareSave(int a_iKind)
{
    if (ChoreoKindKept(a_iKind))
        KRegisterForSave(this);
    return 1;
}

int CKChoreography::Save(IKFile* a_pFile, int a_iKind)
{
    if (!ChoreoKindKept(a_iKind))
        return 1;
    a_pFile->WriteValues(&m_fClock, 4, 1);
    a_pFile->WriteValues(&m_i8Step, 1, 1);
    a_pFile->WriteValues(&m_u8StepCount, 1, 1);
    return 1;
}

int CKChoreography::Load(IKFile* a_pFile, int a_iKind)
{
    if (!ChoreoKindKept(a_iKind))
        return 1;
    float fClock = 0.0f;
    std::int8_t i8Step = 0;
    std::uint8_t u8StepCount = 0;
    if (!KRecordHolds(a_pFile, RecordSize) || a_pFile->ReadValues(&fClock, 4, 1) != 4 ||
        a_pFile->ReadValues(&i8Step, 1, 1) != 1 || a_pFile->ReadValues(&u8StepCount, 1, 1) != 1)
        return 0;
    if (u8StepCount > MaxSteps)
        return 0;
    m_fClock = fClock;
    m_dClock = fClock;
    m_i8Step = i8Step;
    m_u8StepCount = u8StepCount;
    return 1;
}

bool CKChoreography::Advance(const CKChoreoKey& a_rKey, float a_fDelta)
{
    if (m_i8Step < 0 || m_u8StepCount == 0)
        return false;
    const double d = double(a_rKey.m_fMaxTime) - double(a_rKey.m_fMinTime);
    if (d < 0.0)
        return false;
    if (float(m_dClock) != m_fClock)
        m_dClock = m_fClock;
    m_dClock += a_fDelta;
    m_fClock = float(m_dClock);
    // A draw of 0 gives the shortest time and 32767 the longest. With a range of 1 to 3 s and the
    // clock at 1.5, draws up to a quarter of 32767 end the step, so more frames per second mean
    // more chances to end it early.
    const double dThreshold = double(oRand()) / 32767.0 * d + double(a_rKey.m_fMinTime);
    // The fabs makes the tolerance lower the threshold even when that is negative, and the negated
    // test makes a NaN clock answer false.
    if (!(m_dClock >= dThreshold - ClockTolerance * std::fabs(dThreshold)))
        return false;
    // Computed as int, since 127 + 1 does not fit the signed byte. With 3 steps, step 2 gives 3
    // and wraps to 0, as does a loaded step past the count.
    const int iNext = int(m_i8Step) + 1;
    m_i8Step = iNext >= int(m_u8StepCount) ? std::int8_t(0) : std::int8_t(iNext);
    m_fClock = 0.0f;
    m_dClock = 0.0;
    return true;
}
