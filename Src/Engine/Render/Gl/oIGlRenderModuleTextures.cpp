// The OpenGL module's texture, cube-map and render-target slots and the
// pixel read-backs.
#include "Engine/Render/Gl/oIGlRenderModule.h"
#include "Kernel/Diagnostics/oLiveCounts.h"
#include "Engine/Render/Pipeline/oCGfxView.h"

#include "Engine/Application/oIRenderWindow.h"
#include "Engine/Application/oIRenderWindowMgr.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oGlTextureFormats.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace oGlTextureSlotsImpl
{
// R8 and Depth16 rows are not whole 4-byte words: with GL's default unpack
// alignment of 4 an odd-width image would be read past its end. Their
// uploads run with alignment 1, and the caller's value comes back
// afterwards; rows of 4-byte pixels and compressed blocks need no change.
class oCUnpackAlignmentOne
{
public:
    // With a_bNeeded false neither the constructor nor the destructor touches GL, so CreateTexture
    // can declare one guard ahead of its switch for all formats.
    explicit oCUnpackAlignmentOne(bool a_bNeeded) : m_bNeeded(a_bNeeded)
    {
        if (!m_bNeeded)
            return;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_iPrevious);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    // Runs on every way out of the upload block, including the early returns after a refused
    // upload, so the changed alignment cannot leak into later uploads.
    ~oCUnpackAlignmentOne()
    {
        if (m_bNeeded)
            glPixelStorei(GL_UNPACK_ALIGNMENT, m_iPrevious);
    }
    // A copy would restore the alignment a second time, possibly over a value set in between.
    oCUnpackAlignmentOne(const oCUnpackAlignmentOne&) = delete;
    oCUnpackAlignmentOne& operator=(const oCUnpackAlignmentOne&) = delete;

private:
    bool m_bNeeded;
    GLint m_iPrevious = 4;
};

// The live count drops only for a real name, which mirrors the increment in CreateTexture.
// Resetting the whole handle also forgets the recorded size and mip flag, and the name 0 it leaves
// makes CreateTexture generate a new texture.
void DropGlTexture(oCTexture& a_rTexture)
{
    const GLuint uName = a_rTexture.m_oHandle.m_uGlName;
    if (uName != 0)
    {
        glDeleteTextures(1, &uName);
        oLiveCountAdd(oELiveCount::GlTextures, -1);
    }
    a_rTexture.m_oHandle = oSTextureHandle();
}

void SetFilters(GLenum a_eTarget, GLint a_iMin, GLint a_iMag)
{
    glTexParameteri(a_eTarget, GL_TEXTURE_MIN_FILTER, a_iMin);
    glTexParameteri(a_eTarget, GL_TEXTURE_MAG_FILTER, a_iMag);
}

void SetWrap2d(GLint a_iMode)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, a_iMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, a_iMode);
}

// One value fills all four channels, alpha included: 1.0 is opaque white, 0.0 is transparent
// black.
void SetBorderColor2d(float a_fValue)
{
    const GLfloat afColor[4] = {a_fValue, a_fValue, a_fValue, a_fValue};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, afColor);
}

// Formats whose first upload sets a wrap mode of its own.
bool UploadClampsWrap(oETextureFormat a_eFormat)
{
    // For these formats CreateTexture replaces GL's default repeat with a clamp, so
    // ApplyTextureParameters must send even a Repeat wrap explicitly. A format whose upload starts
    // to set a wrap mode has to be added here, or its Repeat textures stay clamped.
    return a_eFormat == oETextureFormat::DepthFloat32 || a_eFormat == oETextureFormat::Depth16 ||
           a_eFormat == oETextureFormat::Depth || a_eFormat == oETextureFormat::RGBA16F;
}

// A null texture gives name 0, and attaching texture 0 to a framebuffer detaches whatever the slot
// held. BindRenderTarget relies on this to empty slots.
GLuint GlName(const oCTexture* a_pTexture)
{
    return a_pTexture != nullptr ? a_pTexture->m_oHandle.m_uGlName : 0;
}

// Whether an upload that reads pixels from the locked data finds enough of
// them: a null block is storage without pixels.
bool LockedDataCovers(const oCTexture& a_rTexture)
{
    return a_rTexture.m_pLockedData == nullptr ||
           a_rTexture.m_uLockedDataSize >= oGlLevelUploadBytes(a_rTexture.m_eFormat, a_rTexture.m_uWidth,
                                                               a_rTexture.m_uHeight);
}

// Prefers the main window and falls back to the window of the current GL context when there is no
// manager or no main window. With neither, the size stays 0 x 0.
void MainWindowSize(int32_t& a_riWidth, int32_t& a_riHeight)
{
    a_riWidth = a_riHeight = 0;
    oIRenderWindowMgr* pWindows = oGetRenderWindowMgr();
    if (oIRenderWindow* pWindow = pWindows != nullptr ? pWindows->GetMainRenderWindow() : nullptr)
        pWindow->GetClientSize(a_riWidth, a_riHeight);
    else if (oCGlRenderWindow* pCurrent = oCGlRenderWindow::GetCurrent())
        pCurrent->GetClientSize(a_riWidth, a_riHeight);
}
} // namespace oGlTextureSlotsImpl

