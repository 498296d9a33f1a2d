#pragma once

#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>
#include <memory>

class CGround;
class CNode;
struct GfxMaterial;
struct GfxTexture;

// A texture that scrolls on the geometries of a node of its own: its matrix
// moves the second texture coordinate by the speed every frame. Record:
// flags (1; bit 0 disabled), the node (when enabled), a second object, the
// texture by name (one reference held), the speed and a second float.
struct KSWaterTextureAnimator
{
    static constexpr std::uint8_t FlagDisabled = 0x1;

    bool IsEnabled() const { return !(m_u8Flags & FlagDisabled); }
    // 1; 0 when the record is damaged.
    int Load(IKFile* a_pFile);
    void Save(IKFile* a_pFile) const;
    // Drops the texture.
    void Release();
    // The matrix becomes the texture transform of the first material of
    // every geometry of the node (enabled animators only).
    void Bind();
    // v += speed x dt, less 2 once it reaches 2.
    void Advance(float a_fStep);

    std::uint8_t m_u8Flags = FlagDisabled;
    CNode* m_pNode = nullptr;
    IKBaseClass* m_pAuxObject = nullptr;
    GfxTexture* m_pTexture = nullptr;
    GfxMatrix m_oMatrix{};
    float m_fSpeed = 0.0f;
    float m_fSecond = 0.0f;
};

// A water surface (2, 173; class words 11074, 2, 12): its two texture
// layers scroll or play as flip-books on the hook's node, the surface's
// transparency follows the viewing angle, and it sets the surface height of
// the water grounds the ground probe finds (the boats float on them). It is
// shown and animated only while the level's current sector index, modulo
// 32, is a bit of its sector mask. It has no save state and handles no
// message.
//
// Level record after the hook's: surface node, a second object, four floats
// (two kept, the speeds of layer A and of layer B relative to A), scroll
// direction, no-fresnel, the two layer modes (1 each), textures A and B (by
// name), layer B's ratio, a kept float, follow-height (1), three kept
// floats, a kept byte, the alpha bounds, the two flip-book grids (1 each),
// the water-ground count (4) and that many grounds, the sector mask (4),
// bind-layers (1) and two texture animators. A ground count the record
// cannot hold, or a reference of another kind, fails the load before
// anything is claimed.
class CKHkWater : public IKHook
{
public:
    static constexpr int ClassId = 173;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // Layer modes.
    static constexpr std::uint8_t ModeScroll = 0;
    static constexpr std::uint8_t ModeFlipBook = 1;

    CKHkWater();
    ~CKHkWater() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Frees the ground list and drops the textures of both layers and both
    // animators.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the hook's check; with bind-layers 1 the layer matrices go into
    // the texture-transform effect of the first material of the hook's
    // node; then each enabled animator binds its matrix.
    int Prepare(int a_iKind) override;

    GfxMatrix* GetLayerAMatrix() { return &m_oLayerAMatrix; }
    GfxMatrix* GetLayerBMatrix() { return &m_oLayerBMatrix; }

    CNode* m_pSurfaceNode = nullptr;
    IKBaseClass* m_pAuxObject2 = nullptr;
    float m_fParam0 = 0.0f;
    float m_fParam1 = 0.0f;
    float m_fLayerASpeed = 0.0f;
    float m_fLayerBSpeed = 0.0f;
    GfxTexture* m_pTextureA = nullptr;
    GfxTexture* m_pTextureB = nullptr;
    float m_fLayerBRatio = 0.0f;
    float m_fParam2 = 0.0f;
    float m_fParam3 = 0.0f;
    float m_fParam4 = 0.0f;
    float m_fParam5 = 0.0f;
    std::unique_ptr<CGround*[]> m_apWaterGrounds;
    std::uint32_t m_u32WaterGroundCount = 0;
    std::uint8_t m_bNoFresnel = 0;
    std::uint8_t m_u8LayerAMode = 0;
    std::uint8_t m_u8LayerBMode = 0;
    std::uint8_t m_u8ScrollDirection = 0;
    std::uint8_t m_u8Reserved = 0;
    std::uint8_t m_u8AlphaMin = 0;
    std::uint8_t m_u8AlphaMax = 255;
    std::uint8_t m_u8LayerACols = 1;
    std::uint8_t m_u8LayerARows = 1;
    std::uint8_t m_u8LayerBCols = 1;
    std::uint8_t m_u8LayerBRows = 1;
    std::uint32_t m_u32SectorMask = 0;
    std::uint8_t m_bFollowHeight = 0;
    std::uint8_t m_bBindLayers = 0;
    KSWaterTextureAnimator m_oTextureAnimA;
    KSWaterTextureAnimator m_oTextureAnimB;

private:
    // The layers' texture matrices (identity at construction and at load).
    GfxMatrix m_oLayerAMatrix{};
    GfxMatrix m_oLayerBMatrix{};
};

