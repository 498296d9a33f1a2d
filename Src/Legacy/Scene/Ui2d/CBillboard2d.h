#pragma once

#include "Legacy/Scene/Ui2d/IKBillboard2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cstdint>
#include <vector>

// A picture of the 2D layer (13, 15): a node carrying one picture part. It
// draws nothing itself (the game layer shows the player its own front end):
// its render answers whether it is visible. The screen flashes and filters
// drive one each.
//
// Record: the node part, then the picture part.
class CBillboard2d : public IKNode2d, public IKBillboard2d
{
public:
    static constexpr int ClassId = 15;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2d::IsKindOf(a_uClassWord);
    }
    // The picture released, the node fields cleared, out of its list.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return ClassId; }
    // Kinds 4 to 6 do nothing; others register the picture. 1.
    int DeclareSave(int a_iKind) override;
    // The picture part only.
    int Save(IKFile* a_pFile, int a_iKind) override { return SaveBillboard(a_pFile, a_iKind); }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void GetRect(KRect2d* a_pOut) override;
    void Scale(const float* a_pfFactors) override { ScaleBillboard(a_pfFactors); }
    bool Render(IKTime* a_pTime) override;
};

// A row or column of pictures of one size (13, 22), each item with its own
// brush, texture choice and visibility (a row of life icons): textures are
// shared by index, each slot holding one reference. Flags bit 2 makes the
// item width follow the screen (else it is in screen heights). Direction: 0
// items go right, 1 left, 2 down, 3 up, spacing apart.
//
// Record (after the node part): item count n; n times the texture index,
// the brush chunk (saved with its texture detached), visible (1) and the
// item's corner coordinates (8 floats); colour; texture count m; m textures
// through the file's texture reader; item width, height; direction (1);
// spacing. Items are built after loading and every item with a texture
// index takes that texture and shows. Counts the record cannot hold, or a
// record that ends early, fail the load; a brush chunk the toolkit refuses
// leaves its item without a brush.
class CBillboardList2d : public IKNode2d
{
public:
    static constexpr int ClassId = 22;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, ClassId);
    // The fewest bytes an item and a texture take in the record.
    static constexpr std::int64_t ItemRecordBytes = 4 + 12 + 112 + 1 + 32;
    static constexpr std::int64_t TextureRecordBytes = 2;

    struct SItem
    {
        Gfx2dPath* m_pPath = nullptr;
        std::int32_t m_iTexture = -1;
        Gfx2dBrush* m_pBrush = nullptr;
        std::uint8_t m_uVisible = 0;
        GfxTexCoords m_aUVs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    };

    CBillboardList2d() = default;
    ~CBillboardList2d() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2d::IsKindOf(a_uClassWord);
    }
    // Items and textures destroyed; size, colour, direction and spacing 0;
    // the node fields cleared, out of its list.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Centred on the position whatever the alignment; an empty list is the
    // position alone.
    void GetRect(KRect2d* a_pOut) override;
    void Scale(const float* a_pfFactors) override;
    bool Render(IKTime* a_pTime) override;

    // n items, each with no path, no texture, a new brush, hidden, the
    // default coordinates (0, 1), (1, 1), (1, 0), (0, 0).
    virtual void SetItemCount(std::uint32_t a_uCount);
    virtual void SetTextureCount(std::uint32_t a_uCount);
    // A visible built item with a new brush in the list colour.
    virtual void AddItem();
    virtual void RemoveItem(std::uint32_t a_uItem);
    virtual void AddTexture();
    // Items of the texture are cleared, those of higher ones move down one.
    virtual void RemoveTexture(std::uint32_t a_uTexture);
    virtual bool BuildItem(std::uint32_t a_uItem);
    virtual bool BuildAllItems();
    virtual void SetColour(GfxRGBA a_oColour);
    virtual void SetItemSize(const float* a_pfSize);
    virtual void ApplyItemUVs(std::uint32_t a_uItem);
    virtual void SetItemUVs(std::uint32_t a_uItem, const float* a_pfUVs);
    // The item's brush takes the texture and the item shows.
    virtual bool SetItemTexture(std::uint32_t a_uTexture, std::uint32_t a_uItem);
    // A fresh brush, no texture; the list colour on every item and the item
    // built again.
    virtual bool ClearItemTexture(std::uint32_t a_uItem);
    virtual bool LoadTexture(IKFile* a_pFile, std::uint32_t a_uTexture);
    virtual bool SetTexture(GfxTexture* a_pTexture, std::uint32_t a_uTexture);
    virtual void EnableAspect() { m_uFlags |= FlagSelected; }
    virtual void DisableAspect() { m_uFlags &= std::uint8_t(~FlagSelected); }
    virtual void SetDirection(std::uint8_t a_uDirection) { m_uDirection = a_uDirection; }
    virtual void SetSpacing(float a_fSpacing) { m_fSpacing = a_fSpacing; }
    virtual bool ShowItem(std::uint32_t a_uItem);
    virtual bool HideItem(std::uint32_t a_uItem);

    std::uint32_t GetItemCount() const { return std::uint32_t(m_vItems.size()); }
    std::uint32_t GetTextureCount() const { return std::uint32_t(m_vTextures.size()); }
    GfxTexture* GetTexture(std::uint32_t a_uTexture) const
    {
        return a_uTexture < m_vTextures.size() ? m_vTextures[a_uTexture] : nullptr;
    }
    const SItem* GetItem(std::uint32_t a_uItem) const { return a_uItem < m_vItems.size() ? &m_vItems[a_uItem] : nullptr; }
    float GetItemWidth() const { return m_fItemWidth; }
    float GetItemHeight() const { return m_fItemHeight; }
    GfxRGBA GetColour() const { return m_oColour; }
    std::uint8_t GetDirection() const { return m_uDirection; }
    float GetSpacing() const { return m_fSpacing; }
    bool IsAspectEnabled() const { return (m_uFlags & FlagSelected) != 0; }
    bool IsItemVisible(std::uint32_t a_uItem) const { return a_uItem < m_vItems.size() && m_vItems[a_uItem].m_uVisible; }

private:
    static void DestroyItem(SItem& a_rItem);
    void DestroyItems();
    void ReleaseTextures();
    // Items reserve in steps of five.
    void Reserve(std::size_t a_uCount);
    // Gives slot t's texture to every item that uses it.
    void GiveTexture(std::uint32_t a_uTexture);

    std::vector<SItem> m_vItems;
    GfxRGBA m_oColour{0, 0, 0, 0};
    std::vector<GfxTexture*> m_vTextures;
    float m_fItemWidth = 0.0f;
    float m_fItemHeight = 0.0f;
    std::uint8_t m_uDirection = 0;
    float m_fSpacing = 0.0f;
};
