#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/INodeFx.h"

#include <array>
#include <cstdint>
#include <vector>

struct GfxTexture;
struct GfxParticleTank;

// A fog box (11, 26; class word 1675): boxes of drifting sprites (mist,
// dust, embers, bubbles) in the particle geometry of the node, each box with
// its own matrix and the same number of sprites, each sprite wandering to
// targets and through a small palette; boxes outside the view are skipped.
// One engine entity is bound per box. Its effect key is its own name with
// number 0.
//
// Distributions: 0 wander, 1 circle, 2 grid, 3 rise (an intensity fades the
// sprites in and out); other values place nothing and animate as 0.
//
// Node flags: bit 6 animate the texture frames; 7 the box matrices are in
// the node's space; 8 pack the sprites of visible boxes at the front and
// draw only those.
//
// Level record (kind 0; other kinds: the node record alone): see Load. The
// box count may not pass the matrices stored, the sprite count must be the
// boxes times the sprites per box, and the counts of sprite records,
// matrices, texture rectangles (at most 72) and palette entries (at most 8,
// 1 to 8 in use) must fit the record; a name of 150 characters or more
// fails it too.
class CFogBoxNodeFx : public INodeFx
{
public:
    static constexpr int ClassId = 26;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t FlagAnimateTexture = 1u << 6;
    static constexpr std::uint16_t FlagNodeSpace = 1u << 7;
    static constexpr std::uint16_t FlagPack = 1u << 8;
    static constexpr int MessageFamily = 26;
    static constexpr std::uint32_t TexRectCapacity = 72;
    static constexpr std::uint32_t SequenceLength = 36;
    static constexpr std::uint32_t PaletteCapacity = 8;
    static constexpr std::uint8_t Wander = 0;
    static constexpr std::uint8_t Circle = 1;
    static constexpr std::uint8_t Grid = 2;
    static constexpr std::uint8_t Rise = 3;

    struct SPaletteEntry
    {
        float m_fDuration = 1.0f;
        float m_fJitter = 0.0f;
        GfxRGBA m_oA{255, 255, 255, 255};
        GfxRGBA m_oB{255, 255, 255, 255};
    };
    struct SSpriteColour
    {
        GfxRGBA m_oTarget{255, 255, 255, 255};
        GfxRGBA m_oCurrent{255, 255, 255, 255};
        float m_fSpeed = 0.0f;
        float m_fFraction = 0.0f;
        std::uint32_t m_uPalette = 0;
    };
    struct SSprite
    {
        GfxVector3 m_vTarget{};
        GfxVector3 m_vPosition{};
        float m_fSpeed = 0.0f;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || INodeFx::IsKindOf(a_uClassWord);
    }
    // The sprites and boxes go, the engine effects clear their particles at
    // once and are released, then the node's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Family 26, code 0: fade in to the maximum intensity at 1.0 a second;
    // code 1: fade out. 0 for those, 1 for any other message.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: the fields as Load reads them (72 texture rectangles, 8
    // palette entries). 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The node's, the bounding radius, the geometry set up (never culled,
    // blend mode, sprite size, whole texture, white, the texture), the
    // colours and the sprites placed.
    int Prepare(int a_iKind) override;
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;

    // The matrix of the bound entity's box; the node's world matrix for an
    // entity that is not bound.
    GfxMatrix GetFxTransform(const KFxEntity* a_pEntity) override;
    bool UsesEngineFx() const override { return true; }
    const char* GetFxName() const override { return m_acFxName; }
    std::uint32_t GetFxNumber() const override { return 0; }
    // Binds one entity per box (at the box's position, facing its at axis)
    // and activates each.
    virtual void StartFx();

    void FadeIn(float a_fSpeed);
    void FadeOut(float a_fSpeed);

