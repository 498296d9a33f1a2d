/*
 * Mixes playing sounds in software into interleaved stereo float periods and queues them on the
 * output device. PlaySound claims a slot in a fixed table and hands back a handle made of index
 * and generation; the handle's calls write settings into that slot, and the next Mix reads them.
 * Update tops up the device queue through Mix, which runs MixSlot for the channels that are not
 * paused, then the reverbs and the master's DSPs; afterwards Update tells the end callbacks that
 * EndSlot queued. The system owns sounds, groups and DSPs while slots hold raw pointers to them,
 * so releasing one first unhooks those pointers in a Forget call. Init has to come before
 * PlaySound, Mix and Update, and nothing here takes a lock.
 */
#include "Platform/Audio/oCAudioSystem.h"
#include "Kernel/Process/oOpenRegularFile.h"

#include "Platform/Audio/oAudioOutput.h"
#include "Platform/Audio/oCAudioDsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Upper bound for the channel count given to Init. PlaySound, Mix and the Forget calls walk the
// slot table from the start, so this also bounds the cost of each walk.
constexpr int32_t s_iAudioMaxSlots = 4096;
// The largest sound file the system reads whole.
constexpr long s_iAudioMaxFileBytes = 512L * 1024 * 1024;

// Sample memory held by sounds (oAudioMemoryGetStats).
uint64_t s_uAudioMemoryCurrent = 0;
uint64_t s_uAudioMemoryMax = 0;

// Raises the running total and then the peak, which never falls: holding 3 MB, freeing 2 MB and
// adding 1 MB leaves 2 MB current and a 3 MB peak. The counters are shared by all systems in the
// process and are plain integers, so sounds must not be created or destroyed on two threads at
// once.
void oAudioMemoryAdd(uint64_t a_uBytes)
{
    s_uAudioMemoryCurrent += a_uBytes;
    s_uAudioMemoryMax = std::max(s_uAudioMemoryMax, s_uAudioMemoryCurrent);
}

// Screens vectors before they are stored: a single NaN coordinate would pass through the distance
// into the gains and from there into the mixed samples.
bool oAudioFinite(const oSAudioVector& a_v) { return std::isfinite(a_v.x) && std::isfinite(a_v.y) && std::isfinite(a_v.z); }

// Swapping the arguments flips the sign of the result; ComputeGains uses that to find the
// listener's right side in either handedness.
oSAudioVector oAudioCross(const oSAudioVector& a, const oSAudioVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float oAudioDot(const oSAudioVector& a, const oSAudioVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Reads a whole file into a_rOut. a_reResult is written only on failure, so the caller's initial
// value stands when this returns true.
bool oAudioReadFile(const char* a_pPath, std::vector<uint8_t>& a_rOut, oEAudioResult& a_reResult)
{
    FILE* pFile = oOpenRegularFileForReading(a_pPath);
    if (pFile == nullptr)
    {
        a_reResult = oEAudioResult::FileNotFound;
        return false;
    }
    bool bOk = std::fseek(pFile, 0, SEEK_END) == 0;
    long iSize = bOk ? std::ftell(pFile) : -1;
    // A failed seek or tell leaves iSize at -1 and ends as FileBad, while a file over the limit
    // ends as Memory. The limit is tested before the buffer is sized, so an oversized file costs
    // no allocation.
    if (iSize < 0 || iSize > s_iAudioMaxFileBytes || std::fseek(pFile, 0, SEEK_SET) != 0)
    {
        std::fclose(pFile);
        a_reResult = iSize > s_iAudioMaxFileBytes ? oEAudioResult::Memory : oEAudioResult::FileBad;
        return false;
    }
    a_rOut.resize(static_cast<size_t>(iSize));
    // An empty file skips the read, since data() of an empty vector may be null. A short read is
    // not an error here: the buffer shrinks to what arrived and the decoder judges it.
    size_t uRead = iSize == 0 ? 0 : std::fread(a_rOut.data(), 1, a_rOut.size(), pFile);
    std::fclose(pFile);
    a_rOut.resize(uRead);
    return true;
}
} // namespace

// --- channel handles -------------------------------------------------------

oSAudioChannelSlot* oSAudioChannel::Find() const
{
    // Resolves the handle to its slot at each call, so handles hold no slot pointer. A default
    // handle has no system, and after Close the table is empty, which makes the index test fail
    // for older handles.
    if (m_pSystem == nullptr || m_uIndex >= m_pSystem->m_aSlots.size())
        return nullptr;
    oSAudioChannelSlot& rSlot = m_pSystem->m_aSlots[m_uIndex];
    // EndSlot raises the generation, so a handle taken at generation 7 stops matching once its
    // sound ends, even when another sound is already playing in the same slot at generation 8.
    return rSlot.m_bActive && rSlot.m_uGeneration == m_uGeneration ? &rSlot : nullptr;
}

// Declares NAME as the live slot or returns InvalidHandle from the enclosing method. It expands to
// several statements, so it must stand on its own in a function body and not as the unbraced
// branch of an if.
#define oAUDIO_CHANNEL_SLOT(NAME)                                                                                      \
    oSAudioChannelSlot* NAME = Find();                                                                                 \
    if (NAME == nullptr)                                                                                               \
    return oEAudioResult::InvalidHandle

oEAudioResult oSAudioChannel::IsPlaying(bool* a_pbPlaying) const
{
    // The output is set to false before the handle is looked up, so a caller that ignores the
    // InvalidHandle result of an ended channel still reads false. A paused channel counts as
    // playing, because it keeps its slot.
    if (a_pbPlaying == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pbPlaying = false;
    oAUDIO_CHANNEL_SLOT(pSlot);
    *a_pbPlaying = true;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::Stop() const
{
    // The handle is stale as soon as EndSlot returns, but the end callback is only queued there
    // and is told by the next Update.
    oAUDIO_CHANNEL_SLOT(pSlot);
    m_pSystem->EndSlot(m_uIndex);
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetPaused(bool a_bPaused) const
{
    // A paused channel keeps its slot and position and still counts against its sound group. Mix
    // skips it, so a running fade stands still too.
    oAUDIO_CHANNEL_SLOT(pSlot);
    pSlot->m_bPaused = a_bPaused;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetPaused(bool* a_pbPaused) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_pbPaused == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pbPaused = pSlot->m_bPaused;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetVolume(float a_fVolume) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    return oStoreAudioVolume(pSlot->m_fVolume, a_fVolume);
}

oEAudioResult oSAudioChannel::GetVolume(float* a_pfVolume) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_pfVolume == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pfVolume = pSlot->m_fVolume;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetPriority(int32_t a_iPriority) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    // Lower numbers are more important: 0 is the last to give up its slot and 256 the first.
    // PlaySound compares this value with the new sound's default priority.
    if (a_iPriority < 0 || a_iPriority > 256)
        return oEAudioResult::InvalidParam;
    pSlot->m_iPriority = a_iPriority;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetPriority(int32_t* a_piPriority) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_piPriority == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piPriority = pSlot->m_iPriority;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetLoopCount(int32_t a_iLoops) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    // -1 loops without end, 0 plays to the end once, and a positive count is the number of repeats
    // still to come, which MixSlot counts down. With 2 the sound is heard three times.
    if (a_iLoops < -1)
        return oEAudioResult::InvalidParam;
    pSlot->m_iLoopCount = a_iLoops;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetLoopCount(int32_t* a_piLoops) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_piLoops == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piLoops = pSlot->m_iLoopCount;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetFrequency(float a_fFrequency) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    // 0 is accepted and holds the channel at its position without ending it. The frequency is in
    // source frames per second: a 44100 Hz sound set to 22050 runs at half speed, an octave lower.
    if (!std::isfinite(a_fFrequency) || a_fFrequency < 0.0f)
        return oEAudioResult::InvalidParam;
    // Beyond 16 times the mixing rate a period would skip whole sounds.
    pSlot->m_fFrequency = std::min(a_fFrequency, 16.0f * kuAudioMixRate);
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetFrequency(float* a_pfFrequency) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_pfFrequency == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pfFrequency = pSlot->m_fFrequency;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetChannelGroup(oCAudioChannelGroup* a_pGroup) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    // An active slot must have a group, since Mix and ComputeGains dereference it without a test;
    // null therefore selects the master, which is always entry 0.
    pSlot->m_pGroup = a_pGroup != nullptr ? a_pGroup : m_pSystem->m_apChannelGroups[0].get();
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetChannelGroup(oCAudioChannelGroup** a_ppGroup) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_ppGroup == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppGroup = pSlot->m_pGroup;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::Set3dAttributes(const oSAudioVector* a_pPosition, const oSAudioVector* a_pVelocity) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (!pSlot->m_pSound->Is3d())
        return oEAudioResult::Unsupported;
    // Both vectors are checked before either is stored, so a refused call leaves the channel as it
    // was. A null pointer means that part is left unchanged.
    if ((a_pPosition != nullptr && !oAudioFinite(*a_pPosition)) || (a_pVelocity != nullptr && !oAudioFinite(*a_pVelocity)))
        return oEAudioResult::InvalidParam;
    if (a_pPosition != nullptr)
        pSlot->m_vPosition = *a_pPosition;
    if (a_pVelocity != nullptr)
        pSlot->m_vVelocity = *a_pVelocity;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::Get3dAttributes(oSAudioVector* a_pPosition, oSAudioVector* a_pVelocity) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_pPosition != nullptr)
        *a_pPosition = pSlot->m_vPosition;
    if (a_pVelocity != nullptr)
        *a_pVelocity = pSlot->m_vVelocity;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::Set3dMinMaxDistance(float a_fMin, float a_fMax) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    // Equal distances are allowed and give a hard edge: full volume up to that distance and
    // silence beyond it. ComputeGains orders its tests so that this case never divides by zero.
    if (!std::isfinite(a_fMin) || !std::isfinite(a_fMax) || a_fMin < 0.0f || a_fMax < a_fMin)
        return oEAudioResult::InvalidParam;
    pSlot->m_fMinDistance = a_fMin;
    pSlot->m_fMaxDistance = a_fMax;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::Get3dMinMaxDistance(float* a_pfMin, float* a_pfMax) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_pfMin != nullptr)
        *a_pfMin = pSlot->m_fMinDistance;
    if (a_pfMax != nullptr)
        *a_pfMax = pSlot->m_fMaxDistance;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::Set3dSpread(float a_fDegrees) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    // The spread is the whole arc in degrees over which the source is heard. 0 is a point that
    // pans fully, and 360 surrounds the listener and cancels the pan.
    if (!std::isfinite(a_fDegrees) || a_fDegrees < 0.0f || a_fDegrees > 360.0f)
        return oEAudioResult::InvalidParam;
    pSlot->m_fSpread = a_fDegrees;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetPosition(uint32_t a_uMilliseconds) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    const oCAudioSound* pSound = pSlot->m_pSound;
    // Positions are kept in frames of the source at its own rate, whatever frequency the channel
    // plays at: 500 ms of a 44100 Hz sound is frame 22050. For a stream nothing is decoded here;
    // FillStream moves the window at the next mix.
    double dFrame = static_cast<double>(a_uMilliseconds) * pSound->GetPcm().m_uRate / 1000.0;
    // A stream of unknown length takes any position (past its end it ends).
    if (dFrame >= static_cast<double>(pSound->GetLengthFrames()) && !(pSound->IsStream() && pSound->GetLengthFrames() == 0))
        return oEAudioResult::InvalidParam;
    pSlot->m_dPosition = dFrame;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetPosition(uint32_t* a_puMilliseconds) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_puMilliseconds == nullptr)
        return oEAudioResult::InvalidParam;
    *a_puMilliseconds = static_cast<uint32_t>(pSlot->m_dPosition * 1000.0 / pSlot->m_pSound->GetPcm().m_uRate);
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetEndCallback(oFnEnd a_pfnEnd) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    // EndSlot copies the callback and the user data when the channel ends, so both have to be set
    // before that; null turns the notice off.
    pSlot->m_pfnEnd = a_pfnEnd;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::SetUserData(void* a_pUserData) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    pSlot->m_pUserData = a_pUserData;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetUserData(void** a_ppUserData) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_ppUserData == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppUserData = pSlot->m_pUserData;
    return oEAudioResult::Ok;
}

