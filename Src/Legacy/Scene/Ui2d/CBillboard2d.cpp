/*
 * Implements a single 2D picture and a list of equal-sized pictures laid out in a row or column.
 * Each list item owns a brush and a path and names its texture by an index into the list's texture
 * slots, which hold counted references. Changes to a slot are therefore passed on to the brushes
 * of the items that name it, and removing a slot renumbers the items. An item is drawn only once
 * it has a brush, a path from BuildItem and its visible flag. The brushes and paths belong to the
 * 2D toolkit and must be given back while the engine runs.
 */
#include "Legacy/Scene/Ui2d/CBillboard2d.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Textures/CTextureManager.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

namespace
{
const CKTClassRegistration<CBillboard2d> s_oBillboard2dRegistration(13, CBillboard2d::ClassId);
const CKTClassRegistration<CBillboardList2d> s_oBillboardList2dRegistration(13, CBillboardList2d::ClassId);

// Tells whether the record can still hold that many bytes, so that a damaged count is refused
// before memory is reserved for it. A negative byte count from the file sets no bound and passes.
// The 64-bit sum keeps a large 32-bit count from wrapping when it is multiplied by the entry size.
bool BillboardRecordHolds(IKFile* a_pFile, std::int64_t a_iBytes)
{
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    return iLeft < 0 || iLeft >= a_iBytes;
}
} // namespace

// ---------------------------------------------------------------- picture

void CBillboard2d::Clear()
{
    ReleaseBillboard();
    IKNode2d::Clear();
}

int CBillboard2d::DeclareSave(int a_iKind)
{
    // Kinds from KSaveCheckpoint to KSaveOptions, both included, do not register the picture.
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        KUi2dRegisterForSaves(this);
    return 1;
}

int CBillboard2d::Load(IKFile* a_pFile, int a_iKind)
{
    // The base node's fields come first in the record; if they fail, the picture's part is not
    // read.
    return IKNode2d::Load(a_pFile, a_iKind) && LoadBillboard(a_pFile, a_iKind) ? 1 : 0;
}

void CBillboard2d::GetRect(KRect2d* a_pOut)
{
    const float afPosition[2] = {m_fX, m_fY};
    GetBillboardRect(a_pOut, afPosition, m_uHorizontalAlign, m_uVerticalAlign, KUi2dAspect());
}

bool CBillboard2d::Render(IKTime* a_pTime)
{
    (void)a_pTime;
    // Draws nothing here; the result only tells whether the picture is visible.
    return IsVisible();
}

// ---------------------------------------------------------------- list

CBillboardList2d::~CBillboardList2d()
{
    // The toolkit's pools go with the engine: nothing is left to give back
    // once it stopped.
    if (GfxEngineGetState() == GfxEngineStateStarted)
    {
        DestroyItems();
        ReleaseTextures();
    }
}

// Frees the toolkit objects by hand and nulls both pointers, so a second call on the same item
// does nothing. It must run before an item is dropped from the vector.
void CBillboardList2d::DestroyItem(SItem& a_rItem)
{
    if (a_rItem.m_pPath)
        Gfx2dPathDestroy(a_rItem.m_pPath);
    a_rItem.m_pPath = nullptr;
    if (a_rItem.m_pBrush)
        Gfx2dBrushDestroy(a_rItem.m_pBrush);
    a_rItem.m_pBrush = nullptr;
}

void CBillboardList2d::DestroyItems()
{
    for (SItem& rItem : m_vItems)
        DestroyItem(rItem);
    m_vItems.clear();
}

void CBillboardList2d::ReleaseTextures()
{
    for (GfxTexture* pTexture : m_vTextures)
        if (pTexture)
            GfxTextureRelease(pTexture);
    m_vTextures.clear();
}

void CBillboardList2d::Reserve(std::size_t a_uCount)
{
    // Rounds up to a multiple of five: 6 gives 10 / 5 * 5 = 10, while 5 gives 9 / 5 * 5 = 5.
    // Capacity never shrinks here.
    if (a_uCount > m_vItems.capacity())
        m_vItems.reserve((a_uCount + 4) / 5 * 5);
}