// --- textures -------------------------------------------------------------------------

bool oIGlRenderModule::CreateTexture(oCTexture* a_pTexture)
{
    using namespace oGlTextureSlotsImpl;
    // The dirty flags decide how much work is done: new storage, new pixels in the old storage, or
    // just sampling parameters. The flags are read but not cleared here.
    if (a_pTexture == nullptr)
        return false;
    oCTexture& rTexture = *a_pTexture;
    oGetGlErrorOnce(); // an older error is not this upload's
    // Both checks come before any size arithmetic and before an existing
    // GL texture is touched: a refused texture keeps what it had.
    if (!oFitsGlUploadLimit(rTexture.m_uWidth, rTexture.m_uHeight, m_iUploadSizeLimit))
        return false;
    const uint32_t uDirty = rTexture.m_uDirtyFlags;
    // Taken before a format change may drop the GL texture below, so it describes the state on
    // entry. Whether a new name was made in this call is told by bCreated instead.
    const bool bFresh = rTexture.m_oHandle.m_uGlName == 0;
    // When only wrap, filter, compare or LOD flags are set, the whole upload is skipped and the
    // call goes straight to ApplyTextureParameters.
    const bool bUpload = bFresh || (uDirty & (oTEXTURE_DIRTY_SIZE | oTEXTURE_DIRTY_PIXELS | oTEXTURE_DIRTY_FORMAT)) != 0;
    if (bUpload && !LockedDataCovers(rTexture))
        return false;
    // A new format starts from a new GL name. The drop leaves name 0, so the block below sets
    // bCreated, which forces new storage and makes the wrap mode be considered again.
    if (!bFresh && (uDirty & oTEXTURE_DIRTY_FORMAT))
        DropGlTexture(rTexture);

    bool bCreated = false;
    if (bUpload)
    {
        if (rTexture.m_oHandle.m_uGlName == 0)
        {
            GLuint uName = 0;
            glGenTextures(1, &uName);
            oLiveCountAdd(oELiveCount::GlTextures, uName != 0 ? 1 : 0);
            rTexture.m_oHandle.m_uGlName = uName;
            rTexture.m_oHandle.m_bMipmapped = false;
            bCreated = true;
        }
        // The handle records the size GL really holds. ReadTexturePixels sizes its read from these
        // two fields, since the texture's own fields can change before the next upload.
        rTexture.m_oHandle.m_uWidth = rTexture.m_uWidth;
        rTexture.m_oHandle.m_uHeight = rTexture.m_uHeight;
        glBindTexture(GL_TEXTURE_2D, rTexture.m_oHandle.m_uGlName);

        const bool bMipmaps = rTexture.UsesMipmaps();
        const bool bAnisotropic = bMipmaps && (rTexture.m_uLoadFlags & oTEXTURE_ANISOTROPIC) != 0;
        // glTexImage2D allocates storage, while glTexSubImage2D only refills it. For an existing
        // 256 x 256 RGBA8 texture with just the pixel flag set this is false, and the old storage
        // is written in place; a size change makes it true.
        const bool bNewStorage = bCreated || (uDirty & oTEXTURE_DIRTY_SIZE) != 0;
        const oSGlTextureFormat& rFormat = oGetGlTextureFormat(rTexture.m_eFormat);
        const GLint iInternal = GLint(oGlTextureInternalFormat(rTexture.m_eFormat, rTexture.m_bSrgb));
        const GLsizei iWidth = GLsizei(rTexture.m_uWidth);
        const GLsizei iHeight = GLsizei(rTexture.m_uHeight);
        const uint8_t* pPixels = rTexture.m_pLockedData;
        // With alignment 4, an R8 row of width 5 would be read as 8 bytes and a Depth16 row of
        // width 3 as 8 instead of 6. The guard lives until the end of the upload block, so it
        // covers each call in the switch.
        oCUnpackAlignmentOne oAlignment(rTexture.m_eFormat == oETextureFormat::R8 ||
                                        rTexture.m_eFormat == oETextureFormat::Depth16);
        // What the driver refused leaves no GL texture behind.
        auto fnRefused = [&rTexture]() {
            // Errors from before the call were cleared at the top, so one found here is taken as
            // the refusal of this upload. The caller must return false at once, because the
            // texture no longer has a GL name.
            if (oGetGlErrorOnce() == 0)
                return false;
            DropGlTexture(rTexture);
            return true;
        };

        switch (rTexture.m_eFormat)
        {
        case oETextureFormat::RGBA8:
            // Null pixels are fine for new storage: GL allocates it with undefined content. A
            // refill from null would make GL read from address 0, so that case sends nothing.
            if (bNewStorage)
                glTexImage2D(GL_TEXTURE_2D, 0, iInternal, iWidth, iHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pPixels);
            else if (pPixels != nullptr)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, iWidth, iHeight, GL_RGBA, GL_UNSIGNED_BYTE, pPixels);
            if (fnRefused())
                return false;
            // Runs after a refill as well as after new storage: generated levels still show the
            // old pixels until they are built again.
            UploadMipLevels(a_pTexture, bMipmaps, bAnisotropic);
            break;
        case oETextureFormat::R8:
            if (!bNewStorage)
                break;
            glTexImage2D(GL_TEXTURE_2D, 0, iInternal, iWidth, iHeight, 0, rFormat.m_uFormat, rFormat.m_uType, pPixels);
            rTexture.m_bHasMipLevels = false;
            // GL's default minification filter expects mip levels. With level 0 alone the texture
            // would be incomplete and could not be sampled, so a filter without mipmaps has to be
            // set.
            SetFilters(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR);
            break;
        case oETextureFormat::DepthFloat32:
        case oETextureFormat::Depth16:
            if (!bNewStorage)
                break;
            glTexImage2D(GL_TEXTURE_2D, 0, iInternal, iWidth, iHeight, 0, rFormat.m_uFormat, rFormat.m_uType, pPixels);
            // Plain nearest sampling returns stored depths without blending neighbours. A
            // depth-compare request switches to linear later, in ApplyTextureParameters.
            SetFilters(GL_TEXTURE_2D, GL_NEAREST, GL_NEAREST);
            SetWrap2d(GL_CLAMP_TO_EDGE);
            break;
        case oETextureFormat::Depth:
            // Tries the depth storages in table order and stops at the first the driver takes
            // without an error. Reading the error after each attempt also clears it, so a refused
            // candidate is not blamed on the next one.
            for (uint32_t i = 0; i < koGlDepthStorageCount; ++i)
            {
                const oSGlDepthStorage& rStorage = oGetGlDepthStorage(i);
                glTexImage2D(GL_TEXTURE_2D, 0, GLint(rStorage.m_uInternal), iWidth, iHeight, 0, GL_DEPTH_COMPONENT,
                             rStorage.m_uType, nullptr);
                if (oGetGlErrorOnce() == 0)
                    break;
            }
            if (bNewStorage)
            {
                SetFilters(GL_TEXTURE_2D, GL_NEAREST, GL_NEAREST);
                SetWrap2d(GL_CLAMP_TO_BORDER);
                // Lookups outside the image return the farthest depth, 1.0, so with the
                // less-or-equal comparison of ApplyTextureParameters they pass for references up
                // to 1.0.
                SetBorderColor2d(1.0f);
            }
            break;
        case oETextureFormat::DXT1:
        case oETextureFormat::DXT5:
            // Without the entry point nothing can be stored, so the name is dropped again rather
            // than kept as a texture without an image.
            if (oglCompressedTexImage2D == nullptr)
            {
                DropGlTexture(rTexture);
                return false;
            }
            oglCompressedTexImage2D(GL_TEXTURE_2D, 0, GLenum(iInternal), iWidth, iHeight, 0,
                                    GLsizei(oGlLevelUploadBytes(rTexture.m_eFormat, rTexture.m_uWidth,
                                                                rTexture.m_uHeight)),
                                    pPixels);
            if (fnRefused())
                return false;
            if (bNewStorage)
                UploadMipLevels(a_pTexture, bMipmaps, bAnisotropic);
            break;
        case oETextureFormat::RGBA16:
        case oETextureFormat::RGBA12:
            if (!bNewStorage)
                break;
            // Allocates storage only; its content is undefined until something is drawn or copied
            // into it.
            glTexImage2D(GL_TEXTURE_2D, 0, iInternal, iWidth, iHeight, 0, rFormat.m_uFormat, rFormat.m_uType, nullptr);
            if (fnRefused())
                return false;
            SetFilters(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR);
            rTexture.m_bHasMipLevels = false;
            break;
        case oETextureFormat::RGBA16F:
            if (!bNewStorage)
                break;
            SetWrap2d(GL_CLAMP_TO_EDGE);
            SetFilters(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, iInternal, iWidth, iHeight, 0, rFormat.m_uFormat, rFormat.m_uType, nullptr);
            if (fnRefused())
                return false;
            rTexture.m_bHasMipLevels = false;
            break;
        default:
            break; // a GL name without storage
        }
    }
    // Comes after the upload on purpose: the upload sets default filters and wrap modes, and the
    // ones asked for through the dirty flags must replace them, not the other way round.
    if (rTexture.m_oHandle.m_uGlName != 0)
        ApplyTextureParameters(a_pTexture, bCreated, bUpload);
    return true;
}

