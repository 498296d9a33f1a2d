#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"

#include <cstdint>

class oCUIGameInputDisplay;

// The settings of an input display UI (class 0x12671263, "Input Ui", 1.0):
// the name of the input action whose bindings the display shows. Stored
// form: the window-UI part, then m_oText.
class oCEntityCpntInputUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntInputUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12671263;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntInputUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCEntityCpntValuePicker m_oText;

protected:
    void BindValuePickers(bool a_bResolve) override;
};

// The runtime (class 0x12671265): the display's action name follows the
// text value while active.
class oCEntityCpntInputUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntInputUi);

public:
    static constexpr std::uint32_t ClassId = 0x12671265;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntInputUi(const oCEntityCpntInputUiSettings* a_pSettings) : oCEntityCpntWindowUi(a_pSettings) {}
    ~oCEntityCpntInputUi() override { m_oTextListener.Unbind(); }

    void SetActionName(const char* a_pName);
    oCUIGameInputDisplay* GetDisplay() const { return m_pDisplay; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _ForgetWidgets() override { m_pDisplay = nullptr; }

private:
    static void OnText(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCUIGameInputDisplay* m_pDisplay = nullptr;
    oCEntityCpntValueListener m_oTextListener;
};
