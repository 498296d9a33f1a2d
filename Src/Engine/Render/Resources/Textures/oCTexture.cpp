/*
 * Keeps a texture's pixels in main memory, reads and writes them in a versioned format, edits them
 * and passes them to the render module. Changes are made between Lock, which clears the dirty
 * flags, and Unlock, which uploads again when a flag was raised and a GPU object exists. After an
 * upload the pixels are freed unless the load flags keep them, so a later restore first reloads
 * from the archive. A texture either owns its pixel block or borrows a shared placeholder image,
 * and m_bOwnsLockedData tells which.
 */
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "Engine/Render/Module/oIRenderModule.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oResourceFileFilter.h"

#include <cstring>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCTexture, oCTexture::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
// Indexed by the value of oETextureFormat, so the rows must stay in the order of the enumeration;
// the assertion below compares only the counts. The columns are name, bits per pixel, block width,
// block height and bits per block. Memory totals use the bits per pixel, while the size checks of
// loaded data use the block columns.
constexpr oSTextureFormatInfo s_aTextureFormats[] = {
    {"RGBA8", 32, 1, 1, 32},
    {"R8", 8, 1, 1, 8},
    {"DepthFloat32", 32, 1, 1, 32},
    {"Depth", 32, 1, 1, 32},
    {"DXT1", 4, 4, 4, 64},
    {"DXT5", 8, 4, 4, 128},
    {"GNF", 4, 1, 1, 4},
    {"RGBA16", 64, 1, 1, 64},
    {"RGBA16F", 64, 1, 1, 64},
    {"RGB16F", 48, 1, 1, 48},
    {"ETC1", 4, 4, 4, 64},
    {"PVRTC1_2", 2, 8, 4, 64},
    {"PVRTC1_2_RGB", 2, 8, 4, 64},
    {"PVRTC1_4", 4, 4, 4, 64},
    {"PVRTC1_4_RGB", 4, 4, 4, 64},
    {"PVRTC2_2", 2, 8, 4, 64},
    {"PVRTC2_4", 2, 4, 4, 64},
    {"ASTC_UNORM_4x4", 8, 4, 4, 128},
    {"ASTC_UNORM_5x4", 8, 5, 4, 128},
    {"ASTC_UNORM_5x5", 8, 5, 5, 128},
    {"ASTC_UNORM_6x5", 8, 6, 5, 128},
    {"ASTC_UNORM_6x6", 8, 6, 6, 128},
    {"ASTC_UNORM_8x5", 8, 8, 5, 128},
    {"ASTC_UNORM_8x6", 8, 8, 6, 128},
    {"ASTC_UNORM_8x8", 8, 8, 8, 128},
    {"ASTC_UNORM_10x5", 8, 10, 5, 128},
    {"ASTC_UNORM_10x6", 8, 10, 6, 128},
    {"ASTC_UNORM_10x8", 8, 10, 8, 128},
    {"ASTC_UNORM_10x10", 8, 10, 10, 128},
    {"ASTC_UNORM_12x10", 8, 12, 10, 128},
    {"ASTC_UNORM_12x12", 8, 12, 12, 128},
    {"RGBA12", 48, 1, 1, 48},
    {"Depth16", 16, 1, 1, 16},
    {"BC4_UNORM", 1, 4, 4, 8},
    {"BC5_UNORM", 1, 4, 4, 16},
};
static_assert(sizeof(s_aTextureFormats) / sizeof(s_aTextureFormats[0]) == std::size_t(oETextureFormat::Count));

// The placeholder checkers, one per role.
struct oSTexturePlaceholders
{
    alignas(4) std::uint8_t m_au8Images[8][oCTexture::PlaceholderBytes];

    oSTexturePlaceholders() { Build(); }
    // Writes for each role a 16 x 16 RGBA8 checker of four 8 x 8 squares, 16 * 16 * 4 = 1024
    // bytes. Squares where x and y lie in the same half are grey: (3, 3) and (12, 12) are grey,
    // (12, 3) takes the role's colour. Calling it again writes the same bytes.
    void Build()
    {
        static const std::uint8_t s_aau8Colors[8][4] = {
            {0xFF, 0x00, 0xFF, 0xFF}, {0x00, 0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF, 0xFF},
            {0xFF, 0x00, 0x00, 0xFF}, {0x00, 0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0xFF},
        };
        for (std::uint32_t uRole = 0; uRole < 8; ++uRole)
            for (std::uint32_t y = 0; y < 16; ++y)
                for (std::uint32_t x = 0; x < 16; ++x)
                {
                    const bool bGrey = (x < 8) == (y < 8);
                    std::uint8_t* p = m_au8Images[uRole] + (y * 16 + x) * 4;
                    // The grey squares get 0xAA in the alpha byte as well, whereas the coloured
                    // ones are opaque.
                    for (std::uint32_t c = 0; c < 4; ++c)
                        p[c] = bGrey ? 0xAA : s_aau8Colors[uRole][c];
                }
    }
};

