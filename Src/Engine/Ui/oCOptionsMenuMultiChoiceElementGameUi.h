#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

#include <cstdint>

// An options line for a choice among texts (the value is the index). A
// custom flag, when the line has one, stands for a value none of the
// choices gives: the value label then shows the custom text, and either
// arrow first clears the flag, keeping the index. An index read from
// stored settings beyond the list is brought back to its last choice.
class oCOptionsMenuMultiChoiceElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    bool CanGoLeft() const override;
    bool CanGoRight() const override;
    void GoLeft() override;
    void GoRight() override;
    void Refresh() override;

    // Stores the set-up, shows the title, refreshes.
    void Setup(const char* a_pTitle, std::uint32_t* a_puValue, const oCTVector<oCString>& a_rvsChoices,
               bool* a_pbCustom, const oCString& a_rsCustomText);
    // From code: clears the custom flag, stores, tells the change listeners.
    void SetIndex(std::uint32_t a_uIndex);
    void SetCustom();

    std::uint32_t* m_puValue = nullptr;
    oCTVector<oCString> m_vsChoices;
    bool* m_pbCustom = nullptr;
    oCString m_sCustomText;

private:
    bool IsCustom() const { return m_pbCustom && *m_pbCustom; }
    void ClampIndex();
};
