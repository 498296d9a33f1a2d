#pragma once

#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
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