oSTexturePlaceholders& oTexturePlaceholders()
{
    static oSTexturePlaceholders s_oPlaceholders;
    return s_oPlaceholders;
}

// The placeholder images are written at start-up (and on first use, for code
// that runs before the hooks); the second hook of the same priority is kept
// for the start-up order only.
void oTexturePlaceholderHook(bool)
{
    oTexturePlaceholders().Build();
}
void oTexturePlaceholderSecondHook(bool) {}
oSInitHook s_oTexturePlaceholderHook(&oTexturePlaceholderHook, 1500);
oSInitHook s_oTexturePlaceholderSecondHook(&oTexturePlaceholderSecondHook, 1500);


// Formats the back end uploads from the locked data, and those whose stored
// levels it uploads.
bool oTextureUploadsPixels(oETextureFormat a_eFormat)
{
    // A format added to the upload has to be listed here too, since ValidateLoaded measures the
    // pixel block only for formats that answer true.
    switch (a_eFormat)
    {
    case oETextureFormat::RGBA8:
    case oETextureFormat::R8:
    case oETextureFormat::DepthFloat32:
    case oETextureFormat::DXT1:
    case oETextureFormat::DXT5:
    case oETextureFormat::Depth16:
        return true;
    default:
        return false;
    }
}
bool oTextureUploadsLevels(oETextureFormat a_eFormat)
{
    return a_eFormat == oETextureFormat::RGBA8 || a_eFormat == oETextureFormat::DXT1 || a_eFormat == oETextureFormat::DXT5;
}
} // namespace

// --- Format helpers ---------------------------------------------------------------

const oSTextureFormatInfo& oGetTextureFormatInfo(oETextureFormat a_eFormat)
{
    // An out-of-range value falls back to the RGBA8 row instead of reading past the table.
    const std::uint32_t uIndex = static_cast<std::uint32_t>(a_eFormat);
    return uIndex < std::uint32_t(oETextureFormat::Count) ? s_aTextureFormats[uIndex] : s_aTextureFormats[0];
}

bool oIsDepthFormat(oETextureFormat a_eFormat)
{
    return a_eFormat == oETextureFormat::DepthFloat32 || a_eFormat == oETextureFormat::Depth ||
           a_eFormat == oETextureFormat::Depth16;
}

bool oIsAstcFormat(oETextureFormat a_eFormat)
{
    // Relies on the ASTC values standing next to each other in the enumeration, from 4x4 to 12x12.
    return a_eFormat >= oETextureFormat::ASTC_UNORM_4x4 && a_eFormat <= oETextureFormat::ASTC_UNORM_12x12;
}

// Takes a plain pixel count, no sides: 64 pixels of DXT1 are 64 / 16 = 4 blocks of 8 bytes, 32 in
// all. A remainder that fills no block adds nothing.
std::uint64_t oTextureFormatByteSize(oETextureFormat a_eFormat, std::uint64_t a_uPixels)
{
    const oSTextureFormatInfo& rInfo = oGetTextureFormatInfo(a_eFormat);
    return (rInfo.m_uBlockBits / 8) * (a_uPixels / (rInfo.m_uBlockWidth * rInfo.m_uBlockHeight));
}

// Rounds each side up to whole blocks, since a block format stores partly covered blocks in full.
// A 10 x 10 DXT1 image takes 3 x 3 blocks of 64 bits, so 72 bytes. The sides are widened to 64
// bits before the addition, which could wrap in 32.
std::uint64_t oTextureImageByteSize(oETextureFormat a_eFormat, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    const oSTextureFormatInfo& rInfo = oGetTextureFormatInfo(a_eFormat);
    const std::uint64_t uBlocksX = (std::uint64_t(a_uWidth) + rInfo.m_uBlockWidth - 1) / rInfo.m_uBlockWidth;
    const std::uint64_t uBlocksY = (std::uint64_t(a_uHeight) + rInfo.m_uBlockHeight - 1) / rInfo.m_uBlockHeight;
    return uBlocksX * uBlocksY * rInfo.m_uBlockBits / 8;
}

// Halves the side once per level and stops at 1: a side of 5 gives 2, 1, 1 for levels 1 to 3.
// Shifting a 32-bit value by 32 or more is undefined, so such levels skip the shift and give 1.
std::uint32_t oTextureLevelSide(std::uint32_t a_uSide, std::uint32_t a_uLevel)
{
    const std::uint32_t uSide = a_uLevel < 32 ? a_uSide >> a_uLevel : 0;
    return uSide != 0 ? uSide : 1;
}

