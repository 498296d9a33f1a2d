/*
 * Stores or skips a settings reference under the object-data option, which must therefore be set
 * alike when writing and when reading back.
 */
#include "Engine/World/GameObjects/oCGoSettingsRef.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/oISynchronizable.h"

bool oCGoSettingsRef::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.GetOption(oSerializerOptionObjectData))
        return true;
    if (a_rSerializer.IsWriting())
        return m_oReference.Serialize(a_rSerializer);
    oCResourceRef oDropped;
    return oDropped.Serialize(a_rSerializer);
}
