#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"

// An element showing the keys or pad buttons bound to one input action
// (oCUIGameInputDisplay): the action's name, a text style (font, colour,
// alignments), the cell ratios for one to four bindings, which device's
// bindings it forces (keyboard only and pad only exclude each other), a
// binding index kept for the window's owner, and the tint.
//
// Version 6 files come in two layouts: the binding index alone, or pad
// only with the three- and four-binding ratios. Which one a product's files
// hold is a product setting (SetVersion6HoldsBindingIndex), the binding
// index by default.
class oCUIGameInputDisplayDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUIGameInputDisplayDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0C69BF03;
    static constexpr std::uint32_t Version = 7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static void SetVersion6HoldsBindingIndex(bool a_bBindingIndex);
    static bool Version6HoldsBindingIndex();

    bool Serialize(oISerializer& a_rSerializer) override;
    // The name, else the action's name, else the class label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // A display with the description's values; a text style of the name
    // gives its font, colour (pictures too) and alignments.
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;

    // Setting one to true clears the other.
    void SetKeyboardOnly(bool a_bOnly);
    void SetPadOnly(bool a_bOnly);
    bool IsKeyboardOnly() const { return m_bKeyboardOnly; }
    bool IsPadOnly() const { return m_bPadOnly; }

    oCString m_sActionName;
    oCString m_sTextStyleName;
    float m_afRatios[4] = {1.0f, 0.5f, 0.4f, 0.33f};
    std::int32_t m_iBindingIndex = -1;
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    bool m_bKeyboardOnly = false;
    bool m_bPadOnly = false;
};