    // Palette picks for a sprite from entry k: the current colour drawn in
    // k and the target in the next entry, or (next) the target alone.
    void PickColours(SSpriteColour& a_rSprite, std::uint32_t a_uEntry) const;
    void PickNextColour(SSpriteColour& a_rSprite, std::uint32_t a_uEntry) const;
    static void StepColour(SSpriteColour& a_rSprite, float a_fStep);
    static void StepSprite(SSprite& a_rSprite, float a_fStep);
    void PlaceSprites();
    void InitColours();
    void NextTextureFrame();

    std::uint8_t GetDistribution() const { return m_uDistribution; }
    std::uint32_t GetSpritesPerBox() const { return m_uPerBox; }
    std::uint32_t GetPaletteUsed() const { return m_uPaletteUsed; }
    std::uint32_t GetBoxCount() const { return m_uBoxCount; }
    const GfxMatrix& GetBoxMatrix(std::uint32_t a_uBox) const { return m_vMatrices[a_uBox]; }
    std::uint32_t GetSpriteCount() const { return m_uSpriteCount; }
    const std::vector<SSprite>& GetSprites() const { return m_vSprites; }
    std::vector<SSpriteColour>& GetSpriteColours() { return m_vColours; }
    std::uint32_t GetVisibleBoxes() const { return m_uVisibleBoxes; }
    std::uint32_t GetSpritesDrawn() const { return m_uSpritesDrawn; }
    float GetRadius() const { return m_fRadius; }
    float GetIntensity() const { return m_fIntensity; }
    float GetTargetIntensity() const { return m_fTargetIntensity; }
    GfxTexture* GetTexture() const { return m_pTexture; }

    std::uint8_t m_uBlend = 0;
    std::array<std::uint8_t, 3> m_auGrid{};
    float m_fStoredFloat = 0.0f;
    GfxVector3 m_vExtent{};
    float m_afSpriteSize[2] = {1.0f, 1.0f};
    float m_fNextFrame = -1.0f;
    float m_fFramePeriod = 0.0f;
    std::array<std::array<float, 2>, TexRectCapacity> m_aTexRects{};
    std::array<std::uint8_t, SequenceLength> m_auSequence{};
    std::uint8_t m_uFrame = 0;
    std::uint8_t m_uColumns = 0;
    std::uint8_t m_uRows = 0;
    std::array<SPaletteEntry, PaletteCapacity> m_aPalette{};
    float m_fSpeedBase = 0.0f;
    float m_fSpeedJitter = 0.0f;
    std::array<std::uint32_t, 2> m_auStored{};
    float m_fRotationSpeed = 0.0f;
    float m_fMaxIntensity = 1.0f;
    float m_fTargetIntensity = 0.0f;
    float m_fIntensitySpeed = 0.0f;
    float m_fIntensity = 0.0f;

private:
    // The colour of a sprite for this frame (the palette walk of the
    // wandering distributions).
    void WalkPalette(SSpriteColour& a_rSprite, float a_fStep) const;
    GfxRGBA DrawColour(std::uint32_t a_uEntry) const;
    float PickSpeed(const GfxRGBA& a_rFrom, const GfxRGBA& a_rTo, std::uint32_t a_uEntry) const;
    GfxParticleTank* Tank() const;

    // The layout the sprite arrays were read for.
    std::uint8_t m_uDistribution = 0;
    std::uint32_t m_uPerBox = 0;
    std::uint32_t m_uPaletteUsed = 1;
    std::uint32_t m_uBoxCount = 0;
    std::vector<GfxMatrix> m_vMatrices;
    std::vector<std::uint32_t> m_vBoxWords;
    GfxTexture* m_pTexture = nullptr;
    std::uint32_t m_uSpriteCount = 0;
    float m_fRadius = 0.0f;
    std::vector<SSpriteColour> m_vColours;
    std::vector<SSprite> m_vSprites;
    std::vector<float> m_vAngles;
    std::vector<float> m_vAngularSpeeds;
    float m_fFrameStep = 0.0f;
    std::uint32_t m_uVisibleBoxes = 0;
    std::uint32_t m_uSpritesDrawn = 0;
    char m_acFxName[FxNameCapacity] = {};
};
