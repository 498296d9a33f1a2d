/*
 * Turns the input bridge's state for an action into one result byte per frame, and keeps a table
 * of addresses of device entry bytes. SetBridgeIndex chooses what Update polls, and Update reads
 * the bridge only, not the bound addresses. Binding runs from SetMapping through BindByValue to
 * EntryFor; SelectBindingColumn then makes one column the active one.
 */
#include "Legacy/Core/CKAction.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKInputFilter.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"

namespace KActionFile
{
// The state byte of an entry, or null with the error of the type (1 for a
// type that names no device).
std::uint8_t* EntryFor(CKInput* a_pInput, int a_iType, int a_iDevice, int a_iEntry, int& a_riError)
{
    switch (a_iType)
    {
    case CKMapping::TypePad: a_riError = CKMapping::ErrPadEntry; break;
    case CKMapping::TypeKeyboard: a_riError = CKMapping::ErrKeyboardEntry; break;
    case CKMapping::TypeMouse: a_riError = CKMapping::ErrMouseEntry; break;
    default: a_riError = 1; return nullptr;
    }
    // A device past the module's devices of its type is refused like an
    // entry out of range: the column must never point past the devices.
    return a_pInput ? a_pInput->EntryAddress(a_iType, a_iDevice, a_iEntry) : nullptr;
}
} // namespace KActionFile

int CKMapping::Bind(const std::uint8_t* a_puDevice, const std::uint8_t* a_puEntry, CKInput* a_pInput, int a_iType,
                    int a_iColumn)
{
    if (a_iColumn < 0 || a_iColumn >= Columns)
        return ErrDeviceType;
    // A null pointer stands for number 0. The call is made for an unknown type too, because it
    // clears the column; its answer of 1 is then replaced below.
    const int iResult = BindByValue(a_puDevice ? *a_puDevice : 0, a_puEntry ? *a_puEntry : 0, a_pInput, a_iType, a_iColumn);
    if (a_iType != TypePad && a_iType != TypeKeyboard && a_iType != TypeMouse)
        return ErrDeviceType;
    return iResult;
}

int CKMapping::BindByValue(int a_iDevice, int a_iEntry, CKInput* a_pInput, int a_iType, int a_iColumn)
{
    if (a_iColumn < 0 || a_iColumn >= Columns)
        return ErrDeviceType;
    int iError = 1;
    std::uint8_t* pEntry = KActionFile::EntryFor(a_pInput, a_iType, a_iDevice, a_iEntry, iError);
    m_apBindings[a_iColumn] = pEntry;
    return pEntry ? 1 : iError;
}

int CKAction::Update(std::uint8_t& a_ruResult, IKTime* a_pTime)
{
    // The result byte still holds last frame's value here, so it has to be saved before it is
    // overwritten.
    m_uPreviousResult = a_ruResult;
    IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge;
    int iRaw = 0;
    bool bPressed = false;
    float fSincePress = 0.0f;
    if (pBridge && m_uBridgeContext != NoContext)
    {
        iRaw = pBridge->GetValue(m_uBridgeContext, m_uBridgePosition);
        bPressed = pBridge->IsPressed(m_uBridgeContext, m_uBridgePosition) != 0;
        // An unavailable action keeps the time 0, which the combos take as not pressed.
        if (!pBridge->IsUnavailable(m_uBridgeContext, m_uBridgePosition))
            fSincePress = pBridge->GetTimeSincePress(m_uBridgeContext, m_uBridgePosition);
    }
    // Clamped before the cast, which would otherwise wrap: 300 becomes 255, not 44.
    m_uRawValue = std::uint8_t(iRaw < 0 ? 0 : iRaw > 255 ? 255 : iRaw);
    const std::uint8_t uValue = m_pFilter ? m_pFilter->Apply(m_uRawValue) : m_uRawValue;
    a_ruResult = m_uContinuous == 1 || bPressed ? uValue : 0;
    if (bPressed)
    {
        // The cast gives null for a null time or another time class, and the press time is then 0.
        const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
        m_fLastPressTime = pTime ? pTime->GetTotal() : 0.0f;
    }
    m_fTimeSincePress = fSincePress;
    return 1;
}

void CKAction::SetBridgeIndex(int a_iDictionary, int a_iPosition)
{
    IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge;
    const int iContext = pBridge ? pBridge->GetContext(a_iDictionary) : -1;
    // The context is looked up once, here; a bridge set later has no effect until this is called
    // again. Contexts outside 0-7 are stored as NoContext, which Update skips.
    m_uBridgeContext = iContext >= 0 && iContext < 8 ? std::uint8_t(iContext) : NoContext;
    m_uBridgePosition = std::uint8_t(a_iPosition);
}

void CKAction::SelectBindingColumn(int a_iColumn)
{
    // This copies the address, so rebinding the source column later does not move the active
    // binding until the column is selected again.
    if (m_pMapping && a_iColumn >= 0 && a_iColumn < CKMapping::ActiveColumn)
        m_pMapping->m_apBindings[CKMapping::ActiveColumn] = m_pMapping->m_apBindings[a_iColumn];
}

int CKAction::SetMapping(CKMapping* a_pMapping, int a_iDevice, int a_iEntry, int a_iType, int a_iColumn, CKInput* a_pInput)
{
    if (a_pMapping != m_pMapping)
        m_pMapping = a_pMapping;
    // A null mapping detaches the action and answers 1, the same as a successful binding.
    return m_pMapping ? m_pMapping->BindByValue(a_iDevice, a_iEntry, a_pInput, a_iType, a_iColumn) : 1;
}

int CKAction::SetFilter(IKFilter* a_pFilter, int a_iCount, const std::uint8_t* a_pThresholds,
                        const std::uint8_t* a_pOutputs, int a_iFlag, std::uint8_t a_uContinuous)
{
    if (a_pFilter != m_pFilter)
        m_pFilter = a_pFilter;
    m_uContinuous = a_uContinuous;
    return m_pFilter ? m_pFilter->Init(a_iCount, a_pThresholds, a_pOutputs, a_iFlag) : 1;
}
