#pragma once

#include <cstdint>

// Results of the audio layer's calls. Every call answers one; only Ok is a
// success. The values are the layer's own and stable: callers log them.
enum class oEAudioResult : int32_t
{
    Ok = 0,
    InvalidParam = 1,       // an argument out of range or null
    InvalidHandle = 2,      // a channel that ended, an object already released
    NotReady = 3,           // the system is not initialised (or already is)
    OutputInit = 4,         // the audio driver could not be started
    OutputCreateBuffer = 5, // the device refused the requested format
    OutputDriver = 6,       // no such output driver
    FileNotFound = 7,       // a sound or bank file does not exist
    FileBad = 8,            // a file is damaged or not of a known format
    Format = 9,             // a sound's sample format is not supported
    Memory = 10,            // decoded data would exceed the layer's limit
    NoChannels = 11,        // every channel is playing
    MaxAudible = 12,        // the sound group plays its most sounds already
    NotFound = 13,          // no event, bus, VCA or parameter of that name
    AlreadyLoaded = 14,     // a bank of that path is loaded
    Unsupported = 15,       // the object does not offer the operation
    Version = 16,           // the caller's header version is newer than the layer
};

// The layer's version, 2.00.07 in the 0xMMmmpp form callers compare against.
constexpr uint32_t kuAudioVersion = 0x00020007;

// A short English text for the result, "Unknown error." for a value the
// layer does not define.
const char* oAudioErrorText(int32_t a_iResult);
inline const char* oAudioErrorText(oEAudioResult a_eResult) { return oAudioErrorText(static_cast<int32_t>(a_eResult)); }