// Counts the levels below the full image down to 1 x 1, but no more than are stored. A 16 x 4
// image has four (8 x 2, 4 x 1, 2 x 1, 1 x 1); with a_uStored = 2 the answer is 2. A 1 x 1 image
// has none.
std::uint32_t oTextureUsableLevelCount(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint32_t a_uStored)
{
    std::uint32_t uLevels = 0;
    for (std::uint32_t uLargest = a_uWidth > a_uHeight ? a_uWidth : a_uHeight; uLargest > 1 && uLevels < a_uStored;
         uLargest >>= 1)
        ++uLevels;
    return uLevels;
}

const char* oGetTextureFilterName(std::uint32_t a_uFilter)
{
    static const char* const s_apNames[] = {"Default3d", "Trilinear", "Bilinear", "Nearest"};
    return a_uFilter < 4 ? s_apNames[a_uFilter] : "";
}

const char* oGetTextureRoleName(std::uint32_t a_uRole)
{
    static const char* const s_apNames[] = {"Undef",    "Albedo",           "Specular", "Normal",
                                            "Glossiness", "Emissive", "AmbientOcclusion", "Height"};
    return a_uRole < 8 ? s_apNames[a_uRole] : "";
}

// A role past the table gets the image of role 0. The memory is shared by the textures that show
// it, so a caller must neither free it nor write to it.
const std::uint8_t* oGetTexturePlaceholder(oETextureRole a_eRole)
{
    const std::uint32_t uRole = static_cast<std::uint32_t>(a_eRole);
    return oTexturePlaceholders().m_au8Images[uRole < 8 ? uRole : 0];
}

// --- Class --------------------------------------------------------------------------

void oCTexture::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Texture"));
    a_pClass->SetVersion(1, Version);
    oSetResourceFileFilter(a_pClass, oSStringRef("*.jpg;*.png;*.psd;*.dxt;*.bmp;*.ico;*.tga;*.tif"));
    oCreateMetaProperty<oCTexture>(22892842, oSStringRef("GetWidth"), &oCTexture::GetWidth)->SetLabel("Width");
    oCreateMetaProperty<oCTexture>(22892852, oSStringRef("GetHeight"), &oCTexture::GetHeight)->SetLabel("Height");
    GetLibrary().m_au8OptionSwitches[0] = 1;
    GetLibrary().m_au8OptionSwitches[1] = 0;
}

oCTexture::~oCTexture()
{
    FreeLockedPixels();
}

oCString oCTexture::GetPath() const
{
    return m_pEntry ? m_pEntry->m_sName : oCString();
}

// Frees the block only when it is owned; a borrowed placeholder is just let go. The stored mip
// levels go too, as they belong to the same image. m_bOwnsLockedData keeps its value, so callers
// that prepare for a new block set it to true afterwards.
void oCTexture::FreeLockedPixels()
{
    if (m_bOwnsLockedData)
        oAlignedFree(m_pLockedData);
    m_pLockedData = nullptr;
    m_uLockedDataSize = 0;
    m_vMips.Clear();
}

// Must follow each change of m_uWidth or m_uHeight, or the float copies go stale. A side of 0
// gives an inverse of 0 instead of a division by zero.
void oCTexture::UpdateFloatSize()
{
    m_fWidth = static_cast<float>(m_uWidth);
    m_fHeight = static_cast<float>(m_uHeight);
    m_fInvWidth = m_uWidth ? 1.0f / m_fWidth : 0.0f;
    m_fInvHeight = m_uHeight ? 1.0f / m_fHeight : 0.0f;
}