oEAudioResult oSAudioChannel::GetCurrentSound(oCAudioSound** a_ppSound) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_ppSound == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppSound = pSlot->m_pSound;
    return oEAudioResult::Ok;
}

// Starts a fade that MixSlot counts down in output frames, ending the channel when none are left.
// The channel stays playing and keeps its slot until then.
oEAudioResult oSAudioChannel::FadeOutAndStop(uint32_t a_uFrames) const
{
    oAUDIO_CHANNEL_SLOT(pSlot);
    if (a_uFrames == 0)
    {
        m_pSystem->EndSlot(m_uIndex);
        return oEAudioResult::Ok;
    }
    // A running fade can only be shortened. With 480 frames left, a request for 1000 is ignored
    // and a request for 100 replaces it, so repeated calls cannot keep a channel alive.
    if (pSlot->m_uFadeTotal == 0 || pSlot->m_uFadeLeft > a_uFrames)
    {
        pSlot->m_uFadeTotal = a_uFrames;
        pSlot->m_uFadeLeft = a_uFrames;
    }
    return oEAudioResult::Ok;
}

#undef oAUDIO_CHANNEL_SLOT

// --- sounds ------------------------------------------------------------------

oCAudioSound::oCAudioSound(oCAudioSystem* a_pSystem, oSAudioPcm&& a_rPcm, uint32_t a_uMode)
    : m_pSystem(a_pSystem), m_oPcm(std::move(a_rPcm)), m_uMode(a_uMode),
      m_iLoopCount((a_uMode & kuAudioModeLoopNormal) != 0 ? -1 : 0),
      m_fDefaultFrequency(static_cast<float>(m_oPcm.m_uRate)), m_uLengthFrames(m_oPcm.GetFrameCount())
{
    // Capacity and not size is counted, since that is the memory actually held. The figure is
    // remembered so that the destructor takes off exactly what was added.
    m_uHeldBytes = m_oPcm.m_afSamples.capacity() * sizeof(float);
    oAudioMemoryAdd(m_uHeldBytes);
}

// Builds a streamed sound, whose m_oPcm holds a sliding window of decoded frames and not the whole
// sound. The rate and length are read through a_pStream, so m_pStream, which takes it over, must
// be declared after those members.
oCAudioSound::oCAudioSound(oCAudioSystem* a_pSystem, std::unique_ptr<oIAudioStreamDecoder> a_pStream, uint32_t a_uMode)
    : m_pSystem(a_pSystem), m_uMode(a_uMode | kuAudioModeCreateStream),
      m_iLoopCount((a_uMode & kuAudioModeLoopNormal) != 0 ? -1 : 0),
      m_fDefaultFrequency(static_cast<float>(a_pStream->GetRate())), m_uLengthFrames(a_pStream->GetLengthFrames()),
      m_pStream(std::move(a_pStream))
{
    m_oPcm.m_uRate = m_pStream->GetRate();
    m_oPcm.m_uChannels = m_pStream->GetChannels();
    // The window never grows past this.
    m_oPcm.m_afSamples.reserve(size_t(kuAudioStreamWindowFrames) * m_oPcm.m_uChannels);
    m_uHeldBytes = m_oPcm.m_afSamples.capacity() * sizeof(float);
    oAudioMemoryAdd(m_uHeldBytes);
}

// The min keeps the unsigned total from wrapping round to a huge value if the counts ever
// disagree.
oCAudioSound::~oCAudioSound() { s_uAudioMemoryCurrent -= std::min(m_uHeldBytes, s_uAudioMemoryCurrent); }

oEAudioResult oAudioMemoryGetStats(int32_t* a_piCurrent, int32_t* a_piMax, bool)
{
    // The totals are 64-bit, so they are capped at INT32_MAX and not allowed to turn negative in
    // the 32-bit outputs.
    if (a_piCurrent != nullptr)
        *a_piCurrent = static_cast<int32_t>(std::min<uint64_t>(s_uAudioMemoryCurrent, INT32_MAX));
    if (a_piMax != nullptr)
        *a_piMax = static_cast<int32_t>(std::min<uint64_t>(s_uAudioMemoryMax, INT32_MAX));
    return oEAudioResult::Ok;
}

// Slides the window of decoded frames so that it covers a_uNeed frames from a_dPosition, as far as
// the stream reaches. m_uWindowStart is the stream frame held at the front of the window, and the
// decoder always stands just past the window's last frame. MixSlot calls this before each run and
// then reads the samples relative to m_uWindowStart.
void oCAudioSound::FillStream(double a_dPosition, uint32_t a_uNeed)
{
    const uint32_t uChannels = m_oPcm.m_uChannels;
    std::vector<float>& rafWindow = m_oPcm.m_afSamples;
    const uint64_t uFirst = static_cast<uint64_t>(std::max(0.0, a_dPosition));
    uint64_t uHave = rafWindow.size() / uChannels;
    // The need is capped at the window's size, as no window could cover more; MixSlot then mixes
    // what is there and calls again for the rest.
    const uint32_t uWant = std::min(std::max(a_uNeed, 1u), kuAudioStreamWindowFrames);
    // With frames 1000 to 4999 held, position 3000 and a need of 500 is already covered. Position
    // 4800 with the same need reaches 5300 and goes on to refill, unless the stream has ended and
    // there is nothing more to read.
    if (uFirst >= m_uWindowStart && (uFirst + uWant <= m_uWindowStart + uHave || m_bStreamEnded))
        return; // the window already covers it (or holds all there is)
    if (uFirst < m_uWindowStart)
    {
        // Back before the window (a loop or a new play): start again.
        rafWindow.clear();
        m_uWindowStart = 0;
        // The decoder only reads forwards, so going back means starting over. If the rewind fails
        // the stream counts as ended with an empty window, and the length becomes 0 below, which
        // makes MixSlot end the channel.
        m_bStreamEnded = !m_pStream->Rewind();
        uHave = 0;
    }
    // Drop what lies before the position, then decode past frames that were
    // never in the window (a seek forward).
    const uint64_t uDrop = std::min(uFirst - m_uWindowStart, uHave);
    rafWindow.erase(rafWindow.begin(), rafWindow.begin() + static_cast<ptrdiff_t>(uDrop * uChannels));
    m_uWindowStart += uDrop;
    uHave -= uDrop;
    // This runs only when the drop emptied the window, so uHave is 0 here and the buffer can serve
    // as scratch space. The frames are decoded and thrown away up to the wanted one, so a long
    // seek forward costs the decoding of all it passes.
    while (m_uWindowStart < uFirst && !m_bStreamEnded)
    {
        rafWindow.resize(size_t(kuAudioStreamWindowFrames) * uChannels);
        const uint32_t uSkip = static_cast<uint32_t>(std::min<uint64_t>(kuAudioStreamWindowFrames, uFirst - m_uWindowStart));
        const uint32_t uGot = m_pStream->Read(rafWindow.data(), uSkip);
        rafWindow.clear();
        m_uWindowStart += uGot;
        // A read of 0 frames is the end mark, here and in the fill below. A shorter read than
        // asked is not the end; the loop simply asks again.
        m_bStreamEnded = uGot == 0;
    }
    // Fill the window up.
    while (!m_bStreamEnded && uHave < kuAudioStreamWindowFrames)
    {
        // The buffer is opened to its full size so the decoder can write behind the uHave frames
        // already kept, then cut back to what arrived. The window's size therefore always states
        // how many frames are valid.
        rafWindow.resize(size_t(kuAudioStreamWindowFrames) * uChannels);
        const uint32_t uGot = m_pStream->Read(rafWindow.data() + uHave * uChannels,
                                              static_cast<uint32_t>(kuAudioStreamWindowFrames - uHave));
        uHave += uGot;
        rafWindow.resize(uHave * uChannels);
        m_bStreamEnded = uGot == 0;
    }
    if (m_bStreamEnded)
        m_uLengthFrames = m_uWindowStart + uHave; // now the length is known
}

