#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

// The 2D toolkit's one global context: the camera it draws for, a stack of
// 32 current matrices, the device matrix that maps the caller's 2D window
// onto the camera's view, the layer depth at which 2D geometry sits in front
// of a perspective camera and the flatness (in pixels) that bounds curve
// flattening.
//
// With identity matrices user (0, 0) is the view's bottom-left corner, x grows
// to the right, y upwards, and one user unit is the shorter view extent.
// Matrices come from the matrix module: the toolkit is opened only while the
// graphics engine is started. The context is global and unguarded: only the
// thread that renders the legacy scene uses it.
//
// The camera's begin-update callback is left as it is: forwarding it through
// the toolkit would add no behaviour and, with one saved callback for the
// whole context, would hand a second camera to the first one's callback.

struct GfxCamera;
struct Gfx2dPath;

inline constexpr std::int32_t Gfx2dMatrixStackSize = 32;
inline constexpr std::int32_t Gfx2dStripIndexCount = 256;

struct Gfx2dContext
{
    GfxCamera* m_pCamera;
    float m_fRasterWidth, m_fRasterHeight;
    float m_fViewWidth, m_fViewHeight;
    GfxMatrix* m_apStack[Gfx2dMatrixStackSize];
    std::int32_t m_iTop;
    GfxMatrix m_oDevice;
    float m_fWindowX, m_fWindowY, m_fWindowWidth, m_fWindowHeight;
    float m_fLayerDepth;
    float m_fFlatness;
    std::int32_t m_iCurveDepth;
    GfxMatrix m_oView;
    GfxMatrix m_oInverseView;
    std::int32_t m_iViewValid;
    GfxMatrix m_oCombined;
    float m_fTolerance;
    std::int32_t m_iToleranceValid;
    Gfx2dPath* m_pScratchPath;
    void* m_pVertexBatch; // 256 immediate vertices of 36 bytes (the brush pools)
    std::uint16_t m_auStripIndices[Gfx2dStripIndexCount];
    std::int32_t m_iOpen;
};

// The context record (for the toolkit's own Parts and for tests).
Gfx2dContext* Gfx2dGetContext();

int Gfx2dOpen(GfxCamera* a_pCamera);
int Gfx2dClose();
int Gfx2dContextReset();
GfxCamera* Gfx2dGetCamera();
// 0 when the camera is null or has no raster (nothing changes).
int Gfx2dSetCamera(GfxCamera* a_pCamera);
int Gfx2dSetLayerDepth(float a_fDepth);
float Gfx2dGetLayerDepth();
int Gfx2dSetFlatness(float a_fPixels);
float Gfx2dGetFlatness();
std::int32_t Gfx2dGetCurveDepth();
float Gfx2dGetTolerance();
int Gfx2dSetWindow(float a_fX, float a_fY, float a_fWidth, float a_fHeight);
int Gfx2dGetWindow(float* a_pfX, float* a_pfY, float* a_pfWidth, float* a_pfHeight);
int Gfx2dGetViewVectors(GfxVector2* a_pXStep, GfxVector2* a_pYStep, GfxVector2* a_pCorner);
int Gfx2dPush();
int Gfx2dPushMatrix(const GfxMatrix* a_pMatrix);
// Pushes given x current (the given matrix applied first), or a copy for null.
int Gfx2dPushMultiply(const GfxMatrix* a_pMatrix);
int Gfx2dPop();
int Gfx2dIdentity();
int Gfx2dTranslate(float a_fX, float a_fY);
int Gfx2dScale(float a_fX, float a_fY);
int Gfx2dRotate(float a_fDegrees);
GfxMatrix* Gfx2dGetCurrentMatrix();
// 2D user space to world: the view matrix followed by the camera frame's
// world matrix. Null while the toolkit is closed.
GfxMatrix* Gfx2dGetViewMatrix();
// Camera space to user space.
GfxMatrix* Gfx2dGetInverseViewMatrix();
int Gfx2dIsMirrored();
int Gfx2dIsRectVisible(float a_fX, float a_fY, float a_fWidth, float a_fHeight);
int Gfx2dResetDrawFlag();
// The depth at which the view is taken: 1 for a parallel camera, else the
// layer depth.
float Gfx2dGetViewDepth();
// The current matrix, the device matrix or the camera changed.
void Gfx2dInvalidateView();
