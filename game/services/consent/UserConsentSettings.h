#pragma once
// What the consent step is set to (content/consent/UserConsentSettings.json): whether the consent
// platform's flow is used and from which day, the company the notice names, its links and logos, the
// notice's window template and the page the connectivity check asks.
#include <string>

namespace game::services::consent {

struct UserConsentSettings {
  bool isCmpEnabled = true;
  bool ignoreCMPDate = false;
  std::string termsLink;
  std::string privacyLink;
  std::string companyName;
  std::string companyLogo;  // sprite names under content/ui/sprites/
  std::string sharkLogo;    // may be empty: the second logo is hidden
  std::string popupPrefab = "GDPRWindow";  // the notice's window template
  int cmpDay = 1;
  int cmpMonth = 1;
  int cmpYear = 2020;
  // A public home page that answers HEAD requests; its answer says whether the internet is reached.
  std::string connectivityCheckUrl = "https://www.google.com/";

  template <class V>
  void Reflect(V& v) {
    v("isCmpEnabled", isCmpEnabled);
    v("ignoreCMPDate", ignoreCMPDate);
    v("termsLink", termsLink);
    v("privacyLink", privacyLink);
    v("companyName", companyName);
    v("companyLogo", companyLogo);
    v("sharkLogo", sharkLogo);
    v("popupPrefab", popupPrefab);
    v("cmpDay", cmpDay);
    v("cmpMonth", cmpMonth);
    v("cmpYear", cmpYear);
    v("connectivityCheckUrl", connectivityCheckUrl);
  }
};

}  // namespace game::services::consent
