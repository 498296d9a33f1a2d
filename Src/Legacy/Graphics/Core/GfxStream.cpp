/*
 * Puts one stream interface over files, memory blocks and user callbacks, and builds chunk headers
 * and string chunks on top of it. A stream is taken from the module's free list, filled by
 * GfxStreamInit, and from then on each operation switches on m_iType. Chunk code goes through the
 * same read, write and skip calls, so it works alike on every backing. The module has to be open
 * before GfxStreamOpen can succeed. Failures come back as null, 0 or a short count, mostly with an
 * error code set beside them.
 */
#include "Legacy/Graphics/Core/GfxStream.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
GfxListModule s_oGfxStreamModule{sizeof(GfxStream), 0x40404};

// Null here makes GfxStreamOpen fail with E_GFX_BADENGINESTATE, and makes GfxStreamClose leave out
// the return to the list.
GfxFreeList* GfxStreamList()
{
    return GfxListModuleList(s_oGfxStreamModule);
}

// The modes are binary, so chunk bytes pass unchanged. Null stands for an access value with no
// mode, which the caller turns into an error.
const char* GfxStreamFileMode(std::int32_t a_iAccess)
{
    switch (a_iAccess)
    {
    case GfxStreamAccessRead: return "rb";
    case GfxStreamAccessWrite: return "wb";
    case GfxStreamAccessAppend: return "ab";
    default: return nullptr;
    }
}
} // namespace

// Fills a stream in storage the caller supplies. What a_pData points to depends on the type: an
// open file, a file name, a GfxStreamMemory or a GfxStreamCallbacks. Null means failure; the
// fields are then partly set and the stream must not be used.
GfxStream* GfxStreamInit(GfxStream* a_pStream, std::int32_t a_iType, std::int32_t a_iAccess, const void* a_pData)
{
    a_pStream->m_iType = a_iType;
    a_pStream->m_iAccess = a_iAccess;
    a_pStream->m_pFile = nullptr;
    a_pStream->m_oMemory = {0, 0, nullptr};
    a_pStream->m_oCustom = GfxStreamCallbacks{};
    // GfxStreamClose hands an owned stream to the free list, so storage that did not come from
    // that list needs this cleared after the init.
    a_pStream->m_iOwned = 1;
    a_pStream->m_uConsumed = 0;
    a_pStream->m_uWritten = 0;
    // While this count is above zero GfxStreamClose refuses to close the stream.
    a_pStream->m_iWalks = 0;
    switch (a_iType)
    {
    case GfxStreamTypeFile:
    {
        // The file stays the caller's: closing a stream of this type does not close it, unlike one
        // opened by name.
        auto* pFile = static_cast<GfxFsFile*>(const_cast<void*>(a_pData));
        if (!GfxFsIsOpen(pFile))
            return nullptr;
        a_pStream->m_pFile = pFile;
        return a_pStream;
    }
    case GfxStreamTypeFileName:
    {
        const char* pMode = GfxStreamFileMode(a_iAccess);
        if (!pMode)
        {
            GfxErrorSetCoreLocal(GfxErrBadAccessMode);
            GfxErrorSetCode(E_GFX_BADOPEN);
            return nullptr;
        }
        a_pStream->m_pFile = a_pData ? GfxFsOpenMode(static_cast<const char*>(a_pData), pMode) : nullptr;
        if (!a_pStream->m_pFile)
        {
            GfxErrorSetCode(E_GFX_BADOPEN);
            return nullptr;
        }
        return a_pStream;
    }
    case GfxStreamTypeMemory:
    {
        const auto* pMemory = static_cast<const GfxStreamMemory*>(a_pData);
        switch (a_iAccess)
        {
        case GfxStreamAccessRead:
            // A null buffer is accepted only with length 0, which gives an empty stream whose
            // first read reports the end.
            if (!pMemory || (!pMemory->m_pBuffer && pMemory->m_uLength))
                return nullptr;
            a_pStream->m_oMemory = {0, pMemory->m_uLength, pMemory->m_pBuffer};
            return a_pStream;
        // a_pData is ignored here. The buffer stays null until the first GfxStreamWrite allocates
        // it.
        case GfxStreamAccessWrite: return a_pStream;
        case GfxStreamAccessAppend:
            if (!pMemory || (!pMemory->m_pBuffer && pMemory->m_uLength))
                return nullptr;
            // Position and size both start at the given length, so new data lands behind the old.
            // With no room left, the first non-empty write reallocates the caller's buffer, which
            // therefore has to come from the allocator GfxRealloc works on, and whose old address
            // may no longer hold afterwards.
            a_pStream->m_oMemory = {pMemory->m_uLength, pMemory->m_uLength, pMemory->m_pBuffer};
            return a_pStream;
        default: GfxErrorSetCoreLocal(GfxErrBadAccessMode); return nullptr;
        }
    }
    case GfxStreamTypeCustom:
        if (!a_pData)
            return nullptr;
        // The callback table is copied, so the caller's table may go away after this; what its
        // m_pData points to must outlive the stream.
        a_pStream->m_oCustom = *static_cast<const GfxStreamCallbacks*>(a_pData);
        return a_pStream;
    default: GfxErrorSetCoreLocal(GfxErrBadStreamType); return nullptr;
    }
}

