#pragma once

#include <cstdint>

// Streams of the graphics library: over a file of the library's file layer,
// a file opened by name through it, a block of memory, or a caller's
// callbacks. Data is a sequence of chunks, each headed by 12 bytes
// {type, payload length, stamp} (little-endian 32-bit words). The stamp
// written is 0x1C020065 (version 0x37002, build 0x65); chunks whose version
// lies outside 0x35000-0x37002 are refused.
//
// Readers treat streams as hostile: a length is never trusted for an
// allocation beyond what the stream can still deliver, and every loop
// consumes bytes. Stream records exist only while the engine is started (the
// stream module's free list). A stream is used by one thread at a time.

struct GfxFsFile;

enum EGfxStreamType : std::int32_t
{
    GfxStreamTypeFile = 1,     // an open file of the file layer
    GfxStreamTypeFileName = 2, // a file opened by name
    GfxStreamTypeMemory = 3,
    GfxStreamTypeCustom = 4,
};

enum EGfxStreamAccess : std::int32_t
{
    GfxStreamAccessRead = 1,
    GfxStreamAccessWrite = 2,
    GfxStreamAccessAppend = 3,
};

struct GfxStreamMemory
{
    std::uint8_t* m_pBuffer;
    std::uint32_t m_uLength;
};

struct GfxStreamCallbacks
{
    int (*m_pfnClose)(void* a_pData);
    std::uint32_t (*m_pfnRead)(void* a_pData, void* a_pBuffer, std::uint32_t a_uBytes);
    int (*m_pfnWrite)(void* a_pData, const void* a_pBuffer, std::uint32_t a_uBytes);
    int (*m_pfnSkip)(void* a_pData, std::uint32_t a_uBytes);
    void* m_pData;
};

struct GfxStream
{
    std::int32_t m_iType;
    std::int32_t m_iAccess;
    GfxFsFile* m_pFile; // types 1 and 2
    struct
    {
        std::uint32_t m_uPosition;
        std::uint32_t m_uSize; // valid bytes (read) or capacity (write)
        std::uint8_t* m_pBuffer;
    } m_oMemory;
    GfxStreamCallbacks m_oCustom;
    std::int32_t m_iOwned;
    // Bytes read or skipped since the open: lets readers check that a nested
    // reader ended where its chunk ends.
    std::uint64_t m_uConsumed;
    // Bytes written since the open: lets writers check that what they wrote
    // is the chunk length they wrote ahead of it.
    std::uint64_t m_uWritten;
    // Extension-chunk walks of the stream under way (GfxPluginRegistry.h):
    // the stream is not closed while one runs.
    std::int32_t m_iWalks;
};

inline constexpr std::uint32_t GfxChunkStamp = 0x1C020065;
inline constexpr std::uint32_t GfxChunkVersionMin = 0x35000;
inline constexpr std::uint32_t GfxChunkVersionMax = 0x37002;

enum EGfxChunkType : std::uint32_t
{
    GfxChunkStruct = 1,
    GfxChunkString = 2,
    GfxChunkExtension = 3,
    GfxChunkMatrix = 0x0D,
    GfxChunkFrameList = 0x0E,
    GfxChunkWideString = 0x13,
    GfxChunkNamedSectionStart = 0x29,
    GfxChunkNamedSectionEnd = 0x2A,
};

// A chunk's header as stored: little-endian words; the stamp packs the library
// version and build (GfxChunkMakeStamp).
struct GfxChunkHeader
{
    std::uint32_t m_uType;
    std::uint32_t m_uLength; // of the payload, the header not counted
    std::uint32_t m_uStamp;
};
static_assert(sizeof(GfxChunkHeader) == 12);

struct GfxChunkHeaderInfo
{
    std::uint32_t m_uType;
    std::uint32_t m_uLength;
    std::uint32_t m_uVersion;
    std::uint32_t m_uBuild;
    std::int32_t m_iIsComplex; // the payload is a sequence of chunks
};

// Data: type 1 a GfxFsFile*, type 2 a file name, type 3 a GfxStreamMemory*,
// type 4 a GfxStreamCallbacks*. Null on failure (an unknown type records
// error 14, an unknown access mode 13, a file that cannot be opened
// E_GFX_BADOPEN).
GfxStream* GfxStreamOpen(std::int32_t a_iType, std::int32_t a_iAccess, const void* a_pData);
GfxStream* GfxStreamInit(GfxStream* a_pStream, std::int32_t a_iType, std::int32_t a_iAccess, const void* a_pData);
// For a memory stream opened for write or append, a_pOut receives {buffer,
// bytes written} and the buffer belongs to the caller (free it with GfxFree);
// without a_pOut the buffer is freed.
// Refused (0, E_GFX_BADPARAM) while a walk of the stream's extension chunk
// runs: a callback of it cannot free the stream under the walk.
int GfxStreamClose(GfxStream* a_pStream, GfxStreamMemory* a_pOut);
// Bytes read; fewer than asked records error 5 at the end of the data.
std::uint32_t GfxStreamRead(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uBytes);
GfxStream* GfxStreamWrite(GfxStream* a_pStream, const void* a_pBuffer, std::uint32_t a_uBytes);
GfxStream* GfxStreamSkip(GfxStream* a_pStream, std::uint32_t a_uBytes);
// 32-bit integers and reals (little-endian on both sides). Read: the stream
// when at least one byte arrived, else null with E_GFX_READ.
GfxStream* GfxStreamReadWords(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uBytes);
GfxStream* GfxStreamWriteWords(GfxStream* a_pStream, const void* a_pBuffer, std::uint32_t a_uBytes);
// Reads exactly a_uBytes; false (E_GFX_READ unless an error is pending) when
// fewer arrive.
bool GfxStreamReadExact(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uBytes);
GfxStream* GfxStreamSetCustomCallbacks(GfxStream* a_pStream, const GfxStreamCallbacks* a_pCallbacks);
GfxStream* GfxStreamSetFile(GfxStream* a_pStream, GfxFsFile* a_pFile);
// Bytes the stream can still deliver, or UINT64_MAX when it cannot tell
// (callback streams).
std::uint64_t GfxStreamBytesLeft(const GfxStream* a_pStream);

