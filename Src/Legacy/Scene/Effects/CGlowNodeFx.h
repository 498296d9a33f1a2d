#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/INodeFx.h"

#include <cstdint>
#include <vector>

struct GfxTexture;

// A glow (11, 11; class word 715): halo sprites in the particle geometry of
// the node, attenuated by the angle between the viewer and each glow's
// normal and flickering at random, with one engine entity per glow point
// for the remastered look. Its effect key is the node's name with number 0.
//
// Node flags: bit 6 attenuate by the viewing angle; 7 one normal per point
// (else one glow facing along the node's world x axis); 8 scale the size, 9
// the alpha by the attenuation; 10 rotation from the attenuation; 11 points
// and normals in the node's space, transformed every frame; 12 random
// flicker of alpha and size; 13 one jitter factor for both axes.
//
// Record (every kind): the node record, point count (4), size (4), colour
// (4), the points (12 each) and with bit 7 their normals (12 each), the
// texture (a named reference), size jitter chance and amount, alpha
// flicker chance (4 each), alpha flicker base and range (1 each). A point
// count larger than the record holds fails the load.
class CGlowNodeFx : public INodeFx
{
public:
    static constexpr int ClassId = 11;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t FlagViewDependent = 1u << 6;
    static constexpr std::uint16_t FlagPerPointNormals = 1u << 7;
    static constexpr std::uint16_t FlagScaleSize = 1u << 8;
    static constexpr std::uint16_t FlagScaleAlpha = 1u << 9;
    static constexpr std::uint16_t FlagRotate = 1u << 10;
    static constexpr std::uint16_t FlagNodeSpace = 1u << 11;
    static constexpr std::uint16_t FlagFlicker = 1u << 12;
    static constexpr std::uint16_t FlagOneJitterFactor = 1u << 13;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || INodeFx::IsKindOf(a_uClassWord);
    }
    // The points go, the engine effects are restarted (when running) and
    // released, then the node's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The node's, then the sprites' shared values, positions and colours.
    int Prepare(int a_iKind) override;
    // The node's traversal, then (drawn, or forced, and enabled) the engine
    // effects started and the sprites attenuated and flickered; a glow no
    // longer drawn restarts its engine effects once.
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;

    // Point i of the bound entity, facing its world normal when that has
    // unit length (identity axes otherwise); the node's world matrix for an
    // entity that is not bound.
    GfxMatrix GetFxTransform(const KFxEntity* a_pEntity) override;
    bool UsesEngineFx() const override { return true; }
    const char* GetFxName() const override { return GetName(); }
    std::uint32_t GetFxNumber() const override { return 0; }
    // Binds entities up to point i (at the node's world position, facing its
    // world at axis) and activates entity i.
    virtual void StartFx(std::uint32_t a_uPoint);

    std::uint32_t GetPointCount() const { return std::uint32_t(m_vPoints.size()); }
    const std::vector<GfxVector3>& GetPoints() const { return m_vPoints; }
    GfxTexture* GetTexture() const { return m_pTexture; }
    bool IsRunning() const { return m_bRunning; }

    float m_fSize = 1.0f;
    GfxRGBA m_oColour{255, 255, 255, 255};
    float m_fSizeJitterChance = 1.0f;
    float m_fSizeJitter = 0.0f;
    float m_fFlickerChance = 1.0f;
    std::uint8_t m_uFlickerBase = 0;
    std::uint8_t m_uFlickerRange = 0;
    // Gameplay's switches: update even when not drawn; everything.
    bool m_bForced = false;
    bool m_bEnabled = true;

private:
    void UpdatePerPointSprites(const GfxVector3& a_rEye);
    void UpdateSingleSprite(const GfxVector3& a_rEye);
    // The size jitter applied to a size pair.
    void JitterSize(float* a_pSize) const;
    // Replacing form: the flicker alpha, or the source alpha when no flicker
    // is drawn.
    std::uint8_t FlickerAlpha(std::uint8_t a_uSource) const;
    // Lowering form: a sprite's alpha lowered by a flicker, or kept.
    std::uint8_t LowerAlpha(std::uint8_t a_uCurrent) const;

    std::vector<GfxVector3> m_vPoints;
    std::vector<GfxVector3> m_vNormals;
    std::vector<GfxVector3> m_vWorldNormals;
    std::vector<GfxVector3> m_vWorldPoints;
    GfxTexture* m_pTexture = nullptr;
    bool m_bRunning = false;
};