GfxStream* GfxStreamOpen(std::int32_t a_iType, std::int32_t a_iAccess, const void* a_pData)
{
    GfxFreeList* pList = GfxStreamList();
    if (!pList)
    {
        GfxErrorSetCode(E_GFX_BADENGINESTATE);
        return nullptr;
    }
    auto* pStream = static_cast<GfxStream*>(GfxFreeListAlloc(pList, 0x30404));
    if (!pStream)
        return nullptr;
    // A failed init leaves no file open, so giving the entry back is the only cleanup.
    if (!GfxStreamInit(pStream, a_iType, a_iAccess, a_pData))
    {
        GfxFreeListFree(pList, pStream);
        return nullptr;
    }
    return pStream;
}

// Ends the stream according to who owns what: a file opened by name is closed, a file passed in is
// left open, a custom stream gets its close callback. For written memory, a_pOut receives the
// buffer and the caller then has to free it. Returns 0 for a null stream, a stream being walked or
// an unknown type.
int GfxStreamClose(GfxStream* a_pStream, GfxStreamMemory* a_pOut)
{
    if (!a_pStream)
        return 0;
    // A callback of a walk of this stream closing it would free it under
    // the walk: refused.
    if (a_pStream->m_iWalks > 0)
    {
        GfxErrorSetCode(E_GFX_BADPARAM);
        return 0;
    }
    int iResult = 1;
    switch (a_pStream->m_iType)
    {
    case GfxStreamTypeFile: break;
    case GfxStreamTypeFileName: GfxFsClose(a_pStream->m_pFile); break;
    case GfxStreamTypeMemory:
        if (a_pStream->m_iAccess == GfxStreamAccessWrite || a_pStream->m_iAccess == GfxStreamAccessAppend)
        {
            // The length handed out is the position, not the allocated size: 100 bytes written
            // into the first 512-byte block give 100. If nothing was written to a write stream,
            // the buffer is null and the length 0.
            if (a_pOut)
                *a_pOut = {a_pStream->m_oMemory.m_pBuffer, a_pStream->m_oMemory.m_uPosition};
            else if (a_pStream->m_iAccess == GfxStreamAccessWrite)
                GfxFree(a_pStream->m_oMemory.m_pBuffer); // nobody asked for the data
        }
        break;
    case GfxStreamTypeCustom:
        if (a_pStream->m_oCustom.m_pfnClose)
            a_pStream->m_oCustom.m_pfnClose(a_pStream->m_oCustom.m_pData);
        break;
    // An unknown type only changes the result; the stream itself is still given back below.
    default: GfxErrorSetCoreLocal(GfxErrBadStreamType); iResult = 0; break;
    }
    if (a_pStream->m_iOwned && GfxStreamList())
        GfxFreeListFree(GfxStreamList(), a_pStream);
    return iResult;
}

