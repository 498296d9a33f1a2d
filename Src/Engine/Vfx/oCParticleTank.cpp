/*
 * Stores particles in a slot array, ages and moves them, keeps a box around them and loads or
 * saves them. m_iCompact picks the layout: non-zero keeps the live particles in the first
 * m_uRecordCount slots, zero leaves holes that are recognised by a life not above 0. Adding,
 * killing, updating and loading must keep three things in step: m_uRecordCount, the slots' lives
 * and the program-wide live count. The bounds may be larger than needed between updates, as a kill
 * does not shrink them until the tank is empty.
 */
#include "Engine/Vfx/oCParticleTank.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Module/oIRenderModule.h"

#include <cmath>
#include <cstdio>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCParticleTank, oCParticleTank::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCParticleTank> s_oParticleTankLibrary;

// Every stored value of a record takes at least this many bytes: four for
// each of the 25 floats and one for the flag in binary files, one per value
// in text files.
constexpr uint64_t BinaryRecordBytes = 25 * 4 + 1;
constexpr uint64_t TextRecordBytes = 26;

// Called only while the tank holds particles, so an empty box is never widened.
void GrowBy(oCBox3& a_rBox, float a_fBy)
{
    const oCVec3 v3By(a_fBy, a_fBy, a_fBy);
    a_rBox.m_v3Min = a_rBox.m_v3Min - v3By;
    a_rBox.m_v3Max = a_rBox.m_v3Max + v3By;
}

// One order of fields serves both reading and writing, so a change here changes the stored format
// and the record sizes above. The first failure stops the chain. The particle's id is not stored.
bool SerializeRecord(oISerializer& s, oSParticle& r)
{
    return oSerializeVec3(s, r.m_v3Position) && oSerializeVec3(s, r.m_v3Speed) && oSerializeVec3(s, r.m_v3AxisY) &&
           oSerializeVec3(s, r.m_v3AxisZ) && s.SerializeFloat(&r.m_oColor.m_fR, nullptr) &&
           s.SerializeFloat(&r.m_oColor.m_fG, nullptr) && s.SerializeFloat(&r.m_oColor.m_fB, nullptr) &&
           s.SerializeFloat(&r.m_oColor.m_fA, nullptr) && oSerializeVec2(s, r.m_v2Size) &&
           oSerializeVec2(s, r.m_v2Param) && s.SerializeFloat(&r.m_fLife, nullptr) &&
           s.SerializeFloat(&r.m_fLifeTime, nullptr) && s.SerializeFloat(&r.m_fAngle, nullptr) &&
           s.SerializeFloat(&r.m_fAngleSpeed, nullptr) && s.SerializeFloat(&r.m_fSubImage, nullptr) &&
           s.SerializeBool(&r.m_bInfiniteLife, nullptr);
}

// Every stored float of a read record is finite: positions and sizes reach
// the bounds, the scene graph and the render module.
bool IsFinite(const oSParticle& r)
{
    const float af[] = {r.m_v3Position.m_fX, r.m_v3Position.m_fY, r.m_v3Position.m_fZ, r.m_v3Speed.m_fX,
                        r.m_v3Speed.m_fY,    r.m_v3Speed.m_fZ,    r.m_v3AxisY.m_fX,    r.m_v3AxisY.m_fY,
                        r.m_v3AxisY.m_fZ,    r.m_v3AxisZ.m_fX,    r.m_v3AxisZ.m_fY,    r.m_v3AxisZ.m_fZ,
                        r.m_oColor.m_fR,     r.m_oColor.m_fG,     r.m_oColor.m_fB,     r.m_oColor.m_fA,
                        r.m_v2Size.m_fX,     r.m_v2Size.m_fY,     r.m_v2Param.m_fX,    r.m_v2Param.m_fY,
                        r.m_fLife,           r.m_fLifeTime,       r.m_fAngle,          r.m_fAngleSpeed};
    for (float f : af)
        if (!std::isfinite(f))
            return false;
    // The sub-image may be FLT_MAX (none), never NaN or infinite.
    return std::isfinite(r.m_fSubImage);
}
} // namespace

oCTLibrary<oCParticleTank>& oCParticleTank::GetLibrary()
{
    return s_oParticleTankLibrary;
}

// One word shared by all tanks: a successful read sets it, and a write stores the word of
// whichever tank was read last, or 0 before any read.
uint32_t& oCParticleTank::LastReadWord()
{
    static uint32_t s_uWord = 0;
    return s_uWord;
}

// Without a render module there is nothing to create, and that counts as success.
bool oCParticleTank::CreateApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->CreateParticleTank(this);
}

