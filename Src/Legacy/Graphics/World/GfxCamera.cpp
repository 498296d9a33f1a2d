/*
 * Builds, clones, destroys, synchronises and streams cameras, whose memory comes from a free list
 * kept in an engine slot while the module is open. Setters store the view inputs and mark the
 * camera's frame; GfxCameraSync later turns those inputs and the frame's world matrix into the
 * view matrix, frustum corners, planes and box that the sphere test reads. Rendering is bracketed
 * by the begin and end update callbacks, whose defaults go through the engine's device table and
 * keep the engine's current camera. Extension callbacks may destroy the camera they are called
 * for, so creation, copying, sizing and reading hold a life guard across them.
 */
#include "Legacy/Graphics/World/GfxCamera.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"

#include <cmath>
#include <cstring>
#include <new>

GfxPluginRegistry g_oGfxCameraRegistry = GfxPluginRegistryOfSize(sizeof(GfxCamera));

namespace
{
// Set by GfxCameraModuleOpen and meaningful only while the open count is above zero; GfxCameraPool
// checks the count before it uses the offset.
std::int32_t s_iGfxCameraOffset = -1;
std::int32_t s_iGfxCameraOpenCount = 0;
std::uint32_t s_uGfxCamerasPerPage = 4;
std::uint32_t s_uGfxCameraPagesPrealloc = 1;

GfxFreeList* GfxCameraPool()
{
    return s_iGfxCameraOpenCount > 0 ? *GfxEngineSlot<GfxFreeList*>(s_iGfxCameraOffset) : nullptr;
}

// Installed as the frame object's sync callback. The cast needs m_oHead to be the first member of
// GfxCamera.
void* GfxCameraSyncHook(GfxFramedObject* a_pObject)
{
    return GfxCameraSync(reinterpret_cast<GfxCamera*>(a_pObject));
}

// The setters change only the inputs of GfxCameraSync; the matrix, corners and planes keep their
// old values until it runs again. A camera without a frame has nothing to mark.
void GfxCameraMarkFrame(GfxCamera* a_pCamera)
{
    if (GfxFrame* pFrame = GfxCameraGetFrame(a_pCamera))
        GfxFrameMarkDirty(pFrame);
}

GfxVector3 GfxCamAdd(const GfxVector3& a, const GfxVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
GfxVector3 GfxCamSub(const GfxVector3& a, const GfxVector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
GfxVector3 GfxCamScale(const GfxVector3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
GfxVector3 GfxCamCross(const GfxVector3& a, const GfxVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A side plane's normal, normalised (0 stays 0), and its distance through a_rPoint.
void GfxCamSidePlane(GfxFrustumPlane& a_rPlane, const GfxVector3& a_rNormal, const GfxVector3& a_rPoint)
{
    const float fLength2 = GfxDot3(a_rNormal, a_rNormal);
    // Two parallel edges, or an edge of length zero, give a zero cross product. The plane then
    // stays all zero instead of dividing by zero, and it rejects no sphere in
    // GfxCameraFrustumTestSphere, since the distance computed there is 0.
    a_rPlane.m_vNormal = fLength2 != 0.0f ? GfxCamScale(a_rNormal, GfxInvSqrt(fLength2)) : GfxVector3{0, 0, 0};
    a_rPlane.m_fDistance = GfxDot3(a_rPlane.m_vNormal, a_rPoint);
}

// Calls one entry of the engine's device table and answers false when the entry is empty. The
// entry takes the out pointer first and the camera second, the reverse of this function's own
// order.
bool GfxCameraDevice(int a_iFunction, GfxCamera* a_pCamera, int a_iInteger, void* a_pOut)
{
    GfxStandardFn pfn = g_pGfxEngine->m_apfnStandard[a_iFunction];
    return pfn && pfn(a_pOut, a_pCamera, a_iInteger);
}
} // namespace

GfxCamera* GfxCameraCreate()
{
    GfxFreeList* pPool = GfxCameraPool();
    if (!pPool)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pCamera = static_cast<GfxCamera*>(GfxFreeListAlloc(pPool, 0x30005));
    if (!pCamera)
        return nullptr;
    // Clears the extension slots too, as the registry's size covers them. What is not set below,
    // such as the view offset, the frame and both rasters, therefore starts at zero or null.
    std::memset(static_cast<void*>(pCamera), 0, std::size_t(g_oGfxCameraRegistry.m_iSize));
    pCamera->m_oHead.m_oObject.m_uType = GfxObjectTypeCamera;
    pCamera->m_oHead.m_oLink = GfxLink{&pCamera->m_oHead.m_oLink, &pCamera->m_oHead.m_oLink};
    pCamera->m_oHead.m_pfnSync = &GfxCameraSyncHook;
    pCamera->m_iProjection = GfxProjectionPerspective;
    pCamera->m_pfnBeginUpdate = &GfxCameraDefaultBeginUpdate;
    pCamera->m_pfnEndUpdate = &GfxCameraDefaultEndUpdate;
    pCamera->m_vViewWindow = {1.0f, 1.0f};
    pCamera->m_vRecipViewWindow = {1.0f, 1.0f};
    pCamera->m_fNearPlane = 0.05f;
    pCamera->m_fFarPlane = 10.0f;
    pCamera->m_fFogPlane = 5.0f;
    // Must follow the projection and both clip planes: with the zeroes left by the memset the
    // formula would divide by zero.
    GfxCameraUpdateDepthConstants(pCamera);
    // The pool hands out raw memory, so the anchor is constructed in place, and before the guard
    // and the extension constructors that use it.
    new (&pCamera->m_oLife) oCLifeAnchor;
    // A constructor may destroy the camera it builds: it is then not freed again.
    const oCLifeGuard oCamera(pCamera->m_oLife);
    if (!GfxRegistryConstruct(&g_oGfxCameraRegistry, pCamera, &pCamera->m_oLife))
    {
        if (oCamera.IsAlive())
            GfxFreeListFree(pPool, pCamera);
        return nullptr;
    }
    return pCamera;
}

// The clone shares the source's frame and rasters by pointer. The view matrix, corners and planes
// are not copied; GfxCameraSync has to fill them for the clone.
GfxCamera* GfxCameraClone(GfxCamera* a_pCamera)
{
    GfxCamera* pClone = GfxCameraCreate();
    if (!pClone)
        return nullptr;
    GfxCameraSetFrame(pClone, GfxCameraGetFrame(a_pCamera));
    pClone->m_pfnBeginUpdate = a_pCamera->m_pfnBeginUpdate;
    pClone->m_pfnEndUpdate = a_pCamera->m_pfnEndUpdate;
    pClone->m_vViewWindow = a_pCamera->m_vViewWindow;
    pClone->m_vRecipViewWindow = a_pCamera->m_vRecipViewWindow;
    pClone->m_vViewOffset = a_pCamera->m_vViewOffset;
    pClone->m_fNearPlane = a_pCamera->m_fNearPlane;
    pClone->m_fFarPlane = a_pCamera->m_fFarPlane;
    pClone->m_fFogPlane = a_pCamera->m_fFogPlane;
    pClone->m_pFrameBuffer = a_pCamera->m_pFrameBuffer;
    pClone->m_pDepthBuffer = a_pCamera->m_pDepthBuffer;
    pClone->m_iProjection = a_pCamera->m_iProjection;
    // Derived from the projection and clip planes just copied, so it comes after them and replaces
    // the constants of the defaults.
    GfxCameraUpdateDepthConstants(pClone);
    // A copy callback may destroy the copy or the source: the copy fails.
    const oCLifeGuard oClone(pClone->m_oLife);
    if (!GfxRegistryCopy(&g_oGfxCameraRegistry, pClone, a_pCamera, &pClone->m_oLife, &a_pCamera->m_oLife))
    {
        // The copy may also fail because the source ended while the clone still stands; only then
        // is there a clone to destroy.
        if (oClone.IsAlive())
            GfxCameraDestroy(pClone);
        return nullptr;
    }
    return pClone;
}

int GfxCameraDestroy(GfxCamera* a_pCamera)
{
    // Destroyed again by a callback of its teardown (an extension's destructor
    // that destroys the camera's model, whose walk of its cameras reaches it
    // while it is still linked): the destruction under way frees it once.
    if (!a_pCamera || (a_pCamera->m_oHead.m_oObject.m_uPrivateFlags & GfxCameraPrivateTornDown))
        return 0;
    // Set before any callback can run, so that a nested call returns 0 at the test above.
    a_pCamera->m_oHead.m_oObject.m_uPrivateFlags |= GfxCameraPrivateTornDown;
    a_pCamera->m_oLife.Invalidate(); // walks of its view under way end at once
    // The extension destructors run while the camera is still linked to its frame and its memory
    // is still held; the unlinking and the free come after them.
    GfxRegistryDestruct(&g_oGfxCameraRegistry, a_pCamera);
    GfxObjectUnlinkFromFrame(&a_pCamera->m_oHead);
    // Without this the engine would keep pointing at a freed block when a camera is destroyed
    // between its begin and end update.
    if (g_pGfxEngine && g_pGfxEngine->m_pCurrentCamera == a_pCamera)
        g_pGfxEngine->m_pCurrentCamera = nullptr;
    if (GfxFreeList* pPool = GfxCameraPool())
        GfxFreeListFree(pPool, a_pCamera);
    return 1;
}

GfxCamera* GfxCameraSetFrame(GfxCamera* a_pCamera, GfxFrame* a_pFrame)
{
    GfxObjectSetFrame(&a_pCamera->m_oHead, a_pFrame);
    return a_pCamera;
}

GfxFrame* GfxCameraGetFrame(const GfxCamera* a_pCamera)
{
    return reinterpret_cast<GfxFrame*>(a_pCamera->m_oHead.m_oObject.m_pParent);
}

GfxCamera* GfxCameraSetViewWindow(GfxCamera* a_pCamera, const GfxVector2* a_pWindow)
{
    a_pCamera->m_vViewWindow = *a_pWindow;
    // GfxCameraSync scales the view matrix by the reciprocals but builds the corners from the
    // window, so both must change together. A window of (2, 0.5) stores (0.5, 2); neither
    // component may be zero.
    a_pCamera->m_vRecipViewWindow = {1.0f / a_pWindow->x, 1.0f / a_pWindow->y};
    GfxCameraMarkFrame(a_pCamera);
    return a_pCamera;
}

GfxCamera* GfxCameraSetViewOffset(GfxCamera* a_pCamera, const GfxVector2* a_pOffset)
{
    a_pCamera->m_vViewOffset = *a_pOffset;
    GfxCameraMarkFrame(a_pCamera);
    return a_pCamera;
}

// Any value but the two projections gives null and leaves the camera as it was. An accepted change
// also needs new depth constants, because they are linear in z for parallel and in 1/z for
// perspective.
GfxCamera* GfxCameraSetProjection(GfxCamera* a_pCamera, std::int32_t a_iProjection)
{
    if (a_iProjection != GfxProjectionPerspective && a_iProjection != GfxProjectionParallel)
    {
        // "Invalid Parameter passed. %s" with "Invalid projection type specified"
        GfxErrorSetCode(E_GFX_BADPARAM);
        return nullptr;
    }
    a_pCamera->m_iProjection = a_iProjection;
    GfxCameraMarkFrame(a_pCamera);
    GfxCameraUpdateDepthConstants(a_pCamera);
    return a_pCamera;
}

// The depth constants depend on both planes, so either setter recomputes them. Near and far must
// differ, and neither may be zero in perspective.
GfxCamera* GfxCameraSetNearClipPlane(GfxCamera* a_pCamera, float a_fDistance)
{
    a_pCamera->m_fNearPlane = a_fDistance;
    GfxCameraUpdateDepthConstants(a_pCamera);
    GfxCameraMarkFrame(a_pCamera);
    return a_pCamera;
}

GfxCamera* GfxCameraSetFarClipPlane(GfxCamera* a_pCamera, float a_fDistance)
{
    a_pCamera->m_fFarPlane = a_fDistance;
    GfxCameraUpdateDepthConstants(a_pCamera);
    GfxCameraMarkFrame(a_pCamera);
    return a_pCamera;
}

// Finds scale and shift so that scale * v + shift maps the near plane to the device's near depth
// and the far plane to its far depth, each drawn in by a small margin. Here v is z for a parallel
// camera and 1/z for a perspective one. The engine must exist.
void GfxCameraUpdateDepthConstants(GfxCamera* a_pCamera)
{
    const float zn = g_pGfxEngine->m_oDevice.m_fZBufferNear;
    const float zf = g_pGfxEngine->m_oDevice.m_fZBufferFar;
    const bool bParallel = a_pCamera->m_iProjection == GfxProjectionParallel;
    const float n = bParallel ? a_pCamera->m_fNearPlane : 1.0f / a_pCamera->m_fNearPlane;
    const float f = bParallel ? a_pCamera->m_fFarPlane : 1.0f / a_pCamera->m_fFarPlane;
    // The margin is 0.01 % of the device range. With a range of 0 to 1, near 0.05 and far 10 in
    // perspective, n is 20, f is 0.1 and e is 0.0001; the scale becomes about -0.05024 and the
    // shift about 1.00492, so near maps to 0.0001 and far to 0.9999.
    const float e = (zf - zn) * 0.0001f;
    a_pCamera->m_fDepthScale = ((zf - e) - (zn + e)) / (f - n);
    a_pCamera->m_fDepthShift = ((zf - e) + (zn + e) - (n + f) * a_pCamera->m_fDepthScale) * 0.5f;
}

// Null means the update did not begin: either the camera has no callback or the callback failed.
GfxCamera* GfxCameraBeginUpdate(GfxCamera* a_pCamera)
{
    return a_pCamera->m_pfnBeginUpdate ? a_pCamera->m_pfnBeginUpdate(a_pCamera) : nullptr;
}

GfxCamera* GfxCameraEndUpdate(GfxCamera* a_pCamera)
{
    return a_pCamera->m_pfnEndUpdate ? a_pCamera->m_pfnEndUpdate(a_pCamera) : nullptr;
}

GfxCamera* GfxCameraDefaultBeginUpdate(GfxCamera* a_pCamera)
{
    g_pGfxEngine->m_pCurrentCamera = a_pCamera;
    // Frames marked by the setters are brought up to date before the device begins with this
    // camera.
    GfxFrameSyncDirty();
    return GfxCameraDevice(1, a_pCamera, 0, nullptr) ? a_pCamera : nullptr;
}

GfxCamera* GfxCameraDefaultEndUpdate(GfxCamera* a_pCamera)
{
    if (!GfxCameraDevice(10, a_pCamera, 0, nullptr))
        return nullptr;
    // Reached only when the device entry succeeded; after a failure the camera is still the
    // current one.
    g_pGfxEngine->m_pCurrentCamera = nullptr;
    return a_pCamera;
}

GfxCamera* GfxCameraGetCurrent()
{
    return g_pGfxEngine ? static_cast<GfxCamera*>(g_pGfxEngine->m_pCurrentCamera) : nullptr;
}

// Recomputes all derived view data from the frame's world matrix, or from identity for a camera
// without a frame. The order matters: the planes and the box are built from the corners.
GfxCamera* GfxCameraSync(GfxCamera* a_pCamera)
{
    GfxMatrix oIdentity;
    GfxMatrixSetIdentity(&oIdentity);
    GfxFrame* pFrame = GfxCameraGetFrame(a_pCamera);
    const GfxMatrix& rWorld = pFrame ? *GfxFrameGetWorldMatrix(pFrame) : oIdentity;
    const GfxVector3 R = rWorld.m_vRight, U = rWorld.m_vUp, A = rWorld.m_vAt, P = rWorld.m_vPos;
    const float w = a_pCamera->m_vViewWindow.x, h = a_pCamera->m_vViewWindow.y;
    const float ox = a_pCamera->m_vViewOffset.x, oy = a_pCamera->m_vViewOffset.y;
    const bool bParallel = a_pCamera->m_iProjection == GfxProjectionParallel;
    // The view matrix.
    const float ex = -0.5f * a_pCamera->m_vRecipViewWindow.x, ey = -0.5f * a_pCamera->m_vRecipViewWindow.y;
    // Shears the view by the offset. In perspective the extra 0.5 moves the centre to 0.5 after
    // the division by z; a parallel camera has no such division and gets its 0.5 from the position
    // row.
    const float fx = bParallel ? -ox * ex : 0.5f - ox * ex;
    const float fy = bParallel ? oy * ey : 0.5f + oy * ey;
    const GfxVector3 c0 = GfxCamAdd(GfxCamScale(R, ex), GfxCamScale(A, fx));
    const GfxVector3 c1 = GfxCamAdd(GfxCamScale(U, ey), GfxCamScale(A, fy));
    const GfxVector3& c2 = A;
    GfxMatrix& rView = a_pCamera->m_oViewMatrix;
    // c0, c1 and c2 are stored as columns, so each output component is the dot product of a point
    // with one of them.
    rView.m_vRight = {c0.x, c1.x, c2.x};
    rView.m_vUp = {c0.y, c1.y, c2.y};
    rView.m_vAt = {c0.z, c1.z, c2.z};
    // The terms in P make the view relative to the camera, and subtracting fx and fy cancels the
    // offset at depth 1. With an identity frame, window (1, 1) and no offset, the perspective
    // point (1, 0, 2) gives x = -0.5 + 1 = 0.5 and y = 1; divided by z = 2 that is (0.25, 0.5).
    rView.m_vPos = {0.5f - (GfxDot3(P, c0) + fx), 0.5f - (GfxDot3(P, c1) + fy), -GfxDot3(P, A)};
    rView.m_uFlags = 0;
    GfxMatrixUpdateFlags(&rView);
    // The corners.
    GfxVector3* C = a_pCamera->m_avCorners;
    // Corners 0 to 3 lie on the near plane and 4 to 7 on the far one, both in the order (+w, +h),
    // (-w, +h), (-w, -h), (+w, -h). The plane code below depends on this order.
    const float fNear = a_pCamera->m_fNearPlane, fFar = a_pCamera->m_fFarPlane;
    if (!bParallel)
    {
        const GfxVector3 wR = GfxCamScale(R, w), hU = GfxCamScale(U, h);
        const GfxVector3 D[4] = {GfxCamAdd(GfxCamAdd(A, wR), hU), GfxCamAdd(GfxCamSub(A, wR), hU),
                                 GfxCamSub(GfxCamSub(A, wR), hU), GfxCamSub(GfxCamAdd(A, wR), hU)};
        // O is the point, relative to the camera position, where the four side edges meet. Each
        // edge runs from there through D at depth 1, so an offset moves the apex but not the
        // window at depth 1. Without an offset, a (1, 1) window and near 0.05 put corner 0 at
        // (0.05, 0.05, 0.05) in the camera's axes.
        const GfxVector3 O = GfxCamSub(GfxCamScale(U, oy), GfxCamScale(R, ox));
        const GfxVector3 PO = GfxCamAdd(P, O);
        for (int i = 0; i < 4; ++i)
        {
            C[i] = GfxCamAdd(PO, GfxCamScale(GfxCamSub(D[i], O), fNear));
            C[i + 4] = GfxCamAdd(PO, GfxCamScale(GfxCamSub(D[i], O), fFar));
        }
    }
    else
    {
        for (int iFar = 0; iFar < 2; ++iFar)
        {
            const float z = iFar ? fFar : fNear;
            // The cross section keeps its size at every depth and only slides with the offset, by
            // nothing at depth 1. An x offset of 0.2 at z = 3 gives g = -2 * -0.2 = 0.4.
            const float g = (1.0f - z) * -ox, k = (1.0f - z) * oy;
            const GfxVector3 aLocal[4] = {{g + w, k + h, z}, {g - w, k + h, z}, {g - w, k - h, z}, {g + w, k - h, z}};
            for (int i = 0; i < 4; ++i)
                GfxVector3TransformPoint(&C[i + 4 * iFar], &aLocal[i], &rWorld);
        }
    }
    // The planes: far, near, four sides.
    GfxFrustumPlane* pPlanes = a_pCamera->m_aPlanes;
    // Normals point out of the frustum, so a point is outside a plane when its dot product with
    // the normal exceeds the distance.
    pPlanes[0].m_vNormal = A;
    pPlanes[0].m_fDistance = GfxDot3(A, C[4]);
    pPlanes[1].m_vNormal = GfxCamScale(A, -1.0f);
    pPlanes[1].m_fDistance = -GfxDot3(A, C[0]);
    // Planes 2 and 3 are the -w and +h sides, which share corner 1; planes 4 and 5 are the +w and
    // -h sides, which share corner 3. The operand order of each cross product decides its
    // direction: with an identity frame, a (1, 1) window and no offset, plane 2 gets about
    // (-0.707, 0, -0.707).
    GfxCamSidePlane(pPlanes[2], GfxCamCross(GfxCamSub(C[1], C[5]), GfxCamSub(C[6], C[5])), C[1]);
    GfxCamSidePlane(pPlanes[3], GfxCamCross(GfxCamSub(C[4], C[5]), GfxCamSub(C[1], C[5])), C[1]);
    if (!bParallel)
    {
        GfxCamSidePlane(pPlanes[4], GfxCamCross(GfxCamSub(C[3], C[7]), GfxCamSub(C[4], C[7])), C[3]);
        GfxCamSidePlane(pPlanes[5], GfxCamCross(GfxCamSub(C[6], C[7]), GfxCamSub(C[3], C[7])), C[3]);
    }
    else
    {
        // Opposite sides of a parallel view are parallel, so the normals are just negated; the
        // distances must still be taken anew, through corner 3.
        pPlanes[4].m_vNormal = GfxCamScale(pPlanes[2].m_vNormal, -1.0f);
        pPlanes[4].m_fDistance = GfxDot3(pPlanes[4].m_vNormal, C[3]);
        pPlanes[5].m_vNormal = GfxCamScale(pPlanes[3].m_vNormal, -1.0f);
        pPlanes[5].m_fDistance = GfxDot3(pPlanes[5].m_vNormal, C[3]);
    }
    for (int p = 0; p < 6; ++p)
    {
        const GfxVector3& n = pPlanes[p].m_vNormal;
        // Records each component's sign: 1 for positive and +0, 0 for negative and -0. With an
        // identity frame the far normal (0, 0, 1) gives 1, 1, 1, while the near one, scaled by -1
        // to (-0, -0, -1), gives 0, 0, 0.
        pPlanes[p].m_auCorner[0] = std::signbit(n.x) ? 0 : 1;
        pPlanes[p].m_auCorner[1] = std::signbit(n.y) ? 0 : 1;
        pPlanes[p].m_auCorner[2] = std::signbit(n.z) ? 0 : 1;
    }
    GfxBBoxCalculate(&a_pCamera->m_oFrustumBox, C, 8);
    return a_pCamera;
}

// Answers 0 when the sphere is wholly outside one plane, 2 when it is inside all six, and 1
// otherwise. It reads the planes of the last GfxCameraSync. A sphere beyond an edge or corner may
// still get 1, because each plane is tested alone.
std::int32_t GfxCameraFrustumTestSphere(const GfxCamera* a_pCamera, const GfxSphere* a_pSphere)
{
    std::int32_t iResult = 2;
    for (const GfxFrustumPlane& rPlane : a_pCamera->m_aPlanes)
    {
        const float d = GfxDot3(rPlane.m_vNormal, a_pSphere->m_vCentre) - rPlane.m_fDistance;
        // A sphere that just touches a plane from outside is not rejected. For a far plane at 10,
        // a centre at depth 9 with radius 2 gives d = -1, which is above -2, so the result drops
        // to 1.
        if (d > a_pSphere->m_fRadius)
            return 0;
        if (d > -a_pSphere->m_fRadius)
            iResult = 1;
    }
    return iResult;
}

GfxCamera* GfxCameraShowRaster(GfxCamera* a_pCamera, void* a_pDeviceParameter)
{
    return a_pCamera->m_pFrameBuffer && GfxRasterShowRaster(a_pCamera->m_pFrameBuffer, a_pDeviceParameter) ? a_pCamera : nullptr;
}

GfxCamera* GfxCameraClear(GfxCamera* a_pCamera, const GfxRGBA* a_pColour, std::int32_t a_iMode)
{
    // The colour travels through the device entry's untyped out pointer, hence the const_cast; the
    // mode goes in as its integer.
    return GfxCameraDevice(21, a_pCamera, a_iMode, const_cast<GfxRGBA*>(a_pColour)) ? a_pCamera : nullptr;
}

// --- Registry ---------------------------------------------------------------------

std::int32_t GfxCameraRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                        GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    // GfxCameraCreate clears as many bytes as the registry's size says, while the pool's blocks
    // got their size when the module opened. That size must therefore not grow while the module is
    // open.
    return GfxRegistryRegisterExtension(&g_oGfxCameraRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}
std::int32_t GfxCameraGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxCameraRegistry, a_uId);
}
std::int32_t GfxCameraSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxCameraRegistry, a_uId, a_pfnAlways);
}
std::int32_t GfxCameraSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                                  GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxCameraRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}

