#pragma once

#include "Engine/Resources/oCResourceRef.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/World/Levels/oCGameLevel.h"

class oC2dWindowDescGo;
class oCGameStream;

// A layout window that reads a UI level by itself (into a level it owns,
// without a level manager: nothing of it is registered or started), takes
// the level's window-description object and builds its screen inside
// itself. The screen is laid out again when the window's rectangle changes
// and when the "MNU" language slot changes; closing the window destroys the
// screen's windows and releases the description.
class oC2dWindowDescWindow : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oC2dWindowDescWindow);

public:
    static constexpr std::uint32_t kuClassId = 0x078D6DD8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    oC2dWindowDescWindow();
    ~oC2dWindowDescWindow() override;

    // The level's game stream through the resource library, then
    // LoadFromStream; false when it cannot be read or holds no description.
    bool LoadFromReference(const oCResourceRef& a_rLevel);
    bool LoadFromStream(oCGameStream& a_rStream);
    bool ParseFromReference(const oCResourceRef& a_rLevel);
    // Reads the level and takes its first root object of exactly the
    // window-description class.
    bool ParseAndFind(oCGameStream& a_rStream);
    void ShowDesc();
    void RelayoutDesc();

    oC2dWindowDescGo* GetDescObject() const { return m_pDescGo; }
    bool IsListeningToMenuTexts() const { return m_bMenuTexts; }

    void OnClose() override;
    void OnRectChanged(const oSUIRect& a_rPrevious) override;

private:
    static void OnMenuTextsChanged(void* a_pObject, const oSStringRef& a_sSlot, std::uint32_t a_uOld,
                                   std::uint32_t a_uNew);
    void ReleaseDesc();

    oC2dWindowDescGo* m_pDescGo = nullptr;
    oCGameLevel m_oLevel;
    bool m_bMenuTexts = false;
};