// The order of the calls is the file format. Writing uses the newest layout; reading follows the
// stored minor version and leaves members that an older file lacks mostly as they are. A new field
// needs a higher Version and its own version test, or files already written are read out of step.
bool oCTexture::Serialize(oISerializer& a_rSerializer)
{
    if (!oIResource::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    oISerializer& s = a_rSerializer;

    if (bWriting || uVersion >= 2)
    {
        if (!s.SerializeUInt32(&m_uReservedMode, nullptr))
            return false;
    }
    else
    {
        // Files before version 2 held two flags, of which the first wins: true, true gives 2 and
        // false, true gives 1.
        bool bA = false, bB = false;
        if (!s.SerializeBool(&bA, nullptr) || !s.SerializeBool(&bB, nullptr))
            return false;
        m_uReservedMode = bA ? 2 : (bB ? 1 : 0);
    }

    if (bWriting || uVersion >= 3)
    {
        if (!s.SerializeUInt32(&m_uWidth, nullptr) || !s.SerializeUInt32(&m_uHeight, nullptr))
            return false;
        if (!bWriting && uVersion == 3)
        {
            // Version 3 packs two flags in one word: the low byte is the clamp, the next one
            // allows mipmaps. 0x0100 gives Repeat with mipmaps allowed, 0x0001 gives ClampToEdge
            // without them.
            std::uint32_t uPacked = 0;
            if (!s.SerializeUInt32(&uPacked, nullptr))
                return false;
            m_eWrap = (uPacked & 0xFF) ? oETextureWrap::ClampToEdge : oETextureWrap::Repeat;
            m_bMipmapsAllowed = ((uPacked >> 8) & 0xFF) != 0;
        }
        else if (!bWriting && (uVersion == 4 || uVersion == 5))
        {
            // Versions 4 and 5 held the wrap as a flag; later ones store the enumeration value
            // itself.
            bool bClamp = false;
            if (!s.SerializeBool(&bClamp, nullptr))
                return false;
            m_eWrap = bClamp ? oETextureWrap::ClampToEdge : oETextureWrap::Repeat;
        }
        else if (!s.SerializeUInt32(reinterpret_cast<std::uint32_t*>(&m_eWrap), nullptr))
            return false;
        if (!s.SerializeUInt32(reinterpret_cast<std::uint32_t*>(&m_eFormat), nullptr))
            return false;
        if (bWriting)
        {
            if (!s.SerializeUInt32(&m_uLockedDataSize, nullptr) ||
                !s.SerializeBytes(m_pLockedData, m_uLockedDataSize, "LockedData"))
                return false;
        }
        else
        {
            // The old block has to go while the flag still tells whether it is owned. Setting the
            // flag first would pass a shared placeholder to oAlignedFree.
            FreeLockedPixels();
            m_bOwnsLockedData = true;
            std::uint32_t uSize = 0;
            if (!s.SerializeUInt32(&uSize, nullptr))
                return false;
            // Memory in proportion to the input.
            if (uSize > s.GetBytesLeft())
                return false;
            m_pLockedData = static_cast<std::uint8_t*>(oAlignedMalloc(uSize, 4));
            m_uLockedDataSize = uSize;
            // A short read fails as well: the count of bytes read has to equal the announced size.
            if (!s.SerializeBytes(m_pLockedData, uSize, "LockedData") || s.GetByteBlockRead() != uSize)
                return false;
        }
    }
    if (bWriting || uVersion >= 5)
        if (!s.SerializeUInt32(reinterpret_cast<std::uint32_t*>(&m_eMinFilter), nullptr) ||
            !s.SerializeUInt32(reinterpret_cast<std::uint32_t*>(&m_eMagFilter), nullptr))
            return false;
    if ((bWriting || uVersion >= 7) && !s.SerializeBool(&m_bNoMipmaps, nullptr))
        return false;
    // The levels are read after the pixel block because FreeLockedPixels above clears m_vMips.
    if ((bWriting || uVersion >= 9) && !oTSerializeVector(s, m_vMips, nullptr))
        return false;
    if ((bWriting || uVersion >= 10) &&
        (!s.SerializeFloat(&m_fMinLod, nullptr) || !s.SerializeFloat(&m_fMaxLod, nullptr) ||
         !s.SerializeFloat(&m_fLodBias, nullptr)))
        return false;
    if ((bWriting || uVersion >= 11) && !s.SerializeBool(&m_bClampToEdge, nullptr))
        return false;
    if ((bWriting || uVersion >= 12) && !s.SerializeUInt32(&m_uReserved12, nullptr))
        return false;
    if ((bWriting || uVersion >= 13) && !s.SerializeBool(&m_bSrgb, nullptr))
        return false;
    if (!bWriting)
        UpdateFloatSize();
    if ((bWriting || uVersion >= 14) && !s.SerializeUInt32(&m_uLodClamp, nullptr))
        return false;
    return bWriting || ValidateLoaded();
}

// The format is tested first: oGetTextureFormatInfo answers an unknown one with RGBA8, and the
// sizes below would be measured for the wrong format. An 8 x 8 DXT1 image needs 2 * 2 * 8 = 32
// bytes, so a block of 31 is refused, while a longer one passes.
bool oCTexture::ValidateLoaded() const
{
    if (static_cast<std::uint32_t>(m_eFormat) >= static_cast<std::uint32_t>(oETextureFormat::Count))
        return false;
    if (m_uWidth == NoSize || m_uHeight == NoSize)
        return true; // no image: nothing is ever uploaded
    if (m_uWidth > MaxSide || m_uHeight > MaxSide)
        return false;
    // The upload reads whole blocks of every level it sends; a shorter
    // block would be read past its end.
    if (oTextureUploadsPixels(m_eFormat) && m_uLockedDataSize < oTextureImageByteSize(m_eFormat, m_uWidth, m_uHeight))
        return false;
    // Levels past the 1 x 1 one are never uploaded.
    if (oTextureUploadsLevels(m_eFormat))
        for (std::uint32_t i = 0, n = oTextureUsableLevelCount(m_uWidth, m_uHeight, m_vMips.Count()); i < n; ++i)
        {
            // The full image is not in m_vMips: entry 0 is level 1, hence i + 1. For an 8 x 8
            // RGBA8 texture entry 0 must hold at least 4 * 4 * 4 = 64 bytes.
            if (m_vMips[i].m_uSize < oTextureImageByteSize(m_eFormat, oTextureLevelSide(m_uWidth, i + 1),
                                                           oTextureLevelSide(m_uHeight, i + 1)))
                return false;
        }
    if (oIsAstcFormat(m_eFormat))
        for (std::uint32_t i = 0; i < m_vMips.Count(); ++i)
            if (m_vMips[i].m_uSize < 16)
                return false;
    return true;
}

// Starts a round of changes. Anything marked dirty before the lock no longer causes an upload at
// Unlock, so setters have to be called after it.
void oCTexture::Lock()
{
    m_bLocked = true;
    m_uDirtyFlags = 0;
}

void oCTexture::MarkDirty()
{
    m_uDirtyFlags = 0xFFFFFFFFu;
}

void oCTexture::ClearDirty(std::uint32_t a_uMask)
{
    m_uDirtyFlags &= ~a_uMask;
}

// A texture that has no GPU object yet, or that no setter really changed, only drops its lock
// here.
void oCTexture::Unlock()
{
    if (m_uDirtyFlags != 0 && m_uApiObjectCreated == 1 && CreateApiObject())
        m_uApiObjectCreated = 1;
    m_bLocked = false;
}

// A placeholder is counted in main memory for each texture that shows it. Video memory is an
// estimate from size and format, where mip levels add half: 256 x 256 RGBA8 with levels gives
// 65536 * 3 / 2 * 4 = 393216 bytes.
void oCTexture::AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const
{
    oIResource::AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
    a_ruMainTotal += m_uLockedDataSize;
    for (const oCTextureMip& rMip : m_vMips)
        a_ruMainTotal += rMip.m_uSize;
    if (HasGpuObject())
    {
        std::uint64_t uPixels = std::uint64_t(m_uWidth) * m_uHeight;
        if (m_bHasMipLevels)
            uPixels = uPixels * 3 / 2;
        a_ruVideoTotal += uPixels * oGetTextureFormatInfo(m_eFormat).m_uBits / 8;
    }
}

// Gives for example "256x128 DXT1 MIP=1". The last figure is the answer of UsesMipmaps, not
// whether levels are stored.
void oCTexture::GetInfo(oCTString<char>& a_rOut) const
{
    const std::string sInfo = std::to_string(m_uWidth) + "x" + std::to_string(m_uHeight) + " " +
                              oGetTextureFormatInfo(m_eFormat).m_pName + " MIP=" + (UsesMipmaps() ? "1" : "0");
    a_rOut = oSStringRef(sInfo);
}

// Pixels freed after an upload have to come back from the archive first. A texture without an
// entry, or with oRESOURCE_KEEP_SOURCE, goes straight to the GPU step with what it holds in
// memory.
bool oCTexture::RestoreApiObject()
{
    // A reload that freed the texture: nothing of it is left to restore.
    if (m_pEntry && !(m_uLoadFlags & oRESOURCE_KEEP_SOURCE) && m_pLibrary && !m_pLibrary->ReloadFromArchive(this))
        return false;
    return oILibrary::RestoreOnGpu(this);
}

bool oCTexture::CreateApiObject()
{
    // Having no image is no failure, so nothing is created and the call succeeds.
    if (m_uWidth == NoSize || m_uHeight == NoSize)
        return true;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (!pModule || !pModule->CreateTexture(this))
        return false;
    // Freed only after a successful upload, so a failed one leaves the pixels in place. A pointer
    // obtained earlier from AllocLockedData is dead after this.
    if (!(m_uLoadFlags & oRESOURCE_KEEP_SOURCE))
        DiscardSourceData();
    return true;
}

bool oCTexture::ReleaseApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule ? pModule->ReleaseTexture(this) : true;
}

