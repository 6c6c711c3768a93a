#include "plugins/SoniqueVisPluginRendering.h"

#include "skins/SkinnedWindows.h"

TSoniqueVisPluginRenderingForm* SoniqueVisPluginRenderingForm = nullptr;

TSoniqueVisPluginRenderingForm::TSoniqueVisPluginRenderingForm()
    : TSkinnedForm(SkinnedWindowDescription("SoniqueVisPluginRenderingForm", "Visual Effects", 300, 130,
                                            VisExSkinComponents()))
{
    SnapObjectID = soSnappedToVisEx;
}
