#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"

#include <cstdint>

// Cameras look along the at axis of their frame. From the frame's world
// matrix, the view window and offset, the clip distances and the projection a
// camera's sync derives its view matrix, six frustum planes (far, near, four
// sides), the eight frustum corners (near 0-3, far 4-7) and their box. Every
// setter marks the frame dirty, so the dirty-frame pass at the camera's
// begin-update brings the view up to date. Between begin-update and
// end-update the camera is the engine's current camera.
//
// Cameras come from the camera module (0x405): they exist only while the
// engine is started. One thread at a time.

struct GfxRaster;
struct GfxStream;

struct GfxFrustumPlane
{
    GfxVector3 m_vNormal;
    float m_fDistance;
    std::uint8_t m_auCorner[3]; // per axis: 1 test the box's lower corner, 0 its upper one
};

struct GfxCamera;
using GfxCameraUpdateFn = GfxCamera* (*)(GfxCamera* a_pCamera);

inline constexpr std::int32_t GfxProjectionPerspective = 1;
inline constexpr std::int32_t GfxProjectionParallel = 2;

struct GfxCamera
{
    GfxFramedObject m_oHead; // type 4
    std::int32_t m_iProjection;
    GfxCameraUpdateFn m_pfnBeginUpdate;
    GfxCameraUpdateFn m_pfnEndUpdate;
    GfxMatrix m_oViewMatrix;
    GfxRaster* m_pFrameBuffer;
    GfxRaster* m_pDepthBuffer;
    GfxVector2 m_vViewWindow;
    GfxVector2 m_vRecipViewWindow;
    GfxVector2 m_vViewOffset;
    float m_fNearPlane;
    float m_fFarPlane;
    float m_fFogPlane;
    float m_fDepthScale;
    float m_fDepthShift;
    GfxFrustumPlane m_aPlanes[6];
    GfxBBox m_oFrustumBox;
    GfxVector3 m_avCorners[8];
    oCLifeAnchor m_oLife; // ends when the camera is destroyed
    // extension slots of the camera registry follow
};

inline constexpr std::uint8_t GfxObjectTypeCamera = 4;
// A camera's private flag from the start of its destruction to its end: a
// second destruction (a callback of the first, its model's destruction among
// them) does nothing.
inline constexpr std::uint8_t GfxCameraPrivateTornDown = 0x01;
inline constexpr std::uint32_t GfxChunkCamera = 0x05;

extern GfxPluginRegistry g_oGfxCameraRegistry;

GfxCamera* GfxCameraCreate();
// A copy of the camera on the same frame. A slot's copy callback that fails,
// or destroys the source or the copy, fails the clone: null, and the copy is
// destroyed when it is still there.
[[nodiscard]] GfxCamera* GfxCameraClone(GfxCamera* a_pCamera);
// 0 when the camera is null or its destruction is under way (a callback of it
// destroying it again: the destruction under way frees it once).
int GfxCameraDestroy(GfxCamera* a_pCamera);
GfxCamera* GfxCameraSetViewWindow(GfxCamera* a_pCamera, const GfxVector2* a_pWindow);
GfxCamera* GfxCameraSetViewOffset(GfxCamera* a_pCamera, const GfxVector2* a_pOffset);
// 1 or 2; another value records E_GFX_BADPARAM and changes nothing.
GfxCamera* GfxCameraSetProjection(GfxCamera* a_pCamera, std::int32_t a_iProjection);
GfxCamera* GfxCameraSetNearClipPlane(GfxCamera* a_pCamera, float a_fDistance);
GfxCamera* GfxCameraSetFarClipPlane(GfxCamera* a_pCamera, float a_fDistance);
GfxCamera* GfxCameraSetFrame(GfxCamera* a_pCamera, GfxFrame* a_pFrame);
GfxFrame* GfxCameraGetFrame(const GfxCamera* a_pCamera);
GfxCamera* GfxCameraBeginUpdate(GfxCamera* a_pCamera);
GfxCamera* GfxCameraEndUpdate(GfxCamera* a_pCamera);
GfxCamera* GfxCameraDefaultBeginUpdate(GfxCamera* a_pCamera);
GfxCamera* GfxCameraDefaultEndUpdate(GfxCamera* a_pCamera);
GfxCamera* GfxCameraSync(GfxCamera* a_pCamera);
void GfxCameraUpdateDepthConstants(GfxCamera* a_pCamera);
// 2 inside all planes, 1 crossing one and outside none, 0 outside one.
std::int32_t GfxCameraFrustumTestSphere(const GfxCamera* a_pCamera, const GfxSphere* a_pSphere);
GfxCamera* GfxCameraShowRaster(GfxCamera* a_pCamera, void* a_pDeviceParameter);
GfxCamera* GfxCameraClear(GfxCamera* a_pCamera, const GfxRGBA* a_pColour, std::int32_t a_iMode);
// The engine's current camera (set between begin-update and end-update).
GfxCamera* GfxCameraGetCurrent();

std::int32_t GfxCameraRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                        GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxCameraGetExtensionOffset(std::uint32_t a_uId);
std::int32_t GfxCameraSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxCameraSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                                  GfxPluginStreamSizeFn a_pfnSize);

struct GfxCameraStruct
{
    GfxVector2 m_vViewWindow;
    GfxVector2 m_vViewOffset;
    float m_fNearPlane;
    float m_fFarPlane;
    float m_fFogPlane;
    std::int32_t m_iProjection;
};
static_assert(sizeof(GfxCameraStruct) == 32);

// Reads a camera chunk's content (the stream after the 0x05 header).
GfxCamera* GfxCameraStreamRead(GfxStream* a_pStream);
const GfxCamera* GfxCameraStreamWrite(const GfxCamera* a_pCamera, GfxStream* a_pStream);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxCameraStreamGetSize(const GfxCamera* a_pCamera);
GfxCameraStruct* GfxCameraStreamReadStruct(GfxStream* a_pStream, GfxCameraStruct* a_pOut, std::uint32_t* a_puConsumed);

void GfxCameraSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc);
void* GfxCameraModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxCameraModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
