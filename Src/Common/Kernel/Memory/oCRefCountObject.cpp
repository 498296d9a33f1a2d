/*
 * Tells the object's owner, if it has one, through OnNoReference.
 */
#include "Common/Kernel/Memory/oCRefCountObject.h"

#include "Common/Kernel/Memory/oIRefCountOwner.h"

void oCRefCountObject::NotifyOwner()
{
    if (m_pOwner != nullptr)
    {
        m_pOwner->OnNoReference(this);
    }
}