void oCTexture::DiscardSourceData()
{
    FreeLockedPixels();
}

// Turns the texture into a 16 x 16 RGBA8 one that shows its role's checker. The role is taken from
// the file name first because it picks the image. The block is borrowed: with the ownership flag
// false a later free leaves the shared image alone, and OwnPixels copies it before an edit.
void oCTexture::Invalidate()
{
    if (m_pEntry)
        oApplyTextureRoleFromFileName(m_pEntry->m_sName, *this);
    oIResource::Invalidate();
    // Whatever a failed read left is freed before the shared pixels go in.
    FreeLockedPixels();
    m_eFormat = oETextureFormat::RGBA8;
    m_uWidth = m_uHeight = 16;
    UpdateFloatSize();
    m_bOwnsLockedData = false;
    m_pLockedData = const_cast<std::uint8_t*>(oGetTexturePlaceholder(m_eRole));
    m_uLockedDataSize = PlaceholderBytes;
}

void oCTexture::ResetContent()
{
    m_bLocked = false;
    FreeLockedPixels();
    // A placeholder may have left the flag false; the next block will be the texture's own.
    m_bOwnsLockedData = true;
    oIResource::ResetContent();
}

// Pixels and mip levels of the old size are dropped, and no new block is allocated here. Calling
// it with the size already held keeps them and raises no flag.
void oCTexture::SetSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    if (a_uWidth == m_uWidth && a_uHeight == m_uHeight)
        return;
    m_uWidth = a_uWidth;
    m_uHeight = a_uHeight;
    UpdateFloatSize();
    FreeLockedPixels();
    m_bOwnsLockedData = true;
    m_uDirtyFlags |= oTEXTURE_DIRTY_SIZE;
}

