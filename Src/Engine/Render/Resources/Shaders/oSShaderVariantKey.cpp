#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include <cstring>
#include <string_view>

namespace
{
using F = oEShaderVariantField;

constexpr oSShaderVariantField s_aVariantFields[] = {
    {"Shadow0", 0, 1},          {"Shadow1", 1, 1},
    {"Shadow2", 2, 1},          {"Shadow3", 3, 1},
    {"ShadowQuality", 4, 3},    {"Skinning", 7, 1},
    {"SpecularMap", 8, 1},      {"NormalMap", 9, 1},
    {"LightMap", 10, 1},        {"LinearFog", 11, 1},
    {"AdditiveFog", 12, 1},     {"OffsetMapping", 13, 1},
    {"CustomizeOutColor", 14, 1}, {"UserFlags0", 15, 1},
    {"UserFlags1", 16, 1},      {"UserFlags2", 17, 1},
    {"UserFlags3", 18, 1},      {"UseForParticles", 19, 1},
    {"NoVertexTransform", 20, 1}, {"LightCount", 21, 3},
    {"LightType0", 24, 3},      {"Specular0", 27, 1},
    {"LightType1", 28, 3},      {"Specular1", 31, 1},
    {"LightType2", 32, 3},      {"Specular2", 35, 1},
    {"LightType3", 36, 3},      {"Specular3", 39, 1},
    {"TranspDiscard", 40, 1},   {"FixedPipelineInputs", 41, 1},
    {"InstanceWorld", 42, 1},   {"BinaryDiscard", 43, 1},
    {"UseGeometryShader", 44, 1},
};
static_assert(sizeof(s_aVariantFields) / sizeof(s_aVariantFields[0]) == static_cast<std::size_t>(F::Count),
              "one entry per field");

constexpr bool oVariantFieldsTile()
{
    std::uint32_t uNext = 0;
    for (const oSShaderVariantField& rField : s_aVariantFields)
    {
        if (rField.m_uFirstBit != uNext)
            return false;
        uNext += rField.m_uWidth;
    }
    return uNext == 45;
}
static_assert(oVariantFieldsTile(), "the fields follow one another from bit 0 to bit 44");

const oSShaderVariantField& oVariantField(F a_eField)
{
    return s_aVariantFields[static_cast<std::uint32_t>(a_eField)];
}

constexpr F s_aVariantShadows[4] = {F::Shadow0, F::Shadow1, F::Shadow2, F::Shadow3};
constexpr F s_aVariantLightTypes[4] = {F::LightType0, F::LightType1, F::LightType2, F::LightType3};
constexpr F s_aVariantSpeculars[4] = {F::Specular0, F::Specular1, F::Specular2, F::Specular3};

std::uint32_t oVariantSlot(std::uint32_t a_uSlot)
{
    return a_uSlot >= 1 && a_uSlot <= 3 ? a_uSlot : 0;
}
} // namespace

std::uint32_t oSShaderVariantKey::Get(oEShaderVariantField a_eField) const
{
    const oSShaderVariantField& rField = oVariantField(a_eField);
    return static_cast<std::uint32_t>((GetValue() & rField.GetMask()) >> rField.m_uFirstBit);
}

void oSShaderVariantKey::Set(oEShaderVariantField a_eField, std::uint32_t a_uValue)
{
    const oSShaderVariantField& rField = oVariantField(a_eField);
    const std::uint64_t uMask = rField.GetMask();
    SetValue((GetValue() & ~uMask) | ((std::uint64_t(a_uValue) << rField.m_uFirstBit) & uMask));
}

void oSShaderVariantKey::SetShadow(std::uint32_t a_uSlot, bool a_bOn)
{
    Set(s_aVariantShadows[oVariantSlot(a_uSlot)], a_bOn ? 1 : 0);
}

void oSShaderVariantKey::SetLightType(std::uint32_t a_uSlot, std::uint32_t a_uKind)
{
    Set(s_aVariantLightTypes[oVariantSlot(a_uSlot)], a_uKind & 7);
}

void oSShaderVariantKey::SetSpecular(std::uint32_t a_uSlot, bool a_bOn)
{
    Set(s_aVariantSpeculars[oVariantSlot(a_uSlot)], a_bOn ? 1 : 0);
}

bool oSShaderVariantKey::HasLighting() const
{
    for (std::uint32_t i = 0; i < 4; ++i)
        if (Get(s_aVariantSpeculars[i]) || Get(s_aVariantShadows[i]) || Get(s_aVariantLightTypes[i]))
            return true;
    return false;
}

