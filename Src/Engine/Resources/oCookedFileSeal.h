#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstddef>
#include <cstdint>

class oISerializable;

// The seal of a cooked object file: 20 bytes appended after the object file,
// little-endian: the magic "KCKS" (4 bytes), the seal version (32 bits,
// oCookedSealVersion), the size of the object file before the seal (64 bits)
// and its CRC-32 (32 bits). The object file readers stop at the object
// file's end marker and never see the seal, so a sealed file loads as the
// same object file; the seal lets the loader tell a whole file from a
// damaged one before any of its bytes is used.
constexpr std::uint32_t oCookedSealMagic = 0x534B434Bu; // "KCKS" read as little-endian
constexpr std::uint32_t oCookedSealVersion = 1;
constexpr std::uint32_t oCookedSealSize = 20;

enum class oECookedFileState
{
    Whole,    // sealed, size and CRC-32 agree
    Unsealed, // no seal: written before seals, or by a writer that does not seal
    Damaged,  // a seal of another version, a size that disagrees, or a CRC-32 that does not match
};

// What a_pBytes (the whole cooked file) holds. On Damaged, *a_ppReason (when
// given) says why in a few words; it points to static text.
oECookedFileState oCheckCookedBytes(const std::uint8_t* a_pBytes, std::size_t a_uSize, const char** a_ppReason);
// Appends the seal of the bytes so far to a_rvBytes; false (nothing appended)
// when the bytes already end with a seal or would outgrow 32-bit sizes.
bool oAppendCookedSeal(oCTVector<std::uint8_t>& a_rvBytes);
// Saves a_pRoot as a binary object file with its seal, replacing a_rsPath in
// one step (oReplaceFileBytes): a reader sees the old file or the new one,
// whole. True when the sealed file is in place.
bool oSaveCookedObjectFile(oISerializable* a_pRoot, const oCString& a_rsPath);
