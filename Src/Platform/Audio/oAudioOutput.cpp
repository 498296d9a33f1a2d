/*
 * Provides the audio device calls through a table of function pointers, filled with thin SDL2
 * wrappers by default. Callers fetch the current table and call through it, and a replacement
 * swaps the one pointer that all of them go through.
 */
#include "Platform/Audio/oAudioOutput.h"

#include "Platform/Audio/oAudioResult.h"

#include <SDL2/SDL.h>

namespace
{
bool oSdlAudioInit() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
void oSdlAudioQuit() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
int oSdlAudioDeviceCount() { return SDL_GetNumAudioDevices(0); }
const char* oSdlAudioDeviceName(int a_iIndex) { return SDL_GetAudioDeviceName(a_iIndex, 0); }

uint32_t oSdlAudioOpen(const char* a_pName, int a_iRate, int a_iChannels, int a_iPeriodFrames)
{
    // The callback stays null from the zero initialisation, which is what puts SDL into queue
    // mode; SDL_QueueAudio fails on a device with a callback.
    SDL_AudioSpec oWant{};
    oWant.freq = a_iRate;
    oWant.format = AUDIO_F32SYS;
    oWant.channels = static_cast<Uint8>(a_iChannels);
    oWant.samples = static_cast<Uint16>(a_iPeriodFrames);
    SDL_AudioSpec oHave{};
    // No changes allowed: SDL converts to what the device plays.
    SDL_AudioDeviceID uDevice = SDL_OpenAudioDevice(a_pName, 0, &oWant, &oHave, 0);
    // SDL opens devices paused, so without this the queued sound would never play.
    if (uDevice != 0)
        SDL_PauseAudioDevice(uDevice, 0);
    return uDevice;
}

void oSdlAudioClose(uint32_t a_uDevice) { SDL_CloseAudioDevice(a_uDevice); }
bool oSdlAudioQueue(uint32_t a_uDevice, const void* a_pData, uint32_t a_uBytes)
{
    return SDL_QueueAudio(a_uDevice, a_pData, a_uBytes) == 0;
}
// Counts bytes, not frames: 1024 stereo float frames are 8192.
uint32_t oSdlAudioQueued(uint32_t a_uDevice) { return SDL_GetQueuedAudioSize(a_uDevice); }
bool oSdlAudioLost(uint32_t a_uDevice) { return SDL_GetAudioDeviceStatus(a_uDevice) == SDL_AUDIO_STOPPED; }

// The entries are positional and must follow the member order of oSAudioOutputBackend.
const oSAudioOutputBackend s_oSdlAudioBackend = {&oSdlAudioInit,   &oSdlAudioQuit,  &oSdlAudioDeviceCount,
                                                 &oSdlAudioDeviceName, &oSdlAudioOpen, &oSdlAudioClose,
                                                 &oSdlAudioQueue,  &oSdlAudioQueued, &oSdlAudioLost,
                                                 kuAudioVersion};
const oSAudioOutputBackend* s_pAudioBackend = &s_oSdlAudioBackend;
} // namespace

const oSAudioOutputBackend& oGetAudioOutputBackend() { return *s_pAudioBackend; }

// Keeps the pointer, not a copy, so the table must outlive its use. Passing the returned pointer
// back restores the earlier backend.
const oSAudioOutputBackend* oSetAudioOutputBackend(const oSAudioOutputBackend* a_pBackend)
{
    const oSAudioOutputBackend* pOld = s_pAudioBackend;
    s_pAudioBackend = a_pBackend != nullptr ? a_pBackend : &s_oSdlAudioBackend;
    return pOld;
}
