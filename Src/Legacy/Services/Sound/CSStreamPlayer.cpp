/*
 * Runs music streams in a fixed set of slots, where flag bits record whether a slot is in use,
 * playing, fading or waiting to start. FadeTo, FadeOut and Duck only set a goal, a speed and
 * flags; Advance, run each frame, moves the volumes, starts streams whose fade-in is pending and
 * ends those that have faded away. When a slot ends, the stream parked in QueuedSlot takes its
 * place. The sound itself is made by the game layer's callbacks, which are skipped when not set.
 */
#include "Legacy/Services/Sound/CSStreamPlayer.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/KSoundRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
constexpr std::uint32_t s_uStreamSlotInUse = CSStreamSlot::FlagInUse;

bool StreamSlotValid(int a_iSlot)
{
    return a_iSlot >= 0 && a_iSlot < CSStreamPlayer::SlotCount;
}

void StreamStart(int a_iSlot, const std::string& a_rName)
{
    if (KGetLegacyGameLayer().m_pfnStartStream != nullptr)
        KGetLegacyGameLayer().m_pfnStartStream(a_iSlot, a_rName.c_str());
}

void StreamStop(int a_iSlot, const std::string& a_rName)
{
    if (KGetLegacyGameLayer().m_pfnStopStream != nullptr)
        KGetLegacyGameLayer().m_pfnStopStream(a_iSlot, a_rName.c_str());
}

void StreamRelease(int a_iSlot)
{
    if (KGetLegacyGameLayer().m_pfnReleaseStream != nullptr)
        KGetLegacyGameLayer().m_pfnReleaseStream(a_iSlot);
}
} // namespace

int CSStreamPlayer::LoadNames(IKFile* a_pFile)
{
    m_vNames.clear();
    std::uint32_t uCount = 0;
    // A record is at least its length and its value.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    // A name takes at least 2 bytes of length and 4 of value. The bytes left were taken before the
    // count was read: with 604 left, 100 names pass (600) and 101 are refused (606). When the size
    // is unknown (negative), 65536 names is the limit.
    if (!KSoundRead(a_pFile, uCount) || (iLeft >= 0 ? std::int64_t(uCount) * 6 > iLeft : uCount > 0x10000u))
        return 0;
    m_vNames.reserve(uCount);
    std::vector<char> vBuffer(NameCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        oSName oName;
        if (!KSoundReadName(a_pFile, vBuffer.data(), int(NameCapacity)) || !KSoundRead(a_pFile, oName.m_uValue))
        {
            // A partly read list is dropped whole, so stream numbers do not point into an
            // incomplete one.
            m_vNames.clear();
            return 0;
        }
        oName.m_sName = vBuffer.data();
        m_vNames.push_back(std::move(oName));
    }
    // Read only to move past it; SaveNames writes 0 in its place.
    std::uint32_t uDropped = 0;
    if (!KSoundRead(a_pFile, uDropped) || !KSoundRead(a_pFile, m_fDuckLevel) || !KSoundRead(a_pFile, m_fDuckTime))
        return 0;
    // Only the queue is emptied. Other slots hold their own copy of the name and are not disturbed
    // by the new list.
    m_aSlots[QueuedSlot].m_uFlags = 0;
    std::fill(std::begin(m_auFurther), std::end(m_auFurther), 0u);
    return 1;
}

int CSStreamPlayer::SaveNames(IKFile* a_pFile) const
{
    bool bOk = KSoundWrite(a_pFile, std::uint32_t(m_vNames.size()));
    // A name must be shorter than NameCapacity, or LoadNames could not read it back with its
    // terminator.
    for (const oSName& r : m_vNames)
        bOk = bOk && r.m_sName.size() < NameCapacity && KSoundWriteName(a_pFile, r.m_sName.c_str()) &&
              KSoundWrite(a_pFile, r.m_uValue);
    return bOk && KSoundWrite(a_pFile, std::uint32_t(0)) && KSoundWrite(a_pFile, m_fDuckLevel) &&
                   KSoundWrite(a_pFile, m_fDuckTime)
               ? 1
               : 0;
}