bool oCParticleTank::ReleaseApiObject()
{
    // The module that holds the device data comes first; the current one is only the fallback.
    oIRenderModule* pModule = m_pDeviceModule != nullptr ? m_pDeviceModule : oIRenderModule::GetInstance();
    return !pModule || pModule->ReleaseParticleTank(this);
}

oCParticleTank::~oCParticleTank()
{
    // Particles still held at destruction must leave the program-wide count here.
    oLiveCountAdd(oELiveCount::Particles, -std::int64_t(m_uRecordCount));
    if (m_pDeviceData != nullptr && m_pDeviceModule != nullptr)
        m_pDeviceModule->ReleaseParticleTank(this);
}

void oCParticleTank::AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const
{
    oIResource::AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
    // Main memory is counted by capacity, video memory by slots in use, dead ones included.
    a_ruMainTotal += uint64_t(m_voParticles.Capacity()) * sizeof(oSParticle);
    if (m_uApiObjectCreated == 1)
        a_ruVideoTotal += uint64_t(m_voParticles.Count()) * DeviceBytesPerSlot;
}

void oCParticleTank::GetInfo(oCTString<char>& a_rOut) const
{
    a_rOut = oCString::Format("%u parts", m_voParticles.Count());
}

// Returns the index of a slot marked live, or NoParticle at the limit. Only life and id are set: a
// reused slot keeps the other values of its former particle, so the caller must fill them in.
uint32_t oCParticleTank::AddParticle()
{
    uint32_t uIndex;
    if (m_uRecordCount >= m_uParticleLimit)
    {
        // Reported once per tank, so that an emitter running at the limit does not flood the
        // console.
        if (!m_bCapReported)
        {
            m_bCapReported = true;
            char ac[160];
            std::snprintf(ac, sizeof ac, "%sParticle tank: %u particles held, further particles are dropped\n",
                          oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), m_uParticleLimit);
            oConsolePrint(ac);
        }
        return NoParticle;
    }
    // As many live particles as slots means none is free, so one is appended. Otherwise compact
    // storage takes the slot just after the live ones (3 live in 5 slots: index 3), and hole
    // storage searches for the first dead slot.
    if (m_uRecordCount >= m_voParticles.Count())
    {
        m_voParticles.Add(oSParticle());
        uIndex = m_voParticles.Count() - 1;
    }
    else if (m_iCompact != 0)
        uIndex = m_uRecordCount;
    else
    {
        uIndex = 0;
        while (uIndex < m_voParticles.Count() && m_voParticles[uIndex].m_fLife > 0.0f)
            ++uIndex;
        // Only a live count that disagrees with the slots finds none.
        if (uIndex == m_voParticles.Count())
            m_voParticles.Add(oSParticle());
    }
    ++m_uRecordCount;
    oLiveCountAdd(oELiveCount::Particles, 1);
    // The increment follows the reset, so the first id after a wrap is 1 and not 0, the value
    // KillParticle leaves in freed slots.
    if (m_uNextId > IdWrap)
        m_uNextId = 0;
    ++m_uNextId;
    oSParticle& rParticle = m_voParticles[uIndex];
    rParticle.m_fLife = 1.0f;
    rParticle.m_uId = m_uNextId;
    return uIndex;
}

uint32_t oCParticleTank::AddParticleAt(const oCVec3& a_v3Position, float a_fHalfSize)
{
    const uint32_t uIndex = AddParticle();
    if (uIndex == NoParticle)
        return NoParticle;
    oSParticle& rParticle = m_voParticles[uIndex];
    rParticle.m_v3Position = a_v3Position;
    rParticle.m_v2Size = oCVec2(a_fHalfSize, a_fHalfSize);
    // Grows the box at once by the particle's own half size, so it is covered before the next
    // Update: x = 10 with half size 2 covers 8 to 12. Update and RecomputeBounds rebuild the box
    // with the tank's extent instead.
    const oCVec3 v3Half(a_fHalfSize, a_fHalfSize, a_fHalfSize);
    m_oBounds.Grow(a_v3Position - v3Half);
    m_oBounds.Grow(a_v3Position + v3Half);
    return uIndex;
}

// Returns true when the tank is empty afterwards, also for an index out of range.
bool oCParticleTank::KillParticle(uint32_t a_uIndex)
{
    if (a_uIndex >= m_uRecordCount || a_uIndex >= m_voParticles.Count())
        return m_uRecordCount == 0;
    if (m_iCompact != 0)
    {
        // The last live particle fills the gap, so its index changes: with 5 live, killing 1
        // copies slot 4 into slot 1 and frees slot 4. A caller walking upwards has to look at the
        // same index again. The copy comes before the clearing, which also makes killing the last
        // slot itself work.
        const uint32_t uLast = m_uRecordCount - 1;
        m_voParticles[a_uIndex] = m_voParticles[uLast];
        m_voParticles[uLast].m_fLife = 0.0f;
        m_voParticles[uLast].m_uId = 0;
    }
    else
    {
        m_voParticles[a_uIndex].m_fLife = 0.0f;
        m_voParticles[a_uIndex].m_uId = 0;
    }
    oLiveCountAdd(oELiveCount::Particles, -1);
    if (--m_uRecordCount != 0)
        return false;
    m_oBounds.SetEmpty();
    return true;
}