void CBillboardList2d::Clear()
{
    DestroyItems();
    ReleaseTextures();
    m_fItemWidth = m_fItemHeight = 0.0f;
    m_oColour = GfxRGBA{0, 0, 0, 0};
    m_uDirection = 0;
    m_fSpacing = 0.0f;
    IKNode2d::Clear();
}

// Drops all present items and starts with new ones. They have a brush but no path, so Render skips
// them until BuildItem or BuildAllItems has run.
void CBillboardList2d::SetItemCount(std::uint32_t a_uCount)
{
    DestroyItems();
    Reserve(a_uCount);
    m_vItems.resize(a_uCount);
    for (SItem& rItem : m_vItems)
        rItem.m_pBrush = Gfx2dBrushCreate();
}

void CBillboardList2d::SetTextureCount(std::uint32_t a_uCount)
{
    ReleaseTextures();
    // The slots start empty and are filled through SetTexture or LoadTexture.
    m_vTextures.assign(a_uCount, nullptr);
}

void CBillboardList2d::AddItem()
{
    Reserve(m_vItems.size() + 1);
    SItem oItem;
    oItem.m_pBrush = Gfx2dBrushCreate();
    // A new brush does not know the list's colour, so it is painted before the item joins the
    // list.
    KUi2dPaintBrush(oItem.m_pBrush, m_oColour);
    m_vItems.push_back(oItem);
    // BuildItem works by index, so the item has to be in the vector first.
    BuildItem(GetItemCount() - 1);
    m_vItems.back().m_uVisible = 1;
}

void CBillboardList2d::RemoveItem(std::uint32_t a_uItem)
{
    if (a_uItem >= m_vItems.size())
        return;
    DestroyItem(m_vItems[a_uItem]);
    m_vItems.erase(m_vItems.begin() + a_uItem);
}

void CBillboardList2d::AddTexture()
{
    m_vTextures.push_back(nullptr);
}

void CBillboardList2d::RemoveTexture(std::uint32_t a_uTexture)
{
    if (a_uTexture >= m_vTextures.size())
        return;
    // Items are put right before the texture is released, so that no item naming this slot keeps a
    // brush with it. Removing slot 1 clears the items with index 1, turns 2 into 1 and 3 into 2,
    // and leaves 0 alone.
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
    {
        if (m_vItems[i].m_iTexture == std::int32_t(a_uTexture))
            ClearItemTexture(i);
        else if (m_vItems[i].m_iTexture > std::int32_t(a_uTexture))
            --m_vItems[i].m_iTexture;
    }
    if (m_vTextures[a_uTexture])
        GfxTextureRelease(m_vTextures[a_uTexture]);
    m_vTextures.erase(m_vTextures.begin() + a_uTexture);
}

// Gives the brush the item's texture coordinates and builds the unit square that Render scales to
// the item size. The present path is passed in and replaced by the result, so the method can be
// called again on a built item. It fails for a bad index, a missing brush or a path that could not
// be built.
bool CBillboardList2d::BuildItem(std::uint32_t a_uItem)
{
    if (a_uItem >= m_vItems.size() || !m_vItems[a_uItem].m_pBrush)
        return false;
    SItem& rItem = m_vItems[a_uItem];
    KUi2dApplyUVs(rItem.m_pBrush, rItem.m_aUVs);
    rItem.m_pPath = KUi2dBuildUnitSquare(rItem.m_pPath);
    return rItem.m_pPath != nullptr;
}

bool CBillboardList2d::BuildAllItems()
{
    bool bAll = true;
    // BuildItem stands left of the &&, so the remaining items are still built after one has
    // failed.
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
        bAll = BuildItem(i) && bAll;
    return bAll;
}

void CBillboardList2d::SetColour(GfxRGBA a_oColour)
{
    // Kept as well as painted, because AddItem and ClearItemTexture paint their new brushes from
    // it.
    m_oColour = a_oColour;
    for (SItem& rItem : m_vItems)
        KUi2dPaintBrush(rItem.m_pBrush, a_oColour);
}

