#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>

// A cube map made of six face textures in GL face order (+X, -X, +Y, -Y, +Z,
// -Z). Its file (".cmap", an engine binary object file) names the six faces
// by resource reference; the faces load as runtime content so that their
// pixels stay for the render module, which builds the GL cube map from them.
// A missing face is no failure; faces of another format than RGBA8, without
// pixels, not square or of unequal sizes fail the GPU creation.
class oCCubeMapTexture : public oIResource
{
    oMETA_CLASS_DECLARE(oCCubeMapTexture);

public:
    static constexpr std::uint32_t ClassId = 213448578;
    static constexpr std::uint32_t FaceCount = 6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCubeMapTexture() = default;
    ~oCCubeMapTexture() override;

    static oCTLibrary<oCCubeMapTexture>& GetLibrary();

    // The six face references in order; a read loads each named face.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool RestoreApiObject() override;
    // The render module's CreateCubeMap, after the faces' shapes are checked.
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    // A cube map without file keeps no placeholder: nothing happens.
    void Invalidate() override {}
    // Releases the faces.
    void ResetContent() override;
    bool UsesCooking() const override { return true; }

    // Whether the faces that are set are square and of one size.
    bool FacesHaveOneSquareSize() const;

    oCTResourcePtr<oCTexture> m_rFaces[FaceCount];
    // The GL cube-map name the render module keeps; 0 while there is none.
    std::uint32_t m_uGlName = 0;
};

// "CubeMap[" + the six face texts separated by ", " + "]"; "<null rsc ptr>"
// for a null pointer.
oCString oCubeMapPointerText(const oCCubeMapTexture* a_pCubeMap);

// An off-screen target: up to four colour attachments and one depth
// attachment, joined by the render module in one framebuffer. Users set the
// size and the colour count under Lock/Unlock and make or set the
// attachments; the framebuffer follows at the next activation (every Unlock
// of a target whose framebuffer exists makes it anew). Nothing is saved.
class oCRenderTarget : public oIResource
{
    oMETA_CLASS_DECLARE(oCRenderTarget);

public:
    static constexpr std::uint32_t ClassId = 42140684;
    static constexpr std::uint32_t MaxColors = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRenderTarget() = default;
    ~oCRenderTarget() override;

    static oCTLibrary<oCRenderTarget>& GetLibrary();

    // Makes the framebuffer again when it exists; unlocks.
    void Unlock() override;
    bool RestoreApiObject() override;
    // Nothing without colour count; otherwise refused (false) while the
    // attachments cannot make a complete framebuffer (none set, one without
    // the target's size, a colour attachment of a depth format, a depth
    // attachment of another format), else the render module's
    // CreateRenderTarget.
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    void Invalidate() override {}
    void ResetContent() override {}

    // A new dynamic texture as colour attachment a_uIndex (0..3) or as the
    // depth attachment: kind 1 or 2, no mip levels, clamp to edge, the
    // target's size, the format asked. False for an index above 3.
    bool CreateColorTexture(oETextureFormat a_eFormat, std::uint32_t a_uIndex);
    void CreateDepthTexture(oETextureFormat a_eFormat);
    // Counted replacement of an attachment; the framebuffer follows at the
    // next activation. False for an index above 3.
    bool SetColorTexture(oCTexture* a_pTexture, std::uint32_t a_uIndex);
    void SetDepthTexture(oCTexture* a_pTexture);
    // Whether the set attachments can make a complete framebuffer.
    bool IsComplete() const;

    std::uint8_t m_uColorCount = 0;
    bool m_bColorMade = false;
    bool m_bHasDepth = false;
    std::uint32_t m_uFramebuffer = 0;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    oCTResourcePtr<oCTexture> m_rColor[MaxColors];
    oCTResourcePtr<oCTexture> m_rDepth;
    oCTResourcePtr<oCTexture> m_rExtra[MaxColors];
    oCTResourcePtr<oIResource> m_rExtraRef;
};

// A new dynamic render target from the library (default flags).
void oCreateRuntimeRenderTarget(oCTResourcePtr<oCRenderTarget>& a_rOut);
