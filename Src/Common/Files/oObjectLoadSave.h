#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oISerializable;
class oIReadBinaryStream;
class oIReadTextStream;
class oIWriteBinaryStream;
class oIWriteTextStream;

// The entry points through which the engine loads and saves object graphs:
// each pairs a saver or loader with a stream built for the call, runs one
// Process and destroys both before it returns. The root is stored under the
// key "Object" ("Object Vector" for vectors of objects).
//
// Loading fills an already constructed root of the stored class; after a
// failed load the root is partly read and should be discarded (the stored
// objects it refers to without owning them are already destroyed). Every
// function returns false when a step fails: the file cannot be opened, the
// header is refused or Process fails. Output arguments are written only on
// success.

// Files. The stream is opened here and closed before returning.
bool LoadObjectFile(oISerializable* a_pRoot, const oCString& a_rsPath, bool a_bBinary);
bool SaveObjectFile(oISerializable* a_pRoot, const oCString& a_rsPath, bool a_bBinary);

// Streams the caller owns: the header, then the root.
bool LoadFromBinaryStream(oISerializable* a_pRoot, oIReadBinaryStream& a_rStream);
bool LoadFromTextStream(oISerializable* a_pRoot, oIReadTextStream& a_rStream);
bool SaveToBinaryStream(oISerializable* a_pRoot, oIWriteBinaryStream& a_rStream);
bool SaveToTextStream(oISerializable* a_pRoot, oIWriteTextStream& a_rStream);

// Memory: a binary object file in a byte vector, a text object file in a
// string.
bool LoadFromBinaryBuffer(const oCTVector<uint8_t>& a_rvBytes, oISerializable* a_pRoot);
bool LoadFromText(const oCString& a_rsText, oISerializable* a_pRoot);
bool SaveToBinaryBuffer(oISerializable* a_pRoot, oCTVector<uint8_t>& a_rvBytes);
bool SaveToText(oISerializable* a_pRoot, oCString& a_rsText);

// Vectors of objects as text. The saved objects are stored as references, so
// each keeps its own class. An empty vector is not saved (false, output
// unchanged).
bool SaveObjectVectorToText(const oCTVector<oISerializable*>& a_rvpObjects, oCString& a_rsText);
bool SaveObjectToText(oISerializable* a_pObject, oCString& a_rsText);
// The objects are created by the load and belong to the caller afterwards;
// they are appended to a_rvpObjects. On failure nothing is appended and
// nothing created stays alive.
bool LoadObjectVectorFromText(const oCString& a_rsText, oCTVector<oISerializable*>& a_rvpObjects);
// Exactly one stored object gives success and *a_ppObject; any other count
// destroys what was loaded and fails (*a_ppObject unchanged).
bool LoadObjectFromText(const oCString& a_rsText, oISerializable** a_ppObject);

// Copies through memory: the source is saved in binary form and read back.
// A new object of the source's class, filled from the source's saved state;
// on failure it is destroyed (unless its own read destroyed it already) and
// *a_ppClone is null.
[[nodiscard]] bool CloneObject(oISerializable* a_pSource, oISerializable** a_ppClone);
// CloneObject's result, or null when it fails.
oISerializable* DuplicateObject(oISerializable* a_pSource);
// Loads the source's saved state into the existing target. Whatever the
// result, a target that wants the post-load hook receives it once more
// afterwards (so twice in all on success); a target that its read destroyed
// is touched no more (false).
[[nodiscard]] bool CopyObjectState(oISerializable* a_pTarget, oISerializable* a_pSource);