// Returns the bytes actually delivered, which may be fewer than asked for, and adds them to
// m_uConsumed. A short file or memory read also sets an error, telling the end of the data from a
// real read failure for files; a short custom read sets none here.
std::uint32_t GfxStreamRead(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uBytes)
{
    std::uint32_t uRead = 0;
    switch (a_pStream->m_iType)
    {
    case GfxStreamTypeFile:
    case GfxStreamTypeFileName:
        uRead = GfxFsRead(a_pStream->m_pFile, a_pBuffer, a_uBytes);
        if (uRead < a_uBytes)
        {
            if (GfxFsAtEnd(a_pStream->m_pFile))
                GfxErrorSetCoreLocal(GfxErrStreamEnded);
            else
                GfxErrorSetCode(E_GFX_READ);
        }
        break;
    case GfxStreamTypeMemory:
    {
        // Position never passes size in a memory stream, so this unsigned difference cannot wrap.
        const std::uint32_t uAvailable = a_pStream->m_oMemory.m_uSize - a_pStream->m_oMemory.m_uPosition;
        uRead = a_uBytes;
        if (uAvailable < a_uBytes)
        {
            GfxErrorSetCoreLocal(GfxErrStreamEnded);
            uRead = uAvailable;
        }
        // An empty stream may have a null buffer, which must not reach memcpy even for zero bytes.
        if (uRead)
            std::memcpy(a_pBuffer, a_pStream->m_oMemory.m_pBuffer + a_pStream->m_oMemory.m_uPosition, uRead);
        a_pStream->m_oMemory.m_uPosition += uRead;
        break;
    }
    case GfxStreamTypeCustom:
        uRead = a_pStream->m_oCustom.m_pfnRead ? a_pStream->m_oCustom.m_pfnRead(a_pStream->m_oCustom.m_pData, a_pBuffer, a_uBytes)
                                               : 0;
        // A callback that claims more than was asked for is cut back, so that m_uConsumed and
        // callers comparing against a_uBytes stay right.
        uRead = std::min(uRead, a_uBytes);
        break;
    default: GfxErrorSetCoreLocal(GfxErrBadStreamType); return 0;
    }
    a_pStream->m_uConsumed += uRead;
    return uRead;
}

// For callers that cannot use a partial result. The bytes that did arrive are consumed and stay in
// the buffer even when this fails.
bool GfxStreamReadExact(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (GfxStreamRead(a_pStream, a_pBuffer, a_uBytes) == a_uBytes)
        return true;
    GfxErrorSetCode(E_GFX_READ);
    return false;
}

// Returns the stream on success and null on failure, and m_uWritten grows only when the whole
// request went through. Memory streams grow their buffer as needed.
GfxStream* GfxStreamWrite(GfxStream* a_pStream, const void* a_pBuffer, std::uint32_t a_uBytes)
{
    switch (a_pStream->m_iType)
    {
    case GfxStreamTypeFile:
    case GfxStreamTypeFileName:
        if (GfxFsWrite(a_pStream->m_pFile, a_pBuffer, a_uBytes) != a_uBytes)
        {
            GfxErrorSetCode(E_GFX_WRITE);
            return nullptr;
        }
        a_pStream->m_uWritten += a_uBytes;
        return a_pStream;
    case GfxStreamTypeMemory:
    {
        auto& rMemory = a_pStream->m_oMemory;
        if (a_pStream->m_iAccess == GfxStreamAccessRead)
        {
            GfxErrorSetCode(E_GFX_WRITE);
            return nullptr;
        }
        if (!rMemory.m_pBuffer)
        {
            rMemory.m_pBuffer = static_cast<std::uint8_t*>(GfxMalloc(512, 0x30404));
            if (!rMemory.m_pBuffer)
                return nullptr;
            rMemory.m_uSize = 512;
        }
        // Size minus position is the free room; comparing it this way avoids the overflow that
        // position plus a_uBytes could have.
        if (rMemory.m_uSize - rMemory.m_uPosition < a_uBytes)
        {
            // Grows by the request or by 512, whichever is larger, so one step is enough. With
            // size 512 and position 500, writing 100 bytes gives 1024, and writing 2000 gives
            // 2512. The sum is made in 64 bits so that passing the 32-bit limit is seen instead of
            // wrapping to a small size.
            const std::uint64_t uNewSize = std::uint64_t(rMemory.m_uSize) + std::max<std::uint32_t>(512, a_uBytes);
            if (uNewSize > std::numeric_limits<std::uint32_t>::max())
            {
                GfxErrorSetCode(E_GFX_NOMEM);
                return nullptr;
            }
            auto* pGrown = static_cast<std::uint8_t*>(GfxRealloc(rMemory.m_pBuffer, std::size_t(uNewSize), 0x1030404));
            if (!pGrown)
                return nullptr;
            // Stored only after the null check, so a failed growth leaves the stream with its
            // earlier buffer, size and position.
            rMemory.m_pBuffer = pGrown;
            rMemory.m_uSize = std::uint32_t(uNewSize);
        }
        if (a_uBytes)
            std::memcpy(rMemory.m_pBuffer + rMemory.m_uPosition, a_pBuffer, a_uBytes);
        rMemory.m_uPosition += a_uBytes;
        a_pStream->m_uWritten += a_uBytes;
        return a_pStream;
    }
    case GfxStreamTypeCustom:
        if (!a_pStream->m_oCustom.m_pfnWrite || !a_pStream->m_oCustom.m_pfnWrite(a_pStream->m_oCustom.m_pData, a_pBuffer, a_uBytes))
            return nullptr;
        a_pStream->m_uWritten += a_uBytes;
        return a_pStream;
    default: GfxErrorSetCoreLocal(GfxErrBadStreamType); return nullptr;
    }
}