oEAudioResult oCAudioSound::Release()
{
    // ForgetSound destroys this object, so nothing after it may touch a member.
    m_pSystem->ForgetSound(this);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::GetDefaults(float* a_pfFrequency, int32_t* a_piPriority) const
{
    if (a_pfFrequency != nullptr)
        *a_pfFrequency = m_fDefaultFrequency;
    if (a_piPriority != nullptr)
        *a_piPriority = m_iDefaultPriority;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::SetDefaults(float a_fFrequency, int32_t a_iPriority)
{
    // Unlike a channel's frequency, the default must be above 0. PlaySound copies both defaults
    // into the slot, so channels already playing keep the values they started with.
    if (!std::isfinite(a_fFrequency) || a_fFrequency <= 0.0f || a_iPriority < 0 || a_iPriority > 256)
        return oEAudioResult::InvalidParam;
    m_fDefaultFrequency = a_fFrequency;
    m_iDefaultPriority = a_iPriority;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::GetLength(uint32_t* a_puMilliseconds) const
{
    if (a_puMilliseconds == nullptr)
        return oEAudioResult::InvalidParam;
    *a_puMilliseconds = static_cast<uint32_t>(std::min<uint64_t>(m_uLengthFrames * 1000 / m_oPcm.m_uRate, UINT32_MAX));
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::SetLoopCount(int32_t a_iLoops)
{
    if (a_iLoops < -1)
        return oEAudioResult::InvalidParam;
    // Channels take a copy in PlaySound, so this affects later plays only.
    m_iLoopCount = a_iLoops;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::GetLoopCount(int32_t* a_piLoops) const
{
    if (a_piLoops == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piLoops = m_iLoopCount;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::SetMode(uint32_t a_uMode)
{
    // Only the loop and 2D/3D bits change after creation.
    constexpr uint32_t uChangeable = kuAudioModeLoopOff | kuAudioModeLoopNormal | kuAudioMode2d | kuAudioMode3d;
    // The changeable bits are replaced as a set: a mode that names only a loop bit also clears the
    // 2D and 3D bits, so callers pass both choices together.
    m_uMode = (m_uMode & ~uChangeable) | (a_uMode & uChangeable);
    // When both loop bits are given, looping wins. When neither is given the loop count stays as
    // it was.
    if ((a_uMode & kuAudioModeLoopNormal) != 0)
        m_iLoopCount = -1;
    else if ((a_uMode & kuAudioModeLoopOff) != 0)
        m_iLoopCount = 0;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::GetMode(uint32_t* a_puMode) const
{
    if (a_puMode == nullptr)
        return oEAudioResult::InvalidParam;
    *a_puMode = m_uMode;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::SetSoundGroup(oCAudioSoundGroup* a_pGroup)
{
    // Channels of this sound that are already playing move to the new group's count at once, so
    // they weigh on its limit. Null takes the sound out of its group. Nothing is stopped if the
    // new group ends up over its limit.
    m_pSystem->RecountSoundGroup(this, a_pGroup);
    m_pGroup = a_pGroup;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSound::GetSoundGroup(oCAudioSoundGroup** a_ppGroup) const
{
    if (a_ppGroup == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppGroup = m_pGroup;
    return oEAudioResult::Ok;
}

// --- sound groups --------------------------------------------------------------

oEAudioResult oCAudioSoundGroup::Release()
{
    m_pSystem->ForgetSoundGroup(this);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSoundGroup::SetMaxAudible(int32_t a_iMax)
{
    // -1 means no limit and 0 lets nothing be heard. The limit is tested only when a sound starts,
    // so lowering it does not stop channels that already play.
    if (a_iMax < -1)
        return oEAudioResult::InvalidParam;
    m_iMaxAudible = a_iMax;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSoundGroup::GetMaxAudible(int32_t* a_piMax) const
{
    if (a_piMax == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piMax = m_iMaxAudible;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSoundGroup::SetMaxAudibleBehavior(oEAudioMaxAudibleBehavior a_eBehavior)
{
    m_eBehavior = a_eBehavior;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSoundGroup::GetMaxAudibleBehavior(oEAudioMaxAudibleBehavior* a_peBehavior) const
{
    if (a_peBehavior == nullptr)
        return oEAudioResult::InvalidParam;
    *a_peBehavior = m_eBehavior;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSoundGroup::SetVolume(float a_fVolume)
{
    return oStoreAudioVolume(m_fVolume, a_fVolume);
}

oEAudioResult oCAudioSoundGroup::GetVolume(float* a_pfVolume) const
{
    if (a_pfVolume == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pfVolume = m_fVolume;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSoundGroup::GetNumPlaying(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = m_pSystem->CountPlaying(this);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSoundGroup::GetNumSounds(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    // Counted by walking the system's sounds, unlike the playing count, so it costs more with many
    // sounds loaded.
    int32_t iCount = 0;
    for (const auto& pSound : m_pSystem->m_apSounds)
        iCount += pSound->m_pGroup == this ? 1 : 0;
    *a_piCount = iCount;
    return oEAudioResult::Ok;
}

// --- channel groups ------------------------------------------------------------

oEAudioResult oCAudioChannelGroup::Release()
{
    // The master is refused because slots and child groups fall back to it when their own group
    // goes, and entry 0 is read without a test throughout.
    if (this == m_pSystem->m_apChannelGroups[0].get())
        return oEAudioResult::Unsupported;
    m_pSystem->ForgetChannelGroup(this);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::SetVolume(float a_fVolume)
{
    return oStoreAudioVolume(m_fVolume, a_fVolume);
}

oEAudioResult oCAudioChannelGroup::GetVolume(float* a_pfVolume) const
{
    if (a_pfVolume == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pfVolume = m_fVolume;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::SetMute(bool a_bMute)
{
    m_bMute = a_bMute;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::GetMute(bool* a_pbMute) const
{
    if (a_pbMute == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pbMute = m_bMute;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::SetPaused(bool a_bPaused)
{
    m_bPaused = a_bPaused;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::GetPaused(bool* a_pbPaused) const
{
    if (a_pbPaused == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pbPaused = m_bPaused;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::Stop()
{
    // Channels in child groups end too, since IsUnder follows the parents. EndSlot does not resize
    // the table, so the walk stays valid, and the end callbacks wait for the next Update.
    for (uint32_t i = 0; i < m_pSystem->m_aSlots.size(); ++i)
    {
        oSAudioChannelSlot& rSlot = m_pSystem->m_aSlots[i];
        if (rSlot.m_bActive && rSlot.m_pGroup != nullptr && rSlot.m_pGroup->IsUnder(this))
            m_pSystem->EndSlot(i);
    }
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::AddGroup(oCAudioChannelGroup* a_pChild)
{
    // IsUnder also holds for a group and itself, so this refuses adding a group to itself. If A is
    // already above B, then B.AddGroup(A) is refused, because the walk up from B meets A.
    if (a_pChild == nullptr || a_pChild == m_pSystem->m_apChannelGroups[0].get() || IsUnder(a_pChild))
        return oEAudioResult::InvalidParam; // no cycles, the master stays the root
    a_pChild->m_pParent = this;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::GetParentGroup(oCAudioChannelGroup** a_ppParent) const
{
    if (a_ppParent == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppParent = m_pParent;
    return oEAudioResult::Ok;
}

// Places a DSP in the master's chain, which Mix runs front to back. Other groups have no mix of
// their own, so they answer Unsupported. A DSP may sit in one place at a time and has to be
// removed before it is added again.
oEAudioResult oCAudioChannelGroup::AddDsp(int32_t a_iIndex, oCAudioDsp* a_pDsp)
{
    if (a_pDsp == nullptr || a_pDsp->m_pGroup != nullptr)
        return oEAudioResult::InvalidParam;
    if (this != m_pSystem->m_apChannelGroups[0].get())
        return oEAudioResult::Unsupported;
    // An index below 0 or past the end appends. With two DSPs in the chain, 0 puts the new one
    // first, 1 between them, and 2, 9 or -1 last.
    if (a_iIndex < 0 || static_cast<size_t>(a_iIndex) > m_apDsps.size())
        m_apDsps.push_back(a_pDsp);
    else
        m_apDsps.insert(m_apDsps.begin() + a_iIndex, a_pDsp);
    a_pDsp->m_pGroup = this;
    a_pDsp->m_bActive = true;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::RemoveDsp(oCAudioDsp* a_pDsp)
{
    // Takes the DSP out of the chain but leaves it alive: the system still owns it, and it may be
    // added again.
    auto it = std::find(m_apDsps.begin(), m_apDsps.end(), a_pDsp);
    if (it == m_apDsps.end())
        return oEAudioResult::InvalidParam;
    m_apDsps.erase(it);
    a_pDsp->m_pGroup = nullptr;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioChannelGroup::GetNumDsps(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = static_cast<int32_t>(m_apDsps.size());
    return oEAudioResult::Ok;
}

// Multiplies the volumes from this group up to the master: 0.5 under a parent at 0.8 under a
// master at 1 gives 0.4. Mute and pause come back as flags and do not alter the gain, since the
// mixer treats them differently: muted channels run on in silence and paused ones stand still.
float oCAudioChannelGroup::GetAudibleGain(bool& a_rbMuted, bool& a_rbPaused) const
{
    float fGain = 1.0f;
    a_rbMuted = false;
    a_rbPaused = false;
    // The parent chain has no cycles (AddGroup refuses them).
    for (const oCAudioChannelGroup* p = this; p != nullptr; p = p->m_pParent)
    {
        fGain *= p->m_fVolume;
        a_rbMuted = a_rbMuted || p->m_bMute;
        a_rbPaused = a_rbPaused || p->m_bPaused;
    }
    return fGain;
}

// True for a_pGroup itself as well as for groups below it; Stop and AddGroup both depend on the
// group counting as under itself.
bool oCAudioChannelGroup::IsUnder(const oCAudioChannelGroup* a_pGroup) const
{
    for (const oCAudioChannelGroup* p = this; p != nullptr; p = p->m_pParent)
        if (p == a_pGroup)
            return true;
    return false;
}

// --- system --------------------------------------------------------------------

oCAudioSystem::oCAudioSystem()
{
    // The master is made first and so is entry 0 for the system's life. Its parent is left unset,
    // which ends the walks up the parent chain.
    m_apChannelGroups.emplace_back(new oCAudioChannelGroup(this, "master"));
}

oCAudioSystem::~oCAudioSystem() = default;

oEAudioResult oCAudioSystem::Create(oCAudioSystem** a_ppSystem)
{
    if (a_ppSystem == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppSystem = new oCAudioSystem();
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::Release()
{
    // Close comes first because the device must be shut before the driver quits. The driver is
    // quit only if this system started it, and the object is gone once this returns.
    Close();
    if (m_bDriverStarted)
        oGetAudioOutputBackend().m_pfnQuit();
    delete this;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetVersion(uint32_t* a_puVersion) const
{
    if (a_puVersion == nullptr)
        return oEAudioResult::InvalidParam;
    *a_puVersion = oGetAudioOutputBackend().m_uVersion;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetCallback(oFnAudioSystemCallback a_pfnCallback, uint32_t a_uTypes, void* a_pUserData)
{
    m_pfnCallback = a_pfnCallback;
    m_uCallbackTypes = a_uTypes;
    m_pCallbackUserData = a_pUserData;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetOutput(oEAudioOutputType a_eOutput)
{
    // Init decides from the output type whether to open a device, so the type is fixed until
    // Close.
    if (m_bInitialised)
        return oEAudioResult::NotReady;
    m_eOutput = a_eOutput;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetOutput(oEAudioOutputType* a_peOutput) const
{
    if (a_peOutput == nullptr)
        return oEAudioResult::InvalidParam;
    *a_peOutput = m_eOutput;
    return oEAudioResult::Ok;
}

bool oCAudioSystem::StartDriver()
{
    // Starts the output driver at the first need and remembers success only, so a failed start is
    // tried again at the next call. Release makes the matching quit.
    if (!m_bDriverStarted)
        m_bDriverStarted = oGetAudioOutputBackend().m_pfnInit();
    return m_bDriverStarted;
}

oEAudioResult oCAudioSystem::GetNumDrivers(int32_t* a_piCount)
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = 0;
    // A driver that cannot start is reported as Ok with 0 devices, and Init, SetDriver and
    // GetDriverInfo then refuse on the count.
    if (m_eOutput == oEAudioOutputType::NoSound || !StartDriver())
        return oEAudioResult::Ok;
    *a_piCount = std::max(0, oGetAudioOutputBackend().m_pfnDeviceCount());
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetDriverInfo(int32_t a_iIndex, char* a_pName, int32_t a_iNameLength, oSAudioGuid* a_pGuid,
                                           int32_t* a_piRate, oEAudioSpeakerMode* a_peMode, int32_t* a_piChannels)
{
    int32_t iCount = 0;
    GetNumDrivers(&iCount);
    if (a_iIndex < 0 || a_iIndex >= iCount)
        return oEAudioResult::InvalidParam;
    const char* pName = oGetAudioOutputBackend().m_pfnDeviceName(a_iIndex);
    if (pName == nullptr)
        return oEAudioResult::OutputDriver;
    if (a_pName != nullptr && a_iNameLength > 0)
    {
        // strncpy leaves out the terminator when the name fills the space, so the last byte is
        // written by hand. A buffer of 8 receives "Speakers" as "Speaker".
        std::strncpy(a_pName, pName, static_cast<size_t>(a_iNameLength) - 1);
        a_pName[a_iNameLength - 1] = '\0';
    }
    if (a_pGuid != nullptr)
    {
        // A stable identity made from the index and the name.
        *a_pGuid = oSAudioGuid();
        a_pGuid->m_uData1 = static_cast<uint32_t>(a_iIndex);
        // Characters fold into eight bytes in turn, the ninth joining the first: a byte at 65 that
        // takes 66 becomes 65 * 31 + 66 = 2081, kept as 33. The index in m_uData1 tells apart two
        // devices of the same name.
        for (size_t i = 0; pName[i] != '\0'; ++i)
            a_pGuid->m_au8Data4[i % 8] = static_cast<uint8_t>(a_pGuid->m_au8Data4[i % 8] * 31u + uint8_t(pName[i]));
    }
    if (a_piRate != nullptr)
        *a_piRate = static_cast<int32_t>(kuAudioMixRate);
    if (a_peMode != nullptr)
        *a_peMode = oEAudioSpeakerMode::Stereo;
    if (a_piChannels != nullptr)
        *a_piChannels = static_cast<int32_t>(kuAudioMixChannels);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetDriver(int32_t a_iIndex)
{
    int32_t iCount = 0;
    GetNumDrivers(&iCount);
    if (a_iIndex < 0 || a_iIndex >= iCount)
        return oEAudioResult::OutputDriver;
    // Choosing the current driver again does nothing before Init or while a device is open. If the
    // last open failed, m_uDevice is 0 and the same index tries once more.
    if (a_iIndex == m_iDriver && (!m_bInitialised || m_uDevice != 0))
        return oEAudioResult::Ok;
    // The choice is stored before the reopen, so it remains even when opening fails. Channels are
    // untouched by the switch and carry on from their positions on the new device.
    m_iDriver = a_iIndex;
    if (!m_bInitialised || m_eOutput == oEAudioOutputType::NoSound)
        return oEAudioResult::Ok;
    CloseDevice();
    return OpenDevice();
}

oEAudioResult oCAudioSystem::GetDriver(int32_t* a_piIndex) const
{
    if (a_piIndex == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piIndex = m_iDriver;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetSoftwareFormat(int32_t a_iRate, oEAudioSpeakerMode a_eMode, int32_t a_iRawSpeakers)
{
    if (m_bInitialised)
        return oEAudioResult::NotReady;
    // The mixer works at one fixed rate in stereo, so this only confirms that format: a rate of 0
    // and the Default mode mean whatever the mixer uses, and other values are refused.
    if ((a_iRate != 0 && a_iRate != static_cast<int32_t>(kuAudioMixRate)) || a_iRawSpeakers != 0 ||
        (a_eMode != oEAudioSpeakerMode::Default && a_eMode != oEAudioSpeakerMode::Stereo))
        return oEAudioResult::Format;
    m_eSpeakerMode = a_eMode;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::OpenDevice()
{
    const oSAudioOutputBackend& rBackend = oGetAudioOutputBackend();
    const char* pName = rBackend.m_pfnDeviceName(m_iDriver);
    m_uDevice = rBackend.m_pfnOpen(pName, static_cast<int>(kuAudioMixRate), static_cast<int>(kuAudioMixChannels),
                                   static_cast<int>(kuAudioPeriodFrames));
    // The speaker mode only picks the error code here: a failure under Default gives
    // OutputCreateBuffer, under an explicit Stereo OutputInit. The previous device name is
    // cleared, so it never names a device that is not open.
    if (m_uDevice == 0)
    {
        m_sDeviceName.clear();
        return m_eSpeakerMode == oEAudioSpeakerMode::Default ? oEAudioResult::OutputCreateBuffer
                                                             : oEAudioResult::OutputInit;
    }
    m_sDeviceName = pName != nullptr ? pName : "";
    // A newly opened device may be lost in turn, so the loss callback is armed again.
    m_bDeviceLostReported = false;
    return oEAudioResult::Ok;
}

void oCAudioSystem::CloseDevice()
{
    if (m_uDevice != 0)
        oGetAudioOutputBackend().m_pfnClose(m_uDevice);
    m_uDevice = 0;
    m_sDeviceName.clear();
}

// Opens the device if there is an output, then sizes the slot table and the period buffer. The
// table keeps this size until Close, which lets handles use plain indices and the mixer hold
// references to slots.
oEAudioResult oCAudioSystem::Init(int32_t a_iMaxChannels, uint32_t a_uFlags)
{
    if (m_bInitialised)
        return oEAudioResult::NotReady;
    if (a_iMaxChannels < 1 || a_iMaxChannels > s_iAudioMaxSlots)
        return oEAudioResult::InvalidParam;
    if (m_eOutput != oEAudioOutputType::NoSound)
    {
        int32_t iCount = 0;
        GetNumDrivers(&iCount);
        if (iCount <= 0)
            return oEAudioResult::OutputInit;
        // The driver was perhaps chosen when more devices were present; an index past the current
        // count falls back to the first.
        if (m_iDriver >= iCount)
            m_iDriver = 0;
        oEAudioResult eResult = OpenDevice();
        if (eResult != oEAudioResult::Ok)
            return eResult;
    }
    m_aSlots.assign(static_cast<size_t>(a_iMaxChannels), oSAudioChannelSlot());
    m_iActiveSlots = 0;
    m_uInitFlags = a_uFlags;
    m_uMixedFrames = 0;
    m_afPeriod.assign(size_t(kuAudioPeriodFrames) * kuAudioMixChannels, 0.0f);
    m_bInitialised = true;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::Close()
{
    // Ending the slots queues their end callbacks, so the queue is cleared after this loop and not
    // before it. Sounds, groups and DSPs survive and can be used again after another Init.
    for (uint32_t i = 0; i < m_aSlots.size(); ++i)
        if (m_aSlots[i].m_bActive)
            EndSlot(i);
    m_aPendingEnds.clear();
    // Tells an Update further up the call stack, when Close was called from an end callback, to
    // drop the ends it has already taken out of the queue.
    m_oPendingEnds.Invalidate();
    CloseDevice();
    m_aSlots.clear();
    m_iActiveSlots = 0;
    m_bInitialised = false;
    return oEAudioResult::Ok;
}

// Keeps the device queue filled and then tells the end callbacks. Without an open device nothing
// is mixed here, so channels advance only when Mix is called directly. InvalidHandle means a
// callback released the system and the caller must drop its pointer.
oEAudioResult oCAudioSystem::Update()
{
    if (!m_bInitialised)
        return oEAudioResult::NotReady;
    const oSAudioOutputBackend& rBackend = oGetAudioOutputBackend();
    if (m_uDevice != 0)
    {
        if (rBackend.m_pfnLost(m_uDevice))
        {
            if (!m_bDeviceLostReported && m_pfnCallback != nullptr &&
                (m_uCallbackTypes & kuAudioSystemCallbackDeviceLost) != 0)
            {
                // The flag is set before the call because the callback may pick another driver,
                // and OpenDevice clears the flag for the new device; setting it afterwards would
                // hide that device's loss.
                m_bDeviceLostReported = true;
                const oCLifeGuard oAlive(m_oLife);
                m_pfnCallback(this, kuAudioSystemCallbackDeviceLost, m_pCallbackUserData);
                if (!oAlive.IsAlive())
                    return oEAudioResult::InvalidHandle;
            }
            else
                m_bDeviceLostReported = true;
        }
        else
        {
            const uint32_t uPeriodBytes = kuAudioPeriodFrames * kuAudioMixChannels * sizeof(float);
            // Bounded: a device that drains faster than we mix still gets at
            // most the periods ahead per update.
            for (uint32_t uPass = 0; uPass < kuAudioPeriodsAhead; ++uPass)
            {
                // Mixes one period at a time until the queue holds the wanted amount, counted in
                // bytes. A larger lead would survive longer gaps between updates, but changes to
                // volume or position would be heard later.
                if (rBackend.m_pfnQueued(m_uDevice) >= kuAudioPeriodsAhead * uPeriodBytes)
                    break;
                Mix(m_afPeriod.data(), kuAudioPeriodFrames);
                if (!rBackend.m_pfnQueue(m_uDevice, m_afPeriod.data(), uPeriodBytes))
                    break;
            }
        }
    }
    // The ends are taken first: a callback may start or stop channels, whose
    // ends wait for the next update. Each end names its channel with the
    // slot's generation, so a sound started meanwhile on that slot is
    // another channel. A Close drops the ends not yet told; a Release ends
    // the update.
    std::vector<oSPendingEnd> aEnds;
    // The swap leaves the member queue empty, so ends caused by the callbacks below collect there
    // without disturbing the list being walked.
    aEnds.swap(m_aPendingEnds);
    const oCLifeGuard oAlive(m_oLife);
    const oCLifeGuard oEndsKept(m_oPendingEnds);
    for (const oSPendingEnd& rEnd : aEnds)
    {
        rEnd.m_pfnEnd(rEnd.m_oChannel, rEnd.m_pUserData);
        // Release runs Close as well, so both guards fail after it. This test must come first: it
        // leaves without reading a member and reports that the system is gone, where the second
        // would return Ok.
        if (!oAlive.IsAlive())
            return oEAudioResult::InvalidHandle;
        if (!oEndsKept.IsAlive())
            break;
    }
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::Set3dSettings(float a_fDopplerScale, float a_fDistanceFactor, float a_fRolloffScale)
{
    // The distance factor is the number of game units in a metre and scales the speed of sound, so
    // it must be above 0. A Doppler scale of 0 or less is accepted and turns the effect off.
    if (!std::isfinite(a_fDopplerScale) || !std::isfinite(a_fDistanceFactor) || !std::isfinite(a_fRolloffScale) ||
        a_fDistanceFactor <= 0.0f)
        return oEAudioResult::InvalidParam;
    m_fDopplerScale = a_fDopplerScale;
    m_fDistanceFactor = a_fDistanceFactor;
    m_fRolloffScale = a_fRolloffScale;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::Get3dSettings(float* a_pfDopplerScale, float* a_pfDistanceFactor,
                                           float* a_pfRolloffScale) const
{
    if (a_pfDopplerScale != nullptr)
        *a_pfDopplerScale = m_fDopplerScale;
    if (a_pfDistanceFactor != nullptr)
        *a_pfDistanceFactor = m_fDistanceFactor;
    if (a_pfRolloffScale != nullptr)
        *a_pfRolloffScale = m_fRolloffScale;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::Set3dListenerAttributes(int32_t a_iListener, const oSAudioVector* a_pPosition,
                                                     const oSAudioVector* a_pVelocity, const oSAudioVector* a_pForward,
                                                     const oSAudioVector* a_pUp)
{
    if (a_iListener != 0)
        return oEAudioResult::InvalidParam;
    // The four vectors are checked before one is stored, so a refused call changes nothing. The
    // directions need not have unit length, because ComputeGains divides by the length of the
    // right vector it builds.
    for (const oSAudioVector* p : {a_pPosition, a_pVelocity, a_pForward, a_pUp})
        if (p != nullptr && !oAudioFinite(*p))
            return oEAudioResult::InvalidParam;
    if (a_pPosition != nullptr)
        m_oListener.m_vPosition = *a_pPosition;
    if (a_pVelocity != nullptr)
        m_oListener.m_vVelocity = *a_pVelocity;
    if (a_pForward != nullptr)
        m_oListener.m_vForward = *a_pForward;
    if (a_pUp != nullptr)
        m_oListener.m_vUp = *a_pUp;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::Get3dListenerAttributes(int32_t a_iListener, oSAudioVector* a_pPosition,
                                                     oSAudioVector* a_pVelocity, oSAudioVector* a_pForward,
                                                     oSAudioVector* a_pUp) const
{
    if (a_iListener != 0)
        return oEAudioResult::InvalidParam;
    if (a_pPosition != nullptr)
        *a_pPosition = m_oListener.m_vPosition;
    if (a_pVelocity != nullptr)
        *a_pVelocity = m_oListener.m_vVelocity;
    if (a_pForward != nullptr)
        *a_pForward = m_oListener.m_vForward;
    if (a_pUp != nullptr)
        *a_pUp = m_oListener.m_vUp;
    return oEAudioResult::Ok;
}

// Takes a path, or a pointer to a_uSize bytes when the mode has kuAudioModeOpenMemory. A streamed
// sound keeps its source open inside a decoder and decodes as it plays; the others are decoded
// whole into float samples, so their file bytes are freed on return.
oEAudioResult oCAudioSystem::CreateSound(const char* a_pPathOrData, uint32_t a_uMode, oCAudioSound** a_ppSound,
                                         size_t a_uSize)
{
    if (a_pPathOrData == nullptr || a_ppSound == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppSound = nullptr;
    oSAudioPcm oPcm;
    oEAudioResult eResult = oEAudioResult::Ok;
    if ((a_uMode & kuAudioModeCreateStream) != 0)
    {
        std::unique_ptr<oIAudioByteSource> pSource =
            (a_uMode & kuAudioModeOpenMemory) != 0
                ? oOpenAudioMemorySource(reinterpret_cast<const uint8_t*>(a_pPathOrData), a_uSize, true)
                : oOpenAudioFileSource(a_pPathOrData, eResult);
        if (pSource == nullptr)
            return eResult;
        std::unique_ptr<oIAudioStreamDecoder> pDecoder;
        eResult = oOpenAudioStream(std::move(pSource), oEAudioCodec::Detect, pDecoder);
        if (eResult != oEAudioResult::Ok)
            return eResult;
        m_apSounds.emplace_back(new oCAudioSound(this, std::move(pDecoder), a_uMode));
        *a_ppSound = m_apSounds.back().get();
        return oEAudioResult::Ok;
    }
    if ((a_uMode & kuAudioModeOpenMemory) != 0)
        eResult = oDecodeAudio(reinterpret_cast<const uint8_t*>(a_pPathOrData), a_uSize, oPcm);
    else
    {
        std::vector<uint8_t> aFile;
        if (!oAudioReadFile(a_pPathOrData, aFile, eResult))
            return eResult;
        eResult = oDecodeAudio(aFile.data(), aFile.size(), oPcm);
    }
    if (eResult != oEAudioResult::Ok)
        return eResult;
    return CreateSoundFromPcm(std::move(oPcm), a_uMode, a_ppSound);
}

oEAudioResult oCAudioSystem::CreateStream(const char* a_pPathOrData, uint32_t a_uMode, oCAudioSound** a_ppSound,
                                          size_t a_uSize)
{
    return CreateSound(a_pPathOrData, a_uMode | kuAudioModeCreateStream, a_ppSound, a_uSize);
}

oEAudioResult oCAudioSystem::CreateSoundFromPcm16(const void* a_pData, uint32_t a_uBytes, int32_t a_iRate,
                                                  int32_t a_iChannels, uint32_t a_uMode, oCAudioSound** a_ppSound)
{
    // The signed values are tested before the casts below, which would turn a rate of -1 into
    // 4294967295.
    if (a_ppSound == nullptr || a_iRate <= 0 || a_iChannels <= 0)
        return oEAudioResult::InvalidParam;
    *a_ppSound = nullptr;
    oSAudioPcm oPcm;
    oEAudioResult eResult = oDecodePcm16(static_cast<const uint8_t*>(a_pData), a_uBytes, static_cast<uint32_t>(a_iRate),
                                         static_cast<uint32_t>(a_iChannels), oPcm);
    if (eResult != oEAudioResult::Ok)
        return eResult;
    return CreateSoundFromPcm(std::move(oPcm), a_uMode, a_ppSound);
}

oEAudioResult oCAudioSystem::CreateSoundFromPcm(oSAudioPcm&& a_rPcm, uint32_t a_uMode, oCAudioSound** a_ppSound)
{
    if (a_ppSound == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppSound = nullptr;
    // Later code relies on these bounds: lengths divide by the rate, and a looping sound with no
    // frames would have nothing to wrap round. The samples are moved into the sound and not
    // copied.
    if (a_rPcm.m_uRate < kuAudioMinRate || a_rPcm.m_uRate > kuAudioMaxRate || a_rPcm.m_uChannels < 1 ||
        a_rPcm.m_uChannels > kuAudioMaxChannels || a_rPcm.GetFrameCount() == 0)
        return oEAudioResult::Format;
    m_apSounds.emplace_back(new oCAudioSound(this, std::move(a_rPcm), a_uMode));
    *a_ppSound = m_apSounds.back().get();
    return oEAudioResult::Ok;
}

// Moves the active channels of one sound from the group each was counted in to a_pGroup. Each slot
// remembers its counted group, so the decrement always hits the counter that was raised, whatever
// the sound's group is now.
void oCAudioSystem::RecountSoundGroup(const oCAudioSound* a_pSound, oCAudioSoundGroup* a_pGroup)
{
    for (oSAudioChannelSlot& rSlot : m_aSlots)
        if (rSlot.m_bActive && rSlot.m_pSound == a_pSound)
        {
            if (rSlot.m_pCountedGroup != nullptr)
                --rSlot.m_pCountedGroup->m_iPlaying;
            rSlot.m_pCountedGroup = a_pGroup;
            if (a_pGroup != nullptr)
                ++a_pGroup->m_iPlaying;
        }
}

int32_t oCAudioSystem::CountPlaying(const oCAudioSoundGroup* a_pGroup) const
{
    return a_pGroup != nullptr ? a_pGroup->m_iPlaying : 0;
}

// Starts a sound in a slot. The output handle is reset first, so a refused play leaves one that
// answers InvalidHandle. Starting with a_bPaused lets the caller set position and volume before
// the first frame is mixed.
oEAudioResult oCAudioSystem::PlaySound(oCAudioSound* a_pSound, oCAudioChannelGroup* a_pGroup, bool a_bPaused,
                                       oSAudioChannel* a_pChannel)
{
    if (a_pChannel != nullptr)
        *a_pChannel = oSAudioChannel();
    if (!m_bInitialised)
        return oEAudioResult::NotReady;
    if (a_pSound == nullptr)
        return oEAudioResult::InvalidParam;
    bool bMutedByLimit = false;
    // With a limit of 3 and three channels counted, the fourth play is refused under Fail. Under
    // the other behaviours it takes a slot but stays silent, and the silence belongs to that
    // channel for its whole life.
    if (oCAudioSoundGroup* pGroup = a_pSound->m_pGroup; pGroup != nullptr && pGroup->m_iMaxAudible >= 0 &&
                                                         CountPlaying(pGroup) >= pGroup->m_iMaxAudible)
    {
        if (pGroup->m_eBehavior == oEAudioMaxAudibleBehavior::Fail)
            return oEAudioResult::MaxAudible;
        bMutedByLimit = true;
    }
    // A free slot, else the least important playing channel when the new
    // sound is more important than it.
    uint32_t uSlot = UINT32_MAX;
    int32_t iWorst = -1;
    for (uint32_t i = 0; i < m_aSlots.size(); ++i)
    {
        if (!m_aSlots[i].m_bActive)
        {
            uSlot = i;
            break;
        }
        // With slots at 128, 200 and 256 and a new sound at 128, the 256 is taken. Equal priority
        // is never displaced, and among equals the first slot found stays chosen. A free slot ends
        // the search, whatever was noted before it.
        if (m_aSlots[i].m_iPriority > a_pSound->m_iDefaultPriority && m_aSlots[i].m_iPriority > iWorst)
        {
            iWorst = m_aSlots[i].m_iPriority;
            uSlot = i;
        }
    }
    if (uSlot == UINT32_MAX)
        return oEAudioResult::NoChannels;
    // Refusals have all returned by now, so a playing channel is ended only for a sound that will
    // really start.
    if (m_aSlots[uSlot].m_bActive)
        EndSlot(uSlot);
    if (a_pSound->IsStream())
    {
        // A stream has one read position: its older channel stops.
        for (uint32_t i = 0; i < m_aSlots.size(); ++i)
            if (m_aSlots[i].m_bActive && m_aSlots[i].m_pSound == a_pSound)
                EndSlot(i);
    }
    oSAudioChannelSlot& rSlot = m_aSlots[uSlot];
    // The slot is reset to defaults so nothing leaks from its last sound, but the generation must
    // survive: falling back to the default would let old handles match again.
    const uint32_t uGeneration = rSlot.m_uGeneration;
    rSlot = oSAudioChannelSlot();
    rSlot.m_uGeneration = uGeneration;
    rSlot.m_bActive = true;
    ++m_iActiveSlots;
    // The group is noted in the slot so that the count is taken back from the same group later,
    // even if the sound has changed groups by then.
    rSlot.m_pCountedGroup = a_pSound->m_pGroup;
    if (rSlot.m_pCountedGroup != nullptr)
        ++rSlot.m_pCountedGroup->m_iPlaying;
    rSlot.m_pSound = a_pSound;
    rSlot.m_pGroup = a_pGroup != nullptr ? a_pGroup : m_apChannelGroups[0].get();
    rSlot.m_fFrequency = a_pSound->m_fDefaultFrequency;
    rSlot.m_iPriority = a_pSound->m_iDefaultPriority;
    rSlot.m_iLoopCount = a_pSound->m_iLoopCount;
    rSlot.m_bPaused = a_bPaused;
    rSlot.m_bMutedByGroupLimit = bMutedByLimit;
    if (a_pChannel != nullptr)
        *a_pChannel = oSAudioChannel{this, uSlot, uGeneration};
    return oEAudioResult::Ok;
}

// The one place where a channel ends, whether by Stop, a fade, its last frame or displacement. It
// calls no user code, so it may run in the middle of a mix. The sound pointer is null afterwards,
// so callers must stop using the slot's sound.
void oCAudioSystem::EndSlot(uint32_t a_uIndex)
{
    oSAudioChannelSlot& rSlot = m_aSlots[a_uIndex];
    if (!rSlot.m_bActive)
        return;
    // Queued before the generation rises, so the callback receives the same handle that PlaySound
    // gave out. It can be compared with a stored one, but its calls already answer InvalidHandle.
    if (rSlot.m_pfnEnd != nullptr)
        m_aPendingEnds.push_back({oSAudioChannel{this, a_uIndex, rSlot.m_uGeneration}, rSlot.m_pfnEnd, rSlot.m_pUserData});
    rSlot.m_bActive = false;
    --m_iActiveSlots;
    if (rSlot.m_pCountedGroup != nullptr)
        --rSlot.m_pCountedGroup->m_iPlaying;
    rSlot.m_pCountedGroup = nullptr;
    rSlot.m_pSound = nullptr;
    rSlot.m_pfnEnd = nullptr;
    ++rSlot.m_uGeneration;
}

oEAudioResult oCAudioSystem::CreateSoundGroup(const char* a_pName, oCAudioSoundGroup** a_ppGroup)
{
    if (a_pName == nullptr || a_ppGroup == nullptr)
        return oEAudioResult::InvalidParam;
    m_apSoundGroups.emplace_back(new oCAudioSoundGroup(this, a_pName));
    *a_ppGroup = m_apSoundGroups.back().get();
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::CreateChannelGroup(const char* a_pName, oCAudioChannelGroup** a_ppGroup)
{
    if (a_ppGroup == nullptr)
        return oEAudioResult::InvalidParam;
    m_apChannelGroups.emplace_back(new oCAudioChannelGroup(this, a_pName != nullptr ? a_pName : ""));
    // New groups hang under the master, so its volume, mute and pause reach them without a call to
    // AddGroup.
    m_apChannelGroups.back()->m_pParent = m_apChannelGroups[0].get();
    *a_ppGroup = m_apChannelGroups.back().get();
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetMasterChannelGroup(oCAudioChannelGroup** a_ppGroup)
{
    if (a_ppGroup == nullptr)
        return oEAudioResult::InvalidParam;
    *a_ppGroup = m_apChannelGroups[0].get();
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::CreateDspByType(oEAudioDspType a_eType, oCAudioDsp** a_ppDsp)
{
    if (a_ppDsp == nullptr || (a_eType != oEAudioDspType::Compressor && a_eType != oEAudioDspType::Fft))
        return oEAudioResult::InvalidParam;
    // The DSP is owned by the system and has no effect until AddDsp puts it in the master's chain.
    m_apDsps.emplace_back(new oCAudioDsp(this, a_eType));
    *a_ppDsp = m_apDsps.back().get();
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetChannelsPlaying(int32_t* a_piChannels, int32_t* a_piRealChannels) const
{
    // There are no virtual channels here: each active slot is mixed or paused, so both outputs get
    // the same count.
    const int32_t iCount = m_iActiveSlots;
    if (a_piChannels != nullptr)
        *a_piChannels = iCount;
    if (a_piRealChannels != nullptr)
        *a_piRealChannels = iCount;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetSoftwareChannels(int32_t* a_piCount) const
{
    if (a_piCount == nullptr)
        return oEAudioResult::InvalidParam;
    *a_piCount = static_cast<int32_t>(m_aSlots.size());
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::SetReverbProperties(int32_t a_iInstance, const oSAudioReverbProperties* a_pProperties)
{
    if (a_iInstance < 0 || a_iInstance >= 4 || a_pProperties == nullptr)
        return oEAudioResult::InvalidParam;
    m_aoReverb[a_iInstance].SetProperties(*a_pProperties);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioSystem::GetReverbProperties(int32_t a_iInstance, oSAudioReverbProperties* a_pProperties) const
{
    if (a_iInstance < 0 || a_iInstance >= 4 || a_pProperties == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pProperties = m_aoReverb[a_iInstance].GetProperties();
    return oEAudioResult::Ok;
}

// Gives the playback frequency after Doppler. Only the speeds along the line between source and
// listener count, so a source passing sideways is unshifted at its nearest point.
float oCAudioSystem::EffectiveFrequency(const oSAudioChannelSlot& a_rSlot) const
{
    float fFrequency = a_rSlot.m_fFrequency;
    if (!a_rSlot.m_pSound->Is3d() || m_fDopplerScale <= 0.0f)
        return fFrequency;
    // Doppler: the speed of sound (340 m/s in distance-factor units) against
    // the listener's and the source's speeds along the line between them,
    // each scaled by the Doppler scale; kept within two octaves.
    const oSAudioVector& rListener = m_oListener.m_vPosition;
    oSAudioVector vTo{a_rSlot.m_vPosition.x - rListener.x, a_rSlot.m_vPosition.y - rListener.y,
                      a_rSlot.m_vPosition.z - rListener.z};
    float fDistance = std::sqrt(oAudioDot(vTo, vTo));
    // A source at the listener's own position has no direction, and the divisions below would
    // fail. The negated test also catches a NaN distance.
    if (!(fDistance > 1e-6f))
        return fFrequency;
    const float fSound = 340.0f * m_fDistanceFactor;
    const float fListener = m_fDopplerScale * oAudioDot(m_oListener.m_vVelocity, vTo) / fDistance;
    const float fSource = m_fDopplerScale * oAudioDot(a_rSlot.m_vVelocity, vTo) / fDistance;
    // vTo points from the listener to the source, so a positive source speed means moving away and
    // lowers the pitch. A source closing at 34 with a still listener gives 340 / (340 - 34) =
    // 1.111, and 44100 Hz plays as 49000. The floor keeps the divisor above 0 for a source at or
    // beyond the speed of sound.
    const float fRatio = (fSound + fListener) / std::max(fSound + fSource, 1e-3f * fSound);
    if (!std::isfinite(fRatio))
        return fFrequency;
    return std::min(fFrequency * std::clamp(fRatio, 0.25f, 4.0f), 16.0f * kuAudioMixRate);
}

// Turns volumes, mute, distance and direction into one gain per output side. Muting gives zero
// gains and does not skip the channel, so its position moves on and it is heard at the right place
// when unmuted.
void oCAudioSystem::ComputeGains(oSAudioChannelSlot& a_rSlot, float& a_rfLeft, float& a_rfRight) const
{
    bool bMuted = false, bPaused = false;
    float fGain = a_rSlot.m_fVolume * a_rSlot.m_pGroup->GetAudibleGain(bMuted, bPaused);
    if (a_rSlot.m_pSound->m_pGroup != nullptr)
        fGain *= a_rSlot.m_pSound->m_pGroup->m_fVolume;
    if (bMuted || a_rSlot.m_bMutedByGroupLimit)
        fGain = 0.0f;
    float fLeft = fGain, fRight = fGain;
    if (a_rSlot.m_pSound->Is3d())
    {
        // Linear roll-off between the distances, and a linear pan by the
        // source's side of the listener: full on its own side, fading to
        // silence on the other as it moves round to the side.
        const oSAudioVector& rListener = m_oListener.m_vPosition;
        oSAudioVector vTo{a_rSlot.m_vPosition.x - rListener.x, a_rSlot.m_vPosition.y - rListener.y,
                          a_rSlot.m_vPosition.z - rListener.z};
        float fDistance = std::sqrt(oAudioDot(vTo, vTo));
        float fAttenuation = 1.0f;
        // With distances 10 and 110, a source at 35 gets 1 - 25 / 100 = 0.75. The first test also
        // takes the case of equal distances, where being exactly on the edge still counts as full
        // volume, so the division below has a range above 0.
        if (fDistance >= a_rSlot.m_fMaxDistance)
            fAttenuation = fDistance <= a_rSlot.m_fMinDistance ? 1.0f : 0.0f;
        else if (fDistance > a_rSlot.m_fMinDistance)
            fAttenuation = 1.0f - (fDistance - a_rSlot.m_fMinDistance) / (a_rSlot.m_fMaxDistance - a_rSlot.m_fMinDistance);
        float fPan = 0.0f;
        if (fDistance > 1e-6f)
        {
            // The pan is the cosine between the source's direction and the listener's right: 1 is
            // fully right, -1 fully left. If forward and up are parallel their cross product has
            // no length and the source stays centred.
            oSAudioVector vRight = Is3dRightHanded() ? oAudioCross(m_oListener.m_vForward, m_oListener.m_vUp)
                                                     : oAudioCross(m_oListener.m_vUp, m_oListener.m_vForward);
            float fRightLength = std::sqrt(oAudioDot(vRight, vRight));
            if (fRightLength > 1e-6f)
                fPan = std::clamp(oAudioDot(vTo, vRight) / (fRightLength * fDistance), -1.0f, 1.0f);
            // A source spread over an arc pans as the mean of its points:
            // sin(a) averaged over [a - s/2, a + s/2] is sin(a) * sinc(s/2).
            const float fHalf = a_rSlot.m_fSpread * 3.14159265f / 360.0f;
            if (fHalf > 1e-4f)
                fPan *= std::sin(fHalf) / fHalf;
        }
        // A pan of 0.5 gives left 0.5 and right 1. A centred source is at full gain on both sides,
        // so panning only takes away and never boosts.
        fLeft = fGain * fAttenuation * std::min(1.0f, 1.0f - fPan);
        fRight = fGain * fAttenuation * std::min(1.0f, 1.0f + fPan);
    }
    a_rfLeft = fLeft;
    a_rfRight = fRight;
}

// Adds one channel to the output. Each pass mixes a run that ends at the period's end, the end of
// the frames in view or the end of a fade, so a short looped sound may take several passes in one
// period. Gains and step are worked out once and hold for the whole call.
void oCAudioSystem::MixSlot(oSAudioChannelSlot& a_rSlot, uint32_t a_uIndex, float* a_pfOut, uint32_t a_uFrames)
{
    oCAudioSound* pSound = a_rSlot.m_pSound;
    const bool bStream = pSound->IsStream();
    const bool b3d = pSound->Is3d();
    float fLeft = 0.0f, fRight = 0.0f;
    ComputeGains(a_rSlot, fLeft, fRight);
    a_rSlot.m_fGainLeft = fLeft;
    a_rSlot.m_fGainRight = fRight;
    const double dStep = static_cast<double>(EffectiveFrequency(a_rSlot)) / kuAudioMixRate;
    uint32_t uOut = 0;
    while (uOut < a_uFrames)
    {
        if (dStep <= 0.0)
            return; // a frequency of 0 holds the channel where it is
        // The extra 2 frames cover a fractional start and the neighbour used for interpolation:
        // 512 output frames at a step of 0.5 ask for 256 + 2. The cap keeps the cast in range.
        if (bStream)
            pSound->FillStream(a_rSlot.m_dPosition,
                               static_cast<uint32_t>(std::min(std::ceil((a_uFrames - uOut) * dStep) + 2.0, 1e9)));
        // The frames in view: the whole sound, or a stream's window starting
        // at uBase; bFinal when the view reaches the sound's end.
        const oSAudioPcm& rPcm = pSound->GetPcm();
        const float* pfIn = rPcm.m_afSamples.data();
        const uint32_t uFrames = rPcm.GetFrameCount();
        const bool bStereo = rPcm.m_uChannels == 2;
        const uint64_t uBase = bStream ? pSound->m_uWindowStart : 0;
        const bool bFinal = !bStream || pSound->m_bStreamEnded;
        // The frames of this run: up to the end of the view or of the period
        // (short of a window's last frame, which the interpolation needs).
        uint32_t uRun = a_uFrames - uOut;
        double dPosition = a_rSlot.m_dPosition - static_cast<double>(uBase);
        double dViewEnd = bFinal ? static_cast<double>(uFrames) : std::max(0.0, static_cast<double>(uFrames) - 1.0);
        // The number of output frames until the view runs out: from position 99 of 100 at a step
        // of 0.5 it is 2, at 99 and 99.5. A position already past the end gives a negative value,
        // which becomes a run of 0.
        double dRunFrames = std::ceil((dViewEnd - dPosition) / dStep);
        if (dRunFrames < uRun)
            uRun = static_cast<uint32_t>(std::max(0.0, dRunFrames));
        float fRunLeft = fLeft, fRunRight = fRight;
        float* pfOut = a_pfOut + size_t(uOut) * 2;
        const bool bFading = a_rSlot.m_uFadeTotal != 0;
        // Cutting the run at the fade's last frame lets the channel end exactly there, with the
        // rest of the period untouched by it.
        if (bFading)
            uRun = std::min(uRun, a_rSlot.m_uFadeLeft);
        // A fade needs a gain for each frame and a fractional position needs two neighbours, so
        // both take the slower path even at a step of 1.
        if (!bFading && dStep == 1.0 && dPosition == std::floor(dPosition))
        {
            // The common case: the sound at the mixing rate, no interpolation.
            const float* p = pfIn + size_t(dPosition) * rPcm.m_uChannels;
            if (bStereo && !b3d)
                for (uint32_t f = 0; f < uRun; ++f)
                {
                    pfOut[2 * f] += p[2 * f] * fRunLeft;
                    pfOut[2 * f + 1] += p[2 * f + 1] * fRunRight;
                }
            else if (bStereo)
                for (uint32_t f = 0; f < uRun; ++f)
                {
                    // A stereo sound placed in 3D is folded to mono first, since the two gains now
                    // stand for its place and not for its own channels.
                    float v = 0.5f * (p[2 * f] + p[2 * f + 1]);
                    pfOut[2 * f] += v * fRunLeft;
                    pfOut[2 * f + 1] += v * fRunRight;
                }
            else
                for (uint32_t f = 0; f < uRun; ++f)
                {
                    pfOut[2 * f] += p[f] * fRunLeft;
                    pfOut[2 * f + 1] += p[f] * fRunRight;
                }
            dPosition += uRun;
        }
        else
        {
            for (uint32_t f = 0; f < uRun; ++f)
            {
                size_t uA = static_cast<size_t>(dPosition);
                // Adding a fractional step many times can round up and reach the end a frame
                // before the run does; stopping here keeps the reads inside the samples.
                if (uA >= uFrames)
                    break;
                // The last frame has no successor and interpolates with itself. In a stream this
                // happens only at its real end, because the run stops short of an unfinished
                // window's last frame.
                size_t uB = uA + 1 < uFrames ? uA + 1 : uA;
                float fT = static_cast<float>(dPosition - static_cast<double>(uA));
                float fL, fR;
                if (bStereo)
                {
                    fL = pfIn[2 * uA] + (pfIn[2 * uB] - pfIn[2 * uA]) * fT;
                    fR = pfIn[2 * uA + 1] + (pfIn[2 * uB + 1] - pfIn[2 * uA + 1]) * fT;
                    if (b3d)
                        fL = fR = 0.5f * (fL + fR);
                }
                else
                    fL = fR = pfIn[uA] + (pfIn[uB] - pfIn[uA]) * fT;
                float fFade = 1.0f;
                if (bFading)
                {
                    // With a total of 4 the gains are 1, 0.75, 0.5 and 0.25, and then the channel
                    // ends.
                    fFade = static_cast<float>(a_rSlot.m_uFadeLeft) / static_cast<float>(a_rSlot.m_uFadeTotal);
                    --a_rSlot.m_uFadeLeft;
                }
                pfOut[2 * f] += fL * fRunLeft * fFade;
                pfOut[2 * f + 1] += fR * fRunRight * fFade;
                dPosition += dStep;
            }
        }
        // The position goes back to counting from the start of the sound, so that it stays valid
        // when the window moves.
        a_rSlot.m_dPosition = dPosition + static_cast<double>(uBase);
        uOut += uRun;
        if (bFading && a_rSlot.m_uFadeLeft == 0)
        {
            EndSlot(a_uIndex);
            return;
        }
        if (bFinal && dPosition >= static_cast<double>(uFrames))
        {
            const double dLength = static_cast<double>(uBase) + uFrames;
            // A damaged stream ends at its fault rather than play its sound
            // part again and again.
            if (a_rSlot.m_iLoopCount == 0 || dLength <= 0.0 || pSound->IsDamaged())
            {
                EndSlot(a_uIndex);
                return;
            }
            if (a_rSlot.m_iLoopCount > 0)
                --a_rSlot.m_iLoopCount;
            // Keeps the overshoot, so a loop has no jump in time: position 100.5 in a sound of 100
            // frames continues at 0.5. For a stream whose window has moved on, this lands before
            // the window and makes FillStream rewind.
            a_rSlot.m_dPosition = std::fmod(a_rSlot.m_dPosition, dLength);
        }
        else if (uRun == 0)
            return; // nothing advances: leave the rest of the period silent
    }
}

// Produces a_uFrames of finished stereo, overwriting a_pfOut. Channels are summed first, then the
// reverbs, the DSPs and the clamp follow. Callers may use it directly, but each call moves the
// channels on, so those frames will not reach the device through Update.
oEAudioResult oCAudioSystem::Mix(float* a_pfOut, uint32_t a_uFrames)
{
    if (!m_bInitialised)
        return oEAudioResult::NotReady;
    if (a_pfOut == nullptr)
        return oEAudioResult::InvalidParam;
    std::fill(a_pfOut, a_pfOut + size_t(a_uFrames) * kuAudioMixChannels, 0.0f);
    for (uint32_t i = 0; i < m_aSlots.size(); ++i)
    {
        oSAudioChannelSlot& rSlot = m_aSlots[i];
        if (!rSlot.m_bActive || rSlot.m_bPaused)
            continue;
        bool bMuted = false, bPaused = false;
        // Only the pause flag matters here; the gain is worked out again in ComputeGains. A paused
        // parent holds the channel as if it were paused itself.
        rSlot.m_pGroup->GetAudibleGain(bMuted, bPaused);
        if (bPaused)
            continue;
        MixSlot(rSlot, i, a_pfOut, a_uFrames);
    }
    // Every channel sends to every reverb instance that is on.
    bool bCopied = false;
    for (oCAudioReverb& rReverb : m_aoReverb)
    {
        if (!rReverb.IsOn())
            continue;
        // The dry mix is copied once, before the first reverb writes, so each reverb hears the
        // channels and not the output of the reverb before it. No copy is made when all are off.
        if (!bCopied)
            m_afDry.assign(a_pfOut, a_pfOut + size_t(a_uFrames) * kuAudioMixChannels);
        bCopied = true;
        rReverb.Process(m_afDry.data(), a_pfOut, a_uFrames);
    }
    for (oCAudioDsp* pDsp : m_apChannelGroups[0]->m_apDsps)
        pDsp->Process(a_pfOut, a_uFrames);
    // The clamp comes last because the sum of several loud channels, or a DSP's gain, may pass
    // full scale; the samples leave here within -1 to 1.
    for (size_t i = 0; i < size_t(a_uFrames) * kuAudioMixChannels; ++i)
        a_pfOut[i] = std::clamp(a_pfOut[i], -1.0f, 1.0f);
    m_uMixedFrames += a_uFrames;
    return oEAudioResult::Ok;
}

void oCAudioSystem::ForgetSound(oCAudioSound* a_pSound)
{
    // The channels end before the sound is freed, since their slots point at it and the next mix
    // would read it. The queued end notices hold no sound pointer, so they can be told later.
    for (uint32_t i = 0; i < m_aSlots.size(); ++i)
        if (m_aSlots[i].m_bActive && m_aSlots[i].m_pSound == a_pSound)
            EndSlot(i);
    std::erase_if(m_apSounds, [a_pSound](const std::unique_ptr<oCAudioSound>& p) { return p.get() == a_pSound; });
}

void oCAudioSystem::ForgetSoundGroup(oCAudioSoundGroup* a_pGroup)
{
    // The sounds and their channels outlive the group and simply leave it. The slots' counted
    // groups must be cleared as well, or EndSlot would later lower a counter in freed memory.
    for (auto& pSound : m_apSounds)
        if (pSound->m_pGroup == a_pGroup)
            pSound->m_pGroup = nullptr;
    for (oSAudioChannelSlot& rSlot : m_aSlots)
        if (rSlot.m_pCountedGroup == a_pGroup)
            rSlot.m_pCountedGroup = nullptr;
    std::erase_if(m_apSoundGroups, [a_pGroup](const std::unique_ptr<oCAudioSoundGroup>& p) { return p.get() == a_pGroup; });
}

void oCAudioSystem::ForgetChannelGroup(oCAudioChannelGroup* a_pGroup)
{
    oCAudioChannelGroup* pMaster = m_apChannelGroups[0].get();
    // Channels keep playing, now under the master. Idle slots are rewritten too, which does no
    // harm as PlaySound sets the group anew.
    for (oSAudioChannelSlot& rSlot : m_aSlots)
        if (rSlot.m_pGroup == a_pGroup)
            rSlot.m_pGroup = pMaster;
    // Child groups move directly under the master and not to the released group's own parent, so
    // the volumes of the groups in between no longer apply to them.
    for (auto& pGroup : m_apChannelGroups)
        if (pGroup->m_pParent == a_pGroup)
            pGroup->m_pParent = pMaster;
    std::erase_if(m_apChannelGroups,
                  [a_pGroup](const std::unique_ptr<oCAudioChannelGroup>& p) { return p.get() == a_pGroup; });
}

void oCAudioSystem::ForgetDsp(oCAudioDsp* a_pDsp)
{
    // The DSP leaves its chain before it is freed; Mix walks that chain by raw pointer.
    if (a_pDsp->m_pGroup != nullptr)
        a_pDsp->m_pGroup->RemoveDsp(a_pDsp);
    std::erase_if(m_apDsps, [a_pDsp](const std::unique_ptr<oCAudioDsp>& p) { return p.get() == a_pDsp; });
}