// Expects the texture to be bound to GL_TEXTURE_2D with level 0 already in place, as CreateTexture
// leaves it. Levels come either from m_vMips or, when that is empty, from GL's own generation.
void oIGlRenderModule::UploadMipLevels(oCTexture* a_pTexture, bool a_bMipmaps, bool a_bAnisotropic)
{
    using namespace oGlTextureSlotsImpl;
    oCTexture& rTexture = *a_pTexture;
    // Without levels the minification filter must not be a mipmapped one, or the texture would be
    // incomplete.
    if (oglGenerateMipmap == nullptr || !a_bMipmaps)
    {
        rTexture.m_bHasMipLevels = false;
        SetFilters(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR);
        return;
    }
    rTexture.m_bHasMipLevels = true;
    rTexture.m_oHandle.m_bMipmapped = true;
    if (!rTexture.m_vMips.IsEmpty())
    {
        const GLint iInternal = GLint(oGlTextureInternalFormat(rTexture.m_eFormat, rTexture.m_bSrgb));
        const bool bPixels = rTexture.m_eFormat == oETextureFormat::RGBA8;
        // ASTC levels carry 16 bytes in front of their blocks. These are skipped when the data is
        // sent and not counted in the size given to GL.
        const uint32_t uHeader = oIsAstcFormat(rTexture.m_eFormat) ? 16 : 0;
        // The chain ends at 1 x 1, and a level shorter than its size needs
        // ends it early: GL then samples the levels sent.
        const uint32_t uUsable = oTextureUsableLevelCount(rTexture.m_uWidth, rTexture.m_uHeight, rTexture.m_vMips.Count());
        uint32_t uSent = 0;
        for (; uSent < uUsable; ++uSent)
        {
            // m_vMips leaves out the base image: entry 0 is GL level 1, entry 1 is level 2. That
            // is why both the sides and the level number use uSent + 1.
            const oCTextureMip& rMip = rTexture.m_vMips[uSent];
            const uint32_t uWidth = oTextureLevelSide(rTexture.m_uWidth, uSent + 1);
            const uint32_t uHeight = oTextureLevelSide(rTexture.m_uHeight, uSent + 1);
            const uint64_t uBytes = oTextureImageByteSize(rTexture.m_eFormat, uWidth, uHeight);
            // The header test has to come first. The sizes are unsigned, so a level of 10 bytes
            // minus a 16-byte header would wrap to a huge number and pass the last test.
            if (rMip.m_pData == nullptr || rMip.m_uSize < uHeader || rMip.m_uSize - uHeader < uBytes)
                break;
            const GLint iLevel = GLint(uSent + 1);
            if (bPixels)
                glTexImage2D(GL_TEXTURE_2D, iLevel, iInternal, GLsizei(uWidth), GLsizei(uHeight), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, rMip.m_pData);
            else if (oglCompressedTexImage2D != nullptr)
                oglCompressedTexImage2D(GL_TEXTURE_2D, iLevel, GLenum(iInternal), GLsizei(uWidth), GLsizei(uHeight), 0,
                                        GLsizei(uBytes), rMip.m_pData + uHeader);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // Tells GL where the chain stops, so it does not demand the smaller levels. With two
        // levels sent uSent is 2 and levels 0 to 2 are sampled; if the first one was already too
        // short it is 0, and the base image alone is used. Without this limit a shortened chain
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(uSent));
    }
    else
        oglGenerateMipmap(GL_TEXTURE_2D);
    if (oHasAnisotropicFiltering())
    {
        // The value 1.0 is written as well, so a texture that was anisotropic before and no longer
        // asks for it goes back to ordinary filtering.
        const float fAnisotropy = a_bAnisotropic ? m_oDeviceInfo.m_fMaxAnisotropy : 1.0f;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, fAnisotropy);
        rTexture.m_fAnisotropy = fAnisotropy;
    }
    // A default only: a set filter flag replaces it in ApplyTextureParameters.
    SetFilters(GL_TEXTURE_2D, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
}

