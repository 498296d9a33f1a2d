#pragma once

#include "Legacy/Scene/Ui2d/IKBillboard2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cstdint>

// A selectable 2D node of kind 2 (13, 11; abstract): selecting a visible
// button deselects the other buttons of its list; hiding one deselects it.
// The selected state is flags bit 2.
class IKButton2d : public IKNode2d
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, 11);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2d::IsKindOf(a_uClassWord);
    }
    // Not visible, then deselected.
    void Hide() override;

    // Nothing for a hidden button; otherwise selected, and every other
    // button (kind 2) of its list deselected.
    virtual void Select();
    virtual void Deselect() { m_uFlags &= std::uint8_t(~FlagSelected); }

    bool IsSelected() const { return (m_uFlags & FlagSelected) != 0; }
};

// A picture button (13, 25): the brush shows the selected colour while the
// button is selected, else the picture's colour.
//
// Record: the node part, the picture part, the selected colour (RGBA).
class CBillboardButton2d : public IKButton2d, public IKBillboard2d
{
public:
    static constexpr int ClassId = 25;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKButton2d::IsKindOf(a_uClassWord);
    }
    // Selected colour 0, the picture released, the node fields cleared, out
    // of its list.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return ClassId; }
    // Kinds 4 to 6 do nothing; others register the button. 1.
    int DeclareSave(int a_iKind) override;
    // The picture part and the selected colour.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void GetRect(KRect2d* a_pOut) override;
    void Scale(const float* a_pfFactors) override { ScaleBillboard(a_pfFactors); }
    // Draws nothing: whether it is visible.
    bool Render(IKTime*) override { return IsVisible(); }

    void Select() override;
    void Deselect() override;
    virtual void SetSelectedColour(GfxRGBA a_oColour);
    // Stored; the brush takes it only while the button is not selected.
    void SetColour(GfxRGBA a_oColour) override;

    GfxRGBA GetSelectedColour() const { return m_oSelectedColour; }

private:
    GfxRGBA m_oSelectedColour{0, 0, 0, 0};
};
