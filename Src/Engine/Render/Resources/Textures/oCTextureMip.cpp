/*
 * Holds the pixel bytes of one stored mip level, and works out what role a texture plays from the
 * suffix of its file name. Each level owns a separate heap buffer, so copies are deep and a read
 * replaces the buffer. The role functions all go through one step that reduces a path to its
 * suffix, which is then compared with a table indexed by role number. Two small lookups at the end
 * give display texts for material transparency and shadow values.
 */
#include "Engine/Render/Resources/Textures/oCTextureMip.h"

#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Serialize/oISerializer.h"

#include <cstring>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCTextureMip, oCTextureMip::ClassId, oISerializable, oEMetaRoute::Virtual)

oCTextureMip::oCTextureMip(std::uint32_t a_uSize)
    : m_pData(static_cast<std::uint8_t*>(oAlignedMalloc(a_uSize, 4))), m_uSize(a_uSize)
{
}

// The assignment frees m_pData before copying, so that member must already be null when this body
// runs.
oCTextureMip::oCTextureMip(const oCTextureMip& a_rOther) : oISerializable(a_rOther)
{
    *this = a_rOther;
}

oCTextureMip& oCTextureMip::operator=(const oCTextureMip& a_rOther)
{
    // Without this test, assigning a level to itself would free the very bytes it is about to
    // copy.
    if (this == &a_rOther)
        return *this;
    oAlignedFree(m_pData);
    m_pData = nullptr;
    // A source without a buffer leaves this level empty with size 0, whatever size the source
    // states.
    m_uSize = 0;
    if (a_rOther.m_pData)
    {
        m_pData = static_cast<std::uint8_t*>(oAlignedMalloc(a_rOther.m_uSize, 4));
        std::memcpy(m_pData, a_rOther.m_pData, a_rOther.m_uSize);
        m_uSize = a_rOther.m_uSize;
    }
    return *this;
}

oCTextureMip::~oCTextureMip()
{
    oAlignedFree(m_pData);
}

// Size first, then the bytes, in both directions. A read refused for its size leaves the old
// buffer in place; one that fails later has already replaced it.
bool oCTextureMip::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
        return a_rSerializer.SerializeUInt32(&m_uSize, nullptr) &&
               a_rSerializer.SerializeBytes(m_pData, m_uSize, "LockedData");
    std::uint32_t uSize = 0;
    if (!a_rSerializer.SerializeUInt32(&uSize, nullptr))
        return false;
    // Memory in proportion to the input: a level cannot hold more bytes
    // than are left to read.
    if (uSize > a_rSerializer.GetBytesLeft())
        return false;
    oAlignedFree(m_pData);
    m_pData = static_cast<std::uint8_t*>(oAlignedMalloc(uSize, 4));
    m_uSize = uSize;
    if (!a_rSerializer.SerializeBytes(m_pData, uSize, "LockedData"))
        return false;
    // A level shorter than its size says is refused.
    return a_rSerializer.GetByteBlockRead() == uSize;
}

// --- Roles ------------------------------------------------------------------------