// a_bCreated tells that the GL name is new and has default parameters; a_bBound that the upload
// has left it bound. The texture stays bound to GL_TEXTURE_2D on return.
void oIGlRenderModule::ApplyTextureParameters(oCTexture* a_pTexture, bool a_bCreated, bool a_bBound)
{
    using namespace oGlTextureSlotsImpl;
    oCTexture& rTexture = *a_pTexture;
    const uint32_t uDirty = rTexture.m_uDirtyFlags;
    if (!a_bBound)
        glBindTexture(GL_TEXTURE_2D, rTexture.m_oHandle.m_uGlName);
    const oETextureWrap eWrap = rTexture.GetEffectiveWrap();
    // A new GL texture repeats already, unless its upload clamped it.
    const bool bRepeatsAlready =
        a_bCreated && eWrap == oETextureWrap::Repeat && !UploadClampsWrap(rTexture.m_eFormat);
    // A new RGBA8 texture with Repeat sends nothing here, since GL starts out repeating. A new
    // Depth16 texture with Repeat does send it, because its upload clamped the edges. An existing
    // texture sends its wrap whenever the flag is set.
    if ((a_bCreated || (uDirty & oTEXTURE_DIRTY_WRAP)) && !bRepeatsAlready)
    {
        SetWrap2d(GLint(oGlWrapMode(eWrap)));
        if (eWrap == oETextureWrap::ClampToWhite || eWrap == oETextureWrap::ClampToBlack)
            SetBorderColor2d(eWrap == oETextureWrap::ClampToWhite ? 1.0f : 0.0f);
    }
    // Stands before the filter block: when both flags are set, the texture's own filters are
    // written last and win over the linear ones set here.
    if (uDirty & oTEXTURE_DIRTY_DEPTH_COMPARE)
    {
        if (rTexture.m_bDepthCompare)
        {
            SetFilters(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        else // turned off again: sampling returns depths, not comparisons
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    }
    if (uDirty & oTEXTURE_DIRTY_FILTER)
    {
        // Trilinear on a texture without mip levels (render-target
        // attachments) samples its one level bilinearly: a mipmapped filter
        // would leave it incomplete.
        oETextureFilter eMin = rTexture.m_eMinFilter;
        if (eMin == oETextureFilter::Trilinear && !rTexture.UsesMipmaps() && !rTexture.m_bHasMipLevels)
            eMin = oETextureFilter::Bilinear;
        // A 0 from the filter lookup means there is nothing to set, and the filter GL already has
        // stays in force. The magnification filter below works the same way.
        if (const GLint iMin = GLint(oGlMinFilter(eMin)))
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, iMin);
        if (const GLint iMag = GLint(oGlMagFilter(rTexture.m_eMagFilter)))
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, iMag);
    }
    // NoLodClamp sends nothing, so a limit set earlier on the same GL texture is not lifted by it.
    if ((uDirty & oTEXTURE_DIRTY_LOD_CLAMP) && rTexture.m_uLodClamp != oCTexture::NoLodClamp)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, float(rTexture.m_uLodClamp));
}

