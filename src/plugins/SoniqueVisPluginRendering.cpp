#include "plugins/SoniqueVisPluginRendering.h"

TSoniqueVisPluginRenderingForm* SoniqueVisPluginRenderingForm = nullptr;

namespace {

TFormDescription SoniqueVisPluginRenderingFormDescription()
{
    TFormDescription d;
    d.Name = "SoniqueVisPluginRenderingForm";
    d.Caption = "Visual Effects";
    d.Width = 300;
    d.Height = 130;
    return d;
}

} // namespace

TSoniqueVisPluginRenderingForm::TSoniqueVisPluginRenderingForm() : TSkinnedForm(SoniqueVisPluginRenderingFormDescription())
{
    SnapObjectID = soSnappedToVisEx;
}
