#pragma once

#include "Engine/Cinematics/oICineBloc.h"

// A bloc without duration: it ends where it starts. It has no class of its
// own (its class, label and stored form are the bloc's), so kinds derived
// from it name the bloc's class as their base.
class oIInstantCineBloc : public oICineBloc
{
public:
    bool HasDuration() const override { return false; }
    float GetDuration() const override { return 0.0f; }
};
