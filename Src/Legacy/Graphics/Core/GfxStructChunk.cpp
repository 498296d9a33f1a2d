/*
 * Loads a struct chunk of any length into a fixed-size record and, on success, leaves the stream
 * at the chunk's end whether the chunk was shorter or longer than the record.
 */
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <cstring>

bool GfxStreamReadStructChunk(GfxStream* a_pStream, void* a_pRecord, std::uint32_t a_uSize, std::uint32_t* a_puLength)
{
    // Cleared before the search, so a failed search leaves zeros, and a 16-byte chunk leaves the
    // last 8 bytes of a 24-byte record zero.
    std::memset(a_pRecord, 0, a_uSize);
    std::uint32_t uLength = 0, uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, &uVersion))
        return false;
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return false;
    }
    // A longer struct than the record: the record's bytes, the rest skipped.
    const std::uint32_t uTake = uLength < a_uSize ? uLength : a_uSize;
    if (!GfxStreamReadExact(a_pStream, a_pRecord, uTake) || !GfxStreamSkip(a_pStream, uLength - uTake))
        return false;
    if (a_puLength)
        *a_puLength = uLength;
    return true;
}