// Moves forward without delivering data. Skipping 0 bytes succeeds at once and reaches no file or
// callback, which matters for chunks of length 0.
GfxStream* GfxStreamSkip(GfxStream* a_pStream, std::uint32_t a_uBytes)
{
    if (a_uBytes == 0)
        return a_pStream;
    switch (a_pStream->m_iType)
    {
    case GfxStreamTypeFile:
    case GfxStreamTypeFileName:
        if (!GfxFsSkip(a_pStream->m_pFile, a_uBytes))
        {
            if (GfxFsAtEnd(a_pStream->m_pFile))
                GfxErrorSetCoreLocal(GfxErrStreamEnded);
            return nullptr;
        }
        break;
    case GfxStreamTypeMemory:
        if (a_uBytes > a_pStream->m_oMemory.m_uSize - a_pStream->m_oMemory.m_uPosition)
        {
            // Skipping past the end leaves the position at the end: with size 10 and position 8, a
            // skip of 5 moves to 10 and fails.
            a_pStream->m_oMemory.m_uPosition = a_pStream->m_oMemory.m_uSize;
            GfxErrorSetCoreLocal(GfxErrStreamEnded);
            return nullptr;
        }
        a_pStream->m_oMemory.m_uPosition += a_uBytes;
        break;
    case GfxStreamTypeCustom:
        if (!a_pStream->m_oCustom.m_pfnSkip || !a_pStream->m_oCustom.m_pfnSkip(a_pStream->m_oCustom.m_pData, a_uBytes))
            return nullptr;
        break;
    default: GfxErrorSetCoreLocal(GfxErrBadStreamType); return nullptr;
    }
    a_pStream->m_uConsumed += a_uBytes;
    return a_pStream;
}

// Fails only when bytes were asked for and none came. A partial read counts as success, so a
// caller needing the full amount should use GfxStreamReadExact.
GfxStream* GfxStreamReadWords(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (GfxStreamRead(a_pStream, a_pBuffer, a_uBytes) == 0 && a_uBytes != 0)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    return a_pStream;
}

// Sends the data in pieces of at most 256 bytes through a local copy: 600 bytes go out as 256, 256
// and 88. If a later piece fails, the earlier ones are already in the stream.
GfxStream* GfxStreamWriteWords(GfxStream* a_pStream, const void* a_pBuffer, std::uint32_t a_uBytes)
{
    std::uint8_t aPiece[256];
    const auto* pBytes = static_cast<const std::uint8_t*>(a_pBuffer);
    while (a_uBytes)
    {
        const std::uint32_t uPiece = std::min<std::uint32_t>(a_uBytes, sizeof(aPiece));
        std::memcpy(aPiece, pBytes, uPiece);
        if (!GfxStreamWrite(a_pStream, aPiece, uPiece))
            return nullptr;
        pBytes += uPiece;
        a_uBytes -= uPiece;
    }
    return a_pStream;
}

// Returns the stream even when nothing was replaced, so the result does not tell whether the new
// callbacks were taken.
GfxStream* GfxStreamSetCustomCallbacks(GfxStream* a_pStream, const GfxStreamCallbacks* a_pCallbacks)
{
    if (a_pStream->m_iType == GfxStreamTypeCustom && a_pCallbacks)
        a_pStream->m_oCustom = *a_pCallbacks;
    return a_pStream;
}

