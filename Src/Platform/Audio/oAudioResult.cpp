/*
 * Maps result codes to fixed English texts by using the code as an index into a table.
 */
#include "Platform/Audio/oAudioResult.h"

namespace
{
// The position is the code, so a new text belongs at the index of its enum value.
constexpr const char* s_apAudioErrorTexts[] = {
    "No errors.",
    "An invalid parameter was passed to this function.",
    "An invalid object handle was used.",
    "The audio system is not initialised, or is initialised already.",
    "Error initialising the output device.",
    "The output device refused the requested sample format.",
    "The specified output driver does not exist.",
    "File not found.",
    "The file is damaged or is not a supported sound or bank file.",
    "Unsupported sample format.",
    "The decoded sound would exceed the memory limit.",
    "Every channel is in use.",
    "The sound group already plays its maximum number of sounds.",
    "The requested event, bus, VCA or parameter was not found.",
    "A bank with this path is already loaded.",
    "The object does not support this operation.",
    "The header version is newer than the audio layer.",
};
// Catches a missing or extra text, as Version = 16 demands 17 entries, but not two texts in the
// wrong order.
static_assert(sizeof(s_apAudioErrorTexts) / sizeof(s_apAudioErrorTexts[0]) ==
              static_cast<int32_t>(oEAudioResult::Version) + 1);
} // namespace

const char* oAudioErrorText(int32_t a_iResult)
{
    constexpr int32_t iCount = static_cast<int32_t>(sizeof(s_apAudioErrorTexts) / sizeof(s_apAudioErrorTexts[0]));
    // Takes a raw integer, so both ends are checked before indexing: -1 and 17 both give the
    // fallback text.
    if (a_iResult < 0 || a_iResult >= iCount)
        return "Unknown error.";
    return s_apAudioErrorTexts[a_iResult];
}