void CSStreamPlayer::SetVolume(int a_iSlot, float a_fVolume) const
{
    // The slot volume is clamped before the music volume scales it: 1.5 at a music volume of 0.5
    // gives 0.5, not 0.75. Slots keep the unscaled value, so a new music volume is heard at the
    // next call for the slot.
    if (KGetLegacyGameLayer().m_pfnSetStreamVolume != nullptr)
        KGetLegacyGameLayer().m_pfnSetStreamVolume(a_iSlot, std::clamp(a_fVolume, 0.0f, 1.0f) * m_fMusicVolume);
}

void CSStreamPlayer::SetMusicVolume(float a_fVolume)
{
    // NaN is no volume: it leaves the volume as it was.
    if (a_fVolume == a_fVolume)
        m_fMusicVolume = std::clamp(a_fVolume, 0.0f, 1.0f);
}

void CSStreamPlayer::Update(IKTime* a_pTime)
{
    // Without a CKTime the step comes from KLegacyFrameTime, and a null time counts as running.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    Advance(a_pTime != nullptr ? a_pTime->GetState() : IKTime::Running,
            pTime != nullptr ? pTime->GetDelta() : KLegacyFrameTime());
}

void CSStreamPlayer::Advance(int a_iMode, float a_fFrameTime)
{
    if (a_iMode == IKTime::Paused)
        return;
    // Settled before any slot moves, so every fade-out in this step gets the same answer, whatever
    // the order of the slots and even if a fade-in finishes during the step.
    bool bAnyFadingIn = false;
    for (int i = 0; i < SlotCount; ++i)
        if ((m_aSlots[i].m_uFlags & (s_uStreamSlotInUse | CSStreamSlot::FlagFadingIn)) ==
            (s_uStreamSlotInUse | CSStreamSlot::FlagFadingIn))
            bAnyFadingIn = true;
    if (KGetLegacyGameLayer().m_pfnRampMusicVolume != nullptr)
        KGetLegacyGameLayer().m_pfnRampMusicVolume(m_uDucked ? m_fDuckLevel : 1.0f, a_fFrameTime);
    for (int i = 0; i < SlotCount; ++i)
    {
        CSStreamSlot& r = m_aSlots[i];
        if ((r.m_uFlags & s_uStreamSlotInUse) == 0)
            continue;
        // The first step after ducking ends: slots away from their target are sent back to it with
        // a fade time of 1, except those fading out or already on their way there.
        if (m_uDuckedBefore && !m_uDucked && r.m_fTarget != r.m_fCurrent &&
            (r.m_uFlags & CSStreamSlot::FlagFadingOut) == 0 &&
            ((r.m_uFlags & CSStreamSlot::FlagFadingIn) == 0 || r.m_fLimit != r.m_fTarget))
            FadeTo(r.m_fTarget, 1.0f, i);
        r.m_uFlags &= ~(CSStreamSlot::FlagMarkerA | CSStreamSlot::FlagMarkerB);
        if ((r.m_uFlags & CSStreamSlot::FlagFadingIn) != 0)
        {
            // A fade-in on a slot that has not started begins here: the stream starts at volume 0
            // and rises from the next step on.
            if ((r.m_uFlags & CSStreamSlot::FlagPlaying) == 0)
            {
                r.m_fStarted = 1.0f;
                r.m_fCurrent = 0.0f;
                r.m_uFlags |= CSStreamSlot::FlagPlaying | CSStreamSlot::FlagFading | CSStreamSlot::FlagJustStarted;
                StreamStart(i, r.m_sName);
                continue;
            }
            r.m_fCurrent += r.m_fSpeed * a_fFrameTime;
            // Reaching the limit ends the fade too (a fade to the current
            // volume has no speed).
            if (r.m_fCurrent >= r.m_fLimit)
            {
                r.m_fCurrent = r.m_fLimit;
                r.m_uFlags &= ~(CSStreamSlot::FlagFading | CSStreamSlot::FlagFadingIn);
                // The fading bits must be cleared first: PlayInSlot puts a stream off while
                // FlagFading is set, and would only chain it again.
                if ((r.m_uFlags & CSStreamSlot::FlagChain) != 0)
                {
                    r.m_uFlags &= ~CSStreamSlot::FlagChain;
                    PlayInSlot(r.m_uNext, i);
                }
            }
            SetVolume(i, r.m_fCurrent);
            continue;
        }
        if ((r.m_uFlags & CSStreamSlot::FlagPlaying) == 0)
            continue;
        SetVolume(i, r.m_fCurrent);
        // A slot fading in does not get this far, so its just-started mark lasts until that fade
        // is over.
        r.m_uFlags &= ~CSStreamSlot::FlagJustStarted;
        if ((r.m_uFlags & CSStreamSlot::FlagFading) == 0)
            continue;
        // FlagFading without a direction is what StartRequested leaves behind; the else branch
        // simply removes it.
        if ((r.m_uFlags & CSStreamSlot::FlagFadingOut) != 0)
        {
            // A fade-out waits while another slot fades in.
            if (bAnyFadingIn)
                continue;
            // A fall from 0.9 to 0.1 over 4 has a speed of 0.2, so a step of 0.5 takes off 0.1.
            r.m_fCurrent -= r.m_fSpeed * a_fFrameTime;
            if (r.m_fCurrent <= r.m_fLimit)
            {
                r.m_fCurrent = r.m_fLimit;
                r.m_uFlags &= ~(CSStreamSlot::FlagFading | CSStreamSlot::FlagFadingOut);
                if ((r.m_uFlags & CSStreamSlot::FlagChain) != 0)
                {
                    r.m_uFlags &= ~CSStreamSlot::FlagChain;
                    PlayInSlot(r.m_uNext, i);
                }
            }
            SetVolume(i, r.m_fCurrent);
        }
        else
            r.m_uFlags &= ~CSStreamSlot::FlagFading;
        // Reached only by slots that had FlagFading set in this step; a quiet slot holding its
        // volume is not ended. A stream started through StartRequested therefore needs a volume
        // above EndVolume, or a fade-in, before the next step.
        if (r.m_fCurrent <= EndVolume)
            EndSlot(i);
    }
    // Kept so that the next step can tell that ducking has just ended.
    m_uDuckedBefore = m_uDucked;
}

