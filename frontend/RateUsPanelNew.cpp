#include "frontend/RateUsPanelNew.h"

#include "engine/core/ContentError.h"
#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "frontend/Links.h"
#include "frontend/MenuSupport.h"

namespace hb {

// The two buttons stay hidden until a star is chosen, so there is a rating before an answer can be
// pressed.
void RateUsPanelNew::Awake() {
  menu::ShowIfSet(yesBTN, false);
  menu::ShowIfSet(noBTN, false);
  Disble_FillStars();
}

// The rating is not remembered: the panel opens empty every time.
void RateUsPanelNew::OnEnable() {
  totalStars = 0;
  menu::ShowIfSet(yesBTN, false);
  menu::ShowIfSet(noBTN, false);
  Disble_FillStars();
}

void RateUsPanelNew::Disble_FillStars() {
  for (const Ref<GameObject>& star : fillStars) menu::ShowIfSet(star, false);
}

void RateUsPanelNew::Check_Star_Count(int num) {
  Disble_FillStars();
  if (num >= 0 && num <= 4) return Enable_Star_Fill_Image(num);
  // Every star is empty again, so no earlier rating is left to submit.
  totalStars = 0;
  HB_CONTENT_ERROR("no star " + std::to_string(num) + " (stars are 0 to 4)");
}

void RateUsPanelNew::Enable_Star_Fill_Image(int num) {
  if (num < 0 || num > 4) return HB_CONTENT_ERROR("no star " + std::to_string(num) + " (stars are 0 to 4)");
  totalStars = num + 1;
  menu::Show(yesBTN, true, "RateUsPanelNew", "yesBTN");
  menu::Show(noBTN, true, "RateUsPanelNew", "noBTN");
  for (int k = 0; k <= num; ++k) {
    if (static_cast<size_t>(k) >= fillStars.size() || !fillStars[static_cast<size_t>(k)]) {
      HB_CONTENT_ERROR("fillStars has no star " + std::to_string(k));
      continue;
    }
    fillStars[static_cast<size_t>(k)]->SetActive(true);
  }
}

void RateUsPanelNew::SendEmail_Or_Open_PlayStore() {
  // A rating of 0 matches neither branch, so the panel just closes.
  if (totalStars >= 1 && totalStars <= 3) SendEmail();
  else if (totalStars >= 4 && totalStars <= 5) links::Open(links::StorePage(Application::identifier()), "RateUsPanelNew");
  gameObject()->SetActive(false);
}

void RateUsPanelNew::SendEmail() {
  // Only the address is required; an empty subject or body is passed on as it is.
  if (email.empty()) return menu::ReportMissing("RateUsPanelNew", "email");
  links::Open(links::Mail(email, subject, body), "RateUsPanelNew");
}

void RateUsPanelNew::ShowIcons() {
  menu::IconsOn();
  menu::ShowIfSet(exitPanel, false);
}

HB_REGISTER(RateUsPanelNew) {
  t.Field("email", &RateUsPanelNew::email)
      .Field("subject", &RateUsPanelNew::subject)
      .Field("body", &RateUsPanelNew::body)
      .Field("hollowStars", &RateUsPanelNew::hollowStars)
      .Field("fillStars", &RateUsPanelNew::fillStars)
      .Field("yesBTN", &RateUsPanelNew::yesBTN)
      .Field("noBTN", &RateUsPanelNew::noBTN)
      .Field("exitPanel", &RateUsPanelNew::exitPanel)
      .Field("totalStars", &RateUsPanelNew::totalStars);
  t.Method("Check_Star_Count", &RateUsPanelNew::Check_Star_Count)
      .Method("SendEmail_Or_Open_PlayStore", &RateUsPanelNew::SendEmail_Or_Open_PlayStore)
      .Method("ShowIcons", &RateUsPanelNew::ShowIcons)
      .Method("Disble_FillStars", &RateUsPanelNew::Disble_FillStars)
      .Method("Enable_Star_Fill_Image", &RateUsPanelNew::Enable_Star_Fill_Image)
      .Method("SendEmail", &RateUsPanelNew::SendEmail);
}

}  // namespace hb
