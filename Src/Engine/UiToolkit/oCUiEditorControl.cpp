#include "Engine/UiToolkit/oCUiEditorControl.h"

oCUiEditorControl* oCurrentEditorControl = nullptr;

oCUiEditorControl::~oCUiEditorControl()
{
    if (oCurrentEditorControl == this)
        oCurrentEditorControl = nullptr;
}

void oCUiEditorControl::MakeCurrent()
{
    oCurrentEditorControl = this;
}

void oNotifyEditorInspector(const void* a_pObject)
{
    if (!oCurrentEditorControl)
        return;
    oIUiPropertyInspector* pInspector = oCurrentEditorControl->GetPropertyInspector();
    if (!pInspector || !pInspector->ShowsObject(a_pObject))
        return;
    pInspector->m_u8Changed = 1;
    pInspector->Refresh(1);
}
