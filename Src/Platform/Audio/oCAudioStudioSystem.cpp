/*
 * Plays named events on top of the core audio system. LoadBankFile turns a bank file into sounds,
 * buses, VCAs and event descriptions; the studio system's lists own these objects apart from the
 * sounds, and everything else holds plain pointers to them. A description creates instances, and a
 * started instance steers one core channel for each sound that could be played. Volume, pitch and
 * 3D setters on an instance only store values, which Apply pushes to the channels on Start and on
 * each Update. Notices about instances are queued and reach user callbacks inside Update, which
 * also frees released instances. Initialize has to succeed before a bank can be loaded, because it
 * makes the master bus that the other buses hang from.
 */
#include "Platform/Audio/oCAudioStudioSystem.h"
#include "Kernel/Process/oOpenRegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
// Upper limit for a bank's text, 4194304 bytes. LoadBankFile checks it against the bytes really
// read: a file of exactly this size passes, one byte more gives FileBad.
constexpr long s_iStudioMaxBankBytes = 4L * 1024 * 1024;

// Case-blind compare for bus and VCA paths and for parameter names; event paths go through
// oSPathEqual instead. strcasecmp cannot take a null pointer, so callers check a_pB first.
bool oStudioSameText(const std::string& a_sA, const char* a_pB) { return strcasecmp(a_sA.c_str(), a_pB) == 0; }

// Shared by the GetPath methods. The retrieved size is that of the full path with its terminator,
// even when the copy is cut. With "bus:/A" and a buffer of 4, the caller gets "bus", a retrieved
// size of 7 and Ok.
oEAudioResult oStudioCopyPath(const std::string& a_sPath, char* a_pOut, int32_t a_iSize, int32_t* a_piRetrieved)
{
    if (a_piRetrieved != nullptr)
        *a_piRetrieved = static_cast<int32_t>(a_sPath.size() + 1);
    // Without a buffer this is a size query, which makes sense only if there is somewhere to put
    // the size.
    if (a_pOut == nullptr || a_iSize <= 0)
        return a_piRetrieved != nullptr ? oEAudioResult::Ok : oEAudioResult::InvalidParam;
    // One byte is kept for the terminator. a_iSize is at least 1 here, so the subtraction cannot
    // wrap around.
    size_t uCopy = std::min(a_sPath.size(), static_cast<size_t>(a_iSize) - 1);
    std::memcpy(a_pOut, a_sPath.data(), uCopy);
    a_pOut[uCopy] = '\0';
    // A cut path also gives Ok; the caller notices it by comparing the retrieved size with its
    // buffer.
    return oEAudioResult::Ok;
}

// 0 at the parameter's minimum, 1 at its maximum. In doubles, so that no
// range of finite floats with min < max overflows (banks refuse wider ones).
float oStudioNormalised(const oSAudioBankParameter& a_rDefinition, float a_fValue)
{
    // With a minimum of 2, a maximum of 10 and a value of 4, the width is 8 and the place 2 / 8 =
    // 0.25.
    const double dWidth = double(a_rDefinition.m_fMax) - double(a_rDefinition.m_fMin);
    const double dPlace = (double(a_fValue) - double(a_rDefinition.m_fMin)) / dWidth;
    // The order of the tests matters: a NaN fails the first one and becomes 0, so it cannot spread
    // into a volume or pitch.
    return dPlace > 0.0 ? (dPlace < 1.0 ? float(dPlace) : 1.0f) : 0.0f;
}
} // namespace

// --- buses and VCAs ------------------------------------------------------------

oEAudioResult oCAudioBus::SetPaused(bool a_bPaused) { return m_pGroup->SetPaused(a_bPaused); }
// The bus keeps no copy of pause, mute or volume. These calls go straight to its channel group
// and, unlike an instance's volume, do not wait for Apply.
oEAudioResult oCAudioBus::GetPaused(bool* a_pbPaused) const { return m_pGroup->GetPaused(a_pbPaused); }
oEAudioResult oCAudioBus::SetMute(bool a_bMute) { return m_pGroup->SetMute(a_bMute); }
oEAudioResult oCAudioBus::GetMute(bool* a_pbMute) const { return m_pGroup->GetMute(a_pbMute); }
oEAudioResult oCAudioBus::SetVolume(float a_fVolume) { return m_pGroup->SetVolume(a_fVolume); }

// Both values come from the same query on the group, so the final volume equals the plain one;
// volumes of parent buses are not multiplied in here.
oEAudioResult oCAudioBus::GetVolume(float* a_pfVolume, float* a_pfFinalVolume) const
{
    oEAudioResult eResult = m_pGroup->GetVolume(a_pfVolume);
    if (eResult == oEAudioResult::Ok && a_pfFinalVolume != nullptr)
        m_pGroup->GetVolume(a_pfFinalVolume);
    return eResult;
}