// A file that is not open is refused with null, and the stream keeps the one it had.
GfxStream* GfxStreamSetFile(GfxStream* a_pStream, GfxFsFile* a_pFile)
{
    if (!GfxFsIsOpen(a_pFile))
        return nullptr;
    a_pStream->m_pFile = a_pFile;
    return a_pStream;
}

// Gives an upper bound for what can still be read. The largest 64-bit value means no bound is
// known, as for custom streams and for files or memory not opened for reading.
std::uint64_t GfxStreamBytesLeft(const GfxStream* a_pStream)
{
    switch (a_pStream->m_iType)
    {
    case GfxStreamTypeFile:
    case GfxStreamTypeFileName:
        // A position at or beyond the file size gives 0; the plain subtraction would wrap to a
        // huge count.
        if (a_pStream->m_iAccess == GfxStreamAccessRead && a_pStream->m_pFile)
            return a_pStream->m_pFile->m_uPosition >= a_pStream->m_pFile->m_uSize
                       ? 0
                       : a_pStream->m_pFile->m_uSize - a_pStream->m_pFile->m_uPosition;
        return std::numeric_limits<std::uint64_t>::max();
    case GfxStreamTypeMemory:
        if (a_pStream->m_iAccess == GfxStreamAccessRead)
            return a_pStream->m_oMemory.m_uSize - a_pStream->m_oMemory.m_uPosition;
        return std::numeric_limits<std::uint64_t>::max();
    default: return std::numeric_limits<std::uint64_t>::max();
    }
}

// --- Chunk headers -----------------------------------------------------------------

std::uint32_t GfxChunkMakeStamp(std::uint32_t a_uVersion, std::uint32_t a_uBuild)
{
    // Packs the version above 0x30000 into the top ten bits, its low six bits into the next six,
    // and the build into the low sixteen. Version 0x36003 with build 0xFFFF gives 0x60 << 22, 3 <<
    // 16 and 0xFFFF, together 0x1803FFFF. Bits 6 and 7 of the version are not kept.
    return (((a_uVersion - 0x30000u) >> 8) << 22) | ((a_uVersion & 0x3Fu) << 16) | (a_uBuild & 0xFFFFu);
}

void GfxChunkDecodeStamp(std::uint32_t a_uStamp, std::uint32_t* a_puVersion, std::uint32_t* a_puBuild)
{
    std::uint32_t uVersion = 0;
    std::uint32_t uBuild = 0;
    // A stamp with an empty upper half is the short form, holding only a version without its low
    // eight bits: 0x0310 gives version 0x31000 and build 0.
    if (a_uStamp <= 0xFFFFu)
        uVersion = a_uStamp << 8;
    else
    {
        // Reverses the packing of GfxChunkMakeStamp: 0x1803FFFF gives 0x60 << 8 plus 0x30000, then
        // 3 from the low six bits, so 0x36003.
        uVersion = (((a_uStamp >> 22) << 8) + 0x30000u) | ((a_uStamp >> 16) & 0x3Fu);
        uBuild = a_uStamp & 0xFFFFu;
    }
    if (a_puVersion)
        *a_puVersion = uVersion;
    if (a_puBuild)
        *a_puBuild = uBuild;
}

bool GfxChunkVersionAccepted(std::uint32_t a_uVersion)
{
    return a_uVersion >= GfxChunkVersionMin && a_uVersion <= GfxChunkVersionMax;
}

// A type not listed here, an unknown one included, is reported as not complex.
bool GfxChunkIsComplex(std::uint32_t a_uType)
{
    switch (a_uType)
    {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
    case 18:
    case 20:
    case 26: return true;
    default: return false;
    }
}

// Leaves the stream at the first byte of the chunk's data. Each output may be null, and none is
// written on failure. The version is decoded but not checked, which is left to the callers.
int GfxStreamReadChunkHeader(GfxStream* a_pStream, std::uint32_t* a_puType, std::uint32_t* a_puLength,
                             std::uint32_t* a_puVersion, std::uint32_t* a_puBuild)
{
    GfxChunkHeader oHeader;
    // The header is read straight into the struct with no byte swapping, so its field order and
    // size are the stream format.
    if (GfxStreamRead(a_pStream, &oHeader, sizeof(oHeader)) != sizeof(oHeader))
    {
        GfxErrorSetCode(E_GFX_READ);
        return 0;
    }
    if (a_puType)
        *a_puType = oHeader.m_uType;
    if (a_puLength)
        *a_puLength = oHeader.m_uLength;
    GfxChunkDecodeStamp(oHeader.m_uStamp, a_puVersion, a_puBuild);
    return 1;
}

