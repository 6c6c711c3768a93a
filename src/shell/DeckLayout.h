#pragma once
// The deck window's composition: its components in stacking order (the skin loaders size,
// place and dress them), with their hints.
#include "platform/ui/Forms.h"

#include <vector>

std::vector<TComponentDescription> DeckComponents();
