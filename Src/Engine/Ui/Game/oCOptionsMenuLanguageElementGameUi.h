#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

#include <cstdint>

// An options line for the language: the arrows walk the offered languages
// (codes 0 to 28) and, one past them, "automatic" (code 29, the language of
// the default slot), wrapping. The label shows the language's name from the
// names table (by its code, "EN" ...), "<code> *!*" without a table, the
// automatic text, or "# ERROR #" for an index past the list or a code
// outside 0 to 29 (stored settings may hold either).
class oCOptionsMenuLanguageElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    static constexpr std::int32_t kiAutomatic = 29;

    bool CanGoLeft() const override { return m_iIndex != 0; }
    bool CanGoRight() const override { return m_iIndex < std::int32_t(m_vuOffered.Count()); }
    void GoLeft() override;
    void GoRight() override;
    void Refresh() override;

    oCString m_sText;
    oCString m_sAutomaticText;
    oCTVector<std::uint32_t> m_vuOffered;
    // The offered language shown; the number of offered languages means
    // automatic.
    std::int32_t m_iIndex = 0;
    std::int32_t* m_piValue = nullptr;
    oCTResourceRef<oCLocalText> m_rNames;

private:
    void StoreValue();
};
