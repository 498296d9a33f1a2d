#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"

#include <cstdint>

// What the value selector and the value switch selector share: their
// runtime entries, the chosen one and the value output, which answers
// 0x0FD2C964 plus the settings' value type (`tSettings::m_eValueType`).
// A new choice publishes its entry's value and a change of that value is
// passed on; no choice publishes nothing.
//
// tEntry is a runtime entry: `Bind(settings, entity)`, `Unbind()` and the
// listener of its value (`m_oValueListener`).
template <class tEntry, class tSettings>
class oCTEntityCpntValueSelectorBase : public oIEntityCpnt
{
public:
    explicit oCTEntityCpntValueSelectorBase(const tSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override
    {
        if (a_uId == oEntityValueOutputId + std::uint32_t(static_cast<const tSettings*>(m_pSettings)->m_eValueType))
            return &m_vValueOutput;
        return oIEntityCpnt::GetOutput(a_uId);
    }

    // False when a receiver destroyed the selector: the caller returns at once.
    [[nodiscard]] bool _Select(tEntry* a_pEntry)
    {
        if (a_pEntry == m_pSelected)
            return true;
        if (m_pSelected != nullptr)
            m_pSelected->m_oValueListener.ClearHandler();
        m_pSelected = a_pEntry;
        if (a_pEntry == nullptr)
            return true;
        a_pEntry->m_oValueListener.SetHandler(this, &OnValueThunk);
        return m_vValueOutput.Publish(a_pEntry->m_oValueListener.GetValue());
    }

    void OnValueChanged(const oCEntityValueUnion& a_rValue)
    {
        (void)m_vValueOutput.Publish(a_rValue); // nothing follows
    }

    const tEntry* GetSelected() const { return m_pSelected; }

protected:
    // One runtime entry per stored entry, bound to it; sized once before
    // binding, since the listeners' addresses are what their sources call.
    template <class tSettingsVector>
    void BindEntries(const tSettingsVector& a_rvSettings)
    {
        m_vEntries.Clear();
        m_vEntries.InsertDefault(0, a_rvSettings.Count());
        for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
            m_vEntries[i].Bind(&a_rvSettings[i], m_pEntity);
    }

    void UnbindEntries()
    {
        for (tEntry& r : m_vEntries)
            r.Unbind();
        m_pSelected = nullptr;
        m_vEntries.Clear();
    }

    // Clears the choice at deactivation; nothing is published.
    void DropSelected()
    {
        if (m_pSelected != nullptr)
            m_pSelected->m_oValueListener.ClearHandler();
        m_pSelected = nullptr;
    }

    oCTVector<tEntry> m_vEntries;
    tEntry* m_pSelected = nullptr;
    oCEntityCpntOutput m_vValueOutput;

private:
    static void OnValueThunk(void* a_pThis, const oCEntityValueUnion& a_rValue)
    {
        static_cast<oCTEntityCpntValueSelectorBase*>(a_pThis)->OnValueChanged(a_rValue);
    }
};