// --- Streams ----------------------------------------------------------------------

std::uint32_t GfxCameraStreamGetSize(const GfxCamera* a_pCamera)
{
    // A size callback that ends the camera gives no size (0); nothing of the
    // camera is touched after.
    const oCLifeGuard oCamera(a_pCamera->m_oLife);
    const std::int32_t iExtensions = GfxRegistryGetChunkSize(&g_oGfxCameraRegistry, a_pCamera, &a_pCamera->m_oLife);
    // The 56 bytes are the struct chunk's 12-byte header, its 32 bytes of data and the 12-byte
    // header of the extension chunk. The camera chunk's own header is not counted.
    return oCamera.IsAlive() ? GfxChunkLengthWithExtensions(56, iExtensions) : 0;
}

const GfxCamera* GfxCameraStreamWrite(const GfxCamera* a_pCamera, GfxStream* a_pStream)
{
    const GfxCameraStruct oStruct{a_pCamera->m_vViewWindow, a_pCamera->m_vViewOffset, a_pCamera->m_fNearPlane,
                                  a_pCamera->m_fFarPlane,   a_pCamera->m_fFogPlane,   a_pCamera->m_iProjection};
    const std::uint32_t uSize = GfxCameraStreamGetSize(a_pCamera);
    // The size is tested first because 0 can mean that the camera is gone, and the later steps
    // read it again. A failure further on leaves in the stream what was already written.
    if (!uSize || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkCamera, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, sizeof(oStruct), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &oStruct, sizeof(oStruct))
        || !GfxRegistryWriteChunk(&g_oGfxCameraRegistry, a_pStream, a_pCamera, &a_pCamera->m_oLife))
        return nullptr;
    return a_pCamera;
}