// Resets the handle in every case, so a second release does nothing and the next CreateTexture
// starts with a new name and a full upload. Null counts as success.
bool oIGlRenderModule::ReleaseTexture(oCTexture* a_pTexture)
{
    if (a_pTexture == nullptr)
        return true;
    const GLuint uName = a_pTexture->m_oHandle.m_uGlName;
    if (uName != 0 && !a_pTexture->m_bApiObjectLost)
        glDeleteTextures(1, &uName);
    // A lost device took the name with it: it is gone either way.
    oLiveCountAdd(oELiveCount::GlTextures, uName != 0 ? -1 : 0);
    a_pTexture->m_oHandle = oSTextureHandle();
    return true;
}

// --- cube maps ------------------------------------------------------------------------

bool oIGlRenderModule::CreateCubeMap(oCCubeMapTexture* a_pCubeMap)
{
    using namespace oGlTextureSlotsImpl;
    // Faces are uploaded straight from the locked data of their textures; the GL textures of those
    // faces, if they have one, are not used. The new name is stored in the cube map only at the
    // end, so after a failure m_uGlName is 0.
    if (a_pCubeMap == nullptr)
        return false;
    ReleaseCubeMap(a_pCubeMap); // a second creation replaces the first
    GLuint uName = 0;
    glGenTextures(1, &uName);
    oLiveCountAdd(oELiveCount::GlTextures, uName != 0 ? 1 : 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, uName);
    // GL numbers its face targets in a row: +X, -X, +Y, -Y, +Z, -Z. The index in m_rFaces must
    // follow that order, so entry 3 becomes -Y. An empty entry is passed over and gets no image.
    for (uint32_t i = 0; i < oCCubeMapTexture::FaceCount; ++i)
    {
        const oCTexture* pFace = a_pCubeMap->m_rFaces[i].Get();
        if (pFace == nullptr)
            continue;
        // The upload below reads RGBA8 bytes directly, so any other format, missing pixels, an
        // oversized face or a block too short for its size is turned away before GL reads from it.
        // RGBA8 rows are whole 4-byte words, so no alignment guard is needed.
        const bool bUsable = pFace->m_pLockedData != nullptr && pFace->m_eFormat == oETextureFormat::RGBA8 &&
                             oFitsGlUploadLimit(pFace->m_uWidth, pFace->m_uHeight, m_iUploadSizeLimit) &&
                             pFace->m_uLockedDataSize >= oGlLevelUploadBytes(pFace->m_eFormat, pFace->m_uWidth,
                                                                             pFace->m_uHeight);
        // One bad face gives up the whole cube map, including the faces already sent. The live
        // count is taken back together with the name.
        if (!bUsable)
        {
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
            glDeleteTextures(1, &uName);
            oLiveCountAdd(oELiveCount::GlTextures, uName != 0 ? -1 : 0);
            return false;
        }
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA, GLsizei(pFace->m_uWidth),
                     GLsizei(pFace->m_uHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, pFace->m_pLockedData);
    }
    SetFilters(GL_TEXTURE_CUBE_MAP, GL_LINEAR, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Cube lookups use a third coordinate, R, which needs its own clamp. SetWrap2d cannot serve
    // here because it writes to GL_TEXTURE_2D.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    a_pCubeMap->m_uGlName = uName;
    return true;
}

bool oIGlRenderModule::ReleaseCubeMap(oCCubeMapTexture* a_pCubeMap)
{
    if (a_pCubeMap == nullptr)
        return true;
    // After a device loss the name is not passed to GL, but it is still uncounted and cleared, so
    // the live count stays level with CreateCubeMap.
    const GLuint uName = a_pCubeMap->m_uGlName;
    if (uName != 0 && !a_pCubeMap->m_bApiObjectLost)
        glDeleteTextures(1, &uName);
    oLiveCountAdd(oELiveCount::GlTextures, uName != 0 ? -1 : 0);
    a_pCubeMap->m_uGlName = 0;
    return true;
}

// --- render targets -------------------------------------------------------------------

bool oIGlRenderModule::CreateRenderTarget(oCRenderTarget* a_pTarget)
{
    using namespace oGlTextureSlotsImpl;
    if (a_pTarget == nullptr)
        return false;
    // A target with neither colours nor a depth texture needs no framebuffer and counts as a
    // success before any GL entry point is required.
    const bool bDepthOnly = a_pTarget->m_uColorCount == 0;
    if (bDepthOnly && !(a_pTarget->m_bHasDepth && a_pTarget->m_rDepth))
        return true;
    if (oglGenFramebuffers == nullptr || oglBindFramebuffer == nullptr || oglFramebufferTexture2D == nullptr ||
        oglCheckFramebufferStatus == nullptr)
        return false;
    // Also empties the attachment records, so the loop below fills them for the new framebuffer
    // alone.
    ReleaseRenderTarget(a_pTarget); // at most one framebuffer per target
    GLuint uFramebuffer = 0;
    oglGenFramebuffers(1, &uFramebuffer);
    a_pTarget->m_uFramebuffer = uFramebuffer;
    oglBindFramebuffer(GL_FRAMEBUFFER, uFramebuffer);
    // m_rExtra and m_rExtraRef remember what is attached in GL, while m_rColor and m_rDepth say
    // what is wanted. BindRenderTarget compares the two and reattaches just the differences, so an
    // attachment made here must be recorded here too.
    for (uint32_t i = 0; i < oCRenderTarget::MaxColors; ++i)
    {
        oCTexture* pColor = a_pTarget->m_rColor[i].Get();
        if (pColor == nullptr)
            continue;
        oglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, GlName(pColor), 0);
        a_pTarget->m_rExtra[i].Assign(pColor);
    }
    if (a_pTarget->m_bHasDepth && a_pTarget->m_rDepth)
    {
        oglFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, GlName(a_pTarget->m_rDepth.Get()),
                                0);
        a_pTarget->m_rExtraRef.Assign(a_pTarget->m_rDepth.Get());
    }
    if (bDepthOnly)
    {
        // A framebuffer of depth alone draws and reads no colour.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    // The attachments' shapes were checked before; what the driver still
    // refuses (an attachment without GL texture, a format it cannot draw
    // into) fails here rather than at the first draw.
    if (oglCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        // Unbinds before the release, which deletes the framebuffer and clears the records filled
        // above. The target ends up with framebuffer 0.
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseRenderTarget(a_pTarget);
        return false;
    }
    return true;
}

