#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"

#include <cstdint>

class oCUIScrollPanel;

// The settings of a scroll panel UI (class 0x129E52E1, "ScrollPanel Ui",
// 1.0): whether a value scrolls the panel, and that value (0 the start of
// the content, 1 its end). Stored form: the window-UI part, then
// m_bBindScroll, m_oScroll.
class oCEntityCpntScrollPanelUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntScrollPanelUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x129E52E1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntScrollPanelUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    bool m_bBindScroll = false;
    oCEntityCpntValuePicker m_oScroll;

protected:
    void BindValuePickers(bool a_bResolve) override;
};

// The runtime (class 0x129E52E4): with its switch, the scroll value,
// limited to [0, 1] (NaN is 0), becomes the position of the panel's bar
// and the panel scrolls to it.
class oCEntityCpntScrollPanelUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntScrollPanelUi);

public:
    static constexpr std::uint32_t ClassId = 0x129E52E4;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntScrollPanelUi(const oCEntityCpntScrollPanelUiSettings* a_pSettings)
        : oCEntityCpntWindowUi(a_pSettings)
    {
    }
    ~oCEntityCpntScrollPanelUi() override { m_oScrollListener.Unbind(); }

    void SetScroll(float a_fPosition);
    oCUIScrollPanel* GetPanel() const { return m_pPanel; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _ForgetWidgets() override { m_pPanel = nullptr; }

private:
    static void OnScroll(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCUIScrollPanel* m_pPanel = nullptr;
    oCEntityCpntValueListener m_oScrollListener;
};
