/*
 * Asks the registry for its level on each call and answers null while there is no registry.
 */
#include "Legacy/Core/IKLevelSectors.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KObjectRefs.h"

IKLevelSectors* KGetLevelSectors()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<IKLevelSectors>(pPages->GetLevel()) : nullptr;
}