bool oIGlRenderModule::ReleaseRenderTarget(oCRenderTarget* a_pTarget)
{
    if (a_pTarget == nullptr)
        return true;
    const GLuint uFramebuffer = a_pTarget->m_uFramebuffer;
    if (uFramebuffer != 0 && !a_pTarget->m_bApiObjectLost && oglDeleteFramebuffers != nullptr)
        oglDeleteFramebuffers(1, &uFramebuffer);
    a_pTarget->m_uFramebuffer = 0;
    // The attachment records describe the framebuffer that is gone.
    for (oCTResourcePtr<oCTexture>& rAttached : a_pTarget->m_rExtra)
        rAttached.Release();
    a_pTarget->m_rExtraRef.Release();
    // Keeps the module from holding a pointer to a target that may be destroyed next;
    // BindRenderTarget and CopyIntoLayer both look at m_pBoundTarget.
    if (m_pBoundTarget == a_pTarget)
        m_pBoundTarget = nullptr;
    return true;
}

// Reserves just a framebuffer name; nothing is attached to it here. An earlier handle of the view
// is released first.
bool oIGlRenderModule::CreateGfxView(oCGfxView* a_pView)
{
    if (a_pView == nullptr || oglGenFramebuffers == nullptr)
        return false;
    ReleaseGfxView(a_pView);
    GLuint uFramebuffer = 0;
    oglGenFramebuffers(1, &uFramebuffer);
    a_pView->m_uApiHandle = uFramebuffer;
    return uFramebuffer != 0;
}

bool oIGlRenderModule::ReleaseGfxView(oCGfxView* a_pView)
{
    if (a_pView == nullptr)
        return true;
    const GLuint uFramebuffer = a_pView->m_uApiHandle;
    // A handle the view does not own is only forgotten, never deleted, since its owner still uses
    // it.
    if (uFramebuffer != 0 && !a_pView->m_bApiHandleNotOwned && !a_pView->m_bApiObjectLost &&
        oglDeleteFramebuffers != nullptr)
        oglDeleteFramebuffers(1, &uFramebuffer);
    a_pView->m_uApiHandle = 0;
    return true;
}

