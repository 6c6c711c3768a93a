#pragma once
// The description of a window that has no components yet: its name, caption and client size.
#include "platform/ui/Forms.h"

inline TFormDescription PlainFormDescription(const char* name, const char* caption, int width, int height,
                                             bool borderless)
{
    TFormDescription d;
    d.Name = name;
    d.Caption = caption;
    d.Width = width;
    d.Height = height;
    d.Borderless = borderless;
    return d;
}
