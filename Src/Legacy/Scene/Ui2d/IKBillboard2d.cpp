/*
 * Holds the brush and path of a 2D picture and keeps them in step with the colour and corner
 * coordinates stored beside them. Loading replaces the brush, gives it its texture, reads the
 * values and ends in Build, which hands the coordinates to the brush and makes the path again.
 * Colour and coordinates are stored even while there is no brush, and ResetBrush gives them to the
 * new one. The texture is held by the brush alone, so the calls that set one fail without a brush.
 * The size goes into neither brush nor path; GetBillboardRect applies it.
 */
#include "Legacy/Scene/Ui2d/IKBillboard2d.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Textures/CTextureManager.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <string>

Gfx2dPath* KUi2dBuildUnitSquare(Gfx2dPath* a_pPath)
{
    // The corners run from (-0.5, -0.5) through (0.5, -0.5) and (0.5, 0.5) to (-0.5, 0.5). The
    // picture's size is not built in, so SetSize and ScaleBillboard need no new path.
    Gfx2dPath* pPath = a_pPath ? Gfx2dPathReset(a_pPath) : Gfx2dPathCreate();
    if (!pPath)
        return nullptr;
    Gfx2dPathMoveTo(pPath, -0.5f, -0.5f);
    Gfx2dPathLineTo(pPath, 0.5f, -0.5f);
    Gfx2dPathLineTo(pPath, 0.5f, 0.5f);
    Gfx2dPathLineTo(pPath, -0.5f, 0.5f);
    Gfx2dPathClose(pPath);
    return pPath;
}

void KUi2dPaintBrush(Gfx2dBrush* a_pBrush, GfxRGBA a_oColour)
{
    if (a_pBrush)
        Gfx2dBrushSetColors(a_pBrush, &a_oColour, &a_oColour, &a_oColour, &a_oColour);
}

void KUi2dApplyUVs(Gfx2dBrush* a_pBrush, const GfxTexCoords* a_pUVs)
{
    if (a_pBrush)
        Gfx2dBrushSetTexCoords(a_pBrush, &a_pUVs[0], &a_pUVs[1], &a_pUVs[2], &a_pUVs[3]);
}

float KUi2dAspect()
{
    const CManager2d* pManager = KGetManager2d();
    // The result is above zero in every case, because GetBillboardRect divides by it.
    return pManager && pManager->GetAspect() > 0.0f ? pManager->GetAspect() : 1.0f;
}

IKBillboard2d::~IKBillboard2d()
{
    // The toolkit's pools go with the engine: nothing is left to give back
    // once it stopped.
    if (GfxEngineGetState() == GfxEngineStateStarted)
        ReleaseBillboard();
}

// Each pointer becomes null once its object is destroyed, so a second call, such as the
// destructor's after a Clear, destroys nothing twice. The value, the stored byte and the corner
// coordinates are kept.
void IKBillboard2d::ReleaseBillboard()
{
    if (m_pPath)
        Gfx2dPathDestroy(m_pPath);
    m_pPath = nullptr;
    if (m_pBrush)
        Gfx2dBrushDestroy(m_pBrush);
    m_pBrush = nullptr;
    m_oColour = GfxRGBA{0, 0, 0, 0};
    m_fWidth = m_fHeight = 0.0f;
    m_uWidthFollowsScreen = 0;
}

int IKBillboard2d::LoadBillboard(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    Gfx2dBrush* pBrush = nullptr;
    if (KUi2dReadBrush(a_pFile, &pBrush) == EKUi2dBrushRead::Missing)
        return 0;
    // The old brush goes only after the chunk was found, so a record without one leaves it in
    // place. The new brush may be null here.
    if (m_pBrush)
        Gfx2dBrushDestroy(m_pBrush);
    m_pBrush = pBrush;
    // The texture is read even without a brush, since the fields after it can only be read once
    // the file has moved past it.
    GfxTexture* pTexture = nullptr;
    if (!KUi2dReadTexture(a_pFile, &pTexture))
        return 0;
    if (m_pBrush)
        Gfx2dBrushSetTexture(m_pBrush, pTexture);
    float afUVs[8] = {};
    // The chain reads in record order and stops at the first field that fails; fields read before
    // that keep their new values. The coordinates are 8 floats of 4 bytes, hence 32.
    if (!KSceneReadValue(a_pFile, m_oColour) || !KSceneReadValue(a_pFile, m_uValue) || !KSceneReadValue(a_pFile, m_fWidth)
        || !KSceneReadValue(a_pFile, m_fHeight) || !KSceneReadValue(a_pFile, m_uWidthFollowsScreen)
        || !KSceneReadValue(a_pFile, m_uStoredByte) || a_pFile->ReadValues(afUVs, 4, 8) != 32)
        return 0;
    // Floats 0 and 1 make corner 0, floats 2 and 3 corner 1, up to 6 and 7 for corner 3.
    for (int i = 0; i < 4; ++i)
        m_aUVs[i] = GfxTexCoords{afUVs[2 * i], afUVs[2 * i + 1]};
    Build();
    return 1;
}

