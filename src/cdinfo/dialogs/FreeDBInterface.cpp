#include "cdinfo/dialogs/FreeDBInterface.h"

#include "platform/ui/PlainForm.h"

TFreeDBInterfaceForm* FreeDBInterfaceForm = nullptr;

TFreeDBInterfaceForm::TFreeDBInterfaceForm()
    : TForm(PlainFormDescription("FreeDBInterfaceForm", "Retrieve CD Information", 313, 413, false))
{
}