// Changes only the description: the pixel block is neither converted nor freed. As in the other
// setters, the value already held raises no flag and so causes no upload.
void oCTexture::SetFormat(oETextureFormat a_eFormat)
{
    if (a_eFormat == m_eFormat)
        return;
    m_eFormat = a_eFormat;
    m_uDirtyFlags |= oTEXTURE_DIRTY_FORMAT;
}

void oCTexture::SetWrap(oETextureWrap a_eWrap)
{
    if (a_eWrap == m_eWrap)
        return;
    m_eWrap = a_eWrap;
    m_uDirtyFlags |= oTEXTURE_DIRTY_WRAP;
}

void oCTexture::SetReservedMode(std::uint32_t a_uMode)
{
    if (a_uMode == m_uReservedMode)
        return;
    m_uReservedMode = a_uMode;
    m_uDirtyFlags |= oTEXTURE_DIRTY_RESERVED;
}

void oCTexture::SetLodClamp(std::uint32_t a_uLevel)
{
    if (a_uLevel == m_uLodClamp)
        return;
    m_uLodClamp = a_uLevel;
    m_uDirtyFlags |= oTEXTURE_DIRTY_LOD_CLAMP;
}

void oCTexture::SetFilters(oETextureFilter a_eMin, oETextureFilter a_eMag)
{
    if (a_eMin == m_eMinFilter && a_eMag == m_eMagFilter)
        return;
    m_eMinFilter = a_eMin;
    m_eMagFilter = a_eMag;
    m_uDirtyFlags |= oTEXTURE_DIRTY_FILTER;
}

void oCTexture::SetDepthCompare(bool a_bCompare)
{
    if (a_bCompare == m_bDepthCompare)
        return;
    m_bDepthCompare = a_bCompare;
    m_uDirtyFlags |= oTEXTURE_DIRTY_DEPTH_COMPARE;
}

void oCTexture::DisableMipmaps()
{
    if (!m_bMipmapsAllowed)
        return;
    m_bMipmapsAllowed = false;
    m_uDirtyFlags |= oTEXTURE_DIRTY_MIPMAPS;
}

// Gives the texture a private copy of a borrowed block, so that an edit does not paint over a
// placeholder that other textures share. An owned or absent block needs no copy, only the flag,
// which then covers a block allocated next.
void oCTexture::OwnPixels()
{
    if (m_bOwnsLockedData || !m_pLockedData)
    {
        m_bOwnsLockedData = true;
        return;
    }
    std::uint8_t* pCopy = static_cast<std::uint8_t*>(oAlignedMalloc(m_uLockedDataSize, 4));
    std::memcpy(pCopy, m_pLockedData, m_uLockedDataSize);
    m_pLockedData = pCopy;
    m_bOwnsLockedData = true;
}

// A new block is zeroed. A block already there is returned with its contents and length, whatever
// a_uBytes says, so a caller compares m_uLockedDataSize first, as Ensure4BytePixels does. An
// alignment below 4 is raised to 4, since pixels are also accessed as 32-bit words.
std::uint8_t* oCTexture::AllocLockedData(std::uint32_t a_uBytes, std::uint32_t a_uAlign)
{
    OwnPixels();
    if (!m_pLockedData)
    {
        m_pLockedData = static_cast<std::uint8_t*>(oAlignedMalloc(a_uBytes, a_uAlign < 4 ? 4 : a_uAlign));
        std::memset(m_pLockedData, 0, a_uBytes);
        m_uLockedDataSize = a_uBytes;
    }
    m_uDirtyFlags |= oTEXTURE_DIRTY_PIXELS;
    return m_pLockedData;
}

