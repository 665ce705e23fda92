/*
 * Fills and runs the privacy notice window. Awake resolves the configured paths to components and
 * wires the two link buttons, Initialize then puts in the texts, fonts, images and accept handler,
 * and Close removes the window. Awake must run before Initialize, which works on the references
 * found there. Parts may be missing from a layout, so each one is tested for null before use. The
 * link addresses are shared state: Initialize stores them and the click handlers read them.
 */
#include "game/services/consent/GDPRWindowController.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ui/UIManager.h"

namespace game::services::consent {

using engine::core::Log;

namespace {
// Finds the component of type T at a path below the root. An empty path means the layout leaves
// the part out and gives null silently; a path that leads to no object, or to one without a T,
// gives null and logs an error with the field's name.
template <class T>
engine::scene::Ref<T> NoticePart(engine::scene::GameObject& root, const std::string& path, const char* field) {
  if (path.empty()) return nullptr;
  engine::scene::Transform* found = root.transform().Find(path);
  T* component = found ? found->gameObject().GetComponent<T>() : nullptr;
  if (!component) {
    Log::Error("GDPRWindowController: Awake: " + root.name() + ": " + field + " \"" + path + "\" names nothing usable");
  }
  return component;
}

bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

void GDPRWindowController::Awake() {
  UIWindow::Awake();
  engine::scene::GameObject& root = gameObject();
  header_ = NoticePart<engine::ui::Text>(root, _headerTextLabel, "_headerTextLabel");
  main_ = NoticePart<engine::ui::Text>(root, _gdprTextLabel, "_gdprTextLabel");
  terms_ = NoticePart<engine::ui::Text>(root, _termsTextLabel, "_termsTextLabel");
  privacy_ = NoticePart<engine::ui::Text>(root, _privacyTextLabel, "_privacyTextLabel");
  acceptLabel_ = NoticePart<engine::ui::Text>(root, _acceptTextLabel, "_acceptTextLabel");
  iso_ = NoticePart<engine::ui::Text>(root, isoIosText, "isoIosText");
  accept_ = NoticePart<engine::ui::Button>(root, _acceptButton, "_acceptButton");
  termsButton_ = NoticePart<engine::ui::Button>(root, _termsButton, "_termsButton");
  privacyButton_ = NoticePart<engine::ui::Button>(root, _privacyButton, "_privacyButton");
  hindiBlock_ = NoticePart<HindiBlockController>(root, hindiBlockController, "hindiBlockController");
  logo_ = NoticePart<engine::ui::Image>(root, logoImage, "logoImage");
  shark_ = NoticePart<engine::ui::Image>(root, sharkImage, "sharkImage");
  // The handler reads the stored link at the time of the click, which is why it can be added
  // before Initialize has supplied the address.
  if (engine::ui::Button* button = termsButton_.Get()) button->onClick.AddListener([this] { OpenLink(linkTerms_); });
  if (engine::ui::Button* button = privacyButton_.Get()) button->onClick.AddListener([this] { OpenLink(linkPrivacy_); });
}

bool GDPRWindowController::OpenLink(const std::string& url) {
  // An empty link, as before Initialize, is refused here too, so a click then only logs a warning.
  if (!IsWebAddress(url)) {
    Log::Warning("GDPRWindowController: OpenLink: \"" + url + "\" is not an http or https address; not opened");
    return false;
  }
  return engine::platform::Application::OpenURL(url);
}

// Null labels are skipped, so callers can pass parts the layout lacks.
void GDPRWindowController::SetFonts(const std::string& family, std::initializer_list<engine::ui::Text*> labels) {
  for (engine::ui::Text* label : labels) {
    if (label) label->fontFamily = family;
  }
}

// Meant to run once per window: the accept handler is added to the button's listeners, so a second
// call would add another handler beside the first.
void GDPRWindowController::Initialize(std::function<void()> onAccept, const std::string& headerText,
                                      const std::string& mainText, const std::string& termsButton,
                                      const std::string& privacyButton, const std::string& linkTerms,
                                      const std::string& linkPrivacy, const std::string& accept, bool isHindi,
                                      bool goesOverflow, bool isThai, const std::string& companyName,
                                      const std::string& companyLogo, const std::string& sharkLogo,
                                      const std::string& /*iso*/) {
  if (engine::ui::Image* logo = logo_.Get()) logo->sprite = companyLogo;
  if (engine::ui::Image* shark = shark_.Get()) {
    shark->sprite = sharkLogo;
    // An empty sprite name hides the whole object, so no blank image is left in the layout.
    shark->gameObject().SetActive(!sharkLogo.empty());
  }
  engine::ui::Text* header = header_.Get();
  engine::ui::Text* main = main_.Get();
  engine::ui::Text* terms = terms_.Get();
  engine::ui::Text* privacy = privacy_.Get();
  engine::ui::Text* acceptLabel = acceptLabel_.Get();
  if (HindiBlockController* block = hindiBlock_.Get()) {
    // The block is switched both ways, so it is also hidden for other languages if the layout has
    // it active.
    block->gameObject().SetActive(isHindi);
    if (isHindi) block->SetCompanyName(companyName);
  }
  // Hindi is tested before Thai, so if both flags are set the Hindi layout applies.
  if (isHindi) {
    // Unicode Devanagari, shaped by the label's font; the block replaces the main text.
    SetFonts(hindiFontChankaya, {header, terms, privacy, acceptLabel});
    if (main) main->gameObject().SetActive(false);
  } else if (isThai) {
    SetFonts(thaiFont, {header, main, terms, privacy, acceptLabel});
    // The header, main text and accept label get an upper size limit, while the two links get a
    // fixed size.
    if (header) header->maxSize = kThaiHeaderMaxSize;
    if (main) main->maxSize = kThaiMainTextMaxSize;
    if (acceptLabel) acceptLabel->maxSize = kThaiAcceptMaxSize;
    if (terms) terms->fontSize = kThaiLinkFontSize;
    if (privacy) privacy->fontSize = kThaiLinkFontSize;
  } else {
    SetFonts(defaultFont, {header, main, terms, privacy, acceptLabel});
  }
  if (main && goesOverflow) main->wrap = false;
  if (header) header->text = headerText;
  // In Hindi this still sets the main text, but its object was made inactive above.
  if (main) main->text = mainText;
  if (terms) terms->text = termsButton;
  if (privacy) privacy->text = privacyButton;
  if (acceptLabel) acceptLabel->text = accept;
  linkTerms_ = linkTerms;
  linkPrivacy_ = linkPrivacy;
  // The accept button is the one part whose absence is reported again here, because without it
  // onAccept has nothing to trigger it.
  if (engine::ui::Button* button = accept_.Get()) {
    if (onAccept) button->onClick.AddListener(std::move(onAccept));
  } else {
    Log::Error("GDPRWindowController: Initialize: " + gameObject().name() + " has no accept button; it cannot be accepted");
  }
  if (engine::ui::Text* iso = iso_.Get(); iso && engine::platform::Application::isDevelopmentBuild()) {
    iso->gameObject().SetActive(false);
  }
}

// Adds a further handler beside the one from Initialize; without a button or with an empty
// function it does nothing.
void GDPRWindowController::AddOnClickListener(std::function<void()> onConfirmed) {
  if (engine::ui::Button* button = accept_.Get(); button && onConfirmed) button->onClick.AddListener(std::move(onConfirmed));
}

void GDPRWindowController::Close() {
  // A window already marked as removed is left alone, so closing it again has no effect.
  if (Removed) return;
  // With a UI manager running, the removal goes through it; the object is destroyed directly only
  // when there is none.
  if (ui::UIManager* manager = ui::UIManager::Instance()) {
    manager->RemoveUIElement(this);
    return;
  }
  world().Destroy(&gameObject());
}

}  // namespace game::services::consent