void oCParticleTank::Clear()
{
    m_voParticles.Clear();
    // Must run before the count is zeroed. Ids carry on from where they were.
    oLiveCountAdd(oELiveCount::Particles, -std::int64_t(m_uRecordCount));
    m_uRecordCount = 0;
    m_oBounds.SetEmpty();
}

void oCParticleTank::Update(float a_fDt)
{
    if (m_uRecordCount == 0)
        return;
    // The loops below lower m_uRecordCount without calling oLiveCountAdd, so the follower has to
    // be given the count before they start.
    const oCLiveCountFollow oFollow(oELiveCount::Particles, m_uRecordCount);
    m_oBounds.SetEmpty();
    oSParticle* pSlots = m_voParticles.Data();
    // A particle whose life would end within this step, or within DeathMargin after it, dies now
    // and is not moved.
    const float fDeath = a_fDt + DeathMargin;
    if (m_iCompact != 0)
    {
        // Runs downwards so that a particle moved into a gap is neither skipped nor advanced
        // twice. With 4 live and slot 1 dying, slots 3 and 2 are done; slot 3 moves into slot 1,
        // and the loop goes on with slot 0.
        for (uint32_t u = m_uRecordCount; u-- > 0;)
        {
            oSParticle& r = pSlots[u];
            if (fDeath >= r.m_fLife)
            {
                // The last live slot lies at or above u: it was advanced already.
                const uint32_t uLast = m_uRecordCount - 1;
                // Saved before the copy overwrites it: the freed slot takes over the dead
                // particle's id.
                const uint32_t uDeadId = r.m_uId;
                r = pSlots[uLast];
                pSlots[uLast].m_uId = uDeadId;
                pSlots[uLast].m_fLife = 0.0f;
                --m_uRecordCount;
                continue;
            }
            r.m_fLife -= a_fDt;
            r.m_fAngle += r.m_fAngleSpeed * a_fDt;
            r.m_v3Position = r.m_v3Position + r.m_v3Speed * a_fDt;
            m_oBounds.Grow(r.m_v3Position);
        }
    }
    else
    {
        // A copy, because m_uRecordCount falls as particles die. The loop ends once it has met
        // this many live slots, so trailing holes are not visited.
        const uint32_t uLive = m_uRecordCount;
        uint32_t uSeen = 0;
        for (uint32_t u = 0; u < m_voParticles.Count() && uSeen < uLive; ++u)
        {
            oSParticle& r = pSlots[u];
            if (!(r.m_fLife > 0.0f))
                continue;
            ++uSeen;
            if (fDeath >= r.m_fLife)
            {
                r.m_fLife = 0.0f;
                --m_uRecordCount;
                continue;
            }
            r.m_fLife -= a_fDt;
            r.m_fAngle += r.m_fAngleSpeed * a_fDt;
            r.m_v3Position = r.m_v3Position + r.m_v3Speed * a_fDt;
            m_oBounds.Grow(r.m_v3Position);
        }
    }
    // The box so far holds only centres, so the extent is added once at the end. With no survivor
    // it stays empty.
    if (m_uRecordCount != 0)
        GrowBy(m_oBounds, m_fParticleExtent);
}

void oCParticleTank::RecomputeBounds()
{
    m_oBounds.SetEmpty();
    if (m_uRecordCount == 0)
        return;
    uint32_t uSeen = 0;
    for (uint32_t u = 0; u < m_voParticles.Count() && uSeen < m_uRecordCount; ++u)
    {
        const oSParticle& r = m_voParticles[u];
        // Only hole storage tests the life; compact storage takes the first m_uRecordCount slots
        // as they are.
        if (m_iCompact == 0 && !(r.m_fLife > 0.0f))
            continue;
        ++uSeen;
        m_oBounds.Grow(r.m_v3Position);
    }
    GrowBy(m_oBounds, m_fParticleExtent);
}

// Raising the extent from 2 to 5 widens the current box by 3 on each side. A smaller extent leaves
// the box as it is until the next Update or RecomputeBounds.
void oCParticleTank::SetParticleExtent(float a_fExtent)
{
    if (m_uRecordCount != 0 && a_fExtent > m_fParticleExtent)
        GrowBy(m_oBounds, a_fExtent - m_fParticleExtent);
    m_fParticleExtent = a_fExtent;
}

