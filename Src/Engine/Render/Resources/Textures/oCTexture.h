#pragma once

#include "Engine/Render/Resources/Textures/oCTextureMip.h"
#include "Engine/Render/Resources/Textures/oImageOps.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

// Pixel formats of a texture. The values are stored in cooked files.
enum class oETextureFormat : std::uint32_t
{
    RGBA8 = 0,
    R8 = 1,
    DepthFloat32 = 2,
    Depth = 3,
    DXT1 = 4,
    DXT5 = 5,
    GNF = 6,
    RGBA16 = 7,
    RGBA16F = 8,
    RGB16F = 9,
    ETC1 = 10,
    PVRTC1_2 = 11,
    PVRTC1_2_RGB = 12,
    PVRTC1_4 = 13,
    PVRTC1_4_RGB = 14,
    PVRTC2_2 = 15,
    PVRTC2_4 = 16,
    ASTC_UNORM_4x4 = 17,
    ASTC_UNORM_12x12 = 30,
    RGBA12 = 31,
    Depth16 = 32,
    BC4_UNORM = 33,
    BC5_UNORM = 34,
    Count = 35,
};

enum class oETextureFilter : std::uint32_t
{
    Default3d = 0, // leave what the upload chose
    Trilinear = 1,
    Bilinear = 2,
    Nearest = 3,
};

enum class oETextureWrap : std::uint32_t
{
    Repeat = 0,
    ClampToEdge = 1,
    ClampToWhite = 2, // border (1, 1, 1, 1)
    ClampToBlack = 3, // border (0, 0, 0, 0)
};

// What an image is for; picks the colour of its placeholder checker.
enum class oETextureRole : std::uint32_t
{
    Undef = 0,
    Albedo = 1,
    Specular = 2,
    Normal = 3,
    Glossiness = 4,
    Emissive = 5,
    AmbientOcclusion = 6,
    Height = 7,
    Count = 8,
};

// What a format is made of: its name, the bits per pixel of the system's own
// size table, and its block in pixels and bits.
struct oSTextureFormatInfo
{
    const char* m_pName;
    std::uint32_t m_uBits;
    std::uint32_t m_uBlockWidth;
    std::uint32_t m_uBlockHeight;
    std::uint32_t m_uBlockBits;
};
// The format's record; formats outside the table give the RGBA8 record.
const oSTextureFormatInfo& oGetTextureFormatInfo(oETextureFormat a_eFormat);
// "Depth", "DepthFloat32" and "Depth16".
bool oIsDepthFormat(oETextureFormat a_eFormat);
bool oIsAstcFormat(oETextureFormat a_eFormat);
// Byte size of n pixels by the format table: (block bits / 8) x (n / block
// pixels), rounded down.
std::uint64_t oTextureFormatByteSize(oETextureFormat a_eFormat, std::uint64_t a_uPixels);
// Bytes an image of that size needs, counted in whole blocks (a 5 x 5 DXT1
// image is 2 x 2 blocks).
std::uint64_t oTextureImageByteSize(oETextureFormat a_eFormat, std::uint32_t a_uWidth, std::uint32_t a_uHeight);
// A side of mip level a_uLevel (0: the image itself): halved once per level,
// never below 1 (a 256 x 1 image has a 128 x 1 level 1).
std::uint32_t oTextureLevelSide(std::uint32_t a_uSide, std::uint32_t a_uLevel);
// How many of a_uStored stored levels (1..n) the chain of a w x h image
// holds: the chain ends with its 1 x 1 level, so levels past it are extra.
std::uint32_t oTextureUsableLevelCount(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint32_t a_uStored);
// Names of the filters and roles, by value; empty outside the tables.
const char* oGetTextureFilterName(std::uint32_t a_uFilter);
const char* oGetTextureRoleName(std::uint32_t a_uRole);

// Dirty bits: what changed since the GPU object was made; the render module
// reads them when it creates or updates the object.
enum : std::uint32_t
{
    oTEXTURE_DIRTY_SIZE = 0x001,
    oTEXTURE_DIRTY_PIXELS = 0x002,
    oTEXTURE_DIRTY_RESERVED = 0x004,
    oTEXTURE_DIRTY_FORMAT = 0x008,
    oTEXTURE_DIRTY_WRAP = 0x010,
    oTEXTURE_DIRTY_MIPMAPS = 0x020,
    oTEXTURE_DIRTY_FILTER = 0x040,
    oTEXTURE_DIRTY_LOD_CLAMP = 0x100,
    oTEXTURE_DIRTY_DEPTH_COMPARE = 0x200,
};