// Makes the target current, brings its GL attachments up to date with its textures, then resets
// viewport and scissor to the full size. Null selects the window's own framebuffer.
void oIGlRenderModule::BindRenderTarget(oCRenderTarget* a_pTarget)
{
    using namespace oGlTextureSlotsImpl;
    if (oglBindFramebuffer == nullptr || oglCheckFramebufferStatus == nullptr || oglFramebufferTexture2D == nullptr)
        return;
    if (m_pBoundTarget != nullptr)
        oglCheckFramebufferStatus(GL_FRAMEBUFFER);
    m_pBoundTarget = a_pTarget;
    int32_t iWidth = 0, iHeight = 0;
    if (a_pTarget == nullptr)
    {
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        MainWindowSize(iWidth, iHeight);
        // -1 marks the window, as distinct from 0 for a target without colours.
        m_iBoundColorAttachments = -1;
    }
    else
    {
        oglBindFramebuffer(GL_FRAMEBUFFER, a_pTarget->m_uFramebuffer);
        iWidth = int32_t(a_pTarget->m_uWidth);
        iHeight = int32_t(a_pTarget->m_uHeight);
        int32_t iLastAttached = -1;
        int32_t iColorCount = 0;
        for (uint32_t i = 0; i < oCRenderTarget::MaxColors; ++i)
        {
            oCTexture* pColor = a_pTarget->m_rColor[i].Get();
            // iColorCount is the highest filled slot plus one, gaps included: textures in slots 0
            // and 2 give 3. iLastAttached looks only at slots reattached in this call and stays -1
            // when none was.
            if (pColor != nullptr)
                iColorCount = int32_t(i) + 1;
            if (pColor == a_pTarget->m_rExtra[i].Get())
                continue;
            // An emptied slot gets here with a null pColor, which attaches name 0 and so detaches
            // the old texture.
            oglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, GlName(pColor), 0);
            a_pTarget->m_rExtra[i].Assign(pColor);
            if (pColor != nullptr)
                iLastAttached = int32_t(i);
        }
        oCTexture* pDepth = a_pTarget->m_bHasDepth ? a_pTarget->m_rDepth.Get() : nullptr;
        // The record holds the general resource type, hence the cast before comparing. A target
        // whose depth was switched off compares null with the old record and has its depth
        // detached.
        if (static_cast<oIResource*>(pDepth) != a_pTarget->m_rExtraRef.Get())
        {
            oglFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, GlName(pDepth), 0);
            a_pTarget->m_rExtraRef.Assign(pDepth);
        }
        if (iLastAttached >= 0)
        {
            if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
                pCache->SetDrawBufferCount(uint32_t(iLastAttached) + 1);
        }
        else if (oglDrawBuffers != nullptr)
        {
            // Draw buffers follow at the next depth state, which knows
            // whether colour is written.
            oglDrawBuffers(0, nullptr);
            glReadBuffer(GL_NONE);
        }
        m_iBoundColorAttachments = iColorCount;
        oglCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glViewport(0, 0, iWidth, iHeight);
    // Goes through the state cache when there is one, so that its idea of the scissor state stays
    // in step with GL. The direct call is for a context without a cache.
    if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
        pCache->DisableScissor();
    else
        glDisable(GL_SCISSOR_TEST);
}

// Copies the source's colour into whatever BindRenderTarget last bound for drawing. False means no
// copy was made, and the caller has to get the pixels across another way.
bool oIGlRenderModule::CopyIntoLayer(oCTexture* a_pSource, const oCInt2& a_rSize)
{
    using namespace oGlTextureSlotsImpl;
    if (a_pSource == nullptr || oglBlitFramebuffer == nullptr || oglGenFramebuffers == nullptr ||
        oglBindFramebuffer == nullptr || oglFramebufferTexture2D == nullptr || oglCheckFramebufferStatus == nullptr)
        return false;
    const GLuint uSource = GlName(a_pSource);
    // Only an equal size copies pixel for pixel as the drawn copy does.
    if (uSource == 0 || a_rSize.m_iX <= 0 || a_rSize.m_iY <= 0 || a_pSource->GetWidth() != a_rSize.m_iX ||
        a_pSource->GetHeight() != a_rSize.m_iY)
        return false;
    // Made on first use and kept for later copies. It serves only as the read side, so the source
    // can be attached without touching the framebuffer being drawn to.
    if (m_uCopyFramebuffer == 0)
    {
        GLuint uFramebuffer = 0;
        oglGenFramebuffers(1, &uFramebuffer);
        m_uCopyFramebuffer = uFramebuffer;
        if (m_uCopyFramebuffer == 0)
            return false;
    }
    // Remembered for the end, because the copy changes the read binding. The draw binding is left
    // alone throughout.
    const GLuint uDraw = m_pBoundTarget != nullptr ? GLuint(m_pBoundTarget->m_uFramebuffer) : 0;
    oglBindFramebuffer(GL_READ_FRAMEBUFFER, m_uCopyFramebuffer);
    oglFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uSource, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    bool bCopied = oglCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A target's draw buffers wait for the next render state: the copy
    // writes the first attachment, as the drawn copy's one output does.
    if (bCopied && m_pBoundTarget != nullptr)
    {
        oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
        // The draw buffer count must go through the cache so that the cache does not go stale;
        // without one, or without a colour attachment to receive the pixels, the copy is refused.
        bCopied = pCache != nullptr && m_iBoundColorAttachments >= 1;
        if (bCopied)
            pCache->SetDrawBufferCount(1);
    }
    if (bCopied)
        oglBlitFramebuffer(0, 0, a_rSize.m_iX, a_rSize.m_iY, 0, 0, a_rSize.m_iX, a_rSize.m_iY, GL_COLOR_BUFFER_BIT,
                           GL_NEAREST);
    // The source stays attached nowhere, and reads go back to the layer's target.
    oglFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // Reached after a refused copy as well, so the read binding goes back in both cases.
    oglBindFramebuffer(GL_READ_FRAMEBUFFER, uDraw);
    return bCopied;
}

