#pragma once
// The settings panel's privacy-policy button: opens the installation's privacy-policy page in the
// device's browser (the address is checked there before anything is launched).

#include "engine/core/behaviour.h"

class PrivacyPolicyButton : public engine::Behaviour {
  ENGINE_COMPONENT(PrivacyPolicyButton)

 public:
  void OpenPrivacyPolicy();
};