void CBillboardList2d::SetItemSize(const float* a_pfSize)
{
    m_fItemWidth = a_pfSize[0];
    m_fItemHeight = a_pfSize[1];
}

void CBillboardList2d::ApplyItemUVs(std::uint32_t a_uItem)
{
    if (a_uItem < m_vItems.size())
        KUi2dApplyUVs(m_vItems[a_uItem].m_pBrush, m_vItems[a_uItem].m_aUVs);
}

void CBillboardList2d::SetItemUVs(std::uint32_t a_uItem, const float* a_pfUVs)
{
    if (a_uItem >= m_vItems.size())
        return;
    // The input is eight floats in u, v pairs: corner 2 takes elements 4 and 5.
    for (int i = 0; i < 4; ++i)
        m_vItems[a_uItem].m_aUVs[i] = GfxTexCoords{a_pfUVs[2 * i], a_pfUVs[2 * i + 1]};
    ApplyItemUVs(a_uItem);
}

// Binds a slot to an item and shows the item. The slot may still be empty: the item remembers the
// index, and GiveTexture hands the texture to its brush once SetTexture fills the slot. No
// reference is taken for the item; the slot holds it.
bool CBillboardList2d::SetItemTexture(std::uint32_t a_uTexture, std::uint32_t a_uItem)
{
    if (a_uTexture >= m_vTextures.size() || a_uItem >= m_vItems.size() || !m_vItems[a_uItem].m_pBrush)
        return false;
    SItem& rItem = m_vItems[a_uItem];
    Gfx2dBrushSetTexture(rItem.m_pBrush, m_vTextures[a_uTexture]);
    rItem.m_iTexture = std::int32_t(a_uTexture);
    rItem.m_uVisible = 1;
    return true;
}

bool CBillboardList2d::ClearItemTexture(std::uint32_t a_uItem)
{
    if (a_uItem >= m_vItems.size())
        return false;
    SItem& rItem = m_vItems[a_uItem];
    if (rItem.m_pBrush)
        Gfx2dBrushDestroy(rItem.m_pBrush);
    // The texture goes by replacing the whole brush, so colour and texture coordinates have to be
    // applied again. SetColour repaints all items with the colour they share, and BuildItem
    // restores the coordinates. An index of -1 means no texture.
    rItem.m_pBrush = Gfx2dBrushCreate();
    rItem.m_iTexture = -1;
    SetColour(m_oColour);
    BuildItem(a_uItem);
    return true;
}

// Brushes hold the texture itself and not the slot, so they need this call after a slot changes.
// The caller must have checked the index.
void CBillboardList2d::GiveTexture(std::uint32_t a_uTexture)
{
    for (SItem& rItem : m_vItems)
        if (rItem.m_iTexture == std::int32_t(a_uTexture) && rItem.m_pBrush)
            Gfx2dBrushSetTexture(rItem.m_pBrush, m_vTextures[a_uTexture]);
}

bool CBillboardList2d::LoadTexture(IKFile* a_pFile, std::uint32_t a_uTexture)
{
    if (a_uTexture >= m_vTextures.size())
        return false;
    GfxTexture* pTexture = nullptr;
    if (!KUi2dReadTexture(a_pFile, &pTexture))
        return false;
    return SetTexture(pTexture, a_uTexture);
}

bool CBillboardList2d::SetTexture(GfxTexture* a_pTexture, std::uint32_t a_uTexture)
{
    if (a_uTexture >= m_vTextures.size())
        return false;
    // The new one first: the slot may already hold it.
    if (a_pTexture)
        CTextureManager::AddTextureRef(a_pTexture);
    if (m_vTextures[a_uTexture])
        GfxTextureRelease(m_vTextures[a_uTexture]);
    m_vTextures[a_uTexture] = a_pTexture;
    // Must follow the slot's update, since the brushes would otherwise keep the texture just
    // released.
    GiveTexture(a_uTexture);
    return true;
}

bool CBillboardList2d::ShowItem(std::uint32_t a_uItem)
{
    if (a_uItem >= m_vItems.size())
        return false;
    m_vItems[a_uItem].m_uVisible = 1;
    return true;
}

