#pragma once
// The privacy notice: a header, the text naming the company, buttons that open the terms of use and
// the privacy policy in the browser, and the accept button. Labels take the font of the notice's
// language (Thai with its own sizes; Hindi shows its company block instead of the main text).
//
// Authored fields: paths below the window's object, and font families.
//   { "type": "GDPRWindowController", "_headerTextLabel": "Card/Header", "_gdprTextLabel": "Card/Text",
//     "_termsTextLabel": "Card/Terms/Label", ..., "_acceptButton": "Card/Accept", "thaiFont": "Loma",
//     "hindiFontChankaya": "Lohit Devanagari", "defaultFont": "DejaVu Sans" }
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/consent/HindiBlockController.h"
#include "game/ui/UIWindow.h"

namespace game::services::consent {

class GDPRWindowController : public ui::UIWindow {
 public:
  // Thai sizes: the largest auto-size of the header, main text and accept label; the link buttons' size.
  static constexpr float kThaiHeaderMaxSize = 80.0f;
  static constexpr float kThaiMainTextMaxSize = 60.0f;
  static constexpr float kThaiAcceptMaxSize = 80.0f;
  static constexpr float kThaiLinkFontSize = 80.0f;

  std::string _headerTextLabel, _gdprTextLabel, _termsTextLabel, _privacyTextLabel, _acceptTextLabel;
  std::string _acceptButton, _termsButton, _privacyButton;
  std::string hindiBlockController, logoImage, sharkImage, isoIosText;
  std::string thaiFont, hindiFontChankaya, defaultFont;

  template <class V>
  void Reflect(V& v) {
    UIWindow::Reflect(v);
    v("_headerTextLabel", _headerTextLabel);
    v("_gdprTextLabel", _gdprTextLabel);
    v("_termsTextLabel", _termsTextLabel);
    v("_privacyTextLabel", _privacyTextLabel);
    v("_acceptTextLabel", _acceptTextLabel);
    v("_acceptButton", _acceptButton);
    v("_termsButton", _termsButton);
    v("_privacyButton", _privacyButton);
    v("hindiBlockController", hindiBlockController);
    v("logoImage", logoImage);
    v("sharkImage", sharkImage);
    v("isoIosText", isoIosText);
    v("thaiFont", thaiFont);
    v("hindiFontChankaya", hindiFontChankaya);
    v("defaultFont", defaultFont);
  }

  void Awake() override;

  void Initialize(std::function<void()> onAccept, const std::string& headerText, const std::string& mainText,
                  const std::string& termsButton, const std::string& privacyButton, const std::string& linkTerms,
                  const std::string& linkPrivacy, const std::string& accept, bool isHindi, bool goesOverflow,
                  bool isThai, const std::string& companyName, const std::string& companyLogo,
                  const std::string& sharkLogo, const std::string& iso);
  // Another listener of the accept button, after the window's own.
  void AddOnClickListener(std::function<void()> onConfirmed);
  // Takes the window away (through the UI manager when it holds it).
  void Close();

  // Opens `url` in the browser when it is an http or https address; anything else is refused.
  static bool OpenLink(const std::string& url);

  engine::ui::Text* HeaderLabel() const { return header_.Get(); }
  engine::ui::Text* MainTextLabel() const { return main_.Get(); }
  engine::ui::Text* TermsLabel() const { return terms_.Get(); }
  engine::ui::Text* PrivacyLabel() const { return privacy_.Get(); }
  engine::ui::Text* AcceptLabel() const { return acceptLabel_.Get(); }
  engine::ui::Button* AcceptButton() const { return accept_.Get(); }
  engine::ui::Button* TermsButton() const { return termsButton_.Get(); }
  engine::ui::Button* PrivacyButton() const { return privacyButton_.Get(); }
  HindiBlockController* HindiBlock() const { return hindiBlock_.Get(); }
  engine::ui::Image* LogoImage() const { return logo_.Get(); }
  engine::ui::Image* SharkImage() const { return shark_.Get(); }
  engine::ui::Text* IsoIosText() const { return iso_.Get(); }

 private:
  void SetFonts(const std::string& family, std::initializer_list<engine::ui::Text*> labels);

  engine::scene::Ref<engine::ui::Text> header_, main_, terms_, privacy_, acceptLabel_, iso_;
  engine::scene::Ref<engine::ui::Button> accept_, termsButton_, privacyButton_;
  engine::scene::Ref<HindiBlockController> hindiBlock_;
  engine::scene::Ref<engine::ui::Image> logo_, shark_;
  std::string linkTerms_, linkPrivacy_;
};

}  // namespace game::services::consent
