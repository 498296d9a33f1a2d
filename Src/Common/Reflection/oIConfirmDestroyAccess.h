#pragma once

#include "Common/Reflection/oIAccess.h"

class oCSubject;

// Asks an object whether it agrees to be destroyed. The toolkit asks each
// object of a list in turn (objects without the access agree) and stops at
// the first refusal.
class oIConfirmDestroyAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIConfirmDestroyAccess);

public:
    oMETA_CLASS_VIRTUALS()

    virtual bool ConfirmDestroy(oCSubject& a_rSubject) = 0;
};