bool oSShaderVariantKey::IsValid() const
{
    const std::uint32_t uLights = Get(F::LightCount);
    for (std::uint32_t i = 0; i < 4; ++i)
        if (Get(s_aVariantSpeculars[i]) && uLights < i + 1)
            return false;
    for (std::uint32_t i = 0; i < 3; ++i)
        if (Get(s_aVariantLightTypes[i]) == 0)
            for (std::uint32_t j = i + 1; j < 4; ++j)
                if (Get(s_aVariantLightTypes[j]) != 0)
                    return false;
    const bool bSkinning = Get(F::Skinning) != 0;
    const bool bInstancing = Get(F::InstanceWorld) != 0;
    const bool bLighting = HasLighting();
    if (Get(F::UseForParticles) || Get(F::NoVertexTransform))
        if ((uLights >= 1 && uLights <= 4) || bLighting || bSkinning || bInstancing)
            return false;
    if (bSkinning && bInstancing)
        return false;
    if (Get(F::UseGeometryShader) && (bSkinning || bInstancing))
        return false;
    if (bLighting && (uLights < 1 || uLights > 4))
        return false;
    return true;
}

void oSShaderVariantKey::AppendDefines(oCTVector<oCString>& a_rvDefines) const
{
    struct oSFlagDefine
    {
        F m_eField;
        const char* m_pDefine;
    };
    static constexpr oSFlagDefine s_aFlags[] = {
        {F::Skinning, "-DSH_SKINNING"},
        {F::Specular0, "-DSH_SPECULAR0"},
        {F::Specular1, "-DSH_SPECULAR1"},
        {F::Specular2, "-DSH_SPECULAR2"},
        {F::Specular3, "-DSH_SPECULAR3"},
        {F::NormalMap, "-DSH_NORMALMAP"},
        {F::InstanceWorld, "-DSH_INSTANCEWORLD"},
        {F::BinaryDiscard, "-DSH_BINARYDISCARD"},
        {F::UseGeometryShader, "-DSH_USE_GEOMETRY_SHADER"},
        {F::LinearFog, "-DSH_LINEAR_FOG"},
        {F::AdditiveFog, "-DSH_ADDITIVE_FOG"},
        {F::OffsetMapping, "-DSH_OFFSETMAP"},
        {F::CustomizeOutColor, "-DSH_CUSTOMIZEOUTCLR"},
        {F::UseForParticles, "-DSH_PARTICLE"},
        {F::NoVertexTransform, "-DSH_NOVXTRANSFORM"},
        {F::FixedPipelineInputs, "-DSH_FIXED_PIPELINE_INPUTS"},
        {F::UserFlags0, "-DSH_USERFLAG1"},
        {F::UserFlags1, "-DSH_USERFLAG2"},
        {F::UserFlags2, "-DSH_USERFLAG3"},
        {F::UserFlags3, "-DSH_USERFLAG4"},
    };
    for (const oSFlagDefine& rFlag : s_aFlags)
        if (Get(rFlag.m_eField))
            a_rvDefines.Add(oCString(oSStringRef(rFlag.m_pDefine)));
    for (std::uint32_t i = 0; i < 4; ++i)
        a_rvDefines.Add(oCString::Format("-DSH_SHADOW%u=%u", i, Get(s_aVariantShadows[i])));
    if (Get(F::ShadowQuality) <= 3)
        a_rvDefines.Add(oCString::Format("-DSH_SHADOWQUALITY=%u", Get(F::ShadowQuality)));
    a_rvDefines.Add(oCString::Format("-DSH_LIGHTS=%u", Get(F::LightCount)));
    for (std::uint32_t i = 0; i < 4; ++i)
        if (Get(s_aVariantLightTypes[i]) <= 6)
            a_rvDefines.Add(oCString::Format("-DSH_LIGHT%u=%u", i, Get(s_aVariantLightTypes[i])));
}

bool oSShaderVariantKey::HasDefinesForAllFields() const
{
    for (F eKind : s_aVariantLightTypes)
        if (Get(eKind) > 6)
            return false;
    return Get(F::ShadowQuality) <= 3;
}

void oSShaderVariantKey::GetDescription(oCString& a_rsOut) const
{
    oCTVector<oCString> vDefines;
    AppendDefines(vDefines);
    a_rsOut.Reset();
    for (const oCString& rDefine : vDefines)
        if (rDefine.AsStdView().find("=0") == std::string_view::npos)
            a_rsOut.Append(rDefine);
    a_rsOut.ReplaceAll(oSStringRef("-DSH_"), oSStringRef("/"));
}

const oSShaderVariantField* oSShaderVariantKey::FindField(const oSStringRef& a_rName)
{
    for (const oSShaderVariantField& rField : s_aVariantFields)
        if (a_rName.Length() == std::strlen(rField.m_pName) &&
            std::memcmp(a_rName.m_pText, rField.m_pName, a_rName.Length()) == 0)
            return &rField;
    return nullptr;
}

const oSShaderVariantField* oSShaderVariantKey::GetFields()
{
    return s_aVariantFields;
}

const oSShaderVariantKey& oSShaderVariantKey::GetDefault()
{
    static const oSShaderVariantKey s_oDefault = []
    {
        oSShaderVariantKey oKey;
        oKey.Set(F::ShadowQuality, oGetRenderOptions().m_uShadowQuality & 7);
        return oKey;
    }();
    return s_oDefault;
}
