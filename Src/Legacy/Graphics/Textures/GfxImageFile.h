#pragma once

#include <cstdint>

// Image files: a list of file formats registered by extension with a reader
// and a writer from the host (none is registered by default), and the image
// search path, ";"-separated folders each ending in its own separator. Files
// are reached through the file-system manager.

struct GfxImage;

using GfxImageReadFn = GfxImage* (*)(const char* a_pPath);
using GfxImageWriteFn = int (*)(const GfxImage* a_pImage, const char* a_pPath);

struct GfxImageFileFormat
{
    char m_acLower[20]; // ".ext" lowered, at most 18 characters after the dot
    char m_acUpper[20];
    GfxImageReadFn m_pfnRead;
    GfxImageWriteFn m_pfnWrite;
    GfxImageFileFormat* m_pNext;
};

// 1, or 0 when no record can be allocated. Registering an extension again
// replaces its reader and writer by the non-null arguments.
int GfxImageRegisterFileFormat(const char* a_pExtension, GfxImageReadFn a_pfnRead, GfxImageWriteFn a_pfnWrite);
// The image of the first existing file along the search path whose read
// succeeds, chosen by the name's extension (compared exactly with either
// stored form); null when none.
GfxImage* GfxImageRead(const char* a_pName);
GfxImage* GfxImageReadMasked(const char* a_pName, const char* a_pMaskName);
int GfxImageWrite(const GfxImage* a_pImage, const char* a_pName);
const char* GfxImageSetPath(const char* a_pPath);
const char* GfxImageGetPath();
void GfxImageGetPathBuffer(char** a_ppPath, std::uint32_t* a_puCapacity);
// Calls a_pfnCallback with every candidate path (the name alone when it is
// absolute or the path is empty, else each folder joined to it) until it
// returns 0. The scratch buffer the candidate lies in has a_uExtra bytes to
// spare after it. Null when the scratch buffer cannot grow. The folders are
// those of the path when the search starts: a callback that sets the path
// changes the next search.
const char* GfxImagePathSearch(const char* a_pName, std::uint32_t a_uExtra, int (*a_pfnCallback)(char* a_pPath, void* a_pData),
                               void* a_pData);
// The extension (a stored form) under which the base name exists along the
// path, or null.
const char* GfxImageFindFile(const char* a_pBaseName);
char* GfxImageGetScratchBuffer(std::uint32_t a_uSize);

// The extension probe of GfxImageFindFile: the first stored form (lower, then
// upper) that exists when appended to a_pPath (which has 20 bytes to spare).
const char* GfxImageProbeExtensions(char* a_pPath);