// Stamps: bits 0-15 build, 16-21 version bits 0-5, 22-31 (version - 0x30000) >> 8.
std::uint32_t GfxChunkMakeStamp(std::uint32_t a_uVersion, std::uint32_t a_uBuild);
void GfxChunkDecodeStamp(std::uint32_t a_uStamp, std::uint32_t* a_puVersion, std::uint32_t* a_puBuild);
bool GfxChunkVersionAccepted(std::uint32_t a_uVersion);
// Types whose payload is a sequence of chunks.
bool GfxChunkIsComplex(std::uint32_t a_uType);

// 1, or 0 with E_GFX_READ when fewer than 12 bytes arrive. Outs may be null.
int GfxStreamReadChunkHeader(GfxStream* a_pStream, std::uint32_t* a_puType, std::uint32_t* a_puLength,
                             std::uint32_t* a_puVersion, std::uint32_t* a_puBuild);
GfxStream* GfxStreamReadChunkHeaderInfo(GfxStream* a_pStream, GfxChunkHeaderInfo* a_pOut);
GfxStream* GfxStreamWriteChunkHeader(GfxStream* a_pStream, std::uint32_t a_uType, std::uint32_t a_uLength,
                                     std::uint32_t a_uVersion);
// Skips chunks of other types up to one of a_uType; 1, or 0 at the end of the
// stream or when the found chunk's version is refused (E_GFX_BADVERSION).
int GfxStreamFindChunk(GfxStream* a_pStream, std::uint32_t a_uType, std::uint32_t* a_puLength,
                       std::uint32_t* a_puVersion);

// Finds the next struct chunk (E_GFX_BADVERSION for a refused version),
// zero-fills the a_uSize-byte record, reads at most a_uSize bytes of the
// chunk into it and skips the rest. The chunk's length in *a_puLength (may
// be null); false on failure.
bool GfxStreamReadStructChunk(GfxStream* a_pStream, void* a_pRecord, std::uint32_t a_uSize, std::uint32_t* a_puLength);

// Reads the next string chunk (2, or 0x13 whose units keep their low byte).
// Without a buffer one of the payload's size is allocated (hint 0x30002; the
// caller frees it with GfxFree). With a buffer of a_uBufferSize bytes, a
// longer text is cut at a_uBufferSize - 1 (E_GFX_STRING_TRUNCATION) and the
// rest of the chunk skipped. The text is always terminated. Null on failure.
char* GfxStreamReadString(GfxStream* a_pStream, char* a_pBuffer, std::uint32_t a_uBufferSize);
// Null writes the empty string; returns the string (or "" for null), null
// when a write failed.
const char* GfxStreamWriteString(GfxStream* a_pStream, const char* a_pString);
std::uint32_t GfxStringChunkLength(const char* a_pString);

void* GfxStreamModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxStreamModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void GfxStreamSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);

// Named sections: {0x29, length, stamp}, the word 1, the name's string chunk
// ... {0x2A, 0, stamp}. A record holds at most 32 characters and a terminator.
inline constexpr std::uint32_t GfxNamedSectionNameMax = 32;
struct GfxNamedSection
{
    char m_acName[GfxNamedSectionNameMax + 1];
};
GfxNamedSection* GfxNamedSectionCreate();
int GfxNamedSectionDestroy(GfxNamedSection* a_pSection);
// Null when the name has 32 or more characters; a null name gives "".
char* GfxNamedSectionSetName(char* a_pBuffer, const char* a_pName);
// A longer name is cut at 32 characters (E_GFX_STRING_TRUNCATION).
GfxNamedSection* GfxNamedSectionStreamRead(GfxStream* a_pStream);
const char* GfxNamedSectionStreamWriteStart(const char* a_pName, GfxStream* a_pStream);
GfxStream* GfxNamedSectionStreamWriteEnd(GfxStream* a_pStream);
std::uint32_t GfxNamedSectionStreamGetSize(const char* a_pName);
void* GfxNamedSectionModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxNamedSectionModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void GfxNamedSectionSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);
