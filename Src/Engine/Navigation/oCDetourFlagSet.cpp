/*
 * Implements the one-byte navigation flag set and the process-wide manager that holds what the
 * flags look like and are called. A flag set stores nothing but its byte: GetColor and both
 * serialise methods go to oGetDetourFlagsMgr for colours and hooks. A serialisation hook takes
 * part in the stored layout, so data should be read with a hook that matches the one it was
 * written with.
 */
#include "Engine/Navigation/oCDetourFlagSet.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourFlagSet, oCDetourFlagSet::ClassId, oCNullClass, oEMetaRoute::Static)

std::uint8_t oCDetourFlagSet::Invert()
{
    // The complement would also set bits 6 and 7, so the mask removes them: 0x05 becomes 0x3A.
    m_u8Value = static_cast<std::uint8_t>(~m_u8Value & AllFlags);
    return m_u8Value;
}

std::uint8_t oCDetourFlagSet::Toggle(std::uint8_t a_u8Other)
{
    m_u8Value = static_cast<std::uint8_t>((m_u8Value ^ a_u8Other) & AllFlags);
    return m_u8Value;
}

void oCDetourFlagSet::SetBit(std::uint32_t a_uIndex, bool a_bValue)
{
    // The limit is the byte's width and not the six flags, so bits 6 and 7 can be set here too.
    if (a_uIndex >= 8)
        return;
    const std::uint8_t u8Bit = static_cast<std::uint8_t>(1u << a_uIndex);
    Assign(a_bValue ? u8Bit : 0, u8Bit);
}

void oCDetourFlagSet::Assign(std::uint8_t a_u8Value, std::uint8_t a_u8Mask)
{
    // Bits of a_u8Value outside the mask are ignored: 0x0F assigned 0x30 under mask 0x33 becomes
    // 0x3C.
    m_u8Value = static_cast<std::uint8_t>((a_u8Value & a_u8Mask) | (m_u8Value & ~a_u8Mask));
}

oCColor oCDetourFlagSet::GetColor() const
{
    oCColor cOut;
    oGetDetourFlagsMgr().GetFlagsColor(cOut, *this, AllFlags);
    return cOut;
}

bool oCDetourFlagSet::Serialize(oISerializer& a_rSerializer)
{
    // A write sends this value; a read replaces it with the stored version, which then decides
    // which trailing values are expected.
    std::uint32_t uVersion = SavedVersion;
    if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr) || !a_rSerializer.SerializeUInt8(&m_u8Value, nullptr))
        return false;
    // The hook runs between the flag byte and the trailing values, so it must read exactly as much
    // as it wrote or those values are read from the wrong place.
    if (oFnDetourFlagsSerialize pfnHook = oGetDetourFlagsMgr().GetSerializeHook())
        if (!pfnHook(a_rSerializer, *this, uVersion))
            return false;
    if (uVersion >= 1)
    {
        // The value has no use, but it must be consumed so that whatever follows in the stream is
        // read from the right position.
        std::uint8_t u8Unused = 0;
        if (!a_rSerializer.SerializeUInt8(&u8Unused, nullptr))
            return false;
    }
    if (uVersion >= 2)
    {
        bool bUnused = false;
        if (!a_rSerializer.SerializeBool(&bUnused, nullptr))
            return false;
    }
    return true;
}

bool oCDetourFlagSet::SerializeByte(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeUInt8(&m_u8Value, nullptr))
        return false;
    if (oFnDetourFlagsSerialize pfnHook = oGetDetourFlagsMgr().GetSerializeHook())
        return pfnHook(a_rSerializer, *this, 0);
    return true;
}

namespace
{
const oCColor s_acDetourFlagDefaultColors[6] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1},
                                                {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}};
const oCColor s_cDetourFlagNoColor(0, 0, 0, 1);
const oCString s_sDetourFlagNoName;

void DetourFlagNamesHook(bool a_bStart)
{
    // Only the stop call acts. A start call does not refill the names; ResetDefaults does that.
    if (!a_bStart)
        oGetDetourFlagsMgr().ClearNames();
}

oSInitHook s_oDetourFlagNamesHook(&DetourFlagNamesHook, 1750);
} // namespace

oCDetourFlagsMgr::oCDetourFlagsMgr()
{
    ResetDefaults();
}

oCDetourFlagsMgr::~oCDetourFlagsMgr()
{
    ClearNames();
}

void oCDetourFlagsMgr::ResetDefaults()
{
    static const char* const s_apNames[6] = {"Flag 0", "Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5"};
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        m_au8Enabled[i] = 1;
        m_asNames[i] = oCString(s_apNames[i]);
        m_acColors[i] = s_acDetourFlagDefaultColors[i];
    }
    // Both hooks are dropped as well, so their owner has to install them again. The area types are
    // left as they are.
    m_pfnColor = nullptr;
    m_pfnSerialize = nullptr;
}

void oCDetourFlagsMgr::ClearNames()
{
    for (oCString& rName : m_asNames)
        rName = oCString();
    // Colours, switches and hooks survive this call.
    m_vAreaTypes.Clear();
}

