#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

struct GfxCamera;
struct GfxFrame;
struct GfxRaster;
struct GfxTexture;
struct KStartParams;
class CSGMovable;

// The legacy screen: the library's main camera (perspective, on the view
// node's frame, which the camera service moves), the overlay camera
// (parallel, on a frame of its own), the colour and depth rasters of the
// engine's main window size, and the back-buffer copy texture. Without a
// window size (0 wide or high) the screen has no rasters, and presenting,
// showing and projecting do nothing. Main thread only.
class CScreen
{
public:
    static constexpr std::int32_t RastersNotDestroyed = 0x10003;

    CScreen() = default;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;
    virtual ~CScreen();

    // Makes the view node, both cameras, the rasters and the back-buffer
    // texture, sets the field of view and presents once. 1.
    int Open(KStartParams* a_pParams);
    // Destroys what Open made; the globals are cleared.
    void Close();
    // 1, or RastersNotDestroyed when an old raster cannot be destroyed.
    int CreateRasters();
    // Shows the main camera's raster, presents twice and waits 21 ms (on the
    // kernel's clock).
    void PresentAndWait();
    void Present();
    void ShowRaster(bool a_bKeepMode);
    void SetFieldOfView(float a_fDegrees, bool a_bForce);
    // Far distance (depth constants and near plane follow), and the view
    // distance the game layer reads.
    void SetFarClipPlane(float a_fFar, float a_fViewDistance);
    void SetNearClipPlane(float a_fNear);
    GfxVector2 GetViewWindow() const;
    // False (out untouched) when a raster is missing.
    bool WorldToCamera(GfxVector3& a_rOut, const GfxVector3& a_rPoint) const;
    bool WorldToScreen(const GfxVector3& a_rPoint, GfxVector2& a_rOut) const;
    // 1 when nothing changed, else the rasters are made again (their code
    // when that fails), the field of view applied again and the back-buffer
    // copy made again at the new size.
    int RefreshAfterDisplayChange();

    // The back-buffer copy: a camera-texture raster of 2^(ceil(log2 w) - 2)
    // by w for a colour raster w wide, held by the "BackBufferCopy" texture.
    // Without a_bRecreate only a missing copy raster is made, with it only
    // an existing one is made again (kept when its size is right). A new
    // raster invalidates the copy; none is set when it cannot be made.
    void CreateBackBufferCopy(bool a_bRecreate);
    // Renders the colour raster, scaled, into the copy raster (made first
    // when missing) and stamps the copy with the current frame number.
    void TakeBackBufferCopy();
    void InvalidateBackBufferCopy() { m_uCopyStamp = 0; }
    // Draws the copy over the whole colour raster in white with the alpha
    // (0 to 1) as its opacity, when it was taken in the frame before the
    // current one (the frame after 65534 is 1; a stamp of 0 is no copy).
    // False when nothing is drawn.
    bool DrawBackBufferCopy(float a_fAlpha);
    std::uint16_t GetCopyStamp() const { return m_uCopyStamp; }
    GfxVector2 PixelToUnit(const GfxVector2& a_r) const;
    GfxVector2 UnitToPixel(const GfxVector2& a_r) const;
    GfxVector2 PixelToUnitUp(const GfxVector2& a_r) const;
    GfxVector2 UnitToPixelDown(const GfxVector2& a_r) const;

    GfxCamera* GetMainCamera() const { return m_pMainCamera; }
    GfxCamera* GetOverlayCamera() const { return m_pOverlayCamera; }
    GfxRaster* GetColourRaster() const { return m_pColourRaster; }
    GfxRaster* GetDepthRaster() const { return m_pDepthRaster; }
    GfxTexture* GetBackBufferTexture() const { return m_pBackBuffer; }
    CSGMovable* GetViewNode() const { return m_pViewNode; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    float GetAspect() const { return m_fAspect; }
    float GetViewDistance() const { return m_fViewDistance; }
    bool AreRastersStale() const { return m_uRastersStale != 0; }

private:
    bool HasRasters() const { return m_pColourRaster && m_pDepthRaster; }
    void ApplyViewWindow();
    void MarkCameraDirty();

    GfxRaster* m_pColourRaster = nullptr;
    GfxRaster* m_pDepthRaster = nullptr;
    GfxTexture* m_pBackBuffer = nullptr;
    GfxCamera* m_pMainCamera = nullptr;
    GfxCamera* m_pOverlayCamera = nullptr;
    GfxFrame* m_pOverlayFrame = nullptr;
    KStartParams* m_pParams = nullptr;
    CSGMovable* m_pViewNode = nullptr;
    std::uint32_t m_uDisplayMode = 0;
    std::uint8_t m_uRastersStale = 0;
    float m_fFieldOfView = 90.0f;
    float m_fAspect = 0.0f;
    std::uint16_t m_uCopyStamp = 0;
    std::int32_t m_iUserWord0 = -1;
    std::int32_t m_iUserWord1 = 1;
    float m_fViewDistance = 100.0f;
};

// With the parameters' mode flag at 1, the library's current display mode
// (asked of the device) becomes their width, height and depth. False, and
// nothing changes, for another flag or when the device reports no mode or
// a mode without a size.
bool KSceneReadDisplayMode(KStartParams* a_pParams);

// The view node and the main camera for the camera code (null while no
// screen is open).
CSGMovable* KSceneViewNode();
GfxCamera* KSceneMainCamera();
