/*
 * Stores a mastering configuration as its options object followed by seven keyed texts, stopping
 * at the first field that fails.
 */
#include "Engine/Resources/oCMasteringConfig.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMasteringConfig, oCMasteringConfig::ClassId, oISerializable, oEMetaRoute::Virtual)

bool oCMasteringConfig::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeObject(&m_oOptions, "m_oOptions"))
        return false;
    // Indices into m_asTexts in stored order. The keys follow the index, so reordering this table
    // changes the layout that existing data was written in.
    static const std::uint32_t s_auOrder[TextCount] = {0, 1, 2, 3, 4, 6, 5};
    static const char* const s_apKeys[TextCount] = {"m_sText1", "m_sText2", "m_sText3", "m_sText4",
                                                    "m_sText5", "m_sText6", "m_sText7"};
    for (std::uint32_t uText : s_auOrder)
        if (!a_rSerializer.SerializeString(&m_asTexts[uText], s_apKeys[uText]))
            return false;
    return true;
}
