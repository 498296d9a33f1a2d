#pragma once

#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCGameScene;
class oCUIWindow;

// The set-up record of the engine's window-description states (engagement
// screen, chained states): where and what to load, two callbacks around the
// loaded window and two texts. Copied into a state before it is pushed.
struct oSWindowDescGsSettings
{
    // Called with the description's root window.
    struct oSRootCallback
    {
        void* m_pUser = nullptr;
        void (*m_pfnCall)(void* a_pUser, oCUIWindow* a_pRoot) = nullptr;

        void Call(oCUIWindow* a_pRoot) const
        {
            if (m_pfnCall)
                m_pfnCall(m_pUser, a_pRoot);
        }
    };

    oCGameScene* m_pOwnerScene = nullptr;
    oCUIWindow* m_pParent = nullptr;
    // The window description: archive name and path.
    oCString m_sArchive;
    oCString m_sPath;
    std::int32_t m_iValue1 = 0;
    std::int32_t m_iValue2 = 1;
    oCIntRect m_oRect;
    oSRootCallback m_oAfterLoad;
    oSRootCallback m_oBeforeUnload;
    std::int32_t m_iValue3 = 2;
    // The first sentence is the screen's title, the second the text of its
    // back element.
    oCLocalSentence m_aTexts[2];
    std::int32_t m_iClosing = 0;

    // Both pointers set, an archive other than ">DEFARCHIVE" and a rectangle
    // that is not all zero.
    bool IsUsable() const
    {
        return m_pOwnerScene && m_pParent && !m_sArchive.EqualsCStr(">DEFARCHIVE") &&
               (m_oRect.m_i2TopLeft.m_iX || m_oRect.m_i2TopLeft.m_iY || m_oRect.m_i2Size.m_iX ||
                m_oRect.m_i2Size.m_iY);
    }
    oCResourceRef GetDescriptionRef() const { return oCResourceRef(m_sArchive, m_sPath, nullptr); }
};
