#pragma once

#include <cstdint>

// Material effects (extension 0x120): a material carries up to two effects
// (bump mapping with its combined texture, environment mapping, a second
// texture blended over the first, texture-coordinate transforms), streamed
// with the material; atomics and world sectors carry a flag that they are
// drawn with material effects. The library keeps and streams the data; the
// game layer draws it. Attaching the effects also attaches named data and
// the material texture sets. One thread at a time.

struct GfxAtomic;
struct GfxFrame;
struct GfxMaterial;
struct GfxMatrix;
struct GfxTexture;
struct GfxWorldSector;

inline constexpr std::uint32_t GfxMatFXId = 0x120;

enum EGfxMatFXKind : std::int32_t
{
    GfxMatFXNone = 0,
    GfxMatFXBump = 1,
    GfxMatFXEnvironment = 2,
    GfxMatFXDual = 4,
    GfxMatFXUVTransform = 5,
};

// Effect types of a material: 0 none, 1 bump, 2 environment, 3 bump then
// environment, 4 dual, 5 texture-coordinate transform, 6 transform then dual.
inline constexpr std::int32_t GfxMatFXTypeBumpEnvironment = 3;
inline constexpr std::int32_t GfxMatFXTypeUVTransformDual = 6;

// One effect slot; the fields its kind uses (textures hold one reference
// each, frames and matrices are not owned).
struct GfxMatFXEffect
{
    GfxFrame* m_pFrame;               // bump, environment
    GfxTexture* m_pTexture;           // bump: the combined texture; environment; dual: the second texture
    GfxTexture* m_pBumpSource;        // bump
    const GfxMatrix* m_pBaseTransform; // transform
    const GfxMatrix* m_pDualTransform; // transform
    float m_fCoefficient;             // bump (kept negated), environment
    float m_fRecipWidth;              // bump: 1 / the width of the bump texture's raster
    std::int32_t m_iFrameBufferAlpha; // environment
    std::int32_t m_iSourceBlend;      // dual
    std::int32_t m_iDestBlend;        // dual
    std::int32_t m_iKind;
};

struct GfxMatFXMaterialData
{
    GfxMatFXEffect m_aEffects[2];
    std::int32_t m_iEffectType;
};

int GfxMatFXAttach();
void GfxMatFXSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPreallocBlocks);
// 1 once attached (skinning asks).
int GfxMatFXIsAttached();

GfxMaterial* GfxMatFXMaterialSetEffects(GfxMaterial* a_pMaterial, std::int32_t a_iEffectType);
std::int32_t GfxMatFXMaterialGetEffects(const GfxMaterial* a_pMaterial);
void GfxMatFXMaterialReleaseEffects(GfxMatFXMaterialData* a_pData);
GfxMatFXMaterialData* GfxMatFXMaterialGetData(GfxMaterial* a_pMaterial);
// The material's record, or null without one (nothing is created).
GfxMatFXMaterialData* GfxMatFXMaterialFindData(const GfxMaterial* a_pMaterial);
GfxMatFXEffect* GfxMatFXFindEffect(const GfxMaterial* a_pMaterial, std::int32_t a_iKind);

GfxMaterial* GfxMatFXSetupBump(GfxMaterial* a_pMaterial, GfxTexture* a_pSource, GfxFrame* a_pFrame, float a_fCoefficient);
GfxMaterial* GfxMatFXSetBumpTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pSource);
GfxMaterial* GfxMatFXSetBumpFrame(GfxMaterial* a_pMaterial, GfxFrame* a_pFrame);
GfxMaterial* GfxMatFXSetBumpCoefficient(GfxMaterial* a_pMaterial, float a_fCoefficient);
GfxFrame* GfxMatFXGetBumpFrame(const GfxMaterial* a_pMaterial);
GfxTexture* GfxMatFXGetBumpTexture(const GfxMaterial* a_pMaterial);
GfxTexture* GfxMatFXGetBumpSourceTexture(const GfxMaterial* a_pMaterial);
float GfxMatFXGetBumpCoefficient(const GfxMaterial* a_pMaterial);

GfxMaterial* GfxMatFXSetupEnv(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture, GfxFrame* a_pFrame, std::int32_t a_iFrameBufferAlpha,
                              float a_fCoefficient);
GfxMaterial* GfxMatFXSetEnvTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture);
GfxMaterial* GfxMatFXSetEnvFrame(GfxMaterial* a_pMaterial, GfxFrame* a_pFrame);
GfxMaterial* GfxMatFXSetEnvCoefficient(GfxMaterial* a_pMaterial, float a_fCoefficient);
GfxMaterial* GfxMatFXSetEnvFBAlpha(GfxMaterial* a_pMaterial, std::int32_t a_iFrameBufferAlpha);
GfxTexture* GfxMatFXGetEnvTexture(const GfxMaterial* a_pMaterial);
GfxFrame* GfxMatFXGetEnvFrame(const GfxMaterial* a_pMaterial);
float GfxMatFXGetEnvCoefficient(const GfxMaterial* a_pMaterial);
std::int32_t GfxMatFXGetEnvFBAlpha(const GfxMaterial* a_pMaterial);

GfxMaterial* GfxMatFXSetupDual(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture, std::int32_t a_iSourceBlend, std::int32_t a_iDestBlend);
GfxMaterial* GfxMatFXSetDualTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture);
GfxMaterial* GfxMatFXSetDualBlend(GfxMaterial* a_pMaterial, std::int32_t a_iSourceBlend, std::int32_t a_iDestBlend);
GfxTexture* GfxMatFXGetDualTexture(const GfxMaterial* a_pMaterial);
const GfxMaterial* GfxMatFXGetDualBlend(const GfxMaterial* a_pMaterial, std::int32_t* a_piSourceBlend, std::int32_t* a_piDestBlend);

GfxMaterial* GfxMatFXSetUVTransforms(GfxMaterial* a_pMaterial, const GfxMatrix* a_pBase, const GfxMatrix* a_pDual);
const GfxMaterial* GfxMatFXGetUVTransforms(const GfxMaterial* a_pMaterial, const GfxMatrix** a_ppBase, const GfxMatrix** a_ppDual);

GfxAtomic* GfxMatFXAtomicEnable(GfxAtomic* a_pAtomic);
std::int32_t GfxMatFXAtomicIsEnabled(const GfxAtomic* a_pAtomic);
GfxWorldSector* GfxMatFXWorldSectorEnable(GfxWorldSector* a_pSector);
std::int32_t GfxMatFXWorldSectorIsEnabled(const GfxWorldSector* a_pSector);

// The combined bump texture of a base (or none) and a bump source texture.
GfxTexture* GfxMatFXBuildBumpTexture(GfxTexture* a_pBase, GfxTexture* a_pSource);
// Its name (at most 31 characters): the two names' characters alternately.
void GfxMatFXCombinedName(char (&a_acOut)[32], const char* a_pBase, const char* a_pSource);
