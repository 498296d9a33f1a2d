#include "Game/FrontEnd/oCQ1TutorialGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1TutorialGs, oCQ1TutorialGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

void oCQ1TutorialGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    RequestClose();
}