// Load flags a texture reads beside the library's own (oILibrary.h).
enum : std::uint32_t
{
    oTEXTURE_NO_MIPMAPS = 0x20,
    oTEXTURE_ANISOTROPIC = 0x40,
    oTEXTURE_CLAMP_TO_EDGE = 0x80,
};

// What the render module records of the GPU object.
struct oSTextureHandle
{
    std::uint32_t m_uGlName = 0; // 0 while there is no GPU object
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    bool m_bMipmapped = false; // the GPU object has mip levels
};

// A two-dimensional image resource: its size and pixel format, a copy of the
// pixels on the CPU side (the locked data, level 0), optional stored mip
// levels 1..n and the sampling settings. It comes from a cooked file (an
// engine binary object file holding the serialised texture) or is made at
// run time (dynamic key ">DYN") and filled by code.
//
// The texture never talks to the graphics API: the render module's
// CreateTexture reads its fields and dirty bits and makes or updates the GPU
// object, ReleaseTexture frees it. The CPU pixels are dropped once the GPU
// object exists unless the texture is runtime content (load flag 0x04).
//
// Filling one: get it (oCreateRuntimeTexture), Lock, set size and format,
// write the pixels (AllocLockedData, BlitPixels, Fill, or direct writes
// followed by the pixel dirty bit), Unlock.
//
// A texture that cannot be read becomes its placeholder: a shared 16 x 16
// checker whose colour tells its role. The placeholder's pixels are shared
// and never written: every write first gives the texture its own copy.
//
// Main thread only.
class oCTexture : public oIResource
{
    oMETA_CLASS_DECLARE(oCTexture);

public:
    static constexpr std::uint32_t ClassId = 5878;
    // Class version written (the loader compares the minor half).
    static constexpr std::uint16_t Version = 14;
    // Files declaring a larger side are refused; no back end accepts more.
    static constexpr std::uint32_t MaxSide = 16384;
    static constexpr std::uint32_t NoSize = 0xFFFFFFFFu;
    static constexpr std::uint32_t NoLodClamp = 0x7FFFFFFFu;
    // Size of the shared placeholder images (16 x 16 RGBA8).
    static constexpr std::uint32_t PlaceholderBytes = 16 * 16 * 4;

    // Kind of a render target's attachment.
    enum ERtKind : std::uint32_t
    {
        KindOrdinary = 0,
        KindColorTarget = 1,
        KindDepthTarget = 2,
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCTexture() = default;
    ~oCTexture() override;

    static oCTLibrary<oCTexture>& GetLibrary();

    // --- resource operations
    bool Serialize(oISerializer& a_rSerializer) override;
    // Locked, dirty bits cleared.
    void Lock() override;
    // Every dirty bit set.
    void MarkDirty() override;
    void ClearDirty(std::uint32_t a_uMask) override;
    // Updates an existing GPU object when something is dirty; unlocks.
    void Unlock() override;
    void AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const override;
    // "{width}x{height} {format} MIP={0|1}".
    void GetInfo(oCTString<char>& a_rOut) const override;
    // Reloads from the archive unless runtime content, then makes the GPU
    // object again.
    bool RestoreApiObject() override;
    // Nothing for a texture without size; otherwise the render module's
    // CreateTexture, and the CPU pixels go unless runtime content.
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    void DiscardSourceData() override;
    // The placeholder of the texture's role (see the class comment).
    void Invalidate() override;
    void ResetContent() override;
    bool UsesCooking() const override { return true; }

    // --- setters: each marks its dirty bit only when the value changes
    // A new size frees the owned pixels and the mip levels.
    void SetSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight);
    void SetFormat(oETextureFormat a_eFormat);
    void SetWrap(oETextureWrap a_eWrap);
    void SetReservedMode(std::uint32_t a_uMode);
    void SetLodClamp(std::uint32_t a_uLevel);
    void SetFilters(oETextureFilter a_eMin, oETextureFilter a_eMag);
    void SetDepthCompare(bool a_bCompare);
    void DisableMipmaps();

    // The pixel buffer: allocated when there is none (a placeholder's shared
    // pixels are copied first); marks the pixels dirty. Null when a_uBytes
    // is 0 and there is no buffer.
    std::uint8_t* AllocLockedData(std::uint32_t a_uBytes, std::uint32_t a_uAlign = 4);
    // Stores the pointer and size as they are; the ownership flag stays.
    void SetLockedData(std::uint8_t* a_pData, std::uint32_t a_uBytes);
    // width x height (x 1.5 with mip levels) x bits / 8.
    std::uint64_t GetLockedDataSize() const;