void CSStreamPlayer::EndSlot(int a_iSlot)
{
    CSStreamSlot& r = m_aSlots[a_iSlot];
    // Stopped by name, so this has to come before the copy below replaces the name.
    StreamStop(a_iSlot, r.m_sName);
    r.m_uFlags = 0;
    StreamRelease(a_iSlot);
    CSStreamSlot& rQueued = m_aSlots[QueuedSlot];
    if ((rQueued.m_uFlags & s_uStreamSlotInUse) == 0)
        return;
    // Copied while the queue still has its in-use bit, because StartRequested passes over slots
    // without it. The reference r names the same slot and now sees the queued stream.
    CopySlot(QueuedSlot, a_iSlot);
    rQueued.m_uFlags &= ~s_uStreamSlotInUse;
    // The promoted stream starts in its new slot.
    r.m_uFlags = (r.m_uFlags & ~CSStreamSlot::FlagChain) | CSStreamSlot::FlagStartRequested;
    StartRequested();
}

void CSStreamPlayer::StopAll()
{
    for (int i = 0; i < SlotCount; ++i)
        if ((m_aSlots[i].m_uFlags & s_uStreamSlotInUse) != 0)
            StreamStop(i, m_aSlots[i].m_sName);
    for (int i = 0; i < SlotCount; ++i)
        m_aSlots[i].m_uFlags = 0;
}

void CSStreamPlayer::Release()
{
    for (int i = 0; i < SlotCount; ++i)
    {
        if ((m_aSlots[i].m_uFlags & s_uStreamSlotInUse) != 0)
        {
            StreamStop(i, m_aSlots[i].m_sName);
            m_aSlots[i].m_uFlags = 0;
        }
        // Every slot is released, used or not, whereas StopAll stops streams without releasing
        // them.
        StreamRelease(i);
    }
}

void CSStreamPlayer::Destroy()
{
    Release();
    m_vNames.clear();
    m_vNames.shrink_to_fit();
}

void CSStreamPlayer::StopSlot(int a_iSlot)
{
    if (!StreamSlotValid(a_iSlot))
        return;
    StreamStop(a_iSlot, m_aSlots[a_iSlot].m_sName);
    m_aSlots[a_iSlot].m_uFlags = 0;
}

// Stops the sound alone. The flags stay, so IsSlotPlaying keeps its answer and Advance goes on
// treating the slot as before.
void CSStreamPlayer::StopSlotStream(int a_iSlot)
{
    if (StreamSlotValid(a_iSlot))
        StreamStop(a_iSlot, m_aSlots[a_iSlot].m_sName);
}

