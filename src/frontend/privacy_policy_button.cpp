/*
 * Passes the address from the installation settings to the web browser service; when the address
 * is empty it logs a warning and opens nothing.
 */
#include "frontend/privacy_policy_button.h"

#include "engine/core/engine.h"
#include "engine/services/installation_settings.h"
#include "engine/services/web_browser.h"

void PrivacyPolicyButton::OpenPrivacyPolicy() {
  const std::string& address = engine::InstallationSettings::Of(engine()).privacyPolicyUrl;
  if (address.empty()) {
    log().Warning("PrivacyPolicyButton: this installation names no privacy-policy page");
    return;
  }
  engine::WebBrowser::Of(engine()).OpenUrl(engine(), address);
}

ENGINE_OPERATIONS(PrivacyPolicyButton) {
  ops.Add("OpenPrivacyPolicy", &PrivacyPolicyButton::OpenPrivacyPolicy);
}
