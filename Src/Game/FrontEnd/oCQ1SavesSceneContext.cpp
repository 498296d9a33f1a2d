#include "Game/FrontEnd/oCQ1SavesSceneContext.h"

#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1SavesSceneContext, oCQ1SavesSceneContext::ClassId, oCSavesSceneContext,
                            oEMetaRoute::Virtual)

oIMetaClass* oCQ1SavesSceneContext::GetSettingsClass() const
{
    return oCQ1SettingsProfile::GetStaticMetaClass();
}

oIMetaClass* oCQ1SavesSceneContext::GetSlotClass() const
{
    return oCQ1GameSaveSlot::GetStaticMetaClass();
}

oCString oCQ1SavesSceneContext::GetSlotName(std::uint32_t a_uIndex) const
{
    return oCString(("GameSlot_" + std::to_string(a_uIndex)).c_str());
}