bool CSStreamPlayer::IsSlotPlaying(int a_iSlot) const
{
    return StreamSlotValid(a_iSlot) && (m_aSlots[a_iSlot].m_uFlags & CSStreamSlot::FlagPlaying) != 0;
}

bool CSStreamPlayer::IsAnySlotBusy() const
{
    // Both bits are needed: a slot in use without FlagKeepOpen does not count as busy.
    constexpr std::uint32_t Busy = CSStreamSlot::FlagInUse | CSStreamSlot::FlagKeepOpen;
    for (int i = 0; i < SlotCount; ++i)
        if ((m_aSlots[i].m_uFlags & Busy) == Busy)
            return true;
    return false;
}

void CSStreamPlayer::ReleaseSlot(int a_iSlot)
{
    if (!StreamSlotValid(a_iSlot))
        return;
    StreamRelease(a_iSlot);
    if ((m_aSlots[a_iSlot].m_uFlags & s_uStreamSlotInUse) != 0)
    {
        StreamStop(a_iSlot, m_aSlots[a_iSlot].m_sName);
        // The other bits remain, but Advance and StartRequested ignore a slot that is not in use,
        // and AllocateSlot resets it fully.
        m_aSlots[a_iSlot].m_uFlags &= ~s_uStreamSlotInUse;
    }
}

void CSStreamPlayer::StartRequested()
{
    for (int i = 0; i < SlotCount; ++i)
    {
        CSStreamSlot& r = m_aSlots[i];
        if ((r.m_uFlags & (s_uStreamSlotInUse | CSStreamSlot::FlagStartRequested)) !=
            (s_uStreamSlotInUse | CSStreamSlot::FlagStartRequested))
            continue;
        r.m_uFlags = (r.m_uFlags | CSStreamSlot::FlagPlaying | CSStreamSlot::FlagFading |
                      CSStreamSlot::FlagJustStarted) &
                     ~CSStreamSlot::FlagStartRequested;
        // A slot that already has a volume keeps it as its target, so a later return from ducking
        // does not pull it to an older one. At 0 the target is left for a fade-in.
        if (r.m_fCurrent != 0.0f)
            r.m_fTarget = r.m_fCurrent;
        StreamStart(i, r.m_sName);
    }
}

void CSStreamPlayer::CopySlot(int a_iSource, int a_iDestination)
{
    // The queue slot is accepted as either end. Only the slot's data is copied; the game layer is
    // not told.
    if (a_iSource < 0 || a_iSource > QueuedSlot || a_iDestination < 0 || a_iDestination > QueuedSlot)
        return;
    m_aSlots[a_iDestination] = m_aSlots[a_iSource];
}

void CSStreamPlayer::FadeTo(float a_fVolume, float a_fTime, int a_iSlot)
{
    if (!StreamSlotValid(a_iSlot))
        return;
    CSStreamSlot& r = m_aSlots[a_iSlot];
    // This only raises a volume; lowering one is the task of FadeOut. An equal volume is accepted,
    // and since its speed is 0 the fade ends by reaching the limit.
    if (a_fVolume < r.m_fCurrent)
        return;
    r.m_fTarget = a_fVolume;
    // The speed is worked out for the full volume even while ducked. From 0 to 0.8 over 2 it is
    // 0.4; with a duck level of 0.5 the limit is 0.4, reached after 1.
    r.m_fLimit = m_uDucked ? a_fVolume * m_fDuckLevel : a_fVolume;
    r.m_fSpeed = a_fTime > 0.0f ? (a_fVolume - r.m_fCurrent) / a_fTime : ImmediateSpeed;
    r.m_uFlags = (r.m_uFlags | CSStreamSlot::FlagFading | CSStreamSlot::FlagFadingIn) &
                 ~(CSStreamSlot::FlagFadingOut | CSStreamSlot::FlagChain);
}

