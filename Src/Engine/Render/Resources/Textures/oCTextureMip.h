#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCTexture;

// One stored mip level of a texture: its bytes in the texture's format (for
// the ASTC formats after a 16-byte header). Level i of a w x h texture is
// oTextureLevelSide(w, i) x oTextureLevelSide(h, i) (halved, never below 1);
// the size is not stored. The level owns its bytes; a copy duplicates them.
class oCTextureMip : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTextureMip);

public:
    static constexpr std::uint32_t ClassId = 51878;
    oMETA_CLASS_VIRTUALS()

    oCTextureMip() = default;
    explicit oCTextureMip(std::uint32_t a_uSize);
    // Adopts a block from oAlignedMalloc.
    oCTextureMip(std::uint8_t* a_pData, std::uint32_t a_uSize) : m_pData(a_pData), m_uSize(a_uSize) {}
    oCTextureMip(const oCTextureMip& a_rOther);
    oCTextureMip& operator=(const oCTextureMip& a_rOther);
    ~oCTextureMip() override;

    // UInt32 size, then the bytes under "LockedData". A read refuses a size
    // beyond what the input still holds.
    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint8_t* m_pData = nullptr;
    std::uint32_t m_uSize = 0;
};

oCONTAINER_EMBEDDED_OBJECT(oCTextureMip);

// --- Texture roles from file names ---------------------------------------------
// The suffix of a file path: the file name (after the last backslash) cut at
// its first '.' and its first '~', from its last '_' on, less trailing
// digits; empty without an underscore.
oCString oGetTextureRoleSuffix(oSStringRef a_Path);
// The first role 1..7 whose suffixes hold the path's suffix (any case); 0.
std::uint32_t oTextureRoleFromFileName(oSStringRef a_Path);
bool oTextureFileNameHasRole(oSStringRef a_Path, std::uint32_t a_uRole);
// Albedo, Specular and Emissive hold colours.
bool oIsTextureColorRole(std::uint32_t a_uRole);
// The placeholder's rule: a non-empty path with an underscore and a suffix
// sets the texture's role from the file name; otherwise the role stays.
void oApplyTextureRoleFromFileName(oSStringRef a_Path, oCTexture& a_rTexture);

// Name and help text of the material transparency (0..4) and shadow (0..1)
// modes; empty outside the tables.
struct oSEnumText
{
    const char* m_pName;
    const char* m_pHelp;
};
oSEnumText oGetMaterialTransparencyText(std::uint32_t a_uValue);
oSEnumText oGetMaterialShadowText(std::uint32_t a_uValue);