GfxCameraStruct* GfxCameraStreamReadStruct(GfxStream* a_pStream, GfxCameraStruct* a_pOut, std::uint32_t* a_puConsumed)
{
    std::uint32_t uLength = 0;
    if (!a_pOut || !GfxStreamReadStructChunk(a_pStream, a_pOut, sizeof(*a_pOut), &uLength))
        return nullptr;
    // Reports the struct's length plus its 12-byte chunk header, so a length of 32 gives 44.
    if (a_puConsumed)
        *a_puConsumed = uLength + 12;
    return a_pOut;
}

GfxCamera* GfxCameraStreamRead(GfxStream* a_pStream)
{
    GfxCameraStruct oStruct;
    if (!GfxCameraStreamReadStruct(a_pStream, &oStruct, nullptr))
        return nullptr;
    GfxCamera* pCamera = GfxCameraCreate();
    if (!pCamera)
        return nullptr;
    {
        // A read callback that destroys the camera ends the read: nothing of it is touched after.
        const oCLifeGuard oCamera(pCamera->m_oLife);
        // Extension read callbacks see a camera with default view values; the streamed ones are
        // applied only after them and override what a callback set in those fields.
        if (!GfxRegistryReadChunk(&g_oGfxCameraRegistry, a_pStream, pCamera, &pCamera->m_oLife))
        {
            if (oCamera.IsAlive())
                GfxCameraDestroy(pCamera);
            return nullptr;
        }
    }
    GfxCameraSetViewWindow(pCamera, &oStruct.m_vViewWindow);
    pCamera->m_vViewOffset = oStruct.m_vViewOffset;
    // This first pairs the new near plane with the far plane still in place; the far setter on the
    // next line recomputes the depth constants from the final pair.
    GfxCameraSetNearClipPlane(pCamera, oStruct.m_fNearPlane);
    GfxCameraSetFarClipPlane(pCamera, oStruct.m_fFarPlane);
    pCamera->m_fFogPlane = oStruct.m_fFogPlane;
    // An unknown projection keeps the perspective one (the setter records E_GFX_BADPARAM).
    GfxCameraSetProjection(pCamera, oStruct.m_iProjection);
    return pCamera;
}