void CSStreamPlayer::PlayInSlot(std::uint32_t a_uStream, int a_iSlot)
{
    if (a_iSlot < 0 || a_iSlot > QueuedSlot)
        return;
    CSStreamSlot& r = m_aSlots[a_iSlot];
    // A number outside the list gives an empty name instead of failing.
    const std::string sName = a_uStream < m_vNames.size() ? m_vNames[a_uStream].m_sName : std::string();
    // Only parked here: nothing starts until EndSlot moves it into a slot that has ended.
    if (a_iSlot == QueuedSlot)
    {
        r.m_uStream = a_uStream;
        r.m_sName = sName;
        r.m_uFlags = s_uStreamSlotInUse | CSStreamSlot::FlagChain;
        return;
    }
    // A fading slot finishes its fade first. A second request during the fade replaces the first,
    // and a new FadeTo cancels it by clearing FlagChain.
    if ((r.m_uFlags & CSStreamSlot::FlagFading) != 0)
    {
        r.m_uNext = a_uStream;
        r.m_uFlags |= CSStreamSlot::FlagChain;
        return;
    }
    if ((r.m_uFlags & CSStreamSlot::FlagPlaying) != 0)
        StreamStop(a_iSlot, r.m_sName);
    r.m_uStream = a_uStream;
    r.m_sName = sName;
    // The flags are replaced as a whole, so no fade or keep-open bit of the previous stream
    // carries over. StartRequested scans all slots and also starts any other request still
    // waiting.
    r.m_uFlags = s_uStreamSlotInUse | CSStreamSlot::FlagStartRequested;
    StartRequested();
}

// Takes the first free slot and returns its number, or 255 when all are in use. The stream does
// not start here; a FadeTo followed by Advance starts it.
int CSStreamPlayer::AllocateSlot(std::uint32_t a_uStream, std::uint32_t a_uMode)
{
    for (int i = 0; i < SlotCount; ++i)
    {
        CSStreamSlot& r = m_aSlots[i];
        if ((r.m_uFlags & s_uStreamSlotInUse) != 0)
            continue;
        r = CSStreamSlot{};
        // Silent with a full target: a fade-in from here reaches any volume
        // (a fade to a volume below the current one does nothing).
        r.m_fTarget = 1.0f;
        r.m_fStarted = 1.0f;
        r.m_uStream = a_uStream;
        r.m_uMode = a_uMode;
        // The level folders are "LVL%03d".
        char acName[64];
        // Level 7 and stream 12 give LVL007\WINQZ\WINQZ12.ksb after the data folder. The name
        // comes from the number, not from the loaded list. Even the longest numbers need about 40
        // characters, so 64 are enough.
        std::snprintf(acName, sizeof acName, "LVL%03d\\WINQZ\\WINQZ%u.ksb", m_iLevel, a_uStream);
        r.m_sName = m_sDataFolder + acName;
        r.m_uFlags = s_uStreamSlotInUse;
        return i;
    }
    return 255;
}

void CSStreamPlayer::PauseSlot(int a_iSlot)
{
    if (!StreamSlotValid(a_iSlot))
        return;
    m_aSlots[a_iSlot].m_bPaused = true;
    if (KGetLegacyGameLayer().m_pfnPauseStream != nullptr)
        KGetLegacyGameLayer().m_pfnPauseStream(a_iSlot);
}

void CSStreamPlayer::FadeOut(int a_iSlot, float a_fVolume, float a_fTime)
{
    if (!StreamSlotValid(a_iSlot) || (m_aSlots[a_iSlot].m_uFlags & s_uStreamSlotInUse) == 0)
        return;
    CSStreamSlot& r = m_aSlots[a_iSlot];
    constexpr std::uint32_t FadingOut = CSStreamSlot::FlagFading | CSStreamSlot::FlagFadingOut;
    // The speed is taken from the volume at this moment. Starting a fade-out also cancels a
    // fade-in and a chained stream.
    const auto StartFadeOut = [&] {
        r.m_fSpeed = a_fTime > 0.0f ? (r.m_fCurrent - a_fVolume) / a_fTime : ImmediateSpeed;
        r.m_uFlags = (r.m_uFlags | FadingOut) & ~(CSStreamSlot::FlagFadingIn | CSStreamSlot::FlagChain);
    };
    if ((r.m_uFlags & CSStreamSlot::FlagFadingIn) != 0)
    {
        // A fade-in that no Advance has begun yet has no stream running, so it is started silent
        // first.
        if ((r.m_uFlags & CSStreamSlot::FlagPlaying) == 0)
        {
            r.m_fCurrent = 0.0f;
            r.m_fStarted = 1.0f;
            r.m_uFlags |= CSStreamSlot::FlagPlaying | CSStreamSlot::FlagJustStarted;
            StreamStart(a_iSlot, r.m_sName);
        }
        r.m_fTarget = r.m_fLimit = a_fVolume;
        StartFadeOut();
    }
    if (a_fVolume <= r.m_fCurrent)
    {
        // A fade-out already under way gets the new goal but keeps its speed.
        r.m_fTarget = r.m_fLimit = a_fVolume;
        if ((r.m_uFlags & CSStreamSlot::FlagFadingOut) == 0)
            StartFadeOut();
    }
}

