#pragma once
// The block a Hindi notice shows in place of its main text: a fixed layout with the company's name.
//   { "type": "HindiBlockController", "m_companyNameLabel": "CompanyName" }
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game::services::consent {

class HindiBlockController : public engine::scene::Component {
 public:
  std::string m_companyNameLabel;  // path below the block

  template <class V>
  void Reflect(V& v) {
    v("m_companyNameLabel", m_companyNameLabel);
  }

  void SetCompanyName(const std::string& companyName);
  std::string CompanyName() const;

 private:
  engine::ui::Text* Label() const;
};

}  // namespace game::services::consent
