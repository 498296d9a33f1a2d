/*
 * Stores a settings section as its owner followed by its name, in the same order for reading and
 * writing.
 */
#include "Common/Files/oIApplicationSettingsSection.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oIApplicationSettingsSection, oIApplicationSettingsSection::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

bool oIApplicationSettingsSection::Serialize(oISerializer& a_rSerializer)
{
    oISerializable* pOwner = m_pOwner;
    if (!a_rSerializer.SerializeReference(&pOwner, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // A null owner is accepted and leaves m_pOwner null; the test below fails only a non-null
        // object of another class.
        oCApplicationSettings* pSettings = dynamic_cast<oCApplicationSettings*>(pOwner);
        if (pOwner && !pSettings)
            return false;
        m_pOwner = pSettings;
    }
    return a_rSerializer.SerializeString(&m_sName, nullptr);
}
