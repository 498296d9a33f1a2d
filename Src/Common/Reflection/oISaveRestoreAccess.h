#pragma once

#include "Common/Reflection/oIAccess.h"

class oCSubject;
class oISerializer;

// Restores an object's state through a serializer (the toolkit reads state
// it kept as text with a text object loader on a memory stream).
class oISaveRestoreAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oISaveRestoreAccess);

public:
    oMETA_CLASS_VIRTUALS()

    // True when the state was restored.
    virtual bool RestoreState(oCSubject& a_rSubject, oISerializer& a_rSerializer) = 0;
    // Writes the state through the serializer (a text saver on a memory
    // stream, after its header); true when written. An object that keeps no
    // state answers false.
    virtual bool SaveState(oCSubject& a_rSubject, oISerializer& a_rSerializer)
    {
        (void)a_rSubject, (void)a_rSerializer;
        return false;
    }
};
