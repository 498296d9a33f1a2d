#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"

#include <cstdint>

struct GfxTexture;

// What the owner of an electric arc gives it (read every frame while it
// plays).
//
// Flags: bits 0-1 the path kind (0 fixed segment point 1 to point 2, 1 a
// drop from point 1 down to -radius, 2 none: the arcs keep their sprites,
// 3 a shape about the centre), bits 2-4 the shape of kind 3 (0 disc, 1
// cone, 2 cylinder, 3 sphere, 4 two rails; 5-7 none), bit 5 the frames
// advance with time (else each restart draws one), bit 6 the texture wraps
// in u and v, bit 7 the width is a percentage of the arc's length.
struct CSElectricArcFxParams
{
    static constexpr int PathKindMask = 0x3;
    static constexpr int ShapeShift = 2;
    static constexpr int ShapeMask = 0x7;
    static constexpr std::uint8_t FlagTimedFrames = 0x20;
    static constexpr std::uint8_t FlagWrapTexture = 0x40;
    static constexpr std::uint8_t FlagRelativeWidth = 0x80;

    GfxTexture* m_pTexture = nullptr;
    float m_fDuration = 0.0f;
    float m_fWidth = 1.0f;
    float m_fRadius = 1.0f;
    float m_fFramePeriod = 0.0f;
    std::uint32_t m_uUnused = 0;
    float m_afAxis[3] = {0.0f, 1.0f, 0.0f};
    float m_fHeight = 0.0f;
    float m_afPoint1[3] = {};
    float m_afPoint2[3] = {};
    std::uint8_t m_uAlphaReset = 255;
    std::uint8_t m_uAlphaThreshold = 0;
    std::uint8_t m_uAlphaDecrement = 0;
    std::uint8_t m_uArcCount = 0;
    std::uint8_t m_uRed = 255;
    std::uint8_t m_uGreen = 255;
    std::uint8_t m_uBlue = 255;
    std::uint8_t m_uUnusedByte = 0;
    std::uint8_t m_uFrameCount = 1;
    std::uint8_t m_uFlags = 0;
    float m_afCentre[3] = {};
    float m_afVelocity[3] = {};
};

// Crackling electric arcs (12, 89; class word 5708): up to 30 sprites of
// the node's particle geometry (matrices, colours, texture rectangles),
// each stretched between two end points and turned toward the camera. An
// arc fades by its decrement each frame and, once below the threshold,
// comes back at full alpha between new end points. Plays until its
// duration is over, then stops itself (also without a parameter record).
//
// Record: the node (an object reference).
class CKElectricArcNodeFx : public IKNodeFx
{
public:
    static constexpr int ClassId = 89;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MaxArcs = 30;

    struct SArc
    {
        GfxVector3 m_vA{0.0f, 0.0f, 0.0f};
        GfxVector3 m_vB{0.0f, 0.0f, 0.0f};
        float m_fLength = 0.0f;
        std::uint8_t m_uFrame = 0;
        std::uint8_t m_uAlpha = 0;
        std::uint8_t m_uRestart = 0;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNodeFx::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    // The sprite set-up of the node's particle geometry. 1.
    int Prepare(int a_iKind) override;
    // Playing, the engine effect activated, the owner's texture installed,
    // every arc to restart with a random frame and alpha, shown.
    void Start() override;
    void Update(IKTime* a_pTime) override;
    // Idle, the engine effect restarted, hidden.
    void Stop() override;

    // Places arc a_iArc (its end points by the path kind, then the sprite's
    // matrix); kind 2 and shapes 5-7 leave the matrix as it is.
    void PlaceArc(GfxMatrix& a_rMatrix, int a_iArc);

    const CSElectricArcFxParams* GetArcParams() const { return static_cast<const CSElectricArcFxParams*>(m_pParams); }
    const SArc& GetArc(int a_iArc) const { return m_aArcs[a_iArc]; }
    float GetElapsed() const { return m_fElapsed; }
    // The arcs played: the record's count bounded by 30 and by the
    // geometry's capacity.
    int GetArcCount() const;

private:
    SArc m_aArcs[MaxArcs];
    float m_fElapsed = 0.0f;
    float m_fFrameTimer = 0.0f;
};