void oCTexture::SetLockedData(std::uint8_t* a_pData, std::uint32_t a_uBytes)
{
    m_pLockedData = a_pData;
    m_uLockedDataSize = a_uBytes;
}

// Computed from dimensions and format. The block really held is m_uLockedDataSize long, which can
// differ: it is 0 once the pixels are freed.
std::uint64_t oCTexture::GetLockedDataSize() const
{
    std::uint64_t uPixels = std::uint64_t(m_uWidth) * m_uHeight;
    if (m_bHasMipLevels)
        uPixels = uPixels * 3 / 2;
    return uPixels * oGetTextureFormatInfo(m_eFormat).m_uBits / 8;
}

// Gives the pixel editors their block as 32-bit words, or null when there is no image, the byte
// count passes 32 bits or the held block is too short: a 4 x 4 DXT1 block has 8 bytes where 64 are
// needed. Freed pixels come back as zeros, not as the former image. Success raises the pixel dirty
// flag. The format itself is not tested.
std::uint32_t* oCTexture::Ensure4BytePixels()
{
    if (m_uWidth == NoSize || m_uHeight == NoSize || m_uWidth == 0 || m_uHeight == 0)
        return nullptr;
    const std::uint64_t uBytes = std::uint64_t(m_uWidth) * m_uHeight * 4;
    if (uBytes > 0xFFFFFFFFu)
        return nullptr;
    if (m_pLockedData && m_uLockedDataSize < uBytes)
        return nullptr;
    AllocLockedData(static_cast<std::uint32_t>(uBytes));
    return reinterpret_cast<std::uint32_t*>(m_pLockedData);
}

// A rectangle that leaves the texture is refused whole; nothing is clipped. The sums are made in
// 64 bits: position 0xFFFFFFFF plus width 2 would wrap to 1 in 32 bits and pass.
bool oCTexture::BlitPixels(const std::uint32_t* a_pSource, oSImageSize a_oSize, oSImagePos a_oPos)
{
    if (!a_pSource || std::uint64_t(a_oPos.m_uX) + a_oSize.m_uWidth > m_uWidth ||
        std::uint64_t(a_oPos.m_uY) + a_oSize.m_uHeight > m_uHeight)
        return false;
    std::uint32_t* pPixels = Ensure4BytePixels();
    if (!pPixels)
        return false;
    oImageBlitRows(a_pSource, pPixels, m_uWidth, a_oSize, a_oPos);
    return true;
}

bool oCTexture::BlitPixels(const oSImageView& a_rSource, oSImagePos a_oPos)
{
    return BlitPixels(a_rSource.m_pPixels, oSImageSize{a_rSource.m_uWidth, a_rSource.m_uHeight}, a_oPos);
}

// The source must still hold 4 bytes per pixel in memory, so one whose pixels were freed after its
// upload is refused.
bool oCTexture::BlitPixels(const oCTexture& a_rSource, oSImagePos a_oPos)
{
    if (a_rSource.m_uWidth == NoSize || a_rSource.m_uHeight == NoSize ||
        a_rSource.m_uLockedDataSize < std::uint64_t(a_rSource.m_uWidth) * a_rSource.m_uHeight * 4)
        return false;
    return BlitPixels(reinterpret_cast<const std::uint32_t*>(a_rSource.m_pLockedData),
                      oSImageSize{a_rSource.m_uWidth, a_rSource.m_uHeight}, a_oPos);
}

bool oCTexture::Fill(const oCColor& a_rColor)
{
    std::uint32_t* pPixels = Ensure4BytePixels();
    if (!pPixels)
        return false;
    auto fnByte = [](float a_fChannel) {
        const float f = a_fChannel * 255.0f;
        // Truncation of the product, low 8 bits; out-of-range values clamp
        // so the conversion stays defined.
        return static_cast<std::uint32_t>(f >= 0.0f ? (f < 4294967040.0f ? f : 4294967040.0f) : 0.0f) & 0xFF;
    };
    // Red lands in the low byte, so opaque red is 0xFF0000FF. A channel of 0.5 gives 127, and 2.0
    // gives 510, of which the low byte 254 is kept.
    const std::uint32_t uPixel = fnByte(a_rColor.m_fR) | fnByte(a_rColor.m_fG) << 8 | fnByte(a_rColor.m_fB) << 16 |
                                 fnByte(a_rColor.m_fA) << 24;
    // The product fits 32 bits because Ensure4BytePixels already accepted four times as much.
    oImageFillPixels(pPixels, m_uWidth * m_uHeight, uPixel);
    return true;
}

