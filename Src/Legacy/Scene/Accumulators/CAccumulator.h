#pragma once

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

class CCloneManager;
class CGeometry;
class CRenderer;

// The legacy renderer's draw lists. Each collects geometries (through their
// draw link and sort key, no allocation) that are drawn with one set of
// render states and draws them, through each atomic's render callback, when
// flushed. The renderer takes the program's fourteen accumulators in a fixed
// table at open (KSceneAccumulatorTable) and resets them; a geometry's
// draw-list index is a position in that table.
//
// Render states go through the graphics device's render-state entry
// (numbers: 6 depth test, 8 depth write, 7 shading, 20 culling, 10 source
// blend, 11 destination blend, 14 fog enable).
class CAccumulator
{
public:
    static constexpr int StateDepthTest = 6;
    static constexpr int StateDepthWrite = 8;
    static constexpr int StateShading = 7;
    static constexpr int StateCulling = 20;
    static constexpr int StateSourceBlend = 10;
    static constexpr int StateDestinationBlend = 11;
    static constexpr int StateFog = 14;

    CAccumulator() = default;
    virtual ~CAccumulator() = default;
    CAccumulator(const CAccumulator&) = delete;
    CAccumulator& operator=(const CAccumulator&) = delete;

    // Pushes the geometry on the head: the last added is drawn first.
    virtual void Add(CGeometry* a_pGeometry);
    virtual void ApplyRenderStates();
    // Applies the render states, draws the list from the head, empties it.
    virtual void Flush();
    // Empties the list and takes what the class needs from the renderer.
    virtual void Reset(CRenderer* a_pRenderer);
    // Empties the list without drawing.
    virtual void Clear();

    void SetFlag(bool a_bOn) { m_uFlags = a_bOn ? m_uFlags | 1u : m_uFlags & ~1u; }
    std::uint32_t GetFlags() const { return m_uFlags; }
    CGeometry* GetHead() const { return m_pHead; }

protected:
    // Draws a list from its head and empties it; with blend switching, the
    // blend states follow each geometry's blend mode (flags bits 4-5).
    static void DrawList(CGeometry*& a_rpHead, bool a_bBlendSwitching, int& a_rPreviousMode);
    static void DrawGeometry(CGeometry* a_pGeometry);
    // The squared distance from the camera position to the geometry's world
    // bounding sphere centre as last computed (0 without a camera or atomic).
    static float SquaredDistance(const GfxVector3* a_pCamera, const CGeometry* a_pGeometry);
    // The camera position of the renderer's main camera (null without one).
    static const GfxVector3* CameraPosition(CRenderer* a_pRenderer);

    CGeometry* m_pHead = nullptr;
    std::uint32_t m_uFlags = 0;
};

// Back to front by the squared distance to the camera, blend states per
// blend mode; no depth writes.
class CFullAlphaAccumulator : public CAccumulator
{
public:
    void Add(CGeometry* a_pGeometry) override;
    void ApplyRenderStates() override;
    void Flush() override;
    void Reset(CRenderer* a_pRenderer) override;

protected:
    const GfxVector3* m_pCamera = nullptr;
};

// Depth-sorted transparency in 50 buckets of the squared distance over the
// squared far distance, sorted inside a bucket, drawn from the farthest.
class CAlphaAccumulator : public CAccumulator
{
public:
    static constexpr int Buckets = 50;

    void Add(CGeometry* a_pGeometry) override;
    void Flush() override;
    void Reset(CRenderer* a_pRenderer) override;
    void Clear() override;

    CGeometry* GetBucket(int a_iBucket) const { return a_iBucket >= 0 && a_iBucket < Buckets ? m_apBuckets[a_iBucket] : nullptr; }
    // The bucket of a squared distance.
    int BucketOf(float a_fKey) const;

protected:
    void UpdateFactor();

    const GfxVector3* m_pCamera = nullptr;
    CGeometry* m_apBuckets[Buckets] = {};
    const float* m_pFar = nullptr;
    float m_fFactor = 0.0f;
};

// Particles: flat shading, no culling, fog off while they are drawn.
class CParticleAccumulator : public CAccumulator
{
public:
    void ApplyRenderStates() override;
    void Flush() override;
};

// Shadows: no depth writes, front faces culled.
class CShadowAccumulator : public CAccumulator
{
public:
    void ApplyRenderStates() override;
};

// The clone manager's instances, settled for drawing in one batch; nothing
// is queued one by one.
class CCloneAccumulator : public CAccumulator
{
public:
    void Add(CGeometry*) override {}
    void ApplyRenderStates() override;
    void Flush() override;
    void Reset(CRenderer* a_pRenderer) override;

protected:
    CCloneManager* m_pClones = nullptr;
};

// The renderer's table of the fourteen accumulators, in its fixed order.
inline constexpr int KSceneAccumulatorCount = 14;
CAccumulator* const* KSceneAccumulatorTable();
