#pragma once
// The skinned window the visualisation plug-in draws in.
#include "shell/GeneralFunctions.h"

class TSoniqueVisPluginRenderingForm : public TSkinnedForm {
public:
    TSoniqueVisPluginRenderingForm();
};

extern TSoniqueVisPluginRenderingForm* SoniqueVisPluginRenderingForm;
