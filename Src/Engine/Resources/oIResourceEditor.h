#pragma once

#include <cstdint>

class oIMetaClass;

// An optional editing tool of a resource type, attached to the type's meta
// class as user data (oMetaUserDataKinds::ResourceEditor). The class does
// not own its editor: whoever attaches one removes it before destroying it.
class oIResourceEditor
{
public:
    virtual ~oIResourceEditor() = default;
    // Whether the editor handles the given object; the base handles nothing.
    virtual bool CanEdit(void* a_pObject) const;
    // Called to edit the object; the base does nothing.
    virtual void Edit(void* a_pObject);
};

// The editor attached to the class itself (bases not searched), or null.
oIResourceEditor* oGetResourceEditor(oIMetaClass* a_pClass);
// Attaches a_pEditor, replacing an editor attached before.
void oSetResourceEditor(oIMetaClass* a_pClass, oIResourceEditor* a_pEditor);
// Detaches the class's editor when it is a_pEditor; true when it was.
bool oRemoveResourceEditor(oIMetaClass* a_pClass, oIResourceEditor* a_pEditor);
