/*
 * Provides the one shared default draw state, built from member initialisers.
 */
#include "Engine/Render/Gl/oSImDrawState.h"

const oSImDrawState oSImDrawState::Default;
