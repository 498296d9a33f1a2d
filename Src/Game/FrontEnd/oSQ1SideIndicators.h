#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCUIGameButton;
class oCUIPicture;
class oCUIWindow;

// The arrows beside a horizontal (or vertical) choice, lit on the sides the
// index can still move to. The windows are borrowed from the menu's tree.
struct oSQ1SideIndicators
{
    // What the indicators can follow: a list that knows its item count.
    class oIOwner
    {
    public:
        virtual ~oIOwner() = default;
        virtual std::uint32_t GetItemCount() const = 0;
    };

    oCUIPicture* m_pLeftIndicator = nullptr;
    oCUIPicture* m_pRightIndicator = nullptr;
    oCUIPicture* m_pLeftShadow = nullptr;
    oCUIPicture* m_pRightShadow = nullptr;
    const oIOwner* m_pOwner = nullptr;
    oCUIGameButton* m_pLeftButton = nullptr;
    oCUIGameButton* m_pRightButton = nullptr;
    std::uint32_t m_uCount = 0;
    oCString m_sLeftIndicatorName{"LEFT_INDICATOR"};
    oCString m_sRightIndicatorName{"RIGHT_INDICATOR"};
    oCString m_sLeftShadowName{"LEFT_INDICATOR_SHADOW"};
    oCString m_sRightShadowName{"RIGHT_INDICATOR_SHADOW"};
    oCColor m_oIndicatorActive{1.0f, 1.0f, 1.0f, 1.0f};
    oCColor m_oIndicatorInactive{1.0f, 1.0f, 1.0f, 0.1f};
    oCColor m_oShadowActive{0.0f, 0.0f, 0.0f, 0.6f};
    oCColor m_oShadowInactive{0.0f, 0.0f, 0.0f, 0.2f};

    // The arrow windows are the menu elements "LEFT" and "RIGHT"; only when
    // both are missing, "DOWN" (previous) and "UP" (next). Under each arrow
    // that exists: the indicator and shadow pictures by their names and its
    // button ("BUTTON"). With a_bBounce an arrow bounces ("Bouncy") each
    // time its button is highlighted.
    void Init(const oCUIWindow* a_pRoot, bool a_bBounce);
    void Init(const oCUIWindow* a_pRoot, std::uint32_t a_uCount, bool a_bBounce);
    void Init(const oIOwner* a_pOwner, const oCUIWindow* a_pRoot, bool a_bBounce);
    // Nothing with no items. The left side is lit unless the index is 0, the
    // right side while the index is below the count - 1; a missing picture
    // is skipped.
    void Update(std::uint32_t a_uIndex);
};
