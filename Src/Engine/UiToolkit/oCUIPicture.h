#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A window that shows one texture quad over its client area: free texture
// coordinates at its four corners, a tint (its alpha multiplied by the
// effective alpha) and, when a material is set, the render module's
// material quad instead of the 2D drawer. It draws nothing without a
// texture or while its texture is not loaded. Its insets are 0, so the
// client area is the whole window (a 15 by 15 box shows 15 by 15).
//
// The texture and the material are handles the render side handed out; the
// picture holds a counted reference to each through the resource calls
// (oSUIWindowResourceCalls) and drops it when it lets go of the handle or
// is destroyed. Created by AddPicture; FillParent (anchored) makes it cover
// its parent's client area as the parent is resized.
class oCUIPicture : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIPicture);

public:
    static constexpr uint32_t kuClassId = 5737;

    oCUIPicture();
    ~oCUIPicture() override;
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;

    // Replaces the held texture (the new one referenced, the old released).
    void SetTexture(void* a_pTexture);
    void* GetTexture() const { return m_pTexture; }
    // Replaces the held material; null draws through the 2D drawer again.
    void SetMaterial(void* a_pMaterial);
    void* GetMaterial() const { return m_pMaterial; }

    // The four corners from pixel points of the texture (x, y pairs in the
    // corner order): each becomes (x / texture width, y / texture height).
    // Without a texture size (none, or not loaded yet) nothing changes.
    void SetCornerPixels(const float a_afPoints[8], void* a_pTexture);
    // The corners (x, y), (x + width, y), (x + width, y + height),
    // (x, y + height) over the texture size, as SetCornerPixels.
    void SetPixelRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight, void* a_pTexture);

    // Multiplied into the texture.
    oCColor m_oTint{1.0f, 1.0f, 1.0f, 1.0f};
    // Texture coordinates of the corners, x and y in turn, in the order
    // top-left, top-right, bottom-right, bottom-left.
    float m_afCorners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};

private:
    void* m_pTexture = nullptr;
    void* m_pMaterial = nullptr;
    // The calls each reference was taken with (null: none was taken).
    void (*m_pfnReleaseTexture)(void*) = nullptr;
    void (*m_pfnReleaseMaterial)(void*) = nullptr;
};