// Goes through every instance of the studio and picks those whose event plays into this bus or a
// bus below it. Stop only queues its notice and leaves the instance list alone, so the loop stays
// valid.
oEAudioResult oCAudioBus::StopAllEvents(oEAudioStopMode a_eMode)
{
    for (auto& pInstance : m_pStudio->m_apInstances)
    {
        oCAudioBus* pBus = pInstance->m_pDescription->m_pBus;
        // rfind at position 0 is a starts-with test. The next character must be a slash, so
        // "bus:/A" covers "bus:/A/B" but not "bus:/AB". The master path "bus:/" ends in a slash
        // itself and needs no such check.
        bool bUnder = pBus == this || (pBus != nullptr && pBus->m_pGroup != nullptr &&
                                       m_pGroup != nullptr && pBus->m_sPath.rfind(m_sPath, 0) == 0 &&
                                       (m_sPath.back() == '/' || pBus->m_sPath[m_sPath.size()] == '/'));
        if (bUnder)
            pInstance->Stop(a_eMode);
    }
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioBus::GetPath(char* a_pPath, int32_t a_iSize, int32_t* a_piRetrieved) const
{
    return oStudioCopyPath(m_sPath, a_pPath, a_iSize, a_piRetrieved);
}

// A VCA has no channel group. Its volume is a factor that instances multiply in when they work out
// their final volume, so playing channels follow at the next Apply.
oEAudioResult oCAudioVca::SetVolume(float a_fVolume)
{
    return oStoreAudioVolume(m_fVolume, a_fVolume);
}

oEAudioResult oCAudioVca::GetVolume(float* a_pfVolume, float* a_pfFinalVolume) const
{
    if (a_pfVolume == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pfVolume = m_fVolume;
    // A VCA has no parent here, so nothing else goes into its final volume.
    if (a_pfFinalVolume != nullptr)
        *a_pfFinalVolume = m_fVolume;
    return oEAudioResult::Ok;
}

// --- banks ---------------------------------------------------------------------

oEAudioResult oCAudioBank::Unload()
{
    // Destroys this bank object. After the call no member may be touched, and the caller's pointer
    // is dead.
    m_pStudio->UnloadBank(this);
    return oEAudioResult::Ok;
}

// Counts the buses in the bank's own bus list. A bus that exists only because one of the bank's
// events names it is not included.
oEAudioResult oCAudioBank::GetBusCount(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = static_cast<int32_t>(m_apBuses.size());
    return oEAudioResult::Ok;
}

// Writes at most a_iCapacity pointers and reports how many were written, not how many exist: with
// 5 buses and room for 3 the count is 3 and the result still Ok. Ask GetBusCount for the full
// number.
oEAudioResult oCAudioBank::GetBusList(oCAudioBus** a_ppBuses, int32_t a_iCapacity, int32_t* a_piCount) const
{
    if (a_ppBuses == nullptr || a_iCapacity < 0)
        return oEAudioResult::InvalidParam;
    int32_t iCount = static_cast<int32_t>(std::min<size_t>(m_apBuses.size(), static_cast<size_t>(a_iCapacity)));
    for (int32_t i = 0; i < iCount; ++i)
        a_ppBuses[i] = m_apBuses[static_cast<size_t>(i)];
    if (a_piCount != nullptr)
        *a_piCount = iCount;
    return oEAudioResult::Ok;
}

// Events that were dropped on loading because their path was already known are not counted.
oEAudioResult oCAudioBank::GetEventCount(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = static_cast<int32_t>(m_apEvents.size());
    return oEAudioResult::Ok;
}

// Fills the array by the same rules as GetBusList. The pointers die with the bank, whereas buses
// outlive it.
oEAudioResult oCAudioBank::GetEventList(oCAudioEventDescription** a_ppEvents, int32_t a_iCapacity,
                                        int32_t* a_piCount) const
{
    if (a_ppEvents == nullptr || a_iCapacity < 0)
        return oEAudioResult::InvalidParam;
    int32_t iCount = static_cast<int32_t>(std::min<size_t>(m_apEvents.size(), static_cast<size_t>(a_iCapacity)));
    for (int32_t i = 0; i < iCount; ++i)
        a_ppEvents[i] = m_apEvents[static_cast<size_t>(i)];
    if (a_piCount != nullptr)
        *a_piCount = iCount;
    return oEAudioResult::Ok;
}

// The path exactly as it was passed to LoadBankFile.
oEAudioResult oCAudioBank::GetPath(char* a_pPath, int32_t a_iSize, int32_t* a_piRetrieved) const
{
    return oStudioCopyPath(m_sPath, a_pPath, a_iSize, a_piRetrieved);
}

// --- event descriptions --------------------------------------------------------

oEAudioResult oCAudioEventDescription::GetPath(char* a_pPath, int32_t a_iSize, int32_t* a_piRetrieved) const
{
    return oStudioCopyPath(m_oDefinition.m_sPath, a_pPath, a_iSize, a_piRetrieved);
}

oEAudioResult oCAudioEventDescription::GetId(oSAudioGuid* a_pGuid) const
{
    if (a_pGuid == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pGuid = m_oDefinition.m_oGuid;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventDescription::Is3d(bool* a_pb3d) const
{
    if (a_pb3d == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pb3d = m_oDefinition.m_b3d;
    return oEAudioResult::Ok;
}

// Either pointer may be null. These are the bank's distances; an instance can override them with
// SetProperty without changing what is returned here.
oEAudioResult oCAudioEventDescription::GetMinMaxDistance(float* a_pfMin, float* a_pfMax) const
{
    if (a_pfMin != nullptr)
        *a_pfMin = m_oDefinition.m_fMinDistance;
    if (a_pfMax != nullptr)
        *a_pfMax = m_oDefinition.m_fMaxDistance;
    return oEAudioResult::Ok;
}

// The longest sound decides: 1200 ms and 3000 ms give 3000. One looping sound makes the result 0,
// since the event then has no natural end; an event without sounds gives 0 as well.
oEAudioResult oCAudioEventDescription::GetLength(int32_t* a_piMilliseconds) const
{
    if (a_piMilliseconds == nullptr)
        return oEAudioResult::InvalidParam;
    uint32_t uLongest = 0;
    // m_apSounds and m_aSounds run in parallel: LoadBankFile creates one sound per definition in
    // the same order, or gives up the whole bank.
    for (size_t i = 0; i < m_apSounds.size(); ++i)
    {
        if (m_oDefinition.m_aSounds[i].m_bLoop)
        {
            *a_piMilliseconds = 0;
            return oEAudioResult::Ok;
        }
        // Preset to 0 so that a length query that writes nothing adds nothing to the maximum.
        uint32_t uLength = 0;
        m_apSounds[i]->GetLength(&uLength);
        uLongest = std::max(uLongest, uLength);
    }
    *a_piMilliseconds = static_cast<int32_t>(std::min<uint32_t>(uLongest, INT32_MAX));
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventDescription::GetParameterCount(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = static_cast<int32_t>(m_oDefinition.m_aParameters.size());
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventDescription::GetParameterDescriptionByIndex(int32_t a_iIndex,
                                                                     oSAudioParameterDescription* a_pOut) const
{
    const auto& rParameters = m_oDefinition.m_aParameters;
    if (a_pOut == nullptr || a_iIndex < 0 || static_cast<size_t>(a_iIndex) >= rParameters.size())
        return oEAudioResult::InvalidParam;
    // The name handed out points into this description's own string, so it is valid only until the
    // bank is unloaded.
    const oSAudioBankParameter& r = rParameters[static_cast<size_t>(a_iIndex)];
    *a_pOut = {r.m_sName.c_str(), r.m_fMin, r.m_fMax, r.m_fDefault};
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventDescription::GetParameterDescriptionByName(const char* a_pName,
                                                                    oSAudioParameterDescription* a_pOut) const
{
    if (a_pName == nullptr || a_pOut == nullptr)
        return oEAudioResult::InvalidParam;
    // The first parameter whose name matches, ignoring case, wins.
    for (const oSAudioBankParameter& r : m_oDefinition.m_aParameters)
        if (oStudioSameText(r.m_sName, a_pName))
        {
            *a_pOut = {r.m_sName.c_str(), r.m_fMin, r.m_fMax, r.m_fDefault};
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

// The studio owns the new instance and the caller only borrows it. The pointer stays good until
// the bank is unloaded, or until an Update frees the instance after Release.
oEAudioResult oCAudioEventDescription::CreateInstance(oCAudioEventInstance** a_ppInstance)
{
    if (a_ppInstance == nullptr)
        return oEAudioResult::InvalidParam;
    auto pInstance = std::make_unique<oCAudioEventInstance>();
    pInstance->m_pStudio = m_pStudio;
    pInstance->m_pDescription = this;
    // One value per parameter, in the order of the definition. The instance's getters and setters
    // use the same index for both lists, so neither may be reordered on its own.
    for (const oSAudioBankParameter& r : m_oDefinition.m_aParameters)
        pInstance->m_afParameters.push_back(r.m_fDefault);
    *a_ppInstance = pInstance.get();
    // Only the owning pointer moves into the list. The instance stays where it is on the heap, so
    // the address already given out survives growth of the vector.
    m_pStudio->m_apInstances.push_back(std::move(pInstance));
    return oEAudioResult::Ok;
}

// Instances that were released but not yet freed by Update still count.
oEAudioResult oCAudioEventDescription::GetInstanceCount(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    int32_t iCount = 0;
    for (const auto& p : m_pStudio->m_apInstances)
        iCount += p->m_pDescription == this ? 1 : 0;
    *a_piCount = iCount;
    return oEAudioResult::Ok;
}

// Stops and marks the instances but leaves them in the list, which is being walked here. The next
// Update delivers their stopped notices and then frees them.
oEAudioResult oCAudioEventDescription::ReleaseAllInstances()
{
    for (const auto& p : m_pStudio->m_apInstances)
        if (p->m_pDescription == this)
        {
            // Stopping comes first because Update frees a released instance only once its state is
            // Stopped.
            p->Stop(oEAudioStopMode::Immediate);
            p->m_bReleased = true;
        }
    return oEAudioResult::Ok;
}

// --- event instances -------------------------------------------------------------

bool oCAudioEventInstance::AnyChannelPlaying() const
{
    for (const oSAudioChannel& o : m_aChannels)
    {
        // Preset to false, so a channel whose query writes nothing counts as finished.
        bool bPlaying = false;
        o.IsPlaying(&bPlaying);
        if (bPlaying)
            return true;
    }
    return false;
}

// Starts from the beginning, also on a running instance, whose old channels are cut off without a
// fade or a stopped notice. Ok does not mean that something plays: a failure shows in the state
// and in a queued notice.
oEAudioResult oCAudioEventInstance::Start()
{
    StopChannels(false);
    m_uTimelineFrames = 0;
    oCAudioSystem* pCore = m_pStudio->m_pCore;
    const oCAudioEventDescription& rDescription = *m_pDescription;
    // An event without sounds counts as started. It then stays Playing until Stop is called,
    // because Update ends only instances that have channels.
    bool bAny = rDescription.m_apSounds.empty();
    for (oCAudioSound* pSound : rDescription.m_apSounds)
    {
        oSAudioChannel oChannel;
        // The channel starts paused, so that nothing is heard before Apply has set its volume,
        // pitch and position.
        if (pCore->PlaySound(pSound, rDescription.m_pBus != nullptr ? rDescription.m_pBus->m_pGroup : nullptr, true,
                             &oChannel) == oEAudioResult::Ok)
        {
            m_aChannels.push_back(oChannel);
            bAny = true;
        }
    }
    // One playable sound is enough for a start; this branch is reached only if the event has
    // sounds and all of them failed.
    if (!bAny)
    {
        m_eState = oEAudioPlaybackState::Stopped;
        m_pStudio->Notify(this, kuAudioEventCallbackStartFailed);
        return oEAudioResult::Ok;
    }
    m_eState = oEAudioPlaybackState::Playing;
    // Zero elapsed frames: the channels get their settings while the timeline stays at 0.
    Apply(0);
    // Only now may the channels be heard. An instance paused before Start keeps them paused.
    for (const oSAudioChannel& o : m_aChannels)
        o.SetPaused(m_bPaused);
    m_pStudio->Notify(this, kuAudioEventCallbackStarted);
    return oEAudioResult::Ok;
}

// The fade length in seconds becomes mixer frames: 0.5 s at a 48000 Hz mix rate is 24000 frames.
// This method neither changes the state nor sends a notice; that is up to the caller.
void oCAudioEventInstance::StopChannels(bool a_bFade)
{
    const uint32_t uFadeFrames = static_cast<uint32_t>(m_pDescription->m_oDefinition.m_fFadeOut * kuAudioMixRate);
    for (const oSAudioChannel& o : m_aChannels)
    {
        if (a_bFade && uFadeFrames > 0)
        {
            // Lifts the pause so that the fade can run on an instance that is stopped while
            // paused. m_bPaused keeps its value for a later Start.
            o.SetPaused(false);
            o.FadeOutAndStop(uFadeFrames);
        }
        else
            o.Stop();
    }
    // Fading channels stay in the list, because Update has to see them end before it can report
    // the instance as stopped.
    if (!a_bFade || uFadeFrames == 0)
        m_aChannels.clear();
}

// Stopping a stopped instance does nothing and queues no second notice. A call with Immediate
// during a fade cuts the fade short.
oEAudioResult oCAudioEventInstance::Stop(oEAudioStopMode a_eMode)
{
    if (m_eState == oEAudioPlaybackState::Stopped)
        return oEAudioResult::Ok;
    // A fade needs the caller's permission, a fade time and at least one channel. Without channels
    // Update would have nothing to watch, and the instance would stay in Stopping.
    const bool bFade = a_eMode == oEAudioStopMode::AllowFadeOut && m_pDescription->m_oDefinition.m_fFadeOut > 0.0f &&
                       !m_aChannels.empty();
    StopChannels(bFade);
    if (bFade)
        m_eState = oEAudioPlaybackState::Stopping;
    else
    {
        m_eState = oEAudioPlaybackState::Stopped;
        m_pStudio->Notify(this, kuAudioEventCallbackStopped);
    }
    return oEAudioResult::Ok;
}

// The state is as fresh as the last Start, Stop or Update: an instance whose sounds have played
// out still reads Playing until the next Update.
oEAudioResult oCAudioEventInstance::GetPlaybackState(oEAudioPlaybackState* a_peState) const
{
    if (a_peState == nullptr)
        return oEAudioResult::InvalidParam;
    *a_peState = m_eState;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::SetPaused(bool a_bPaused)
{
    // Kept besides being sent to the channels, since a later Start creates new channels and Apply
    // halts the timeline while it is set.
    m_bPaused = a_bPaused;
    for (const oSAudioChannel& o : m_aChannels)
        o.SetPaused(a_bPaused);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::GetPaused(bool* a_pbPaused) const
{
    if (a_pbPaused == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pbPaused = m_bPaused;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::SetVolume(float a_fVolume)
{
    // Negative, infinite and NaN volumes are refused and leave the old value, while a value above
    // 1000 is accepted and lowered to 1000.
    if (!std::isfinite(a_fVolume) || a_fVolume < 0.0f)
        return oEAudioResult::InvalidParam;
    m_fVolume = std::min(a_fVolume, 1000.0f);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::GetVolume(float* a_pfVolume, float* a_pfFinalVolume) const
{
    if (a_pfVolume == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pfVolume = m_fVolume;
    if (a_pfFinalVolume != nullptr)
    {
        float fFinal = m_fVolume;
        const auto& rParameters = m_pDescription->m_oDefinition.m_aParameters;
        for (size_t i = 0; i < rParameters.size(); ++i)
            if (rParameters[i].m_eTarget == oEAudioParameterTarget::Volume)
                fFinal *= oStudioNormalised(rParameters[i], m_afParameters[i]);
        if (m_pDescription->m_pVca != nullptr)
            fFinal *= m_pDescription->m_pVca->m_fVolume;
        *a_pfFinalVolume = fFinal;
    }
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::SetProperty(int32_t a_iIndex, float a_fValue)
{
    if (!std::isfinite(a_fValue))
        return oEAudioResult::InvalidParam;
    // Only the upper end is limited. Negative values pass on purpose: Apply reads them as "use the
    // event's own distance", so setting one removes an override.
    const float fValue = std::min(a_fValue, kfAudioBankMaxDistance);
    if (a_iIndex == kiAudioEventPropertyMinimumDistance)
        m_fMinDistance = fValue;
    else if (a_iIndex == kiAudioEventPropertyMaximumDistance)
        m_fMaxDistance = fValue;
    else
        return oEAudioResult::InvalidParam;
    return oEAudioResult::Ok;
}

// Returns the stored override, not the distance in force; a negative value means that the event's
// own distance applies.
oEAudioResult oCAudioEventInstance::GetProperty(int32_t a_iIndex, float* a_pfValue) const
{
    if (a_pfValue == nullptr)
        return oEAudioResult::InvalidParam;
    if (a_iIndex == kiAudioEventPropertyMinimumDistance)
        *a_pfValue = m_fMinDistance;
    else if (a_iIndex == kiAudioEventPropertyMaximumDistance)
        *a_pfValue = m_fMaxDistance;
    else
        return oEAudioResult::InvalidParam;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::SetPitch(float a_fPitch)
{
    if (!std::isfinite(a_fPitch) || a_fPitch < 0.0f)
        return oEAudioResult::InvalidParam;
    // A pitch of 0 is allowed, and anything above 16 is stored as 16. Channels take the new value
    // at the next Apply.
    m_fPitch = std::min(a_fPitch, 16.0f);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::GetPitch(float* a_pfPitch, float* a_pfFinalPitch) const
{
    if (a_pfPitch == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pfPitch = m_fPitch;
    if (a_pfFinalPitch != nullptr)
    {
        float fFinal = m_fPitch;
        const auto& rParameters = m_pDescription->m_oDefinition.m_aParameters;
        // Each pitch parameter spans one octave down to one octave up: its minimum gives 2^-1 =
        // 0.5, the middle 2^0 = 1 and its maximum 2^1 = 2. Several of them multiply.
        for (size_t i = 0; i < rParameters.size(); ++i)
            if (rParameters[i].m_eTarget == oEAudioParameterTarget::Pitch)
                fFinal *= std::exp2(2.0f * oStudioNormalised(rParameters[i], m_afParameters[i]) - 1.0f);
        *a_pfFinalPitch = fFinal;
    }
    return oEAudioResult::Ok;
}

// The unnamed flag has no effect. The value is only stored; a parameter that targets volume or
// pitch is heard after the next Apply.
oEAudioResult oCAudioEventInstance::SetParameterByName(const char* a_pName, float a_fValue, bool)
{
    if (a_pName == nullptr || !std::isfinite(a_fValue))
        return oEAudioResult::InvalidParam;
    const auto& rParameters = m_pDescription->m_oDefinition.m_aParameters;
    for (size_t i = 0; i < rParameters.size(); ++i)
        if (oStudioSameText(rParameters[i].m_sName, a_pName))
        {
            // Out-of-range values are pulled to the nearest end rather than refused. std::clamp
            // requires that the minimum does not exceed the maximum.
            m_afParameters[i] = std::clamp(a_fValue, rParameters[i].m_fMin, rParameters[i].m_fMax);
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

// Both outputs are optional, so a call with two null pointers just tests whether the parameter
// exists. The final value is the stored one.
oEAudioResult oCAudioEventInstance::GetParameterByName(const char* a_pName, float* a_pfValue, float* a_pfFinalValue) const
{
    if (a_pName == nullptr)
        return oEAudioResult::InvalidParam;
    const auto& rParameters = m_pDescription->m_oDefinition.m_aParameters;
    for (size_t i = 0; i < rParameters.size(); ++i)
        if (oStudioSameText(rParameters[i].m_sName, a_pName))
        {
            if (a_pfValue != nullptr)
                *a_pfValue = m_afParameters[i];
            if (a_pfFinalValue != nullptr)
                *a_pfFinalValue = m_afParameters[i];
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

oEAudioResult oCAudioEventInstance::SetTimelinePosition(int32_t a_iMilliseconds)
{
    if (a_iMilliseconds < 0)
        return oEAudioResult::InvalidParam;
    // Widened to 64 bits before multiplying, because a large millisecond value times the mix rate
    // does not fit 32 bits. At 48000 Hz, 1500 ms becomes 72000 frames.
    m_uTimelineFrames = uint64_t(a_iMilliseconds) * kuAudioMixRate / 1000;
    for (size_t i = 0; i < m_aChannels.size() && i < m_pDescription->m_apSounds.size(); ++i)
    {
        uint32_t uLength = 0;
        m_pDescription->m_apSounds[i]->GetLength(&uLength);
        // A loop wraps and a one-shot stops at its last millisecond: seeking to 5000 in a sound of
        // 2000 ms gives 1000 for the loop and 1999 for the one-shot. A length of 0 is skipped,
        // since it would divide by zero and make uLength - 1 wrap around.
        if (uLength > 0)
            m_aChannels[i].SetPosition(m_pDescription->m_oDefinition.m_aSounds[i].m_bLoop
                                           ? static_cast<uint32_t>(a_iMilliseconds) % uLength
                                           : std::min(static_cast<uint32_t>(a_iMilliseconds), uLength - 1));
    }
    return oEAudioResult::Ok;
}

// The timeline is a frame count that moves on in Apply, so two calls between updates give the same
// answer. It does not return to 0 when a sound loops, and the result is capped at INT32_MAX.
oEAudioResult oCAudioEventInstance::GetTimelinePosition(int32_t* a_piMilliseconds) const
{
    if (a_piMilliseconds == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piMilliseconds = static_cast<int32_t>(std::min<uint64_t>(m_uTimelineFrames * 1000 / kuAudioMixRate, INT32_MAX));
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::Set3dAttributes(const oSAudio3dAttributes* a_pAttributes)
{
    if (a_pAttributes == nullptr)
        return oEAudioResult::InvalidParam;
    // Copied, so the caller's structure may go away. Apply passes it on for 3D events and leaves
    // it unused for 2D ones.
    m_oAttributes = *a_pAttributes;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::Get3dAttributes(oSAudio3dAttributes* a_pAttributes) const
{
    if (a_pAttributes == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pAttributes = m_oAttributes;
    return oEAudioResult::Ok;
}

// Callback and mask are read when a notice is delivered, not when it is queued. Setting them after
// Start but before the next Update still catches the started notice, and a null callback drops
// notices.
oEAudioResult oCAudioEventInstance::SetCallback(oFnAudioEventCallback a_pfnCallback, uint32_t a_uMask)
{
    m_pfnCallback = a_pfnCallback;
    m_uCallbackMask = a_uMask;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::SetUserData(void* a_pUserData)
{
    // Only kept for GetUserData; ownership stays with the caller.
    m_pUserData = a_pUserData;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::GetUserData(void** a_ppUserData) const
{
    if (a_ppUserData == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppUserData = m_pUserData;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::GetDescription(oCAudioEventDescription** a_ppDescription) const
{
    if (a_ppDescription == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppDescription = m_pDescription;
    return oEAudioResult::Ok;
}

// Only marks the instance. A playing one runs on to its end and is then freed by Update, which
// suits one-shots; one with a looping sound also needs a Stop, or it stays alive.
oEAudioResult oCAudioEventInstance::Release()
{
    m_bReleased = true;
    return oEAudioResult::Ok;
}

// Pushes the stored settings to all channels and moves the timeline on. Everything is worked out
// anew from the definition and the stored values, so repeated calls do not add up.
void oCAudioEventInstance::Apply(uint64_t a_uFramesSinceLastUpdate)
{
    if (!m_bPaused && m_eState != oEAudioPlaybackState::Stopped)
        m_uTimelineFrames += a_uFramesSinceLastUpdate;
    float fVolume = 1.0f, fPitch = 1.0f;
    // Both outputs go to the same variable. GetVolume writes the final volume last, so that is
    // what remains; GetPitch works the same way.
    GetVolume(&fVolume, &fVolume);
    GetPitch(&fPitch, &fPitch);
    const oSAudioBankEvent& rDefinition = m_pDescription->m_oDefinition;
    for (size_t i = 0; i < m_aChannels.size() && i < m_pDescription->m_apSounds.size(); ++i)
    {
        const oSAudioChannel& o = m_aChannels[i];
        float fFrequency = 0.0f;
        // The pitch multiplies the sound's default frequency, not the channel's current one, so it
        // does not build up from update to update. A 44100 Hz sound at pitch 2 is set to 88200.
        m_pDescription->m_apSounds[i]->GetDefaults(&fFrequency, nullptr);
        o.SetVolume(fVolume * rDefinition.m_aSounds[i].m_fVolume);
        o.SetFrequency(fFrequency * fPitch);
        o.SetLoopCount(rDefinition.m_aSounds[i].m_bLoop ? -1 : 0);
        if (rDefinition.m_b3d)
        {
            o.Set3dAttributes(&m_oAttributes.m_vPosition, &m_oAttributes.m_vVelocity);
            // Minimum and maximum are overridden independently. An override of 0 counts; only a
            // negative one falls back to the event.
            o.Set3dMinMaxDistance(m_fMinDistance >= 0.0f ? m_fMinDistance : rDefinition.m_fMinDistance,
                                  m_fMaxDistance >= 0.0f ? m_fMaxDistance : rDefinition.m_fMaxDistance);
        }
    }
}

// --- studio system ------------------------------------------------------------------

oCAudioStudioSystem::~oCAudioStudioSystem() = default;

// Accepts callers built against this version or an older one and refuses newer ones. The output is
// nulled before the version check, so a later failure leaves no stale pointer with the caller.
oEAudioResult oCAudioStudioSystem::Create(oCAudioStudioSystem** a_ppSystem, uint32_t a_uHeaderVersion)
{
    if (a_ppSystem == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppSystem = nullptr;
    if (a_uHeaderVersion > kuAudioVersion)
        return oEAudioResult::Version;
    oCAudioStudioSystem* pStudio = new oCAudioStudioSystem();
    oEAudioResult eResult = oCAudioSystem::Create(&pStudio->m_pCore);
    if (eResult != oEAudioResult::Ok)
    {
        delete pStudio;
        return eResult;
    }
    *a_ppSystem = pStudio;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioStudioSystem::Release()
{
    // Banks go first, while the core still exists, because unloading stops channels and releases
    // sounds through it. The object deletes itself at the end, so the caller's pointer is dead
    // afterwards.
    UnloadAll();
    m_apBuses.clear();
    m_apVcas.clear();
    if (m_pCore != nullptr)
        m_pCore->Release();
    delete this;
    return oEAudioResult::Ok;
}

// May succeed only once; further calls give NotReady. If the core fails to start, nothing has been
// changed here and the call can be repeated.
oEAudioResult oCAudioStudioSystem::Initialize(int32_t a_iMaxChannels, uint32_t, uint32_t a_uCoreFlags, void*)
{
    if (m_bInitialised)
        return oEAudioResult::NotReady;
    oEAudioResult eResult = m_pCore->Init(a_iMaxChannels, a_uCoreFlags);
    if (eResult != oEAudioResult::Ok)
        return eResult;
    // The master bus has to be the first entry: FindOrMakeBus and LoadBankFile reach it as
    // m_apBuses[0].
    auto pMaster = std::make_unique<oCAudioBus>();
    pMaster->m_pStudio = this;
    pMaster->m_sPath = "bus:/";
    m_pCore->GetMasterChannelGroup(&pMaster->m_pGroup);
    m_apBuses.push_back(std::move(pMaster));
    // Takes the current frame count as the starting point, so the first Update does not count
    // frames mixed earlier.
    m_uLastMixedFrames = m_pCore->GetMixedFrames();
    m_bInitialised = true;
    return oEAudioResult::Ok;
}

// The core stays owned by the studio system, whose Release also releases it.
oEAudioResult oCAudioStudioSystem::GetCoreSystem(oCAudioSystem** a_ppCore) const
{
    if (a_ppCore == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppCore = m_pCore;
    return oEAudioResult::Ok;
}

// Only queues. It is called from loops over the instance list, and a callback run right there
// could create or free instances under the loop.
void oCAudioStudioSystem::Notify(oCAudioEventInstance* a_pInstance, uint32_t a_uType)
{
    m_aPending.push_back({a_pInstance, a_uType});
}

// Removes each trace of the instance before deleting it, so no later notice can reach a dead
// object. The instance is cut off without a stopped notice.
void oCAudioStudioSystem::FreeInstance(oCAudioEventInstance* a_pInstance)
{
    a_pInstance->StopChannels(false);
    std::erase_if(m_aPending, [a_pInstance](const oSPendingCallback& r) { return r.m_pInstance == a_pInstance; });
    // Lists that Update is working through are blanked rather than shortened, which keeps their
    // running index right. There can be more than one when a callback calls Update itself.
    for (std::vector<oSPendingCallback>* pDelivering : m_apDelivering)
        for (oSPendingCallback& r : *pDelivering)
            if (r.m_pInstance == a_pInstance)
                r.m_pInstance = nullptr;
    std::erase_if(m_apInstances,
                  [a_pInstance](const std::unique_ptr<oCAudioEventInstance>& p) { return p.get() == a_pInstance; });
}

// Runs in a fixed order: settings and ended instances, the core's own update, user callbacks, and
// last the freeing of released instances. Freeing comes last so that a released instance still
// gets its stopped notice.
oEAudioResult oCAudioStudioSystem::Update()
{
    if (!m_bInitialised)
        return oEAudioResult::NotReady;
    // The clock is the core's mixed-frame counter, not wall time: a step from 96000 to 100800
    // moves each running timeline by 4800 frames, or 100 ms at 48000 Hz.
    const uint64_t uMixed = m_pCore->GetMixedFrames();
    const uint64_t uFrames = uMixed - m_uLastMixedFrames;
    m_uLastMixedFrames = uMixed;
    // Instances that played out since the last update stop now.
    for (auto& pInstance : m_apInstances)
    {
        if (pInstance->m_eState == oEAudioPlaybackState::Stopped)
            continue;
        pInstance->Apply(uFrames);
        // Also ends fades, taking an instance from Stopping to Stopped. Instances without channels
        // are passed over, so an event without sounds lasts until Stop.
        if (!pInstance->m_aChannels.empty() && !pInstance->AnyChannelPlaying())
        {
            pInstance->m_aChannels.clear();
            pInstance->m_eState = oEAudioPlaybackState::Stopped;
            Notify(pInstance.get(), kuAudioEventCallbackStopped);
        }
    }
    // The core's end callbacks may release this system (and the core with
    // it): nothing of it is touched then.
    oCLifeGuard oAlive(m_oLife);
    if (m_pCore->Update() == oEAudioResult::InvalidHandle || !oAlive.IsAlive())
        return oEAudioResult::InvalidHandle;
    // Callbacks may create, start, stop, release or free instances: take the
    // list first; notices queued meanwhile wait for the next update.
    std::vector<oSPendingCallback> aDelivering;
    aDelivering.swap(m_aPending);
    // Makes this local list known to FreeInstance, which blanks its entries if a callback unloads
    // a bank.
    m_apDelivering.push_back(&aDelivering);
    for (size_t u = 0; u < aDelivering.size(); ++u)
    {
        // Null once an earlier callback freed the instance (a bank unload).
        oCAudioEventInstance* pInstance = aDelivering[u].m_pInstance;
        const uint32_t uType = aDelivering[u].m_uType;
        // Notices without a callback, or whose type is not in the mask, are dropped here and not
        // kept for later.
        if (pInstance != nullptr && pInstance->m_pfnCallback != nullptr && (pInstance->m_uCallbackMask & uType) != 0)
        {
            pInstance->m_pfnCallback(uType, pInstance, nullptr);
            // The callback may have released the whole system. In that case not even the pop below
            // may run, as m_apDelivering is gone too.
            if (!oAlive.IsAlive())
                return oEAudioResult::InvalidHandle;
        }
    }
    // An Update nested in a callback has already removed its own list, so the last entry is this
    // one.
    m_apDelivering.pop_back();
    // Runs backwards by index because FreeInstance erases from the same vector; the entries still
    // to be visited keep their places.
    for (size_t i = m_apInstances.size(); i-- > 0;)
        if (m_apInstances[i]->m_bReleased && m_apInstances[i]->m_eState == oEAudioPlaybackState::Stopped)
        {
            // A callback may have stopped the instance just now, leaving its notice in the queue.
            // It then lives until the next Update, since FreeInstance would discard the notice.
            bool bWaiting = false;
            for (const oSPendingCallback& r : m_aPending)
                bWaiting = bWaiting || r.m_pInstance == m_apInstances[i].get();
            if (!bWaiting)
                FreeInstance(m_apInstances[i].get());
        }
    return oEAudioResult::Ok;
}

// Returns the bus with this path or makes it together with its missing parents. Unloading a bank
// does not remove buses, so their pointers and volumes last until Release.
oCAudioBus* oCAudioStudioSystem::FindOrMakeBus(const std::string& a_sPath)
{
    for (auto& p : m_apBuses)
        if (oStudioSameText(p->m_sPath, a_sPath.c_str()))
            return p.get();
    // The parent bus first ("bus:/A/B" sits under "bus:/A"; "bus:/A" under the master).
    std::string sParent = "bus:/";
    // Index 4 is the slash of "bus:/". In "bus:/A/B" the last slash is at 6 and the parent is
    // "bus:/A"; in "bus:/A" it is at 4, so the parent stays the master.
    size_t uSlash = a_sPath.rfind('/');
    if (uSlash != std::string::npos && uSlash > 4)
        sParent = a_sPath.substr(0, uSlash);
    // Each recursion works on a shorter path and so comes to an end. A path that is its own parent
    // would not, hence the direct use of the master.
    oCAudioBus* pParent = sParent == a_sPath ? m_apBuses[0].get() : FindOrMakeBus(sParent);
    auto pBus = std::make_unique<oCAudioBus>();
    pBus->m_pStudio = this;
    pBus->m_sPath = a_sPath;
    m_pCore->CreateChannelGroup(a_sPath.c_str(), &pBus->m_pGroup);
    pParent->m_pGroup->AddGroup(pBus->m_pGroup);
    m_apBuses.push_back(std::move(pBus));
    return m_apBuses.back().get();
}

// VCAs form a flat list without parents. Like buses they outlive the banks that name them, so a
// volume set on one survives a reload.
oCAudioVca* oCAudioStudioSystem::FindOrMakeVca(const std::string& a_sPath)
{
    for (auto& p : m_apVcas)
        if (oStudioSameText(p->m_sPath, a_sPath.c_str()))
            return p.get();
    auto pVca = std::make_unique<oCAudioVca>();
    pVca->m_sPath = a_sPath;
    m_apVcas.push_back(std::move(pVca));
    return m_apVcas.back().get();
}

// Reading, parsing and creating sounds come before the first change to the studio's lists, so a
// failure in any of them leaves no half-loaded bank. The error text is filled only for parsing and
// sound failures.
oEAudioResult oCAudioStudioSystem::LoadBankFile(const char* a_pPath, uint32_t, oCAudioBank** a_ppBank,
                                                std::string* a_psError)
{
    if (a_pPath == nullptr || a_ppBank == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppBank = nullptr;
    if (!m_bInitialised)
        return oEAudioResult::NotReady;
    // Compares the path as written, so two spellings of the same file count as two banks.
    for (auto& p : m_apBanks)
        if (p->m_sPath == a_pPath)
            return oEAudioResult::AlreadyLoaded;
    FILE* pFile = oOpenRegularFileForReading(a_pPath);
    if (pFile == nullptr)
        return oEAudioResult::FileNotFound;
    std::string sText;
    char ac[4096];
    size_t uRead = 0;
    // The size test ends the loop soon after the limit is passed, so a huge file takes up at most
    // one 4096-byte block more than the limit.
    while ((uRead = std::fread(ac, 1, sizeof ac, pFile)) > 0 && sText.size() <= size_t(s_iStudioMaxBankBytes))
        sText.append(ac, uRead);
    std::fclose(pFile);
    if (sText.size() > size_t(s_iStudioMaxBankBytes))
        return oEAudioResult::FileBad;
    oSAudioBank oDefinition;
    std::string sError;
    if (oReadAudioBank(sText.data(), sText.size(), oDefinition, sError) != oEAudioResult::Ok)
    {
        if (a_psError != nullptr)
            *a_psError = sError;
        return oEAudioResult::FileBad;
    }
    // Sounds first: a bank whose sound cannot be read loads nothing.
    std::string sFolder = a_pPath;
    // Sound files are looked up beside the bank. The folder keeps its slash: "Data/Sfx/Main.bank"
    // gives "Data/Sfx/", and a bare file name gives an empty folder.
    size_t uSlash = sFolder.find_last_of('/');
    sFolder = uSlash == std::string::npos ? std::string() : sFolder.substr(0, uSlash + 1);
    std::vector<std::vector<oCAudioSound*>> aapSounds;
    oEAudioResult eResult = oEAudioResult::Ok;
    for (const oSAudioBankEvent& rEvent : oDefinition.m_aEvents)
    {
        aapSounds.emplace_back();
        for (const oSAudioBankSound& rSound : rEvent.m_aSounds)
        {
            std::string sFile = rSound.m_sFile;
            // Banks may write backslashes as separators; these become forward slashes for opening,
            // while the error text shows the name as the bank has it.
            std::replace(sFile.begin(), sFile.end(), '\\', '/');
            oCAudioSound* pSound = nullptr;
            uint32_t uMode = (rEvent.m_b3d ? kuAudioMode3d : kuAudioMode2d) |
                             (rSound.m_bLoop ? kuAudioModeLoopNormal : kuAudioModeLoopOff);
            eResult = m_pCore->CreateSound((sFolder + sFile).c_str(), uMode, &pSound);
            if (eResult != oEAudioResult::Ok)
            {
                if (a_psError != nullptr)
                    *a_psError = "sound " + rSound.m_sFile + ": " + oAudioErrorText(eResult);
                break;
            }
            aapSounds.back().push_back(pSound);
        }
        // The break above leaves only the inner loop; this one stops the remaining events from
        // being tried.
        if (eResult != oEAudioResult::Ok)
            break;
    }
    if (eResult != oEAudioResult::Ok)
    {
        // No event owns these sounds yet, so the ones already created, including those of the
        // failing event, have to be released here.
        for (auto& apSounds : aapSounds)
            for (oCAudioSound* pSound : apSounds)
                pSound->Release();
        return eResult;
    }
    auto pBank = std::make_unique<oCAudioBank>();
    pBank->m_pStudio = this;
    pBank->m_sPath = a_pPath;
    for (const std::string& sBus : oDefinition.m_asBuses)
        pBank->m_apBuses.push_back(FindOrMakeBus(sBus));
    for (const std::string& sVca : oDefinition.m_asVcas)
        FindOrMakeVca(sVca);
    // The first bank to define a global parameter fixes its range. The entry stays after that bank
    // is unloaded, so a reload keeps the current value and does not reset it to the default.
    for (const oSAudioBankParameter& r : oDefinition.m_aGlobalParameters)
    {
        bool bKnown = false;
        for (const oSGlobalParameter& rGlobal : m_aGlobals)
            bKnown = bKnown || oStudioSameText(rGlobal.m_oDefinition.m_sName, r.m_sName.c_str());
        if (!bKnown)
            m_aGlobals.push_back({r, r.m_fDefault});
    }
    for (size_t i = 0; i < oDefinition.m_aEvents.size(); ++i)
    {
        oSAudioBankEvent& rEvent = oDefinition.m_aEvents[i];
        oCAudioEventDescription* pKnown = nullptr;
        // Also finds events added earlier in this loop, so a path that appears twice within one
        // bank keeps its first event.
        if (GetEvent(rEvent.m_sPath.c_str(), &pKnown) == oEAudioResult::Ok)
        {
            // An event of a loaded bank keeps its path; this bank's copy is dropped.
            for (oCAudioSound* pSound : aapSounds[i])
                pSound->Release();
            continue;
        }
        auto pEvent = std::make_unique<oCAudioEventDescription>();
        pEvent->m_pStudio = this;
        pEvent->m_pBank = pBank.get();
        // From here on the event is responsible for these sounds, and UnloadBank releases them.
        pEvent->m_apSounds = aapSounds[i];
        // An event that names no bus plays into the master, so a loaded event has a bus in any
        // case. A VCA is optional and may stay null.
        pEvent->m_pBus = rEvent.m_sBus.empty() ? m_apBuses[0].get() : FindOrMakeBus(rEvent.m_sBus);
        pEvent->m_pVca = rEvent.m_sVca.empty() ? nullptr : FindOrMakeVca(rEvent.m_sVca);
        // Empties rEvent, so its bus and VCA names must be read before this line; the map entry
        // below uses the path from its new home.
        pEvent->m_oDefinition = std::move(rEvent);
        pBank->m_apEvents.push_back(pEvent.get());
        m_mEventsByPath.emplace(pEvent->m_oDefinition.m_sPath, pEvent.get());
        m_apEvents.push_back(std::move(pEvent));
    }
    *a_ppBank = pBank.get();
    m_apBanks.push_back(std::move(pBank));
    // Changes on each load and unload, so a changed number means that event pointers remembered
    // from before may be out of date.
    ++m_uBankGeneration;
    return oEAudioResult::Ok;
}

// Works from the users down to what they use: instances go first, as their channels play the
// sounds and they point to the description, then the sounds, the path entry, the description and
// last the bank. a_pBank is dead on return.
void oCAudioStudioSystem::UnloadBank(oCAudioBank* a_pBank)
{
    ++m_uBankGeneration;
    for (oCAudioEventDescription* pEvent : a_pBank->m_apEvents)
    {
        for (size_t i = m_apInstances.size(); i-- > 0;)
            if (m_apInstances[i]->m_pDescription == pEvent)
                FreeInstance(m_apInstances[i].get());
        for (oCAudioSound* pSound : pEvent->m_apSounds)
            pSound->Release();
        const auto it = m_mEventsByPath.find(std::string_view(pEvent->m_oDefinition.m_sPath));
        // Removes the entry only if it belongs to this very event, not to another with the same
        // path.
        if (it != m_mEventsByPath.end() && it->second == pEvent)
            m_mEventsByPath.erase(it);
        // Destroys the description. The surrounding loop is not disturbed, because the bank's list
        // holds plain pointers and is not changed.
        std::erase_if(m_apEvents, [pEvent](const std::unique_ptr<oCAudioEventDescription>& p) { return p.get() == pEvent; });
    }
    std::erase_if(m_apBanks, [a_pBank](const std::unique_ptr<oCAudioBank>& p) { return p.get() == a_pBank; });
}

oEAudioResult oCAudioStudioSystem::UnloadAll()
{
    // Each pass removes one bank, the last loaded first, so the loop ends.
    while (!m_apBanks.empty())
        UnloadBank(m_apBanks.back().get());
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioStudioSystem::GetBankCount(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = static_cast<int32_t>(m_apBanks.size());
    return oEAudioResult::Ok;
}

// Same rules as GetBusList: the count is what was written, limited by the capacity.
oEAudioResult oCAudioStudioSystem::GetBankList(oCAudioBank** a_ppBanks, int32_t a_iCapacity, int32_t* a_piCount) const
{
    if (a_ppBanks == nullptr || a_iCapacity < 0)
        return oEAudioResult::InvalidParam;
    int32_t iCount = static_cast<int32_t>(std::min<size_t>(m_apBanks.size(), static_cast<size_t>(a_iCapacity)));
    for (int32_t i = 0; i < iCount; ++i)
        a_ppBanks[i] = m_apBanks[static_cast<size_t>(i)].get();
    if (a_piCount != nullptr)
        *a_piCount = iCount;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioStudioSystem::GetEvent(const char* a_pPath, oCAudioEventDescription** a_ppEvent) const
{
    if (a_pPath == nullptr || a_ppEvent == nullptr)
        return oEAudioResult::InvalidParam;
    // The null check has to come before this, since a string_view cannot be made from a null
    // pointer.
    return GetEvent(std::string_view(a_pPath), a_ppEvent);
}

// Looks the path up without regard to letter case and without building a string. On a miss the
// output is null.
oEAudioResult oCAudioStudioSystem::GetEvent(std::string_view a_Path, oCAudioEventDescription** a_ppEvent) const
{
    if (a_ppEvent == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppEvent = nullptr;
    const auto it = m_mEventsByPath.find(a_Path);
    if (it == m_mEventsByPath.end())
        return oEAudioResult::NotFound;
    *a_ppEvent = it->second;
    return oEAudioResult::Ok;
}

// Paths that oSPathEqual calls equal must hash alike, or lookups would miss them. A change to the
// case folding in one has to be matched in the other.
size_t oCAudioStudioSystem::oSPathHash::operator()(std::string_view a_Path) const
{
    // Eight bytes at a time with bit 5 set in every byte: upper- and
    // lower-case letters hash alike (other bytes may collide, which the
    // case-blind equality sorts out).
    constexpr uint64_t uFold = 0x2020202020202020ull;
    // The length goes into the seed because the padding of the last block is folded to 0x20, the
    // same as a space: without it, "a" and "a " would hash alike.
    uint64_t u = 0x9E3779B97F4A7C15ull ^ a_Path.size();
    size_t i = 0;
    for (; i + 8 <= a_Path.size(); i += 8)
    {
        uint64_t w;
        // memcpy reads eight bytes at any alignment. The result depends on the machine's byte
        // order, so the hash is of use only in memory.
        std::memcpy(&w, a_Path.data() + i, 8);
        u = (u ^ (w | uFold)) * 0xFF51AFD7ED558CCDull;
        // A multiplication carries changes only towards higher bits; this brings them back down to
        // the lower ones.
        u ^= u >> 32;
    }
    uint64_t wTail = 0;
    // Takes the remaining 0 to 7 bytes; the rest of wTail stays zero. A path of 19 bytes makes two
    // full rounds and leaves 3 bytes here.
    std::memcpy(&wTail, a_Path.data() + i, a_Path.size() - i);
    u = (u ^ (wTail | uFold)) * 0xC4CEB9FE1A85EC53ull;
    u ^= u >> 29;
    return static_cast<size_t>(u);
}

bool oCAudioStudioSystem::oSPathEqual::operator()(std::string_view a_A, std::string_view a_B) const
{
    if (a_A.size() != a_B.size())
        return false;
    // Paths are usually asked as written: the exact compare first.
    if (std::memcmp(a_A.data(), a_B.data(), a_A.size()) == 0)
        return true;
    for (size_t i = 0; i < a_A.size(); ++i)
    {
        unsigned char a = static_cast<unsigned char>(a_A[i]), b = static_cast<unsigned char>(a_B[i]);
        // Folds only A to Z, so 'A' (65) becomes 'a' (97). Characters that merely collide in the
        // hash, such as '@' and the backquote, stay different here.
        a = a >= 'A' && a <= 'Z' ? static_cast<unsigned char>(a + 32) : a;
        b = b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
        if (a != b)
            return false;
    }
    return true;
}

oEAudioResult oCAudioStudioSystem::GetEventById(const oSAudioGuid& a_rGuid, oCAudioEventDescription** a_ppEvent) const
{
    if (a_ppEvent == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppEvent = nullptr;
    // A plain search through all events. Loading rejects duplicate paths but not duplicate ids, so
    // of two events with the same id the one loaded first is returned.
    for (const auto& p : m_apEvents)
        if (p->m_oDefinition.m_oGuid == a_rGuid)
        {
            *a_ppEvent = p.get();
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

oEAudioResult oCAudioStudioSystem::GetBus(const char* a_pPath, oCAudioBus** a_ppBus) const
{
    if (a_pPath == nullptr || a_ppBus == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppBus = nullptr;
    // Searches without regard to case. "bus:/" gives the master once Initialize has run; other
    // buses appear when a bank that needs them is loaded.
    for (const auto& p : m_apBuses)
        if (oStudioSameText(p->m_sPath, a_pPath))
        {
            *a_ppBus = p.get();
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

oEAudioResult oCAudioStudioSystem::GetVca(const char* a_pPath, oCAudioVca** a_ppVca) const
{
    if (a_pPath == nullptr || a_ppVca == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppVca = nullptr;
    for (const auto& p : m_apVcas)
        if (oStudioSameText(p->m_sPath, a_pPath))
        {
            *a_ppVca = p.get();
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

// Sets a global parameter, which is kept apart from the parameters of the instances even if the
// names match. The unnamed flag has no effect.
oEAudioResult oCAudioStudioSystem::SetParameterByName(const char* a_pName, float a_fValue, bool)
{
    if (a_pName == nullptr || !std::isfinite(a_fValue))
        return oEAudioResult::InvalidParam;
    for (oSGlobalParameter& r : m_aGlobals)
        if (oStudioSameText(r.m_oDefinition.m_sName, a_pName))
        {
            // With a range of 0 to 1, a value of 1.7 is stored as 1 and the call still gives Ok.
            r.m_fValue = std::clamp(a_fValue, r.m_oDefinition.m_fMin, r.m_oDefinition.m_fMax);
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

// Either output may be null, and the name is matched without regard to case. The final value is
// the stored one, as for an instance.
oEAudioResult oCAudioStudioSystem::GetParameterByName(const char* a_pName, float* a_pfValue, float* a_pfFinalValue) const
{
    if (a_pName == nullptr)
        return oEAudioResult::InvalidParam;
    for (const oSGlobalParameter& r : m_aGlobals)
        if (oStudioSameText(r.m_oDefinition.m_sName, a_pName))
        {
            if (a_pfValue != nullptr)
                *a_pfValue = r.m_fValue;
            if (a_pfFinalValue != nullptr)
                *a_pfFinalValue = r.m_fValue;
            return oEAudioResult::Ok;
        }
    return oEAudioResult::NotFound;
}

oEAudioResult oCAudioStudioSystem::SetListenerAttributes(int32_t a_iListener, const oSAudio3dAttributes* a_pAttributes)
{
    if (a_pAttributes == nullptr)
        return oEAudioResult::InvalidParam;
    // Goes straight to the core instead of waiting for the next Update. The listener index is
    // passed on as it is, and the core's result is returned.
    return m_pCore->Set3dListenerAttributes(a_iListener, &a_pAttributes->m_vPosition, &a_pAttributes->m_vVelocity,
                                            &a_pAttributes->m_vForward, &a_pAttributes->m_vUp);
}

oEAudioResult oCAudioStudioSystem::GetListenerAttributes(int32_t a_iListener, oSAudio3dAttributes* a_pAttributes) const
{
    if (a_pAttributes == nullptr)
        return oEAudioResult::InvalidParam;
    return m_pCore->Get3dListenerAttributes(a_iListener, &a_pAttributes->m_vPosition, &a_pAttributes->m_vVelocity,
                                            &a_pAttributes->m_vForward, &a_pAttributes->m_vUp);
}
