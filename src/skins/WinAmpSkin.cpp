#include "skins/WinAmpSkin.h"

#include "platform/ui/PlainForm.h"

TWinAmpSkinForm* WinAmpSkinForm = nullptr;

TWinAmpSkinForm::TWinAmpSkinForm() : TForm(PlainFormDescription("WinAmpSkinForm", "WinAmpSkinForm", 0, 0, false))
{
}
