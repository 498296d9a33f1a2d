/*
 * Reads texture data from level files through the graphics library: a dictionary object owns one
 * whole texture dictionary, while the manager puts new rasters into textures that it gets by name
 * from the library's hooks. Both open their library chunk with a KSceneChunkStream, act on a
 * single record kind and return 1 for the others. Replacing a raster leaves the GfxTexture object
 * in place, so holders of its pointer get the new picture without being told.
 */
#include "Legacy/Scene/Textures/CTextureManager.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Textures/KSceneChunkStream.h"

#include <string>

namespace
{
const CKTClassRegistration<CTextureDictionary> s_oTextureDictionaryRegistration(9, 2);
} // namespace

CTextureManager* KGetTextureManager()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    // The static_cast checks nothing at run time, so the registry must hold a CTextureManager
    // here.
    return pPages ? static_cast<CTextureManager*>(pPages->GetTextureManager()) : nullptr;
}

// ---------------------------------------------------------------- dictionary

CTextureDictionary::~CTextureDictionary()
{
    CTextureDictionary::Clear();
}

void CTextureDictionary::Clear()
{
    // Once the engine has stopped, the pointer is only dropped and not handed to the library.
    if (m_pDictionary && GfxEngineGetState() == GfxEngineStateStarted)
        GfxTexDictionaryDestroy(m_pDictionary);
    m_pDictionary = nullptr;
}

int CTextureDictionary::Load(IKFile* a_pFile, int a_iKind)
{
    // Runs before the kind is tested, so a load of another kind resets the current dictionary too.
    GfxTexDictionarySetCurrent(nullptr);
    if (a_iKind != KSaveLevel)
        return 1;
    // A second load replaces what the first read.
    Clear();
    KSceneChunkStream oChunk;
    if (oChunk.Open(a_pFile, GfxChunkImageDictionary))
        m_pDictionary = GfxTexDictionaryStreamReadImages(oChunk.Stream());
    GfxTexDictionarySetCurrent(nullptr);
    return 1;
}

// ---------------------------------------------------------------- manager

int CTextureManager::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevelLoc)
        return 1;
    // Images applied before a damaged entry stay applied when the load then fails; a count of 0
    // succeeds.
    std::uint32_t uCount = 0;
    if (!KSceneReadValue(a_pFile, uCount))
        return 0;
    // Every entry takes bytes of the record, so a lying count ends with it.
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (!LoadLocalisedImage(a_pFile))
            return 0;
    return 1;
}

bool CTextureManager::LoadLocalisedImage(IKFile* a_pFile)
{
    std::string sName;
    if (!KSceneReadName(a_pFile, NameLengthLimit + 1, sName))
        return false;
    // Open reads the whole payload, so the file stands at the next entry however much of it the
    // image reader uses.
    KSceneChunkStream oChunk;
    if (!oChunk.Open(a_pFile, GfxChunkImage))
        return false;
    GfxImage* pImage = GfxImageStreamReadSized(oChunk.Stream(), oChunk.Length());
    if (!pImage)
        return false;
    GfxTexture* pTexture = nullptr;
    if (GfxTextureFindFn pfnFind = GfxTextureGetFindCallback())
        pTexture = pfnFind(sName.c_str());
    // The extra reference balances the release at the end: a count of 1 goes to 2 and back to 1.
    if (pTexture)
        AddTextureRef(pTexture);
    else if (GfxTextureReadFn pfnRead = GfxTextureGetReadCallback(); pfnRead && (pTexture = pfnRead(sName.c_str(), nullptr)))
        GfxTexDictionaryAddToCurrent(pTexture);
    if (!pTexture)
    {
        GfxErrorSetCoreLocal(GfxErrorTextureNotFound);
        GfxImageDestroy(pImage);
        // True, so that the remaining entries are still read.
        return true;
    }
    SetTextureImage(pTexture, pImage);
    GfxImageDestroy(pImage);
    // A texture found keeps its count; one only just read goes again.
    GfxTextureRelease(pTexture);
    return true;
}

bool CTextureManager::SetTextureImage(GfxTexture* a_pTexture, GfxImage* a_pImage)
{
    if (!a_pTexture || !a_pImage)
        return false;
    std::int32_t iWidth = 0, iHeight = 0, iDepth = 0;
    std::uint32_t uFormat = 0;
    if (!GfxImageFindRasterFormat(a_pImage, GfxRasterTypeTexture, &iWidth, &iHeight, &iDepth, &uFormat))
        return false;
    GfxRaster* pRaster = GfxRasterCreate(iWidth, iHeight, iDepth, uFormat);
    if (!pRaster)
        return false;
    // The raster is set before the old one goes, so that a texture whose new
    // raster cannot be set keeps a valid one.
    GfxRaster* pOld = a_pTexture->m_pRaster;
    // The raster is filled first, and the texture is touched only if that worked. On failure the
    // new raster still belongs to this method, which destroys it.
    if (!GfxRasterSetImage(pRaster, a_pImage) || !GfxTextureSetRaster(a_pTexture, pRaster))
    {
        GfxRasterDestroy(pRaster);
        return false;
    }
    if (a_pImage->m_uFlags & GfxImageGammaCorrected)
        pRaster->m_uPrivateFlags |= GfxRasterPrivateGamma;
    if (pOld && pOld != pRaster)
        GfxRasterDestroy(pOld);
    return true;
}

void CTextureManager::AddTextureRef(GfxTexture* a_pTexture)
{
    if (a_pTexture)
        ++a_pTexture->m_iRefCount;
}

int CTextureManager::PowerOfTwoBelow(int a_iValue)
{
    if (a_iValue <= 1)
        return 0;
    int iPower = 1;
    // For 5 the power goes 1, 2, 4 and stops, as 8 is not below 5; for 4 it stops at 2. The bound
    // of 1 << 29 ends the loop at 1 << 30, before another doubling would overflow int.
    while (iPower <= (1 << 29) && iPower * 2 < a_iValue)
        iPower *= 2;
    return iPower;
}
