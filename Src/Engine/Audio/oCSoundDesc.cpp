/*
 * Plays a described sound flat or in 3D and holds back starts that follow each other too soon. The
 * sound has to be resolved first, normally by LoadSound, since both play methods pass through
 * AcceptStart, which refuses without loaded content of the sound's own. An accepted start records
 * its time, draws a frequency from a generator shared by all descriptions and plays through the
 * caller's instance or a local one.
 */
#include "Engine/Audio/oCSoundDesc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Audio/oSSoundInstance.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSoundDesc, oCSoundDesc::kuClassId, oISerializable, oEMetaRoute::Virtual)

void oCSoundDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Sound component"));
    a_pClass->SetVersion(1, 8);
}

std::uint32_t& oCSoundDesc::RandomState()
{
    static std::uint32_t s_uState = 1;
    return s_uState;
}

bool oCSoundDesc::Serialize(oISerializer& a_rSerializer)
{
    if (!m_rSound.Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fGaspDuration, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fVolume, nullptr) || !a_rSerializer.SerializeFloat(&m_fMinDistance, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fMaxDistance, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fFrequency, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fFrequencyRandom, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fFadeIn, nullptr) || !a_rSerializer.SerializeFloat(&m_fFadeOut, nullptr))
        return false;
    // This runs after the fades have passed through the serializer, so on writing a fade of 0 is
    // stored as 0 and only then becomes -1 in memory.
    oSSoundFades oFades{m_fFadeIn, m_fFadeOut};
    oFades.Normalise();
    m_fFadeIn = oFades.m_fFadeIn;
    m_fFadeOut = oFades.m_fFadeOut;
    return a_rSerializer.SerializeBool(&m_b2d, nullptr) && a_rSerializer.SerializeBool(&m_bLoop, nullptr);
}

void oCSoundDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_rSound.IsEmpty())
    {
        a_rOut.AppendCStr("Sound component");
        return;
    }
    a_rOut.Append(m_rSound.GetPath());
    a_rOut.AppendCStr(m_b2d ? " (2D)" : " (3D)");
}

void oCSoundDesc::LoadSound()
{
    m_fLastStartTime = 0.0f;
    if (m_rSound.IsEmpty())
        return;
    // Both bits are cleared first so that the library's defaults cannot override the description:
    // defaults of 0x61 with a 2D, non-looping description give 0x21.
    std::uint32_t uFlags = *oGetSoundLibrary().GetDefaultFlags() & ~(kuSoundLoad2d | kuSoundLoadLoop);
    if (m_b2d)
        uFlags |= kuSoundLoad2d;
    if (m_bLoop)
        uFlags |= kuSoundLoadLoop;
    m_rSound.Resolve(&uFlags);
}

bool oCSoundDesc::AcceptStart(float a_fTime)
{
    const oCSound* pSound = m_rSound.GetResource();
    if (pSound == nullptr || pSound->m_uLoaded != 1 || pSound->m_bDefaultContent)
        return false;
    // A clock that went back (a new scene) never blocks a start.
    const bool bBothZero = a_fTime == 0.0f && m_fLastStartTime == 0.0f;
    // With a gasp of 0.25 and a last start at 10.0, a start at 10.1 is refused, 10.25 is accepted,
    // and 3.0 is accepted as a clock set back. Two zeros need their own test: the gap of 0 would
    // otherwise refuse a start at time 0 right after LoadSound.
    if (!bBothZero && !(a_fTime - m_fLastStartTime >= m_fGaspDuration || a_fTime < m_fLastStartTime))
        return false;
    m_fLastStartTime = a_fTime;
    return true;
}

float oCSoundDesc::DrawFrequency() const
{
    std::uint32_t& ru = RandomState();
    // Unsigned overflow wraps, as the generator needs. From seed 1 the state becomes 2745024,
    // whose bits 16 to 30 give 41, so fRandom is about 0.00125; frequency 1.0 with spread 0.1 then
    // yields about 0.90025, within 0.9 to 1.1.
    ru = ru * 214013u + 2531011u;
    const float fRandom = float((ru >> 16) & 0x7FFFu) / 32767.0f;
    return (m_fFrequency - m_fFrequencyRandom) + fRandom * 2.0f * m_fFrequencyRandom;
}

void oCSoundDesc::oPlaySoundThrottled(float a_fTime, float a_fVolumeScale, std::int32_t a_iLoops,
                                      oSSoundInstance* a_pInstance)
{
    // The gate comes before Stop, so a refused start leaves the caller's instance playing.
    if (!AcceptStart(a_fTime))
        return;
    oSSoundInstance oTemporary;
    oSSoundInstance& rInstance = a_pInstance ? *a_pInstance : oTemporary;
    if (a_pInstance)
        a_pInstance->Stop();
    rInstance.SetSound(m_rSound.GetResource(), m_fVolume * a_fVolumeScale);
    rInstance.m_fFrequencyRatio = DrawFrequency();
    rInstance.SetLoopCount(a_iLoops);
    rInstance.Play();
    // A temporary instance lets go of its channel as it goes (DetachInstance).
}

void oCSoundDesc::oPlaySound3dThrottled(float a_fTime, const oCVec3& a_rPosition, std::int32_t a_iLoops,
                                        oSSound3dInstance* a_pInstance)
{
    if (!AcceptStart(a_fTime))
        return;
    oSSound3dInstance oTemporary;
    oSSound3dInstance& rInstance = a_pInstance ? *a_pInstance : oTemporary;
    if (a_pInstance)
        a_pInstance->Stop();
    // AcceptStart has already ruled out a null resource.
    rInstance.Setup3d(m_fVolume, m_fMinDistance, m_rSound.GetResource(), m_fMaxDistance, a_rPosition);
    rInstance.m_fFrequencyRatio = DrawFrequency();
    rInstance.SetLoopCount(a_iLoops);
    rInstance.SetFades(oSSoundFades{m_fFadeIn, m_fFadeOut});
    rInstance.Play3d();
}
