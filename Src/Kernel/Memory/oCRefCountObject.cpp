/*
 * Hands the object to its owner, which may destroy it meanwhile.
 */
#include "Kernel/Memory/oCRefCountObject.h"

#include "Kernel/Memory/oIRefCountOwner.h"

void oCRefCountObject::NotifyOwner()
{
    if (m_pOwner != nullptr)
    {
        m_pOwner->OnNoReference(this);
    }
}
