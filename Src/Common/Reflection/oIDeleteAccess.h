#pragma once

#include "Common/Reflection/oIAccess.h"

class oCSubject;

// Deleting an object the tools hold through a subject (the pop-up menu's
// "Delete" entry).
class oIDeleteAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIDeleteAccess);

public:
    oMETA_CLASS_VIRTUALS()

    // Whether the subject's object can be deleted now; true here.
    virtual bool CanDelete(oCSubject& a_rSubject);
    // Deletes the subject's object; true when it was deleted.
    virtual bool Delete(oCSubject& a_rSubject) = 0;
};

// What the toolkit does with a delete access: Delete when CanDelete allows,
// else false.
bool oDeleteThroughAccess(oIDeleteAccess& a_rAccess, oCSubject& a_rSubject);
