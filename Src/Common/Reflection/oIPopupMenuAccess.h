#pragma once

#include "Common/Reflection/oIAccess.h"

class oCSubject;

// Lets an object add its own entries to the tools' pop-up menu. The menu
// belongs to the user-interface toolkit and is passed through untyped.
class oIPopupMenuAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIPopupMenuAccess);

public:
    oMETA_CLASS_VIRTUALS()

    // A query the toolkit makes with one argument; false here.
    virtual bool Query(void* a_pArgument);
    // Adds entries for the subject's object; adds nothing here.
    virtual void FillPopupMenu(oCSubject& a_rSubject, std::uintptr_t a_uContext, void* a_pMenu);
};
