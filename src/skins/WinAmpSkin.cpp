#include "skins/WinAmpSkin.h"

TWinAmpSkinForm* WinAmpSkinForm = nullptr;

namespace {

TFormDescription WinAmpSkinFormDescription()
{
    TFormDescription d;
    d.Name = "WinAmpSkinForm";
    d.Caption = "WinAmpSkinForm";
    d.Width = 0;
    d.Height = 0;
    d.Borderless = false;
    return d;
}

} // namespace

TWinAmpSkinForm::TWinAmpSkinForm() : TForm(WinAmpSkinFormDescription()) {}