const oCColor& oCDetourFlagsMgr::GetFlagColor(std::uint32_t a_uIndex) const
{
    // The reference points into the manager, so a later SetFlagColor shows through it.
    return a_uIndex < 6 ? m_acColors[a_uIndex] : s_cDetourFlagNoColor;
}

const oCString& oCDetourFlagsMgr::GetFlagName(std::uint32_t a_uIndex) const
{
    return a_uIndex < 6 ? m_asNames[a_uIndex] : s_sDetourFlagNoName;
}

void oCDetourFlagsMgr::SetFlagColor(std::uint32_t a_uIndex, const oCColor& a_rColor)
{
    if (a_uIndex < 6)
        m_acColors[a_uIndex] = a_rColor;
}

void oCDetourFlagsMgr::SetFlagName(std::uint32_t a_uIndex, const oCString& a_rName)
{
    if (a_uIndex < 6)
        m_asNames[a_uIndex] = a_rName;
}

void oCDetourFlagsMgr::SetFlagEnabled(std::uint32_t a_uIndex, std::uint8_t a_u8Enabled)
{
    if (a_uIndex < 6)
        m_au8Enabled[a_uIndex] = a_u8Enabled;
}

void oCDetourFlagsMgr::AddAreaType(const oCString& a_rName, const oCString& a_rText, std::int32_t a_iId,
                                   oCDetourFlagSet a_oValue, oCDetourFlagSet a_oMask)
{
    oSDetourAreaType oType;
    oType.m_sName = a_rName;
    oType.m_sText = a_rText;
    oType.m_iId = a_iId;
    oType.m_oValue = a_oValue;
    oType.m_oMask = a_oMask;
    m_vAreaTypes.Add(oType);
}

void oCDetourFlagsMgr::GetFlagsColor(oCColor& a_rOut, oCDetourFlagSet a_oFlags, std::uint8_t a_u8Mask) const
{
    const oCDetourFlagSet oMasked(static_cast<std::uint8_t>(a_oFlags.m_u8Value & a_u8Mask));
    if (m_pfnColor)
    {
        // The hook receives the flags already masked and has to fill a_rOut itself, since nothing
        // has been written to it yet.
        m_pfnColor(a_rOut, oMasked);
        return;
    }
    a_rOut.Set(0.0f, 0.0f, 0.0f, 1.0f);
    std::uint32_t uCount = 0;
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        if (!oMasked.TestBit(i))
            continue;
        // Clamping happens before the division, so shared channels do not add up. With the default
        // colours, flags 0 (blue) and 3 (green and blue) sum to green 1, blue 1, and halve to 0.5
        // each.
        a_rOut.m_fR = std::min(1.0f, a_rOut.m_fR + m_acColors[i].m_fR);
        a_rOut.m_fG = std::min(1.0f, a_rOut.m_fG + m_acColors[i].m_fG);
        a_rOut.m_fB = std::min(1.0f, a_rOut.m_fB + m_acColors[i].m_fB);
        a_rOut.m_fA = std::min(1.0f, a_rOut.m_fA + m_acColors[i].m_fA);
        ++uCount;
    }
    // With no flag set this leaves opaque black and avoids dividing by zero.
    if (uCount == 0)
        return;
    const float fScale = 1.0f / static_cast<float>(uCount);
    a_rOut.m_fR = std::min(1.0f, a_rOut.m_fR * fScale);
    a_rOut.m_fG = std::min(1.0f, a_rOut.m_fG * fScale);
    a_rOut.m_fB = std::min(1.0f, a_rOut.m_fB * fScale);
    a_rOut.m_fA = std::min(1.0f, a_rOut.m_fA * fScale);
}

namespace
{
// int(channel x 255) for a channel the blend keeps in [0, 1]; a hook may
// answer anything, so out-of-range and NaN channels are clamped first.
std::uint32_t DetourFlagsChannelByte(float a_fChannel)
{
    // The negated test also catches NaN, which fails every comparison and must not reach the
    // integer cast.
    if (!(a_fChannel > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(std::min(a_fChannel, 1.0f) * 255.0f);
}
} // namespace

std::uint32_t oCDetourFlagsMgr::GetPackedFlagsColor(oCDetourFlagSet a_oFlags, std::uint32_t a_u32Alpha) const
{
    oCColor cColor;
    GetFlagsColor(cColor, a_oFlags, oCDetourFlagSet::AllFlags);
    // Alpha arguments above 255 count as 255. With the default colours and no colour hook, flag 2
    // alone at alpha 255 packs to 0xFF0000FF.
    const float fAlpha = std::min(1.0f, static_cast<float>(a_u32Alpha) / 255.0f);
    return DetourFlagsChannelByte(cColor.m_fR) | (DetourFlagsChannelByte(cColor.m_fG) << 8) |
           (DetourFlagsChannelByte(cColor.m_fB) << 16) | (DetourFlagsChannelByte(cColor.m_fA * fAlpha) << 24);
}

oCDetourFlagsMgr& oGetDetourFlagsMgr()
{
    // Built on the first call, with its defaults already set by the constructor.
    static oCDetourFlagsMgr s_oManager;
    return s_oManager;
}
