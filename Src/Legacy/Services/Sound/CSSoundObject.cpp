/*
 * Keeps a sound's placement and its list of playing instances, and stores the placement in a
 * record. The instance records belong to the game layer's routing, so stopping and freeing go
 * through its callbacks; this class only holds the pointers.
 */
#include "Legacy/Services/Sound/CSSoundObject.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/KSoundRecords.h"

CSSoundObject::~CSSoundObject()
{
    ReleaseInstances();
}

void* CSSoundObject::AddInstance(void* a_pRecord)
{
    // Grows in fixed steps, 10 places to 20 to 30, rather than by the vector's own larger jumps.
    if (m_vpInstances.size() == m_vpInstances.capacity())
        m_vpInstances.reserve(m_vpInstances.capacity() + InstanceGrowth);
    m_vpInstances.push_back(a_pRecord);
    return a_pRecord;
}

void CSSoundObject::ReleaseInstances()
{
    // The routing is called while the list is still filled, because clearing it drops the only
    // pointers held here to the records.
    if (KGetLegacyGameLayer().m_pfnReleaseSoundVoices != nullptr)
        KGetLegacyGameLayer().m_pfnReleaseSoundVoices(this);
    m_vpInstances.clear();
}

void CSSoundObject::StopAndRelease()
{
    if (KGetLegacyGameLayer().m_pfnStopSound != nullptr)
        KGetLegacyGameLayer().m_pfnStopSound(this);
    m_uFlags &= ~(FlagPlaying | FlagSuspended);
    ReleaseInstances();
}

void CSSoundObject::GetPosition(float a_afOut[3]) const
{
    // An attached object plays at its object's frame when the game tells it.
    float afAt[3], afUp[3];
    const KSoundEnvironment& rEnvironment = KGetSoundEnvironment();
    // The callback writes straight into the output; when it answers false, the copy below
    // overwrites whatever it left there.
    if ((m_uFlags & FlagAttached) != 0 && m_pAttached != nullptr && rEnvironment.m_pfnObjectFrame != nullptr &&
        rEnvironment.m_pfnObjectFrame(m_pAttached, a_afOut, afAt, afUp))
        return;
    const float* p = m_pFollowedPosition != nullptr ? m_pFollowedPosition : m_afPosition;
    for (int i = 0; i < 3; ++i)
        a_afOut[i] = p[i];
}

int CSSoundObject::Save(IKFile* a_pFile) const
{
    bool bOk = KSoundWrite(a_pFile, m_uSoundRef) && KSoundWrite(a_pFile, m_uFlags);
    // The attached bit selects the layout, so Load must read the flags before this part. A placed
    // object takes 4 + 4 + 12 + 16 + 24 = 60 bytes here, an attached one 52.
    if ((m_uFlags & FlagAttached) != 0)
        bOk = bOk && a_pFile->WriteInt(m_pAttached) == 4;
    else
        bOk = bOk && a_pFile->WriteValues(m_afPosition, 4, 3) == 12;
    const float afValues[4] = {m_fGain, m_fVolume, m_afStartParameters[0], m_afStartParameters[1]};
    return bOk && a_pFile->WriteValues(afValues, 4, 4) == 16 && a_pFile->WriteValues(m_afZone, 4, 6) == 24 ? 1 : 0;
}

int CSSoundObject::Load(IKFile* a_pFile)
{
    if (!KSoundRead(a_pFile, m_uSoundRef) || !KSoundRead(a_pFile, m_uFlags))
        return 0;
    // These bits describe live instances, and a freshly read object has none from the record.
    m_uFlags &= ~(FlagPlaying | FlagSuspended);
    if ((m_uFlags & FlagAttached) != 0)
    {
        if (a_pFile->ReadInt(&m_pAttached) != 4)
            return 0;
    }
    else if (a_pFile->ReadValues(m_afPosition, 4, 3) != 12)
        return 0;
    float afValues[4] = {};
    if (a_pFile->ReadValues(afValues, 4, 4) != 16 || a_pFile->ReadValues(m_afZone, 4, 6) != 24 ||
        !KSoundRead(a_pFile, m_uLoop))
        return 0;
    m_fGain = afValues[0];
    m_fVolume = afValues[1];
    m_afStartParameters[0] = afValues[2];
    m_afStartParameters[1] = afValues[3];
    m_uFlags &= ~FlagPlaying;
    return 1;
}