// --- Module -----------------------------------------------------------------------

void GfxCameraSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc)
{
    // Takes effect at the next GfxCameraModuleOpen; a pool that already exists keeps its layout.
    s_uGfxCamerasPerPage = a_uBlocksPerPage;
    s_uGfxCameraPagesPrealloc = a_uPagesToPrealloc;
}

void* GfxCameraModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    GfxFreeList* pPool = GfxFreeListCreate(std::uint32_t(g_oGfxCameraRegistry.m_iSize), s_uGfxCamerasPerPage, 8,
                                           s_uGfxCameraPagesPrealloc, nullptr, 0x40005);
    if (!pPool)
        return nullptr;
    *GfxEngineSlot<GfxFreeList*>(a_iOffset) = pPool;
    // Recorded only once the pool exists, so a failed open leaves the offset and the count
    // untouched.
    s_iGfxCameraOffset = a_iOffset;
    ++s_iGfxCameraOpenCount;
    return a_pInstance;
}

void* GfxCameraModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    GfxFreeList** ppPool = GfxEngineSlot<GfxFreeList*>(a_iOffset);
    // Cameras live in this pool's blocks, so they must be destroyed before the module closes. Once
    // the count is back at zero, GfxCameraCreate fails with E_GFX_PLUGINNOTINIT.
    GfxFreeListDestroy(*ppPool);
    *ppPool = nullptr;
    --s_iGfxCameraOpenCount;
    return a_pInstance;
}