// The order of the writes must stay that of the reads in LoadBillboard, as the fields carry no
// tags of their own.
int IKBillboard2d::SaveBillboard(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (!KUi2dWriteBrush(a_pFile, m_pBrush))
        return 0;
    KUi2dWriteTexture(a_pFile, GetTexture());
    KSceneWriteValue(a_pFile, m_oColour);
    KSceneWriteValue(a_pFile, m_uValue);
    KSceneWriteValue(a_pFile, m_fWidth);
    KSceneWriteValue(a_pFile, m_fHeight);
    KSceneWriteValue(a_pFile, m_uWidthFollowsScreen);
    KSceneWriteValue(a_pFile, m_uStoredByte);
    for (const GfxTexCoords& r : m_aUVs)
    {
        KSceneWriteValue(a_pFile, r.m_fU);
        KSceneWriteValue(a_pFile, r.m_fV);
    }
    return 1;
}

bool IKBillboard2d::Build()
{
    ApplyUVs();
    if (m_pPath)
        Gfx2dPathDestroy(m_pPath);
    m_pPath = KUi2dBuildUnitSquare(nullptr);
    return m_pPath != nullptr;
}

void IKBillboard2d::SetColour(GfxRGBA a_oColour)
{
    m_oColour = a_oColour;
    PaintBrush(a_oColour);
}

void IKBillboard2d::SetSize(const float* a_pfSize)
{
    SetSize(a_pfSize[0], a_pfSize[1]);
}

void IKBillboard2d::ApplyUVs()
{
    KUi2dApplyUVs(m_pBrush, m_aUVs);
}

void IKBillboard2d::SetUVs(const float* a_pfUVs)
{
    for (int i = 0; i < 4; ++i)
        m_aUVs[i] = GfxTexCoords{a_pfUVs[2 * i], a_pfUVs[2 * i + 1]};
    ApplyUVs();
}

bool IKBillboard2d::LoadTexture(IKFile* a_pFile)
{
    if (!m_pBrush)
        return false;
    GfxTexture* pTexture = nullptr;
    if (!KUi2dReadTexture(a_pFile, &pTexture))
        return false;
    Gfx2dBrushSetTexture(m_pBrush, pTexture);
    return true;
}

bool IKBillboard2d::SetTexture(GfxTexture* a_pTexture)
{
    if (!m_pBrush)
        return false;
    Gfx2dBrushSetTexture(m_pBrush, a_pTexture);
    return true;
}

bool IKBillboard2d::LoadPicture(const char* a_pName)
{
    // The picture goes into the texture the brush already holds, so one must have been loaded or
    // set before.
    GfxTexture* pTexture = GetTexture();
    if (!pTexture || !a_pName)
        return false;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const CFileIOManager* pFiles = pPages ? pPages->GetFileIOManager() : nullptr;
    const std::string sFolder = pFiles ? pFiles->GetDataFolder() : std::string();
    // The name comes from data: a drive or ".." steps that leave the data
    // folder are refused by the same test that guards the data files.
    std::string sChecked;
    if (pFiles && !pFiles->BuildPath(sChecked, a_pName, 1))
        return false;
    const std::string sPath = sFolder + a_pName + ".PNG";
    GfxImage* pImage = GfxImageRead(sPath.c_str());
    if (!pImage)
        return false;
    const bool bSet = CTextureManager::SetTextureImage(pTexture, pImage);
    // The image is only needed for the transfer and is destroyed whether or not that worked.
    GfxImageDestroy(pImage);
    return bSet;
}

bool IKBillboard2d::ResetBrush()
{
    if (m_pBrush)
        Gfx2dBrushDestroy(m_pBrush);
    // The old brush's texture is not carried over to the new one. If none can be made, the pointer
    // is left null, not dangling.
    m_pBrush = Gfx2dBrushCreate();
    if (!m_pBrush)
        return false;
    SetColour(m_oColour);
    Build();
    return true;
}

void IKBillboard2d::GetBillboardRect(KRect2d* a_pOut, const float* a_pfPosition, std::uint8_t a_uHAlign,
                                     std::uint8_t a_uVAlign, float a_fAspect) const
{
    // With an aspect of 1.25, a width of 0.5 screen heights becomes 0.4 of the screen width;
    // centred at x 0.5 it spans 0.3 to 0.7.
    const float w = m_uWidthFollowsScreen ? m_fWidth : m_fWidth / a_fAspect;
    *a_pOut = KAlignedRect2d(a_pfPosition, w, m_fHeight, a_uHAlign, a_uVAlign);
}

void IKBillboard2d::ScaleBillboard(const float* a_pfFactors)
{
    // Factors multiply the current size, so calls add up: 0.5 scaled twice by 2 gives 2.
    m_fWidth *= a_pfFactors[0];
    m_fHeight *= a_pfFactors[1];
}

GfxTexture* IKBillboard2d::GetTexture() const
{
    return m_pBrush ? m_pBrush->m_pTexture : nullptr;
}

void IKBillboard2d::PaintBrush(GfxRGBA a_oColour) const
{
    KUi2dPaintBrush(m_pBrush, a_oColour);
}
