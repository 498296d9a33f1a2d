#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

class IKBaseClass;
struct Gfx2dBrush;
struct GfxTexture;
class IKFile;

// Fields of the 2D objects' records that are not plain values: the 2D
// toolkit's brush chunk (0x1A2) and texture fields.

enum class EKUi2dBrushRead
{
    Read,       // the brush was read (one reference for the caller)
    Unreadable, // the chunk was there but the toolkit refused it; the file stands after it
    Missing     // no brush chunk in the record, or one longer than the record
};

// Looks for the next brush chunk of the record (other chunks are skipped),
// reads it whole and gives it to the toolkit's reader. On Read *a_ppBrush
// holds the new brush; otherwise it is null. After Missing the file stands
// wherever the search stopped.
EKUi2dBrushRead KUi2dReadBrush(IKFile* a_pFile, Gfx2dBrush** a_ppBrush);

// Writes the brush as a brush chunk through the toolkit's writer, its
// texture detached (the texture is stored apart, through the file's texture
// writer). A null brush writes a fresh white brush's chunk, so that the
// record keeps its layout. False when the toolkit could not write it.
bool KUi2dWriteBrush(IKFile* a_pFile, Gfx2dBrush* a_pBrush);

// A texture field (a 16-bit name length and the name) through the file's
// texture reader: *a_ppTexture is the texture of that name or null (none, or
// not found). A file without a reader skips the name (null). False, with
// null, when the name runs past the record.
bool KUi2dReadTexture(IKFile* a_pFile, GfxTexture** a_ppTexture);
// Through the file's texture writer; without one the name is written as
// the writer would.
void KUi2dWriteTexture(IKFile* a_pFile, GfxTexture* a_pTexture);

// Registers the object with the registry's saving manager (nothing without
// one).
void KUi2dRegisterForSaves(IKBaseClass* a_pObject);
// A 32-bit RGBA word (red in the low byte) as the toolkit's colour.
GfxRGBA KUi2dColour(std::uint32_t a_uRgba);
