#pragma once

class oCMetaClass;

// The member registrations of the game-object classes: class-level values
// and members, from the rows of oGameObjectMemberTables.h. Each class's own
// RegisterMembers calls its function first; its methods follow.

// Logic objects, signals and values (oGameObjectMembersLogic.cpp).
void oRegisterTimerGoMembers(oCMetaClass* a_pClass);
void oRegisterBasicSignalGoMembers(oCMetaClass* a_pClass);
void oRegisterDetectorGoMembers(oCMetaClass* a_pClass);
void oRegisterSpatiatializedEventReceiverGoMembers(oCMetaClass* a_pClass);

