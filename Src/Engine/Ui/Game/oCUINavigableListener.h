#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Ui/oINavigableListener.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUINavigable;

// What the listener window hands its delegates: itself and the value of
// the notification (true for a validation).
struct oSNavigableListenerEvent
{
    oCUIWindow* m_pSender = nullptr;
    bool m_bValue = false;
};

// A plain window that listens to its nearest navigable ancestor and
// re-publishes every notification to a delegate list of its own (called in
// order with an oSNavigableListenerEvent). It attaches again, to the new
// nearest navigable, whenever the tree around it changes, and is then told
// whether that navigable is active. A delegate may remove delegates or
// delete the listener: a delegate removed before its turn is not called, one
// added meanwhile waits for the next notification, and a deleted listener
// calls nothing more.
class oCUINavigableListener : public oCUIWindow, public oINavigableListener
{
public:
    static constexpr std::uint32_t kuClassId = 0x128C1C78;

    oCUINavigableListener() = default;
    oCUINavigableListener(const oCUINavigableListener&) = delete;
    oCUINavigableListener& operator=(const oCUINavigableListener&) = delete;
    ~oCUINavigableListener() override;

    std::uint32_t GetClassId() const override { return kuClassId; }
    void Draw(oIUIDrawer&) override {}
    void OnSiblingsChanged() override;

    void OnNavigableEnabled(bool a_bEnabled) override;
    void OnNavigableHovered(bool a_bHovered) override;
    void OnNavigableFocused(bool a_bFocused, std::int32_t a_iReason) override;
    void OnNavigableValidated() override;

    oCUINavigable* GetNavigable() const;

    void AddEnabledDelegate(const oSCallback& a_rDelegate) { m_vEnabled.Add(a_rDelegate); }
    bool RemoveEnabledDelegate(const oSCallback& a_rDelegate) { return m_vEnabled.Remove(a_rDelegate); }
    void AddHoveredDelegate(const oSCallback& a_rDelegate) { m_vHovered.Add(a_rDelegate); }
    bool RemoveHoveredDelegate(const oSCallback& a_rDelegate) { return m_vHovered.Remove(a_rDelegate); }
    void AddFocusedDelegate(const oSCallback& a_rDelegate) { m_vFocused.Add(a_rDelegate); }
    bool RemoveFocusedDelegate(const oSCallback& a_rDelegate) { return m_vFocused.Remove(a_rDelegate); }
    void AddValidatedDelegate(const oSCallback& a_rDelegate) { m_vValidated.Add(a_rDelegate); }
    bool RemoveValidatedDelegate(const oSCallback& a_rDelegate) { return m_vValidated.Remove(a_rDelegate); }

private:
    void Publish(oCTReentrantList<oSCallback>& a_rvDelegates, bool a_bValue);

    oCTReentrantList<oSCallback> m_vEnabled;
    oCTReentrantList<oSCallback> m_vHovered;
    oCTReentrantList<oSCallback> m_vFocused;
    oCTReentrantList<oSCallback> m_vValidated;
};
