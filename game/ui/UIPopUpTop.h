#pragma once
// Marks the popups that sit above the top bar. It has no behaviour of its own.
#include "engine/core/Object.h"

class UIPopUpTop : public drift::Component {};
