#include "plugins/SoniqueVisPluginRendering.h"

#include "platform/ui/PlainForm.h"

TSoniqueVisPluginRenderingForm* SoniqueVisPluginRenderingForm = nullptr;

TSoniqueVisPluginRenderingForm::TSoniqueVisPluginRenderingForm()
    : TSkinnedForm(PlainFormDescription("SoniqueVisPluginRenderingForm", "Visual Effects", 300, 130, true))
{
    SnapObjectID = soSnappedToVisEx;
}
