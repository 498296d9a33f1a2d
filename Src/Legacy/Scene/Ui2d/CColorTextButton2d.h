#pragma once

#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"

#include <cstdint>

// A text button (13, 12): the text's brush shows the selected colour while
// the button is selected, else the text colour.
//
// Record: the node part, the text part, the selected colour (RGBA).
class CColorTextButton2d : public IKButton2d, public IKText2d
{
public:
    static constexpr int ClassId = 12;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKButton2d::IsKindOf(a_uClassWord);
    }
    // Selected colour 0, the text reset, the node fields cleared, out of its
    // list.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return ClassId; }
    // The text part and the selected colour.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Notify(int a_iCode, void* a_pParameter) override { TextNotify(IsVisible(), a_iCode, a_pParameter); }
    void GetRect(KRect2d* a_pOut) override;
    void Scale(const float* a_pfFactors) override { TextScale(a_pfFactors); }
    // The text at the node's place; false while hidden.
    bool Render(IKTime* a_pTime) override;

    void Select() override;
    void Deselect() override;
    virtual void SetSelectedColour(std::uint32_t a_uRgba);
    // Stored; the brush takes it only while the button is not selected.
    void SetColour(std::uint32_t a_uRgba) override;

    std::uint32_t GetSelectedColour() const { return m_uSelectedColour; }

private:
    std::uint32_t m_uSelectedColour = 0;
};