// The water surface's life (3, 115; class words 7363, 3, 766, 1022, 12;
// group class 59). Kind 0 of DeclareSave also registers it for the save.
class CKHkWaterLife : public IKHookLife
{
public:
    static constexpr int ClassId = 115;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // A flip-book's frame lasts this long (in units of speed x time).
    static constexpr float FlipPeriod = 0.01f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 59; }
    // The hook's DeclareSave with the same kind; kind 0 also registers the
    // life with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // Kind 0: the life's record. Every kind: counters, timer and height
    // offset 0, the parameter rate from the hook.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the base check, and the hook must be a water surface.
    int Prepare(int a_iKind) override;
    // The base height becomes the surface node's height.
    void Start() override;
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    // One frame of the surface (see the class comment of CKHkWater).
    void Update(IKTime* a_pTime) override;
    // The same frame with the time step given.
    void Step(float a_fStep);

    float m_fHeightOffset = 0.0f;
    float m_fParamRate = 0.0f;
    float m_fBaseHeight = 0.0f;
    float m_fFlipTimer = 0.0f;
    std::uint8_t m_u8FlipCol = 0;
    std::uint8_t m_u8FlipRow = 0;

private:
    // One flip-book step of a layer on the shared counters: the translation
    // from the counters before the advance.
    void FlipLayer(GfxMatrix& a_rMatrix, float a_fGrowth, std::uint8_t a_u8Cols, std::uint8_t a_u8Rows);
};

// A water fall (2, 185; class words 11842, 2, 12): the texture of every
// geometry under its node scrolls down, a second layer too when bit 0 of
// the hook's flags is set. Record after the hook's: the fall node, the
// speeds of layers A and B; Save (kind 0) writes the hook's record and them.
class CKHkWaterFall : public IKHook
{
public:
    static constexpr int ClassId = 185;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagSecondLayer = 0x1;

    CKHkWaterFall();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the hook's check; then every geometry of every node from the
    // fall node (any scene leaf) down takes layer A's matrix as its first material's texture
    // transform and, with flag bit 0, layer B's as the second (else none).
    int Prepare(int a_iKind) override;

    GfxMatrix* GetLayerAMatrix() { return &m_oLayerAMatrix; }
    GfxMatrix* GetLayerBMatrix() { return &m_oLayerBMatrix; }

    CSGLeaf* m_pFallNode = nullptr;
    float m_fLayerASpeed = 0.0f;
    float m_fLayerBSpeed = 0.0f;

private:
    GfxMatrix m_oLayerAMatrix{};
    GfxMatrix m_oLayerBMatrix{};
};

// The water fall's life (3, 125; class words 8003, 3, 766, 1022, 12; group
// class 59): registers for the save at every kind, then the hook's
// DeclareSave.
class CKHkWaterFallLife : public IKHookLife
{
public:
    static constexpr int ClassId = 125;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 59; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    // Kind 0: the base check, and the hook must be a water fall.
    int Prepare(int a_iKind) override;
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    // Layer A's v += speed A x dt, layer B's (flag bit 0) by speed B, each
    // wrapped into -1..1.
    void Update(IKTime* a_pTime) override;
    void Step(float a_fStep);
};

// The texture-coordinate offset of a matrix (the position row's x and y),
// and setting it (the matrix is then no longer the identity).
void KWaterSetTranslation(GfxMatrix& a_rMatrix, float a_fU, float a_fV);
// A layer offset brought into -1..1 by one turn of the texture.
float KWaterWrap(float a_fOffset);
// The first material of a node's first geometry, or null.
GfxMaterial* KWaterFirstMaterial(const CNode* a_pNode);
