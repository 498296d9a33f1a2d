#pragma once

#include <cstdint>

// 2D paths: a chain of sub-path nodes, the first standing for the whole path,
// each holding an array of 24-byte points. While a path is built its points
// live in a growable array (count -1, the building form); reading and
// duplicating give plain buffers (the compact form) that are drawn and
// stored. Appends, reset and copy-into need the building form.
//
// Every appended point carries the right-hand normal of the edge arriving at
// it (replaced by the miter with the leaving edge's normal once one leaves),
// and its running length along the sub-path. Curves are three points of kind
// 2 (two control points and the end point).
//
// Path chunk (0x1A1), one per sub-path, nested: version 1, point count, flags
// (bit 0 closed, bit 1 flat, bit 2 another sub-path chunk follows the
// points), inset, then the raw points and the next sub-path's chunk.
//
// Nodes come from the path-node free list of the 2D toolkit: paths exist only
// while the toolkit is open. One thread at a time.

struct GfxArray;
struct GfxStream;

enum EGfx2dPointKind : std::uint32_t
{
    Gfx2dPointMove = 0,
    Gfx2dPointLine = 1,
    Gfx2dPointCurve = 2,
};

struct Gfx2dPathPoint
{
    std::uint32_t m_uKind;
    float m_fX, m_fY;
    float m_fNormalX, m_fNormalY;
    float m_fLength;
};
static_assert(sizeof(Gfx2dPathPoint) == 24);

struct Gfx2dPath
{
    void* m_pPoints;      // GfxArray* (building form) or Gfx2dPathPoint* (compact form, null when empty)
    std::int32_t m_iCount; // -1 in building form
    std::int32_t m_iClosed;
    std::int32_t m_iFlat;
    float m_fInset;
    Gfx2dPath* m_pNext;
    Gfx2dPath* m_pCurrent; // first node: the sub-path appends go to
};

inline constexpr std::uint32_t Gfx2dChunkPath = 0x1A1;
inline constexpr std::uint32_t Gfx2dPathHint = 0x1A1;

// The 16 bytes after a sub-path chunk's header.
struct Gfx2dPathChunkHeader
{
    std::uint32_t m_uVersion;
    std::uint32_t m_uCount;
    std::uint32_t m_uFlags;
    float m_fInset;
};

// Either form.
std::uint32_t Gfx2dSubPathGetCount(const Gfx2dPath* a_pNode);
Gfx2dPathPoint* Gfx2dSubPathGetPoints(const Gfx2dPath* a_pNode);
bool Gfx2dSubPathIsBuilding(const Gfx2dPath* a_pNode);

// Storage forms.
Gfx2dPath* Gfx2dPathToBuildingForm(Gfx2dPath* a_pPath);
Gfx2dPath* Gfx2dPathToCompactForm(Gfx2dPath* a_pPath);

// Chunk. Read stands after the chunk header; an unknown version gives an empty
// path (the stream after the 16 bytes). Following sub-paths are read in a
// loop; a point count the stream (or the enclosing chunk) cannot hold fails
// the read.
Gfx2dPath* Gfx2dPathStreamRead(GfxStream* a_pStream);
Gfx2dPath* Gfx2dPathStreamReadInto(Gfx2dPath* a_pPath, GfxStream* a_pStream);
Gfx2dPath* Gfx2dPathStreamReadBody(Gfx2dPath* a_pPath, const Gfx2dPathChunkHeader* a_pHeader, GfxStream* a_pStream);
const Gfx2dPath* Gfx2dPathStreamWrite(const Gfx2dPath* a_pPath, GfxStream* a_pStream);
// 0 when the path is too large for a chunk's 32-bit size.
std::uint32_t Gfx2dPathStreamGetSize(const Gfx2dPath* a_pPath);
Gfx2dPath* Gfx2dPathDuplicate(const Gfx2dPath* a_pPath);
// Every sub-path of from and to must have at least as many points as the
// destination's, and they as many sub-paths; else null and nothing changes.
Gfx2dPath* Gfx2dPathBlend(Gfx2dPath* a_pDest, const Gfx2dPath* a_pFrom, const Gfx2dPath* a_pTo, float a_fT);

void Gfx2dPathModuleSetParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);
int Gfx2dPathModuleOpen();
int Gfx2dPathModuleClose();
// The toolkit's scratch path (null while closed).
Gfx2dPath* Gfx2dGetScratchPath();

