#include "app/HostOverlays.h"

#include <cmath>
#include <string>

#include <imgui.h>

#include "app/UiPainter.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/kit/ads/AdScreen.h"
#include "engine/kit/alert/NativeAlert.h"

namespace hb {

namespace {
constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;

// Tall enough for a fingertip on a phone.
constexpr float kButtonHeight = 48;

bool CentredButton(const char* label, float width, bool enabled) {
  ImGui::SetCursorPosX((ImGui::GetWindowWidth() - width) * 0.5f);
  if (!enabled) ImGui::BeginDisabled();
  bool hit = ImGui::Button(label, ImVec2(width, kButtonHeight));
  if (!enabled) ImGui::EndDisabled();
  return hit && enabled;
}

void CentredText(const std::string& text) {
  float w = ImGui::CalcTextSize(text.c_str()).x;
  // Text wider than the window would give a negative start, so it begins at the left edge instead.
  ImGui::SetCursorPosX(std::max(0.0f, (ImGui::GetWindowWidth() - w) * 0.5f));
  ImGui::TextUnformatted(text.c_str());
}

void DrawAd(AdScreen& ad, Vector2 screen, ImFont* big) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y));
  // Begin reads these styles, so they are pushed before it. The pops after End must match: two
  // style variables, one colour.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(18, 22, 30, 255));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  ImGui::Begin("##ad", nullptr, kPanel);
  const bool rewarded = ad.kind() == AdScreen::Kind::Rewarded;
  ImGui::SetCursorPosY(screen.y * 0.3f);
  // A null font means the current one stays, so push and pop share the same test.
  if (big) ImGui::PushFont(big);
  CentredText(rewarded ? "Rewarded video" : "Advertisement");
  if (big) ImGui::PopFont();
  ImGui::Spacing();
  CentredText(ad.label());
  ImGui::Spacing();
  ImGui::Spacing();
  if (rewarded) {
    const bool done = ad.remaining() <= 0;
    // Rounding up shows 4.2 seconds as 5 and 0.1 as 1, so the count never reads 0 before the text
    // changes to the earned line.
    CentredText(done ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(ad.remaining()))) + " s");
    ImGui::Spacing();
    if (CentredButton(done ? "Close" : "Close without reward", 240, true)) ad.Close();
  } else if (CentredButton("Close", 240, true)) {
    ad.Close();
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
}

void DrawAlert(NativeAlert& alert, Vector2 screen) {
  // BeginPopupModal draws only a popup that has been opened, so the first frame of an alert opens
  // it here.
  if (!ImGui::IsPopupOpen("Alert")) ImGui::OpenPopup("Alert");
  // The 0.5 pivot centres the box whatever size it takes from its text.
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // The upper width may not fall below the 280 minimum: a 300 wide screen gives 240, which is
  // raised to 280.
  ImGui::SetNextWindowSizeConstraints(ImVec2(280, 0), ImVec2(std::max(280.0f, screen.x * 0.8f), screen.y * 0.8f));
  if (!ImGui::BeginPopupModal("Alert", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar))
    return;
  // On a 1000 wide screen text wraps at 750, inside the 800 limit of the box.
  ImGui::PushTextWrapPos(std::max(260.0f, screen.x * 0.75f));
  ImGui::TextUnformatted(alert.message().c_str());
  ImGui::PopTextWrapPos();
  ImGui::Spacing();
  if (CentredButton("OK", 120, true)) {
    alert.Dismiss();
    // ImGui tracks the popup's open state apart from the alert's, so both are ended. This call has
    // to come before EndPopup.
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}
}  // namespace

bool HostOverlays::Blocking(Engine& engine) {
  auto* ad = engine.Get<AdScreen>();
  auto* alert = engine.Get<NativeAlert>();
  return (ad && ad->showing()) || (alert && alert->visible());
}

void HostOverlays::Back(Engine& engine) {
  if (auto* alert = engine.Get<NativeAlert>(); alert && alert->visible()) {
    alert->Dismiss();
    // One press removes one layer: an ad under the alert stays up until the next press.
    return;
  }
  if (auto* ad = engine.Get<AdScreen>(); ad && ad->showing()) ad->Close();
}

void HostOverlays::Draw(Engine& engine, Vector2 screen, ImFont* big) {
  if (auto* ad = engine.Get<AdScreen>(); ad && ad->showing()) DrawAd(*ad, screen, big);
  if (auto* alert = engine.Get<NativeAlert>(); alert && alert->visible()) DrawAlert(*alert, screen);
}

void HostOverlays::DrawLoading(ImDrawList& list, ImFont* big, Vector2 screen, double progress) {
  list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(18, 22, 30, 255));
  // A 720 high screen gives 45 pixel text; at 320 the result of 20 is raised to 24.
  float px = std::max(24.0f, screen.y / 16);
  UiPainter::DrawText(list, big, px, "Loading\xE2\x80\xA6", 0, 0, screen.x, screen.y, 4, IM_COL32(235, 235, 235, 255));
  // Written as a negation so that NaN is turned away along with negative values.
  if (!(progress >= 0)) return;
  const float w = screen.x * 0.5f, h = 10, x = screen.x * 0.25f, y = screen.y * 0.75f;
  list.AddRectFilled({x, y}, {x + w, y + h}, IM_COL32(255, 255, 255, 40), h / 2);
  // The cap keeps the fill inside its track. On a 1280 wide screen the track runs from 320 to 960,
  // and a progress of 0.25 fills 160 pixels.
  list.AddRectFilled({x, y}, {x + w * static_cast<float>(std::min(progress, 1.0)), y + h}, kProgressColor, h / 2);
}

}  // namespace hb