namespace
{
// Indexed by oETextureRole. Each row must end in null because the search stops there; the albedo
// row is full, so a fifth suffix needs a wider array. Roles 0, 6 and 7 have no suffixes and never
// match.
const char* const s_apRoleSuffixes[8][5] = {
    {nullptr},
    {"_ALB", "_DIF", "_COLOR", "_ALBEDO", nullptr},
    {"_SPE", "_SPEC", "_SPECULAR", nullptr},
    {"_NOR", "_NRM", "_NORMAL", nullptr},
    {"_GLO", "_GLOSS", "_GLOSSINESS", nullptr},
    {"_EMI", nullptr},
    {nullptr},
    {nullptr},
};

// Only the file's suffix is raised to upper case, so table entries must be written in capitals:
// "_nrm" matches "_NRM".
bool oTextureRoleSuffixIs(const std::string& a_sSuffix, const char* a_pCandidate)
{
    const std::size_t uLength = std::strlen(a_pCandidate);
    if (uLength != a_sSuffix.size())
        return false;
    for (std::size_t i = 0; i < uLength; ++i)
    {
        char c = a_sSuffix[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != a_pCandidate[i])
            return false;
    }
    return true;
}

// Reduces a path to its last underscore part without trailing digits: "env\wall_nrm02.tga" becomes
// "wall_nrm02.tga", "wall_nrm02", then "_nrm". The directory goes first, so that dots or
// underscores in folder names cannot affect the result. A name without an underscore gives an
// empty text, while "wall_02" gives "_".
std::string oTextureRoleSuffixText(oSStringRef a_Path)
{
    std::string s(a_Path.GetText() ? a_Path.GetText() : "", a_Path.Length());
    if (const std::size_t uSlash = s.rfind('\\'); uSlash != std::string::npos)
        s.erase(0, uSlash + 1);
    if (const std::size_t uDot = s.find('.'); uDot != std::string::npos)
        s.erase(uDot);
    if (const std::size_t uTilde = s.find('~'); uTilde != std::string::npos)
        s.erase(uTilde);
    const std::size_t uUnderscore = s.rfind('_');
    if (uUnderscore == std::string::npos)
        return std::string();
    s.erase(0, uUnderscore);
    while (!s.empty() && s.back() >= '0' && s.back() <= '9')
        s.pop_back();
    return s;
}
} // namespace

oCString oGetTextureRoleSuffix(oSStringRef a_Path)
{
    return oCString(oSStringRef(oTextureRoleSuffixText(a_Path)));
}

bool oTextureFileNameHasRole(oSStringRef a_Path, std::uint32_t a_uRole)
{
    if (a_uRole >= 8)
        return false;
    const std::string sSuffix = oTextureRoleSuffixText(a_Path);
    if (sSuffix.empty())
        return false;
    for (const char* const* pp = s_apRoleSuffixes[a_uRole]; *pp; ++pp)
        if (oTextureRoleSuffixIs(sSuffix, *pp))
            return true;
    return false;
}

// Returns 0 (Undef) when nothing matches. No suffix appears in two rows, so the search order does
// not affect the result.
std::uint32_t oTextureRoleFromFileName(oSStringRef a_Path)
{
    for (std::uint32_t uRole = 1; uRole < 8; ++uRole)
        if (oTextureFileNameHasRole(a_Path, uRole))
            return uRole;
    return 0;
}

// True for albedo, specular and emissive; the numbers must stay in step with oETextureRole.
bool oIsTextureColorRole(std::uint32_t a_uRole)
{
    return a_uRole == 1 || a_uRole == 2 || a_uRole == 5;
}

// A name without a suffix keeps the texture's current role, but an unknown suffix resets it to
// Undef: "wall.tga" changes nothing, "wall_02.tga" sets role 0.
void oApplyTextureRoleFromFileName(oSStringRef a_Path, oCTexture& a_rTexture)
{
    if (a_Path.Length() == 0 || oTextureRoleSuffixText(a_Path).empty())
        return;
    a_rTexture.m_eRole = static_cast<oETextureRole>(oTextureRoleFromFileName(a_Path));
}

oSEnumText oGetMaterialTransparencyText(std::uint32_t a_uValue)
{
    // The empty entry at 3 keeps "Additive" at index 4; value 3 therefore reads the same as one
    // out of range.
    static const oSEnumText s_aTexts[5] = {
        {"Opaque", "No transparency"},
        {"Binary", "If alpha <= 0.5, pixel is discarded, else pixel is rendered as opaque"},
        {"Blend", "Color = Buffer Alpha * Buffer Color + (1.0 - CurrentAlpha) * Current Color\n"
                  "Need to be rendered in a pass that handles transparency"},
        {"", ""},
        {"Additive", "Color = Buffer Alpha * Buffer Color + Current Color\n"
                     "Need to be rendered in a pass that handles transparency"},
    };
    return a_uValue < 5 ? s_aTexts[a_uValue] : oSEnumText{"", ""};
}

oSEnumText oGetMaterialShadowText(std::uint32_t a_uValue)
{
    static const oSEnumText s_aTexts[2] = {
        {"Opaque", "Opaque shadow"},
        {"Binary", "If alpha <= 0.5, pixel is discarded, else shadow is opaque"},
    };
    return a_uValue < 2 ? s_aTexts[a_uValue] : oSEnumText{"", ""};
}