GfxStream* GfxStreamReadChunkHeaderInfo(GfxStream* a_pStream, GfxChunkHeaderInfo* a_pOut)
{
    // Collected in a local first, so *a_pOut stays unchanged when the header cannot be read.
    GfxChunkHeaderInfo oInfo{};
    if (!GfxStreamReadChunkHeader(a_pStream, &oInfo.m_uType, &oInfo.m_uLength, &oInfo.m_uVersion, &oInfo.m_uBuild))
        return nullptr;
    oInfo.m_iIsComplex = GfxChunkIsComplex(oInfo.m_uType) ? 1 : 0;
    if (a_pOut)
        *a_pOut = oInfo;
    return a_pStream;
}

GfxStream* GfxStreamWriteChunkHeader(GfxStream* a_pStream, std::uint32_t a_uType, std::uint32_t a_uLength,
                                     std::uint32_t a_uVersion)
{
    const GfxChunkHeader oHeader{a_uType, a_uLength, GfxChunkMakeStamp(a_uVersion, GfxLibraryBuild)};
    return GfxStreamWriteWords(a_pStream, &oHeader, sizeof(oHeader));
}

// Steps over whole chunks until one of the wanted type turns up, and leaves the stream at its
// data. Chunks nested in a skipped one are not looked at. Running out of data ends the search as a
// failed header read, so "not found" also comes back as 0 with E_GFX_READ.
int GfxStreamFindChunk(GfxStream* a_pStream, std::uint32_t a_uType, std::uint32_t* a_puLength, std::uint32_t* a_puVersion)
{
    for (;;)
    {
        std::uint32_t uType = 0;
        std::uint32_t uLength = 0;
        std::uint32_t uVersion = 0;
        if (!GfxStreamReadChunkHeader(a_pStream, &uType, &uLength, &uVersion, nullptr))
            return 0;
        if (uType == a_uType)
        {
            // Only the wanted chunk has its version checked; those passed over may carry any.
            if (!GfxChunkVersionAccepted(uVersion))
            {
                GfxErrorSetCode(E_GFX_BADVERSION);
                return 0;
            }
            if (a_puLength)
                *a_puLength = uLength;
            if (a_puVersion)
                *a_puVersion = uVersion;
            return 1;
        }
        if (!GfxStreamSkip(a_pStream, uLength))
            return 0;
    }
}

// --- Strings -----------------------------------------------------------------------

