/*
 * Keeps the single state of the 2D toolkit: a matrix stack, a device matrix for the window, the
 * camera sizes, and a view matrix and curve tolerance worked out from them on demand. Gfx2dOpen
 * has to succeed first, and it brings up the other toolkit modules in a fixed order that
 * Gfx2dClose reverses. Changes to matrices, camera or depth only mark the cached results stale,
 * and the next query rebuilds them. Points pass through the current matrix, then the device
 * matrix, then a scale and shift into the camera's view.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimToolkit.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <algorithm>
#include <cstring>

namespace
{
Gfx2dContext s_oGfx2dContext{};

void Gfx2dCtxInvalidateTolerance()
{
    s_oGfx2dContext.m_iToleranceValid = 0;
}

// The tolerance is measured through the inverse view, so a matrix change makes both caches stale.
void Gfx2dCtxMatrixChanged()
{
    Gfx2dInvalidateView();
    Gfx2dCtxInvalidateTolerance();
}

GfxVector3 Gfx2dCtxAdd(const GfxVector3& a, const GfxVector3& b, float s)
{
    return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s};
}

void Gfx2dCtxScaleVector(GfxVector3& a_rV, float s)
{
    a_rV.x *= s;
    a_rV.y *= s;
    a_rV.z *= s;
}

// The top slot's matrix, created the first time the stack reaches it.
GfxMatrix* Gfx2dCtxSlot(std::int32_t a_iTop)
{
    // Held by reference so that a new matrix is stored in the stack itself. Pops leave the
    // matrices in place for the next push, and Gfx2dClose destroys them.
    GfxMatrix*& rpMatrix = s_oGfx2dContext.m_apStack[a_iTop];
    if (!rpMatrix)
        rpMatrix = GfxMatrixCreate();
    return rpMatrix;
}

// Needs an open context and a free level. The top moves only once the slot exists and is filled,
// so a failed push leaves the stack as it was. Marking the caches stale is left to the caller.
int Gfx2dCtxPushValue(const GfxMatrix& a_rMatrix)
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (!c.m_iOpen || c.m_iTop >= Gfx2dMatrixStackSize - 1)
        return 0;
    GfxMatrix* pSlot = Gfx2dCtxSlot(c.m_iTop + 1);
    if (!pSlot)
        return 0;
    *pSlot = a_rMatrix;
    ++c.m_iTop;
    return 1;
}

// Rebuilds the view and its inverse if they are stale. The context must be open, since the current
// matrix is used without a test; the callers here check that.
GfxMatrix* Gfx2dCtxUpdateView()
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (c.m_iViewValid)
        return &c.m_oView;
    const float fDepth = Gfx2dGetViewDepth();
    GfxMatrix m;
    GfxMatrixMultiply(&m, Gfx2dGetCurrentMatrix(), &c.m_oDevice);
    // One scale for both axes keeps shapes undistorted; the smaller view side becomes one unit.
    const float s = std::min(c.m_fViewWidth, c.m_fViewHeight);
    for (GfxVector3* pRow : {&m.m_vRight, &m.m_vUp, &m.m_vAt, &m.m_vPos})
    {
        // With identity matrices, depth 1 and a view 2 wide and 1 high, the scale is 1: point (0,
        // 0) lands on (1, -0.5) and (2, 1) on (-1, 0.5), so x runs against the camera's x axis.
        pRow->x *= -s * fDepth;
        pRow->y *= s * fDepth;
    }
    m.m_vPos.x += 0.5f * c.m_fViewWidth * fDepth;
    m.m_vPos.y -= 0.5f * c.m_fViewHeight * fDepth;
    // The rows were scaled and flipped by hand, so type flags left by the multiply no longer
    // describe them and could mislead the inversion.
    m.m_uFlags &= ~GfxMatrixTypeMask;
    c.m_oView = m;
    GfxMatrixInvert(&c.m_oInverseView, &c.m_oView);
    c.m_iViewValid = 1;
    return &c.m_oView;
}
} // namespace

Gfx2dContext* Gfx2dGetContext()
{
    return &s_oGfx2dContext;
}

// Marks only the view stale; the tolerance keeps its own flag.
void Gfx2dInvalidateView()
{
    s_oGfx2dContext.m_iViewValid = 0;
}

int Gfx2dOpen(GfxCamera* a_pCamera)
{
    if (s_oGfx2dContext.m_iOpen || GfxEngineGetState() != GfxEngineStateStarted)
        return 0;
    // Has to come before the modules open, because Gfx2dBrushesOpen stores its vertex batch in
    // this structure.
    std::memset(&s_oGfx2dContext, 0, sizeof(s_oGfx2dContext));
    // Set early because Gfx2dContextReset and the cleanup through Gfx2dClose both do nothing on a
    // context that is not open.
    s_oGfx2dContext.m_iOpen = 1;
    if (!Gfx2dTriangulatorOpen() || !Gfx2dPathModuleOpen() || !Gfx2dBrushesOpen() || !Gfx2dFontsOpen() || !Gfx2dObjectsOpen()
        || !Gfx2dAnimToolkitOpen() || !Gfx2dContextReset())
    {
        Gfx2dClose();
        return 0;
    }
    s_oGfx2dContext.m_pScratchPath = Gfx2dGetScratchPath();
    // Stored after the reset, which clears the camera. The result of Gfx2dSetCamera is not looked
    // at, so opening succeeds even with a camera that has no frame buffer.
    s_oGfx2dContext.m_pCamera = a_pCamera;
    if (a_pCamera)
        Gfx2dSetCamera(a_pCamera);
    return 1;
}

int Gfx2dClose()
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (!c.m_iOpen)
        return 0;
    for (GfxMatrix*& rpMatrix : c.m_apStack)
    {
        if (rpMatrix)
            GfxMatrixDestroy(rpMatrix);
        rpMatrix = nullptr;
    }
    Gfx2dReleaseTriangleScratch();
    // Modules close in the reverse of their opening order, so that later ones go before those they
    // were opened after.
    Gfx2dAnimToolkitClose();
    Gfx2dObjectsClose();
    Gfx2dFontsClose();
    Gfx2dBrushesClose();
    Gfx2dPathModuleClose();
    c.m_pScratchPath = nullptr;
    Gfx2dTriangulatorClose();
    c.m_pCamera = nullptr;
    // Cleared last; until then the closing modules still see an open context.
    c.m_iOpen = 0;
    return 1;
}

// Puts the drawing state back to its defaults and drops the camera. Matrices above the bottom slot
// stay allocated, and the raster and view sizes keep their values until the next Gfx2dSetCamera.
int Gfx2dContextReset()
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (!c.m_iOpen)
        return 0;
    c.m_iTop = 0;
    GfxMatrix* pBottom = Gfx2dCtxSlot(0);
    if (!pBottom)
        return 0;
    GfxMatrixSetIdentity(pBottom);
    c.m_fFlatness = 0.5f;
    c.m_fLayerDepth = 1.0f;
    c.m_iCurveDepth = 7;
    c.m_iViewValid = 0;
    c.m_iToleranceValid = 0;
    GfxMatrixSetIdentity(&c.m_oDevice);
    // Index i simply names vertex i, so a strip can be drawn in the order its vertices were
    // written.
    for (std::int32_t i = 0; i < Gfx2dStripIndexCount; ++i)
        c.m_auStripIndices[i] = std::uint16_t(i);
    c.m_pCamera = nullptr;
    c.m_fWindowX = c.m_fWindowY = 0;
    c.m_fWindowWidth = c.m_fWindowHeight = 1;
    return 1;
}

GfxCamera* Gfx2dGetCamera()
{
    return s_oGfx2dContext.m_pCamera;
}

// Copies the sizes out of the camera, so a later change to its view window or frame buffer counts
// only after another call.
int Gfx2dSetCamera(GfxCamera* a_pCamera)
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (!a_pCamera || !a_pCamera->m_pFrameBuffer)
        return 0;
    c.m_pCamera = a_pCamera;
    c.m_fRasterWidth = float(a_pCamera->m_pFrameBuffer->m_iWidth);
    c.m_fRasterHeight = float(a_pCamera->m_pFrameBuffer->m_iHeight);
    // The view window holds half extents, hence the doubling.
    c.m_fViewWidth = 2 * a_pCamera->m_vViewWindow.x;
    c.m_fViewHeight = 2 * a_pCamera->m_vViewWindow.y;
    Gfx2dCtxMatrixChanged();
    c.m_fWindowX = c.m_fWindowY = 0;
    if (c.m_fViewWidth > c.m_fViewHeight)
    {
        // The shorter side is always 1: a view of 1.6 by 1.2 gives a window of about 1.333 by 1.
        c.m_fWindowWidth = c.m_fViewWidth / c.m_fViewHeight;
        c.m_fWindowHeight = 1;
    }
    else
    {
        c.m_fWindowWidth = 1;
        c.m_fWindowHeight = c.m_fViewWidth > 0 ? c.m_fViewHeight / c.m_fViewWidth : 1;
    }
    return 1;
}

int Gfx2dSetLayerDepth(float a_fDepth)
{
    // Written as a negated test so that NaN is refused along with zero and negative depths.
    if (!(a_fDepth > 0))
        return 0;
    s_oGfx2dContext.m_fLayerDepth = a_fDepth;
    Gfx2dInvalidateView();
    // The tolerance is taken at the layer depth as well.
    Gfx2dCtxInvalidateTolerance();
    return 1;
}

float Gfx2dGetLayerDepth()
{
    return s_oGfx2dContext.m_fLayerDepth;
}

int Gfx2dSetFlatness(float a_fPixels)
{
    if (!(a_fPixels > 0))
        return 0;
    s_oGfx2dContext.m_fFlatness = a_fPixels;
    Gfx2dCtxInvalidateTolerance();
    return 1;
}

float Gfx2dGetFlatness()
{
    return s_oGfx2dContext.m_fFlatness;
}

std::int32_t Gfx2dGetCurveDepth()
{
    return s_oGfx2dContext.m_iCurveDepth;
}

// Under parallel projection size does not change with distance, so the layer depth must not scale
// the view.
float Gfx2dGetViewDepth()
{
    const GfxCamera* pCamera = s_oGfx2dContext.m_pCamera;
    return pCamera && pCamera->m_iProjection == GfxProjectionParallel ? 1.0f : s_oGfx2dContext.m_fLayerDepth;
}

// Gives the square of the user space length that the flatness in pixels covers, so compare it with
// squared distances. It answers 0, without caching, while no raster width is known.
float Gfx2dGetTolerance()
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (c.m_iToleranceValid)
        return c.m_fTolerance;
    if (!c.m_iOpen || !(c.m_fRasterWidth > 0))
        return 0;
    Gfx2dCtxUpdateView();
    // For a view 2 wide on 640 pixels, at depth 1 and flatness 0.5, this is 2 / 640 * 0.5 =
    // 0.0015625.
    const GfxVector3 vCamera{c.m_fViewWidth / c.m_fRasterWidth * c.m_fLayerDepth * c.m_fFlatness, 0, 0};
    GfxVector3 vUser;
    GfxVector3TransformVectors(&vUser, &vCamera, 1, &c.m_oInverseView);
    c.m_fTolerance = vUser.x * vUser.x + vUser.y * vUser.y + vUser.z * vUser.z;
    c.m_iToleranceValid = 1;
    return c.m_fTolerance;
}

// Gives, in user space, the step of one pixel in x and in y and the corner where the window
// starts. Each output may be null.
int Gfx2dGetViewVectors(GfxVector2* a_pXStep, GfxVector2* a_pYStep, GfxVector2* a_pCorner)
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (!c.m_iOpen)
        return 0;
    Gfx2dCtxUpdateView();
    const float d = Gfx2dGetViewDepth();
    // Without a known raster size 1 is used, which avoids a division by zero.
    const float fRasterWidth = c.m_fRasterWidth > 0 ? c.m_fRasterWidth : 1;
    const float fRasterHeight = c.m_fRasterHeight > 0 ? c.m_fRasterHeight : 1;
    const GfxVector3 aSteps[2] = {{-(c.m_fViewWidth / fRasterWidth) * d, 0, 0}, {0, (c.m_fViewHeight / fRasterHeight) * d, 0}};
    const GfxVector3 vCorner{0.5f * c.m_fViewWidth * d, -0.5f * c.m_fViewHeight * d, 0};
    GfxVector3 aOut[3];
    // Steps are directions and must not pick up the translation; the corner is a position and
    // needs it.
    GfxVector3TransformVectors(aOut, aSteps, 2, &c.m_oInverseView);
    GfxVector3TransformPoints(aOut + 2, &vCorner, 1, &c.m_oInverseView);
    if (a_pXStep)
        *a_pXStep = {aOut[0].x, aOut[0].y};
    if (a_pYStep)
        *a_pYStep = {aOut[1].x, aOut[1].y};
    if (a_pCorner)
        *a_pCorner = {aOut[2].x, aOut[2].y};
    return 1;
}

// Builds the device matrix so that the given rectangle fills the camera's view. It needs a free
// stack level for its temporary push.
int Gfx2dSetWindow(float a_fX, float a_fY, float a_fWidth, float a_fHeight)
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (!c.m_iOpen)
        return 0;
    GfxMatrixSetIdentity(&c.m_oDevice);
    Gfx2dCtxMatrixChanged();
    if (!Gfx2dPush())
        return 0;
    // With stack and device matrix both identity, the vectors below describe the camera alone; the
    // pushed level protects the caller's matrix.
    Gfx2dIdentity();
    GfxVector2 vX, vY, vCorner;
    Gfx2dGetViewVectors(&vX, &vY, &vCorner);
    const float fRasterWidth = c.m_fRasterWidth > 0 ? c.m_fRasterWidth : 1;
    const float fRasterHeight = c.m_fRasterHeight > 0 ? c.m_fRasterHeight : 1;
    const float fScaleX = a_fWidth != 0 ? fRasterWidth / a_fWidth : 0;
    const float fScaleY = a_fHeight != 0 ? fRasterHeight / a_fHeight : 0;
    // Pixel step times raster size is the whole view, and dividing by the window size leaves one
    // window unit. A view 2 wide with a window 640 wide gives 0.003125.
    vX = {vX.x * fScaleX, vX.y * fScaleX};
    vY = {vY.x * fScaleY, vY.y * fScaleY};
    const float lx = GfxVector2Length(&vX);
    const float ly = GfxVector2Length(&vY);
    GfxMatrix& d = c.m_oDevice;
    // The corner is in units from before the scaling, so it is added first; the window origin is
    // in window units and is subtracted after the scaling.
    d.m_vPos = Gfx2dCtxAdd(Gfx2dCtxAdd(d.m_vPos, d.m_vRight, vCorner.x), d.m_vUp, vCorner.y);
    Gfx2dCtxScaleVector(d.m_vRight, lx);
    Gfx2dCtxScaleVector(d.m_vUp, ly);
    d.m_uFlags &= ~GfxMatrixTypeMask;
    d.m_vPos = Gfx2dCtxAdd(Gfx2dCtxAdd(d.m_vPos, d.m_vRight, -a_fX), d.m_vUp, -a_fY);
    c.m_fWindowX = a_fX;
    c.m_fWindowY = a_fY;
    c.m_fWindowWidth = a_fWidth;
    c.m_fWindowHeight = a_fHeight;
    Gfx2dPop();
    // The view cached during this call was built with the identity device matrix and must not be
    // used again.
    Gfx2dCtxMatrixChanged();
    return 1;
}

int Gfx2dGetWindow(float* a_pfX, float* a_pfY, float* a_pfWidth, float* a_pfHeight)
{
    const Gfx2dContext& c = s_oGfx2dContext;
    if (a_pfX)
        *a_pfX = c.m_fWindowX;
    if (a_pfY)
        *a_pfY = c.m_fWindowY;
    if (a_pfWidth)
        *a_pfWidth = c.m_fWindowWidth;
    if (a_pfHeight)
        *a_pfHeight = c.m_fWindowHeight;
    return 1;
}

int Gfx2dPush()
{
    const GfxMatrix* pCurrent = Gfx2dGetCurrentMatrix();
    // The copy equals the old top, so the cached view stays right and nothing is marked stale.
    return pCurrent ? Gfx2dCtxPushValue(*pCurrent) : 0;
}

int Gfx2dPushMatrix(const GfxMatrix* a_pMatrix)
{
    if (!a_pMatrix || !Gfx2dCtxPushValue(*a_pMatrix))
        return 0;
    Gfx2dCtxMatrixChanged();
    return 1;
}

int Gfx2dPushMultiply(const GfxMatrix* a_pMatrix)
{
    const GfxMatrix* pCurrent = Gfx2dGetCurrentMatrix();
    if (!pCurrent)
        return 0;
    if (!a_pMatrix)
        return Gfx2dCtxPushValue(*pCurrent);
    GfxMatrix m;
    // The given matrix acts first and the current one after it, so it works in the current local
    // space. Null pushes a plain copy.
    GfxMatrixMultiply(&m, a_pMatrix, pCurrent);
    if (!Gfx2dCtxPushValue(m))
        return 0;
    Gfx2dCtxMatrixChanged();
    return 1;
}

int Gfx2dPop()
{
    Gfx2dContext& c = s_oGfx2dContext;
    // The bottom matrix is never popped; the call still answers 1 there.
    if (c.m_iTop > 0)
    {
        --c.m_iTop;
        Gfx2dCtxMatrixChanged();
    }
    return 1;
}

int Gfx2dIdentity()
{
    GfxMatrix* pCurrent = Gfx2dGetCurrentMatrix();
    if (!pCurrent)
        return 0;
    GfxMatrixSetIdentity(pCurrent);
    Gfx2dCtxMatrixChanged();
    return 1;
}

int Gfx2dTranslate(float a_fX, float a_fY)
{
    GfxMatrix* m = Gfx2dGetCurrentMatrix();
    if (!m)
        return 0;
    // Moves along the matrix's own axes: after a scale by 2, a translation by 3 shifts the origin
    // by 6. The axes stay as they are, so only the identity flag is cleared.
    m->m_vPos = Gfx2dCtxAdd(Gfx2dCtxAdd(m->m_vPos, m->m_vRight, a_fX), m->m_vUp, a_fY);
    m->m_uFlags &= ~GfxMatrixIdentity;
    Gfx2dCtxMatrixChanged();
    return 1;
}

int Gfx2dScale(float a_fX, float a_fY)
{
    GfxMatrix* m = Gfx2dGetCurrentMatrix();
    if (!m)
        return 0;
    // Only the axes are scaled, so the current origin stays where it is.
    Gfx2dCtxScaleVector(m->m_vRight, a_fX);
    Gfx2dCtxScaleVector(m->m_vUp, a_fY);
    m->m_uFlags &= ~GfxMatrixTypeMask;
    Gfx2dCtxMatrixChanged();
    return 1;
}

int Gfx2dRotate(float a_fDegrees)
{
    GfxMatrix* m = Gfx2dGetCurrentMatrix();
    if (!m)
        return 0;
    const GfxVector3 vAxis{0, 0, 1};
    // Combined in front of the current matrix, so the turn is about the local origin and not the
    // window's.
    GfxMatrixRotateByAngle(m, &vAxis, a_fDegrees, GfxCombinePre);
    Gfx2dCtxMatrixChanged();
    return 1;
}

// Gives the stack's own matrix, not a copy. Code that writes through it must mark the caches stale
// itself, as the functions above do.
GfxMatrix* Gfx2dGetCurrentMatrix()
{
    const Gfx2dContext& c = s_oGfx2dContext;
    return c.m_iOpen ? c.m_apStack[c.m_iTop] : nullptr;
}

GfxMatrix* Gfx2dGetViewMatrix()
{
    Gfx2dContext& c = s_oGfx2dContext;
    if (!c.m_iOpen)
        return nullptr;
    const GfxMatrix* pView = Gfx2dCtxUpdateView();
    GfxFrame* pFrame = c.m_pCamera ? GfxCameraGetFrame(c.m_pCamera) : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    // Combined again on each call, since the camera's frame can move without marking the view
    // stale. The result lives in the context and the next call overwrites it.
    if (pWorld)
        GfxMatrixMultiply(&c.m_oCombined, pView, pWorld);
    else
        c.m_oCombined = *pView;
    return &c.m_oCombined;
}

GfxMatrix* Gfx2dGetInverseViewMatrix()
{
    if (!s_oGfx2dContext.m_iOpen)
        return nullptr;
    Gfx2dCtxUpdateView();
    return &s_oGfx2dContext.m_oInverseView;
}

int Gfx2dIsMirrored()
{
    const GfxMatrix* m = Gfx2dGetViewMatrix();
    // The sign of the 2D determinant of the x and y axes; the view's own flip of x counts in it as
    // well.
    return m && m->m_vRight.x * m->m_vUp.y - m->m_vUp.x * m->m_vRight.y < 0 ? 1 : 0;
}

int Gfx2dIsRectVisible(float a_fX, float a_fY, float a_fWidth, float a_fHeight)
{
    const GfxMatrix* m = Gfx2dGetViewMatrix();
    if (!m)
        return 0;
    const Gfx2dContext& c = s_oGfx2dContext;
    const float d = Gfx2dGetViewDepth();
    const float fHalfW = 0.5f * c.m_fViewWidth * d, fHalfH = 0.5f * c.m_fViewHeight * d;
    const GfxVector3 aCorners[4] = {{a_fX, a_fY, 0},
                                    {a_fX + a_fWidth, a_fY, 0},
                                    {a_fX + a_fWidth, a_fY + a_fHeight, 0},
                                    {a_fX, a_fY + a_fHeight, 0}};
    GfxVector3 aOut[4];
    GfxVector3TransformPoints(aOut, aCorners, 4, m);
    // Each corner gets one bit for each side it lies beyond, and the AND keeps the sides that all
    // four share. Codes 1, 1, 5, 5 leave 1, so the rectangle is hidden; codes 1 and 2 together
    // leave 0, so one that spans the view counts as visible. A rectangle passing a view corner
    // diagonally can count as visible too.
    std::uint32_t uAll = 0xF;
    for (const GfxVector3& v : aOut)
    {
        std::uint32_t uCode = 0;
        if (v.x > fHalfW)
            uCode |= 2;
        if (v.x < -fHalfW)
            uCode |= 1;
        if (v.y > fHalfH)
            uCode |= 8;
        if (v.y < -fHalfH)
            uCode |= 4;
        uAll &= uCode;
    }
    return uAll == 0 ? 1 : 0;
}

// Touches no state and always reports success.
int Gfx2dResetDrawFlag()
{
    return 1;
}
