// A UI context the size of the default window with its font atlas built, so
// drawing code runs without a window; gone again even when a check returns
// early.
#pragma once

#include <imgui.h>

namespace hb::test {

struct HeadlessUi {
  HeadlessUi() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~HeadlessUi() { ImGui::DestroyContext(); }
  HeadlessUi(const HeadlessUi&) = delete;
  HeadlessUi& operator=(const HeadlessUi&) = delete;

  ImGuiIO& io() { return ImGui::GetIO(); }
};

}  // namespace hb::test
