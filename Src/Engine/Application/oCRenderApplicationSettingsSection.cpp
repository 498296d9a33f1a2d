/*
 * Registers, defaults and serialises three limits of the render settings. The constructor fills
 * them first, so reading an older record into a new object leaves the limits it lacks at those
 * defaults. Serialize uses one field order for both reading and writing, so changing that order
 * would break stored data.
 */
#include "Engine/Application/oCRenderApplicationSettingsSection.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCRenderApplicationSettingsSection, oCRenderApplicationSettingsSection::ClassId,
                            oIApplicationSettingsSection, oEMetaRoute::Virtual)

void oCRenderApplicationSettingsSection::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCRenderApplicationSettingsSection;
    a_pClass->SetLabel(oSStringRef("Render"));
    // Minor 2 matches the number Serialize assumes when writing; a further stored field needs both
    // raised.
    a_pClass->SetVersion(1, 2);
    oCreateMetaProperty<C>(0, "UI_GetSSaoRadiusMax/UI_SetSSaoRadiusMax", &C::UI_GetSSaoRadiusMax,
                           &C::UI_SetSSaoRadiusMax);
    oCreateMetaProperty<C>(0, "UI_GetSSaoKernelSizeMax/UI_SetSSaoKernelSizeMax", &C::UI_GetSSaoKernelSizeMax,
                           &C::UI_SetSSaoKernelSizeMax);
    oCreateMetaProperty<C>(0, "UI_GetBloomSizeMax/UI_SetBloomSizeMax", &C::UI_GetBloomSizeMax, &C::UI_SetBloomSizeMax);
}

oCRenderApplicationSettingsSection::oCRenderApplicationSettingsSection()
{
    m_oSSaoRadiusMax.SetAll(1000.0f);
    m_oSSaoKernelSizeMax.SetAll(32);
    m_oBloomSizeMax.SetAll(32);
}

bool oCRenderApplicationSettingsSection::Serialize(oISerializer& a_rSerializer)
{
    if (!oIApplicationSettingsSection::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oSSaoRadiusMax, "m_oSSaoRadiusMax"))
        return false;
    // Writing takes the newest minor, so every field goes out; reading takes the stored one. With
    // minor 1, the kernel size is read and the bloom size is left untouched.
    const uint32_t uMinor = a_rSerializer.IsWriting() ? 2 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor >= 1 && !a_rSerializer.SerializeObject(&m_oSSaoKernelSizeMax, "m_oSSaoKernelSizeMax"))
        return false;
    if (uMinor >= 2 && !a_rSerializer.SerializeObject(&m_oBloomSizeMax, "m_oBloomSizeMax"))
        return false;
    return true;
}