// Resamples into the size the destination already has. When the sizes differ, the source needs at
// least 2 pixels on each side. The destination's own lock surrounds the write, so its Unlock
// uploads the result if it has a GPU object, and it is unlocked on failure too.
bool oCTexture::CopyPixelsTo(oCTexture* a_pDest) const
{
    if (!a_pDest || m_uWidth == NoSize || m_uHeight == NoSize || m_uWidth == 0 || m_uHeight == 0 ||
        !m_pLockedData || m_uLockedDataSize < std::uint64_t(m_uWidth) * m_uHeight * 4)
        return false;
    const bool bSame = a_pDest->m_uWidth == m_uWidth && a_pDest->m_uHeight == m_uHeight;
    if (!bSame && (m_uWidth < 2 || m_uHeight < 2))
        return false;
    a_pDest->Lock();
    std::uint32_t* pDest = a_pDest->Ensure4BytePixels();
    if (pDest)
    {
        const oSImageView oSource{reinterpret_cast<std::uint32_t*>(m_pLockedData), m_uWidth, m_uHeight};
        oResampleImage(oSource, oSImageView{pDest, a_pDest->m_uWidth, a_pDest->m_uHeight});
    }
    a_pDest->Unlock();
    return pDest != nullptr;
}

// Ensure4BytePixels supplies the room that the module writes into, so a texture whose pixels were
// freed gets a block again. Its size check also keeps the byte count passed below within 32 bits.
bool oCTexture::ReadBack()
{
    std::uint32_t* pPixels = Ensure4BytePixels();
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (!pPixels || !pModule)
        return false;
    // The call holds a reference for its duration.
    oCTResourcePtr<oCTexture> pHeld;
    pHeld.Assign(this);
    return pModule->ReadTexturePixels(this, m_pLockedData, m_uWidth * m_uHeight * 4);
}

// One veto is enough: a render-target kind, the saved m_bNoMipmaps, the load flag, default content
// or an earlier DisableMipmaps each switch mip levels off.
bool oCTexture::UsesMipmaps() const
{
    return m_eRtKind == KindOrdinary && !m_bNoMipmaps && !(m_uLoadFlags & oTEXTURE_NO_MIPMAPS) && !m_bDefaultContent &&
           m_bMipmapsAllowed;
}

// A clamp asked by the load flag or by the saved m_bClampToEdge wins over m_eWrap, which itself
// stays unchanged.
oETextureWrap oCTexture::GetEffectiveWrap() const
{
    return ((m_uLoadFlags & oTEXTURE_CLAMP_TO_EDGE) || m_bClampToEdge) ? oETextureWrap::ClampToEdge : m_eWrap;
}

// --- Free functions -------------------------------------------------------------

void oLoadTexture(oCTResourcePtr<oCTexture>& a_rOut, const oCResourceRef& a_rKey, const std::uint32_t* a_puFlags)
{
    // The library answers with the base type, and the cast holds because it is the library of
    // oCTexture. A null answer empties a_rOut.
    oCTResourcePtr<oIResource> pHolder;
    oCTexture::GetLibrary().FindOrCreateTyped(a_rKey, a_puFlags, pHolder);
    a_rOut.Assign(static_cast<oCTexture*>(pHolder.Get()));
}

void oLoadTextureByName(oCTResourcePtr<oCTexture>& a_rOut, oSStringRef a_FilePath, const std::uint32_t* a_puFlags)
{
    oCResourceRef oKey(oCTexture::GetStaticMetaClass());
    if (!oKey.SetFromFilePath(a_FilePath))
    {
        // A path that makes no key empties a_rOut, so a texture held from before is not mistaken
        // for the result.
        a_rOut.Release();
        return;
    }
    oLoadTexture(a_rOut, oKey, a_puFlags);
}

void oCreateRuntimeTexture(oCTResourcePtr<oCTexture>& a_rOut, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                           const std::uint32_t* a_puFlags)
{
    oLoadTexture(a_rOut, oCResourceRef::GetDynamic(), a_puFlags);
    if (oCTexture* pTexture = a_rOut.Get())
    {
        // Sets only the size; the pixel block comes with the first AllocLockedData or edit.
        // Without a GPU object yet, Unlock uploads nothing.
        pTexture->Lock();
        pTexture->SetSize(a_uWidth, a_uHeight);
        pTexture->Unlock();
    }
}

// The attachment kinds are tested before the path, so a target's textures are told apart by kind.
// An ordinary texture without an archive entry gives an empty text.
oCString oTexturePointerText(const oCTexture* a_pTexture)
{
    if (!a_pTexture)
        return oCString("<null rsc ptr>");
    if (a_pTexture->m_eRtKind == oCTexture::KindColorTarget)
        return oCString("RT color");
    if (a_pTexture->m_eRtKind == oCTexture::KindDepthTarget)
        return oCString("RT depth");
    return a_pTexture->GetPath();
}
