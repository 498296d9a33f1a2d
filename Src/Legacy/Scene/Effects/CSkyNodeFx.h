#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/INodeFx.h"

#include <cstdint>

// What the sky reads of the camera each frame: the axes and position of the
// view node's own matrix, the main camera's far distance and view window
// (half extents at distance 1).
struct CSSkyView
{
    GfxVector3 m_vRight{1.0f, 0.0f, 0.0f};
    GfxVector3 m_vUp{0.0f, 1.0f, 0.0f};
    GfxVector3 m_vAt{0.0f, 0.0f, 1.0f};
    GfxVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    float m_fFar = 1.0f;
    float m_fWindowX = 1.0f;
    float m_fWindowY = 1.0f;
};
// The screen's view (false while no screen is open).
bool KSkySceneView(CSSkyView& a_rView);

// The two values cinematics give the sky: for each a target, a current
// value, a blend switch (1.0: blending toward the target) and a default;
// the blend speeds and a step counter, and the effect's own flags (0x4
// active). The sky's drawing does not read them.
struct CSSkyCinematicValues
{
    static constexpr std::uint8_t FlagActive = 0x4;
    float m_afTarget[2] = {};
    float m_afCurrent[2] = {};
    float m_afBlend[2] = {};
    float m_afDefault[2] = {};
    float m_fBlendSpeed = 1.0f;
    float m_fSecondSpeed = 0.0f;
    float m_fThirdSpeed = 1.0f;
    std::uint16_t m_u16Steps = 0;
    std::uint8_t m_uFlags = 0;
};

// The legacy sky (11, 25; class word 1611): an n x n grid of vertices (the
// node's first geometry) laid across the camera's view, whose two texture
// layers follow the viewing direction and drift with the camera's turning,
// tilting, climbing and with time, through the two texture matrices it
// gives its material's texture-transform effect. It has no engine side.
//
// Flags (the node's): bit 6 the camera's up vector leaned most along x at
// the previous frame, bit 7 the vertex colours are to be written (once),
// bit 8 the grid always covers the whole view (no horizon clamp).
//
// A sky whose material has no texture-transform effect, whose grid size is
// below 2 or whose geometry holds fewer than n x n vertices is left as it
// is (nothing scrolls, no vertex is written).
//
// Level record: the node record, distance factor, drift speed, layer-2
// speed ratio, horizon height factor, a stored float (floats), the vertex
// colour (RGBA) and the grid size (byte).
class CSkyNodeFx : public INodeFx
{
public:
    static constexpr int ClassId = 25;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t FlagUpAlongX = 0x40;
    static constexpr std::uint16_t FlagWriteColours = 0x80;
    static constexpr std::uint16_t FlagWholeView = 0x100;

    ~CSkyNodeFx() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || INodeFx::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The texture matrices destroyed, the geometries forgotten, the
    // node's release.
    void Clear() override;
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    // Kind 0 reads the record (1; 0 when the file ends inside it); every
    // kind resets the scrolling state.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The node's preparation, then the material's texture-transform effect
    // takes the two matrices (layer 1 first).
    int Prepare(int a_iKind) override;
    // The layers scrolled for the screen's view (when one is open and the
    // node is not hidden), then the node's traversal.
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;

    // One frame of a_fStep seconds seen from the view.
    void ScrollLayers(const CSSkyView& a_rView, float a_fStep);

    // Whether the sky scrolls (see the class comment).
    bool IsUsable() const;
    const GfxMatrix* GetLayerMatrix(int a_iLayer) const { return m_apMatrices[a_iLayer & 1]; }
    float GetLayerU(int a_iLayer) const { return m_afU[a_iLayer & 1]; }
    float GetLayerV(int a_iLayer) const { return m_afV[a_iLayer & 1]; }
    std::uint8_t GetGridSize() const { return m_uGridSize; }

    float m_fDistanceFactor = 1.0f;
    float m_fDriftSpeed = 0.0f;
    float m_fLayerRatio = 1.0f;
    float m_fHorizonFactor = 0.0f;
    float m_fStoredValue = 0.0f;
    GfxRGBA m_oVertexColour{255, 255, 255, 255};
    float m_fSpeedMultiplier = 1.0f;
    // The intensity the level's sky life gives the sky (1 until it does).
    float m_fIntensity = 1.0f;
    CSSkyCinematicValues m_oCinematic;

private:
    void ResetScrolling();

    GfxMatrix* m_apMatrices[2] = {nullptr, nullptr};
    std::uint8_t m_uGridSize = 0;
    float m_afU[2] = {0.0f, 0.0f};
    float m_afV[2] = {0.0f, 0.0f};
    float m_afHeading[2] = {1.0f, 0.0f};
    float m_afTilt[2] = {1.0f, 0.0f};
    float m_fPreviousHeight = 0.0f;
    bool m_bHasTransform = false;
};