// Building. Appends return null (nothing added) on a node in compact form, and
// line, curve, relative and close calls also without a current point.
Gfx2dPath* Gfx2dPathCreate();
Gfx2dPath* Gfx2dPathMoveTo(Gfx2dPath* a_pPath, float a_fX, float a_fY);
Gfx2dPath* Gfx2dPathLineTo(Gfx2dPath* a_pPath, float a_fX, float a_fY);
Gfx2dPath* Gfx2dPathCurveTo(Gfx2dPath* a_pPath, float a_fAX, float a_fAY, float a_fBX, float a_fBY, float a_fTX, float a_fTY);
Gfx2dPath* Gfx2dPathRelLineTo(Gfx2dPath* a_pPath, float a_fDX, float a_fDY);
Gfx2dPath* Gfx2dPathRelCurveTo(Gfx2dPath* a_pPath, float a_fAX, float a_fAY, float a_fBX, float a_fBY, float a_fTX, float a_fTY);
Gfx2dPath* Gfx2dPathClose(Gfx2dPath* a_pPath);
Gfx2dPath* Gfx2dPathRect(Gfx2dPath* a_pPath, float a_fX, float a_fY, float a_fW, float a_fH);
Gfx2dPath* Gfx2dPathRoundRect(Gfx2dPath* a_pPath, float a_fX, float a_fY, float a_fW, float a_fH, float a_fR);
Gfx2dPath* Gfx2dPathEllipse(Gfx2dPath* a_pPath, float a_fX, float a_fY, float a_fW, float a_fH);
Gfx2dPath* Gfx2dPathReset(Gfx2dPath* a_pPath);
Gfx2dPath* Gfx2dSubPathReset(Gfx2dPath* a_pNode);
Gfx2dPath* Gfx2dSubPathDestroy(Gfx2dPath* a_pNode);
int Gfx2dPathDestroy(Gfx2dPath* a_pPath);
Gfx2dPath* Gfx2dPathClearStorage(Gfx2dPath* a_pNode);
Gfx2dPath* Gfx2dPathCopy(Gfx2dPath* a_pDest, const Gfx2dPath* a_pSource);
// Null when the destination is in compact form and its buffer holds fewer
// points than the source.
Gfx2dPath* Gfx2dSubPathCopyPoints(Gfx2dPath* a_pDest, const Gfx2dPath* a_pSource);
Gfx2dPath* Gfx2dPathSetInset(Gfx2dPath* a_pPath, float a_fInset);
Gfx2dPath* Gfx2dPathDropLonePoints(Gfx2dPath* a_pNode);

// {x, y, width, height} of the flattened path; null for a path without points.
Gfx2dPath* Gfx2dPathGetBounds(Gfx2dPath* a_pPath, float* a_pfBox);
// Box {min x, min y, max x, max y}.
Gfx2dPath* Gfx2dPathExtendBounds(Gfx2dPath* a_pPath, float* a_pfBox);
Gfx2dPath* Gfx2dSubPathExtendBounds(const Gfx2dPath* a_pNode, float* a_pfBox);
// Resets the path to one closed rectangle covering the view, in user space.
int Gfx2dPathSetViewRect(Gfx2dPath* a_pPath);

// Text form: "begin", "moveto %f %f", "lineto %f %f", "curveto" with six
// numbers, "closepath", "end", one command a line ("C" locale numbers; a line
// that matches none, or has numbers that are not finite, is ignored).
struct Gfx2dPathTextReader
{
    Gfx2dPath* m_pPath; // the path being read, between "begin" and "end"
    float m_fLastFirst; // first number of the last moveto, lineto or curveto taken into a path
    std::uint32_t m_uNumbered; // such commands taken (the caller may reset it)
};
// Takes one line (with or without its newline). After "end" the finished path
// (compact form, or null when it held only lone points) is handed to
// *a_ppDone; the caller owns it. 1 when the line ended a path, else 0.
int Gfx2dPathTextReadLine(Gfx2dPathTextReader* a_pReader, const char* a_pLine, Gfx2dPath** a_ppDone);
// Destroys a path left unfinished.
void Gfx2dPathTextReaderEnd(Gfx2dPathTextReader* a_pReader);

// Flattening (scratch path, curves within the context's tolerance).
struct Gfx2dCubic
{
    float m_afValues[8]; // p0, control a, control b, end
};
Gfx2dPath* Gfx2dScratchPathReset();
Gfx2dPath* Gfx2dPathFlattenInto(Gfx2dPath* a_pDest, const Gfx2dPath* a_pSource);
void Gfx2dCurveSubdivide(Gfx2dPath* a_pDest, const Gfx2dCubic* a_pCurve, std::int32_t a_iDepth);
void Gfx2dCurveSplitHalf(const Gfx2dCubic* a_pCurve, Gfx2dCubic* a_pLeft, Gfx2dCubic* a_pRight);
Gfx2dPath* Gfx2dPathFlatten(Gfx2dPath* a_pPath);
