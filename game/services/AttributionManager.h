#pragma once
// Starts the attribution service when the main scene starts: with the developer key and the
// application id of the settings (the key is an account secret), its debug logging switched by a
// setting, and conversion data asked for when a setting says so (the answers only reach the
// log). The attribution events themselves are sent by the mediation controller.
#include "engine/core/Object.h"

class AttributionManager : public drift::Behaviour {
public:
    void Start() override;
};