char* GfxStreamReadString(GfxStream* a_pStream, char* a_pBuffer, std::uint32_t a_uBufferSize)
{
    if (a_pBuffer && a_uBufferSize == 0)
    {
        GfxErrorSetCode(E_GFX_BADPARAM);
        return nullptr;
    }
    std::uint32_t uType = 0;
    std::uint32_t uLength = 0;
    for (;;)
    {
        std::uint32_t uVersion = 0;
        if (!GfxStreamReadChunkHeader(a_pStream, &uType, &uLength, &uVersion, nullptr))
            return nullptr;
        if (!GfxChunkVersionAccepted(uVersion))
        {
            GfxErrorSetCode(E_GFX_BADVERSION);
            return nullptr;
        }
        if (uType == GfxChunkString || uType == GfxChunkWideString)
            break;
        if (!GfxStreamSkip(a_pStream, uLength))
            return nullptr;
    }
    const bool bWide = uType == GfxChunkWideString;
    // The text is collected piece by piece as it arrives, so an owned buffer
    // never claims more memory than the bytes actually read.
    char* pOut = a_pBuffer;
    std::uint32_t uCapacity = a_pBuffer ? a_uBufferSize : 0;
    std::uint32_t uOutLength = 0;
    bool bEnded = false;
    bool bTruncated = false;
    std::uint8_t aPiece[128];
    std::uint32_t uRemaining = uLength;
    // Runs to the end of the chunk even after the terminator or a full buffer, so the stream is
    // left at the next chunk header.
    while (uRemaining)
    {
        // Both sizes hold 64 characters, and 128 is even, so a full piece never splits a wide
        // unit.
        const std::uint32_t uPiece = std::min<std::uint32_t>(uRemaining, bWide ? 128 : 64);
        if (!GfxStreamReadExact(a_pStream, aPiece, uPiece))
        {
            // Only a buffer allocated here is freed; the caller's own may be left partly filled
            // and without a terminator.
            if (!a_pBuffer)
                GfxFree(pOut);
            return nullptr;
        }
        uRemaining -= uPiece;
        const std::uint32_t uStep = bWide ? 2 : 1;
        for (std::uint32_t i = 0; i + uStep <= uPiece && !bEnded; i += uStep)
        {
            const char c = char(aPiece[i]); // the low byte of a wide unit
            if (c == 0)
            {
                bEnded = true;
                break;
            }
            // Asks for room for this character and the final zero, so an allocated buffer is never
            // truncated. Capacity goes 0, 64, 128 and so on; the step to 128 comes with 63
            // characters stored.
            if (!a_pBuffer && uOutLength + 2 > uCapacity)
            {
                const std::uint32_t uGrown = std::max<std::uint32_t>(64, uCapacity * 2);
                auto* pGrown = static_cast<char*>(pOut ? GfxRealloc(pOut, uGrown, 0x1030002) : GfxMalloc(uGrown, 0x30002));
                if (!pGrown)
                {
                    GfxFree(pOut);
                    return nullptr;
                }
                pOut = pGrown;
                uCapacity = uGrown;
            }
            // The last byte is kept for the terminator: a buffer of 4 given "abcdef" stores "abc".
            if (uOutLength + 1 < uCapacity)
                pOut[uOutLength++] = c;
            else
                bTruncated = true;
        }
    }
    // Reached with null only when the caller gave no buffer and the text is empty. One byte is
    // allocated for it, so that a null result always means failure.
    if (!pOut)
    {
        pOut = static_cast<char*>(GfxMalloc(1, 0x30002));
        if (!pOut)
            return nullptr;
    }
    pOut[uOutLength] = 0;
    if (bTruncated)
        GfxErrorSetCode(E_GFX_STRING_TRUNCATION);
    return pOut;
}

// Length of the text with at least one terminating zero, rounded up to a multiple of four: "abc"
// gives 4, "abcd" gives 8, and null or "" gives 4.
std::uint32_t GfxStringChunkLength(const char* a_pString)
{
    const std::size_t uChars = a_pString ? std::strlen(a_pString) : 0;
    return std::uint32_t((uChars + 4) & ~std::size_t(3));
}

// Writes the header, the text and its zero padding. Returns the text on success, an empty string
// for null input, so null means only failure. A failure part way leaves what was already written
// in the stream.
const char* GfxStreamWriteString(GfxStream* a_pStream, const char* a_pString)
{
    const char* pString = a_pString ? a_pString : "";
    const std::size_t uChars = std::strlen(pString);
    // Keeps the padded length well inside 32 bits, so the casts below lose nothing.
    if (uChars > 0x7FFFFFF0u)
    {
        GfxErrorSetCode(E_GFX_WRITE);
        return nullptr;
    }
    const std::uint32_t uLength = GfxStringChunkLength(pString);
    static const std::uint8_t s_aZeros[4] = {0, 0, 0, 0};
    // The header goes first and already counts the padding. The padding is 1 to 4 bytes, 4 when
    // the text length is itself a multiple of four, which is why four zeros are enough.
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkString, uLength, GfxLibraryVersion)
        || !GfxStreamWrite(a_pStream, pString, std::uint32_t(uChars))
        || !GfxStreamWrite(a_pStream, s_aZeros, uLength - std::uint32_t(uChars)))
        return nullptr;
    return pString;
}

// --- The stream module (0x404) -----------------------------------------------------

void* GfxStreamModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    return GfxListModuleOpen(s_oGfxStreamModule, a_pInstance, a_iOffset);
}

void* GfxStreamModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    return GfxListModuleClose(s_oGfxStreamModule, a_pInstance, a_iOffset);
}

// Passes the block size and preallocation count on to the module record that holds the stream free
// list.
void GfxStreamSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    GfxListModuleSetParams(s_oGfxStreamModule, a_uEntriesPerBlock, a_uPrealloc);
}