bool CBillboardList2d::HideItem(std::uint32_t a_uItem)
{
    if (a_uItem >= m_vItems.size())
        return false;
    m_vItems[a_uItem].m_uVisible = 0;
    return true;
}

void CBillboardList2d::GetRect(KRect2d* a_pOut)
{
    const float x = m_fX, y = m_fY;
    // An empty list gives a rectangle of no size at its position. The early return also keeps the
    // unsigned size() - 1 below from wrapping.
    if (m_vItems.empty())
    {
        *a_pOut = KRect2d{x, y, x, y};
        return;
    }
    const float fAspect = KUi2dAspect();
    const bool bFollows = IsAspectEnabled();
    // d and e are half the width and height of one item, and k is the number of steps from the
    // first item to the last. The position is the centre of the first item. The width is divided
    // by the aspect only when the node does not follow it.
    const float d = bFollows ? m_fItemWidth * 0.5f : m_fItemWidth * 0.5f / fAspect;
    const float g = bFollows ? m_fSpacing : m_fSpacing / fAspect;
    const float e = m_fItemHeight * 0.5f;
    const float k = float(m_vItems.size() - 1);
    switch (m_uDirection)
    {
    case 0: *a_pOut = KRect2d{x - d, y - e, x + d + k * (2.0f * d + g), y + e}; break;
    case 1: *a_pOut = KRect2d{x - d - k * (2.0f * d + g), y - e, x + d, y + e}; break;
    case 2: *a_pOut = KRect2d{x - d, y - e - k * (2.0f * e + m_fSpacing), x + d, y + e}; break;
    // With y 0.5, height 0.1, spacing 0.02 and three items, e is 0.05 and k is 2, so the rectangle
    // runs from 0.45 to 0.55 + 2 * 0.12 = 0.79.
    case 3: *a_pOut = KRect2d{x - d, y - e, x + d, y + e + k * (2.0f * e + m_fSpacing)}; break;
    default: break;
    }
}

void CBillboardList2d::Scale(const float* a_pfFactors)
{
    m_fItemWidth *= a_pfFactors[0];
    m_fItemHeight *= a_pfFactors[1];
}

bool CBillboardList2d::Render(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!IsVisible())
        return false;
    const float fAspect = KUi2dAspect();
    const float d = IsAspectEnabled() ? fAspect * m_fItemWidth : m_fItemWidth;
    const float e = m_fItemHeight;
    Gfx2dPush();
    // Horizontal positions are multiplied by the aspect and vertical ones are not.
    Gfx2dTranslate(fAspect * m_fX, m_fY);
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
    {
        const SItem& rItem = m_vItems[i];
        // Skipping comes before the inner push, so pushes and pops stay paired.
        if (!rItem.m_pPath || !rItem.m_pBrush || !rItem.m_uVisible)
            continue;
        Gfx2dPush();
        // The step comes from the item's index, so a hidden item leaves a gap and the others do
        // not move up.
        const float fStep = float(i);
        switch (m_uDirection)
        {
        // With d 0.2 and spacing 0.05, the third item (i = 2) moves by 0.5. The inner push makes
        // each shift start from the list's position, so shifts do not add up.
        case 0: Gfx2dTranslate(fStep * (m_fSpacing + d), 0.0f); break;
        case 1: Gfx2dTranslate(-fStep * (m_fSpacing + d), 0.0f); break;
        case 2: Gfx2dTranslate(0.0f, -fStep * (m_fSpacing + e)); break;
        case 3: Gfx2dTranslate(0.0f, fStep * (m_fSpacing + e)); break;
        default: break;
        }
        // Rotating after the shift turns each item about its own place and leaves the direction of
        // the row unchanged. Scaling comes last, so that it affects neither the shift nor the
        // spacing.
        Gfx2dRotate(m_fAngle);
        Gfx2dScale(d, e);
        Gfx2dPathFill(rItem.m_pPath, rItem.m_pBrush);
        Gfx2dPop();
    }
    Gfx2dPop();
    return true;
}