void oIGlRenderModule::ReadDepth(oCRenderTarget* a_pSource, const oCInt2& a_rPixel, float& a_rfDepth)
{
    // On this early return a_rfDepth keeps the caller's value, so it should be set to a sensible
    // default beforehand. Otherwise one depth value is read at a_rPixel, which GL counts from the
    // lower left corner.
    if (a_pSource == nullptr || oglBindFramebuffer == nullptr || oglCheckFramebufferStatus == nullptr)
        return;
    oglBindFramebuffer(GL_READ_FRAMEBUFFER, a_pSource->m_uFramebuffer);
    oglCheckFramebufferStatus(GL_READ_FRAMEBUFFER);
    glReadBuffer(GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    glReadPixels(a_rPixel.m_iX, a_rPixel.m_iY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &a_rfDepth);
    oglBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// --- read-back ------------------------------------------------------------------------

bool oIGlRenderModule::ReadTexturePixels(oCTexture* a_pTexture, uint8_t* a_pBuffer, uint32_t a_uBytes)
{
    using namespace oGlTextureSlotsImpl;
    if (a_pTexture == nullptr || a_pBuffer == nullptr || a_pTexture->m_oHandle.m_uGlName == 0)
        return false;
    // GL writes the size of its own image, which may be older than the
    // texture's fields.
    const uint32_t uWidth = a_pTexture->m_oHandle.m_uWidth;
    const uint32_t uHeight = a_pTexture->m_oHandle.m_uHeight;
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and let any buffer pass the
    // size test.
    const uint64_t uPixels = uint64_t(uWidth) * uHeight;
    if (uPixels * 4 > a_uBytes)
        return false;
    // Drops an older error, so the check at the end speaks for this read.
    oGetGlErrorOnce();
    glBindTexture(GL_TEXTURE_2D, a_pTexture->m_oHandle.m_uGlName);
    // Both RGBA bytes and depth floats take 4 bytes per pixel, so rows end on a 4-byte boundary
    // and GL adds no padding. A larger value set elsewhere could make GL write past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (oIsDepthFormat(a_pTexture->m_eFormat))
    {
        // A depth image has no colour to read: it is shown as grey levels.
        std::vector<float> vDepths(uPixels);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, vDepths.data());
        for (uint64_t i = 0; i < uPixels; ++i)
        {
            const uint8_t uGrey = oGlDepthGrey(vDepths[i]);
            uint8_t* p = a_pBuffer + i * 4;
            p[0] = p[1] = p[2] = uGrey;
            p[3] = 255;
        }
    }
    else
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, a_pBuffer);
    // Drawn images have their first row at the bottom in GL, so they are turned to start at the
    // top. Other textures come back in the order they were uploaded.
    if (a_pTexture->m_eRtKind == oCTexture::KindColorTarget || a_pTexture->m_eRtKind == oCTexture::KindDepthTarget)
        oFlipRows32(a_pBuffer, uWidth, uHeight);
    return oGetGlErrorOnce() == 0;
}

// An empty result is the only sign of failure: no texture, no GL name, a zero size or a failed
// read.
void oIGlRenderModule::ReadTexture(const oCTResourceRef<oCTexture>& a_rTexture, oCTVector<uint8_t>& a_rvPixels)
{
    a_rvPixels.Clear();
    oCTexture* pTexture = a_rTexture.GetResource();
    if (pTexture == nullptr || pTexture->m_oHandle.m_uGlName == 0)
        return;
    const uint64_t uBytes = uint64_t(pTexture->m_oHandle.m_uWidth) * pTexture->m_oHandle.m_uHeight * 4;
    // The vector and ReadTexturePixels count bytes in 32 bits. 1024 x 512 needs 2097152 bytes and
    // passes; 32768 x 32768 would need 4294967296, one more than fits, and is refused before the
    // cast could cut it to 0.
    if (uBytes == 0 || uBytes > 0xFFFFFFFFu)
        return;
    a_rvPixels.Resize(uint32_t(uBytes));
    if (!ReadTexturePixels(pTexture, a_rvPixels.Data(), uint32_t(uBytes)))
        a_rvPixels.Clear();
}
