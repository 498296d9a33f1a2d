#pragma once

#include "Common/Files/oCBinaryLoader.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCMemoryBinaryStream;
class oISerializable;

// The bytes of a save file (words 32-bit little-endian):
//   the word 16 (object-file version 1.16), the header flags block,
//   the checksum block marker (the word 1),
//   the CRC-32 of every byte after the checksum word to the end,
//   the object graph of the saved object under the root name "Object".
// Images of versions before 1.16 carry no marker and no checksum.

constexpr uint32_t oSaveImageVersion = 16;
constexpr uint32_t oSaveImageMarker = 1;

// Empties a_rImage and builds the image of a_pObject into it. False (the
// image then holds what was written so far) when the object cannot be
// serialised.
bool oBuildSaveImage(oISerializable* a_pObject, oCMemoryBinaryStream& a_rImage);

// Reads the image in a_rImage into a_pObject, an object of the saved class:
// version and header flags, then (version 1.16 and later) the marker and the
// checksum, which must match before the object is read. The header flags are
// copied to a_pvFlags when given and the header was read. False for any
// malformed, truncated or damaged image; a_pObject is then partly read
// unless the damage was found before the object (header, marker, checksum).
bool oParseSaveImage(oCMemoryBinaryStream& a_rImage, oISerializable* a_pObject,
                     oCTVector<oSObjectFileFlag>* a_pvFlags = nullptr);

// Whether a_rImage holds a whole save image as far as it can be told
// without reading the object: a readable header and, from version 1.16, the
// marker and a checksum that matches the bytes after it. Older images carry
// no checksum: their header alone is checked. Reads from the start of the
// stream and leaves its read position where the check stopped.
bool oCheckSaveImage(oCMemoryBinaryStream& a_rImage);
