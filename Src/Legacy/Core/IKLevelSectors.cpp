#include "Legacy/Core/IKLevelSectors.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKBaseClass.h"

IKLevelSectors* KGetLevelSectors()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<IKLevelSectors*>(pPages->GetLevel()) : nullptr;
}
