#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Game/oIGameState.h"

class oCOptionsMenuElementGameUi;

// The options menu. It keeps its option elements (the array is the state's,
// the elements are not) and the two input actions that select the previous
// and the next value of the focused element; the game layer sets both.
class oCGameOptionsMenuGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCGameOptionsMenuGs);

public:
    oGAME_STATE_VIRTUALS()

    oCTVector<oCOptionsMenuElementGameUi*> m_vpElements;
    oSInputAction* m_pPreviousAction = nullptr;
    oSInputAction* m_pNextAction = nullptr;
};
