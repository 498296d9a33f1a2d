#pragma once

#include "Common/Reflection/oIAccess.h"

class oCSubject;

// Duplicating an object the tools hold through a subject (the pop-up menu's
// "Duplicate" entry).
class oIDuplicateAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIDuplicateAccess);

public:
    oMETA_CLASS_VIRTUALS()

    // Whether the source can be duplicated now; true here.
    virtual bool CanDuplicate(oCSubject& a_rSource);
    // Fills a_rOut with a copy of the source's object.
    virtual void Duplicate(oCSubject& a_rOut, oCSubject& a_rSource) = 0;
};