// Reads the base node, the items, the colour, the textures and then the layout values. Old items
// and textures go once the base has been read. A failure midway returns 0 and leaves what was read
// so far in the list, where the next Load, Clear or the destructor gives it back.
int CBillboardList2d::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKNode2d::Load(a_pFile, a_iKind))
        return 0;
    DestroyItems();
    ReleaseTextures();
    std::uint32_t uItems = 0;
    if (!KSceneReadValue(a_pFile, uItems) || !BillboardRecordHolds(a_pFile, std::int64_t(uItems) * ItemRecordBytes))
        return 0;
    Reserve(uItems);
    for (std::uint32_t i = 0; i < uItems; ++i)
    {
        SItem oItem;
        const bool bIndex = KSceneReadValue(a_pFile, oItem.m_iTexture);
        const EKUi2dBrushRead eBrush = bIndex ? KUi2dReadBrush(a_pFile, &oItem.m_pBrush) : EKUi2dBrushRead::Missing;
        // The item is kept whatever follows, so that its brush goes with the
        // list.
        m_vItems.push_back(oItem);
        float afUVs[8] = {};
        // ReadValues answers in bytes: eight floats of 4 bytes make 32.
        if (eBrush == EKUi2dBrushRead::Missing || !KSceneReadValue(a_pFile, m_vItems.back().m_uVisible)
            || a_pFile->ReadValues(afUVs, 4, 8) != 32)
            return 0;
        for (int j = 0; j < 4; ++j)
            m_vItems.back().m_aUVs[j] = GfxTexCoords{afUVs[2 * j], afUVs[2 * j + 1]};
    }
    std::uint32_t uTextures = 0;
    if (!KSceneReadValue(a_pFile, m_oColour) || !KSceneReadValue(a_pFile, uTextures)
        || !BillboardRecordHolds(a_pFile, std::int64_t(uTextures) * TextureRecordBytes))
        return 0;
    m_vTextures.assign(uTextures, nullptr);
    for (std::uint32_t t = 0; t < uTextures; ++t)
        if (!LoadTexture(a_pFile, t))
            return 0;
    if (!KSceneReadValue(a_pFile, m_fItemWidth) || !KSceneReadValue(a_pFile, m_fItemHeight)
        || !KSceneReadValue(a_pFile, m_uDirection) || !KSceneReadValue(a_pFile, m_fSpacing))
        return 0;
    BuildAllItems();
    // The textures follow the items in the record, so the brushes can be given theirs only now. A
    // negative index means no texture, and SetItemTexture refuses one beyond the last slot.
    for (std::uint32_t i = 0; i < GetItemCount(); ++i)
        if (m_vItems[i].m_iTexture >= 0)
            SetItemTexture(std::uint32_t(m_vItems[i].m_iTexture), i);
    return 1;
}

int CBillboardList2d::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // The order and widths of these fields must stay in step with what Load reads for the list; a
    // change to one needs the same change in the other.
    KSceneWriteValue(a_pFile, GetItemCount());
    for (const SItem& rItem : m_vItems)
    {
        KSceneWriteValue(a_pFile, rItem.m_iTexture);
        // A brush that cannot be written ends the save with 0, leaving the fields written before
        // it in the file.
        if (!KUi2dWriteBrush(a_pFile, rItem.m_pBrush))
            return 0;
        KSceneWriteValue(a_pFile, rItem.m_uVisible);
        for (const GfxTexCoords& r : rItem.m_aUVs)
        {
            KSceneWriteValue(a_pFile, r.m_fU);
            KSceneWriteValue(a_pFile, r.m_fV);
        }
    }
    KSceneWriteValue(a_pFile, m_oColour);
    KSceneWriteValue(a_pFile, GetTextureCount());
    for (GfxTexture* pTexture : m_vTextures)
        KUi2dWriteTexture(a_pFile, pTexture);
    KSceneWriteValue(a_pFile, m_fItemWidth);
    KSceneWriteValue(a_pFile, m_fItemHeight);
    KSceneWriteValue(a_pFile, m_uDirection);
    KSceneWriteValue(a_pFile, m_fSpacing);
    return 1;
}