void CSStreamPlayer::CrossFade(float a_fVolumeOut, int a_iSlotOut, int a_iSlotIn, float a_fVolumeIn, float a_fTime)
{
    // Advance holds a fade-out while any slot fades in, so the old stream starts to fall only once
    // the new one has arrived; the whole change can take about twice a_fTime.
    FadeOut(a_iSlotOut, a_fVolumeOut, a_fTime);
    FadeTo(a_fVolumeIn, a_fTime, a_iSlotIn);
}

void CSStreamPlayer::ReleaseIdle()
{
    for (int i = 0; i < SlotCount; ++i)
    {
        const std::uint32_t uFlags = m_aSlots[i].m_uFlags;
        // A slot whose fade-in has not yet met an Advance is not playing and so counts as idle
        // too.
        if ((uFlags & s_uStreamSlotInUse) != 0 && (uFlags & (CSStreamSlot::FlagPlaying | CSStreamSlot::FlagKeepOpen)) == 0)
        {
            StopSlot(i);
            StreamRelease(i);
        }
    }
    m_aSlots[QueuedSlot].m_uFlags &= ~s_uStreamSlotInUse;
}

float CSStreamPlayer::Position(int a_iSlot) const
{
    if (!StreamSlotValid(a_iSlot))
        return 0.0f;
    const CSStreamSlot& r = m_aSlots[a_iSlot];
    // An unused slot answers the largest float, so a wait for some position in it ends at once
    // instead of lasting forever.
    if ((r.m_uFlags & s_uStreamSlotInUse) == 0)
        return std::numeric_limits<float>::max();
    if ((r.m_uFlags & CSStreamSlot::FlagPlaying) == 0 || KGetLegacyGameLayer().m_pfnStreamPosition == nullptr)
        return 0.0f;
    return KGetLegacyGameLayer().m_pfnStreamPosition(a_iSlot);
}

float CSStreamPlayer::StreamLength(std::uint32_t a_uStream) const
{
    if (a_uStream >= m_vNames.size())
        return 0.0f;
    float fLength = 0.0f;
    // The stored value is the bit pattern of a float, copied rather than converted: 0x42700000
    // reads as 60.0.
    std::memcpy(&fLength, &m_vNames[a_uStream].m_uValue, sizeof fLength);
    return fLength;
}

void CSStreamPlayer::Duck(float a_fLevel, float a_fTime)
{
    m_uDucked = 1;
    for (int i = 0; i < SlotCount; ++i)
    {
        CSStreamSlot& r = m_aSlots[i];
        if ((r.m_uFlags & (CSStreamSlot::FlagPlaying | CSStreamSlot::FlagFadingIn)) == 0 ||
            (r.m_uFlags & CSStreamSlot::FlagFadingOut) != 0)
            continue;
        // The target is left alone so that Unduck can return to it. With a target of 0.8, a level
        // of 0.25 and a time of 0.5, a slot at 0.8 gets the limit 0.2 and the speed 1.2.
        r.m_fLimit = r.m_fTarget * a_fLevel;
        r.m_fSpeed = a_fTime > 0.0f ? std::abs(r.m_fCurrent - r.m_fLimit) / a_fTime : ImmediateSpeed;
        r.m_uFlags = (r.m_uFlags | CSStreamSlot::FlagFading | CSStreamSlot::FlagFadingOut) & ~CSStreamSlot::FlagFadingIn;
    }
}

void CSStreamPlayer::Unduck(float a_fTime)
{
    // Cleared before the loop, since FadeTo would otherwise scale the limits by the duck level
    // again.
    m_uDucked = 0;
    for (int i = 0; i < SlotCount; ++i)
    {
        const CSStreamSlot& r = m_aSlots[i];
        // A slot still fading out keeps its fade.
        if ((r.m_uFlags & CSStreamSlot::FlagPlaying) != 0 && (r.m_uFlags & CSStreamSlot::FlagFadingOut) == 0)
            FadeTo(r.m_fTarget, a_fTime, i);
    }
}