    // The 4-byte pixel writes below need a size and a buffer of at least
    // width x height x 4 bytes (made when missing); they refuse (false,
    // nothing written) a texture without size, a smaller buffer, or a
    // rectangle leaving the texture.
    bool BlitPixels(const std::uint32_t* a_pSource, oSImageSize a_oSize, oSImagePos a_oPos);
    bool BlitPixels(const oSImageView& a_rSource, oSImagePos a_oPos);
    bool BlitPixels(const oCTexture& a_rSource, oSImagePos a_oPos);
    // Every pixel := the colour, each channel x 255 truncated.
    bool Fill(const oCColor& a_rColor);
    // Copies the 4-byte pixels into the destination under its Lock/Unlock:
    // unchanged at equal sizes, else resampled (half size: 2 x 2 averages;
    // otherwise bilinear). Refused when this texture has too few pixels, a
    // resampled source is below 2 x 2, or the destination has no size.
    bool CopyPixelsTo(oCTexture* a_pDest) const;
    // Has the render module read the GPU image into the 4-byte buffer.
    bool ReadBack();

    bool UsesMipmaps() const;
    oETextureWrap GetEffectiveWrap() const;
    std::uint32_t GetLoadFlags() const { return m_uLoadFlags; }
    bool HasGpuObject() const { return m_oHandle.m_uGlName != 0; }
    // The path of the resource's file; empty for a dynamic texture.
    oCString GetPath() const;

    // Reflection getters.
    std::int32_t GetWidth() const { return static_cast<std::int32_t>(m_uWidth); }
    std::int32_t GetHeight() const { return static_cast<std::int32_t>(m_uHeight); }

    std::uint32_t m_eRtKind = KindOrdinary;
    oCTVector<oCTextureMip> m_vMips;
    std::uint32_t m_uDirtyFlags = 0;
    std::uint8_t* m_pLockedData = nullptr;
    std::uint32_t m_uLockedDataSize = 0;
    std::uint32_t m_uReservedMode = 0;
    oETextureFormat m_eFormat = oETextureFormat::RGBA8;
    oETextureFilter m_eMinFilter = oETextureFilter::Default3d;
    oETextureFilter m_eMagFilter = oETextureFilter::Default3d;
    std::uint32_t m_uLodClamp = NoLodClamp;
    oETextureRole m_eRole = oETextureRole::Undef;
    std::uint32_t m_uReserved12 = 0;
    std::uint32_t m_uWidth = NoSize;
    std::uint32_t m_uHeight = NoSize;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fInvWidth = 0.0f;
    float m_fInvHeight = 0.0f;
    oETextureWrap m_eWrap = oETextureWrap::Repeat;
    float m_fMinLod = -1000.0f;
    float m_fMaxLod = 1000.0f;
    float m_fLodBias = 0.0f;
    bool m_bDepthCompare = false;
    bool m_bMipmapsAllowed = true;
    bool m_bHasMipLevels = false;
    bool m_bSrgb = false;
    bool m_bOwnsLockedData = true;
    bool m_bNoMipmaps = false;
    bool m_bClampToEdge = false;
    float m_fAnisotropy = 1.0f;
    // Filled by the render module.
    oSTextureHandle m_oHandle;

private:
    void FreeLockedPixels();
    void UpdateFloatSize();
    // Gives the texture its own copy of a placeholder's shared pixels.
    void OwnPixels();
    // A buffer of at least width x height x 4 bytes, or null (no size, or a
    // smaller buffer of another format).
    std::uint32_t* Ensure4BytePixels();
    // Checks what a read left: sides, pixel block and stored levels.
    bool ValidateLoaded() const;
};

// The shared placeholder image of a role (16 x 16 RGBA8, 1024 bytes): a
// 2 x 2 checker of 8 x 8 squares, grey (0xAA each byte) top left and bottom
// right, the role's colour in the other two. Built on first use and by the
// start-up hook; never written afterwards.
const std::uint8_t* oGetTexturePlaceholder(oETextureRole a_eRole);

// The texture library's resource with that key, loaded on first use; null on
// failure. a_puFlags null: the library's default flags.
void oLoadTexture(oCTResourcePtr<oCTexture>& a_rOut, const oCResourceRef& a_rKey, const std::uint32_t* a_puFlags);
// The same from a file path under the resource root.
void oLoadTextureByName(oCTResourcePtr<oCTexture>& a_rOut, oSStringRef a_FilePath, const std::uint32_t* a_puFlags);
// A new dynamic texture of that size (Lock, SetSize, Unlock).
void oCreateRuntimeTexture(oCTResourcePtr<oCTexture>& a_rOut, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                           const std::uint32_t* a_puFlags);
// Text form of a texture pointer: "<null rsc ptr>", "RT color", "RT depth",
// or the path of its file (empty for a dynamic texture).
oCString oTexturePointerText(const oCTexture* a_pTexture);
