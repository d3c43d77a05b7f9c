#include "game/core/CameraController.h"