bool oCParticleTank::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (s.IsWriting())
    {
        uint32_t uWord = LastReadWord();
        uint32_t uLive = m_uRecordCount;
        if (m_iCompact == 0)
        {
            // Announce exactly the records written: the live slots found.
            uint32_t uFound = 0;
            for (uint32_t u = 0; u < m_voParticles.Count() && uFound < uLive; ++u)
                if (m_voParticles[u].m_fLife > 0.0f)
                    ++uFound;
            uLive = uFound;
        }
        float fExtent = m_fParticleExtent;
        if (!s.SerializeUInt32(&uWord, nullptr) || !s.SerializeUInt32(&m_uStoredWordA, nullptr) ||
            !s.SerializeFloat(&fExtent, nullptr) || !s.SerializeInt32(&m_iStoredWordB, nullptr) ||
            !s.SerializeInt32(&m_iCompact, nullptr) || !s.SerializeUInt32(&m_uSlotReserve, nullptr) ||
            !s.SerializeUInt32(&uLive, nullptr))
            return false;
        uint32_t uWritten = 0;
        // Holes are not written, so particles saved from hole storage lie next to each other after
        // loading and may have new indices.
        for (uint32_t u = 0; u < m_voParticles.Count() && uWritten < uLive; ++u)
        {
            oSParticle& r = m_voParticles[u];
            if (m_iCompact == 0 && !(r.m_fLife > 0.0f))
                continue;
            if (!SerializeRecord(s, r))
                return false;
            ++uWritten;
        }
        return true;
    }

    // Read into locals: a refused load leaves the tank as it was.
    uint32_t uWord = 0, uWordA = 0, uReserve = 0, uCount = 0;
    int32_t iWordB = 0, iCompact = 1;
    float fExtent = -1.0f;
    if (!s.SerializeUInt32(&uWord, nullptr) || !s.SerializeUInt32(&uWordA, nullptr) ||
        !s.SerializeFloat(&fExtent, nullptr) || !s.SerializeInt32(&iWordB, nullptr) ||
        !s.SerializeInt32(&iCompact, nullptr) || !s.SerializeUInt32(&uReserve, nullptr) ||
        !s.SerializeUInt32(&uCount, nullptr))
        return false;
    if (!std::isfinite(fExtent))
        return false;
    // The smallest possible record size bounds the count before any slot is allocated: 1010 bytes
    // left in a binary file allow at most 10 records, so a count of 11 is refused.
    const uint64_t uRecordBytes = s.HasPlainWords() ? BinaryRecordBytes : TextRecordBytes;
    // Reserve slots carry no stored data: only the cap bounds them (a tank
    // saved with a reserve must load back from the shorter file it makes).
    if (uCount > MaxParticles || uReserve > MaxParticles || uCount > s.GetBytesLeft() / uRecordBytes)
        return false;
    oCTVector<oSParticle> vSlots;
    vSlots.SetCapacity(uReserve > uCount ? uReserve : uCount);
    for (uint32_t u = 0; u < uCount; ++u)
    {
        oSParticle* pRecord = vSlots.Add(oSParticle());
        if (!SerializeRecord(s, *pRecord) || !IsFinite(*pRecord))
            return false;
    }
    // Pads up to the reserve with dead slots: 3 records and a reserve of 8 add 5. They lie after
    // the records, as compact storage requires.
    for (uint32_t u = uCount; u < uReserve; ++u)
        vSlots.Add(oSParticle())->m_fLife = -1.0f;

    // Every check has passed, and nothing from here on can refuse the load.
    LastReadWord() = uWord;
    m_uStoredWordA = uWordA;
    m_iStoredWordB = iWordB;
    m_fParticleExtent = fExtent;
    m_iCompact = iCompact;
    m_uSlotReserve = uReserve;
    m_voParticles = std::move(vSlots);
    // Has to come before the count changes, so that the program-wide count follows from the old
    // number of particles to the new one.
    const oCLiveCountFollow oFollow(oELiveCount::Particles, m_uRecordCount);
    m_uRecordCount = uCount;
    if (iCompact == 0)
    {
        // Hole storage finds its live particles by their life: a stored
        // record that is not live does not count, so that a save writes
        // exactly the live ones it announces.
        m_uRecordCount = 0;
        // Lives of 1, 0, 2 and -1 give a count of 2; all four slots remain, and the dead ones can
        // be reused by AddParticle.
        for (uint32_t u = 0; u < uCount; ++u)
            if (m_voParticles[u].m_fLife > 0.0f)
                ++m_uRecordCount;
    }
    // Comes last because it reads the slots, the storage mode, the count and the extent set above.
    RecomputeBounds();
    return true;
}
